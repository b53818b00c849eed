/*
 * Runs batch mode end to end and compares exit status, console text and the files left in the
 * folder with what is expected. The ReadStartRequest tests cover the decision whether a command
 * line means batch or help; the others call RunBatch on a platform made of a file system, console
 * dialogs and an application that holds the arguments. The fixture gives each test a fresh folder
 * with a script and a table, and a file system in which failures can be planted before the run.
 * Streams and folder last for the whole test, so loops over cases clear or rewrite what the
 * previous case left.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "app/BatchMode.h"
#include "app/TMemoryEditorFactory.h"
#include "app/Tersify_frm.h"
#include "app/Tersify_texts.h"
#include "components/kxFileSave.h"
#include "platform/TConsoleDialogs.h"
#include "support/FailingFileSystem.h"
#include "support/FakeApplication.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

namespace {

#ifdef _WIN32
const std::string kLengthUnits = "characters"; // the system counts UTF-16 units
#else
// The overlong name in the tests is 300 ASCII letters, which makes 300 bytes and 300 UTF-16 units
// alike, so the expected message differs between systems in this word alone.
const std::string kLengthUnits = "bytes";
#endif
// With kScript this table gives a check of 0 errors and 0 warnings: its one entry occurs in the
// script, and CustAddr is not a name there already. Tests that expect an empty standard error
// after /q depend on that.
constexpr const char* kTable = "[LongStrings]\r\nCustomerAddress = CustAddr\r\n";
constexpr const char* kScript = "SELECT \"CustomerAddress\" FROM t;\r\n";
// The quotes stay around the short name and the comment with the long name follows the closing
// quote; inside the quotes it would become part of the name. The CR LF of the script is kept.
constexpr const char* kConverted =
    "SELECT \"CustAddr\" /* shortened from - CustomerAddress */ FROM t;\r\n";

// A program in a fresh folder with a script and a translate table beside it, run in batch mode
// with its console output caught.
class BatchModeTest : public testing::Test {
protected:
    // The body runs after the members below are built, so the folder exists by now. Tests that
    // need another script or table write over these two files before they call Run.
    BatchModeTest() {
        folder.Write("in.sql", kScript);
        folder.Write("table.ini", kTable);
    }
    // Replaces the arguments of the shared application and runs once. It does not clear out or
    // err, so a test that calls it repeatedly has to empty the stream it compares, or it would see
    // the text of earlier runs too. The arguments leave out the program's own name.
    int Run(std::vector<std::string> arguments) {
        application.SetArguments(std::move(arguments));
        return RunBatch(platform);
    }
    std::string File(const char* name) const { return folder.File(name); }

    // Members are built in the order of declaration: application needs the folder's path, dialogs
    // needs the two streams, and platform needs files, dialogs and application. Moving one of them
    // above what it uses would hand over an object not yet built.
    TempFolder folder;
    // The program's path lies in the folder though no such file is written here. It decides where
    // the default ini file is looked for: File("tersify.ini").
    FakeApplication application{folder.File("tersify")};
    std::ostringstream out;
    std::ostringstream err;
    TConsoleDialogs dialogs{out, err};
    FailingFileSystem files;
    TPlatform platform{files, dialogs, application};
};

// Ends each line with a line feed, the last one included, so that the result can be compared with
// the whole of standard output and any extra text there fails the test.
std::string HelpOnConsole() {
    std::string help;
    for (std::string_view line : TersifyTexts::kCmdLineHelp)
        help += std::string(line) + "\n";
    return help;
}

} // namespace

