#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/BatchMode.h"
#include "app/Tersify_texts.h"
#include "platform/TConsoleDialogs.h"
#include "support/FailingFileSystem.h"
#include "support/FakeApplication.h"
#include "support/TempFolder.h"

namespace {

constexpr const char* kTable = "[LongStrings]\r\nCustomerAddress = CustAddr\r\n";
constexpr const char* kScript = "SELECT \"CustomerAddress\" FROM t;\r\n";
constexpr const char* kConverted =
    "SELECT \"CustAddr\" /* shortened from - CustomerAddress */ FROM t;\r\n";

// A program in a fresh folder with a script and a translate table beside it, run in batch mode
// with its console output caught.
class BatchModeTest : public testing::Test {
protected:
    BatchModeTest() {
        folder.Write("in.sql", kScript);
        folder.Write("table.ini", kTable);
    }
    int Run(std::vector<std::string> arguments) {
        application.SetArguments(std::move(arguments));
        return RunBatch(platform);
    }
    std::string File(const char* name) const { return folder.File(name); }

    TempFolder folder;
    FakeApplication application{folder.File("tersify")};
    std::ostringstream out;
    std::ostringstream err;
    TConsoleDialogs dialogs{out, err};
    FailingFileSystem files;
    TPlatform platform{files, dialogs, application};
};

std::string HelpOnConsole() {
    std::string help;
    for (std::string_view line : TersifyTexts::kCmdLineHelp)
        help += std::string(line) + "\n";
    return help;
}

} // namespace

TEST(IsBatchRun, TheQuietOptionWithTheSameCutAndLookupAsTheIniComponent) {
    struct {
        std::vector<std::string> arguments;
        bool expect;
    } cases[] = {
        {{}, false},
        {{"/q"}, true},
        {{"/Q"}, true},
        {{"/ini", "a.ini", "/i", "/data/in.sql", "/q"}, true},
        {{"/q=yes"}, true},
        {{"/q="}, false},
        {{"/i", "/data/q"}, false},
        {{"q"}, false},
        {{"/quiet"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        EXPECT_EQ(IsBatchRun(FakeApplication("tersify", c.arguments)), c.expect);
    }
}

TEST(IsBatchRun, ARawCommandLineIsCutAsOneString) {
    struct {
        const char* raw;
        bool expect;
    } cases[] = {
        {"C:\\Programs\\tersify.exe /i C:\\data\\q", false},
        {"\"C:\\My Programs\\tersify.exe\" /i \"in file.sql\"/q", true},
        {"tersify.exe /i C:/data/q", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        FakeApplication application("tersify", {"/q"});
        application.SetRawCommandLine(c.raw);
        EXPECT_EQ(IsBatchRun(application), c.expect);
    }
}

TEST_F(BatchModeTest, ConvertsAndWritesTheOutputFileKeepingABackupOfAnOldOne) {
    EXPECT_EQ(Run({"/ini", File("table.ini"), "/i", File("in.sql"), "/o", File("out.sql"), "/q"}),
              kBatchWritten);
    EXPECT_EQ(folder.Read("out.sql"), kConverted);
    EXPECT_EQ(folder.Read("in.sql"), kScript);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "");

    folder.Write("out.sql", "older");
    FakeApplication again(File("tersify"), application.Arguments());
    TPlatform second{files, dialogs, again};
    EXPECT_EQ(RunBatch(second), kBatchWritten);
    EXPECT_EQ(folder.Read("out.sql"), kConverted);
    EXPECT_EQ(folder.Read("out.bak"), "older");
    EXPECT_EQ(folder.Names(),
              (std::vector<std::string>{"in.sql", "out.bak", "out.sql", "table.ini"}));
}

TEST_F(BatchModeTest, TheDefaultIniFileBesideTheProgramServesWithoutTheIniOption) {
    folder.Write("tersify.ini", kTable);
    EXPECT_EQ(Run({"/i", File("in.sql"), "/o", File("out.sql"), "/q"}), kBatchWritten);
    EXPECT_EQ(folder.Read("out.sql"), kConverted);
}

TEST_F(BatchModeTest, InstalledTheDefaultTableIsTheUsersAndABareOutputNameLandsInTheWorkFolder) {
    folder.Write("config/tersify/tersify.ini", kTable);
    folder.Write("work/.keep", "");
    application.SetFolders({folder.File("config/tersify/"), folder.File("work/"), true});
    EXPECT_EQ(Run({"/i", File("in.sql"), "/o", "out.sql", "/q"}), kBatchWritten) << err.str();
    EXPECT_EQ(folder.Read("work/out.sql"), kConverted);
    EXPECT_FALSE(folder.Exists("out.sql"));
}

TEST_F(BatchModeTest, AMissingInputStopsTheRunWithAMessageNamingItAndWritesNothing) {
    struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {"no /i",
         {"/ini", File("table.ini"), "/o", File("out.sql"), "/q"},
         "no input file: give /i filename\n"},
        {"/i names no file",
         {"/ini", File("table.ini"), "/i", File("none.sql"), "/o", File("out.sql"), "/q"},
         "input file not found: " + File("none.sql") + "\n"},
        {"/ini names no file",
         {"/ini", File("none.ini"), "/i", File("in.sql"), "/o", File("out.sql"), "/q"},
         "ini file not found: " + File("none.ini") + "\n"},
        {"no default ini file",
         {"/i", File("in.sql"), "/o", File("out.sql"), "/q"},
         "ini file not found: " + File("tersify.ini") + "\n"},
        {"no /o",
         {"/ini", File("table.ini"), "/i", File("in.sql"), "/q"},
         "no output file: give /o filename\n"},
        {"everything missing",
         {"/ini", File("none.ini"), "/q"},
         "no input file: give /i filename\nini file not found: " + File("none.ini") +
             "\nno output file: give /o filename\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        err.str("");
        out.str("");
        FakeApplication app(File("tersify"), c.arguments);
        TPlatform p{files, dialogs, app};
        EXPECT_EQ(RunBatch(p), kBatchError);
        EXPECT_EQ(err.str(), c.message);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"in.sql", "table.ini"}));
    }
}

