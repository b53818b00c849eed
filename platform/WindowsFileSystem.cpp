// The real disk on Windows, through the wide-character calls: names are UTF-8 inside the program
// and UTF-16 at the system, so every name the system can hold works whatever the ANSI code page
// is. Files are handles, never C runtime streams, so no byte is ever translated (CR LF) or taken
// as the end of the text (Ctrl-Z). Error codes are the system's (GetLastError).
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#include "platform/Exceptions.h"
#include "platform/PathParts.h"
#include "platform/SystemError.h"
#include "platform/TFileSystem.h"
#include "platform/WideText.h"

namespace {

std::string Describe(const std::string& what, const std::string& path, DWORD code) {
    return what + " \"" + path + "\": " + SystemErrorText(static_cast<int>(code));
}

[[noreturn]] void Raise(const std::string& what, const std::string& path, DWORD code) {
    throw EInOutError(Describe(what, path, code), static_cast<int>(code));
}

[[noreturn]] void RaiseLast(const std::string& what, const std::string& path) {
    Raise(what, path, ::GetLastError());
}

class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (Valid())
            ::CloseHandle(handle_);
    }
    FileHandle(FileHandle&& other) noexcept
        : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE Get() const { return handle_; }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }

private:
    HANDLE handle_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Readers let others read, write, rename and delete the file meanwhile, as POSIX would; a folder
// opens too (backup semantics), so that it is refused as a folder rather than as denied access.
HANDLE OpenForReading(const std::string& path) {
    return ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, kShareAll, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

void WriteFully(HANDLE file, std::string_view data, const std::string& path) {
    while (!data.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(data.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, data.data(), chunk, &written, nullptr))
            RaiseLast("Cannot write", path);
        data.remove_prefix(written);
    }
}

void Flush(HANDLE file, const std::string& path) {
    // Some file systems (and devices) have nothing to flush; what they hold is then as durable
    // as it gets.
    if (!::FlushFileBuffers(file) && ::GetLastError() != ERROR_INVALID_FUNCTION)
        RaiseLast("Cannot flush", path);
}

// What the handle is, with its identity where the system gives one (disk files and folders, not
// devices or pipes); kinds are named as POSIX names them.
TFileStatus StatusOf(HANDLE file) {
    TFileStatus status;
    status.Kind = TFileKind::Other;
    BY_HANDLE_FILE_INFORMATION information{};
    switch (::GetFileType(file)) {
    case FILE_TYPE_DISK:
        if (!::GetFileInformationByHandle(file, &information))
            break;
        status.Device = information.dwVolumeSerialNumber;
        status.Inode = static_cast<std::uint64_t>(information.nFileIndexHigh) << 32 |
                       information.nFileIndexLow;
        status.Kind = information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? TFileKind::Directory
                                                                              : TFileKind::Regular;
        status.ReadOnly = (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
        break;
    case FILE_TYPE_CHAR:
        status.KindName = "a device";
        return status;
    case FILE_TYPE_PIPE:
        status.KindName = "a FIFO";
        return status;
    }
    if (status.Kind == TFileKind::Directory)
        status.KindName = "a directory";
    else if (status.Kind == TFileKind::Other)
        status.KindName = "not a regular file";
    return status;
}

std::uint64_t RegularFileSize(HANDLE file, const std::string& path) {
    const TFileStatus status = StatusOf(file);
    if (status.Kind != TFileKind::Regular)
        throw EFOpenError("Cannot read \"" + path + "\": it is " + status.KindName +
                          ", not a file");
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file, &size))
        RaiseLast("Cannot read", path);
    return static_cast<std::uint64_t>(size.QuadPart);
}

FileHandle OpenRegular(const std::string& path, std::uint64_t& size) {
    FileHandle file(OpenForReading(path));
    if (!file.Valid())
        throw EFOpenError(Describe("Cannot open file", path, ::GetLastError()));
    size = RegularFileSize(file.Get(), path);
    return file;
}

// The mark of a file a save is writing: an exclusive lock on one byte far beyond any end the file
// will reach, so that reading the file is never in its way. The system drops it when the handle
// closes, however the process ends. The save's own handle shares deletion (it renames the file
// into place while it holds it), so the lock, not the share mode, keeps others off.
constexpr DWORD kMarkOffsetHigh = 1u << 30;

bool Mark(HANDLE file) {
    OVERLAPPED at{};
    at.OffsetHigh = kMarkOffsetHigh;
    return ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
}