// An option counts only by its whole name, in either case: /Q and /SUGGEST start a batch, /quiet
// and /checks do not, nor does /strict by itself. A value that looks like a path is not cut into
// options, so "/i", "/data/q" is no /q, but in "/o", "/q" the second argument is an option and not
// the value of /o. An explicit value has to be non-empty: /q=yes counts, /q= does not.
TEST(ReadStartRequest, BatchAndHelpWithTheSameCutAndLookupAsTheIniComponent) {
    struct {
        std::vector<std::string> arguments;
        bool expect;
        // Rows that leave this out expect no help. Help and batch are independent answers: "/q",
        // "/?" sets both.
        bool help = false;
    } cases[] = {
        {{"/?"}, false, true},
        {{"/q", "/?"}, true, true},
        {{"/i", "/data/?"}, false},
        {{}, false},
        {{"/q"}, true},
        {{"/Q"}, true},
        {{"/ini", "a.ini", "/i", "/data/in.sql", "/q"}, true},
        {{"/q=yes"}, true},
        {{"/q="}, false},
        {{"/i", "/data/q"}, false},
        {{"/o", "/q"}, true},
        {{"/o", "/out.sql"}, false},
        {{"q"}, false},
        {{"/quiet"}, false},
        {{"/check"}, true},
        {{"/SUGGEST"}, true},
        {{"/strict"}, false},
        {{"/checks"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const TStartRequest request = ReadStartRequest(FakeApplication("tersify", c.arguments));
        EXPECT_EQ(request.Batch, c.expect);
        EXPECT_EQ(request.Help, c.help);
    }
}

// In one uncut string a slash starts an option even inside a word. So "/i C:/data/q" holds a /q
// here, while the same kind of path as a separate argument does not. Backslashes do not have that
// effect, and an option may follow a closing quote without a space, as in "in file.sql"/q.
TEST(ReadStartRequest, ARawCommandLineIsCutAsOneString) {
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
        // The separate arguments say /q, which alone would mean batch. The first row expects
        // false, so it passes only if the raw command line takes precedence over them.
        FakeApplication application("tersify", {"/q"});
        application.SetRawCommandLine(c.raw);
        EXPECT_EQ(ReadStartRequest(application).Batch, c.expect);
    }
}

TEST_F(BatchModeTest, ConvertsAndWritesTheOutputFileKeepingABackupOfAnOldOne) {
    EXPECT_EQ(Run({"/ini", File("table.ini"), "/i", File("in.sql"), "/o", File("out.sql"), "/q"}),
              kBatchWritten);
    EXPECT_EQ(folder.Read("out.sql"), kConverted);
    EXPECT_EQ(folder.Read("in.sql"), kScript);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "");

    // Text unlike the first run's output makes the backup recognisable: had the first output been
    // left in place, out.bak would equal the new out.sql and show nothing.
    folder.Write("out.sql", "older");
    // Takes over the arguments of the first run, so the second differs from it only in the old
    // output that is now in the way.
    FakeApplication again(File("tersify"), application.Arguments());
    TPlatform second{files, dialogs, again};
    EXPECT_EQ(RunBatch(second), kBatchWritten);
    EXPECT_EQ(folder.Read("out.sql"), kConverted);
    // The backup's name replaces the extension, out.sql to out.bak, and does not append to it. The
    // refusal of an output whose backup is the script rests on the same rule.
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
    // The file is of no interest itself; writing it makes the work folder exist before the run has
    // to put the output there.
    folder.Write("work/.keep", "");
    // After this call the default table comes from the first folder and a bare output name goes to
    // the second, where otherwise both would be beside the program.
    application.SetFolders({folder.File("config/tersify/"), folder.File("work/"), true});
    EXPECT_EQ(Run({"/i", File("in.sql"), "/o", "out.sql", "/q"}), kBatchWritten) << err.str();
    EXPECT_EQ(folder.Read("work/out.sql"), kConverted);
    EXPECT_FALSE(folder.Exists("out.sql"));
}

// The run gathers what is missing before it stops: a command line with several gaps gets one
// message for each, in the order input, ini file, output. An option followed directly by another
// option has no value, and that has its own wording, different from the option being absent.
TEST_F(BatchModeTest, AMissingInputStopsTheRunWithAMessageNamingItAndWritesNothing) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string message;
    };
    std::vector<Case> cases = {
        {"no /i",
         {"/ini", File("table.ini"), "/o", File("out.sql"), "/q"},
         "no input file: give /i filename\n"},
        {"/i names no file",
         {"/ini", File("table.ini"), "/i", File("none.sql"), "/o", File("out.sql"), "/q"},
         "input file not found: " + File("none.sql") + "\n"},
        {"/ini names no file",
         {"/ini", File("none.ini"), "/i", File("in.sql"), "/o", File("out.sql"), "/q"},
         "ini file not found: " + File("none.ini") + "\n"},
        {"/i names a file the system cannot name",
         {"/ini", File("table.ini"), "/i", File(std::string(300, 'x').c_str()), "/o",
          File("out.sql"), "/q"},
         "input file name too long: " + File(std::string(300, 'x').c_str()) + " (a name of 300 " +
             kLengthUnits + ", over the 255 a name may have)\n"},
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
        {"/o without a value",
         {"/ini", File("table.ini"), "/i", File("in.sql"), "/o", "/q"},
         "no value for /o: give /o filename\n"},
        {"/i and /ini without a value",
         {"/i", "/ini", "/o", File("out.sql"), "/q"},
         "no value for /i: give /i filename\nno value for /ini: give /ini filename\n"},
    };
    // The expected listing is in alphabetical order, as folder.Names() returns it. It is compared
    // after each case, so an output, backup or temporary file left behind by a refused run shows
    // up as an extra name.
    std::vector<std::string> names = {"in.sql", "table.ini"};
#ifndef _WIN32
    // Windows has no FIFOs in folders; its named pipes live apart.
    cases.push_back({"the script is a FIFO",
                     {"/ini", File("table.ini"), "/i", File("fifo"), "/o", File("out.sql"), "/q"},
                     "Cannot read \"" + File("fifo") + "\": it is a FIFO, not a file\n"});
    // Nothing ever writes to this FIFO, so a plain blocking open for reading would hang the test
    // instead of failing it. ASSERT ends the test here if the FIFO cannot be made, since its case
    // would then meet a missing file and get another message.
    ASSERT_EQ(::mkfifo(File("fifo").c_str(), 0600), 0);
    // The FIFO stays in the folder for all the cases, so it belongs in each listing, and in front,
    // as "fifo" sorts before "in.sql".
    names.insert(names.begin(), "fifo");
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        err.str("");
        out.str("");
        // Each case gets its own application and platform but shares dialogs, which still prints
        // into the fixture's streams; that is why both are emptied above.
        FakeApplication app(File("tersify"), c.arguments);
        TPlatform p{files, dialogs, app};
        EXPECT_EQ(RunBatch(p), kBatchError);
        EXPECT_EQ(err.str(), c.message);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(folder.Names(), names);
    }
}

