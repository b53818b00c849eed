#include "components/kxFileSave.h"

#include <random>

#include "platform/Exceptions.h"
#include "platform/PathParts.h"
#include "platform/SystemError.h"

namespace {

constexpr size_t kRandomLength = 6;
constexpr std::string_view kTemporaryEnd = ".tmp";

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

// What every temporary file of the file `path` starts with, folder included: its name and the
// mark. Where that would take the temporary name or path over the system's limits, the name is
// cut so that the temporary name is no longer than the file's own.
std::string TemporaryStem(const std::string& path) {
    const std::string folder = FolderPart(path);
    const std::string name = NamePart(path);
    const size_t added = TkxFileSave::kTemporaryMark.size() + kRandomLength + kTemporaryEnd.size();
    size_t room = name.size();
    if (name.size() + added > kLongestName || folder.size() + name.size() + added > kLongestPath)
        room = name.size() > added ? name.size() - added : 0;
    return folder + name.substr(0, room) + std::string(TkxFileSave::kTemporaryMark);
}

std::string RandomLetters() {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    std::string letters;
    for (size_t i = 0; i < kRandomLength; ++i)
        letters += kLetters[pick(generator)];
    return letters;
}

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
    Refuse(inputs);
    RemoveAbandonedTemporaries();
    CreateTemporary();
}

TkxFileSave::~TkxFileSave() {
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
        file_->Sync();
        files_.CopyPermissions(real_, temporary_);
    } catch (const Exception& error) {
        Fail("Cannot save " + Quoted(target_), CodeOf(error));
    }
    if (!backup_.empty() && files_.Status(real_).Exists())
        KeepBackup();
    try {
        files_.Replace(temporary_, real_);
    } catch (const Exception& error) {
        Fail("Unable to complete the file save of " + Quoted(target_), CodeOf(error));
    }
    committed_ = true;
    file_.reset();
}

void TkxFileSave::Refuse(const std::vector<TkxInputFile>& inputs) const {
    const std::string refused = "Cannot save " + Quoted(target_) + ": ";
    const TFileStatus target = files_.Status(real_);
    if (target.Exists() && target.Kind != TFileKind::Regular)
        throw Exception(refused + "it is " + target.KindName + ", not a file");
    const TFileStatus backup = backup_.empty() ? TFileStatus{} : files_.Status(backup_);
    if (!backup_.empty() && backup_ == real_)
        throw Exception(refused + "it would be its own backup; give it another name");
    if (const std::string problem = NameLengthProblem(backup_); target.Exists() && !problem.empty())
        throw Exception(refused + "its backup " + Quoted(backup_) + " would be " + problem +
                        "; give it a shorter name");
    const std::string temporary =
        TemporaryStem(real_) + std::string(kRandomLength, 'x') + std::string(kTemporaryEnd);
    if (const std::string problem = NameLengthProblem(temporary); !problem.empty())
        throw Exception(refused + "a temporary file beside it would be " + problem);
    if (backup.Exists() && backup.Kind != TFileKind::Regular)
        throw Exception(refused + "its backup " + Quoted(backup_) + " is " + backup.KindName);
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
            if (CodeOf(error) != kErrorExists || attempt == 100)
                Fail("Cannot save " + Quoted(target_), CodeOf(error));
        }
    }
}

void TkxFileSave::KeepBackup() {
    const std::string names = Quoted(backup_) + " of " + Quoted(target_);
    // Another save of the same file may put its backup in place between the two steps; the
    // backup is then the same old file, taken again.
    for (int attempt = 0;; ++attempt) {
        if (files_.Status(backup_).Exists() && !files_.DeleteFile(backup_)) {
            const int code = LastSystemError();
            if (code != kErrorNotFound)
                Fail("Unable to delete backup file " + names, code);
        }
        try {
            files_.Link(real_, backup_);
            return;
        } catch (const Exception& error) {
            if (CodeOf(error) != kErrorExists || attempt == 10)
                Fail("Unable to create backup file " + names, CodeOf(error));
        }
    }
}

void TkxFileSave::Fail(const std::string& what, int errorCode) const {
    throw EInOutError(what + ": " + SystemErrorText(errorCode), errorCode);
}
