// Dialogs that fill in the file a component acts on: an open or save dialog shown without a
// preset name gets the file's full path, so it opens in that file's folder with its name
// selected, and with "All files (*)" as its last filter. Message boxes pass through unchanged.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/TDialogs.h"

class TPresetFileDialogs : public TDialogs {
public:
    // `currentFile` gives the full path of the file in hand, or empty when there is none.
    TPresetFileDialogs(TDialogs& dialogs, std::function<std::string()> currentFile)
        : dialogs_(dialogs), currentFile_(std::move(currentFile)) {}

    std::unique_ptr<TFileDialog> CreateFileDialog(TFileDialog::Kind kind) override;
    TModalResult MessageBox(const std::string& text, const std::string& caption,
                            TMsgButtons buttons, TMsgIcon icon) override {
        return dialogs_.MessageBox(text, caption, buttons, icon);
    }
    TModalResult MessageDlg(const std::string& text, TMsgIcon icon, TMsgButtons buttons) override {
        return dialogs_.MessageDlg(text, icon, buttons);
    }
    TModalResult AskChoice(const std::string& text, const std::string& caption,
                           const std::string& first, const std::string& second) override {
        return dialogs_.AskChoice(text, caption, first, second);
    }
    void ShowMessage(const std::string& text) override { dialogs_.ShowMessage(text); }
    void ShowError(const std::string& message) override { dialogs_.ShowError(message); }

private:
    TDialogs& dialogs_;
    std::function<std::string()> currentFile_;
};
