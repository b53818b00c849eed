// The Windows disk and process: the steps of a save through handles, names beyond the ANSI code
// page, both delimiters on input, the program's path and the system's error codes.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>

#include "platform/Exceptions.h"
#include "platform/PathParts.h"
#include "platform/RunningProcess.h"
#include "platform/SystemError.h"
#include "platform/TFileSystem.h"
#include "platform/WideText.h"
#include "support/TempFolder.h"
#include "support/UnderWine.h"

namespace {

// Every helper and test below works through this one reference, so they all exercise the same disk
// implementation.
TFileSystem& disk = DiskFileSystem();

// The name as the system stores it, found by a directory search.
std::wstring StoredName(const std::string& folder, const std::wstring& pattern) {
    WIN32_FIND_DATAW found{};
    // The wildcard search hands back its first match only, so a pattern must fit exactly one entry
    // of the folder for the result to be certain.
    const HANDLE search =
        ::FindFirstFileW((WideFromUtf8(folder) + L"\\" + pattern).c_str(), &found);
    // A failed search gives INVALID_HANDLE_VALUE, not null. The empty name returned then cannot
    // equal an expected one, so the calling test fails on its comparison.
    if (search == INVALID_HANDLE_VALUE)
        return {};
    ::FindClose(search);
    return found.cFileName;
}

// Goes through the steps of a save. The name must be new, because CreateExclusive refuses an
// existing one, and the file is let go when the local object ends, so the tests can rename or
// delete it afterwards.
void Create(const std::string& path, std::string_view content) {
    auto file = disk.CreateExclusive(path);
    file->Write(content);
    file->Sync();
}

// The order in which a directory lists its entries is not promised, so tests sort a copy before
// comparing.
std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST(WindowsFileSystemTest, NamesOutsideTheAnsiCodePageKeepEveryCharacter) {
    TempFolder folder;
    // The names are spelled as UTF-8 bytes, so they do not depend on the encoding the compiler
    // assumes for the source.
    const std::string name = "Zo\xc3\xab \xe6\x97\xa5\xe6\x9c\xac.sql"; // "Zoë 日本.sql"
    const std::string moved = "\xce\xb1\xce\xb2.sql";                   // "αβ.sql"
    Create(folder.File(name), "select 1;\n");
    EXPECT_TRUE(disk.FileExists(folder.File(name)));
    // Asks the system directly in UTF-16. Going through the disk object both ways would hide a
    // wrong conversion that cancels itself out.
    EXPECT_EQ(StoredName(folder.Path(), L"Zo*"), L"Zo\u00eb \u65e5\u672c.sql");
    EXPECT_EQ(disk.Names(folder.Path(), "Zo\xc3\xab"), std::vector<std::string>{name});

    // The link gives the content a second name, so the backup can still be read after the first
    // name has moved away.
    disk.Link(folder.File(name), folder.File(name + ".bak"));
    disk.Replace(folder.File(name), folder.File(moved));
    EXPECT_EQ(disk.ReadAll(folder.File(moved)), "select 1;\n");
    EXPECT_EQ(disk.MapText(folder.File(name + ".bak"))->Text(), "select 1;\n");
    // The backup ends in .bak, so the moved file is the only one this pattern can find.
    EXPECT_EQ(StoredName(folder.Path(), L"*.sql"), L"\u03b1\u03b2.sql");
    EXPECT_TRUE(disk.DeleteFile(folder.File(moved)));
    EXPECT_FALSE(disk.Status(folder.File(moved)).Exists());
}

TEST(WindowsFileSystemTest, ForwardSlashesAreAcceptedOnInput) {
    TempFolder folder;
    const std::string slashed = folder.Path() + "/sub.sql";
    Create(slashed, "x");
    EXPECT_TRUE(disk.FileExists(folder.File("sub.sql")));
    EXPECT_EQ(disk.Names(folder.Path() + "/", "sub"), std::vector<std::string>{"sub.sql"});
    // The folder part keeps its final delimiter just as it was written, here a forward slash.
    EXPECT_EQ(FolderPart(slashed), folder.Path() + "/");
    EXPECT_EQ(NamePart("C:\\a/b\\c.sql"), "c.sql");
    // A name relative to a drive has no slash at all; the colon ends the folder part instead.
    EXPECT_EQ(FolderPart("C:name.sql"), "C:");
}

TEST(WindowsFileSystemTest, StatusTellsKindsAndIdentity) {
    TempFolder folder;
    Create(folder.File("file"), "x");
    // This file has the same content as the first, which shows that identity does not come from
    // comparing bytes.
    Create(folder.File("other"), "x");
    disk.Link(folder.File("file"), folder.File("hard"));
    const struct {
        std::string path;
        TFileKind kind;
        // The words that error messages use for what was found; they stay empty for a regular file
        // and for a missing one.
        std::string kindName;
    } cases[] = {
        {folder.File("file"), TFileKind::Regular, ""},
        {folder.Path(), TFileKind::Directory, "a directory"},
        {"NUL", TFileKind::Other, "a device"},
        {folder.File("missing"), TFileKind::Missing, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(disk.Status(c.path).Kind, c.kind);
        EXPECT_EQ(disk.Status(c.path).KindName, c.kindName);
    }
    const TFileStatus file = disk.Status(folder.File("file"));
    EXPECT_TRUE(file.SameFileAs(disk.Status(folder.File("hard"))));
    EXPECT_TRUE(file.SameFileAs(disk.Status(folder.Path() + "/file"))) << "another spelling";
    EXPECT_FALSE(file.SameFileAs(disk.Status(folder.File("other"))));
    EXPECT_FALSE(file.SameFileAs(disk.Status(folder.Path())));
    // A path without any links in it comes back unchanged.
    EXPECT_EQ(disk.FollowLinks(folder.File("file")), folder.File("file"));
}

TEST(WindowsFileSystemTest, ReadingWhatIsNotAFileRaisesAnOpenError) {
    TempFolder folder;
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {folder.Path(), "Cannot read \"" + folder.Path() + "\": it is a directory, not a file"},
        {"NUL", "Cannot read \"NUL\": it is a device, not a file"},
        {folder.File("missing.sql"), "Cannot open file \"" + folder.File("missing.sql") +
                                         "\": " + SystemErrorText(ERROR_FILE_NOT_FOUND)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Mapping and reading are separate ways to the content, and both must refuse with the same
        // words.
        for (const bool mapped : {false, true}) {
            try {
                mapped ? disk.MapText(c.path)->Text() : disk.ReadAll(c.path);
                // Records the failure and goes on, so the remaining cases still run; FAIL would
                // leave the test here.
                ADD_FAILURE() << "read";
            } catch (const EFOpenError& error) {
                EXPECT_EQ(error.Message(), c.message);
            }
        }
    }
}

// A save's file is held as in use while it lives, yet others may read it, and the save itself
// renames it into place before letting it go.
TEST(WindowsFileSystemTest, ASavesFileIsHeldUntilReleasedYetReadableAndRenamable) {
    TempFolder folder;
    auto held = disk.CreateExclusive(folder.File("x.sql.tmp"));
    held->Write("new");
    held->Sync();
    // The save still holds its file, so a cleanup that comes across the name must leave it alone
    // and answer false.
    EXPECT_FALSE(disk.DeleteAbandoned(folder.File("x.sql.tmp"))) << "its save is still running";
    EXPECT_EQ(disk.ReadAll(folder.File("x.sql.tmp")), "new");
    EXPECT_EQ(disk.MapText(folder.File("x.sql.tmp"))->Text(), "new");

    auto abandoned = disk.CreateExclusive(folder.File("y.sql.tmp"));
    // Letting go without a rename leaves the file on disk, as a save that broke off would. From
    // then on DeleteAbandoned may remove it.
    abandoned.reset();
    EXPECT_TRUE(disk.DeleteAbandoned(folder.File("y.sql.tmp")));
    EXPECT_FALSE(disk.Status(folder.File("y.sql.tmp")).Exists());
    EXPECT_FALSE(disk.DeleteAbandoned(folder.File("y.sql.tmp"))) << "nothing left to delete";

    Create(folder.File("x.sql"), "old");
    // The backup link has to come before the replacement: it keeps a name on the old content when
    // x.sql is given to the new file.
    disk.Link(folder.File("x.sql"), folder.File("x.bak"));
    disk.Replace(folder.File("x.sql.tmp"), folder.File("x.sql"));
    // The file is released only after its rename, so there is no moment at which the temporary
    // name is on disk and not held.
    held.reset();
    // The temporary name is gone, so the file was moved and not copied.
    EXPECT_EQ(Sorted(disk.Names(folder.Path(), "")), (std::vector<std::string>{"x.bak", "x.sql"}));
    EXPECT_EQ(disk.ReadAll(folder.File("x.sql")), "new");
    EXPECT_EQ(disk.ReadAll(folder.File("x.bak")), "old");
    EXPECT_FALSE(disk.Status(folder.File("x.sql")).SameFileAs(disk.Status(folder.File("x.bak"))));
}

// A second file system, in memory, or empty where none is at hand: Linux's /dev/shm under Wine.
std::string OtherFileSystem() {
    const std::string shm = "Z:\\dev\\shm";
    // Z: is the drive under which Wine shows the Unix root. Callers take the empty string as the
    // sign to skip their test.
    return UnderWine() && disk.Status(shm).Kind == TFileKind::Directory ? shm : "";
}

std::string InOther(const std::string& other, const std::string& name) {
    // The process number keeps two test runs apart, since this folder is shared. No TempFolder
    // cleans up here, so each test deletes its own file.
    return other + "\\tersify-" + std::to_string(::GetCurrentProcessId()) + "-" + name;
}

// Where the file system has no links (FAT, another volume) the backup is a flushed copy.
TEST(WindowsFileSystemTest, LinkCopiesWhereTheFileSystemHasNoLinks) {
    const std::string other = OtherFileSystem();
    if (other.empty())
        GTEST_SKIP() << "no second file system at hand (Wine's Z:\\dev\\shm is one)";
    TempFolder folder;
    // The line break and the byte 1A would be changed or taken for the end of the file by a copy
    // in text mode, so they show that the copy is binary.
    Create(folder.File("file"), "old\r\n\x1a");
    const std::string copy = InOther(other, "copy");
    disk.Link(folder.File("file"), copy);
    EXPECT_EQ(disk.ReadAll(copy), "old\r\n\x1a");
    // The copy is a file of its own and not a second name for the first one.
    EXPECT_FALSE(disk.Status(copy).SameFileAs(disk.Status(folder.File("file"))));
    // The copying way keeps the rule of a real link: a target that exists is an error and is not
    // overwritten.
    EXPECT_THROW(disk.Link(folder.File("file"), copy), EInOutError);
    EXPECT_TRUE(disk.DeleteFile(copy));
}

// Reading more than the memory holds reports the file and its size instead of a bare allocation
// failure; a view that cannot be mapped is read instead, and says the same.
TEST(WindowsFileSystemTest, AFileLargerThanTheAddressSpaceSaysSo) {
    const std::string other = OtherFileSystem();
    if (other.empty())
        GTEST_SKIP() << "no file system at hand that holds a sparse file of 128 TB (Wine's "
                        "Z:\\dev\\shm does)";
    const std::string path = InOther(other, "large.sql");
    const HANDLE file = ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Ends the test at once, since the calls below need a valid handle.
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size{};
    size.QuadPart = std::int64_t{1} << 47; // the whole of a process's address space
    // Moving the end of the file sets its size without writing any content, so the file system
    // needs no room for 128 TB.
    EXPECT_TRUE(::SetFilePointerEx(file, size, nullptr, FILE_BEGIN) && ::SetEndOfFile(file));
    ::CloseHandle(file);
    for (const bool mapped : {false, true}) {
        SCOPED_TRACE(mapped ? "mapped" : "read");
        try {
            mapped ? disk.MapText(path)->Text() : disk.ReadAll(path);
            ADD_FAILURE() << "read";
        } catch (const Exception& error) {
            // The size is given in units of 2^20 bytes: 2^47 / 2^20 = 2^27 = 134217728.
            EXPECT_EQ(error.Message(), "not enough memory to read " + path + " (134217728 MB)");
        }
    }
    EXPECT_TRUE(disk.DeleteFile(path));
}

TEST(WindowsFileSystemTest, NamesListsTheEntriesWithThePrefix) {
    TempFolder folder;
    // The last name holds "x.sql." in its middle, which must not count as a prefix.
    for (const char* name : {"x.sql", "x.sql.a", "x.sql.b", "y.sql", "ax.sql.c"})
        Create(folder.File(name), "");
    const struct {
        std::string folder;
        std::string prefix;
        std::vector<std::string> names;
    } cases[] = {
        {folder.Path() + "\\", "x.sql.", {"x.sql.a", "x.sql.b"}},
        {folder.Path(), "x.sql", {"x.sql", "x.sql.a", "x.sql.b"}},
        {folder.Path() + "/", "y", {"y.sql"}},
        {folder.Path(), "z", {}},
        {folder.File("missing\\"), "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder + " " + c.prefix);
        EXPECT_EQ(Sorted(disk.Names(c.folder, c.prefix)), c.names);
    }
}

TEST(WindowsFileSystemTest, TheProgramsPathIsThisProgram) {
    const std::string path = RunningProgramPath();
    // This is the file name of the test program itself, so renaming the program means changing it
    // here.
    EXPECT_TRUE(NamePart(path).ends_with("tersify_platform_tests.exe")) << path;
    EXPECT_TRUE(disk.FileExists(path)) << path;
    EXPECT_FALSE(ProcessCommandLine().empty());
}

TEST(WindowsFileSystemTest, ErrorsCarryTheSystemsCodeAndWords) {
    // The portable constants must equal the Windows codes, because code that catches an error
    // compares them with what the system reported.
    EXPECT_EQ(kErrorWriteProtected, ERROR_WRITE_PROTECT);
    EXPECT_EQ(kErrorNotReady, ERROR_NOT_READY);
    EXPECT_EQ(kErrorExists, ERROR_FILE_EXISTS);
    EXPECT_EQ(kErrorNotFound, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(kErrorInOut, ERROR_IO_DEVICE);
    TempFolder folder;
    EXPECT_FALSE(disk.DeleteFile(folder.File("missing.sql")));
    // DeleteFile answers only true or false; the reason stays in the system's last error and has
    // to be read before another system call replaces it.
    EXPECT_EQ(LastSystemError(), ERROR_FILE_NOT_FOUND);

    Create(folder.File("taken"), "old");
    Create(folder.File("file"), "new");
    const struct {
        // Serves both as the trace label and as the start of the expected message.
        std::string what;
        std::function<void()> call;
    } cases[] = {
        {"Cannot create file", [&] { disk.CreateExclusive(folder.File("taken")); }},
        {"Cannot link", [&] { disk.Link(folder.File("file"), folder.File("taken")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.ErrorCode(), kErrorExists);
            // Both messages name the target that was in the way, so for Link it is the second path
            // and not the first.
            EXPECT_EQ(error.Message(), c.what + " \"" + folder.File("taken") +
                                           "\": " + SystemErrorText(kErrorExists));
        }
    }
    // Neither refused call may have touched the file that already had the name.
    EXPECT_EQ(disk.ReadAll(folder.File("taken")), "old");
}

} // namespace

// A console gets whole characters only: the bytes of one cut by a flush wait for the rest.
TEST(CompleteUtf8Length, ACharacterCutAtTheEndWaits) {
    // E6 announces three bytes, so in "a\xE6\x97" only the "a" is complete and the length is 1.
    // Four continuation bytes with no lead byte are not the start of anything that could still be
    // completed, so all four count.
    struct {
        const char* text;
        size_t expect;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"a\xC3\x9C", 3},
        {"a\xC3", 1},
        {"a\xE6\x97\xA5", 4},
        {"a\xE6\x97", 1},
        {"a\xF0\x9F\x98\x80", 5},
        {"a\xF0\x9F\x98", 1},
        {"\x80\x80\x80\x80", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CompleteUtf8Length(c.text), c.expect);
    }
}
