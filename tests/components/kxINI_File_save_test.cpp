// Saving the INI model in its three layouts through the temporary file and the backup, against
// real files; and every way a save can fail, each caused on purpose.
#include <cerrno>
#include <functional>

#include "components/kxINI_File_fixture.h"

namespace {

using Op = FailingFileSystem::Operation;

// The name the component derives by itself from a program called "tersify", so most tests never
// set a file name.
constexpr const char* kIni = "tersify.ini";
// Any temporary file of a save of tersify.ini.
constexpr const char* kTemporary = "tersify.ini.tersify-*";
// The backup takes the place of the extension: tersify.ini gives tersify.bak, not tersify.ini.bak.
constexpr const char* kBackup = "tersify.bak";

// These tests call Read and Save directly and never Loaded, so no command line, help or defaults
// take part. Where a command-line value matters, the test sets it on the entry.
class IniSaveTest : public IniFileTest {
protected:
    // The component reading <folder>/tersify.ini when `content` is given.
    TkxINI_File& WithFile(const char* content) {
        TkxINI_File& ini = NewComponent();
        if (content != nullptr) {
            folder.Write(kIni, content);
            ini.Read();
        }
        return ini;
    }
};

// One save: `file` is written and read, the mode is set, `change` runs, Save is called and the
// file must then equal `expect`. Since `change` also gets the folder, it can replace the file
// after it was read. A `file` with a NUL cannot be given as a C string and has to be written
// there.
struct WriterCase {
    const char* name;
    // Update rewrites values in the lines of the existing file, generate writes the whole file
    // from the model, and add section replaces or appends the current section and leaves the rest.
    TkxINI_File_WriteMode mode;
    bool windowsCompatible;
    const char* file; // nullptr: no file before the save
    std::function<void(TkxINI_File&, const TempFolder&)> change;
    std::string expect;
};

// Uneven blanks, tabs, a comment and a header in lower case, so that any line rewritten without
// need shows up in the comparison.
const char* const kSettings = "; settings\r\n"
                              "[General]\r\n"
                              "  max_len =   31 ; the limit\r\n"
                              "spacing=42\r\n"
                              "\r\n"
                              "[longstrings]\r\n"
                              "ABCDEFGHIJKL\t=\tshort1\r\n";

} // namespace

