// The memo-like editor on a QScintilla widget. The widget always holds UTF-8; the file's own
// encoding and line ends are kept, so a file loaded and saved comes back byte for byte.
// Text() and positions are in the file's encoding.
#pragma once

#include <QPointer>

#include "platform/TControl.h"
#include "platform/TFileSystem.h"
#include "platform/qt/FileText.h"

class QWidget;
class QsciScintilla;

class QsciMemo : public TCustomMemo {
public:
    QsciMemo(TComponent* owner, TFileSystem& fileSystem, QWidget* parent = nullptr);
    // Deletes the widget unless its window already did.
    ~QsciMemo() override;

    // The widget to place in the window; owned by this memo.
    QsciScintilla* widget() const { return editor_; }
    FileEncoding encoding() const { return encoding_; }

    // Raises EConvertError when a character typed into a Windows-1252 text has no byte there.
    std::string Text() const override;
    void SetText(std::string_view text) override;
    int LineCount() const override;
    // The line break added is the editor's line-end style (the file's dominant one).
    void AppendLine(std::string_view line) override;
    // All lines in one insertion.
    void AppendLines(const std::vector<std::string>& lines) override;
    // Empties the editor and starts a new file: UTF-8 with LF line ends.
    void Clear() override;
    bool Modified() const override;
    void SetModified(bool value) override;
    void LoadFromFile(const std::string& path) override;
    // Raises EConvertError (naming the path, the character and its line) before writing
    // anything when the text does not fit the file's encoding.
    void SaveToFile(TFileWriter& file) override;
    void UseText(const std::function<void(std::string_view)>& reader) const override;
    void ReplaceAllAsEdit(std::string text, size_t caret) override;
    size_t CaretPosition() const override;

private:
    void setUp();
    std::string_view editorBytes() const;
    // Replaces the whole document in one change, without touching the undo grouping.
    void replaceDocument(std::string_view fileBytes);
    // The program's own fill: not undoable, Modified kept.
    void fill(std::string_view fileBytes);
    void setLineEnd(LineEnd lineEnd);
    // The line-number margin just wide enough for the last line's number.
    void fitLineNumbers();
    long editorPosition(size_t filePosition) const;

    TFileSystem& fileSystem_;
    QPointer<QsciScintilla> editor_;
    FileEncoding encoding_ = FileEncoding::utf8;
    // Scintilla can only clear its modified flag; a request to set it is remembered here.
    bool forcedModified_ = false;
    int lineNumberDigits_ = 0;
};
