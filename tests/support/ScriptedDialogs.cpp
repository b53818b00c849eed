/*
 * Plays the user from two queues that a test fills beforehand. Message boxes are recorded in
 * messages_ and answered from answers_ through NextAnswer. File dialogs are Dialog objects that
 * use their owner's fileChoices_ and fileDialogs_, so the owner must outlive them. Each queue is
 * served first in, first out and independently of the other, so answers must be queued in the
 * order the dialogs of that sort appear.
 */
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

class ScriptedDialogs::Dialog : public TFileDialog {
public:
    Dialog(Kind kind, ScriptedDialogs& owner) : TFileDialog(kind), owner_(owner) {}

    bool Execute() override {
        // Recorded before the choice overwrites FileName, so the entry keeps the preset name. A
        // dialog without a queued answer is recorded too.
        owner_.fileDialogs_.push_back(
            {DialogKind(), FileName, InitialDir, Filter, Title, MustExist});
        if (owner_.fileChoices_.empty()) {
            ADD_FAILURE() << "a file dialog was shown with no answer queued";
            return false;
        }
        // Moved out first, because pop_front destroys the element.
        std::optional<std::string> choice = std::move(owner_.fileChoices_.front());
        owner_.fileChoices_.pop_front();
        // Only a queued cancel has no value. An empty path still counts as a choice and gives
        // true.
        if (!choice)
            return false;
        FileName = *choice;
        return true;
    }

private:
    ScriptedDialogs& owner_;
};

// Creating a dialog records nothing and uses no choice. Each Execute does both, so showing one
// dialog twice needs two queued choices.
std::unique_ptr<TFileDialog> ScriptedDialogs::CreateFileDialog(TFileDialog::Kind kind) {
    return std::make_unique<Dialog>(kind, *this);
}

TModalResult ScriptedDialogs::MessageBox(const std::string& text, const std::string& caption,
                                         TMsgButtons buttons, TMsgIcon icon) {
    messages_.push_back({MessageKind::MessageBox, text, caption, buttons, icon, {}});
    return NextAnswer(text);
}

TModalResult ScriptedDialogs::AskChoice(const std::string& text, const std::string& caption,
                                        const std::string& first, const std::string& second) {
    messages_.push_back({MessageKind::MessageBox,
                         text,
                         caption,
                         TMsgButtons::mbYesNoCancel,
                         TMsgIcon::miQuestion,
                         {first, second}});
    return NextAnswer(text);
}

TModalResult ScriptedDialogs::MessageDlg(const std::string& text, TMsgIcon icon,
                                         TMsgButtons buttons) {
    messages_.push_back({MessageKind::MessageDlg, text, "", buttons, icon, {}});
    return NextAnswer(text);
}

// Takes no answer, so notices between two questions don't shift the queue.
void ScriptedDialogs::ShowMessage(const std::string& text) {
    messages_.push_back(
        {MessageKind::ShowMessage, text, "", TMsgButtons::mbOK, TMsgIcon::miNone, {}});
}

void ScriptedDialogs::ShowError(const std::string& message) {
    messages_.push_back(
        {MessageKind::ShowError, message, "", TMsgButtons::mbOK, TMsgIcon::miError, {}});
}

TModalResult ScriptedDialogs::NextAnswer(const std::string& text) {
    if (answers_.empty()) {
        // ADD_FAILURE marks the test as failed but doesn't stop it, so the calling code still
        // needs an answer to carry on with.
        ADD_FAILURE() << "a message was shown with no answer queued: " << text;
        return TModalResult::mrCancel;
    }
    const TModalResult answer = answers_.front();
    answers_.pop_front();
    return answer;
}
