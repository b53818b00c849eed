// A file system held in memory, for the harnesses that save and run the program many times an
// input: files by their full path, folders implied, no links, no permissions.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/PathParts.h"
#include "platform/SystemError.h"
#include "platform/TFileSystem.h"

// Keeps each file as one entry of Files, path to content, so a folder exists only as the front of
// some path. CreateExclusive adds an empty entry and notes its path in open_; the NewFile it
// returns appends to that entry by name, and its destructor takes the path out of open_ again.
// DeleteAbandoned consults open_ to spare a file still being written. Paths are compared as plain
// strings, so two spellings of one path are two files.
class MemoryFileSystem : public TFileSystem {
public:
    std::map<std::string, std::string> Files;

    bool FileExists(const std::string& path) const override { return Files.count(path) > 0; }
    TFileStatus Status(const std::string& path) const override {
        TFileStatus status;
        const auto found = Files.find(path);
        if (found == Files.end())
            return status;
        status.Kind = TFileKind::Regular;
        // The low bit is forced on so that an existing file never has inode 0: a hash of 6 gives
        // 7. The number follows the path, so a renamed file changes its inode.
        status.Inode = std::hash<std::string>{}(path) | 1;
        return status;
    }
    std::string FollowLinks(const std::string& path) const override { return path; }
    bool DeleteFile(const std::string& path) override {
        if (Files.erase(path) == 1)
            return true;
        SetLastSystemError(kErrorNotFound);
        return false;
    }
    std::string ReadAll(const std::string& path) const override {
        const auto found = Files.find(path);
        if (found == Files.end())
            throw EFOpenError("Cannot open file \"" + path + "\": not found");
        return found->second;
    }
    std::unique_ptr<TTextReader> OpenText(const std::string& path) const override {
        // The reader works from the copy ReadAll returns, so later writes do not reach it.
        return std::make_unique<TTextLineCutter>(ReadAll(path));
    }
    std::unique_ptr<TNewFile> CreateExclusive(const std::string& path) override {
        // A failed emplace leaves the existing file's content alone.
        if (!Files.emplace(path, std::string()).second)
            throw EInOutError("Cannot create file \"" + path + "\": it exists", kErrorExists);
        open_.insert(path);
        return std::make_unique<NewFile>(*this, path);
    }
    void CopyPermissions(const std::string&, const std::string& path) override {
        Require(path, "Cannot set the permissions of");
    }
    void Link(const std::string& from, const std::string& to) override {
        Require(from, "Cannot link");
        if (Files.count(to) > 0)
            throw EInOutError("Cannot link \"" + to + "\": it exists", kErrorExists);
        // The content is copied, so unlike with a real hard link, later writes to one name do not
        // show under the other.
        Files[to] = Files[from];
    }
    void Replace(const std::string& from, const std::string& to) override {
        Require(from, "Cannot rename");
        // Taking the content out before the erase keeps the file when both paths are the same. An
        // existing target is overwritten.
        std::string content = std::move(Files[from]);
        Files.erase(from);
        Files[to] = std::move(content);
    }
    std::vector<std::string> Names(const std::string& folder,
                                   std::string_view prefix) const override {
        std::vector<std::string> names;
        for (const auto& [path, content] : Files)
            if (FolderPart(path) == folder && NamePart(path).starts_with(prefix))
                names.push_back(NamePart(path));
        return names;
    }
    bool DeleteAbandoned(const std::string& path) override {
        // An open file is refused before the erase is tried, and no system error is set, unlike in
        // DeleteFile.
        return open_.count(path) == 0 && Files.erase(path) == 1;
    }

private:
    class NewFile : public TNewFile {
    public:
        NewFile(MemoryFileSystem& files, std::string path)
            : files_(files), path_(std::move(path)) {}
        ~NewFile() override { files_.open_.erase(path_); }
        void Write(std::string_view data) override {
            // The name may have been replaced meanwhile: the bytes go nowhere then.
            if (const auto found = files_.Files.find(path_); found != files_.Files.end())
                found->second.append(data);
        }
        void Sync() override {}

    private:
        // A reference, so the file system must outlive its writers.
        MemoryFileSystem& files_;
        std::string path_;
    };

    // Called before Files[from] is used, because operator[] would otherwise create an empty file
    // for a missing path.
    void Require(const std::string& path, const std::string& what) const {
        if (Files.count(path) == 0)
            throw EInOutError(what + " \"" + path + "\": not found", kErrorNotFound);
    }

    std::set<std::string> open_;
};
