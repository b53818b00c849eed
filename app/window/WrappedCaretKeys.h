// The editing component wraps a long text line by line in idle time. Whenever a key moves the
// caret past the line that wrapping has reached, it first wraps every line up to the end at once:
// seconds on a script of a few megabytes, right after it was opened, converted or rewrapped.
// While a large text is wrapped, the caret keys are handled here instead, through calls that lay
// out only the lines they touch. Every other key, and every smaller or unwrapped text, is left
// to the component.
#pragma once

#include <QObject>

class QsciScintilla;

// Texts over this many bytes have their caret keys handled here while they are wrapped; wrapping
// a smaller one at once takes no noticeable time.
inline constexpr long kOwnCaretKeysFrom = 256L << 10;

class WrappedCaretKeys : public QObject {
public:
    // Watches the key presses of `editor`, which owns it.
    explicit WrappedCaretKeys(QsciScintilla* editor);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool active() const;
    // Carries out the component's command `command` when it moves the caret; false for others.
    bool move(int command);

    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    long caret() const;
    // Moves the caret to `position`, keeping the anchor when `extend`, and scrolls it into view.
    void moveTo(long position, bool extend, bool vertical = false);
    // One display line (or `lines` of them) up or down, keeping the column chosen before.
    long upOrDown(long lines);
    long wordLeft(long position) const;
    long wordRight(long position) const;
    bool isSpaceAt(long position) const;
    bool isBlankLine(long line) const;
    long paragraphUp(long line) const;
    long paragraphDown(long line) const;
    long displayLineEdge(bool end) const;

    QsciScintilla* editor_;
    // The x the vertical moves keep, while the caret stays where the last of them left it
    // (chosenFor_).
    long chosenX_ = -1;
    long chosenFor_ = -1;
};
