// Flushing a file along the way, on a thread of its own.
#include "platform/TDiskFlusher.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/TempFolder.h"

namespace {

TEST(DiskFlusherTest, FlushesAskedForAreWaitedFor) {
    TempFolder folder;
    const int fd = ::open(folder.File("f").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    {
        TDiskFlusher flusher(fd);
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(::write(fd, "data", 4), 4);
            flusher.Request();
        }
        EXPECT_EQ(flusher.Finish(), 0);
    }
    ::close(fd);
}

// A failed flush reports its error once: lost on the flusher's thread, the save would go on as if
// its content were on the disk.
TEST(DiskFlusherTest, AFailedFlushReachesTheWriter) {
    TDiskFlusher flusher(-1);
    flusher.Request();
    EXPECT_EQ(flusher.Finish(), EBADF);
    flusher.Request();
    EXPECT_EQ(flusher.Finish(), EBADF) << "the first failure stays";
}

} // namespace