// An output that is the script's backup, the table or the program would destroy what the run
// reads; the script itself may be converted in place, its backup keeping it.
TEST_F(BatchModeTest, AnOutputThatWouldDestroyAnInputIsRefused) {
    // The program's file has to exist here, so that its unchanged content after the refused runs
    // can be compared.
    folder.Write("tersify", "the program");
    folder.Write("s.bak", kScript);
    // The first row is refused for the backup and not for the output itself: saving s.sql would
    // make s.bak its backup, and s.bak is the script being read. In the last row the output is the
    // bare name "tersify", which becomes the full path beside the program before it is compared,
    // as the message shows.
    const struct {
        const char* name;
        std::string input, output, message;
    } cases[] = {
        {"the output's backup is the script", File("s.bak"), File("s.sql"),
         "Cannot save \"" + File("s.sql") + "\": its backup \"" + File("s.bak") +
             "\" is the script \"" + File("s.bak") + "\"\n"},
        {"the output is the table", File("in.sql"), File("table.ini"),
         "Cannot save \"" + File("table.ini") + "\": it is the ini file \"" + File("table.ini") +
             "\"\n"},
        {"the output is the program", File("in.sql"), "tersify",
         "Cannot save \"" + File("tersify") + "\": it is the program \"" + File("tersify") +
             "\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        err.str("");
        EXPECT_EQ(Run({"/ini", File("table.ini"), "/i", c.input, "/o", c.output, "/q"}),
                  kBatchError);
        EXPECT_EQ(err.str(), c.message);
        EXPECT_EQ(folder.Names(),
                  (std::vector<std::string>{"in.sql", "s.bak", "table.ini", "tersify"}));
        EXPECT_EQ(folder.Read("tersify"), "the program");
        EXPECT_EQ(folder.Read("table.ini"), kTable);
        EXPECT_EQ(folder.Read("s.bak"), kScript);
    }

    // The one overlap that is allowed: input and output are the same file. Its old text moves to
    // in.bak, so the script is not lost, and in.bak is neither the input nor the table.
    FakeApplication inPlace(File("tersify"), {"/ini", File("table.ini"), "/i", File("in.sql"), "/o",
                                              File("in.sql"), "/q"});
    TPlatform p{files, dialogs, inPlace};
    EXPECT_EQ(RunBatch(p), kBatchWritten) << err.str();
    EXPECT_EQ(folder.Read("in.sql"), kConverted);
    EXPECT_EQ(folder.Read("in.bak"), kScript);
}

// Three ways to have nothing usable: an empty section, an entry whose short name differs from the
// long one only in case, and no [LongStrings] section at all. Each is a warning and not an error,
// so the status stays kBatchWritten.
TEST_F(BatchModeTest, ATableWithNothingToConvertIsReportedAndTheOutputStillWritten) {
    for (const char* table :
         {"[LongStrings]\r\n", "[LongStrings]\r\nCustomerAddress = customeraddress\r\n",
          "[General]\r\nmax_len = 31\r\n"}) {
        SCOPED_TRACE(table);
        folder.Write("table.ini", table);
        err.str("");
        EXPECT_EQ(
            Run({"/ini", File("table.ini"), "/i", File("in.sql"), "/o", File("out.sql"), "/q"}),
            kBatchWritten);
        // The comparison covers the whole of standard error, so with such a table the warning
        // stands alone, without the dialect and count lines that end a check's report.
        EXPECT_EQ(err.str(), "warning: the ini file " + File("table.ini") +
                                 " has no usable [LongStrings] entries\n");
        EXPECT_TRUE(folder.Exists("out.sql"));
    }
}

TEST_F(BatchModeTest, CheckAndSuggestPrintWithoutWritingAndStrictStopsTheConversion) {
    // Gives one error and one warning. The short name t is also the table in kScript, where it
    // stands at 1:31: SELECT and a space take columns 1 to 7, the quoted name 8 to 24, a space 25,
    // FROM and a space 26 to 30. UnusedLongName is not in the script, which is only a warning.
    const std::string problems = "[LongStrings]\r\nCustomerAddress = t\r\nUnusedLongName = U\r\n";
    const std::string warningOnly =
        "[LongStrings]\r\nCustomerAddress = CustAddr\r\nUnusedLongName = U\r\n";
    const std::string problemReport =
        "clash 1:31 short name t for CUSTOMERADDRESS is already the name t in the script\n"
        "unused UNUSEDLONGNAME does not occur in the script\n"
        "dialect standard (auto)\n"
        "1 error, 1 warning\n";
    const std::string warningReport = "unused UNUSEDLONGNAME does not occur in the script\n"
                                      "dialect standard (auto)\n0 errors, 1 warning\n";
    // The listings tell whether a conversion took place. The table and script are there in both
    // cases, and out.sql only after a run that wrote.
    const std::vector<std::string> untouched{"in.sql", "table.ini"};
    const std::vector<std::string> written{"in.sql", "out.sql", "table.ini"};
    // What decides is the option, then the kind of finding. /check prints its report to standard
    // output and writes nothing, even next to /q. /q prints the report to standard error and still
    // writes and reports success, unless /strict is given and the report holds an error. Warnings
    // alone leave the status at kBatchWritten in each combination.
    struct {
        const char* name;
        std::string table;
        std::vector<std::string> options;
        int status;
        std::string out, err;
        std::vector<std::string> files;
    } cases[] = {
        {"check, clean table",
         kTable,
         {"/check"},
         kBatchWritten,
         "dialect standard (auto)\n0 errors, 0 warnings\n",
         "",
         untouched},
        {"check, errors", problems, {"/check"}, kBatchCheckErrors, problemReport, "", untouched},
        {"check, warnings only",
         warningOnly,
         {"/check"},
         kBatchWritten,
         warningReport,
         "",
         untouched},
        {"check wins over /q",
         problems,
         {"/check", "/q"},
         kBatchCheckErrors,
         problemReport,
         "",
         untouched},
        {"suggest, nothing to propose", kTable, {"/suggest"}, kBatchWritten, "", "", untouched},
        {"q, problems after writing", problems, {"/q"}, kBatchWritten, "", problemReport, written},
        {"q and strict, errors",
         problems,
         {"/q", "/strict"},
         kBatchCheckErrors,
         "",
         problemReport,
         untouched},
        {"q and strict, warnings only",
         warningOnly,
         {"/q", "/strict"},
         kBatchWritten,
         "",
         warningReport,
         written},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("table.ini", c.table);
        // Removes the output of an earlier case, which would otherwise appear in the listing of a
        // case that must not write. The result is ignored because the file is often not there.
        std::remove(File("out.sql").c_str());
        err.str("");
        out.str("");
        // /o is passed to the /check and /suggest cases as well, so their listings show that a
        // named output is left alone.
        std::vector<std::string> arguments{"/ini", File("table.ini"), "/i", File("in.sql"),
                                           "/o",   File("out.sql")};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        FakeApplication app(File("tersify"), arguments);
        TPlatform p{files, dialogs, app};
        EXPECT_EQ(RunBatch(p), c.status);
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), c.err);
        EXPECT_EQ(folder.Names(), c.files);
    }
}

