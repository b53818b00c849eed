#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ProgramFolders.h"
#include "platform/TConsoleApplication.h"
#include "support/TempFolder.h"

namespace {

TEST(ChooseProgramFolders, PortableKeepsEverythingBesideTheProgramInstalledUsesTheUsersFolders) {
    struct {
        const char* name;
        bool writable;
        const char* xdgConfigHome;
        const char* home;
        TProgramFolders expect;
    } cases[] = {
        {"writable program folder", true, "/x/config", "/home/u", {"/opt/t/", "/opt/t/", false}},
        {"installed, XDG_CONFIG_HOME set",
         false,
         "/x/config",
         "/home/u",
         {"/x/config/tersify/", "/work/here/", true}},
        {"installed, XDG_CONFIG_HOME with a trailing slash",
         false,
         "/x/config/",
         "/home/u",
         {"/x/config/tersify/", "/work/here/", true}},
        {"installed, XDG_CONFIG_HOME unset",
         false,
         "",
         "/home/u",
         {"/home/u/.config/tersify/", "/work/here/", true}},
        {"installed, XDG_CONFIG_HOME relative (invalid, ignored)",
         false,
         "config",
         "/home/u",
         {"/home/u/.config/tersify/", "/work/here/", true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TProgramFolders folders =
            ChooseProgramFolders({"/opt/t/", c.writable, c.xdgConfigHome, c.home, "/work/here"});
        EXPECT_EQ(folders.Settings, c.expect.Settings);
        EXPECT_EQ(folders.Work, c.expect.Work);
        EXPECT_EQ(folders.Installed, c.expect.Installed);
    }
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ReadFolderFacts, TellsTheProgramFoldersWritabilityAndReadsTheEnvironment) {
    TempFolder folder;
    ScopedEnvironment xdg("XDG_CONFIG_HOME", "/x/config");
    ScopedEnvironment home("HOME", "/home/someone");
    TFolderFacts facts = ReadFolderFacts(folder.File("tersify"));
    EXPECT_EQ(facts.ProgramFolder, folder.Path() + "/");
    EXPECT_TRUE(facts.ProgramFolderWritable);
    EXPECT_EQ(facts.XdgConfigHome, "/x/config");
    EXPECT_EQ(facts.Home, "/home/someone");
    EXPECT_EQ(facts.CurrentFolder, std::filesystem::current_path().string());

    EXPECT_FALSE(ReadFolderFacts(folder.File("missing/tersify")).ProgramFolderWritable);

    ScopedEnvironment noXdg("XDG_CONFIG_HOME", nullptr);
    ScopedEnvironment noHome("HOME", nullptr);
    facts = ReadFolderFacts(folder.File("tersify"));
    EXPECT_EQ(facts.XdgConfigHome, "");
    EXPECT_FALSE(facts.Home.empty()) << "the user database still knows the home folder";
}

TEST(ReadFolderFacts, AFolderTheUserCannotWriteMakesTheProgramInstalled) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write every folder; the package test runs this as another user";
    TempFolder folder;
    ASSERT_EQ(chmod(folder.Path().c_str(), 0555), 0);
    const TFolderFacts facts = ReadFolderFacts(folder.File("tersify"));
    chmod(folder.Path().c_str(), 0755);
    EXPECT_FALSE(facts.ProgramFolderWritable);
}

TEST(TApplicationFolders, TheRealProcessAsksTheRule) {
    TempFolder folder;
    ScopedEnvironment xdg("XDG_CONFIG_HOME", folder.File("config").c_str());
    const TConsoleApplication portable(folder.File("tersify"), {});
    EXPECT_EQ(portable.Folders().Settings, folder.Path() + "/");
    EXPECT_FALSE(portable.Folders().Installed);

    const TConsoleApplication installed(folder.File("no-such-folder/tersify"), {});
    EXPECT_EQ(installed.Folders().Settings, folder.File("config/tersify/"));
    EXPECT_EQ(installed.Folders().Work, std::filesystem::current_path().string() + "/");
    EXPECT_TRUE(installed.Folders().Installed);
}

TEST(EnsureFolder, CreatesTheFolderAndItsParentsForTheUserOnly) {
    TempFolder folder;
    const std::string settings = folder.File("config/tersify/");
    EXPECT_TRUE(EnsureFolder(settings));
    EXPECT_TRUE(std::filesystem::is_directory(settings));
    EXPECT_EQ(std::filesystem::status(settings).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    EXPECT_TRUE(EnsureFolder(settings)) << "an existing folder is fine";

    folder.Write("file", "x");
    EXPECT_FALSE(EnsureFolder(folder.File("file/sub/")));
}

} // namespace
