/*
 * Answers what the program asks about its own process: its path, its environment, the last system
 * error, functions in loaded libraries. LeaveOwnConsole and UseBinaryStandardStreams have nothing
 * to do here, and ProcessCommandLine is empty. RestartWithLargePages is the one with a lasting
 * effect: it runs the program a second time under a changed environment, and the second run
 * recognizes the change and undoes it.
 */
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <unistd.h>

#include "platform/LoadedModule.h"
#include "platform/PathParts.h"
#include "platform/RunningProcess.h"
#include "platform/SystemError.h"

std::string RunningProgramPath() {
    std::error_code error;
    // The link names the running executable whatever argv[0] or the current folder say.
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::string EnvironmentVariable(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and an empty one look the same to callers.
    return value != nullptr ? value : "";
}

bool CanOpenWindow() {
    return !EnvironmentVariable("DISPLAY").empty() ||
           !EnvironmentVariable("WAYLAND_DISPLAY").empty() ||
           !EnvironmentVariable("QT_QPA_PLATFORM").empty();
}

void LeaveOwnConsole() {}

std::vector<std::string> SystemProgramFolders() {
    // /usr/local lies inside /usr.
    return {"/usr/", "/opt/"};
}

std::string ProcessCommandLine() {
    return {};
}

void UseBinaryStandardStreams() {}

// glibc reads its tunables at program start, hence the restart. A successful execv does not return
// and drops all the process holds in memory, so the call belongs before any other work.
void RestartWithLargePages(char** argv) {
#if defined(__linux__) && defined(__GLIBC__)
    constexpr std::string_view kVariable = "GLIBC_TUNABLES";
    constexpr std::string_view kLargePages = "glibc.malloc.hugetlb=1";
    const char* given = std::getenv(kVariable.data());
    const std::string tunables = given == nullptr ? std::string() : given;
    // Back from the restart: the environment is given back as it was.
    if (tunables == kLargePages) {
        ::unsetenv(kVariable.data());
        return;
    }
    // A given "a=1" came back as "a=1:glibc.malloc.hugetlb=1"; cutting the setting and one more
    // byte for the colon restores "a=1".
    if (tunables.ends_with(":" + std::string(kLargePages))) {
        ::setenv(kVariable.data(),
                 tunables.substr(0, tunables.size() - kLargePages.size() - 1).c_str(), 1);
        return;
    }
    // A setting of the user's own wins.
    if (tunables.find("glibc.malloc.hugetlb") != std::string::npos)
        return;
    const std::string restart =
        tunables.empty() ? std::string(kLargePages) : tunables + ":" + std::string(kLargePages);
    if (::setenv(kVariable.data(), restart.c_str(), 1) != 0)
        return;
    ::execv("/proc/self/exe", argv);
    // Not restarted: go on as given.
    if (given == nullptr)
        ::unsetenv(kVariable.data());
    else
        ::setenv(kVariable.data(), tunables.c_str(), 1);
#else
    (void)argv;
#endif
}

std::string SystemErrorText(int code) {
    return std::strerror(code);
}

int LastSystemError() {
    return errno;
}

void SetLastSystemError(int code) {
    errno = code;
}

void* LoadModuleEntry(const std::string& path, const char* entry, std::string& error) {
    // RTLD_NOW: a library that lacks one of its own symbols fails here, with its name, and not
    // later in the middle of a run.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        error = ::dlerror();
        return nullptr;
    }
    // The module is not closed, even when the entry is missing, so a returned function stays
    // callable.
    void* function = ::dlsym(module, entry);
    if (function == nullptr)
        error = path + ": it has no entry " + entry;
    return function;
}
