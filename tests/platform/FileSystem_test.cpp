// The real disk, on every platform.
#include "platform/TFileSystem.h"

#include <gtest/gtest.h>

#include "platform/Exceptions.h"
#include "support/TempFolder.h"

namespace {

TEST(DiskFileSystemTest, MoveRefusesAnExistingTarget) {
    TempFolder folder;
    folder.Write("from", "new");
    folder.Write("to", "old");
    EXPECT_FALSE(DiskFileSystem().MoveFile(folder.File("from"), folder.File("to")));
    EXPECT_EQ(folder.Read("from"), "new");
    EXPECT_EQ(folder.Read("to"), "old");
    EXPECT_FALSE(DiskFileSystem().MoveFile(folder.File("absent"), folder.File("other")));
}

TEST(DiskFileSystemTest, ReadingAFolderOrAMissingFileRaisesAnOpenError) {
    TempFolder folder;
    EXPECT_THROW(DiskFileSystem().ReadAll(folder.Path()), EFOpenError);
    EXPECT_THROW(DiskFileSystem().ReadAll(folder.File("missing/x")), EFOpenError);
}

// A text mode that turns LF into CR LF or ends the text at Ctrl-Z loses data silently.
TEST(DiskFileSystemTest, BytesReachTheDiskAndComeBackUnchanged) {
    TempFolder folder;
    std::string everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte += static_cast<char>(i);
    const std::string data = "a\nb\r\nc\rd\x1a" + everyByte + "\n";
    DiskFileSystem().WriteAll(folder.File("all.bin"), data);
    EXPECT_EQ(folder.Read("all.bin"), data);
    EXPECT_EQ(DiskFileSystem().ReadAll(folder.File("all.bin")), data);

    auto writer = DiskFileSystem().CreateText(folder.File("lines.txt"));
    writer->WriteLine("a\nb");
    writer->WriteLine("z\x1a");
    writer->Close();
    EXPECT_EQ(folder.Read("lines.txt"), "a\nb\r\nz\x1a\r\n");
}

} // namespace
