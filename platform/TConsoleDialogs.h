// Dialogs for a run without a window: messages go to standard output, errors to standard error,
// every question is answered Cancel and every file dialog is cancelled, so nothing waits for a
// user who is not there.
#pragma once

#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/TDialogs.h"

class TConsoleDialogs : public TDialogs {
public:
    explicit TConsoleDialogs(std::ostream& out = std::cout, std::ostream& err = std::cerr)
        : out_(out), err_(err) {}

    std::unique_ptr<TFileDialog> CreateFileDialog(TFileDialog::Kind kind) override;
    // Writes the question and its caption to standard error and answers Cancel.
    TModalResult MessageBox(const std::string& text, const std::string& caption,
                            TMsgButtons buttons, TMsgIcon icon) override;
    TModalResult MessageDlg(const std::string& text, TMsgIcon icon, TMsgButtons buttons) override;
    void ShowMessage(const std::string& text) override;
    void ShowError(const std::string& message) override;

private:
    std::ostream& out_;
    std::ostream& err_;
};

// The text with every CR LF or lone CR made a LF, and a final LF added when missing: how a
// message written for a window reads on a POSIX console.
std::string ConsoleLines(std::string_view text);
