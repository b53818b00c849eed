// Saves with a fault injected at every step (creating the temporary file, a write after some
// bytes, the flush, the permissions, the backup's link, deleting, the rename): the target holds
// its old content or the new one, whole; the old backup stays unless the save replaced it with
// the old target; no temporary file is left where it could be deleted.
#include <string>

#include "FuzzInput.h"
#include "MemoryFileSystem.h"
#include "components/kxFileSave.h"
#include "support/FailingFileSystem.h"

namespace {

constexpr FailingFileSystem::Operation kSteps[] = {
    FailingFileSystem::Operation::Delete,      FailingFileSystem::Operation::Create,
    FailingFileSystem::Operation::Write,       FailingFileSystem::Operation::Sync,
    FailingFileSystem::Operation::Permissions, FailingFileSystem::Operation::Link,
    FailingFileSystem::Operation::RenameFrom,  FailingFileSystem::Operation::RenameTo,
};
constexpr size_t kStepCount = sizeof kSteps / sizeof kSteps[0];

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input = AsText(data, size);
    // The step that fails (one past the last: none), whether a target and a backup exist, where
    // a failing write stops, and how the new content is cut into writes.
    const size_t step = TakeByte(input, kStepCount + 1);
    const size_t existing = TakeByte(input, 4);
    const size_t stopAfter = TakeByte(input, 64);
    const size_t piece = TakeByte(input, 16) + 1;
    const std::vector<std::string> contents = Fields(input, kRecordSeparator);
    if (contents.size() != 3)
        return 0;
    const std::string& oldTarget = contents[0];
    const std::string& newTarget = contents[1];
    const std::string& oldBackup = contents[2];
    const std::string target = std::string("/d") + kPathDelimiter + "out.sql";
    const std::string backup = std::string("/d") + kPathDelimiter + "out.bak";
    const bool hadTarget = (existing & 1) != 0, hadBackup = (existing & 2) != 0;

    MemoryFileSystem disk;
    if (hadTarget)
        disk.Files[target] = oldTarget;
    if (hadBackup)
        disk.Files[backup] = oldBackup;
    FailingFileSystem files(disk);
    if (step < kStepCount) {
        if (kSteps[step] == FailingFileSystem::Operation::Write)
            files.FailWriteAfter("", stopAfter);
        else
            files.Fail(kSteps[step]);
    }
    bool committed = false;
    try {
        TkxFileSave save(files, target, ".bak", {});
        for (size_t at = 0; at < newTarget.size(); at += piece)
            save.Write(std::string_view(newTarget).substr(at, piece));
        save.Commit();
        committed = true;
    } catch (const Exception&) {
    }

    const auto holds = [&](const std::string& path, const std::string* content) {
        const auto found = disk.Files.find(path);
        return content == nullptr ? found == disk.Files.end()
                                  : found != disk.Files.end() && found->second == *content;
    };
    if (committed && !holds(target, &newTarget))
        FailProperty("committed, yet the target is not the new content");
    if (!committed && !holds(target, hadTarget ? &oldTarget : nullptr))
        FailProperty("not committed, yet the target is not its old content");
    const bool backupKept = holds(backup, hadBackup ? &oldBackup : nullptr);
    const bool backupIsOldTarget = hadTarget && holds(backup, &oldTarget);
    if (committed && hadTarget && !backupIsOldTarget)
        FailProperty("committed, yet the backup is not the old target");
    if (!backupKept && !backupIsOldTarget)
        FailProperty("the backup is neither the old backup nor the old target");
    const bool deletes = step >= kStepCount || kSteps[step] != FailingFileSystem::Operation::Delete;
    if (deletes)
        for (const auto& [path, content] : disk.Files)
            if (path != target && path != backup)
                FailProperty("a file left behind: " + path);
    return 0;
}
