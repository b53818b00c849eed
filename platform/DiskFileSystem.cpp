#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/Exceptions.h"
#include "platform/PathParts.h"
#include "platform/TDiskFlusher.h"
#include "platform/TFileSystem.h"
#include "platform/TMappedRangeGuard.h"

namespace {

std::string Describe(const std::string& what, const std::string& path, int code) {
    return what + " \"" + path + "\": " + std::strerror(code);
}

[[noreturn]] void RaiseInOut(const std::string& what, const std::string& path) {
    const int code = errno;
    throw EInOutError(Describe(what, path, code), code);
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

private:
    int fd_;
};

void WriteFully(int fd, std::string_view data, const std::string& path) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            RaiseInOut("Cannot write", path);
        }
        data.remove_prefix(static_cast<size_t>(written));
    }
}

void Sync(int fd, const std::string& path) {
    // Some file systems and devices cannot sync; what they hold is then as durable as it gets.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        RaiseInOut("Cannot flush", path);
}

std::string KindName(mode_t mode) {
    if (S_ISDIR(mode))
        return "a directory";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "not a regular file";
}

TFileStatus StatusOf(const struct stat& st) {
    TFileStatus status;
    status.Kind = S_ISREG(st.st_mode)   ? TFileKind::Regular
                  : S_ISDIR(st.st_mode) ? TFileKind::Directory
                                        : TFileKind::Other;
    status.Device = st.st_dev;
    status.Inode = st.st_ino;
    status.ReadOnly = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    if (status.Kind != TFileKind::Regular)
        status.KindName = KindName(st.st_mode);
    return status;
}

// A file opened for a save. The exclusive lock says "a save is writing me" to DeleteAbandoned
// in other processes; the system drops it when the process ends, however it ends.
class DiskNewFile : public TNewFile {
public:
    DiskNewFile(int fd, std::string path) : file_(fd), path_(std::move(path)) {}
    void Write(std::string_view data) override {
        WriteFully(file_.Get(), data, path_);
        written_ += data.size();
        StartWriteBack();
    }
    void Sync() override {
        if (flusher_) {
            if (const int code = flusher_->Finish(); code != 0)
                throw EInOutError(Describe("Cannot flush", path_, code), code);
        }
        ::Sync(file_.Get(), path_);
    }

private:
    // The disk starts on what is written, and flushes it, while the rest is still being made, so
    // that the flush at the end of a save of a large file waits for its last stretch only. The
    // write-back is a hint: where the system cannot take it, the flushes do all the work.
    void StartWriteBack() {
#ifdef __linux__
        constexpr off_t kStretch = off_t{8} << 20;
        const auto written = static_cast<off_t>(written_);
        if (written - writeBackFrom_ < kStretch)
            return;
        ::sync_file_range(file_.Get(), writeBackFrom_, written - writeBackFrom_,
                          SYNC_FILE_RANGE_WRITE);
        writeBackFrom_ = written;
#endif
        constexpr size_t kFlushEvery = size_t{32} << 20;
        if (written_ - flushedTo_ < kFlushEvery)
            return;
        if (!flusher_)
            flusher_ = std::make_unique<TDiskFlusher>(file_.Get());
        flusher_->Request();
        flushedTo_ = written_;
    }

    FileDescriptor file_;
    // Declared after the file, so that it stops before the file is closed.
    std::unique_ptr<TDiskFlusher> flusher_;
    size_t flushedTo_ = 0;
    std::string path_;
    size_t written_ = 0;
    off_t writeBackFrom_ = 0;
};

// True when `fd` is still the file named `path` (no one deleted or replaced the name meanwhile).
bool StillNamedBy(int fd, const std::string& path) {
    struct stat byName {
    }, byDescriptor{};
    return ::lstat(path.c_str(), &byName) == 0 && ::fstat(fd, &byDescriptor) == 0 &&
           byName.st_dev == byDescriptor.st_dev && byName.st_ino == byDescriptor.st_ino;
}

