#include "platform/TConsoleApplication.h"

#include <filesystem>
#include <system_error>

TConsoleApplication::TConsoleApplication(std::vector<std::string> arguments)
    : TConsoleApplication(RunningProgramPath(), std::move(arguments)) {}

std::string RunningProgramPath() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}
