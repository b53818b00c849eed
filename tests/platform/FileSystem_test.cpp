// The real disk, on every platform.
#include "platform/TFileSystem.h"

#include <gtest/gtest.h>

#include "platform/Exceptions.h"
#include "platform/SystemError.h"
#include "support/TempFolder.h"

namespace {

TFileSystem& disk = DiskFileSystem();

TEST(FileSystemTest, NothingThereIsOpenedOrOverwritten) {
    TempFolder folder;
    folder.Write("taken", "old");
    folder.Write("file", "new");
    try {
        disk.CreateExclusive(folder.File("taken"));
        ADD_FAILURE() << "opened an existing file";
    } catch (const EInOutError& error) {
        // The constant stands in for EEXIST because this test also runs where the system's error
        // codes differ.
        EXPECT_EQ(error.ErrorCode(), kErrorExists);
    }
    EXPECT_THROW(disk.Link(folder.File("file"), folder.File("taken")), EInOutError);
    EXPECT_EQ(folder.Read("taken"), "old");
}

TEST(FileSystemTest, ReadingAFolderOrAMissingFileRaisesAnOpenError) {
    TempFolder folder;
    EXPECT_THROW(disk.ReadAll(folder.Path()), EFOpenError);
    EXPECT_THROW(disk.ReadAll(folder.File("missing/x")), EFOpenError);
}

// A text mode that turns LF into CR LF or ends the text at Ctrl-Z loses data silently.
TEST(FileSystemTest, BytesReachTheDiskAndComeBackUnchanged) {
    TempFolder folder;
    std::string everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte += static_cast<char>(i);
    // The text holds 9 bytes, then come all 256 values and a final LF, 266 bytes in all. A single
    // converted or dropped byte makes the comparisons below fail.
    const std::string data = "a\nb\r\nc\rd\x1a" + everyByte + "\n";
    auto file = disk.CreateExclusive(folder.File("all.bin"));
    file->Write(data);
    file->Sync();
    // The writer is closed before the file is read back in four ways.
    file.reset();
    EXPECT_EQ(folder.Read("all.bin"), data);
    EXPECT_EQ(disk.ReadAll(folder.File("all.bin")), data);
    EXPECT_EQ(disk.MapText(folder.File("all.bin"))->Text(), data);
    EXPECT_EQ(disk.OpenText(folder.File("all.bin"))->ReadLine(), "a");
    // The returned object dies at the end of this statement, leaving a closed file of no bytes. It
    // needs its own check because POSIX mmap refuses a length of zero.
    disk.CreateExclusive(folder.File("empty"));
    EXPECT_EQ(disk.MapText(folder.File("empty"))->Text(), "");
}

TEST(FileSystemTest, ReplaceAndLinkKeepTheContent) {
    TempFolder folder;
    folder.Write("new", "new");
    folder.Write("file", "old");
    // The link must come before the replacement. It keeps the old content reachable, while Replace
    // only makes the name "file" stand for the new one.
    disk.Link(folder.File("file"), folder.File("backup"));
    disk.Replace(folder.File("new"), folder.File("file"));
    EXPECT_EQ(folder.Read("file"), "new");
    EXPECT_EQ(folder.Read("backup"), "old");
    EXPECT_FALSE(disk.FileExists(folder.File("new")));
}

} // namespace
