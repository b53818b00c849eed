// The running program as the components see it: its path, its arguments, the end request and
// opening an address with the desktop.
#pragma once

#include <QPointer>
#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <string>
#include <vector>

#include "platform/TApplication.h"

class QtApplication : public TApplication {
public:
    // Keeps the arguments exactly as the process received them in `argv`.
    QtApplication(int argc, const char* const* argv);
    ~QtApplication() override;

    std::string ExeName() const override;
    std::vector<std::string> Arguments() const override { return arguments_; }
    // On Windows the command line as the system hands it over, as UTF-8: the bytes of argv are in
    // the ANSI code page there, which cannot hold every file name.
    std::string RawCommandLine() const override;
    // Asks the event loop to quit once it runs (also when it has not started yet).
    void Terminate() override;
    bool Terminated() const override { return terminated_; }
    // Opens the address with the desktop's handler; where none can be started (no launcher,
    // or the launcher fails), shows it in the program's own help window.
    void OpenURL(const std::string& url) override;

    // The program that opens an address (xdg-open where there is one); empty leaves it to Qt.
    void setLauncher(QString program) { launcher_ = std::move(program); }
    // The program's own help window, once OpenURL had to show it.
    QTextBrowser* helpWindow() const { return helpWindow_; }

    // An address as OpenURL reads it: a path (absolute, or relative to the current folder)
    // becomes a file URL, anything with a scheme stays as it is.
    static QUrl urlFromText(const std::string& url);

private:
    static QString defaultLauncher();
    void showHelpWindow(const QUrl& address);

    std::vector<std::string> arguments_;
    QString launcher_;
    QPointer<QTextBrowser> helpWindow_;
    bool terminated_ = false;
};