// A file opened for a save, marked as in use while it lives.
class WindowsNewFile : public TNewFile {
public:
    WindowsNewFile(HANDLE file, std::string path) : file_(file), path_(std::move(path)) {}
    void Write(std::string_view data) override { WriteFully(file_.Get(), data, path_); }
    void Sync() override { Flush(file_.Get(), path_); }

private:
    FileHandle file_;
    std::string path_;
};

// Deletes the file once every handle to it is closed.
bool DeleteOnClose(HANDLE file) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                        sizeof disposition);
}

bool DeletePending(HANDLE file) {
    FILE_STANDARD_INFO information{};
    return ::GetFileInformationByHandleEx(file, FileStandardInfo, &information,
                                          sizeof information) &&
           information.DeletePending;
}

// What tells a file's content apart from a later one: its size, its last write and its identity.
struct ContentMark {
    std::uint64_t Size = 0;
    FILETIME LastWrite{};
    TFileStatus Identity;
};

bool ReadMark(HANDLE file, ContentMark& mark) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(file, &information))
        return false;
    mark.Size =
        static_cast<std::uint64_t>(information.nFileSizeHigh) << 32 | information.nFileSizeLow;
    mark.LastWrite = information.ftLastWriteTime;
    mark.Identity = StatusOf(file);
    return true;
}

// Views the file's pages read-only: the process never writes them, and those it has read stay
// the system's cache to drop. The file stays open, so that what it is now can be told from what
// was viewed; no one shortens a file while a view of it is mapped, but it may be rewritten in
// place or replaced.
class WindowsMappedText : public TMappedText {
public:
    WindowsMappedText(const void* view, size_t size, FileHandle file, std::string path)
        : view_(view), size_(size), file_(std::move(file)), path_(std::move(path)) {
        ReadMark(file_.Get(), mapped_);
    }
    ~WindowsMappedText() override { ::UnmapViewOfFile(view_); }
    WindowsMappedText(const WindowsMappedText&) = delete;
    WindowsMappedText& operator=(const WindowsMappedText&) = delete;
    std::string_view Text() const override { return {static_cast<const char*>(view_), size_}; }
    bool Changed() const override {
        ContentMark now;
        if (!ReadMark(file_.Get(), now))
            return true;
        FileHandle named(OpenForReading(path_));
        return !named.Valid() || !StatusOf(named.Get()).SameFileAs(mapped_.Identity) ||
               now.Size != mapped_.Size ||
               ::CompareFileTime(&now.LastWrite, &mapped_.LastWrite) != 0;
    }

private:
    const void* view_;
    size_t size_;
    FileHandle file_;
    std::string path_;
    ContentMark mapped_;
};

class EmptyText : public TMappedText {
public:
    std::string_view Text() const override { return {}; }
};

// The whole file in view, or null where the system cannot map it.
const void* MapView(HANDLE file, size_t size) {
    FileHandle mapping(::CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr));
    if (!mapping.Valid())
        return nullptr;
    // A view larger than the file (shortened since its size was taken) is refused here.
    return ::MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, size);
}

class Disk : public TFileSystem {
public:
    bool FileExists(const std::string& path) const override {
        if (path.empty())
            return false;
        const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    }

    TFileStatus Status(const std::string& path) const override {
        if (path.empty())
            return {};
        // No access asked: the attributes are readable wherever the name is.
        FileHandle file(::CreateFileW(WideFromUtf8(path).c_str(), 0, kShareAll, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!file.Valid())
            return {};
        return StatusOf(file.Get());
    }

    // The name itself: creating a symbolic link to a file takes an administrator or developer
    // mode on Windows, so users' files are hardly ever links, and the links in a path's folders
    // (junctions) are followed by the system in every call; a save through a file link replaces
    // the link with the saved file.
    std::string FollowLinks(const std::string& path) const override { return path; }

    bool DeleteFile(const std::string& path) override {
        return ::DeleteFileW(WideFromUtf8(path).c_str()) != 0;
    }

    std::string ReadAll(const std::string& path) const override {
        std::uint64_t size = 0;
        const FileHandle file = OpenRegular(path, size);
        try {
            return ReadRegular(file.Get(), size, path);
        } catch (const std::bad_alloc&) {
            throw NotEnoughMemoryToRead(path, size);
        }
    }

    std::unique_ptr<TMappedText> MapText(const std::string& path) const override {
        std::uint64_t size = 0;
        FileHandle file = OpenRegular(path, size);
        if (size == 0)
            return std::make_unique<EmptyText>();
        if (const void* view = MapView(file.Get(), static_cast<size_t>(size)))
            return std::make_unique<WindowsMappedText>(view, static_cast<size_t>(size),
                                                       std::move(file), path);
        return TFileSystem::MapText(path);
    }

    std::unique_ptr<TTextReader> OpenText(const std::string& path) const override {
        return std::make_unique<TTextLineCutter>(ReadAll(path));
    }

    std::unique_ptr<TNewFile> CreateExclusive(const std::string& path) override {
        const HANDLE handle = ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD code = ::GetLastError();
            Raise("Cannot create file", path, code == ERROR_ALREADY_EXISTS ? kErrorExists : code);
        }
        auto file = std::make_unique<WindowsNewFile>(handle, path);
        // Between the create and the mark another process may have taken the file for an
        // abandoned one and marked it for deletion; then the name is no longer ours. A file
        // that cannot be marked at all is not left behind.
        if (!Mark(handle)) {
            const DWORD code = ::GetLastError();
            if (code == ERROR_LOCK_VIOLATION)
                Raise("Cannot create file", path, kErrorExists);
            file.reset();
            DeleteFile(path);
            Raise("Cannot create file", path, code);
        }
        if (DeletePending(handle))
            Raise("Cannot create file", path, kErrorExists);
        return file;
    }