// Tables with mistakes of their own: each is named by /check, and /strict refuses to convert on
// the errors (exit 3, nothing written) but not on the warnings.
TEST_F(BatchModeTest, TheTablesOwnMistakesAreNamedAndStrictRefusesOnTheErrors) {
    // Longer than the reader's limit of 500 bytes. The row that uses it sets max_len to 1024, the
    // top of its range, so the part that is read stays within max_len and the cut is reported as a
    // mere warning.
    const std::string longValue(600, 'V');
    // Over the reader's limit of 65536 bytes for a line's long name. The report quotes its first
    // 200 bytes and then an ellipsis, written in the expected text as its three UTF-8 bytes.
    const std::string longKey(70000, 'K');
    struct {
        const char* name;
        std::string table;
        std::string line; // a line of the report
        // True means exit status kBatchCheckErrors from both runs and no output from /strict;
        // false means both return kBatchWritten and the output is written.
        bool error;
    } cases[] = {
        {"empty short name", "[LongStrings]\r\nCustomerAddress =\r\n",
         "empty-short CUSTOMERADDRESS has an empty short name: the conversion would delete it",
         true},
        {"chain", "[LongStrings]\r\nCustomerAddress = CustAddress\r\nCustAddress = CA\r\n",
         "chain short name CustAddress for CUSTOMERADDRESS is itself shortened by the entry "
         "CUSTADDRESS = CA, so the name is replaced twice or left long",
         true},
        {"key given twice",
         "[LongStrings]\r\nCustomerAddress = CustAddr\r\n; moved\r\ncustomeraddress = CAddr\r\n",
         "duplicate-key customeraddress is given on line 2 (= CustAddr) and again on line 4 (= "
         "CAddr): the later line counts",
         true},
        {"second = on the line", "[LongStrings]\r\nCustomerAddress=Line = CA\r\n",
         "bad-short short name Line = CA for CUSTOMERADDRESS holds a space and \"=\" (a line is "
         "split at its first \"=\")",
         true},
        {"comment after the value", "[LongStrings]\r\nCustomerAddress = CustAddr ; why\r\n",
         "bad-short short name CustAddr ; why for CUSTOMERADDRESS holds a space and \";\" (a "
         "comment after a value is part of it)",
         true},
        {"control byte",
         "[LongStrings]\r\nCustomerAddress = Cust\x01"
         "Addr\r\n",
         "bad-short short name Cust\\x01Addr for CUSTOMERADDRESS holds a control character "
         "(\\x01)",
         true},
        {"key over the reader's limit",
         "[LongStrings]\r\nCustomerAddress = CustAddr\r\n" + longKey + " = K\r\n",
         "bad-short the long name " + longKey.substr(0, 200) +
             "\xE2\x80\xA6 on line 3 has 70000 bytes, over the reader's limit of 65536 bytes: "
             "the line is left out",
         true},
        {"max_len not a number",
         "[General]\r\nmax_len = 0x20\r\n[LongStrings]\r\nCustomerAddress = CustAddr\r\n",
         "bad-setting [General] max_len is \"0x20\", not a whole number from 1 to 1024; nothing "
         "is converted until it is",
         true},
        {"value cut by the reader",
         "[General]\r\nmax_len = 1024\r\n[LongStrings]\r\nCustomerAddress = " + longValue + "\r\n",
         "value-cut the short name for CustomerAddress on line 4 has 601 bytes, over the "
         "reader's limit of 500 bytes: only " +
             longValue.substr(0, 200) + "\xE2\x80\xA6 is read",
         false},
        {"UTF-16 table", std::string("\xFF\xFE[\0L\0]\0\r\0\n\0", 12),
         "encoding the table is UTF-16 text, which is read as no entries: save it as UTF-8 or "
         "ANSI",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("table.ini", c.table);
        out.str("");
        EXPECT_EQ(Run({"/ini", File("table.ini"), "/i", File("in.sql"), "/check"}),
                  c.error ? kBatchCheckErrors : kBatchWritten);
        // Searches for the line instead of comparing the whole report, which also holds the
        // dialect, the counts and possibly other findings. The added line feed makes sure that the
        // line ends where expected.
        EXPECT_NE(out.str().find(c.line + "\n"), std::string::npos) << out.str();
        // The existence test at the end of the loop is about this case, so an out.sql written by
        // an earlier one has to go first.
        std::remove(File("out.sql").c_str());
        err.str("");
        EXPECT_EQ(Run({"/ini", File("table.ini"), "/i", File("in.sql"), "/o", File("out.sql"), "/q",
                       "/strict"}),
                  c.error ? kBatchCheckErrors : kBatchWritten);
        EXPECT_NE(err.str().find(c.line + "\n"), std::string::npos) << err.str();
        EXPECT_EQ(folder.Exists("out.sql"), !c.error);
    }
}

// Unlike other findings of the check, this one stops a plain /q run without /strict, and with
// kBatchError, not kBatchCheckErrors. The values cover both sides of the range 1 to 1024, text,
// nothing at all, and 99999999999, which does not fit in 32 bits and must not wrap round to a
// number in range.
TEST_F(BatchModeTest, ABadMaxLenRefusesTheConversionNamingTheValue) {
    for (const char* setting : {"0", "-1", "abc", "", "99999999999"}) {
        SCOPED_TRACE(setting);
        folder.Write("table.ini", std::string("[General]\r\nmax_len = ") + setting +
                                      "\r\n[LongStrings]\r\nCustomerAddress = CustAddr\r\n");
        err.str("");
        EXPECT_EQ(
            Run({"/ini", File("table.ini"), "/i", File("in.sql"), "/o", File("out.sql"), "/q"}),
            kBatchError);
        // An empty setting is reported as the bare word empty; other values are quoted as they
        // stand in the table.
        const std::string shown = *setting ? "\"" + std::string(setting) + "\"" : "empty";
        EXPECT_EQ(err.str(), "bad-setting in " + File("table.ini") + ": [General] max_len is " +
                                 shown +
                                 ", not a whole number from 1 to 1024; nothing is converted "
                                 "until it is\n");
        EXPECT_FALSE(folder.Exists("out.sql"));
    }
}

// The kinds that name what would break the server: /strict refuses on each error and writes
// through a warning; the report names the dialect the script was read with.
TEST_F(BatchModeTest, StrictRefusesOnWhatWouldBreakTheServer) {
    // In the first row the quoted and the bare name are one table in Firebird, which folds bare
    // names to upper case. After the conversion "cst_addr" stays lower case while the bare
    // cst_addr folds to CST_ADDR, so they no longer match. In the MySQL row the long name at 2:49
    // is outside a string only if \' is read as an escape; otherwise 'it\' would end the literal
    // and the next quote would open another one around the name.
    struct {
        const char* name;
        std::string table;
        std::string script;
        // Holds the kind and the position, line and column counted from 1. A position points at
        // the name and not at its quote: in CREATE TABLE "CUSTOMER_ADDRESS" the quote is column 14
        // and the report says 1:15.
        std::string reportStart; // the first line of the report
        // "(auto)" marks a dialect that the table did not set. One that it did set is shown in
        // lower case: SQLServer becomes sqlserver.
        std::string dialectLine;
        int status;
    } cases[] = {
        {"quoted-case",
         "[General]\r\ndialect = firebird\r\n[LongStrings]\r\nCUSTOMER_ADDRESS = cst_addr\r\n",
         "CREATE TABLE \"CUSTOMER_ADDRESS\" (a INT);\r\nSELECT a FROM customer_address;\r\n",
         "quoted-case 1:15 ", "dialect firebird", kBatchCheckErrors},
        {"not-bare", "[LongStrings]\r\nCUSTOMER_ADDRESS = 2addr\r\n",
         "SELECT a FROM customer_address;\r\n", "not-bare 1:15 ", "dialect standard (auto)",
         kBatchCheckErrors},
        {"reserved", "[LongStrings]\r\nCUSTOMER_ADDRESS = Order\r\n",
         "SELECT a FROM customer_address;\r\n", "reserved 1:15 ", "dialect standard (auto)",
         kBatchCheckErrors},
        {"inside-comment, a warning",
         "[General]\r\ndialect = SQLServer\r\n[LongStrings]\r\nCUSTOMER_ADDRESS = CstAddr\r\n",
         "/* customer_address */\r\nSELECT a FROM customer_address;\r\n", "inside-comment 1:4 ",
         "dialect sqlserver", kBatchWritten},
        {"a MySQL dump read by its marks", "[LongStrings]\r\nCUSTOMER_ADDRESS = CstAddr\r\n",
         "/*!40101 SET NAMES utf8 */;\r\nINSERT INTO `customer_address` VALUES ('it\\'s', "
         "VeryLongUntranslatedColumnNameOverTheLimit);\r\n",
         "untranslated 2:49 ", "dialect mysql (auto)", kBatchCheckErrors},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("table.ini", c.table);
        folder.Write("in.sql", c.script);
        std::remove(File("out.sql").c_str());
        err.str("");
        EXPECT_EQ(Run({"/ini", File("table.ini"), "/i", File("in.sql"), "/o", File("out.sql"), "/q",
                       "/strict"}),
                  c.status);
        EXPECT_TRUE(err.str().starts_with(c.reportStart)) << err.str();
        // The line feed in front requires the dialect to have a line of its own after at least one
        // finding.
        EXPECT_NE(err.str().find("\n" + c.dialectLine + "\n"), std::string::npos) << err.str();
        EXPECT_EQ(folder.Exists("out.sql"), c.status == kBatchWritten);
    }
}

TEST_F(BatchModeTest, SuggestPrintsTheLinesToPasteUnderLongStrings) {
    folder.Write("in.sql", "SELECT \"CustomerAddress\", VeryLongColumnNameThatNeedsShortening;");
    EXPECT_EQ(Run({"/ini", File("table.ini"), "/i", File("in.sql"), "/suggest"}), kBatchWritten);
    // The long name has 37 characters and the proposal 31: COLUMN to Col saves three, and
    // Shortening to Shortnn three more. CustomerAddress gets no line, as the table already
    // shortens it. The abbreviation used is given behind a semicolon, so that it remains a comment
    // when the lines are pasted into the ini file.
    EXPECT_EQ(out.str(), "; [Abbreviations] COLUMN = Col\n"
                         "VeryLongColumnNameThatNeedsShortening      = "
                         "VeryLongColNameThatNeedsShortnn\n");
    EXPECT_EQ(err.str(), "");
}

TEST_F(BatchModeTest, CheckAndSuggestNeedTheScriptAndTheTableButNoOutput) {
    for (const char* option : {"/check", "/suggest"}) {
        SCOPED_TRACE(option);
        err.str("");
        EXPECT_EQ(Run({"/ini", File("none.ini"), "/i", File("none.sql"), option}), kBatchError);
        // No word about /o, though none is given: these options do not write. The script and the
        // table are both named in one run.
        EXPECT_EQ(err.str(), "input file not found: " + File("none.sql") +
                                 "\nini file not found: " + File("none.ini") + "\n");
    }
    // One comparison serves both options, as out is not emptied in the loop and would still hold
    // anything the first run printed.
    EXPECT_EQ(out.str(), "");
}

// The help text is the same whether it was asked for or caused by an option that is not allowed;
// the status and the line on standard error tell the two apart.
TEST_F(BatchModeTest, HelpGoesToStandardOutputAndTellsWhetherItWasAskedFor) {
    struct {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string named; // on standard error: the options not allowed
    } cases[] = {
        {"asked for", {"/q", "/?"}, kBatchWritten, ""},
        {"option not allowed", {"/q", "/x"}, kBatchBadOption, "Option /x is not allowed.\n"},
        {"allowed letters, not an allowed option",
         {"/q", "/n"},
         kBatchBadOption,
         "Option /n is not allowed.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        err.str("");
        out.str("");
        std::vector<std::string> arguments = c.arguments;
        // Adds a complete and valid set of files, so that nothing but the help or the bad option
        // can be the reason why no out.sql appears.
        arguments.insert(arguments.end(),
                         {"/ini", File("table.ini"), "/i", File("in.sql"), "/o", File("out.sql")});
        FakeApplication app(File("tersify"), arguments);
        TPlatform p{files, dialogs, app};
        EXPECT_EQ(RunBatch(p), c.status);
        EXPECT_EQ(out.str(), HelpOnConsole()) << "the help alone, for scripts that capture it";
        EXPECT_EQ(err.str(), c.named);
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"in.sql", "table.ini"}));
    }
}

