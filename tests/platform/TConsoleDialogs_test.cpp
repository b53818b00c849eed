/*
 * Checks dialogs that write to two streams and never wait for an answer: messages go to the first
 * stream, errors and questions to the second.
 */
#include "platform/TConsoleDialogs.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(TConsoleDialogs, MessagesOnOutputErrorsAndQuestionsOnErrorNobodyIsWaitedFor) {
    std::ostringstream out, err;
    TConsoleDialogs dialogs(out, err);
    dialogs.ShowMessage("line one\r\nline two\r\n");
    dialogs.ShowError("File not found\n\n        /x");
    // A question is answered with cancel at once. Its title is put in front, as in "Question:
    // Save?", while MessageDlg takes no title and prints the bare text.
    EXPECT_EQ(dialogs.MessageBox("Save?", "Question", TMsgButtons::mbOKCancel, TMsgIcon::miNone),
              TModalResult::mrCancel);
    EXPECT_EQ(dialogs.MessageDlg("Overwrite?", TMsgIcon::miQuestion, TMsgButtons::mbYesNoCancel),
              TModalResult::mrCancel);
    auto dialog = dialogs.CreateFileDialog(TFileDialog::Kind::Open);
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(out.str(), "line one\nline two\n");
    EXPECT_EQ(err.str(), "File not found\n\n        /x\nQuestion: Save?\nOverwrite?\n");
}

// A lone CR ends a line too, CR LF counts as one end, and even empty text yields one line feed.
TEST(ConsoleLines, LineEndsBecomeLineFeedsAndTheLastLineIsEnded) {
    struct {
        const char* in;
        const char* expect;
    } cases[] = {
        {"", "\n"}, {"a", "a\n"}, {"a\r\n", "a\n"}, {"a\rb", "a\nb\n"}, {"a\n\nb\r\n", "a\n\nb\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(ConsoleLines(c.in), c.expect);
    }
}
