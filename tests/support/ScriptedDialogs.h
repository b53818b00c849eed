// Dialogs for tests: each message box and file dialog takes the next queued answer and records
// what it was shown. A dialog with no answer queued fails the test and answers Cancel.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/TDialogs.h"

class ScriptedDialogs : public TDialogs {
public:
    enum class MessageKind { MessageBox, MessageDlg, ShowMessage, ShowError };
    struct ShownMessage {
        MessageKind kind;
        std::string text;
        std::string caption; // MessageBox only
        TMsgButtons buttons = TMsgButtons::mbOK;
        TMsgIcon icon = TMsgIcon::miNone;
        std::vector<std::string> choices; // AskChoice only: its two choices
    };
    struct ShownFileDialog {
        TFileDialog::Kind kind;
        std::string fileName; // the preset name
        std::string initialDir;
        std::string filter;
        std::string title;
        bool mustExist;
    };

    // The next MessageBox or MessageDlg returns `answer`.
    void QueueAnswer(TModalResult answer) { answers_.push_back(answer); }
    // The next file dialog chooses `path`.
    void QueueFileChoice(std::string path) { fileChoices_.emplace_back(std::move(path)); }
    // The next file dialog is cancelled.
    void QueueFileCancel() { fileChoices_.emplace_back(std::nullopt); }

    const std::vector<ShownMessage>& Messages() const { return messages_; }
    const std::vector<ShownFileDialog>& FileDialogs() const { return fileDialogs_; }
    // True when every queued answer and file choice was used.
    bool AllAnswersUsed() const { return answers_.empty() && fileChoices_.empty(); }

    std::unique_ptr<TFileDialog> CreateFileDialog(TFileDialog::Kind kind) override;
    TModalResult MessageBox(const std::string& text, const std::string& caption,
                            TMsgButtons buttons, TMsgIcon icon) override;
    TModalResult MessageDlg(const std::string& text, TMsgIcon icon, TMsgButtons buttons) override;
    // Recorded as a MessageBox with Yes / No / Cancel and its choices; takes the next answer.
    TModalResult AskChoice(const std::string& text, const std::string& caption,
                           const std::string& first, const std::string& second) override;
    void ShowMessage(const std::string& text) override;
    void ShowError(const std::string& message) override;

private:
    class Dialog;
    TModalResult NextAnswer(const std::string& text);

    std::deque<TModalResult> answers_;
    std::deque<std::optional<std::string>> fileChoices_;
    std::vector<ShownMessage> messages_;
    std::vector<ShownFileDialog> fileDialogs_;
};