// As with an output another program holds open: the old output and its old backup stay.
TEST_F(BatchModeTest, AFailedWriteIsAnErrorAndLeavesTheOldOutputAndItsBackupInPlace) {
    folder.Write("out.sql", "older");
    folder.Write("out.bak", "oldest");
    // Makes the last step fail, when the finished text would take the name out.sql. By then the
    // run may have dealt with the backup, so out.bak has to be as it was too: "oldest", not
    // "older".
    files.Fail(FailingFileSystem::Operation::RenameTo, File("out.sql"), kErrorDenied);
    EXPECT_EQ(Run({"/ini", File("table.ini"), "/i", File("in.sql"), "/o", File("out.sql"), "/q"}),
              kBatchError);
    EXPECT_EQ(err.str(), "Unable to complete the file save of \"" + File("out.sql") +
                             "\": " + SystemErrorText(kErrorDenied) + "\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(folder.Read("out.sql"), "older");
    EXPECT_EQ(folder.Read("out.bak"), "oldest");
    // Also shows that no temporary file is left after the failed rename.
    EXPECT_EQ(folder.Names(),
              (std::vector<std::string>{"in.sql", "out.bak", "out.sql", "table.ini"}));
}

// The disk, except that the script changes as soon as the conversion first looks at its text.
class ScriptChangingFileSystem : public FailingFileSystem {
public:
    ScriptChangingFileSystem(std::string script, std::function<void()> change)
        : script_(std::move(script)), change_(std::move(change)) {}
    // Wraps the mapping of the script and passes other files through untouched. Paths are compared
    // as plain strings, so the test has to give /i the same spelling as the constructor. Each
    // mapping of the script gets its own copy of the change and would run it again.
    std::unique_ptr<TMappedText> MapText(const std::string& path) const override {
        auto mapped = FailingFileSystem::MapText(path);
        if (path != script_)
            return mapped;
        return std::make_unique<ChangedOnFirstLook>(std::move(mapped), change_);
    }

private:
    class ChangedOnFirstLook : public TMappedText {
    public:
        ChangedOnFirstLook(std::unique_ptr<TMappedText> mapped, std::function<void()> change)
            : mapped_(std::move(mapped)), change_(std::move(change)) {}
        // Makes the change on the first call, before handing out the text. The file is therefore
        // already mapped when it changes, as when another program edits it during a run.
        // std::exchange empties change_ before the call, so later calls only return the text.
        std::string_view Text() const override {
            if (change_)
                std::exchange(change_, nullptr)();
            return mapped_->Text();
        }
        // Passes on the real mapping's answer, so it is the program's own detection that is tested
        // and not a result made up here.
        bool Changed() const override { return mapped_->Changed(); }

    private:
        std::unique_ptr<TMappedText> mapped_;
        // Mutable because Text() is const but has to use the change up.
        mutable std::function<void()> change_;
    };
    std::string script_;
    std::function<void()> change_;
};

TEST_F(BatchModeTest, AScriptThatChangesWhileItIsConvertedIsAnErrorAndNothingIsWritten) {
    // Several pages and several of the conversion's blocks, so that a shortened file leaves
    // pages with no file behind them, read by the conversion and the check alike.
    std::string script;
    // kScript is 34 bytes long, so the loop stops after 30841 copies, at 1048594 bytes, just over
    // 1 MiB.
    while (script.size() < (size_t{1} << 20))
        script += kScript;
    const std::string path = File("in.sql");
    // Overwrites the file in place. Opening it for both input and output does not truncate it, and
    // the x's are as many as the bytes of the script, so the size gives no hint of the change.
    const auto rewrite = [&](const std::string& name, std::ios::openmode mode) {
        std::fstream file(File(name.c_str()), std::ios::in | std::ios::out | mode);
        std::string other = script;
        std::fill(other.begin(), other.end(), 'x');
        file << other;
    };
    // The replaced case has the very same bytes under the same name, yet it must be refused too,
    // because the name now leads to another file than the one that was mapped.
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
#ifndef _WIN32 // Windows shortens no file while a view of it is mapped.
        {"shortened", [&] { std::filesystem::resize_file(path, 100); }},
#endif
        {"rewritten in place at the same size", [&] { rewrite("in.sql", std::ios::binary); }},
#ifndef _WIN32 // Windows replaces no file that is open.
        {"replaced by a copy",
         [&] {
             folder.Write("copy.sql", script);
             std::filesystem::rename(File("copy.sql"), path);
         }},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the script that the previous case shortened, overwrote or replaced.
        folder.Write("in.sql", script);
        folder.Write("out.sql", "older");
        // Written long before the run, as scripts are: a change gets a time of its own.
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) -
                                                   std::chrono::hours(1));
        ScriptChangingFileSystem changing(path, c.change);
        std::ostringstream caseOut, caseErr;
        TConsoleDialogs console{caseOut, caseErr};
        FakeApplication app(File("tersify"),
                            {"/ini", File("table.ini"), "/i", path, "/o", File("out.sql"), "/q"});
        TPlatform p{changing, console, app};
        EXPECT_EQ(RunBatch(p), kBatchError);
        EXPECT_EQ(caseErr.str(),
                  "\"" + path + "\" changed while it was being converted; nothing was written\n");
        EXPECT_EQ(caseOut.str(), "");
        EXPECT_EQ(folder.Read("out.sql"), "older");
        // copy.sql is absent because the rename turned it into in.sql. No backup appears either,
        // as the old output was not touched.
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"in.sql", "out.sql", "table.ini"}));
    }
}

