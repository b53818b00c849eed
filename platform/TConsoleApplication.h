// The process of a run without a window: its own path from the system, the command line it was
// given, an end request that is only recorded (the caller decides when to return), and no
// browser to open an address in.
#pragma once

#include <string>
#include <vector>

#include "platform/TApplication.h"

class TConsoleApplication : public TApplication {
public:
    // The running process: the program's path and the raw command line from the system.
    explicit TConsoleApplication(std::vector<std::string> arguments);
    TConsoleApplication(std::string exeName, std::vector<std::string> arguments,
                        std::string rawCommandLine = {})
        : exeName_(std::move(exeName)), arguments_(std::move(arguments)),
          rawCommandLine_(std::move(rawCommandLine)) {}

    std::string ExeName() const override { return exeName_; }
    std::vector<std::string> Arguments() const override { return arguments_; }
    std::string RawCommandLine() const override { return rawCommandLine_; }
    void Terminate() override { terminated_ = true; }
    bool Terminated() const override { return terminated_; }
    void OpenURL(const std::string&) override {}

private:
    std::string exeName_;
    std::vector<std::string> arguments_;
    std::string rawCommandLine_;
    bool terminated_ = false;
};
