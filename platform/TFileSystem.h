// File operations the components need, behind an interface so tests can make any step fail.
#pragma once

#include <memory>
#include <string>
#include <string_view>

// A text file opened for reading: a line ends at CR LF, CR or LF, and Ctrl-Z ends the text.
class TTextReader {
public:
    virtual ~TTextReader() = default;
    virtual bool Eof() const = 0;
    virtual std::string ReadLine() = 0;
};

// A text file opened for writing: each line is written followed by CR LF.
class TTextWriter {
public:
    virtual ~TTextWriter() = default;
    // Raises EInOutError with the OS error code.
    virtual void WriteLine(std::string_view line) = 0;
    // Flushes to disk and closes; raises EInOutError. Further calls do nothing.
    virtual void Close() = 0;
};

class TFileSystem {
public:
    virtual ~TFileSystem() = default;
    // True only for an existing file that is not a folder.
    virtual bool FileExists(const std::string& path) const = 0;
    virtual bool DeleteFile(const std::string& path) = 0;
    // Fails when `to` exists; works across folders and file systems (copy, flush, delete).
    virtual bool MoveFile(const std::string& from, const std::string& to) = 0;
    // Raises EFOpenError when the file cannot be opened, EInOutError when reading fails.
    virtual std::string ReadAll(const std::string& path) const = 0;
    // Creates or empties the file, writes `data` and flushes it to disk; raises EFOpenError or
    // EInOutError.
    virtual void WriteAll(const std::string& path, std::string_view data) = 0;
    virtual std::unique_ptr<TTextReader> OpenText(const std::string& path) const = 0;
    virtual std::unique_ptr<TTextWriter> CreateText(const std::string& path) = 0;
};

// The real disk, through the system's calls (POSIX or Windows).
TFileSystem& DiskFileSystem();

// Splits the text of a file the way TTextReader does; shared by readers over any source.
class TTextLineCutter {
public:
    explicit TTextLineCutter(std::string text);
    bool Eof() const { return pos_ >= end_; }
    std::string ReadLine();

private:
    std::string text_;
    size_t pos_ = 0;
    size_t end_ = 0;
};