// A script of several of the conversion's blocks: names in every spelling, at line ends before CR
// and LF, inside words, and comments of an earlier conversion.
std::string ScriptOfSeveralBlocks() {
    // The six lines take 255 bytes together, so places a round MiB apart lie 16 bytes further
    // along the cycle each time. Cuts between blocks thus fall at different points of the lines
    // and names.
    const char* lines[] = {
        "SELECT \"CustomerAddress\" FROM t;\r\n",
        "INSERT INTO customeraddressbook VALUES (1, 'x');\r\n",
        "UPDATE t SET CUSTOMERADDRESS = 2\r\n",
        "-- CustomerAddress\n",
        "SELECT CustAddr /* shortened from - CustomerAddress */ FROM t;\r\n",
        "SELECT OrderLineDescription, CustomerAddress FROM t;\r\n",
    };
    std::string script;
    // Stops with the first line that reaches 3 MiB and 12345 bytes, so the script does not end on
    // a round size and its last block is a partial one for any block of a whole MiB.
    for (size_t i = 0; script.size() < (size_t{3} << 20) + 12345; ++i)
        script += lines[i % std::size(lines)];
    return script;
}

// Converts the same script twice, through the window's Run and Save and through RunBatch, and
// requires equal bytes. The table sends CustomerAddress to CustAddr and CustAddr back again, so a
// difference in the order or number of replacements between the two ways would show.
TEST_F(BatchModeTest, TheStreamedOutputEqualsRunThenSaveOnAScriptOfSeveralBlocks) {
    folder.Write("table.ini", "[LongStrings]\r\nCustomerAddress = CustAddr\r\n"
                              "OrderLineDescription = OrdLnDesc\r\nCustAddr = CustomerAddress\r\n");
    folder.Write("in.sql", ScriptOfSeveralBlocks());

    FakeApplication window(File("tersify"), {"/ini", File("table.ini"), "/i", File("in.sql")});
    ScriptedDialogs quiet;
    TPlatform windowPlatform{files, quiet, window};
    TMemoryEditorFactory editors(files);
    TForm1 form(windowPlatform, editors);
    // The answer has to be queued before Menu_RunClick, which asks the question while it runs.
    quiet.QueueAnswer(TModalResult::mrYes); // the table's chain is an error: run anyway
    form.Menu_RunClick();
    form.kxFile_IO_sql->SaveToFile(File("saved.sql"));

    // The same errors that made the window ask do not stop this run, since /strict is not given.
    EXPECT_EQ(Run({"/ini", File("table.ini"), "/i", File("in.sql"), "/o", File("out.sql"), "/q"}),
              kBatchWritten);
    EXPECT_TRUE(err.str().ends_with("3 errors, 2 warnings\n"))
        << "the check runs on the script " << err.str();
    const std::string saved = folder.Read("saved.sql");
    // Equal results prove little if neither way converted anything, so the saved text must first
    // differ from the script.
    EXPECT_NE(saved, folder.Read("in.sql"));
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts, of about 3 MiB each,
    // on a difference.
    EXPECT_TRUE(folder.Read("out.sql") == saved) << "the batch output differs from Run! and Save";
}

