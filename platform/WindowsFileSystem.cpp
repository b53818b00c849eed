// The real disk on Windows, through the wide-character calls: names are UTF-8 inside the program
// and UTF-16 at the system, so every name the system can hold works whatever the ANSI code page
// is. Files are handles, never C runtime streams, so no byte is ever translated (CR LF) or taken
// as the end of the text (Ctrl-Z). Error codes are the system's (GetLastError).
#include <windows.h>

#include <algorithm>
#include <utility>

#include "platform/Exceptions.h"
#include "platform/SystemError.h"
#include "platform/TFileSystem.h"
#include "platform/WideText.h"

namespace {

std::string Describe(const std::string& what, const std::string& path, DWORD code) {
    return what + " \"" + path + "\": " + SystemErrorText(static_cast<int>(code));
}

class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (handle_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE Get() const { return handle_; }
    HANDLE Release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

private:
    HANDLE handle_;
};

// Readers let others read, write and rename the file meanwhile, as POSIX would.
HANDLE OpenForReading(const std::string& path) {
    return ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE OpenForWriting(const std::string& path, DWORD disposition) {
    return ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                         disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE CreateForWriting(const std::string& path) {
    const HANDLE handle = OpenForWriting(path, CREATE_ALWAYS);
    if (handle == INVALID_HANDLE_VALUE)
        throw EFOpenError(Describe("Cannot create file", path, ::GetLastError()));
    return handle;
}

void WriteFully(HANDLE file, const char* data, size_t size, const std::string& path) {
    while (size > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, data, chunk, &written, nullptr)) {
            const DWORD code = ::GetLastError();
            throw EInOutError(Describe("Cannot write", path, code), static_cast<int>(code));
        }
        data += written;
        size -= written;
    }
}

void SyncAndClose(FileHandle& file, const std::string& path) {
    // Devices such as NUL have nothing to flush.
    if (!::FlushFileBuffers(file.Get()) && ::GetLastError() != ERROR_INVALID_FUNCTION) {
        const DWORD code = ::GetLastError();
        throw EInOutError(Describe("Cannot flush", path, code), static_cast<int>(code));
    }
    if (!::CloseHandle(file.Release())) {
        const DWORD code = ::GetLastError();
        throw EInOutError(Describe("Cannot close", path, code), static_cast<int>(code));
    }
}

class DiskTextReader : public TTextReader {
public:
    explicit DiskTextReader(std::string text) : cutter_(std::move(text)) {}
    bool Eof() const override { return cutter_.Eof(); }
    std::string ReadLine() override { return cutter_.ReadLine(); }

private:
    TTextLineCutter cutter_;
};

class DiskTextWriter : public TTextWriter {
public:
    explicit DiskTextWriter(const std::string& path) : path_(path), file_(CreateForWriting(path)) {}

    void WriteLine(std::string_view line) override {
        buffer_.append(line);
        buffer_.append("\r\n");
        if (buffer_.size() >= 1 << 16)
            Flush();
    }
    void Close() override {
        if (file_.Get() == INVALID_HANDLE_VALUE)
            return;
        Flush();
        SyncAndClose(file_, path_);
    }

private:
    void Flush() {
        if (file_.Get() == INVALID_HANDLE_VALUE)
            return;
        std::string pending;
        pending.swap(buffer_);
        WriteFully(file_.Get(), pending.data(), pending.size(), path_);
    }

    std::string path_;
    FileHandle file_;
    std::string buffer_;
};

class Disk : public TFileSystem {
public:
    bool FileExists(const std::string& path) const override {
        if (path.empty())
            return false;
        const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    }

    bool DeleteFile(const std::string& path) override {
        return ::DeleteFileW(WideFromUtf8(path).c_str()) != 0;
    }

    bool MoveFile(const std::string& from, const std::string& to) override {
        if (!FileExists(from))
            return false;
        // Without MOVEFILE_REPLACE_EXISTING the system refuses an existing target in the same
        // step as the move; across volumes it copies, flushes (write-through), then deletes.
        return ::MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(),
                             MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH) != 0;
    }

    std::string ReadAll(const std::string& path) const override {
        FileHandle file(OpenForReading(path));
        if (file.Get() == INVALID_HANDLE_VALUE)
            throw EFOpenError(Describe("Cannot open file", path, ::GetLastError()));
        std::string data;
        LARGE_INTEGER size{};
        if (::GetFileSizeEx(file.Get(), &size) && size.QuadPart > 0 &&
            static_cast<unsigned long long>(size.QuadPart) < data.max_size())
            data.reserve(static_cast<size_t>(size.QuadPart));
        char chunk[1 << 16];
        for (;;) {
            DWORD got = 0;
            if (!::ReadFile(file.Get(), chunk, sizeof chunk, &got, nullptr)) {
                const DWORD code = ::GetLastError();
                throw EInOutError(Describe("Cannot read", path, code), static_cast<int>(code));
            }
            if (got == 0)
                break;
            data.append(chunk, got);
        }
        return data;
    }

    void WriteAll(const std::string& path, std::string_view data) override {
        FileHandle file(CreateForWriting(path));
        WriteFully(file.Get(), data.data(), data.size(), path);
        SyncAndClose(file, path);
    }

    std::unique_ptr<TTextReader> OpenText(const std::string& path) const override {
        return std::make_unique<DiskTextReader>(ReadAll(path));
    }

    std::unique_ptr<TTextWriter> CreateText(const std::string& path) override {
        return std::make_unique<DiskTextWriter>(path);
    }
};

} // namespace

TFileSystem& DiskFileSystem() {
    static Disk disk;
    return disk;
}