TEST_F(IniSaveTest, WritesEachLayout) {
    const WriterCase cases[] = {
        {"update: a changed value goes after the file's blanks, the rest of its line is dropped; "
         "keys the file lacks are not written",
         kxWM_Update, false, kSettings,
         [](TkxINI_File& ini, const TempFolder&) {
             // The text up to the value is kept and everything after it goes: "  max_len =   31 ;
             // the limit" becomes "  max_len =   25", without its comment.
             ini.WriteString("General", "max_len", "25");
             ini.WriteString("General", "added", "1");
             ini.WriteString("Other", "added", "1");
             // Reading a key that does not exist adds an entry to the model, so this too is a key
             // the file lacks.
             ini.ReadString("LongStrings", "missing");
         },
         "; settings\r\n[General]\r\n  max_len =   25\r\nspacing=42\r\n\r\n[longstrings]\r\n"
         "ABCDEFGHIJKL\t=\tshort1\r\n"},
        {"update: lines the model does not hold in that section stay as they are", kxWM_Update,
         false, "[a]\r\nk=1\r\n",
         [](TkxINI_File& ini, const TempFolder& folder) {
             ini.WriteString("a", "k", "2");
             // The file changes after it was read, and the save works on the lines now on disk.
             // The k under [b] stays "old" because the model has no section b; a match on the key
             // alone would overwrite it.
             folder.Write(kIni, "[b]\r\nk = old\r\n[a]\r\nno equals\r\nk = 1 ; c\r\n#x=1\r\n");
         },
         "[b]\r\nk = old\r\n[a]\r\nno equals\r\nk = 2\r\n#x=1\r\n"},
        {"update: a command-line value is written as the stored value", kxWM_Update, false,
         "[General]\r\nmax_len=31\r\nspacing=42\r\n",
         [](TkxINI_File& ini, const TempFolder&) {
             // The 99 holds for this run only: update mode writes the stored 31. The empty string
             // written to spacing does not displace its 42 either.
             ini.SetCmdLineValue("General", "max_len", "99");
             ini.WriteString("General", "spacing", "");
         },
         "[General]\r\nmax_len=31\r\nspacing=42\r\n"},
        {"update: no file gives an empty file", kxWM_Update, false, nullptr,
         [](TkxINI_File& ini, const TempFolder&) { ini.WriteString("General", "max_len", "5"); },
         ""},
        {"update: a NUL is text, as the reader takes it; CR and LF alone end lines", kxWM_Update,
         false, "a=1\rb=2\nc=3\r\n",
         [](TkxINI_File& ini, const TempFolder& folder) {
             // Only b changes, but each line is written back with CR LF, so the lone CR and LF of
             // the old file disappear.
             ini.WriteString("__StartOfFile", "b", "20");
             // The length of 19 must be given, since a string built from the bare literal would
             // end at the NUL, after 13 bytes. The 22 of the expected text are one more digit and
             // two completed line ends.
             folder.Write(kIni, std::string("a=1\rb=2\nc=3\r\n\0d=4\r\n", 19));
         },
         std::string("a=1\r\nb=20\r\nc=3\r\n\0d=4\r\n", 22)},
        {"generate: pseudo-section first without a header, keys aligned per section, an empty "
         "line before every later header, a key read but missing written empty",
         kxWM_Generate, false,
         "top=1\r\n[LongStrings]\r\nABCDEFGHIJKL=s1\r\nABCDEFGHIJKLMNOPQRST = s2\r\n"
         "; dropped\r\n[General]\r\nmax_len = 31\r\nspacing = 42\r\n",
         [](TkxINI_File& ini, const TempFolder&) {
             // The failed read leaves an entry behind, and generate mode writes it as "MISSING = "
             // under a section that exists for no other reason.
             ini.ReadString("Zeta", "missing");
             // Unlike update mode, generate mode writes the value in force, so the 7 goes to the
             // file and not the 42 that was read.
             ini.SetCmdLineValue("General", "spacing", "7");
         },
         "TOP = 1\r\n\r\n[GENERAL]\r\nMAX_LEN = 31\r\nSPACING = 7\r\n\r\n[LONGSTRINGS]\r\n"
         "ABCDEFGHIJKL         = s1\r\nABCDEFGHIJKLMNOPQRST = s2\r\n\r\n[ZETA]\r\nMISSING = \r\n"},
        {"generate: keys before any header come first, also when a section sorts before them",
         kxWM_Generate, false, "top=1\r\n[.defaults]\r\nx=2\r\n",
         [](TkxINI_File&, const TempFolder&) {}, "TOP = 1\r\n\r\n[.DEFAULTS]\r\nX = 2\r\n"},
        {"generate: a value as long as the reader keeps gets no blank before it", kxWM_Generate,
         false, nullptr,
         [](TkxINI_File& ini, const TempFolder&) {
             // The reader keeps 500 characters. A blank before the 500 would make 501, so it is
             // left out, while 499 and its blank still fit. FULL is padded to the eight letters of
             // ONE_LESS as usual.
             ini.WriteString("s", "full", std::string(500, 'v'));
             ini.WriteString("s", "one_less", std::string(499, 'v'));
         },
         "[S]\r\nFULL     =" + std::string(500, 'v') + "\r\nONE_LESS = " + std::string(499, 'v') +
             "\r\n"},
        {"update: a byte-order mark stays before the first line", kxWM_Update, false,
         "\xEF\xBB\xBF[a]\r\nk=1\r\n",
         [](TkxINI_File& ini, const TempFolder&) { ini.WriteString("a", "k", "2"); },
         "\xEF\xBB\xBF[a]\r\nk=2\r\n"},
        {"generate: a byte-order mark stays before the first line", kxWM_Generate, false,
         "\xEF\xBB\xBF[a]\r\nk=1\r\n", [](TkxINI_File&, const TempFolder&) {},
         "\xEF\xBB\xBF[A]\r\nK = 1\r\n"},
        {"update: the lines from a Ctrl-Z on stay as they were, unread", kxWM_Update, false,
         "k=1\x1a\r\nj=2\r\n",
         [](TkxINI_File& ini, const TempFolder&) {
             // k stands before the Ctrl-Z and changes. j stands behind it, so the reader never saw
             // that line, and the 6 is a key the file lacks in update mode. The line of k gets a
             // line end of its own before the Ctrl-Z.
             ini.WriteString("__StartOfFile", "k", "5");
             ini.WriteString("__StartOfFile", "j", "6");
         },
         "k=5\r\n\x1a\r\nj=2\r\n"},
        {"generate, Windows-compatible: no blanks around the equals sign", kxWM_Generate, true,
         "[General]\r\nmax_len = 31\r\nspacing = 42\r\n[b]\r\nlonger_key = x\r\n",
         [](TkxINI_File&, const TempFolder&) {},
         "[B]\r\nLONGER_KEY=x\r\n\r\n[GENERAL]\r\nMAX_LEN=31\r\nSPACING=42\r\n"},
        {"generate: an empty model gives an empty file", kxWM_Generate, false, nullptr,
         [](TkxINI_File&, const TempFolder&) {}, ""},
        {"add section: replaced where it stands, one empty line before the next header; a header "
         "in other case matches, a later repeat stays",
         kxWM_AddSection, false,
         "[A]\r\nx=1\r\n\r\n[longstrings]\r\nold=1\r\n; note\r\n\r\n\r\n[Z]\r\nz=1\r\n"
         "[LongStrings]\r\nlate=1\r\n",
         [](TkxINI_File& ini, const TempFolder&) {
             // The 9 must not reach the file, because this mode writes one section and A is not
             // it. LATE appears in the rewritten section since the model merges both [LongStrings]
             // blocks, while the second block itself remains in the file.
             ini.WriteString("A", "x", "9");
             ini.WriteString("LongStrings", "newer", "2");
         },
         "[A]\r\nx=1\r\n\r\n[longstrings]\r\nOLD   = 1\r\nLATE  = 1\r\nNEWER = 2\r\n\r\n"
         "[Z]\r\nz=1\r\n[LongStrings]\r\nlate=1\r\n"},
        {"add section: the last section ends the file with its last entry", kxWM_AddSection, true,
         "[A]\r\nx=1\r\n[LongStrings]\r\nold=1\r\n\r\n; trailing\r\n",
         [](TkxINI_File& ini, const TempFolder&) { ini.FindSection("LongStrings"); },
         "[A]\r\nx=1\r\n[LongStrings]\r\nOLD=1\r\n"},
        {"add section: a header with blanks does not match; the section is appended as spelled",
         kxWM_AddSection, false, "[ LongStrings ]\r\nold=1\r\n",
         [](TkxINI_File& ini, const TempFolder&) {
             // A new section does not become current by being created.
             ini.WriteString("LongStrings", "k", "v");
             // Finding it does make it current, and so decides which section Save writes.
             ini.FindSection("LongStrings");
         },
         "[ LongStrings ]\r\nold=1\r\n\r\n[LongStrings]\r\nK = v\r\n"},
        {"add section: the section ends at an indented header, as the reader sees it",
         kxWM_AddSection, false, "[a]\r\nx=1\r\n  [b]\r\ny=2\r\n",
         [](TkxINI_File& ini, const TempFolder&) { ini.FindSection("a"); },
         "[a]\r\nX = 1\r\n\r\n  [b]\r\ny=2\r\n"},
        {"add section: an appended section goes before the lines from a Ctrl-Z on", kxWM_AddSection,
         false, "[a]\r\nx=1\r\n\x1a[b]\r\ny=2",
         [](TkxINI_File& ini, const TempFolder&) {
             // Appended at the very end, the section would lie behind the Ctrl-Z and be lost to
             // the next read. The last line of the old text gains the line end it lacked.
             ini.WriteString("c", "z", "3");
             ini.SetCurrentSection("c");
         },
         "[a]\r\nx=1\r\n\r\n[c]\r\nZ = 3\r\n\x1a[b]\r\ny=2\r\n"},
        {"add section: a section the model lacks gets its header alone", kxWM_AddSection, false,
         nullptr, [](TkxINI_File& ini, const TempFolder&) { ini.SetCurrentSection("Empty"); },
         "\r\n[Empty]\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own folder, application and form, so no file or entry of one case can
        // reach the next.
        TempFolder caseFolder;
        FakeApplication caseApplication(caseFolder.File("tersify"));
        TPlatform casePlatform{files, dialogs, caseApplication};
        TComponent caseForm(nullptr);
        auto& ini = *new TkxINI_File(&caseForm, casePlatform);
        if (c.file != nullptr) {
            caseFolder.Write(kIni, c.file);
            ini.Read();
        }
        ini.SetWriteMode(c.mode);
        ini.SetWindowsCompatible(c.windowsCompatible);
        // Runs after Read, so that its values stand over those of the file, and just before Save,
        // so that a file it writes is the one the save finds.
        c.change(ini, caseFolder);
        ini.Save();
        EXPECT_EQ(caseFolder.Read(kIni), c.expect);
        // The temporary file bears this mark in its name and must be gone once the save has
        // succeeded.
        for (const std::string& name : caseFolder.Names())
            EXPECT_EQ(name.find(".tersify-"), std::string::npos) << name;
        // The flag is cleared even where update mode left entries of the model unwritten.
        EXPECT_FALSE(ini.GetModified());
    }
}

// Update mode, in force here without being set, cannot write b because the file lacks it. The
// entry therefore keeps "A" after the first save, although the save succeeded, and becomes "W"
// only when generate mode writes the whole model.
TEST_F(IniSaveTest, MarksWrittenEntries) {
    TkxINI_File& ini = WithFile("[a]\r\nk=1\r\n");
    ini.WriteString("b", "new", "1");
    ini.Save();
    EXPECT_EQ(ini.FindEntry("a", "k")->Status, "W");
    EXPECT_EQ(ini.FindEntry("b", "new")->Status, "A");
    ini.SetWriteMode(kxWM_Generate);
    ini.Save();
    EXPECT_EQ(ini.FindEntry("b", "new")->Status, "W");
}

// The first save finds no file and so makes no backup. Each later one turns the file it replaces
// into the backup: after the third, the backup holds K = 2 and the text with K = 1 is gone.
TEST_F(IniSaveTest, KeepsOneBackupGeneration) {
    TkxINI_File& ini = NewComponent();
    ini.SetWriteMode(kxWM_Generate);
    ini.WriteString("s", "k", "1");
    ini.Save();
    EXPECT_EQ(OnDisk(), (Disk{{kIni, "[S]\r\nK = 1\r\n"}}));

    ini.WriteString("s", "k", "2");
    ini.Save();
    EXPECT_EQ(OnDisk(), (Disk{{kBackup, "[S]\r\nK = 1\r\n"}, {kIni, "[S]\r\nK = 2\r\n"}}));

    ini.WriteString("s", "k", "3");
    ini.Save();
    EXPECT_EQ(OnDisk(), (Disk{{kBackup, "[S]\r\nK = 2\r\n"}, {kIni, "[S]\r\nK = 3\r\n"}}));
}

TEST_F(IniSaveTest, SaveAsLeavesTheOldFileAlone) {
    TkxINI_File& ini = WithFile("[a]\r\nk = 1\r\n");
    TempFolder elsewhere;
    elsewhere.Write("other.ini", "[a]\r\nk = old\r\n");
    ini.WriteString("a", "k", "2");
    // The answers must be queued before SaveAs asks: first the file, then consent to overwrite it,
    // since the target exists. AllAnswersUsed at the end proves that the second question was put.
    dialogs.QueueFileChoice(elsewhere.File("other.ini"));
    dialogs.QueueAnswer(TModalResult::mrYes);
    ini.SaveAs();

    EXPECT_EQ(OnDisk(), (Disk{{kIni, "[a]\r\nk = 1\r\n"}}));
    // Update mode rewrites the lines of the file that was current, not of the target.
    EXPECT_EQ(elsewhere.Read("other.ini"), "[a]\r\nk = 2\r\n");
    // The backup belongs to the target and holds its old text. Nothing is backed up beside the
    // file that was current, which was not touched.
    EXPECT_EQ(elsewhere.Read("other.bak"), "[a]\r\nk = old\r\n");
    EXPECT_EQ(elsewhere.Names().size(), 2u);
    EXPECT_EQ(ini.FullPath(), elsewhere.File("other.ini"));
    EXPECT_FALSE(ini.GetModified());
    EXPECT_TRUE(dialogs.AllAnswersUsed());
}

// Were the temporary name made by exchanging the extension for .kxb, it would here be the file
// itself, and the save would overwrite its own source. The old text in odd.bak shows that the two
// stay apart.
TEST_F(IniSaveTest, AFileWithTheTemporaryExtensionIsNotItsOwnTemporaryFile) {
    TkxINI_File& ini = NewComponent();
    ini.SetFilename(folder.File("odd.kxb"));
    folder.Write("odd.kxb", "k=1\r\n");
    ini.Read();
    ini.WriteString("__StartOfFile", "k", "2");
    ini.Save();
    EXPECT_EQ(OnDisk(), (Disk{{"odd.bak", "k=1\r\n"}, {"odd.kxb", "k=2\r\n"}}));
}

// One way to make a save fail and the state it must leave. The fault is set after the file was
// read and changed, so Save is the first to meet it.
struct FailureCase {
    const char* name;
    std::function<void(FailingFileSystem&, const TempFolder&)> fail;
    bool routed;         // offered to OnWriteError (which declines)
    const char* message; // the start of the error's message
    bool renamed;        // the file name is the target's afterwards
    bool modified;       // the flag afterwards
    // Compared with the whole folder, so a forgotten temporary file fails the case just as a
    // damaged text does.
    Disk disk;           // what is left on disk
};

// Creating and writing the temporary file are the steps whose errors go to OnWriteError first.
// Errors in flushing, backing up, renaming or reading are thrown without asking it. In each case
// the old file and the old backup keep their bytes and the model stays modified, so the save can
// be tried again.
TEST_F(IniSaveTest, EveryFailureLeavesTheOldFileAndNoTemporaryOne) {
    const std::string oldText = "[a]\r\nk=1\r\n";
    const std::string newText = "[A]\r\nK = 2\r\n";
    const FailureCase cases[] = {
        {"the temporary file cannot be created",
         [](FailingFileSystem& f, const TempFolder& d) { f.Fail(Op::Create, d.File(kTemporary)); },
         true,
         "Cannot save",
         false,
         true,
         {{kIni, oldText}, {kBackup, "backup"}}},
        {"a write fails half-way",
         [](FailingFileSystem& f, const TempFolder& d) { f.FailWriteAfter(d.File(kTemporary), 6); },
         true,
         "Cannot save",
         false,
         true,
         {{kIni, oldText}, {kBackup, "backup"}}},
        {"flushing the temporary file fails",
         [](FailingFileSystem& f, const TempFolder& d) { f.Fail(Op::Sync, d.File(kTemporary)); },
         false,
         "Cannot save",
         false,
         true,
         {{kIni, oldText}, {kBackup, "backup"}}},
        {"the backup cannot be made",
         [](FailingFileSystem& f, const TempFolder& d) { f.Fail(Op::Link, d.File(kTemporary)); },
         false,
         "Unable to create backup file",
         false,
         true,
         {{kIni, oldText}, {kBackup, "backup"}}},
        {"the temporary file cannot take its place",
         [](FailingFileSystem& f, const TempFolder& d) {
             // The temporary file is complete by now, yet the backup must still be the earlier
             // one, not a copy of the file that was about to be replaced.
             f.Fail(Op::RenameFrom, d.File(kTemporary));
         },
         false,
         "Unable to complete the file save",
         false,
         true,
         {{kIni, oldText}, {kBackup, "backup"}}},
        {"the old backup cannot be replaced",
         [](FailingFileSystem& f, const TempFolder& d) { f.Fail(Op::RenameTo, d.File(kBackup)); },
         false,
         "Unable to create backup file",
         false,
         true,
         {{kIni, oldText}, {kBackup, "backup"}}},
        {"the file cannot be read",
         [](FailingFileSystem& f, const TempFolder& d) { f.Fail(Op::Read, d.File(kIni)); },
         false,
         "Cannot read",
         false,
         true,
         {{kIni, oldText}, {kBackup, "backup"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder caseFolder;
        // A file system for each case, so that a fault set for one does not also strike the next.
        FailingFileSystem caseFiles;
        FakeApplication caseApplication(caseFolder.File("tersify"));
        TPlatform casePlatform{caseFiles, dialogs, caseApplication};
        TComponent caseForm(nullptr);
        auto& ini = *new TkxINI_File(&caseForm, casePlatform);
        caseFolder.Write(kIni, oldText);
        caseFolder.Write(kBackup, "backup");
        ini.Read();
        ini.SetWriteMode(kxWM_Generate);
        ini.WriteString("a", "k", "2");
        // Without this the check of the flag after the failure would prove nothing about what Save
        // did to it.
        ASSERT_TRUE(ini.GetModified());

        std::vector<std::string> routed;
        // Returning false declines the error, so Save must still throw after the handler was
        // called.
        ini.SetOnWriteError([&](TComponent*, const std::string& name, Exception& e) {
            routed.push_back(name + ": " + e.Message());
            return false;
        });
        c.fail(caseFiles, caseFolder);
        try {
            ini.Save();
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            // Searching backwards from position 0 can match only at the very start, so this tests
            // for a prefix and leaves the rest of the message open.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
        EXPECT_EQ(routed.size(), c.routed ? 1u : 0u);
        if (c.routed && !routed.empty()) {
            // The handler is told the file the user asked to save, not the name of the temporary
            // one that failed.
            EXPECT_EQ(routed[0].rfind(caseFolder.File(kIni) + ": ", 0), 0u) << routed[0];
        }
        EXPECT_EQ(ini.GetModified(), c.modified);
        EXPECT_EQ(ini.FullPath(), caseFolder.File(kIni));
        caseFiles.Heal();
        Disk disk;
        for (const auto& name : caseFolder.Names())
            disk[name] = caseFolder.Read(name);
        EXPECT_EQ(disk, c.disk);
    }
}

// The handler answers true, so SaveAs returns without throwing. The caller can tell that nothing
// was saved only from the name, which is still the old one, and from the flag, which is still set.
TEST_F(IniSaveTest, FailuresBeforeTheCommitKeepTheFileNameAndCanBeSwallowed) {
    TkxINI_File& ini = WithFile("k=1\r\n");
    ini.WriteString("__StartOfFile", "k", "2");
    RecordWriteErrors(ini, true);
    TempFolder elsewhere;
    // The pattern lies in the target's folder because the temporary file is created beside the
    // target, not beside the file that was current.
    files.Fail(Op::Create, elsewhere.File("new.ini.tersify-*"));
    dialogs.QueueFileChoice(elsewhere.File("new.ini"));
    ini.SaveAs();

    EXPECT_EQ(writeErrors.size(), 1u);
    EXPECT_EQ(ini.FullPath(), folder.File(kIni));
    EXPECT_TRUE(ini.GetModified());
    EXPECT_EQ(OnDisk(), (Disk{{kIni, "k=1\r\n"}}));
    EXPECT_TRUE(elsewhere.Names().empty());
}

// Nothing was saved under the new name, so the component still stands for its old file.
TEST_F(IniSaveTest, CommitFailuresAfterSaveAsKeepTheFileName) {
    TkxINI_File& ini = WithFile("k=1\r\n");
    ini.WriteString("__StartOfFile", "k", "2");
    TempFolder elsewhere;
    // Only the step onto the final name fails, after the temporary file was written in full. The
    // empty folder at the end shows that it was removed again.
    files.Fail(Op::RenameTo, elsewhere.File("new.ini"));
    dialogs.QueueFileChoice(elsewhere.File("new.ini"));
    EXPECT_THROW(ini.SaveAs(), EInOutError);
    EXPECT_EQ(ini.FullPath(), folder.File(kIni));
    EXPECT_TRUE(ini.GetModified());
    EXPECT_EQ(OnDisk(), (Disk{{kIni, "k=1\r\n"}}));
    EXPECT_TRUE(elsewhere.Names().empty());
}

// After NewFile there is no name, and exchanging the extension of an empty one would give ".bak".
// The file of that name stands for one that belongs to somebody else and must survive. The handler
// declines, so the error is both recorded and thrown.
TEST_F(IniSaveTest, RefusesASaveWithoutAFileName) {
    TkxINI_File& ini = WithFile("k=1\r\n");
    folder.Write(".bak", "someone's");
    ini.NewFile();
    ini.WriteString("__StartOfFile", "k", "2");
    RecordWriteErrors(ini, false);
    EXPECT_THROW(ini.Save(), EFOpenError);
    EXPECT_EQ(writeErrors.size(), 1u);
    EXPECT_EQ(OnDisk(), (Disk{{".bak", "someone's"}, {kIni, "k=1\r\n"}}));
}

// Read adds to the model instead of replacing it: kept=1 was there before and stays beside d=4.
// CR, LF and CR LF each end a line, and the Ctrl-Z ends the text, so e=5 is never seen. Keys
// before any header are listed first, although section s was created earlier.
TEST_F(IniSaveTest, ReadingMergesTheFileLineByLine) {
    TkxINI_File& ini = NewComponent();
    ini.ParseStrings(TStringList({"[s]", "kept=1"}));
    // The literal is split after \x1a because a hexadecimal escape has no fixed length and would
    // take the following "e" as another digit.
    folder.Write(kIni, std::string("a=1\rb=2\nc=3\r\n[s]\r\nd=4\x1a"
                                   "e=5\r\n"));
    ini.Read();
    EXPECT_EQ(DescribeIniModel(ini),
              (std::vector<std::string>{"__STARTOFFILE: A=1", "__STARTOFFILE: B=2",
                                        "__STARTOFFILE: C=3", "S: KEPT=1", "S: D=4"}));
}

// The mark before the first header is dropped, so that the line is seen as a header and max_len
// lands in General. The same three bytes further down are ordinary text and become part of the
// key.
TEST_F(IniSaveTest, ReadingSkipsAByteOrderMarkAtTheStartOnly) {
    TkxINI_File& ini = WithFile("\xEF\xBB\xBF[General]\r\nmax_len=5\r\n\xEF\xBB\xBFk=1\r\n");
    EXPECT_EQ(DescribeIniModel(ini),
              (std::vector<std::string>{"GENERAL: MAX_LEN=5", "GENERAL: \xEF\xBB\xBFK=1"}));
}