TEST_F(BatchModeTest, AWriteFailingMidwayLeavesTheOldOutputAndNoTemporaryFile) {
    folder.Write("in.sql", ScriptOfSeveralBlocks());
    folder.Write("out.sql", "older");
    // The failure is planted on the temporary file beside the output, with * standing for the rest
    // of its name. It comes after 1572864 bytes, 1.5 MiB, about halfway through the script, when
    // part of the text is already written.
    files.FailWriteAfter(File("out.sql") + std::string(TkxFileSave::kTemporaryMark) + "*",
                         size_t{3} << 19);
    EXPECT_EQ(Run({"/ini", File("table.ini"), "/i", File("in.sql"), "/o", File("out.sql"), "/q"}),
              kBatchError);
    EXPECT_NE(err.str().find(SystemErrorText(kErrorNoSpace)), std::string::npos) << err.str();
    // Shows that the planted failure was really met; if the pattern matched no file, the checks
    // below would say nothing about a write that breaks off.
    EXPECT_GT(files.FailureCount(), 0);
    EXPECT_EQ(folder.Read("out.sql"), "older");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"in.sql", "out.sql", "table.ini"}));
}

TEST_F(BatchModeTest, AnUnreadableInputIsAnErrorEvenThoughItExists) {
    // The file exists, so the run gets past the "input file not found" message and fails only when
    // it reads.
    files.Fail(FailingFileSystem::Operation::Read, File("in.sql"), kErrorDenied);
    EXPECT_EQ(Run({"/ini", File("table.ini"), "/i", File("in.sql"), "/o", File("out.sql"), "/q"}),
              kBatchError);
    EXPECT_NE(err.str().find(File("in.sql")), std::string::npos) << err.str();
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"in.sql", "table.ini"}));
}

