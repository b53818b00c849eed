#include "app/window/WrappedCaretKeys.h"

#include <QKeyEvent>
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>
#include <algorithm>

namespace {

using Sci = QsciScintillaBase;

// Far enough right to land on the last character of any display line.
constexpr long kFarRight = 1L << 24;

} // namespace

WrappedCaretKeys::WrappedCaretKeys(QsciScintilla* editor) : QObject(editor), editor_(editor) {
    editor->installEventFilter(this);
    editor->viewport()->installEventFilter(this);
}

bool WrappedCaretKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !active())
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const int pressed = key->keyCombination().toCombined() & ~int(Qt::KeypadModifier);
    const QsciCommand* command = editor_->standardCommands()->boundTo(pressed);
    return command != nullptr && move(command->command());
}

bool WrappedCaretKeys::active() const {
    return editor_->wrapMode() != QsciScintilla::WrapNone &&
           send(Sci::SCI_GETLENGTH) > kOwnCaretKeysFrom && send(Sci::SCI_GETSELECTIONS) == 1 &&
           send(Sci::SCI_SELECTIONISRECTANGLE) == 0;
}

bool WrappedCaretKeys::move(int command) {
    const long from = caret();
    const bool empty = send(Sci::SCI_GETSELECTIONEMPTY) != 0;
    const long line = send(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(from));
    const long lineStart = send(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long lineEnd = send(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    const long indent = send(Sci::SCI_GETLINEINDENTPOSITION, static_cast<unsigned long>(line));
    const long pageLines = std::max(1L, send(Sci::SCI_LINESONSCREEN) - 1);
    switch (command) {
    case Sci::SCI_DOCUMENTSTART:
    case Sci::SCI_DOCUMENTSTARTEXTEND:
        moveTo(0, command == Sci::SCI_DOCUMENTSTARTEXTEND);
        return true;
    case Sci::SCI_DOCUMENTEND:
    case Sci::SCI_DOCUMENTENDEXTEND:
        moveTo(send(Sci::SCI_GETLENGTH), command == Sci::SCI_DOCUMENTENDEXTEND);
        return true;
    case Sci::SCI_CHARLEFT:
    case Sci::SCI_CHARRIGHT:
        // Without Shift a selection collapses to its edge on that side.
        if (!empty) {
            moveTo(send(command == Sci::SCI_CHARLEFT ? Sci::SCI_GETSELECTIONSTART
                                                     : Sci::SCI_GETSELECTIONEND),
                   false);
            return true;
        }
        [[fallthrough]];
    case Sci::SCI_CHARLEFTEXTEND:
    case Sci::SCI_CHARRIGHTEXTEND: {
        const bool left = command == Sci::SCI_CHARLEFT || command == Sci::SCI_CHARLEFTEXTEND;
        moveTo(send(left ? Sci::SCI_POSITIONBEFORE : Sci::SCI_POSITIONAFTER,
                    static_cast<unsigned long>(from)),
               command == Sci::SCI_CHARLEFTEXTEND || command == Sci::SCI_CHARRIGHTEXTEND);
        return true;
    }
    case Sci::SCI_WORDLEFT:
    case Sci::SCI_WORDLEFTEXTEND:
        moveTo(wordLeft(from), command == Sci::SCI_WORDLEFTEXTEND);
        return true;
    case Sci::SCI_WORDRIGHT:
    case Sci::SCI_WORDRIGHTEXTEND:
        moveTo(wordRight(from), command == Sci::SCI_WORDRIGHTEXTEND);
        return true;
    case Sci::SCI_HOME:
    case Sci::SCI_HOMEEXTEND:
        moveTo(lineStart, command == Sci::SCI_HOMEEXTEND);
        return true;
    case Sci::SCI_VCHOME:
    case Sci::SCI_VCHOMEEXTEND:
        moveTo(from == indent ? lineStart : indent, command == Sci::SCI_VCHOMEEXTEND);
        return true;
    case Sci::SCI_LINEEND:
    case Sci::SCI_LINEENDEXTEND:
        moveTo(lineEnd, command == Sci::SCI_LINEENDEXTEND);
        return true;
    case Sci::SCI_HOMEDISPLAY:
    case Sci::SCI_HOMEDISPLAYEXTEND:
        moveTo(displayLineEdge(false), command == Sci::SCI_HOMEDISPLAYEXTEND);
        return true;
    case Sci::SCI_LINEENDDISPLAY:
    case Sci::SCI_LINEENDDISPLAYEXTEND:
        moveTo(displayLineEdge(true), command == Sci::SCI_LINEENDDISPLAYEXTEND);
        return true;
    case Sci::SCI_LINEUP:
    case Sci::SCI_LINEUPEXTEND:
        moveTo(upOrDown(-1), command == Sci::SCI_LINEUPEXTEND, true);
        return true;
    case Sci::SCI_LINEDOWN:
    case Sci::SCI_LINEDOWNEXTEND:
        moveTo(upOrDown(1), command == Sci::SCI_LINEDOWNEXTEND, true);
        return true;
    case Sci::SCI_PARAUP:
    case Sci::SCI_PARAUPEXTEND:
        moveTo(paragraphUp(line), command == Sci::SCI_PARAUPEXTEND);
        return true;
    case Sci::SCI_PARADOWN:
    case Sci::SCI_PARADOWNEXTEND:
        moveTo(paragraphDown(line), command == Sci::SCI_PARADOWNEXTEND);
        return true;
    case Sci::SCI_PAGEUP:
    case Sci::SCI_PAGEUPEXTEND:
    case Sci::SCI_PAGEDOWN:
    case Sci::SCI_PAGEDOWNEXTEND: {
        const bool up = command == Sci::SCI_PAGEUP || command == Sci::SCI_PAGEUPEXTEND;
        const long lines = up ? -pageLines : pageLines;
        const long to = upOrDown(lines);
        // The view moves by the same page, so the caret keeps its place on the screen.
        const long top = send(Sci::SCI_GETFIRSTVISIBLELINE) + lines;
        send(Sci::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(std::max(0L, top)));
        moveTo(to, command == Sci::SCI_PAGEUPEXTEND || command == Sci::SCI_PAGEDOWNEXTEND, true);
        return true;
    }
    default:
        return false;
    }
}

long WrappedCaretKeys::send(unsigned int message, unsigned long wParam, long lParam) const {
    return editor_->SendScintilla(message, wParam, lParam);
}

long WrappedCaretKeys::caret() const {
    return send(Sci::SCI_GETCURRENTPOS);
}

void WrappedCaretKeys::moveTo(long position, bool extend, bool vertical) {
    const long anchor = extend ? send(Sci::SCI_GETANCHOR) : position;
    send(Sci::SCI_SETSEL, static_cast<unsigned long>(anchor), position);
    send(Sci::SCI_SCROLLCARET);
    // A vertical move keeps the column chosen before it; any other move chooses a new one.
    if (vertical) {
        chosenFor_ = caret();
    } else {
        chosenFor_ = -1;
        send(Sci::SCI_CHOOSECARETX);
    }
}

long WrappedCaretKeys::upOrDown(long lines) {
    const long from = caret();
    const long y = send(Sci::SCI_POINTYFROMPOSITION, 0, from);
    if (chosenFor_ != from)
        chosenX_ = send(Sci::SCI_POINTXFROMPOSITION, 0, from);
    const long targetY = y + lines * send(Sci::SCI_TEXTHEIGHT, 0);
    return send(Sci::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(chosenX_), targetY);
}

bool WrappedCaretKeys::isSpaceAt(long position) const {
    const auto byte =
        static_cast<unsigned char>(send(Sci::SCI_GETCHARAT, static_cast<unsigned long>(position)));
    return byte == ' ' || byte == '\t' || (byte < 0x20 && byte != '\r' && byte != '\n');
}

// As the component's word moves: over blanks, then over a run of one kind of character (word
// characters, punctuation or line ends); rightwards the other way round.
long WrappedCaretKeys::wordLeft(long position) const {
    if (position > 0 && isSpaceAt(position - 1))
        position = send(Sci::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(position), 0);
    if (position > 0)
        position = send(Sci::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(position), 0);
    return position;
}

long WrappedCaretKeys::wordRight(long position) const {
    const long length = send(Sci::SCI_GETLENGTH);
    if (position < length && !isSpaceAt(position))
        position = send(Sci::SCI_WORDENDPOSITION, static_cast<unsigned long>(position), 0);
    if (position < length && isSpaceAt(position))
        position = send(Sci::SCI_WORDENDPOSITION, static_cast<unsigned long>(position), 0);
    return position;
}

bool WrappedCaretKeys::isBlankLine(long line) const {
    const auto at = static_cast<unsigned long>(line);
    return send(Sci::SCI_GETLINEINDENTPOSITION, at) == send(Sci::SCI_GETLINEENDPOSITION, at);
}

// As the component's paragraph moves: to the start of the paragraph above (or below) the caret's
// line; paragraphs are separated by blank lines.
long WrappedCaretKeys::paragraphUp(long line) const {
    --line;
    while (line >= 0 && isBlankLine(line))
        --line;
    while (line >= 0 && !isBlankLine(line))
        --line;
    return send(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1));
}

long WrappedCaretKeys::paragraphDown(long line) const {
    const long lines = send(Sci::SCI_GETLINECOUNT);
    while (line < lines && !isBlankLine(line))
        ++line;
    while (line < lines && isBlankLine(line))
        ++line;
    if (line < lines)
        return send(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    return send(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(lines - 1));
}

long WrappedCaretKeys::displayLineEdge(bool end) const {
    const long from = caret();
    const long y = send(Sci::SCI_POINTYFROMPOSITION, 0, from);
    long edge =
        send(Sci::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(end ? kFarRight : 0), y);
    // The end of a wrapped display line is drawn at the start of the next one.
    if (end && edge > from && send(Sci::SCI_POINTYFROMPOSITION, 0, edge) != y)
        edge = send(Sci::SCI_POSITIONBEFORE, static_cast<unsigned long>(edge));
    return edge;
}
