// Installed or portable on Windows: Program Files decides, names compare as Windows compares
// them, and the user's folders are named with "\" only, whatever characters they hold.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ProgramFolders.h"
#include "platform/RunningProcess.h"

namespace {

TEST(ProgramFoldersOnWindows, ProgramFilesMakesTheProgramInstalled) {
    // One entry ends in a backslash and the other doesn't; both must work.
    const std::vector<std::string> system = {"C:\\Program Files\\", "C:\\Program Files (x86)"};
    // The two escaped bytes are U+00DC in UTF-8, so the user's name is not plain ASCII.
    const std::string appData = "C:\\Users\\\xC3\x9Cser\\AppData\\Roaming";
    struct {
        const char* programFolder;
        TProgramFolders expect;
    } cases[] = {
        {"C:\\Program Files\\Tersify\\", {appData + "\\tersify\\", "D:\\work\\", true}},
        {"c:/program files (x86)/tersify/", {appData + "\\tersify\\", "D:\\work\\", true}},
        {"C:\\Program Files Tools\\",
         {"C:\\Program Files Tools\\", "C:\\Program Files Tools\\", false}},
        {"D:\\t\\", {"D:\\t\\", "D:\\t\\", false}},
    };
    // The lower-case path with "/" has to match the "(x86)" entry. "C:\Program Files Tools\"
    // merely begins like a system folder and stays portable.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.programFolder);
        const TProgramFolders folders =
            ChooseProgramFolders({c.programFolder, system, appData, "C:\\Users\\u", "D:\\work"});
        EXPECT_EQ(folders.Settings, c.expect.Settings);
        EXPECT_EQ(folders.Work, c.expect.Work);
        EXPECT_EQ(folders.Installed, c.expect.Installed);
    }
}

TEST(ProgramFoldersOnWindows, TheEnvironmentIsReadAsUnicode) {
    // The variable is set through the wide interface, so its characters don't depend on the code
    // page.
    ASSERT_EQ(::_wputenv(L"TERSIFY_TEST_FOLDER=C:\\\u00DCn\u00EFc\u00F6d\u00E9\\\u65E5\u672C"), 0);
    // The expected value is UTF-8. The literal is split because a hex escape takes in every hex
    // digit that follows: "\xAF" and "c" together would be read as one number.
    EXPECT_EQ(EnvironmentVariable("TERSIFY_TEST_FOLDER"), "C:\\\xC3\x9Cn\xC3\xAF"
                                                          "c\xC3\xB6"
                                                          "d\xC3\xA9\\\xE6\x97\xA5\xE6\x9C\xAC");
    ::_wputenv(L"TERSIFY_TEST_FOLDER=");
    EXPECT_FALSE(RoamingAppDataFolder().empty());
    EXPECT_FALSE(SystemProgramFolders().empty());
}

} // namespace
