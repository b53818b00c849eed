#include "platform/qt/QsciMemo.h"

#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QKeySequence>
#include <QShortcut>
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>
#include <algorithm>
#include <functional>
#include <utility>

#include "platform/Exceptions.h"

namespace {

// Each change notification makes QScintilla decode the removed and the inserted text into an
// accessibility event: on a 20 MB script that doubles the cost of the edit. Without an assistive
// tool listening nobody reads those events, so the notifications are held back during `change`;
// the line count then has to be refitted by the caller.
void withoutChangeNotes(QsciScintilla& editor, const std::function<void()>& change) {
    const long eventMask = editor.SendScintilla(QsciScintilla::SCI_GETMODEVENTMASK);
    if (!QAccessible::isActive())
        editor.SendScintilla(QsciScintilla::SCI_SETMODEVENTMASK, 0UL);
    change();
    editor.SendScintilla(QsciScintilla::SCI_SETMODEVENTMASK, static_cast<unsigned long>(eventMask));
}

// The program's own writes reach an editor the user may only read.
void asProgram(QsciScintilla& editor, const std::function<void()>& change) {
    const bool readOnly = editor.isReadOnly();
    editor.SendScintilla(QsciScintilla::SCI_SETREADONLY, 0UL);
    change();
    editor.SendScintilla(QsciScintilla::SCI_SETREADONLY, static_cast<unsigned long>(readOnly));
}

// Undo and redo of a whole-script Run! take as long as Run! itself, and show it as Run! does.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

class QuietEditor : public QsciScintilla {
public:
    QuietEditor(QWidget* parent, std::function<void()> changed)
        : QsciScintilla(parent), changed_(std::move(changed)) {
        // The keys go through undo() and redo() instead of straight to the editing component.
        for (const auto command : {QsciCommand::Undo, QsciCommand::Redo}) {
            QsciCommand* bound = standardCommands()->find(command);
            bound->setKey(0);
            bound->setAlternateKey(0);
        }
        auto bind = [this](const QKeySequence& keys, void (QuietEditor::*action)()) {
            auto* shortcut = new QShortcut(keys, this, nullptr, nullptr, Qt::WidgetShortcut);
            QObject::connect(shortcut, &QShortcut::activated, this,
                             [this, action] { (this->*action)(); });
        };
        for (const QKeySequence& keys : QKeySequence::keyBindings(QKeySequence::Undo))
            bind(keys, &QuietEditor::undo);
        for (const QKeySequence& keys : QKeySequence::keyBindings(QKeySequence::Redo))
            bind(keys, &QuietEditor::redo);
    }

    void undo() override {
        const BusyCursor busy;
        withoutChangeNotes(*this, [this] { QsciScintilla::undo(); });
        changed_();
    }
    void redo() override {
        const BusyCursor busy;
        withoutChangeNotes(*this, [this] { QsciScintilla::redo(); });
        changed_();
    }

private:
    std::function<void()> changed_;
};

} // namespace

QsciMemo::QsciMemo(TComponent* owner, TFileSystem& fileSystem, QWidget* parent)
    : TCustomMemo(owner), fileSystem_(fileSystem),
      editor_(new QuietEditor(parent, [this] { fitLineNumbers(); })) {
    setUp();
}

QsciMemo::~QsciMemo() {
    delete editor_.data();
}

void QsciMemo::setUp() {
    QFont font;
    if (QFontDatabase::families().contains(QStringLiteral("Courier New"))) {
        font = QFont(QStringLiteral("Courier New"), 8);
    } else {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    }
    font.setStyleHint(QFont::TypeWriter);
    editor_->setUtf8(true);
    editor_->setFont(font);
    editor_->setMarginWidth(1, 0);
    editor_->setMarginLineNumbers(0, true);
    editor_->setMarginType(0, QsciScintilla::NumberMargin);
    QObject::connect(editor_, &QsciScintilla::linesChanged, editor_, [this] { fitLineNumbers(); });
    fitLineNumbers();
    // Long lines scroll sideways: wrapping a large script lays out every line above the caret.
    editor_->setWrapMode(QsciScintilla::WrapNone);
    // Visible annotations make every insertion lay out each inserted line at once, which on a
    // wrapped 20 MB script takes seconds; wrapping otherwise runs in idle time.
    editor_->SendScintilla(QsciScintilla::SCI_ANNOTATIONSETVISIBLE,
                           static_cast<unsigned long>(QsciScintilla::ANNOTATION_HIDDEN));
    editor_->SendScintilla(QsciScintilla::SCI_SETHSCROLLBAR, 1UL);
    editor_->SendScintilla(QsciScintilla::SCI_SETVSCROLLBAR, 1UL);
    editor_->setReadOnly(false);
    setLineEnd(LineEnd::lf);
}

void QsciMemo::fitLineNumbers() {
    const int digits = std::max(3, static_cast<int>(std::to_string(editor_->lines()).size())) + 1;
    if (digits != lineNumberDigits_) {
        lineNumberDigits_ = digits;
        editor_->setMarginWidth(0, QString(digits, QLatin1Char('9')));
    }
}

std::string_view QsciMemo::editorBytes() const {
    const long length = editor_->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    if (length == 0)
        return {};
    const auto* data = static_cast<const char*>(
        editor_->SendScintillaPtrResult(QsciScintilla::SCI_GETCHARACTERPOINTER));
    return {data, static_cast<size_t>(length)};
}

std::string QsciMemo::Text() const {
    return fromEditorText(editorBytes(), encoding_);
}

