#include "platform/TFileSystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/Exceptions.h"
#include "support/TempFolder.h"

namespace {

dev_t DeviceOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_dev : 0;
}

TEST(DiskFileSystemTest, MoveRefusesAnExistingTarget) {
    TempFolder folder;
    folder.Write("from", "new");
    folder.Write("to", "old");
    EXPECT_FALSE(DiskFileSystem().MoveFile(folder.File("from"), folder.File("to")));
    EXPECT_EQ(folder.Read("from"), "new");
    EXPECT_EQ(folder.Read("to"), "old");
    EXPECT_FALSE(DiskFileSystem().MoveFile(folder.File("absent"), folder.File("other")));
}

TEST(DiskFileSystemTest, MoveCrossesFileSystems) {
    TempFolder folder;
    const std::string shm = "/dev/shm";
    const dev_t here = DeviceOf(folder.Path());
    if (DeviceOf(shm) == 0 || DeviceOf(shm) == here || ::access(shm.c_str(), W_OK) != 0)
        GTEST_SKIP() << "no second writable file system at " << shm;
    const std::string target = shm + "/tersify-move-" + std::to_string(::getpid());
    folder.Write("from", std::string("a\0b", 3));

    ASSERT_TRUE(DiskFileSystem().MoveFile(folder.File("from"), target));
    EXPECT_FALSE(folder.Exists("from"));
    EXPECT_EQ(DiskFileSystem().ReadAll(target), std::string("a\0b", 3));
    EXPECT_FALSE(DiskFileSystem().MoveFile(folder.File("from"), target));
    DiskFileSystem().DeleteFile(target);
}

TEST(DiskFileSystemTest, ReadingAFolderOrAMissingFileRaisesAnOpenError) {
    TempFolder folder;
    EXPECT_THROW(DiskFileSystem().ReadAll(folder.Path()), EFOpenError);
    EXPECT_THROW(DiskFileSystem().ReadAll(folder.File("missing/x")), EFOpenError);
}

TEST(DiskFileSystemTest, ADiskThatIsFullRaisesAnInOutError) {
    if (!DiskFileSystem().FileExists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    try {
        DiskFileSystem().WriteAll("/dev/full", "data");
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode(), ENOSPC);
    }
}

} // namespace
