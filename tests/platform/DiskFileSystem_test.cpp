// The POSIX disk: links, FIFOs, devices, permission bits, a second file system at /dev/shm.
#include "platform/TFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Exceptions.h"
#include "support/TempFolder.h"

namespace {

// The tests share this one object, so they stay apart by each building its files in a TempFolder
// of its own.
TFileSystem& disk = DiskFileSystem();

// Follows symbolic links, as stat does. A failed call is recorded but doesn't stop the test: the
// caller then compares against the zeroed struct.
struct stat StatOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

// A second writable file system, or empty when the machine has none at hand.
std::string OtherFileSystem(const TempFolder& folder) {
    const std::string shm = "/dev/shm";
    struct stat here {
    }, there{};
    // On the same device a plain hard link would succeed and the copy across file systems would
    // never be tried. Both stat calls come before the comparison because it reads what they fill
    // in.
    if (::stat(folder.Path().c_str(), &here) != 0 || ::stat(shm.c_str(), &there) != 0 ||
        here.st_dev == there.st_dev || ::access(shm.c_str(), W_OK) != 0)
        return {};
    return shm;
}

TEST(DiskFileSystemTest, StatusTellsKindsAndIdentityThroughLinks) {
    TempFolder folder;
    folder.Write("file", "x");
    ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0600), 0);
    // The target is relative, so it is looked up from the link's own folder and not from the
    // current directory.
    ASSERT_EQ(::symlink("file", folder.File("link").c_str()), 0);
    ASSERT_EQ(::link(folder.File("file").c_str(), folder.File("hard").c_str()), 0);
    const struct {
        std::string path;
        TFileKind kind;
        std::string kindName;
    } cases[] = {
        {folder.File("file"), TFileKind::Regular, ""},
        {folder.Path(), TFileKind::Directory, "a directory"},
        {folder.File("fifo"), TFileKind::Other, "a FIFO"},
        {"/dev/null", TFileKind::Other, "a device"},
        {folder.File("missing"), TFileKind::Missing, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(disk.Status(c.path).Kind, c.kind);
        EXPECT_EQ(disk.Status(c.path).KindName, c.kindName);
    }
    // The symbolic link counts as the same file because Status looks at its target, the hard link
    // because it is a second name for the same inode.
    const TFileStatus file = disk.Status(folder.File("file"));
    EXPECT_TRUE(file.SameFileAs(disk.Status(folder.File("link"))));
    EXPECT_TRUE(file.SameFileAs(disk.Status(folder.File("hard"))));
    EXPECT_FALSE(file.SameFileAs(disk.Status(folder.File("fifo"))));
    // Two names with nothing behind them must not pass for one file, although neither has an
    // identity that could tell them apart.
    EXPECT_FALSE(disk.Status(folder.File("missing")).SameFileAs(disk.Status(folder.File("gone"))));
}

TEST(DiskFileSystemTest, FollowLinksEndsWhereTheChainEnds) {
    TempFolder folder;
    folder.Write("sub/real", "x");
    ASSERT_EQ(::symlink("sub/real", folder.File("relative").c_str()), 0);
    // This makes a chain of two: "absolute" leads to "relative", which leads to "sub/real". The
    // first hop is an absolute path, the second a relative one.
    ASSERT_EQ(::symlink(folder.File("relative").c_str(), folder.File("absolute").c_str()), 0);
    // The link lies in "sub", so its target is "sub/nowhere". Resolving it against the top folder
    // would give "nowhere" and fail the check below.
    ASSERT_EQ(::symlink("nowhere", folder.File("sub/dangling").c_str()), 0);
    // A link to itself has no end, so following it has to stop with an error instead of running
    // on.
    ASSERT_EQ(::symlink("loop", folder.File("loop").c_str()), 0);
    EXPECT_EQ(disk.FollowLinks(folder.File("absolute")), folder.File("sub/real"));
    EXPECT_EQ(disk.FollowLinks(folder.File("sub/dangling")), folder.File("sub/nowhere"));
    // Nothing exists at "plain", and a name that is no link comes back unchanged.
    EXPECT_EQ(disk.FollowLinks(folder.File("plain")), folder.File("plain"));
    EXPECT_THROW(disk.FollowLinks(folder.File("loop")), EInOutError);
}

