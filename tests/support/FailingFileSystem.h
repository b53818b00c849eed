// A file system that passes everything to another one (the real disk by default) except the
// operations a test makes fail: each step of a save (creating its file, a write after some bytes
// (the bytes before stay on disk), the flush, the permissions, the backup's link, deleting, the
// rename) and reading. Failures carry the chosen system error code, as the real disk's do.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/TFileSystem.h"
#include "support/ErrorCodes.h"

class FailingFileSystem : public TFileSystem {
public:
    enum class Operation {
        Delete,
        Create,
        Write,
        Sync,
        Permissions,
        Link,
        RenameFrom,
        RenameTo,
        Read
    };

    explicit FailingFileSystem(TFileSystem& inner = DiskFileSystem()) : inner_(inner) {}

    // Makes `operation` fail on `path` from now on: every path when empty; with one "*" in
    // `path`, every path that starts with what comes before it and ends with what follows.
    void Fail(Operation operation, std::string path = {}, int errorCode = kErrorInOut);
    // Writes to `path` stop with `errorCode` once `bytes` bytes are on disk.
    void FailWriteAfter(std::string path, size_t bytes, int errorCode = kErrorNoSpace);
    // Lets every operation succeed again.
    void Heal() { faults_.clear(); }
    // How often an operation was refused.
    int FailureCount() const { return failures_; }

    bool FileExists(const std::string& path) const override { return inner_.FileExists(path); }
    TFileStatus Status(const std::string& path) const override { return inner_.Status(path); }
    std::string FollowLinks(const std::string& path) const override {
        return inner_.FollowLinks(path);
    }
    bool DeleteFile(const std::string& path) override;
    std::string ReadAll(const std::string& path) const override;
    std::unique_ptr<TTextReader> OpenText(const std::string& path) const override;
    std::unique_ptr<TMappedText> MapText(const std::string& path) const override;
    std::unique_ptr<TNewFile> CreateExclusive(const std::string& path) override;
    void CopyPermissions(const std::string& model, const std::string& path) override;
    void Link(const std::string& from, const std::string& to) override;
    void Replace(const std::string& from, const std::string& to) override;
    std::vector<std::string> Names(const std::string& folder,
                                   std::string_view prefix) const override {
        return inner_.Names(folder, prefix);
    }
    bool DeleteAbandoned(const std::string& path) override { return inner_.DeleteAbandoned(path); }

private:
    struct Fault {
        Operation operation;
        std::string path;
        int errorCode;
        size_t afterBytes;
    };
    class NewFile;

    const Fault* Find(Operation operation, const std::string& path) const;
    // Throws the error the real disk would when a fault of `operation` holds for `path`.
    void ThrowIf(Operation operation, const std::string& path) const;

    TFileSystem& inner_;
    std::vector<Fault> faults_;
    mutable int failures_ = 0;
};
