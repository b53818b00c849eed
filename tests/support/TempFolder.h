// A fresh folder under the system's temporary folder for one test, removed with everything in
// it when the object goes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Creates or replaces the file at `path` with `content`; the test fails when it cannot.
void WriteFile(const std::string& path, std::string_view content);

class TempFolder {
public:
    enum class Where { SystemTemporary, Memory };

    // Memory: a folder in RAM (/dev/shm) where the system has one, so that a test that saves
    // many times does not wait for the disk to flush each save; else the system's.
    explicit TempFolder(Where where = Where::SystemTemporary);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, without a trailing delimiter.
    const std::string& Path() const { return path_; }
    // The path of `name` inside the folder.
    std::string File(std::string_view name) const;

    // Creates the file (and any folders its name holds) with `content`.
    void Write(std::string_view name, std::string_view content) const;
    // The file's bytes; the test fails when it cannot be read.
    std::string Read(std::string_view name) const;
    bool Exists(std::string_view name) const;
    // The names in the folder, sorted.
    std::vector<std::string> Names() const;

private:
    std::string path_;
};