    // Nothing to copy: a new file takes its access rules from its folder, as the old file did;
    // a read-only target is refused before a save starts.
    void CopyPermissions(const std::string&, const std::string&) override {}

    void Link(const std::string& from, const std::string& to) override {
        if (::CreateHardLinkW(WideFromUtf8(to).c_str(), WideFromUtf8(from).c_str(), nullptr))
            return;
        const DWORD code = ::GetLastError();
        if (code != ERROR_NOT_SAME_DEVICE && code != ERROR_INVALID_FUNCTION &&
            code != ERROR_NOT_SUPPORTED && code != ERROR_TOO_MANY_LINKS)
            Raise("Cannot link", to, code == ERROR_ALREADY_EXISTS ? kErrorExists : code);
        Copy(from, to);
    }

    void Replace(const std::string& from, const std::string& to) override {
        if (!::MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            RaiseLast("Cannot rename", from);
    }

    std::vector<std::string> Names(const std::string& folder,
                                   std::string_view prefix) const override {
        std::vector<std::string> names;
        const std::string within =
            folder.empty() || IsPathDelimiter(folder.back()) ? folder : folder + kPathDelimiter;
        WIN32_FIND_DATAW found{};
        const HANDLE search =
            ::FindFirstFileW((WideFromUtf8(within) + WideFromUtf8(prefix) + L"*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return names;
        // The pattern matches the short (8.3) names too, and without regard to case.
        do {
            std::string name = Utf8FromWide(found.cFileName);
            if (name.starts_with(prefix) && name != "." && name != "..")
                names.push_back(std::move(name));
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
        return names;
    }

    bool DeleteAbandoned(const std::string& path) override {
        // Marking the file for deletion through the handle that tested the mark deletes the
        // very file tested, whatever happens to the name meanwhile.
        FileHandle file(::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ | DELETE, kShareAll,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                      nullptr));
        return file.Valid() && Mark(file.Get()) && DeleteOnClose(file.Get());
    }

private:
    static std::string ReadRegular(HANDLE file, std::uint64_t expectedSize,
                                   const std::string& path) {
        std::string data;
        data.reserve(static_cast<size_t>(expectedSize));
        char chunk[1 << 16];
        for (;;) {
            DWORD got = 0;
            if (!::ReadFile(file, chunk, sizeof chunk, &got, nullptr))
                RaiseLast("Cannot read", path);
            if (got == 0)
                return data;
            data.append(chunk, got);
        }
    }

    // Where the file system has no links: the bytes, in chunks, to a new file that is flushed
    // before it counts.
    static void Copy(const std::string& from, const std::string& to) {
        std::uint64_t size = 0;
        const FileHandle source = OpenRegular(from, size);
        FileHandle target(::CreateFileW(WideFromUtf8(to).c_str(), GENERIC_WRITE | DELETE,
                                        FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                        nullptr));
        if (!target.Valid()) {
            const DWORD code = ::GetLastError();
            Raise("Cannot create file", to, code == ERROR_ALREADY_EXISTS ? kErrorExists : code);
        }
        try {
            char chunk[1 << 16];
            for (;;) {
                DWORD got = 0;
                if (!::ReadFile(source.Get(), chunk, sizeof chunk, &got, nullptr))
                    RaiseLast("Cannot read", from);
                if (got == 0)
                    break;
                WriteFully(target.Get(), {chunk, got}, to);
            }
            Flush(target.Get(), to);
        } catch (const Exception&) {
            DeleteOnClose(target.Get());
            throw;
        }
    }
};

} // namespace

TFileSystem& DiskFileSystem() {
    static Disk disk;
    return disk;
}