TEST_F(BatchModeTest, HelpGoesToStandardOutputAndTellsWhetherItWasAskedFor) {
    struct {
        const char* name;
        std::vector<std::string> arguments;
        int status;
    } cases[] = {
        {"asked for", {"/q", "/?"}, kBatchWritten},
        {"option not allowed", {"/q", "/x"}, kBatchBadOption},
        {"allowed letters, not an allowed option", {"/q", "/n"}, kBatchBadOption},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        err.str("");
        out.str("");
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(),
                         {"/ini", File("table.ini"), "/i", File("in.sql"), "/o", File("out.sql")});
        FakeApplication app(File("tersify"), arguments);
        TPlatform p{files, dialogs, app};
        EXPECT_EQ(RunBatch(p), c.status);
        EXPECT_EQ(out.str(), HelpOnConsole());
        EXPECT_EQ(err.str(), "");
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"in.sql", "table.ini"}));
    }
}

TEST_F(BatchModeTest, AFailedWriteIsAnErrorAndLeavesTheOldOutputInPlace) {
    folder.Write("out.sql", "older");
    files.Fail(FailingFileSystem::Operation::MoveTo, File("out.sql"), EACCES);
    EXPECT_EQ(Run({"/ini", File("table.ini"), "/i", File("in.sql"), "/o", File("out.sql"), "/q"}),
              kBatchError);
    EXPECT_NE(err.str(), "");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(folder.Read(folder.Exists("out.sql") ? "out.sql" : "out.bak"), "older")
        << "the old script survives as the file or as its backup";
}

TEST_F(BatchModeTest, AnUnreadableInputIsAnErrorEvenThoughItExists) {
    files.Fail(FailingFileSystem::Operation::Read, File("in.sql"), EACCES);
    EXPECT_EQ(Run({"/ini", File("table.ini"), "/i", File("in.sql"), "/o", File("out.sql"), "/q"}),
              kBatchError);
    EXPECT_NE(err.str().find(File("in.sql")), std::string::npos) << err.str();
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"in.sql", "table.ini"}));
}
