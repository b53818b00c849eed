/*
 * Replaces a file by way of a temporary one beside it. Construction resolves links, checks for
 * refusals, clears leftovers and creates the temporary file; Write fills it, Restart swaps it for
 * an empty one, and Commit renames it into place. Temporary and old-file names are built from the
 * same stem, in the folder of the resolved path. Errors with a system code leave through Fail,
 * which keeps that code for the caller. Until committed_ is set, the destructor discards the
 * temporary file.
 */
#include "components/kxFileSave.h"

#include <random>

#include "platform/Exceptions.h"
#include "platform/PathParts.h"
#include "platform/SystemError.h"

namespace {

// RemoveAbandonedTemporaries recognises leftovers by this length and the ending below; after a
// change to either, files left under the former pattern are no longer matched.
constexpr size_t kRandomLength = 6;
constexpr std::string_view kTemporaryEnd = ".tmp";
// A second name of the old file while the new one takes its place. Interrupted saves leave it for
// the user: it may then be the only copy of the old content.
constexpr std::string_view kOldFileEnd = ".old";

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

// What every temporary file of the file `path` starts with, folder included: its name and the
// mark. Where that would take the temporary name or path over the system's limits, the name is
// cut so that the temporary name is no longer than the file's own.
std::string TemporaryStem(const std::string& path) {
    const std::string folder = FolderPart(path);
    const std::string name = NamePart(path);
    // The additions take 9 + 6 + 4 = 19 bytes. When they do not fit, a name of 30 bytes is cut to
    // 11, so the temporary name has 30 again; a name of 19 or fewer is dropped whole.
    const size_t added = TkxFileSave::kTemporaryMark.size() + kRandomLength + kTemporaryEnd.size();
    size_t room = name.size();
    if (name.size() + added > kLongestFileName ||
        folder.size() + name.size() + added > kLongestFilePath)
        room = name.size() > added ? name.size() - added : 0;
    return folder + name.substr(0, room) + std::string(TkxFileSave::kTemporaryMark);
}

std::string RandomLetters() {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 generator{std::random_device{}()};
    // Both bounds are included: the array holds 62 characters and a terminating zero, so the last
    // valid index is 63 - 2 = 61.
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    std::string letters;
    for (size_t i = 0; i < kRandomLength; ++i)
        letters += kLetters[pick(generator)];
    return letters;
}

// An exception without a system code counts as a general I/O error, so the retry loops below do
// not take it for a name collision.
int CodeOf(const Exception& error) {
    const auto* io = dynamic_cast<const EInOutError*>(&error);
    return io != nullptr ? io->ErrorCode() : kErrorInOut;
}

} // namespace

TkxFileSave::TkxFileSave(TFileSystem& files, std::string target, std::string_view backupExtension,
                         const std::vector<TkxInputFile>& inputs)
    : files_(files), target_(std::move(target)) {
    try {
        real_ = files_.FollowLinks(target_);
    } catch (const Exception& error) {
        Fail("Cannot save " + Quoted(target_), CodeOf(error));
    }
    if (!backupExtension.empty())
        backup_ = ChangeExtension(real_, backupExtension);
    // Must come before the two steps after it, which change the folder: a refused save may touch
    // nothing. Creating the temporary file comes last because the destructor does not run when a
    // constructor raises.
    Refuse(inputs);
    RemoveAbandonedTemporaries();
    CreateTemporary();
}

TkxFileSave::~TkxFileSave() {
    // When Restart could not create a new file, file_ is empty and temporary_ holds a name this
    // save does not own, so nothing is deleted.
    if (committed_ || !file_)
        return;
    file_.reset();
    files_.DeleteFile(temporary_);
}

void TkxFileSave::Write(std::string_view data) {
    try {
        file_->Write(data);
    } catch (const Exception& error) {
        Fail("Cannot save " + Quoted(target_), CodeOf(error));
    }
}

void TkxFileSave::Restart() {
    file_.reset();
    files_.DeleteFile(temporary_);
    CreateTemporary();
}

void TkxFileSave::Commit() {
    try {
        // The content is flushed and has its permissions before the rename, so the target's name
        // never leads to an unfinished file.
        file_->Sync();
        files_.CopyPermissions(real_, temporary_);
    } catch (const Exception& error) {
        Fail("Cannot save " + Quoted(target_), CodeOf(error));
    }
    const std::string oldFile =
        !backup_.empty() && files_.Status(real_).Exists() ? LinkOldFile() : std::string();
    try {
        files_.Replace(temporary_, real_);
    } catch (const Exception& error) {
        // The target still has its own name here, so only the extra one is removed.
        if (!oldFile.empty())
            files_.DeleteFile(oldFile);
        Fail("Unable to complete the file save of " + Quoted(target_), CodeOf(error));
    }
    // Set before the backup step, which may raise: the temporary name has been renamed away and is
    // no longer the destructor's to delete.
    committed_ = true;
    file_.reset();
    if (!oldFile.empty())
        ReplaceBackup(oldFile);
}

