#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <windows.h>

#include "platform/LoadedModule.h"
#include "platform/PathParts.h"
#include "platform/RunningProcess.h"
#include "platform/SystemError.h"
#include "platform/WideText.h"

std::string RunningProgramPath() {
    // Paths may be longer than MAX_PATH; grow until the whole name fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            return Utf8FromWide(path);
        }
        path.resize(path.size() * 2);
    }
}

std::string ProcessCommandLine() {
    return Utf8FromWide(::GetCommandLineW());
}

void RestartWithLargePages(char**) {}

void UseBinaryStandardStreams() {
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

std::string SystemErrorText(int code) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
        reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text;
    if (buffer != nullptr) {
        text.assign(buffer, length);
        ::LocalFree(buffer);
    }
    // The system's messages end with a full stop and CR LF; the callers add their own ending.
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' ||
                             text.back() == L'.'))
        text.pop_back();
    if (text.empty())
        return "system error " + std::to_string(code);
    return Utf8FromWide(text);
}

int LastSystemError() {
    return static_cast<int>(::GetLastError());
}

void SetLastSystemError(int code) {
    ::SetLastError(static_cast<DWORD>(code));
}

bool FolderTakesNewFiles(const std::string& folder) {
    const std::string probe = folder + (IsPathDelimiter(folder.back()) ? "" : "\\") + "tersify-" +
                              std::to_string(::GetCurrentProcessId()) + ".probe";
    const HANDLE file =
        ::CreateFileW(WideFromUtf8(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(file);
    return true;
}

void* LoadModuleEntry(const std::string& path, const char* entry, std::string& error) {
    // The library's own libraries are looked for beside it first, as they are shipped.
    const HMODULE module =
        ::LoadLibraryExW(WideFromUtf8(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module == nullptr) {
        error = path + ": " + SystemErrorText(static_cast<int>(::GetLastError()));
        return nullptr;
    }
    // GetProcAddress hands every export out as one function type; the caller knows the real one.
    void* function = reinterpret_cast<void*>(::GetProcAddress(module, entry));
    if (function == nullptr)
        error = path + ": it has no entry " + entry;
    return function;
}