TEST(DiskFileSystemTest, ReadingWhatIsNotAFileRaisesAnOpenErrorAtOnce) {
    TempFolder folder;
    ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& path :
         {folder.Path(), folder.File("missing/x"), folder.File("fifo"), std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        try {
            disk.ReadAll(path);
            // This failure is recorded without leaving the loop, so the remaining paths are still
            // tried.
            ADD_FAILURE() << "read";
        } catch (const EFOpenError& error) {
            EXPECT_NE(error.Message().find(path), std::string::npos) << error.Message();
        }
    }
    // A FIFO without a writer, or an endless device, would never have returned.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// Limits the address space to what the process uses plus 64 MB, reads `path` and exits,
// printing the error's message.
[[noreturn]] void ReadWithLittleMemoryLeft(const std::string& path) {
    // The first number in statm is the total size of the address space, counted in pages.
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    statm >> pages;
    // The page count becomes bytes before the margin is added: 10000 pages of 4096 bytes give
    // 40960000, plus 67108864 makes a limit of 108068864 bytes.
    const rlim_t limit = pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (64 << 20);
    // Soft and hard limit are both lowered, and an ordinary process can't raise a hard limit
    // again. Call this only in a process that is about to end.
    const struct rlimit memory { limit, limit };
    ::setrlimit(RLIMIT_AS, &memory);
    try {
        // A bare std::bad_alloc is not caught by the handler below. It would escape to the death
        // test and fail it, which is the difference this check is after.
        disk.ReadAll(path);
    } catch (const Exception& error) {
        std::cerr << error.Message();
        // _Exit runs no destructors or exit handlers, which might need memory that is no longer
        // there. The message is already out, since cerr is not buffered.
        std::_Exit(0);
    }
    // Reached when the read succeeds; the status 1 then fails the caller's check for 0.
    std::_Exit(1);
}

// Reading more than the memory holds reports the file and its size instead of a bare
// allocation failure.
TEST(DiskFileSystemTest, AFileLargerThanTheMemoryLeftSaysSo) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer ends the process on a failed allocation instead of throwing";
#endif
    TempFolder folder;
    const std::string path = folder.File("large.sql");
    WriteFile(path, "");
    // 512 shifted by 20 bits is 536870912 bytes, eight times the 64 MB margin, so the content
    // can't fit.
    ASSERT_EQ(::truncate(path.c_str(), off_t{512} << 20), 0); // sparse: takes no disk
    // The statement runs in a child process, so the lowered limit ends with it. The pattern is
    // anchored at both ends: the message has to be all that the child prints.
    EXPECT_EXIT(ReadWithLittleMemoryLeft(path), ::testing::ExitedWithCode(0),
                "^not enough memory to read .*large.sql \\(512 MB\\)$");
}

TEST(DiskFileSystemTest, ANewFileIsCreatedOnlyWhereNothingIsAndHeldWhileItLives) {
    TempFolder folder;
    folder.Write("taken", "old");
    try {
        disk.CreateExclusive(folder.File("taken"));
        ADD_FAILURE() << "opened an existing file";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode(), EEXIST);
    }
    EXPECT_EQ(folder.Read("taken"), "old");

    // The returned object holds the file. While it lives, DeleteAbandoned must refuse the name,
    // even after a Write and a Sync.
    auto file = disk.CreateExclusive(folder.File("new"));
    EXPECT_EQ(StatOf(folder.File("new")).st_mode & 0777, 0600u);
    // The explicit length keeps the zero byte and the "b" after it; a plain literal would end at
    // "a".
    file->Write(std::string("a\0b", 3));
    file->Sync();
    EXPECT_FALSE(disk.DeleteAbandoned(folder.File("new"))) << "its save is still running";
    EXPECT_EQ(folder.Read("new"), std::string("a\0b", 3));
    // The hold has to be released first, or the deletion below would be refused like the one
    // above.
    file.reset();
    EXPECT_TRUE(disk.DeleteAbandoned(folder.File("new")));
    EXPECT_FALSE(folder.Exists("new"));
}

