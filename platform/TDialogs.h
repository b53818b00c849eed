// File dialogs and message boxes as interfaces: the window gets Qt ones, the tests and the
// batch mode get scripted or console ones.
#pragma once

#include <memory>
#include <string>

enum class TModalResult { mrNone, mrOk, mrCancel, mrYes, mrNo };
enum class TMsgButtons { mbOK, mbOKCancel, mbYesNoCancel };
enum class TMsgIcon { miNone, miQuestion, miInformation, miWarning, miError };

// A modal file dialog; the component sets its fields before every Execute.
class TFileDialog {
public:
    enum class Kind { Open, Save };
    explicit TFileDialog(Kind kind) : kind_(kind) {}
    virtual ~TFileDialog() = default;
    Kind DialogKind() const { return kind_; }

    std::string FileName;   // preset name in, chosen full path out
    std::string InitialDir; // folder shown first
    std::string Filter;     // "description|pattern|description|pattern..."
    std::string Title;      // empty: the platform's default title
    // Open: only an existing file is accepted. Both: only an existing folder; resizable.
    bool MustExist = false;

    // Shows the dialog; true when the user chose a file (then FileName holds its full path).
    virtual bool Execute() = 0;

private:
    Kind kind_;
};

class TDialogs {
public:
    virtual ~TDialogs() = default;
    virtual std::unique_ptr<TFileDialog> CreateFileDialog(TFileDialog::Kind kind) = 0;
    // The application's message box: text, caption, buttons, icon.
    virtual TModalResult MessageBox(const std::string& text, const std::string& caption,
                                    TMsgButtons buttons, TMsgIcon icon) = 0;
    // The confirmation dialog (its caption is the platform's).
    virtual TModalResult MessageDlg(const std::string& text, TMsgIcon icon,
                                    TMsgButtons buttons) = 0;
    // A question answered by one of two named choices: mrYes for `first`, mrNo for `second`
    // (the careful one, which Enter takes), mrCancel when the box is closed. A platform without
    // buttons of its own words asks Yes / No / Cancel.
    virtual TModalResult AskChoice(const std::string& text, const std::string& caption,
                                   const std::string& first, const std::string& second) {
        (void)first;
        (void)second;
        return MessageBox(text, caption, TMsgButtons::mbYesNoCancel, TMsgIcon::miQuestion);
    }
    // A plain message with one OK button, waited for.
    virtual void ShowMessage(const std::string& text) = 0;
    // The application's report of an error that ended a command.
    virtual void ShowError(const std::string& message) = 0;
};
