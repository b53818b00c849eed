// The Windows disk and process: names beyond the ANSI code page, both delimiters on input, the
// program's path and the system's error codes.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/Exceptions.h"
#include "platform/PathParts.h"
#include "platform/RunningProcess.h"
#include "platform/SystemError.h"
#include "platform/TFileSystem.h"
#include "platform/WideText.h"
#include "support/TempFolder.h"

namespace {

// The name as the system stores it, found by a directory search.
std::wstring StoredName(const std::string& folder, const std::wstring& pattern) {
    WIN32_FIND_DATAW found{};
    const HANDLE search =
        ::FindFirstFileW((WideFromUtf8(folder) + L"\\" + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return {};
    ::FindClose(search);
    return found.cFileName;
}

TEST(WindowsFileSystemTest, NamesOutsideTheAnsiCodePageKeepEveryCharacter) {
    TempFolder folder;
    const std::string name = "Zo\xc3\xab \xe6\x97\xa5\xe6\x9c\xac.sql"; // "Zoë 日本.sql"
    const std::string moved = "\xce\xb1\xce\xb2.sql";                   // "αβ.sql"
    DiskFileSystem().WriteAll(folder.File(name), "select 1;\n");
    EXPECT_TRUE(DiskFileSystem().FileExists(folder.File(name)));
    EXPECT_EQ(StoredName(folder.Path(), L"Zo*"), L"Zo\u00eb \u65e5\u672c.sql");

    ASSERT_TRUE(DiskFileSystem().MoveFile(folder.File(name), folder.File(moved)));
    EXPECT_EQ(DiskFileSystem().ReadAll(folder.File(moved)), "select 1;\n");
    EXPECT_EQ(StoredName(folder.Path(), L"*.sql"), L"\u03b1\u03b2.sql");
    EXPECT_TRUE(DiskFileSystem().DeleteFile(folder.File(moved)));
}

TEST(WindowsFileSystemTest, ForwardSlashesAreAcceptedOnInput) {
    TempFolder folder;
    const std::string slashed = folder.Path() + "/sub.sql";
    DiskFileSystem().WriteAll(slashed, "x");
    EXPECT_TRUE(DiskFileSystem().FileExists(folder.File("sub.sql")));
    EXPECT_EQ(FolderPart(slashed), folder.Path() + "/");
    EXPECT_EQ(NamePart("C:\\a/b\\c.sql"), "c.sql");
    EXPECT_EQ(FolderPart("C:name.sql"), "C:");
}

TEST(WindowsFileSystemTest, TheProgramsPathIsThisProgram) {
    const std::string path = RunningProgramPath();
    EXPECT_TRUE(NamePart(path).ends_with("tersify_platform_tests.exe")) << path;
    EXPECT_TRUE(DiskFileSystem().FileExists(path)) << path;
    EXPECT_FALSE(ProcessCommandLine().empty());
}

TEST(WindowsFileSystemTest, ErrorsCarryTheSystemsCodeAndWords) {
    EXPECT_EQ(kErrorWriteProtected, ERROR_WRITE_PROTECT);
    EXPECT_EQ(kErrorNotReady, ERROR_NOT_READY);
    TempFolder folder;
    try {
        DiskFileSystem().ReadAll(folder.File("missing.sql"));
        ADD_FAILURE() << "no error";
    } catch (const EFOpenError& error) {
        const std::string expected = SystemErrorText(ERROR_FILE_NOT_FOUND);
        EXPECT_FALSE(expected.empty());
        EXPECT_TRUE(error.Message().ends_with(expected)) << error.Message();
    }
}

} // namespace
