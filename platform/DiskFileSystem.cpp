#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/Exceptions.h"
#include "platform/TFileSystem.h"

namespace {

std::string Describe(const std::string& what, const std::string& path, int code) {
    return what + " \"" + path + "\": " + std::strerror(code);
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

void WriteFully(int fd, const char* data, size_t size, const std::string& path) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            const int code = errno;
            throw EInOutError(Describe("Cannot write", path, code), code);
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
}

int CreateForWriting(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int code = errno;
        throw EFOpenError(Describe("Cannot create file", path, code));
    }
    return fd;
}

void SyncAndClose(FileDescriptor& file, const std::string& path) {
    if (::fsync(file.Get()) != 0 && errno != EINVAL && errno != EROFS) {
        const int code = errno;
        throw EInOutError(Describe("Cannot flush", path, code), code);
    }
    if (::close(file.Release()) != 0) {
        const int code = errno;
        throw EInOutError(Describe("Cannot close", path, code), code);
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
    ~DiskTextWriter() override = default;

    void WriteLine(std::string_view line) override {
        buffer_.append(line);
        buffer_.append("\r\n");
        if (buffer_.size() >= 1 << 16)
            Flush();
    }
    void Close() override {
        if (file_.Get() < 0)
            return;
        Flush();
        SyncAndClose(file_, path_);
    }

private:
    void Flush() {
        if (file_.Get() < 0)
            return;
        std::string pending;
        pending.swap(buffer_);
        WriteFully(file_.Get(), pending.data(), pending.size(), path_);
    }

    std::string path_;
    FileDescriptor file_;
    std::string buffer_;
};

class Disk : public TFileSystem {
public:
    bool FileExists(const std::string& path) const override {
        struct stat st {};
        return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
    }

    bool DeleteFile(const std::string& path) override { return ::unlink(path.c_str()) == 0; }

    bool MoveFile(const std::string& from, const std::string& to) override {
        struct stat st {};
        if (::lstat(to.c_str(), &st) == 0 || !FileExists(from))
            return false;
        // link() refuses an existing target, so no other file can be overwritten in a race.
        if (::link(from.c_str(), to.c_str()) == 0) {
            if (::unlink(from.c_str()) == 0)
                return true;
            ::unlink(to.c_str());
            return false;
        }
        if (errno != EXDEV && errno != EPERM && errno != EMLINK && errno != ENOTSUP)
            return false;
        return CopyAcrossFileSystems(from, to);
    }

    std::string ReadAll(const std::string& path) const override {
        FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        if (file.Get() < 0) {
            const int code = errno;
            throw EFOpenError(Describe("Cannot open file", path, code));
        }
        struct stat st {};
        if (::fstat(file.Get(), &st) == 0 && S_ISDIR(st.st_mode))
            throw EFOpenError(Describe("Cannot open file", path, EISDIR));
        std::string data;
        if (st.st_size > 0)
            data.reserve(static_cast<size_t>(st.st_size));
        char chunk[1 << 16];
        for (;;) {
            const ssize_t got = ::read(file.Get(), chunk, sizeof chunk);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                const int code = errno;
                throw EInOutError(Describe("Cannot read", path, code), code);
            }
            if (got == 0)
                break;
            data.append(chunk, static_cast<size_t>(got));
        }
        return data;
    }

    void WriteAll(const std::string& path, std::string_view data) override {
        FileDescriptor file(CreateForWriting(path));
        WriteFully(file.Get(), data.data(), data.size(), path);
        SyncAndClose(file, path);
    }

    std::unique_ptr<TTextReader> OpenText(const std::string& path) const override {
        return std::make_unique<DiskTextReader>(ReadAll(path));
    }

    std::unique_ptr<TTextWriter> CreateText(const std::string& path) override {
        return std::make_unique<DiskTextWriter>(path);
    }

private:
    bool CopyAcrossFileSystems(const std::string& from, const std::string& to) {
        try {
            const std::string data = ReadAll(from);
            FileDescriptor file(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
            if (file.Get() < 0)
                return false;
            try {
                WriteFully(file.Get(), data.data(), data.size(), to);
                SyncAndClose(file, to);
            } catch (const Exception&) {
                ::unlink(to.c_str());
                return false;
            }
            return ::unlink(from.c_str()) == 0;
        } catch (const Exception&) {
            return false;
        }
    }
};

} // namespace

TFileSystem& DiskFileSystem() {
    static Disk disk;
    return disk;
}
