// Saving through the temporary file with a backup, and every way a save can fail: each failure
// is caused on purpose against real files, and must leave both the old and the new content on
// disk and reach the caller with its message.
#include "components/kxFile_IO.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

#include "components/kxFile_IO_fixture.h"
#include "platform/SystemError.h"

namespace {

using Op = FailingFileSystem::Operation;
using Disk = std::map<std::string, std::string>;

constexpr const char* kTemp = "kxFile_IO.tempfile";

class SaveTest : public FileIOTest {
protected:
    SaveTest() : io(NewComponent()), memo(NewMemo()) {
        io.SetControl(&memo);
        io.SetMakeBackup(true);
        io.SetOnWriteComplete([this](TComponent*) { ++writeCompletions; });
    }

    void SaveText(const std::string& text, const std::string& name) {
        memo.ReplaceAllAsEdit(text, 0);
        io.SaveToFile(folder.File(name));
    }

    Disk OnDisk() const {
        Disk disk;
        for (const auto& name : folder.Names())
            disk[name] = folder.Read(name);
        return disk;
    }

    TkxFile_IO& io;
    TMemoryMemo& memo;
    int writeCompletions = 0;
};

TEST_F(SaveTest, EachSaveKeepsThePreviousFileAsTheBackup) {
    SaveText("first", "x.sql");
    EXPECT_EQ(OnDisk(), (Disk{{"x.sql", "first"}})) << "the first save makes no backup";
    SaveText("second", "x.sql");
    SaveText("third", "x.sql");
    EXPECT_EQ(OnDisk(), (Disk{{"x.sql", "third"}, {"x.bak", "second"}}));
    EXPECT_EQ(writeCompletions, 3);
    EXPECT_FALSE(io.GetModified());
}

TEST_F(SaveTest, BackupNames) {
    const struct {
        std::string extention, file, backup;
    } cases[] = {
        {"", "x.sql", "x.bak"},      {"~", "x.sql", "x.~sql"},
        {"~", "x", "x.bak"},         {"", "x", "x.bak"},
        {"old", "a.b.c", "a.b.old"}, {".b", "x.sql", "x..b"}, // given with its dot: two dots
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extention + " " + c.file);
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directory(folder.Path());
        io.SetBackupExtention(c.extention);
        folder.Write(c.file, "old");
        SaveText("new", c.file);
        EXPECT_EQ(OnDisk(), (Disk{{c.file, "new"}, {c.backup, "old"}}));
    }
}

TEST_F(SaveTest, FilesDifferingOnlyInExtensionShareTheBackup) {
    folder.Write("x.sql", "old sql");
    folder.Write("x.ini", "old ini");
    SaveText("new sql", "x.sql");
    SaveText("new ini", "x.ini");
    EXPECT_EQ(OnDisk(), (Disk{{"x.sql", "new sql"}, {"x.ini", "new ini"}, {"x.bak", "old ini"}}));
}

TEST_F(SaveTest, SwitchingMakeBackupOffForgetsTheExtention) {
    io.SetBackupExtention("~");
    io.SetMakeBackup(false);
    io.SetMakeBackup(true);
    EXPECT_EQ(io.GetBackupExtention(), "bak");
}

TEST_F(SaveTest, TheTemporaryFileLiesBesideTheFileNotInTheCurrentFolder) {
    const auto before = std::filesystem::current_path();
    TempFolder elsewhere;
    std::filesystem::current_path(elsewhere.Path());
    files.Fail(Op::MoveFrom, folder.File(kTemp)); // keep it there to be seen
    RecordErrors(io, true);
    SaveText("new", "x.sql");
    std::filesystem::current_path(before);
    EXPECT_EQ(OnDisk(), (Disk{{kTemp, "new"}}));
    EXPECT_TRUE(elsewhere.Names().empty());
}

TEST_F(SaveTest, ATemporaryFileWithAFolderIsUsedAsItStands) {
    TempFolder other;
    io.SetTempFilename(other.File("t.kxb"));
    other.Write("t.kxb", "stale");
    SaveText("new", "x.sql");
    EXPECT_EQ(OnDisk(), (Disk{{"x.sql", "new"}}));
    EXPECT_TRUE(other.Names().empty());
}

TEST_F(SaveTest, AStaleTemporaryFileIsReplaced) {
    folder.Write(kTemp, "stale and longer than the new text");
    SaveText("new", "x.sql");
    EXPECT_EQ(OnDisk(), (Disk{{"x.sql", "new"}}));
}