void QsciMemo::replaceDocument(std::string_view fileBytes) {
    const QByteArray utf8 = toEditorText(fileBytes, encoding_);
    withoutChangeNotes(*editor_, [&] {
        asProgram(*editor_, [&] {
            editor_->SendScintilla(QsciScintilla::SCI_TARGETWHOLEDOCUMENT);
            editor_->SendScintilla(QsciScintilla::SCI_REPLACETARGET,
                                   static_cast<uintptr_t>(utf8.size()), utf8.constData());
        });
    });
    fitLineNumbers();
}

void QsciMemo::fill(std::string_view fileBytes) {
    const bool wasModified = Modified();
    editor_->SendScintilla(QsciScintilla::SCI_SETUNDOCOLLECTION, 0UL);
    replaceDocument(fileBytes);
    editor_->SendScintilla(QsciScintilla::SCI_SETUNDOCOLLECTION, 1UL);
    editor_->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
    editor_->SendScintilla(QsciScintilla::SCI_SETSAVEPOINT);
    editor_->SendScintilla(QsciScintilla::SCI_GOTOPOS, 0UL);
    forcedModified_ = wasModified;
}

void QsciMemo::SetText(std::string_view text) {
    fill(text);
    setLineEnd(dominantLineEnd(text, LineEnd::lf));
}

int QsciMemo::LineCount() const {
    const std::string_view text = editorBytes();
    if (text.empty())
        return 0;
    const int lines = static_cast<int>(editor_->SendScintilla(QsciScintilla::SCI_GETLINECOUNT));
    return (text.back() == '\n' || text.back() == '\r') ? lines - 1 : lines;
}

void QsciMemo::AppendLine(std::string_view line) {
    AppendLines({std::string(line)});
}

void QsciMemo::AppendLines(const std::vector<std::string>& lines) {
    if (lines.empty())
        return;
    const bool wasModified = Modified();
    const std::string_view current = editorBytes();
    const char* eol = editor_->eolMode() == QsciScintilla::EolWindows ? "\r\n"
                      : editor_->eolMode() == QsciScintilla::EolMac   ? "\r"
                                                                      : "\n";
    std::string added;
    if (!current.empty() && current.back() != '\n' && current.back() != '\r')
        added += eol;
    for (const std::string& line : lines) {
        added += line;
        added += eol;
    }
    const QByteArray utf8 = toEditorText(added, encoding_);
    asProgram(*editor_, [&] {
        editor_->SendScintilla(QsciScintilla::SCI_APPENDTEXT, static_cast<uintptr_t>(utf8.size()),
                               utf8.constData());
    });
    if (!wasModified)
        SetModified(false);
}

void QsciMemo::Clear() {
    encoding_ = FileEncoding::utf8;
    fill({});
    setLineEnd(LineEnd::lf);
}

bool QsciMemo::Modified() const {
    return forcedModified_ || editor_->isModified();
}

void QsciMemo::SetModified(bool value) {
    forcedModified_ = value;
    if (!value)
        editor_->setModified(false);
}

void QsciMemo::LoadFromFile(const std::string& path) {
    const std::string bytes = fileSystem_.ReadAll(path);
    encoding_ = detectEncoding(bytes);
    fill(bytes);
    setLineEnd(dominantLineEnd(bytes, LineEnd::lf));
    SetModified(false);
}

void QsciMemo::SaveToFile(TFileWriter& file) {
    std::string bytes;
    try {
        bytes = Text();
    } catch (const EConvertError& error) {
        throw EConvertError("Cannot save \"" + file.Path() + "\": " + error.Message());
    }
    file.Write(bytes);
}

void QsciMemo::UseText(const std::function<void(std::string_view)>& reader) const {
    // A UTF-8 file's bytes are the editor's own: no copy of a whole script is needed.
    if (encoding_ == FileEncoding::utf8)
        reader(editorBytes());
    else
        reader(Text());
}

void QsciMemo::ReplaceAllAsEdit(std::string text, size_t caret) {
    editor_->beginUndoAction();
    replaceDocument(text);
    editor_->endUndoAction();
    // An edit that changed nothing (empty over empty) still counts as one.
    if (!editor_->isModified())
        forcedModified_ = true;
    // Scrolling to a caret far down a wrapped text would wrap every line above it at once; the
    // view stays put and follows the caret once the idle wrapping has caught up.
    editor_->SendScintilla(
        QsciScintilla::SCI_SETEMPTYSELECTION,
        static_cast<unsigned long>(editorPosition(std::min(caret, text.size()))));
}

size_t QsciMemo::CaretPosition() const {
    const long position = editor_->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    if (encoding_ == FileEncoding::utf8)
        return static_cast<size_t>(position);
    // Every Windows-1252 byte is one character in the editor.
    return static_cast<size_t>(
        editor_->SendScintilla(QsciScintilla::SCI_COUNTCHARACTERS, 0UL, position));
}

long QsciMemo::editorPosition(size_t filePosition) const {
    if (encoding_ == FileEncoding::utf8 || filePosition == 0)
        return static_cast<long>(filePosition);
    return editor_->SendScintilla(QsciScintilla::SCI_POSITIONRELATIVE, 0UL,
                                  static_cast<long>(filePosition));
}

void QsciMemo::setLineEnd(LineEnd lineEnd) {
    switch (lineEnd) {
    case LineEnd::crLf:
        editor_->setEolMode(QsciScintilla::EolWindows);
        break;
    case LineEnd::lf:
        editor_->setEolMode(QsciScintilla::EolUnix);
        break;
    case LineEnd::cr:
        editor_->setEolMode(QsciScintilla::EolMac);
        break;
    }
}
