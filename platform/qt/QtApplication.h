// The running program as the components see it: its path, its arguments, the end request and
// opening an address with the desktop.
#pragma once

#include <QUrl>
#include <string>
#include <vector>

#include "platform/TApplication.h"

class QtApplication : public TApplication {
public:
    // Keeps the arguments exactly as the process received them in `argv`.
    QtApplication(int argc, const char* const* argv);

    std::string ExeName() const override;
    std::vector<std::string> Arguments() const override { return arguments_; }
    // Asks the event loop to quit once it runs (also when it has not started yet).
    void Terminate() override;
    bool Terminated() const override { return terminated_; }
    void OpenURL(const std::string& url) override;

    // An address as OpenURL reads it: a path (absolute, or relative to the current folder)
    // becomes a file URL, anything with a scheme stays as it is.
    static QUrl urlFromText(const std::string& url);

private:
    std::vector<std::string> arguments_;
    bool terminated_ = false;
};
