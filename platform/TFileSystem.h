// File operations the components need, behind an interface so tests can make any step fail.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Exceptions.h"

// A text file opened for reading: a line ends at CR LF, CR or LF, and Ctrl-Z ends the text.
class TTextReader {
public:
    virtual ~TTextReader() = default;
    virtual bool Eof() const = 0;
    virtual std::string ReadLine() = 0;
    // The file's bytes the lines are cut from, Ctrl-Z and what follows it included: for a reader
    // that must see what the lines do not show (the line ends, the encoding).
    virtual std::string_view Text() const = 0;
};

// Where a file's content goes when it is saved: bytes in order.
class TFileWriter {
public:
    virtual ~TFileWriter() = default;
    // The file as its user names it: for messages, and for a format chosen by the extension.
    virtual const std::string& Path() const = 0;
    // Raises EInOutError with the OS error code.
    virtual void Write(std::string_view data) = 0;
};

// Lines to a TFileWriter, each followed by CR LF; buffered until Flush.
class TTextWriter {
public:
    explicit TTextWriter(TFileWriter& file) : file_(file) {}
    void WriteLine(std::string_view line);
    // Hands what is buffered to the file; raises what the file raises.
    void Flush();

private:
    TFileWriter& file_;
    std::string buffer_;
};

// A file created for a save and held as in use until it is destroyed: see CreateExclusive.
class TNewFile {
public:
    virtual ~TNewFile() = default;
    // Raises EInOutError with the OS error code.
    virtual void Write(std::string_view data) = 0;
    // Flushes everything written to the disk; raises EInOutError.
    virtual void Sync() = 0;
};

// A file's bytes held for reading. On the disk the file is mapped, so a large script costs only the
// pages the reader touches, and they stay the page cache's.
class TMappedText {
public:
    virtual ~TMappedText() = default;
    virtual std::string_view Text() const = 0;
    // True when the file is no longer what was mapped: shortened, rewritten or replaced since.
    // The text read meanwhile may then mix old and new bytes, or hold zeros where the file was
    // cut; a text held whole never changes.
    virtual bool Changed() const { return false; }
};

enum class TFileKind { Missing, Regular, Directory, Other };

// What a path names: its kind and, when something is there, its identity.
struct TFileStatus {
    TFileKind Kind = TFileKind::Missing;
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    // "a directory", "a device", "a FIFO", "a socket": what a non-regular kind is called.
    std::string KindName;
    // Marked as not to be written: no write permission bit for anyone on POSIX, the read-only
    // attribute on Windows. Root may still write such a file; saves refuse to all alike.
    bool ReadOnly = false;

    bool Exists() const { return Kind != TFileKind::Missing; }
    // The same file on disk, whatever the names.
    bool SameFileAs(const TFileStatus& other) const {
        return Exists() && other.Exists() && Device == other.Device && Inode == other.Inode;
    }
};

class TFileSystem {
public:
    virtual ~TFileSystem() = default;
    // True only for an existing file that is not a folder.
    virtual bool FileExists(const std::string& path) const = 0;
    // What `path` names, symbolic links followed.
    virtual TFileStatus Status(const std::string& path) const = 0;
    // `path` with the symbolic links it names followed to the end of their chain (which may not
    // exist yet); `path` itself when it names no link. Raises EInOutError for a loop.
    virtual std::string FollowLinks(const std::string& path) const = 0;
    // False when the file could not be deleted; LastSystemError() (platform/SystemError.h) then
    // says why.
    virtual bool DeleteFile(const std::string& path) = 0;
    // Raises EFOpenError when the file cannot be opened or is not a regular file (a FIFO would
    // never end, a device might not), EInOutError when reading fails, Exception when the
    // memory does not hold it.
    virtual std::string ReadAll(const std::string& path) const = 0;
    virtual std::unique_ptr<TTextReader> OpenText(const std::string& path) const = 0;
    // The file's bytes as ReadAll gives them, raising what ReadAll raises; here they are read
    // with ReadAll, the disk maps them.
    virtual std::unique_ptr<TMappedText> MapText(const std::string& path) const;

    // ---- the steps of a save ------------------------------------------------------------
    // Creates `path`, which must not exist (nothing is ever opened that is there already), for
    // writing, readable by its owner only where files have permission bits. While the returned
    // file lives it is marked as in use, so DeleteAbandoned leaves it alone; it may still be
    // read, and renamed by Replace. Raises EInOutError (kErrorExists when something is there).
    virtual std::unique_ptr<TNewFile> CreateExclusive(const std::string& path) = 0;
    // Gives `path` the permission bits of `model`, and its owner and group where the process
    // may set them; without a file at `model`, the bits any new file gets. Where files have no
    // bits (Windows) there is nothing to give. Raises EInOutError.
    virtual void CopyPermissions(const std::string& model, const std::string& path) = 0;
    // A second name `to` for the file `from`: a hard link, or a flushed copy where the file
    // system has no links. Fails when `to` exists; raises EInOutError.
    virtual void Link(const std::string& from, const std::string& to) = 0;
    // Renames `from` to `to` in one step, replacing a file at `to`; raises EInOutError.
    virtual void Replace(const std::string& from, const std::string& to) = 0;
    // The names (without folder) of the entries of `folder` that start with `prefix`.
    virtual std::vector<std::string> Names(const std::string& folder,
                                           std::string_view prefix) const = 0;
    // Deletes `path` unless a TNewFile still holds it (its save is running); true when deleted.
    virtual bool DeleteAbandoned(const std::string& path) = 0;
};

// What ReadAll raises when the memory does not hold the `size` bytes of the file at `path`.
Exception NotEnoughMemoryToRead(const std::string& path, std::uint64_t size);

// The real disk, through the system's calls (POSIX or Windows).
TFileSystem& DiskFileSystem();

// A TTextReader over a file's text already read; shared by the file systems.
class TTextLineCutter : public TTextReader {
public:
    explicit TTextLineCutter(std::string text);
    bool Eof() const override { return pos_ >= end_; }
    std::string ReadLine() override;
    std::string_view Text() const override { return text_; }

private:
    std::string text_;
    size_t pos_ = 0;
    size_t end_ = 0;
};
