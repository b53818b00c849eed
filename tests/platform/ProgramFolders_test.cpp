/*
 * Checks how the program settles where its settings and work files go. ReadFolderFacts gathers the
 * program's folder, the system folders and the environment; ChooseProgramFolders turns such facts
 * into a result, using the same distinction that IsInSystemFolder makes. The first tests pass in
 * made-up facts and touch neither disk nor environment. Later ones change environment variables,
 * which the whole process shares, so ScopedEnvironment restores them. EnsureFolder is tested
 * apart, on real folders.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/ProgramFolders.h"
#include "platform/TConsoleApplication.h"
#include "support/TempFolder.h"

namespace {

TEST(IsInSystemFolder, AFolderInsideASystemFolderIsInstalledAnyOtherIsNot) {
    // The entries come with and without a final slash, and both have to match whole path parts:
    // "/opt" covers "/opt/tersify/bin/" but not "/optional/", and "/usr/" covers "/usr" but not
    // "/usrx/bin/".
    const std::vector<std::string> system = {"/usr/", "/opt", "/home/u/prefix/"};
    struct {
        const char* folder;
        bool expect;
    } cases[] = {
        {"/usr/bin/", true},
        {"/usr/local/bin/", true},
        {"/usr", true},
        {"/opt/tersify/bin/", true},
        {"/home/u/prefix/bin/", true},
        {"/usrx/bin/", false},
        {"/optional/", false},
        {"/home/u/tersify/", false},
        {"/tmp/build/", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(IsInSystemFolder(c.folder, system), c.expect);
    }
    // An empty entry is a prefix of every path, so a plain prefix comparison would call every
    // program installed.
    EXPECT_FALSE(IsInSystemFolder("/usr/bin/", {""})) << "an unknown folder is no system folder";
}

TEST(ChooseProgramFolders, PortableKeepsEverythingBesideTheProgramInstalledUsesTheUsersFolders) {
    struct {
        const char* name;
        const char* programFolder;
        const char* xdgConfigHome;
        const char* home;
        TProgramFolders expect;
    } cases[] = {
        {"a copy of its own",
         "/home/u/t/",
         "/x/config",
         "/home/u",
         {"/home/u/t/", "/home/u/t/", false}},
        {"installed, XDG_CONFIG_HOME set",
         "/usr/bin/",
         "/x/config",
         "/home/u",
         {"/x/config/tersify/", "/work/here/", true}},
        {"installed, XDG_CONFIG_HOME with a trailing slash",
         "/usr/bin/",
         "/x/config/",
         "/home/u",
         {"/x/config/tersify/", "/work/here/", true}},
        {"installed, XDG_CONFIG_HOME unset",
         "/opt/t/",
         "",
         "/home/u",
         {"/home/u/.config/tersify/", "/work/here/", true}},
        {"installed, XDG_CONFIG_HOME relative (invalid, ignored)",
         "/usr/bin/",
         "config",
         "/home/u",
         {"/home/u/.config/tersify/", "/work/here/", true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The current folder goes in without a final slash and comes out as "/work/here/". For
        // "/usr/bin/" with "/x/config", the settings become "/x/config/tersify/"; with the
        // relative "config" they fall back to "/home/u/.config/tersify/".
        const TProgramFolders folders = ChooseProgramFolders(
            {c.programFolder, {"/usr/", "/opt/"}, c.xdgConfigHome, c.home, "/work/here"});
        EXPECT_EQ(folders.Settings, c.expect.Settings);
        EXPECT_EQ(folders.Work, c.expect.Work);
        EXPECT_EQ(folders.Installed, c.expect.Installed);
    }
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change, because setenv and unsetenv may invalidate
        // the pointer that getenv returned.
        if (const char* old = std::getenv(name))
            old_ = old;
        // A null value removes the variable, which is not the same as setting it to an empty
        // string.
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment() {
        // An empty optional means the variable did not exist, so it is removed again. One that was
        // set but empty gets its empty value back.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the string literals used
    // here do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ReadFolderFacts, KnowsTheSystemFoldersAndReadsTheEnvironment) {
    TempFolder folder;
    ScopedEnvironment xdg("XDG_CONFIG_HOME", "/x/config");
    ScopedEnvironment home("HOME", "/home/someone");
    TFolderFacts facts = ReadFolderFacts(folder.File("tersify"));
    EXPECT_EQ(facts.ProgramFolder, folder.Path() + "/");
    EXPECT_TRUE(IsInSystemFolder("/usr/bin/", facts.SystemFolders));
    EXPECT_TRUE(IsInSystemFolder("/opt/tersify/", facts.SystemFolders));
    EXPECT_TRUE(IsInSystemFolder(TERSIFY_TEST_INSTALL_PREFIX "/bin/", facts.SystemFolders));
    EXPECT_FALSE(IsInSystemFolder(facts.ProgramFolder, facts.SystemFolders));
    EXPECT_EQ(facts.ConfigHome, "/x/config");
    EXPECT_EQ(facts.Home, "/home/someone");
    EXPECT_EQ(facts.CurrentFolder, std::filesystem::current_path().string());

    // These stack on the two objects above. Destruction runs in reverse, so "/x/config" returns
    // first and then the value from before the test.
    ScopedEnvironment noXdg("XDG_CONFIG_HOME", nullptr);
    ScopedEnvironment noHome("HOME", nullptr);
    facts = ReadFolderFacts(folder.File("tersify"));
    EXPECT_EQ(facts.ConfigHome, "");
    EXPECT_FALSE(facts.Home.empty()) << "the user database still knows the home folder";
}

// Root may write every folder; where the program lives decides, so root and a user agree.
TEST(TApplicationFolders, WhereTheProgramLivesDecidesNotWhetherItsFolderIsWritable) {
    TempFolder folder;
    ScopedEnvironment xdg("XDG_CONFIG_HOME", folder.File("config").c_str());
    ASSERT_EQ(chmod(folder.Path().c_str(), 0555), 0);
    // The object is built while the folder is read-only; write access returns before the checks.
    const TConsoleApplication portable(folder.File("tersify"), {});
    chmod(folder.Path().c_str(), 0755);
    EXPECT_EQ(portable.Folders().Settings, folder.Path() + "/");
    EXPECT_FALSE(portable.Folders().Installed) << "a read-only copy of its own stays portable";

    // The program path is an argument, so the test can pose as an installed program without
    // running from "/usr/bin".
    const TConsoleApplication installed("/usr/bin/tersify", {});
    EXPECT_EQ(installed.Folders().Settings, folder.File("config/tersify/"));
    EXPECT_EQ(installed.Folders().Work, std::filesystem::current_path().string() + "/");
    EXPECT_TRUE(installed.Folders().Installed);
}

TEST(EnsureFolder, CreatesTheFolderAndItsParentsForTheUserOnly) {
    TempFolder folder;
    // Neither "config" nor "tersify" exists yet, so both have to be created by the one call.
    const std::string settings = folder.File("config/tersify/");
    EXPECT_TRUE(EnsureFolder(settings));
    EXPECT_TRUE(std::filesystem::is_directory(settings));
    // The mask drops the file type's neighbours and keeps the permission bits, which must be
    // exactly 0700.
    EXPECT_EQ(std::filesystem::status(settings).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    EXPECT_TRUE(EnsureFolder(settings)) << "an existing folder is fine";

    // A regular file stands where a parent folder is needed. The call has to answer false, not
    // throw.
    folder.Write("file", "x");
    EXPECT_FALSE(EnsureFolder(folder.File("file/sub/")));
}

} // namespace
