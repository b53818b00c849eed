// The POSIX disk: what only a POSIX system has (a second file system at /dev/shm, /dev/full).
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