void TkxFileSave::Refuse(const std::vector<TkxInputFile>& inputs) const {
    const std::string refused = "Cannot save " + Quoted(target_) + ": ";
    const TFileStatus target = files_.Status(real_);
    if (target.Exists() && target.Kind != TFileKind::Regular)
        throw Exception(refused + "it is " + target.KindName + ", not a file");
    if (target.Exists() && target.ReadOnly)
        throw Exception(refused + "it is read-only");
    const TFileStatus backup = backup_.empty() ? TFileStatus{} : files_.Status(backup_);
    // Happens when the target already has the backup's extension, as with out.bak and ".bak".
    if (!backup_.empty() && backup_ == real_)
        throw Exception(refused + "it would be its own backup; give it another name");
    if (const std::string problem = NameLengthProblem(backup_); target.Exists() && !problem.empty())
        throw Exception(refused + "its backup " + Quoted(backup_) + " would be " + problem +
                        "; give it a shorter name");
    // Only the length counts in this check, so any six characters do.
    const std::string temporary =
        TemporaryStem(real_) + std::string(kRandomLength, 'x') + std::string(kTemporaryEnd);
    if (const std::string problem = NameLengthProblem(temporary); !problem.empty())
        throw Exception(refused + "a temporary file beside it would be " + problem);
    if (backup.Exists() && backup.Kind != TFileKind::Regular)
        throw Exception(refused + "its backup " + Quoted(backup_) + " is " + backup.KindName);
    // MayBeTarget lifts the first refusal only: a script may be saved over itself, but never be
    // overwritten as the backup.
    for (const TkxInputFile& input : inputs) {
        const TFileStatus status = files_.Status(input.Path);
        if (status.SameFileAs(target) && !input.MayBeTarget)
            throw Exception(refused + "it is " + input.What + " " + Quoted(input.Path));
        if (status.SameFileAs(backup))
            throw Exception(refused + "its backup " + Quoted(backup_) + " is " + input.What + " " +
                            Quoted(input.Path));
    }
}

void TkxFileSave::RemoveAbandonedTemporaries() {
    const std::string folder = FolderPart(real_);
    const std::string prefix = NamePart(TemporaryStem(real_));
    for (const std::string& name : files_.Names(folder, prefix)) {
        // For out.sql the prefix has 16 bytes, so only names of 16 + 6 + 4 = 26 bytes ending in
        // ".tmp" qualify. Files ending in ".old" are therefore kept.
        const bool ours = name.size() == prefix.size() + kRandomLength + kTemporaryEnd.size() &&
                          name.ends_with(kTemporaryEnd);
        if (ours)
            files_.DeleteAbandoned(folder + name);
    }
}

void TkxFileSave::CreateTemporary() {
    const std::string stem = TemporaryStem(real_);
    for (int attempt = 0;; ++attempt) {
        temporary_ = stem + RandomLetters() + std::string(kTemporaryEnd);
        try {
            file_ = files_.CreateExclusive(temporary_);
            return;
        } catch (const Exception& error) {
            // Only a name already taken is worth another try, at most 101 in all; other errors end
            // the save at once.
            if (CodeOf(error) != kErrorExists || attempt == 100)
                Fail("Cannot save " + Quoted(target_), CodeOf(error));
        }
    }
}

std::string TkxFileSave::LinkOldFile() {
    // The ending is as long as that of the temporary file, so the length check in Refuse covers
    // this name too.
    const std::string stem = TemporaryStem(real_);
    for (int attempt = 0;; ++attempt) {
        std::string name = stem + RandomLetters() + std::string(kOldFileEnd);
        try {
            files_.Link(real_, name);
            return name;
        } catch (const Exception& error) {
            if (CodeOf(error) != kErrorExists || attempt == 100)
                Fail("Unable to create backup file " + Quoted(backup_) + " of " + Quoted(target_),
                     CodeOf(error));
        }
    }
}

void TkxFileSave::ReplaceBackup(const std::string& oldFile) {
    int code = 0;
    try {
        files_.Replace(oldFile, backup_);
        // Renaming a name over another name of the same file leaves both.
        if (files_.Status(oldFile).Exists())
            files_.DeleteFile(oldFile);
        return;
    } catch (const Exception& error) {
        // Kept from the first failure, because the attempt to undo may fail for another reason.
        code = CodeOf(error);
    }
    const std::string failed =
        "Unable to create backup file " + Quoted(backup_) + " of " + Quoted(target_);
    try {
        // Puts the old content back under the target's name, which discards the new content. If
        // this fails too, the message tells the user where the old content is.
        files_.Replace(oldFile, real_);
    } catch (const Exception&) {
        Fail(failed + " (the new content is saved, the old one is " + Quoted(oldFile) + ")", code);
    }
    Fail(failed, code);
}

void TkxFileSave::Fail(const std::string& what, int errorCode) const {
    throw EInOutError(what + ": " + SystemErrorText(errorCode), errorCode);
}
