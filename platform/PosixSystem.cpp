#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/RunningProcess.h"
#include "platform/SystemError.h"

std::string RunningProgramPath() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::string ProcessCommandLine() {
    return {};
}

void UseBinaryStandardStreams() {}

std::string SystemErrorText(int code) {
    return std::strerror(code);
}

int LastSystemError() {
    return errno;
}

void SetLastSystemError(int code) {
    errno = code;
}
