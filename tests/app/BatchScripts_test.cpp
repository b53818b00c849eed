/*
 * Runs the batch side of the program as a command line would and compares exit status, files
 * written and text on both output streams. The first test checks how the inputs are picked out of
 * the options; the others share a fixture that fills a temporary folder with a table and some
 * scripts, and then call RunBatch through its Run helper. Conversion, check, suggestion and
 * restore are covered in turn. Since Run clears the captured streams, what a test reads from them
 * belongs to its latest run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/BatchMode.h"
#include "app/BatchScripts.h"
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
// The table's short name stands in the script already: the check counts a clash.
constexpr const char* kClashing = "SELECT CustAddr, CustomerAddress FROM t;\r\n";

// A folder of migrations, a nested folder, a file that is no script and a table, run in batch
// mode with the console caught.
class BatchScriptsTest : public testing::Test {
protected:
    // V2 is written before V1 so that a result in sorted order cannot come from the order of
    // creation. notes.txt holds the same text as the scripts: if a folder run took it as input, it
    // would turn up as one more output file. The folder "my dir" lies outside mig and so takes no
    // part in the runs over mig.
    BatchScriptsTest() {
        folder.Write("table.ini", kTable);
        folder.Write("mig/V2__b.sql", kScript);
        folder.Write("mig/V1__a.sql", kScript);
        folder.Write("mig/sub/V3.sql", kScript);
        folder.Write("mig/notes.txt", kScript);
        folder.Write("my dir/x y.sql", kScript);
    }
    // Both streams are emptied first, so a test with several runs must look at out and err before
    // it calls this again. The application lives for one call, while the file system and the
    // dialogs are the fixture's and last for the whole test.
    int Run(std::vector<std::string> arguments) {
        out.str("");
        err.str("");
        FakeApplication application(folder.File("tersify"), std::move(arguments));
        TPlatform platform{files, dialogs, application};
        return RunBatch(platform);
    }
    std::string File(const char* name) const { return folder.File(name); }

    TempFolder folder;
    std::ostringstream out;
    std::ostringstream err;
    // Built from out and err, and members are initialised in the order they are declared, so the
    // two streams must stay above this line.
    TConsoleDialogs dialogs{out, err};
    FailingFileSystem files;
};

} // namespace

// A case fills either the argument list or the raw command line. In the raw form the first word is
// the program's own name and is no input, and the quotes around a path with a blank are dropped.
// The inputs run from /i up to the next option, yet "/data/d.sql" and "/in.sql" count as paths
// although they too begin with a slash.
TEST(GivenInputs, EachPathWholeOnAnArgumentListAndOnARawCommandLine) {
    struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string raw;
        std::vector<std::string> expected;
    } cases[] = {
        {"one file", {"/i", "a.sql", "/q"}, "", {"a.sql"}},
        {"several",
         {"/i", "a.sql", "b dir/c.sql", "/data/d.sql", "/o", "out"},
         "",
         {"a.sql", "b dir/c.sql", "/data/d.sql"}},
        {"a path from the root right after /i",
         {"/i", "/in.sql", "x.sql"},
         "",
         {"/in.sql", "x.sql"}},
        {"standard input", {"/i", "-", "/o", "-"}, "", {"-"}},
        {"the last /i counts", {"/i", "a.sql", "/i", "b.sql"}, "", {"b.sql"}},
        {"a value in the option's own argument, an empty argument passed over",
         {"/i=a.sql", "", "b.sql"},
         "",
         {"a.sql", "b.sql"}},
        {"raw, quoted piece kept whole",
         {},
         "tersify.exe /i a.sql \"my dir\\b.sql\" /q",
         {"a.sql", "my dir\\b.sql"}},
        {"none", {"/q"}, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeApplication application("tersify", c.arguments);
        application.SetRawCommandLine(c.raw);
        const TOptionNames options{TersifyTexts::kCmdLineParms, TersifyTexts::kCmdLineFileParms};
        EXPECT_EQ(GivenInputs(CommandLineOptions(application, options)), c.expected);
    }
}

// One bad input does not stop the others: the status becomes kBatchError, but the good scripts are
// still written. With /strict the same mixture writes nothing. A folder input keeps its subfolders
// below out/, as in "sub/V3.sql", whereas a file named directly lands at the top, so "my dir/x
// y.sql" becomes "x y.sql".
TEST_F(BatchScriptsTest, FoldersAndPatternsConvertEachScriptIntoTheOutputFolder) {
    struct {
        const char* name;
        std::vector<std::string> inputs;
        std::vector<std::string> extra;
        int status;
        std::vector<std::string> written; // under out/
        std::string errorHas;             // empty: nothing on standard error
    } cases[] = {
        {"a folder, nested folders too",
         {File("mig")},
         {},
         kBatchWritten,
         {"V1__a.sql", "V2__b.sql", "sub/V3.sql"},
         ""},
        {"a pattern", {File("mig") + "/V*.sql"}, {}, kBatchWritten, {"V1__a.sql", "V2__b.sql"}, ""},
        {"strict, every script clean",
         {File("mig")},
         {"/strict"},
         kBatchWritten,
         {"V1__a.sql", "V2__b.sql", "sub/V3.sql"},
         ""},
        {"several files, a path with blanks",
         {File("mig/V1__a.sql"), File("my dir/x y.sql")},
         {},
         kBatchWritten,
         {"V1__a.sql", "x y.sql"},
         ""},
        {"a failing input among good ones",
         {File("mig/V1__a.sql"), File("missing.sql")},
         {},
         kBatchError,
         {"V1__a.sql"},
         "input file not found: " + File("missing.sql")},
        {"a pattern that matches nothing",
         {File("mig/W*.sql"), File("mig/V2__b.sql")},
         {},
         kBatchError,
         {"V2__b.sql"},
         "no file matches"},
        {"strict with a failing input writes nothing",
         {File("mig/V1__a.sql"), File("missing.sql")},
         {"/strict"},
         kBatchError,
         {},
         "input file not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, files left by the case before would be counted as written by this one.
        std::filesystem::remove_all(File("out"));
        std::vector<std::string> arguments{"/ini", File("table.ini"), "/i"};
        arguments.insert(arguments.end(), c.inputs.begin(), c.inputs.end());
        // /o must follow the inputs directly, because it is the next option that ends the list
        // after /i.
        arguments.insert(arguments.end(), {"/o", File("out"), "/q"});
        arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(Run(arguments), c.status);
        if (c.errorHas.empty())
            EXPECT_EQ(err.str(), "");
        else
            EXPECT_NE(err.str().find(c.errorHas), std::string::npos) << err.str();
        // A strict run that fails leaves no output folder, and the directory iterator throws on a
        // folder that does not exist, hence the test for existence before the loop.
        std::vector<std::string> written;
        if (std::filesystem::exists(File("out")))
            for (const auto& entry : std::filesystem::recursive_directory_iterator(File("out")))
                if (entry.is_regular_file()) {
                    // The generic form has forward slashes on every platform, so the result
                    // compares equal to "sub/V3.sql" on Windows as well.
                    written.push_back(
                        entry.path().lexically_relative(File("out")).generic_string());
                    // The scripts used here have the same text, so one expected conversion serves
                    // whichever file is found.
                    EXPECT_EQ(folder.Read("out/" + written.back()), kConverted);
                }
        // The iterator visits entries in no specified order.
        std::sort(written.begin(), written.end());
        EXPECT_EQ(written, c.written);
    }
}

// V1 keeps its clean text, so the clash first stands in V2. Its place is 1:8 because "SELECT "
// takes seven characters. V3 has the same clash, but the scripts are checked as one and the count
// stays at one error.
TEST_F(BatchScriptsTest, CheckAndStrictCountAClashInAnyScript) {
    folder.Write("mig/V2__b.sql", kClashing);
    folder.Write("mig/sub/V3.sql", kClashing);
    EXPECT_EQ(Run({"/ini", File("table.ini"), "/i", File("mig"), "/check"}), kBatchCheckErrors);
    // The scripts checked as one, in their sorted order: the clash where it first stands, a
    // dialect line for each script, then the counts.
    const auto shown = [&](const char* name) {
        // The messages show paths with the platform's own separator, so the expected ones are
        // turned to it too.
        return std::filesystem::path(File("mig") + name).make_preferred().string();
    };
    EXPECT_EQ(out.str(), shown("/V2__b.sql") +
                             ": clash 1:8 short name CustAddr for CUSTOMERADDRESS is already the "
                             "name CustAddr in the script\n" +
                             shown("/V1__a.sql") + ": dialect standard (auto)\n" +
                             shown("/V2__b.sql") + ": dialect standard (auto)\n" +
                             shown("/sub/V3.sql") + ": dialect standard (auto)\n" +
                             "1 error, 0 warnings\n");

    // A short name standing in one script clashes with the long name only another one holds.
    folder.Write("other/a.sql", kScript);
    // This script lacks the long name, and a.sql lacks the short one. Checked one by one neither
    // would clash, and the entry would look unused for b.sql; the absence of "unused" below shows
    // that the names of both scripts are pooled.
    folder.Write("other/b.sql", "SELECT CustAddr FROM t;\r\n");
    EXPECT_EQ(Run({"/ini", File("table.ini"), "/i", File("other"), "/check"}), kBatchCheckErrors);
    EXPECT_NE(out.str().find("b.sql: clash 1:8"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("unused"), std::string::npos) << out.str();

    // /strict refuses the whole set: V1 has no clash of its own, yet not even the output folder is
    // made. The clash is still told on standard error in spite of /q.
    EXPECT_EQ(
        Run({"/ini", File("table.ini"), "/i", File("mig"), "/o", File("out"), "/q", "/strict"}),
        kBatchCheckErrors);
    EXPECT_FALSE(folder.Exists("out"));
    EXPECT_NE(err.str().find("V2__b.sql: clash"), std::string::npos) << err.str();
}

// The two names have 37 and 40 characters and no entry in the table. The first stands in both
// scripts and must be proposed once, which makes three lines in all: one comment line and two
// proposals.
TEST_F(BatchScriptsTest, SuggestProposesOnceForTheLongNamesOfAllScripts) {
    folder.Write("mig/V1__a.sql", "SELECT VeryLongColumnNameThatNeedsShortening FROM t;");
    folder.Write("mig/V2__b.sql", "SELECT VeryLongColumnNameThatNeedsShortening, "
                                  "AnotherLongColumnNameThatNeedsShortening FROM t;");
    EXPECT_EQ(Run({"/ini", File("table.ini"), "/i", File("mig"), "/suggest"}), kBatchWritten);
    const std::string lines = out.str();
    // The abbreviations' comment line, then one proposal a name.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 3) << lines;
    EXPECT_NE(lines.find("AnotherLongColumnNameThatNeedsShortening"), std::string::npos);
}

// The restore reads each script by the dialect its conversion read it by: the one the script's
// marks choose, or the one the table names.
TEST_F(BatchScriptsTest, RestoreReadsEachScriptByItsDialect) {
    // The backquotes and the backslash before a quote are MySQL's way of writing. Read as standard
    // SQL, the first string would end right after the backslash, and the rest of the line would be
    // cut into the wrong pieces.
    folder.Write("mysql/dump.sql", "INSERT INTO `t` VALUES ('CustomerAddress\\'s x', 'it\\'s');\n");
    // Standard SQL ends the quoted name at the second quote, which leaves CustomerAddress as a
    // bare word. MySQL takes \" as an escaped quote, so the word lies inside one string. Nothing
    // else in the script tells the two readings apart.
    folder.Write("mysql/unmarked.sql", "SELECT \"x\\\" CustomerAddress y\" FROM t;\n");
    folder.Write("mysql.ini", std::string("[General]\r\ndialect = mysql\r\n") + kTable);
    for (const char* table : {"table.ini", "mysql.ini"}) {
        SCOPED_TRACE(table);
        // The second table writes to the same two folders as the first. A run that fails must
        // therefore end the test, or the comparisons below could pass on files left from the first
        // round.
        ASSERT_EQ(Run({"/ini", File(table), "/i", File("mysql"), "/o", File("short"), "/q"}),
                  kBatchWritten);
        ASSERT_EQ(Run({"/ini", File(table), "/i", File("short"), "/o", File("back"), "/restore"}),
                  kBatchWritten);
        EXPECT_EQ(folder.Read("back/dump.sql"), folder.Read("mysql/dump.sql"));
        // Without marks: standard SQL by the first table, MySQL by the second.
        EXPECT_EQ(folder.Read("back/unmarked.sql"), folder.Read("mysql/unmarked.sql"));
        EXPECT_EQ(err.str().find(": kept "), std::string::npos) << err.str();
    }
}

TEST_F(BatchScriptsTest, RestoreGivesTheConvertedScriptsBackAndNamesWhatItKept) {
    ASSERT_EQ(Run({"/ini", File("table.ini"), "/i", File("mig"), "/o", File("short"), "/q"}),
              kBatchWritten);
    // Without the table; the script holds whole names only.
    EXPECT_EQ(Run({"/i", File("short"), "/o", File("back"), "/restore"}), kBatchWritten);
    EXPECT_EQ(folder.Read("back/V1__a.sql"), kScript);
    EXPECT_EQ(folder.Read("back/sub/V3.sql"), kScript);

    // "SELECT ( " takes nine characters, so the comment starts at 1:10. Before it stands a
    // parenthesis and no name that could be replaced, so the restore leaves the script as it is
    // and reports the comment.
    folder.Write("edited.sql", "SELECT ( /* shortened from - CustomerAddress */) FROM t;\n");
    // With a single file as input, /o names the output file itself and not a folder.
    EXPECT_EQ(Run({"/i", File("edited.sql"), "/o", File("edited_back.sql"), "/restore"}),
              kBatchWritten);
    EXPECT_EQ(folder.Read("edited_back.sql"), folder.Read("edited.sql"));
    // A comment that was kept does not change the status: the run still counts as written, and the
    // reader learns of it from these two lines.
    EXPECT_EQ(err.str(), File("edited.sql") +
                             ": kept 1:10 no short name before the comment for CustomerAddress\n" +
                             File("edited.sql") + ": 0 names restored, 1 comment kept\n");
}