mode_t NewFileMode() {
    // The mask can only be read by setting it; the program writes no files from other threads.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

int OpenForReading(const std::string& path) {
    // Not blocking on open: a FIFO without a writer would wait for one forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int code = errno;
        throw EFOpenError(Describe("Cannot open file", path, code));
    }
    return fd;
}

size_t RegularFileSize(int fd, const std::string& path) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        RaiseInOut("Cannot read", path);
    if (!S_ISREG(st.st_mode))
        throw EFOpenError("Cannot read \"" + path + "\": it is " + KindName(st.st_mode) +
                          ", not a file");
    return static_cast<size_t>(st.st_size);
}

// A private read-only mapping: the process never writes the pages, and those it has read stay
// the page cache's. The file stays open, so that what it is now can be told from what was mapped.
class DiskMappedText : public TMappedText {
public:
    DiskMappedText(int fd, std::string path) : file_(fd), path_(std::move(path)) {
        if (::fstat(file_.Get(), &mapped_) != 0)
            RaiseInOut("Cannot read", path_);
        size_ = RegularFileSize(file_.Get(), path_);
        if (size_ == 0)
            return;
        void* data = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, file_.Get(), 0);
        if (data == MAP_FAILED) {
            if (errno == ENOMEM)
                throw NotEnoughMemoryToRead(path_, size_);
            RaiseInOut("Cannot read", path_);
        }
        data_ = data;
        guard_ = std::make_unique<TMappedRangeGuard>(data_, size_);
        ::madvise(data_, size_, MADV_SEQUENTIAL);
    }
    ~DiskMappedText() override {
        guard_.reset();
        if (data_ != nullptr)
            ::munmap(data_, size_);
    }
    DiskMappedText(const DiskMappedText&) = delete;
    DiskMappedText& operator=(const DiskMappedText&) = delete;
    std::string_view Text() const override { return {static_cast<const char*>(data_), size_}; }

    bool Changed() const override {
        if (guard_ && guard_->Faulted())
            return true;
        struct stat now {
        }, named{};
        if (::fstat(file_.Get(), &now) != 0 || ::stat(path_.c_str(), &named) != 0)
            return true;
        return now.st_size != mapped_.st_size || now.st_mtim.tv_sec != mapped_.st_mtim.tv_sec ||
               now.st_mtim.tv_nsec != mapped_.st_mtim.tv_nsec || named.st_dev != mapped_.st_dev ||
               named.st_ino != mapped_.st_ino;
    }

private:
    FileDescriptor file_;
    std::string path_;
    struct stat mapped_ {};
    size_t size_ = 0;
    void* data_ = nullptr;
    std::unique_ptr<TMappedRangeGuard> guard_;
};

class Disk : public TFileSystem {
public:
    bool FileExists(const std::string& path) const override {
        struct stat st {};
        return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
    }

    TFileStatus Status(const std::string& path) const override {
        struct stat st {};
        if (path.empty() || ::stat(path.c_str(), &st) != 0)
            return {};
        return StatusOf(st);
    }

    std::string FollowLinks(const std::string& path) const override {
        std::string current = path;
        for (int hops = 0; hops < 40; ++hops) {
            char target[PATH_MAX];
            const ssize_t size = ::readlink(current.c_str(), target, sizeof target - 1);
            if (size < 0)
                return current;
            std::string next(target, static_cast<size_t>(size));
            current = next.front() == kPathDelimiter ? next : FolderPart(current) + next;
        }
        errno = ELOOP;
        RaiseInOut("Cannot follow the link", path);
    }

    bool DeleteFile(const std::string& path) override { return ::unlink(path.c_str()) == 0; }

    std::string ReadAll(const std::string& path) const override {
        FileDescriptor file(OpenForReading(path));
        const size_t size = RegularFileSize(file.Get(), path);
        try {
            return ReadRegular(file.Get(), size, path);
        } catch (const std::bad_alloc&) {
            throw NotEnoughMemoryToRead(path, size);
        }
    }

