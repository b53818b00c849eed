// One save of a file, made so that the file's path holds at every instant either its complete
// old content or its complete new one, whoever else saves into the same folder and whenever the
// process is stopped. The new content goes to a temporary file of the save's own, created beside
// the file and named after it; once complete and flushed it gets the file's permissions, the old
// file gets a second name beside it, one rename puts the new file in place and a second one makes
// the old file the backup. A save that fails at any step leaves the file and its old backup as
// they were.
//
// Example:
//     TkxFileSave save(files, "/d/out.sql", ".bak", inputs);
//     memo.SaveToFile(save);   // or any writes to `save`
//     save.Commit();           // out.sql new, out.bak old; without Commit nothing changes
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TFileSystem.h"

// A file the running program reads from: a save must never destroy it.
struct TkxInputFile {
    // How the user knows it: "the script", "the ini file", "the program".
    std::string What;
    std::string Path;
    // The save may replace this file itself (a script saved over itself keeps its old content
    // in the backup); its backup may never be it.
    bool MayBeTarget = false;
};

class TkxFileSave : public TFileWriter {
public:
    // The temporary files of `target`'s saves start with this after the target's name.
    static constexpr std::string_view kTemporaryMark = ".tersify-";

    // Starts a save of `target` (through symbolic links: the file a link points to is saved,
    // the link stays). `backupExtension`, with its dot, names the backup kept of the old file;
    // empty keeps none. Refuses, raising Exception with a message naming `target` and nothing
    // touched: a target that is not a regular file or is read-only, a target or backup that is one
    // of `inputs`, a target that would be its own backup. Removes the temporary files that
    // interrupted saves of the same target left; raises EInOutError naming `target` when its
    // own cannot be created.
    TkxFileSave(TFileSystem& files, std::string target, std::string_view backupExtension,
                const std::vector<TkxInputFile>& inputs);
    // Removes the temporary file unless the save was committed.
    ~TkxFileSave() override;
    TkxFileSave(const TkxFileSave&) = delete;
    TkxFileSave& operator=(const TkxFileSave&) = delete;

    // The target as given.
    const std::string& Path() const override { return target_; }
    // Raises EInOutError naming the target and the system's reason.
    void Write(std::string_view data) override;
    // Drops everything written: the content starts again in a new temporary file. Raises
    // EInOutError naming the target when that cannot be created.
    void Restart();
    // Flushes the new content, gives it the old file's permissions, renames it over the target
    // and the old file over the backup. Raises Exception naming the target and the system's
    // reason; the target and the backup then hold what they held before.
    void Commit();

private:
    void Refuse(const std::vector<TkxInputFile>& inputs) const;
    void RemoveAbandonedTemporaries();
    void CreateTemporary();
    // A second name of the target's old file, beside it; raises EInOutError.
    std::string LinkOldFile();
    // Renames `oldFile` over the backup; when that fails, back over the target.
    void ReplaceBackup(const std::string& oldFile);
    [[noreturn]] void Fail(const std::string& what, int errorCode) const;

    TFileSystem& files_;
    std::string target_;
    std::string real_;
    std::string backup_;
    std::string temporary_;
    std::unique_ptr<TNewFile> file_;
    bool committed_ = false;
};
