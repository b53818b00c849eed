/*
 * Checks that an editor built on a Scintilla widget gives back the bytes it was given. Text comes
 * in from a file or a string, is changed through the widget or the memo, and goes out through Text
 * or SaveToFile, where it is compared byte for byte. Loading a file also fixes the encoding and
 * line break that later typing follows. Other tests cover undo, the modified flag, line counting
 * and the line number margin. Qt needs a QApplication before any widget is made, so one must exist
 * when these tests start.
 */
#include "platform/qt/QsciMemo.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

#include "platform/Exceptions.h"
#include "support/StringFileWriter.h"
#include "support/TempFolder.h"

namespace {

// Each test gets a new fixture, and so an empty folder and an editor that has loaded nothing yet.
class QsciMemoTest : public ::testing::Test {
protected:
    // Only builds the name and creates nothing, which the test for a missing file relies on.
    std::string path(const char* name) const { return (dir_.path() + "/" + name).toStdString(); }
    std::string write(const char* name, std::string_view bytes) {
        const std::string file = path(name);
        WriteFile(file, bytes);
        return file;
    }
    // Types like the user does: at the end of the text, through the widget.
    void typeAtEnd(const char* utf8) {
        QsciScintilla* editor = memo_.widget();
        editor->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
        // With nothing selected this inserts at the caret. The text is UTF-8 even if the loaded
        // file is Windows-1252, because the conversion happens when the text is read back or
        // saved.
        editor->SendScintilla(QsciScintilla::SCI_REPLACESEL, utf8);
    }