// [General] strings: keep leaves string literals as they are, and the check names what stays
// long there; the default converts them, its comment after the literal.
TEST_F(BatchModeTest, StringsKeepLeavesStringLiteralsAloneAndTheCheckSaysSo) {
    // The name occurs once as a table and once inside a literal. The second begins at 1:38, the
    // position both reports give: the first name ends at column 27, VALUES takes 29 to 34, the
    // bracket is 36 and the quote 37.
    const std::string script = "INSERT INTO CustomerAddress VALUES ('CustomerAddress.sql');\r\n";
    struct {
        const char* name;
        std::string general;
        std::string converted;
        std::string report;
    } cases[] = {
        {"default: converted", "",
         "INSERT INTO CustAddr  /* shortened from - CustomerAddress */VALUES ('CustAddr.sql' /* "
         "shortened from - CustomerAddress */);\r\n",
         "inside-string 1:38 CUSTOMERADDRESS occurs inside a string literal (once), so the "
         "conversion changes data\ndialect standard (auto)\n0 errors, 1 warning\n"},
        {"keep", "[General]\r\nstrings = Keep\r\n",
         "INSERT INTO CustAddr  /* shortened from - CustomerAddress */VALUES "
         "('CustomerAddress.sql');\r\n",
         "kept-in-string 1:38 CUSTOMERADDRESS occurs inside a string literal (once), which "
         "strings = keep leaves long there\ndialect standard (auto)\n0 errors, 1 warning\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("in.sql", script);
        // The [General] part goes in front of kTable, because settings added after it would belong
        // to [LongStrings].
        folder.Write("table.ini", c.general + kTable);
        EXPECT_EQ(
            Run({"/ini", File("table.ini"), "/i", File("in.sql"), "/o", File("out.sql"), "/q"}),
            kBatchWritten)
            << err.str();
        EXPECT_EQ(folder.Read("out.sql"), c.converted);
        out.str("");
        // Either setting leaves one warning and no error, so /check returns the status of success
        // although the report is not empty.
        EXPECT_EQ(Run({"/ini", File("table.ini"), "/i", File("in.sql"), "/check"}), kBatchWritten);
        EXPECT_EQ(out.str(), c.report);
    }
}