// Before each case: x.sql holds "old", x.bak "older"; the save writes "new" to x.sql.
TEST_F(SaveTest, EveryFailureKeepsBothContentsAndReportsItsMessage) {
    const std::string temp = folder.File(kTemp);
    const std::string file = folder.File("x.sql");
    const std::string backup = folder.File("x.bak");
    const struct {
        const char* what;
        std::function<void(FailingFileSystem&)> fault;
        std::string message; // the whole message, or its tail after "...": "
        Disk disk;
        bool modified; // after the failure
    } cases[] = {
        {"the temporary file cannot be created",
         [&](FailingFileSystem& f) { f.Fail(Op::Create, temp, EACCES); },
         "Cannot create file \"" + temp + "\": Permission denied",
         {{"x.sql", "old"}, {"x.bak", "older"}},
         true},
        {"a read-only folder",
         [&](FailingFileSystem& f) { f.Fail(Op::Create, temp, kErrorWriteProtected); },
         "Cannot create file \"" + temp + "\": " + std::strerror(kErrorWriteProtected),
         {{"x.sql", "old"}, {"x.bak", "older"}},
         true},
        {"the disk fills half-way",
         [&](FailingFileSystem& f) { f.FailWriteAfter(temp, 2, ENOSPC); },
         "Cannot write \"" + temp + "\": No space left on device",
         {{"x.sql", "old"}, {"x.bak", "older"}, {kTemp, "ne"}},
         true},
        {"a write-protected medium",
         [&](FailingFileSystem& f) { f.FailWriteAfter(temp, 0, kErrorWriteProtected); },
         "Cannot write \"" + temp + "\": " + std::strerror(kErrorWriteProtected) +
             " - Floppy is write protected",
         {{"x.sql", "old"}, {"x.bak", "older"}, {kTemp, ""}},
         true},
        {"the flush fails",
         [&](FailingFileSystem& f) { f.Fail(Op::Close, temp, EIO); },
         "Cannot flush \"" + temp + "\": Input/output error",
         {{"x.sql", "old"}, {"x.bak", "older"}, {kTemp, "new"}},
         true},
        {"the backup cannot be deleted",
         [&](FailingFileSystem& f) { f.Fail(Op::Delete, backup); },
         "Unable to delete backup file.",
         {{"x.sql", "old"}, {"x.bak", "older"}, {kTemp, "new"}},
         false},
        {"the old file cannot be renamed",
         [&](FailingFileSystem& f) { f.Fail(Op::MoveFrom, file); },
         "Unable to create backup file.",
         {{"x.sql", "old"}, {kTemp, "new"}},
         false},
        {"the final move fails",
         [&](FailingFileSystem& f) { f.Fail(Op::MoveFrom, temp); },
         "Unable to complete the file save.",
         {{"x.bak", "old"}, {kTemp, "new"}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& name : folder.Names())
            std::filesystem::remove(folder.File(name));
        folder.Write("x.sql", "old");
        folder.Write("x.bak", "older");
        files.Heal();
        c.fault(files);
        writeErrors.clear();
        writeCompletions = 0;
        RecordErrors(io, false);
        memo.ReplaceAllAsEdit("new", 0);

        try {
            io.SaveToFile(file);
            ADD_FAILURE() << "no error";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), c.message);
        }

        ASSERT_EQ(writeErrors.size(), 1u);
        EXPECT_EQ(writeErrors[0].fileName, temp);
        EXPECT_EQ(writeErrors[0].message, c.message);
        EXPECT_EQ(OnDisk(), c.disk);
        EXPECT_EQ(io.GetModified(), c.modified);
        EXPECT_EQ(writeCompletions, 0);
        EXPECT_EQ(io.FullPath(), file);
    }
}

TEST_F(SaveTest, ASwallowedFailureLeavesTheSameFiles) {
    folder.Write("x.sql", "old");
    files.Fail(Op::MoveFrom, folder.File("x.sql"));
    RecordErrors(io, true);
    EXPECT_NO_THROW(SaveText("new", "x.sql"));
    EXPECT_EQ(OnDisk(), (Disk{{"x.sql", "old"}, {kTemp, "new"}}));
    files.Heal();
    SaveText("newer", "x.sql"); // the next save clears the leftovers
    EXPECT_EQ(OnDisk(), (Disk{{"x.sql", "newer"}, {"x.bak", "old"}}));
}

// Without a backup the file is still replaced only by complete new content.
TEST_F(SaveTest, WithoutBackupAFailedWriteLeavesTheOldFile) {
    io.SetMakeBackup(false);
    const std::string temp = folder.File(kTemp);
    const struct {
        const char* what;
        std::function<void(FailingFileSystem&)> fault;
        std::string message;
        Disk disk;
    } cases[] = {
        {"the disk fills half-way",
         [&](FailingFileSystem& f) { f.FailWriteAfter(temp, 1, ENOSPC); },
         "Cannot write \"" + temp + "\": No space left on device",
         {{"x.sql", "old"}, {kTemp, "n"}}},
        {"the old file cannot be removed",
         [&](FailingFileSystem& f) { f.Fail(Op::Delete, folder.File("x.sql")); },
         "Unable to complete the file save.",
         {{"x.sql", "old"}, {kTemp, "new"}}},
        {"the final move fails",
         [&](FailingFileSystem& f) { f.Fail(Op::MoveFrom, temp); },
         "Unable to complete the file save.",
         {{kTemp, "new"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& name : folder.Names())
            std::filesystem::remove(folder.File(name));
        folder.Write("x.sql", "old");
        files.Heal();
        c.fault(files);
        writeErrors.clear();
        RecordErrors(io, false);
        memo.ReplaceAllAsEdit("new", 0);
        try {
            io.SaveToFile(folder.File("x.sql"));
            ADD_FAILURE() << "no error";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), c.message);
        }
        ASSERT_EQ(writeErrors.size(), 1u);
        EXPECT_EQ(writeErrors[0].fileName, folder.File("x.sql"));
        EXPECT_EQ(OnDisk(), c.disk);
        EXPECT_TRUE(io.GetModified());
    }
    files.Heal();
    SaveText("new", "x.sql");
    EXPECT_EQ(OnDisk(), (Disk{{"x.sql", "new"}}));
}

TEST_F(SaveTest, AFailingOnWriteCompleteIsRoutedAfterTheCommit) {
    folder.Write("x.sql", "old");
    RecordErrors(io, false);
    io.SetOnWriteComplete([](TComponent*) { throw Exception("handler failed"); });
    EXPECT_THROW(SaveText("new", "x.sql"), Exception);
    ASSERT_EQ(writeErrors.size(), 1u);
    EXPECT_EQ(writeErrors[0].message, "handler failed");
    EXPECT_EQ(OnDisk(), (Disk{{"x.sql", "new"}, {"x.bak", "old"}}));
}

} // namespace
