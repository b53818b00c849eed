/*
 * Dialog calls become text on a stream and an immediate answer. Messages pass through ConsoleLines
 * and are flushed at once, so they show even if the run ends abruptly.
 */
#include "platform/TConsoleDialogs.h"

namespace {

class TCancelledFileDialog : public TFileDialog {
public:
    using TFileDialog::TFileDialog;
    bool Execute() override { return false; }
};

} // namespace

std::string ConsoleLines(std::string_view text) {
    std::string lines;
    lines.reserve(text.size() + 1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            lines += '\n';
            // Skipping the LF of a pair keeps it one line end: "a CR LF b CR" becomes "a LF b LF".
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            lines += text[i];
        }
    }
    // Empty text also gets its LF, so an empty message prints a blank line.
    if (lines.empty() || lines.back() != '\n')
        lines += '\n';
    return lines;
}

std::unique_ptr<TFileDialog> TConsoleDialogs::CreateFileDialog(TFileDialog::Kind kind) {
    return std::make_unique<TCancelledFileDialog>(kind);
}

TModalResult TConsoleDialogs::MessageBox(const std::string& text, const std::string& caption,
                                         TMsgButtons, TMsgIcon) {
    // Caption "Save" with text "Replace?" prints "Save: Replace?"; an empty caption leaves no
    // stray colon.
    err_ << ConsoleLines(caption.empty() ? text : caption + ": " + text) << std::flush;
    return TModalResult::mrCancel;
}

TModalResult TConsoleDialogs::MessageDlg(const std::string& text, TMsgIcon, TMsgButtons) {
    err_ << ConsoleLines(text) << std::flush;
    return TModalResult::mrCancel;
}

void TConsoleDialogs::ShowMessage(const std::string& text) {
    out_ << ConsoleLines(text) << std::flush;
}

void TConsoleDialogs::ShowError(const std::string& message) {
    err_ << ConsoleLines(message) << std::flush;
}