    std::unique_ptr<TMappedText> MapText(const std::string& path) const override {
        return std::make_unique<DiskMappedText>(OpenForReading(path), path);
    }

    std::unique_ptr<TTextReader> OpenText(const std::string& path) const override {
        return std::make_unique<TTextLineCutter>(ReadAll(path));
    }

    std::unique_ptr<TNewFile> CreateExclusive(const std::string& path) override {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            RaiseInOut("Cannot create file", path);
        auto file = std::make_unique<DiskNewFile>(fd, path);
        // Between the create and the lock another process may have taken the file for an
        // abandoned one and deleted it; then the name is no longer ours.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !StillNamedBy(fd, path)) {
            errno = EEXIST;
            RaiseInOut("Cannot create file", path);
        }
        return file;
    }

    void CopyPermissions(const std::string& model, const std::string& path) override {
        struct stat st {};
        if (::stat(model.c_str(), &st) != 0) {
            if (::chmod(path.c_str(), NewFileMode()) != 0)
                RaiseInOut("Cannot set the permissions of", path);
            return;
        }
        // Only the owner or a privileged process may give the file away; others keep their own.
        // The owner goes first: changing it clears the set-user-ID bits the mode then restores.
        if (::chown(path.c_str(), st.st_uid, st.st_gid) != 0 &&
            ::chown(path.c_str(), static_cast<uid_t>(-1), st.st_gid) != 0 && errno != EPERM)
            RaiseInOut("Cannot set the owner of", path);
        if (::chmod(path.c_str(), st.st_mode & 07777) != 0)
            RaiseInOut("Cannot set the permissions of", path);
    }

    void Link(const std::string& from, const std::string& to) override {
        if (::link(from.c_str(), to.c_str()) == 0)
            return;
        if (errno != EXDEV && errno != EPERM && errno != EMLINK && errno != ENOTSUP &&
            errno != ENOSYS)
            RaiseInOut("Cannot link", to);
        Copy(from, to);
    }

    void Replace(const std::string& from, const std::string& to) override {
        if (::rename(from.c_str(), to.c_str()) != 0)
            RaiseInOut("Cannot rename", from);
        // The rename is durable only once the folder holding both names is.
        FileDescriptor folder(::open(FolderOf(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.Get() >= 0)
            ::fsync(folder.Get());
    }

    std::vector<std::string> Names(const std::string& folder,
                                   std::string_view prefix) const override {
        std::vector<std::string> names;
        DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
        if (dir == nullptr)
            return names;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name.substr(0, prefix.size()) == prefix)
                names.emplace_back(name);
        }
        ::closedir(dir);
        return names;
    }

    bool DeleteAbandoned(const std::string& path) override {
        FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
        if (file.Get() < 0 || ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0)
            return false;
        return StillNamedBy(file.Get(), path) && ::unlink(path.c_str()) == 0;
    }

private:
    static std::string FolderOf(const std::string& path) {
        const std::string folder = FolderPart(path);
        return folder.empty() ? "." : folder;
    }

    static std::string ReadRegular(int fd, size_t expectedSize, const std::string& path) {
        std::string data;
        data.reserve(expectedSize);
        char chunk[1 << 16];
        for (;;) {
            const ssize_t got = ::read(fd, chunk, sizeof chunk);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                RaiseInOut("Cannot read", path);
            }
            if (got == 0)
                return data;
            data.append(chunk, static_cast<size_t>(got));
        }
    }

    void Copy(const std::string& from, const std::string& to) {
        const std::string data = ReadAll(from);
        FileDescriptor file(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (file.Get() < 0)
            RaiseInOut("Cannot create file", to);
        try {
            WriteFully(file.Get(), data, to);
            ::Sync(file.Get(), to);
            CopyPermissions(from, to);
        } catch (const Exception&) {
            ::unlink(to.c_str());
            throw;
        }
    }
};

} // namespace

TFileSystem& DiskFileSystem() {
    static Disk disk;
    return disk;
}
