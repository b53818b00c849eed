// A file system that passes everything to another one (the real disk by default) except the
// operations a test makes fail: delete, move (by source or by target), create, read, a write
// after some bytes (the bytes before stay on disk) or the final flush and close (all bytes reach
// the disk, then the error). Failures carry the chosen errno, as the real disk's do.
#pragma once

#include <cerrno>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/TFileSystem.h"

class FailingFileSystem : public TFileSystem {
public:
    enum class Operation { Delete, MoveFrom, MoveTo, Create, Read, Write, Close };

    explicit FailingFileSystem(TFileSystem& inner = DiskFileSystem()) : inner_(inner) {}

    // Makes `operation` fail on `path` (every path when empty) from now on.
    void Fail(Operation operation, std::string path = {}, int errorCode = EIO);
    // Writes to `path` stop with `errorCode` once `bytes` bytes are on disk.
    void FailWriteAfter(std::string path, size_t bytes, int errorCode = ENOSPC);
    // Lets every operation succeed again.
    void Heal() { faults_.clear(); }
    // How often an operation was refused.
    int FailureCount() const { return failures_; }

    bool FileExists(const std::string& path) const override { return inner_.FileExists(path); }
    bool DeleteFile(const std::string& path) override;
    bool MoveFile(const std::string& from, const std::string& to) override;
    std::string ReadAll(const std::string& path) const override;
    void WriteAll(const std::string& path, std::string_view data) override;
    std::unique_ptr<TTextReader> OpenText(const std::string& path) const override;
    std::unique_ptr<TTextWriter> CreateText(const std::string& path) override;

private:
    struct Fault {
        Operation operation;
        std::string path;
        int errorCode;
        size_t afterBytes;
    };
    class Writer;

    const Fault* Find(Operation operation, const std::string& path) const;
    // Throws the error the real disk would for a refused create or read.
    void ThrowIf(Operation operation, const std::string& path) const;
    // Puts `data` on disk as a write with the faults of `path` would leave it, then throws when
    // a fault stopped it.
    void Store(const std::string& path, std::string_view data);

    TFileSystem& inner_;
    std::vector<Fault> faults_;
    mutable int failures_ = 0;
};
