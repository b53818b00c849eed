/*
 * Asks Windows about the program's surroundings and hands the answers out as UTF-8 text,
 * converting at each call because the system is asked in UTF-16. Most failures come back as an
 * empty string or a null pointer, not as an exception. UseBinaryStandardStreams changes cout and
 * cerr for the rest of the run, so output written before it does not take the new path. The folder
 * functions share two helpers, which treat an empty string as "no such folder".
 */
#include <fcntl.h>
#include <io.h>
#include <stdio.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <streambuf>
#include <string>
#include <windows.h>

#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include "platform/LoadedModule.h"
#include "platform/PathParts.h"
#include "platform/RunningProcess.h"
#include "platform/SystemError.h"
#include "platform/WideText.h"

std::string RunningProgramPath() {
    // Paths may be longer than MAX_PATH; grow until the whole name fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // A name that does not fit is cut and the buffer's size returned, so only a smaller result
        // is complete. With 260 characters of room, a 259-character path returns 259 and fits; one
        // of 260 returns 260 and is asked for again with 520.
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

bool CanOpenWindow() {
    return true;
}

void LeaveOwnConsole() {
    DWORD processes[2];
    // A count of 1 means no other process shares the console, so no shell is waiting in it. Two
    // slots are enough, since a larger count is returned even when the list does not fit.
    if (::GetConsoleProcessList(processes, 2) == 1)
        ::FreeConsole();
}

namespace {

// Text for a console window: a console takes bytes in its own code page, so the program's UTF-8
// goes to it as UTF-16.
class ConsoleBuffer : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console) : console_(console) {}

protected:
    // No put area is ever set, so single characters arrive here one by one. End-of-file carries no
    // character and still has to report success.
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            pending_ += traits_type::to_char_type(c);
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* data, std::streamsize size) override {
        pending_.append(data, static_cast<size_t>(size));
        return size;
    }
    int sync() override {
        // Bytes past `complete` stay in pending_ and lead the next sync, so a character split
        // between two writes can still be joined.
        const size_t complete = CompleteUtf8Length(pending_);
        const std::wstring wide = WideFromUtf8(std::string_view(pending_).substr(0, complete));
        pending_.erase(0, complete);
        for (size_t done = 0; done < wide.size();) {
            DWORD written = 0;
            // Text goes out in pieces of at most 16384 units: 40000 units take 16384, 16384 and
            // 7232. The console may accept less than offered, so the loop advances by `written`,
            // and zero counts as failure or it would never end.
            const DWORD chunk = static_cast<DWORD>(std::min<size_t>(wide.size() - done, 1u << 14));
            if (!::WriteConsoleW(console_, wide.data() + done, chunk, &written, nullptr) ||
                written == 0)
                return -1;
            done += written;
        }
        return 0;
    }

private:
    HANDLE console_;
    std::string pending_;
};

void WriteToConsoleAsText(std::ostream& stream, DWORD standardHandle) {
    const HANDLE handle = ::GetStdHandle(standardHandle);
    DWORD mode = 0;
    // GetConsoleMode fails for a file or a pipe, so redirected output keeps its buffer and stays
    // UTF-8.
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr || !::GetConsoleMode(handle, &mode))
        return;
    // Never destroyed: the streams flush once more after every static object is gone.
    stream.rdbuf(new ConsoleBuffer(handle));
    // ConsoleBuffer shows nothing until sync, so the stream has to flush after each output
    // operation.
    stream.setf(std::ios::unitbuf);
}

} // namespace

void UseBinaryStandardStreams() {
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    // Only cout and cerr change buffers; printf still goes through the C streams set to binary
    // above.
    WriteToConsoleAsText(std::cout, STD_OUTPUT_HANDLE);
    WriteToConsoleAsText(std::cerr, STD_ERROR_HANDLE);
}

std::string SystemErrorText(int code) {
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the system stores a pointer through the argument, hence the cast.
    // Inserts are ignored because no arguments are passed for them.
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
    // Reached when the system has no message for the code, so the number is at least reported.
    if (text.empty())
        return "system error " + std::to_string(code);
    return Utf8FromWide(text);
}

// Later system calls may overwrite this per-thread value, so read it right after the call that
// failed.
int LastSystemError() {
    return static_cast<int>(::GetLastError());
}

void SetLastSystemError(int code) {
    ::SetLastError(static_cast<DWORD>(code));
}

std::string EnvironmentVariable(const char* name) {
    const wchar_t* value = ::_wgetenv(WideFromUtf8(name).c_str());
    return value != nullptr ? Utf8FromWide(value) : std::string();
}

namespace {

std::string KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::string folder;
    // The path has to be freed even when the call fails; freeing null does nothing.
    if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)))
        folder = Utf8FromWide(path);
    ::CoTaskMemFree(path);
    return folder;
}

// An empty folder stays empty, as a lone backslash would name the root of the current drive.
std::string WithBackslash(std::string folder) {
    if (!folder.empty() && !IsPathDelimiter(folder.back()))
        folder += '\\';
    return folder;
}

} // namespace

std::vector<std::string> SystemProgramFolders() {
    std::vector<std::string> folders;
    // The same folder may be listed twice, since several sources can agree. ProgramW6432 gives a
    // 32-bit process the 64-bit folder, which its own ProgramFiles does not.
    for (const std::string& folder :
         {KnownFolder(FOLDERID_ProgramFiles), KnownFolder(FOLDERID_ProgramFilesX86),
          EnvironmentVariable("ProgramFiles"), EnvironmentVariable("ProgramW6432")})
        if (!folder.empty())
            folders.push_back(WithBackslash(folder));
    return folders;
}

std::string RoamingAppDataFolder() {
    // The environment wins over the system's answer, so a changed APPDATA moves the folder. No
    // backslash is added here.
    const std::string fromEnvironment = EnvironmentVariable("APPDATA");
    return !fromEnvironment.empty() ? fromEnvironment : KnownFolder(FOLDERID_RoamingAppData);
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
    // The module stays loaded, because the returned pointer leads into its code. `error` is
    // written only when the result is null.
    if (function == nullptr)
        error = path + ": it has no entry " + entry;
    return function;
}