TEST(DiskFileSystemTest, PermissionsAreCopiedOrThoseOfANewFile) {
    TempFolder folder;
    folder.Write("model", "");
    folder.Write("copy", "");
    ASSERT_EQ(::chmod(folder.File("model").c_str(), 0640), 0);
    disk.CopyPermissions(folder.File("model"), folder.File("copy"));
    EXPECT_EQ(StatOf(folder.File("copy")).st_mode & 07777, 0640u);

    // The mask is pinned so the result can be foretold: 0666 without the bits of 022 is 0644. It
    // belongs to the whole process, so it is put back before the check.
    const mode_t mask = ::umask(022);
    disk.CopyPermissions(folder.File("missing"), folder.File("copy"));
    ::umask(mask);
    EXPECT_EQ(StatOf(folder.File("copy")).st_mode & 07777, 0644u);
}

TEST(DiskFileSystemTest, LinkGivesASecondNameAndCopiesAcrossFileSystems) {
    TempFolder folder;
    folder.Write("file", "old");
    folder.Write("taken", "other");
    disk.Link(folder.File("file"), folder.File("backup"));
    // Equal inode numbers show a true second name, not a copy with the same content.
    EXPECT_EQ(StatOf(folder.File("file")).st_ino, StatOf(folder.File("backup")).st_ino);
    EXPECT_THROW(disk.Link(folder.File("file"), folder.File("taken")), EInOutError);
    EXPECT_EQ(folder.Read("taken"), "other");

    const std::string other = OtherFileSystem(folder);
    if (other.empty())
        GTEST_SKIP() << "no second writable file system at /dev/shm";
    // The process id keeps runs at the same time from meeting on one name. This file lies outside
    // the TempFolder, so the test deletes it itself.
    const std::string copy = other + "/tersify-link-" + std::to_string(::getpid());
    // 0604 is a mode that the usual umasks don't produce, so finding it on the copy shows that the
    // permissions came along.
    ASSERT_EQ(::chmod(folder.File("file").c_str(), 0604), 0);
    disk.Link(folder.File("file"), copy);
    EXPECT_EQ(disk.ReadAll(copy), "old");
    EXPECT_EQ(StatOf(copy).st_mode & 07777, 0604u);
    disk.DeleteFile(copy);
}

TEST(DiskFileSystemTest, ReplaceRenamesOverTheTarget) {
    TempFolder folder;
    folder.Write("new", "new");
    folder.Write("file", "old");
    disk.Replace(folder.File("new"), folder.File("file"));
    // The old name has to be gone too, which a copy over the target would not achieve. That is
    // also why the second Replace fails: its source no longer exists.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"file"});
    EXPECT_EQ(folder.Read("file"), "new");
    EXPECT_THROW(disk.Replace(folder.File("new"), folder.File("file")), EInOutError);
}

TEST(DiskFileSystemTest, NamesListsTheEntriesWithThePrefix) {
    TempFolder folder;
    for (const char* name : {"x.sql", "x.sql.a", "x.sql.b", "y.sql"})
        folder.Write(name, "");
    // The dot at the end of the prefix leaves out "x.sql" itself.
    auto names = disk.Names(folder.Path() + "/", "x.sql.");
    // A directory lists its entries in no particular order, so they are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"x.sql.a", "x.sql.b"}));
    EXPECT_TRUE(disk.Names(folder.File("missing/"), "").empty());
}

} // namespace
