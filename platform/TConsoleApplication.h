// The process of a run without a window: its own path from the system, the arguments it was
// given, an end request that is only recorded (the caller decides when to return), and no
// browser to open an address in.
#pragma once

#include <string>
#include <vector>

#include "platform/TApplication.h"

class TConsoleApplication : public TApplication {
public:
    // The program's path is read from /proc/self/exe.
    explicit TConsoleApplication(std::vector<std::string> arguments);
    TConsoleApplication(std::string exeName, std::vector<std::string> arguments)
        : exeName_(std::move(exeName)), arguments_(std::move(arguments)) {}

    std::string ExeName() const override { return exeName_; }
    std::vector<std::string> Arguments() const override { return arguments_; }
    void Terminate() override { terminated_ = true; }
    bool Terminated() const override { return terminated_; }
    void OpenURL(const std::string&) override {}

private:
    std::string exeName_;
    std::vector<std::string> arguments_;
    bool terminated_ = false;
};

// The full path of the running program's file; empty when the system does not tell.
std::string RunningProgramPath();