    QTemporaryDir dir_;
    QsciMemo memo_{nullptr, DiskFileSystem()};
};

TEST_F(QsciMemoTest, LoadThenSaveGivesTheFileBackByteForByte) {
    const struct {
        const char* name;
        // Held as a string with a length, since the case with a NUL byte would end early as a
        // plain C string.
        std::string bytes;
        // The encoding is found from the bytes. In "caf\xe9\r\n" the E9 would open a three-byte
        // UTF-8 character, but CR cannot continue it, so the file counts as Windows-1252.
        FileEncoding encoding;
        int lines;
    } cases[] = {
        {"utf8 crlf", "caf\xc3\xa9\r\nvalues\r\n", FileEncoding::utf8, 2},
        {"utf8 lf", "caf\xc3\xa9\nvalues\n", FileEncoding::utf8, 2},
        {"utf8 no final break", "caf\xc3\xa9\r\nvalues", FileEncoding::utf8, 2},
        {"utf8 bom",
         "\xef\xbb\xbf"
         "create table t;\r\n",
         FileEncoding::utf8, 1},
        {"1252 crlf", "caf\xe9 \x80 \x81\x8d\x8f\x90\x9d \xff\r\nx\r\n", FileEncoding::windows1252,
         2},
        {"1252 lf", "caf\xe9\nx\n", FileEncoding::windows1252, 2},
        {"1252 no final break", "caf\xe9\r\nx", FileEncoding::windows1252, 2},
        {"mixed and lone cr", "a\r\nb\nc\rd", FileEncoding::utf8, 4},
        {"nul byte", std::string("a\0b\r\n", 5), FileEncoding::utf8, 1},
        {"empty", "", FileEncoding::utf8, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set beforehand, so that the check below proves that loading clears the flag.
        memo_.SetModified(true);
        memo_.LoadFromFile(write("in.sql", c.bytes));
        EXPECT_EQ(memo_.encoding(), c.encoding);
        EXPECT_EQ(memo_.Text(), c.bytes);
        // The view is only lent for the length of the call, so it is compared inside the callback
        // and not kept.
        memo_.UseText([&](std::string_view lent) { EXPECT_EQ(lent, c.bytes); });
        EXPECT_EQ(memo_.LineCount(), c.lines);
        EXPECT_FALSE(memo_.Modified());
        StringFileWriter saved;
        memo_.SaveToFile(saved);
        EXPECT_EQ(saved.Data(), c.bytes);
    }
}

TEST_F(QsciMemoTest, TypedTextFollowsTheFilesEncodingAndLineEnds) {
    const struct {
        const char* name;
        std::string file;
        // The same two typed characters become E9 80 in the Windows-1252 file, and C3 A9 E2 82 AC
        // in the UTF-8 ones.
        std::string expected;
    } cases[] = {
        {"1252 crlf", "caf\xe9\r\nx\r\n", "caf\xe9\r\nx\r\n\xe9\x80\r\n"},
        {"utf8 lf", "caf\xc3\xa9\nx\n", "caf\xc3\xa9\nx\n\xc3\xa9\xe2\x82\xac\n"},
        {"cr", "a\rb\r", "a\rb\r\xc3\xa9\xe2\x82\xac\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        memo_.LoadFromFile(write("in.sql", c.file));
        typeAtEnd("\xc3\xa9\xe2\x82\xac"); // "é€"
        // Inserts whichever break the editor is set to, so this checks that loading took the
        // setting over from the file.
        memo_.widget()->SendScintilla(QsciScintilla::SCI_NEWLINE);
        EXPECT_TRUE(memo_.Modified());
        StringFileWriter saved;
        memo_.SaveToFile(saved);
        EXPECT_EQ(saved.Data(), c.expected);
    }
}

TEST_F(QsciMemoTest, NewEditorSavesUtf8WithLf) {
    // No file has been loaded, so the encoding and the line break are the editor's defaults.
    memo_.AppendLine("caf\xc3\xa9");
    StringFileWriter saved;
    memo_.SaveToFile(saved);
    EXPECT_EQ(saved.Data(), "caf\xc3\xa9\n");
}

TEST_F(QsciMemoTest, CharacterTheFileCannotHoldStopsTheSaveAndNamesItsLine) {
    const std::string file = write("in.sql", "caf\xe9\r\nx\r\n");
    memo_.LoadFromFile(file);
    typeAtEnd("\xe2\x86\x92"); // "→"
    // The writer is given the path because the error message has to name the file.
    StringFileWriter saved(file);
    try {
        memo_.SaveToFile(saved);
        FAIL() << "saved a character Windows-1252 cannot hold";
    } catch (const EConvertError& error) {
        const std::string message = error.Message();
        EXPECT_NE(message.find(file), std::string::npos) << message;
        EXPECT_NE(message.find("Line 3"), std::string::npos) << message;
        EXPECT_NE(message.find("\xe2\x86\x92"), std::string::npos) << message;
        EXPECT_NE(message.find("U+2192"), std::string::npos) << message;
    }
    EXPECT_EQ(saved.Data(), "") << "nothing may be written before the text is known to fit";
    // Text converts to the file's encoding just as a save does, so it stops at the same character.
    EXPECT_THROW(memo_.Text(), EConvertError);
}

TEST_F(QsciMemoTest, MissingFileRaisesOpenErrorNamingThePath) {
    memo_.SetText("kept");
    try {
        memo_.LoadFromFile(path("missing.sql"));
        FAIL();
    } catch (const EFOpenError& error) {
        EXPECT_NE(error.Message().find(path("missing.sql")), std::string::npos);
    }
    // A load that fails must leave the text already in the editor as it was.
    EXPECT_EQ(memo_.Text(), "kept");
}

TEST_F(QsciMemoTest, ReplaceAllAsEditIsOneUndoStep) {
    const struct {
        const char* name;
        std::string file;
        std::string replacement;
        // Counted in bytes of the file's encoding. In the Windows-1252 case the first line is 6 +
        // 10 = 16 bytes long, while the same line in UTF-8 takes 19, so the position has to be
        // converted both ways.
        size_t caret;
    } cases[] = {
        {"utf8", "a\xc3\xa9 b\r\nc\r\n", "a\xc3\xa9 b /* long */\r\nc\r\n", 16},
        {"1252", "a\xe9\x80 b\r\nc\r\n", "a\xe9\x80 b /* long */\r\nc\r\n", 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        memo_.LoadFromFile(write("in.sql", c.file));
        memo_.ReplaceAllAsEdit(c.replacement, c.caret);
        EXPECT_EQ(memo_.Text(), c.replacement);
        EXPECT_TRUE(memo_.Modified());
        EXPECT_EQ(memo_.CaretPosition(), c.caret);
        memo_.widget()->undo();
        EXPECT_EQ(memo_.Text(), c.file);
        // One undo brings back the whole file and leaves nothing more to undo, so loading was not
        // recorded as a step either.
        EXPECT_FALSE(memo_.widget()->isUndoAvailable());
    }
}

// The keys reach undo() and redo(), which hold back the change notifications of large edits.
TEST_F(QsciMemoTest, UndoAndRedoKeysUndoAndRedoTheEdit) {
    QsciScintilla* editor = memo_.widget();
    editor->show();
    editor->activateWindow();
    editor->setFocus();
    // Lets the window system's events arrive, so that the editor is shown and has the focus before
    // keys are sent to it.
    QApplication::processEvents();
    // Setting text cannot be undone, so the replacement below is the only step the keys can move
    // over.
    memo_.SetText("a\n");
    memo_.ReplaceAllAsEdit("a\nb\nc\n", 0);
    // The order matters: each step starts from the text that the one before it left.
    const struct {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        int key;
        const char* text;
    } steps[] = {
        {"Ctrl+Z", Qt::ControlModifier, Qt::Key_Z, "a\n"},
        {"Ctrl+Y", Qt::ControlModifier, Qt::Key_Y, "a\nb\nc\n"},
        {"Ctrl+Z again", Qt::ControlModifier, Qt::Key_Z, "a\n"},
        {"Ctrl+Shift+Z", Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z, "a\nb\nc\n"},
    };
    for (const auto& step : steps) {
        QTest::keyClick(editor, static_cast<Qt::Key>(step.key), step.modifiers);
        EXPECT_EQ(memo_.Text(), step.text) << step.name;
    }
}

TEST_F(QsciMemoTest, SetTextIsNeitherAnEditNorUndoable) {
    memo_.SetText("one\r\n");
    EXPECT_FALSE(memo_.Modified());
    EXPECT_FALSE(memo_.widget()->isUndoAvailable());
    memo_.SetModified(true);
    memo_.SetText("two\r\n");
    // SetText leaves the flag as it finds it, set or not; only loading and SetModified clear it
    // here.
    EXPECT_TRUE(memo_.Modified());
    EXPECT_EQ(memo_.Text(), "two\r\n");
    memo_.SetModified(false);
    EXPECT_FALSE(memo_.Modified());
}

TEST_F(QsciMemoTest, LineCountIgnoresTheFinalBreak) {
    const struct {
        std::string text;
        // A final break ends the last line and does not open another: "a\rb\n\n" holds "a", "b"
        // and an empty line, which makes 3.
        int lines;
    } cases[] = {{"", 0}, {"a", 1}, {"a\r\n", 1}, {"\r\n", 1}, {"a\r\nb", 2}, {"a\rb\n\n", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        memo_.SetText(c.text);
        EXPECT_EQ(memo_.LineCount(), c.lines);
    }
}

TEST_F(QsciMemoTest, AppendLineEndsTheTextWithTheEditorsLineBreak) {
    const struct {
        std::string text;
        // Text without a final break gets one before the new line, so "b" and "x" do not run
        // together. Empty text has no break to follow and gets LF.
        std::string expected;
    } cases[] = {
        {"", "x\n"},
        {"a\r\nb", "a\r\nb\r\nx\r\n"},
        {"a\r\n", "a\r\nx\r\n"},
        {"a\nb\n", "a\nb\nx\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        memo_.SetText(c.text);
        memo_.AppendLine("x");
        EXPECT_EQ(memo_.Text(), c.expected);
        EXPECT_FALSE(memo_.Modified());
    }
}

TEST_F(QsciMemoTest, AppendLinesAddsThemAllInOneUndoableFreeStep) {
    memo_.SetText("a\r\nb");
    memo_.AppendLines({"x", "", "y"});
    EXPECT_EQ(memo_.Text(), "a\r\nb\r\nx\r\n\r\ny\r\n");
    EXPECT_FALSE(memo_.Modified());
    memo_.AppendLines({});
    // The lines are "a", "b", "x", an empty one and "y". The empty list appended above added
    // nothing, not even a break.
    EXPECT_EQ(memo_.LineCount(), 5);
}

TEST_F(QsciMemoTest, LineNumbersAreShownAndWideEnoughForTheLastLine) {
    QsciScintilla* editor = memo_.widget();
    EXPECT_EQ(editor->marginType(0), QsciScintilla::NumberMargin);
    // Measured while the editor is empty, as the width to compare with.
    const int narrow = editor->marginWidth(0);
    EXPECT_GT(narrow, 0);
    std::string lines;
    for (int i = 0; i < 100000; ++i)
        lines += "x\n";
    memo_.SetText(lines);
    EXPECT_GT(editor->marginWidth(0), narrow) << "six digits";
    EXPECT_EQ(editor->wrapMode(), QsciScintilla::WrapNone);
}

TEST_F(QsciMemoTest, ClearStartsANewUtf8File) {
    memo_.LoadFromFile(write("in.sql", "caf\xe9\r\n"));
    memo_.Clear();
    EXPECT_EQ(memo_.Text(), "");
    EXPECT_EQ(memo_.LineCount(), 0);
    // The encoding of the file loaded before must not stay behind and limit what the new text can
    // hold.
    EXPECT_EQ(memo_.encoding(), FileEncoding::utf8);
}

TEST_F(QsciMemoTest, WidgetDeletedByItsWindowFirst) {
    auto* memo = new QsciMemo(nullptr, DiskFileSystem());
    // A Qt parent deletes its child widgets, so the widget can go before the memo. The memo must
    // notice this and not delete it again; the test passes by getting to its end without a crash.
    delete memo->widget();
    delete memo;
}

} // namespace
