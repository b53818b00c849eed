// File dialogs and message boxes on QFileDialog and QMessageBox, modal to the window given as
// parent.
#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "platform/TDialogs.h"

class QFileDialog;

// "desc|pat;pat|desc|pat" as Qt's name filters {"desc (pat pat)", ...}. A description that
// already ends with its pattern list in parentheses keeps only the real patterns; "*.*" means
// every file, as it does where such filters come from, so it becomes "*".
QStringList qtNameFilters(const std::string& filter);

class QtFileDialog : public TFileDialog {
public:
    QtFileDialog(Kind kind, QWidget* parent);
    // Shows the dialog until the user cancels or picks a file in a folder that exists.
    bool Execute() override;
    // Puts the fields into `dialog`: mode, options, filter, folder, preset name and title.
    void configure(QFileDialog& dialog) const;

private:
    QPointer<QWidget> parent_;
};

class QtDialogs : public TDialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    // The window the dialogs are modal to; it may be set once the window exists.
    void setParentWidget(QWidget* parent) { parent_ = parent; }

    std::unique_ptr<TFileDialog> CreateFileDialog(TFileDialog::Kind kind) override;
    TModalResult MessageBox(const std::string& text, const std::string& caption,
                            TMsgButtons buttons, TMsgIcon icon) override;
    // Captioned "Confirm", "Information", "Warning" or "Error" by its icon, else the
    // application's name.
    TModalResult MessageDlg(const std::string& text, TMsgIcon icon, TMsgButtons buttons) override;
    // The first choice is the default button; Escape cancels.
    TModalResult AskChoice(const std::string& text, const std::string& caption,
                           const std::string& first, const std::string& second) override;
    void ShowMessage(const std::string& text) override;
    void ShowError(const std::string& message) override;

private:
    QPointer<QWidget> parent_;
};
