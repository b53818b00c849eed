/*
 * Drives the main form without a window: editors live in memory, answers to questions are queued
 * beforehand, and the file system can be told to fail. A test writes its files, constructs the
 * form, which reads the command line, the script and the INI file, and then calls FormShow for the
 * rest of start-up. After that it runs menu commands or actions and compares editor texts, files
 * on disk and the messages shown. Answers must be queued before the command that asks for them,
 * and many tests check that none is left over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/TMemoryEditorFactory.h"
#include "app/Tersify_frm.h"
#include "app/Tersify_texts.h"
#include "app/TextChecks.h"
#include "components/kxCommandLine.h"
#include "platform/PathParts.h"
#include "platform/TMemoryMemo.h"
#include "support/FailingFileSystem.h"
#include "support/FakeApplication.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

using Kind = ScriptedDialogs::MessageKind;

namespace {

// 20 and 12 differ from the defaults, 31 and 42, so a test that reads them back knows that they
// came from the file.
constexpr const char* kTable = "[General]\r\nmax_len = 20\r\nspacing = 12\r\n\r\n"
                               "[LongStrings]\r\nCustomerAddress = CustAddr\r\n";
// CustomerAddress has an entry in the table. OrderLineItems has none, but with 14 characters it
// fits a limit of 20, so Run! leaves it alone without a question.
constexpr const char* kScript = "SELECT \"CustomerAddress\" FROM \"OrderLineItems\";\r\n";

// Editors that note every file they load, so the order of start-up can be seen.
class TLoggingEditorFactory : public TEditorFactory {
public:
    explicit TLoggingEditorFactory(TFileSystem& files) : files_(files) {}
    TCustomMemo* CreateEditor(TComponent* owner, const std::string& name) override {
        auto* editor = new Editor(owner, files_, loads);
        editor->SetName(name);
        return editor;
    }
    // One entry for each load, made of the editor's name, a blank and the path, in the order of
    // the calls.
    std::vector<std::string> loads;

private:
    // Writes to the factory's list through a reference, so the factory must outlive its editors.
    class Editor : public TMemoryMemo {
    public:
        Editor(TComponent* owner, TFileSystem& files, std::vector<std::string>& log)
            : TMemoryMemo(owner, files), log_(log) {}
        void LoadFromFile(const std::string& path) override {
            // Noted before the load itself, so a load that throws is on the list too.
            log_.push_back(Name() + " " + path);
            TMemoryMemo::LoadFromFile(path);
        }

    private:
        std::vector<std::string>& log_;
    };
    TFileSystem& files_;
};

// A case's own program folder and dialogs, with the form started over them and shown.
class TCaseRun {
public:
    // Builds the objects in the order in which they need each other: the platform is made over the
    // application, the form over the platform. The file system and the editor factory belong to
    // the caller and must outlive this object.
    TForm1& Show(TFileSystem& files, TEditorFactory& editors, std::vector<std::string> arguments) {
        application_ =
            std::make_unique<FakeApplication>(Folder.File("tersify"), std::move(arguments));
        platform_ = std::make_unique<TPlatform>(TPlatform{files, Dialogs, *application_});
        form_ = std::make_unique<TForm1>(*platform_, editors);
        form_->FormShow();
        return *form_;
    }

    TempFolder Folder;
    ScriptedDialogs Dialogs;

private:
    // Members are destroyed from the last to the first, so the form goes before the platform and
    // the application it was built on, and the public folder and dialogs outlast all three. Keep
    // this order.
    std::unique_ptr<FakeApplication> application_;
    std::unique_ptr<TPlatform> platform_;
    std::unique_ptr<TForm1> form_;
};

// The program lives in a fresh folder; its default INI file is tersify.ini there.
class Form1Test : public testing::Test {
protected:
    // The arguments must be in place first because the form's constructor already reads them. The
    // new form is built while an old one still exists, so tests that loop over cases call
    // form.reset() at the end of a case.
    TForm1& Start(std::vector<std::string> arguments = {}) {
        application.SetArguments(std::move(arguments));
        form = std::make_unique<TForm1>(platform, editors);
        return *form;
    }
    // Does the second half of start-up as well, such as filling the INI editor with the defaults
    // when there is no file. A test that wants to see the state in between calls Start alone.
    TForm1& StartAndShow(std::vector<std::string> arguments = {}) {
        Start(std::move(arguments));
        form->FormShow();
        return *form;
    }
    // The cast is to a reference, so an editor of another type throws std::bad_cast and does not
    // yield a null pointer.
    TMemoryMemo& Memo(TCustomMemo* editor) { return dynamic_cast<TMemoryMemo&>(*editor); }
    // The user types into an editor.
    void Edit(TCustomMemo* editor, const std::string& text) {
        // Goes through the editor's edit path so that the text counts as changed and Save and the
        // questions react to it; SetText leaves Modified false. The caret ends up behind the new
        // text.
        editor->ReplaceAllAsEdit(text, text.size());
    }
    std::string Ini() const { return folder.File("tersify.ini"); }
    // `name` in the test's folder, its folders parted by the platform's delimiter as the program
    // parts them.
    std::string InFolder(std::string name) const {
        std::replace(name.begin(), name.end(), '/', kPathDelimiter);
        return folder.File(name);
    }

    TempFolder folder;
    FakeApplication application{folder.File("tersify")};
    ScriptedDialogs dialogs;
    FailingFileSystem files;
    TPlatform platform{files, dialogs, application};
    TLoggingEditorFactory editors{files};
    // Declared last and so destroyed first, while the platform, the editors and the dialogs it
    // uses still exist.
    std::unique_ptr<TForm1> form;
};

} // namespace

// The constructor leaves the INI editor empty and FormShow puts the default text in. That fill
// must not count as the user's edit, or the first Run! would ask whether to save a text that
// nobody typed. The path of the INI file is known from the start, although no such file exists.
TEST_F(Form1Test, WithoutAnIniFileTheIniEditorGetsTheDefaultsAsTheProgramsOwnFill) {
    TForm1& f = Start();
    EXPECT_EQ(f.RichEdit_ini->Text(), "");
    EXPECT_EQ(f.RichEdit_LongNames->Text(), std::string(TersifyTexts::kRuler) + "\r\n");
    EXPECT_EQ(f.kxINI_File1->FullPath(), Ini());

    f.FormShow();
    EXPECT_EQ(f.RichEdit_ini->Text(), f.kxINI_File1->INI_Default().Text());
    EXPECT_EQ(f.RichEdit_ini->LineCount(), 7);
    EXPECT_FALSE(f.kxFile_IO_ini->GetModified()) << "Run! must not ask about the default text";
    EXPECT_EQ(f.kxINI_File1->ReadInteger("General", "max_len"), 31);
    EXPECT_EQ(f.kxINI_File1->ReadInteger("General", "spacing"), 42);
    TStringList keys;
    f.kxINI_File1->ReadSectionKeys("LongStrings", keys);
    EXPECT_TRUE(keys.Empty());
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_FALSE(f.StartupFailed());
}

TEST_F(Form1Test, StartUpReadsTheCommandLineThenTheScriptThenTheIniFile) {
    folder.Write("tersify.ini", kTable);
    folder.Write("in.sql", kScript);
    TForm1& f = StartAndShow({"/i", folder.File("in.sql")});

    // The load list is compared as a whole, so a file loaded twice or in the other order fails
    // here.
    EXPECT_EQ(editors.loads, (std::vector<std::string>{"RichEdit_sql_file " + folder.File("in.sql"),
                                                       "RichEdit_ini " + Ini()}));
    EXPECT_EQ(f.RichEdit_sql_file->Text(), kScript);
    EXPECT_EQ(f.kxFile_IO_sql->Filename(), "") << "the /i file does not pass the SQL component";
    EXPECT_EQ(f.RichEdit_ini->Text(), kTable) << "FormShow leaves a loaded INI text alone";
    EXPECT_EQ(f.kxFile_IO_ini->FullPath(), Ini());
    EXPECT_FALSE(f.kxFile_IO_ini->GetModified());
    EXPECT_EQ(f.kxINI_File1->ReadInteger("General", "max_len"), 20);
    // The key is asked for in lower case although the file writes CustomerAddress: keys are found
    // whatever their case.
    EXPECT_EQ(f.kxINI_File1->ReadString("LongStrings", "customeraddress"), "CustAddr");
}

TEST_F(Form1Test, IniOptionWithABareNameMeansTheProgramsFolder) {
    folder.Write("other.ini", kTable);
    TForm1& f = StartAndShow({"/ini", "other.ini"});
    EXPECT_EQ(f.kxINI_File1->FullPath(), folder.File("other.ini"));
    EXPECT_EQ(f.RichEdit_ini->Text(), kTable);
    EXPECT_EQ(f.kxINI_File1->ReadInteger("General", "spacing"), 12);
}

TEST_F(Form1Test, InstalledTheTableLivesInTheSettingsFolderAndTheScriptsInTheWorkFolder) {
    const std::string settings = folder.File("config/tersify/");
    const std::string work = folder.File("work/");
    // Must come before Start, because the constructor already places the table and the scripts by
    // these folders.
    application.SetFolders({settings, work, true});

    TForm1& f = Start();
    EXPECT_EQ(f.kxINI_File1->FullPath(), settings + "tersify.ini");
    EXPECT_EQ(f.kxFile_IO_sql->Directory(), work) << "bare /o names and the dialogs";
    EXPECT_FALSE(folder.Exists("config")) << "nothing is created before the window shows";

    f.FormShow();
    EXPECT_TRUE(folder.Exists("config/tersify")) << "so the first Save As can go there";
    EXPECT_EQ(f.kxFile_IO_ini->Directory(), settings);
    EXPECT_EQ(f.kxFile_IO_sql->Directory(), work);
}

// A name without a folder is completed with the settings folder here, whereas with the folders
// left as they are it means the folder of the program. The INI dialogs then start in the same
// place.
TEST_F(Form1Test, InstalledABareIniNameIsLookedForInTheSettingsFolder) {
    folder.Write("config/tersify/other.ini", kTable);
    application.SetFolders({folder.File("config/tersify/"), folder.File("work/"), true});
    TForm1& f = StartAndShow({"/ini", "other.ini"});
    EXPECT_EQ(f.kxINI_File1->FullPath(), folder.File("config/tersify/other.ini"));
    EXPECT_EQ(f.RichEdit_ini->Text(), kTable);
    EXPECT_EQ(f.kxFile_IO_ini->Directory(), folder.File("config/tersify/"));
}

// Silence here means that no message box appears and start-up does not count as failed. A file
// that exists but cannot be read is treated otherwise, as the next test shows.
TEST_F(Form1Test, AMissingInputFileIsPassedOverInSilenceInTheWindow) {
    TForm1& f = StartAndShow({"/i", folder.File("missing.sql")});
    EXPECT_EQ(f.RichEdit_sql_file->Text(), "");
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_FALSE(f.StartupFailed());
}

TEST_F(Form1Test, AnUnreadableInputFileIsReportedAndStartUpGoesOn) {
    folder.Write("tersify.ini", kTable);
    folder.Write("in.sql", kScript);
    // The file does exist, so this is not the silent case of a missing script. Reading fails for
    // this one path, which leaves the INI file readable.
    files.Fail(FailingFileSystem::Operation::Read, folder.File("in.sql"), kErrorDenied);
    // Without FormShow: the constructor alone reports the error and then goes on to the INI file.
    TForm1& f = Start({"/i", folder.File("in.sql")});
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].kind, Kind::ShowError);
    EXPECT_NE(dialogs.Messages()[0].text.find("in.sql"), std::string::npos);
    EXPECT_TRUE(f.StartupFailed());
    EXPECT_EQ(f.RichEdit_ini->Text(), kTable) << "the INI file is still read";
}

TEST_F(Form1Test, HelpWithQuietConvertsAndWritesNothing) {
    struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string named;
    } cases[] = {{"asked for", {"/q", "/?"}, ""},
                 {"option not allowed", {"/q", "/x"}, "Option /x is not allowed.\r\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder run;
        run.Write("tersify.ini", kTable);
        run.Write("in.sql", kScript);
        std::vector<std::string> arguments = c.arguments;
        // An input and an output are given as well, so that a conversion would have work to do and
        // leave out.sql behind if the help did not prevent it.
        arguments.insert(arguments.end(), {"/i", run.File("in.sql"), "/o", run.File("out.sql")});
        FakeApplication app(run.File("tersify"), arguments);
        ScriptedDialogs shown;
        TPlatform p{files, shown, app};
        TForm1 f(p, editors);
        f.FormShow();
        EXPECT_EQ(app.TerminateCount(), 1);
        // Also the index of the help message: it comes first when asked for, and second when an
        // option that is not allowed is named before it.
        const size_t help = c.named.empty() ? 0 : 1;
        ASSERT_EQ(shown.Messages().size(), help + 1);
        if (help == 1) {
            EXPECT_EQ(shown.Messages()[0].kind, Kind::ShowError);
            EXPECT_EQ(shown.Messages()[0].text, c.named);
        }
        EXPECT_EQ(shown.Messages()[help].kind, Kind::ShowMessage);
        EXPECT_EQ(shown.Messages()[help].text, f.kxINI_File1->CmdLineHelp().Text());
        EXPECT_EQ(f.RichEdit_sql_file->Text(), kScript) << "not converted";
        // The complete list of names, so neither out.sql nor a backup may appear.
        EXPECT_EQ(run.Names(), (std::vector<std::string>{"in.sql", "tersify.ini"}));
        EXPECT_FALSE(f.Closed());
    }
}

TEST_F(Form1Test, RunAsksOnlyAboutUnsavedIniEditsAndConvertsWithWhatWasSaved) {
    struct {
        const char* name;
        bool edited;
        TModalResult answer;
        // The answers differ in what the table is afterwards. With OK the new entry CA is on disk
        // and used at once; with Cancel the file keeps CustAddr and the script stays unconverted,
        // although the edit is still in the editor.
        const char* expectScript;
        const char* expectIniFile;
    } cases[] = {
        {"no edits: no question", false, TModalResult::mrNone,
         "SELECT \"CustAddr\" /* shortened from - CustomerAddress */ FROM \"OrderLineItems\";\r\n",
         kTable},
        {"OK saves, re-reads, converts with the saved table", true, TModalResult::mrOk,
         "SELECT \"CA\" /* shortened from - CustomerAddress */ FROM \"OrderLineItems\";\r\n",
         "[LongStrings]\r\nCustomerAddress = CA\r\n"},
        {"Cancel converts nothing", true, TModalResult::mrCancel, kScript, kTable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("tersify.ini", kTable);
        folder.Write("in.sql", kScript);
        TForm1& f = StartAndShow({"/i", folder.File("in.sql")});
        if (c.edited) {
            Edit(f.RichEdit_ini, "[LongStrings]\r\nCustomerAddress = CA\r\n");
            dialogs.QueueAnswer(c.answer);
        }
        // RunCommand gives true in the Cancel case too: a command that the user calls off has not
        // failed.
        EXPECT_TRUE(f.RunCommand([&f] { f.Menu_RunClick(); }));
        EXPECT_EQ(f.RichEdit_sql_file->Text(), c.expectScript);
        EXPECT_EQ(folder.Read("tersify.ini"), c.expectIniFile);
        EXPECT_TRUE(dialogs.AllAnswersUsed());
        if (c.edited) {
            // The fixture's dialogs are shared by the cases and gather their messages. The latest
            // one is therefore looked at, and the case that expects no message at all has to stay
            // first.
            const auto& question = dialogs.Messages().back();
            EXPECT_EQ(question.text, TersifyTexts::kRunQuestion);
            EXPECT_EQ(question.caption, TersifyTexts::kRunQuestionCaption);
            EXPECT_EQ(question.buttons, TMsgButtons::mbOKCancel);
            EXPECT_EQ(question.icon, TMsgIcon::miNone);
        } else {
            EXPECT_TRUE(dialogs.Messages().empty());
        }
        // Drops this form before the next case rewrites the files and starts another.
        form.reset();
    }
}

TEST_F(Form1Test, CheckAndSuggestAskAsRunDoesAndWorkWithTheSavedTable) {
    // With a limit of 10, the short name OrderLineItems with its 14 characters is too long, and
    // the script's own OrderLineItems needs a proposal. The suggestion OrdLineIte has exactly 10.
    // The saved table allowed 20, so either result shows that the edited table was read.
    const std::string edited = "[General]\r\nmax_len = 10\r\n[LongStrings]\r\n"
                               "CustomerAddress = OrderLineItems\r\n";
    // An empty text in the last two columns means that the case expects nothing particular in that
    // editor. The place 1:9 in the first case comes from the eight characters of SELECT, the blank
    // and the opening quote.
    struct {
        const char* name;
        void (TForm1::*command)();
        TModalResult answer;
        const char* expectCheck;     // what the check editor's text starts with
        const char* expectLongNames; // found in the Long Names editor
    } cases[] = {
        {"Check!, OK", &TForm1::Menu_CheckClick, TModalResult::mrOk,
         "too-long 1:9 short name OrderLineItems for CUSTOMERADDRESS has 14 characters", ""},
        {"Check!, Cancel", &TForm1::Menu_CheckClick, TModalResult::mrCancel, "", ""},
        {"Suggest, OK", &TForm1::Menu_SuggestClick, TModalResult::mrOk, "",
         "\r\n; [Abbreviations] ORDER = Ord\r\nOrderLineItems                             = "
         "OrdLineIte\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("tersify.ini", kTable);
        folder.Write("in.sql", kScript);
        TForm1& f = StartAndShow({"/i", folder.File("in.sql")});
        Edit(f.RichEdit_ini, edited);
        dialogs.QueueAnswer(c.answer);
        // The command is a pointer to a member function, so one loop can drive both menu items.
        EXPECT_TRUE(f.RunCommand([&f, &c] { (f.*c.command)(); }));
        EXPECT_TRUE(dialogs.AllAnswersUsed());
        EXPECT_EQ(folder.Read("tersify.ini"), c.answer == TModalResult::mrOk ? edited : kTable);
        EXPECT_TRUE(f.RichEdit_Check->Text().starts_with(c.expectCheck))
            << f.RichEdit_Check->Text();
        EXPECT_NE(f.RichEdit_LongNames->Text().find(c.expectLongNames), std::string::npos)
            << f.RichEdit_LongNames->Text();
        EXPECT_EQ(f.RichEdit_sql_file->Text(), kScript);
        form.reset();
    }
}

TEST_F(Form1Test, CheckNamesWhatTheModelsReadOfTheFileShowedUntilIniNewForgetsTheFile) {
    folder.Write("tersify.ini",
                 "[LongStrings]\r\nCustomerAddress = CustAddr\r\nCustomerAddress = CAddr\r\n");
    folder.Write("in.sql", kScript);
    TForm1& f = StartAndShow({"/i", folder.File("in.sql")});
    const std::string twice = "duplicate-key CustomerAddress is given on line 2 (= CustAddr) "
                              "and again on line 3 (= CAddr): the later line counts";
    // The model's read kept what the check needs: the file is not read a second time.
    files.Fail(FailingFileSystem::Operation::Read, Ini());
    EXPECT_TRUE(f.RunCommand([&f] { f.Menu_CheckClick(); }));
    EXPECT_NE(f.RichEdit_Check->Text().find(twice), std::string::npos) << f.RichEdit_Check->Text();

    // With the file forgotten, its notes must go too, or the next check would name lines of a
    // table that is no longer there.
    EXPECT_TRUE(f.RunCommand([&f] { f.NewIni(); }));
    EXPECT_TRUE(f.RunCommand([&f] { f.Menu_CheckClick(); }));
    EXPECT_EQ(f.RichEdit_Check->Text().find("duplicate-key"), std::string::npos)
        << f.RichEdit_Check->Text();
    EXPECT_EQ(files.FailureCount(), 0);
}
// The edited defaults have no file: OK asks for one, and Run! goes on only once it is saved.
TEST_F(Form1Test, RunWithEditedDefaultsThatHaveNoFileAsksForANameAndGoesOnAfterTheSave) {
    const std::string edited = "[LongStrings]\r\nCustomerAddress = CA\r\n";
    struct {
        const char* name;
        bool chooseFile;
        const char* expectScript;
    } cases[] = {
        {"a name chosen: saved there, then converted with it", true,
         "SELECT \"CA\" /* shortened from - CustomerAddress */ FROM \"OrderLineItems\";\r\n"},
        {"the dialog cancelled: nothing converted", false, kScript},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of its own for each case: the first one saves a table, and the second needs a
        // folder without any INI file.
        TempFolder run;
        run.Write("in.sql", kScript);
        FakeApplication app(run.File("tersify"), {"/i", run.File("in.sql")});
        ScriptedDialogs shown;
        TPlatform p{files, shown, app};
        TForm1 f(p, editors);
        f.FormShow();
        Edit(f.RichEdit_ini, edited);
        // Answers the question whether to save first. The choice queued next is for the Save
        // dialog, which follows because the text has no file yet.
        shown.QueueAnswer(TModalResult::mrOk);
        if (c.chooseFile)
            shown.QueueFileChoice(run.File("table.ini"));
        else
            shown.QueueFileCancel();

        EXPECT_TRUE(f.RunCommand([&f] { f.Menu_RunClick(); }));
        EXPECT_EQ(f.RichEdit_sql_file->Text(), c.expectScript);
        ASSERT_EQ(shown.FileDialogs().size(), 1u);
        EXPECT_EQ(shown.FileDialogs()[0].kind, TFileDialog::Kind::Save);
        EXPECT_EQ(shown.FileDialogs()[0].fileName, run.File("tersify.ini"))
            << "the INI file the program would read is offered";
        EXPECT_EQ(shown.FileDialogs()[0].initialDir, run.Path() + kPathDelimiter);
        EXPECT_TRUE(shown.AllAnswersUsed());
        // The question is the one message expected: calling off the file dialog must not be
        // reported as an error.
        EXPECT_EQ(shown.Messages().size(), 1u) << "no error";
        if (c.chooseFile) {
            EXPECT_EQ(run.Read("table.ini"), edited);
            EXPECT_EQ(f.kxINI_File1->FullPath(), run.File("table.ini"));
        } else {
            EXPECT_EQ(run.Names(), std::vector<std::string>{"in.sql"});
            // The edit is neither lost nor taken for saved when the dialog is cancelled.
            EXPECT_TRUE(f.kxFile_IO_ini->GetModified());
        }
    }
}

// Window and batch agree on the same files: an entry deleted from the saved text is gone.
TEST_F(Form1Test, IniSaveReadsTheModelAfreshFromTheSavedFileAndKeepsTheCaret) {
    folder.Write("tersify.ini", kTable);
    folder.Write("in.sql", kScript);
    TForm1& f = StartAndShow({"/i", folder.File("in.sql")});
    f.Action_kxFileSave2->Update();
    EXPECT_FALSE(f.Action_kxFileSave2->Enabled()) << "nothing edited yet";

    // Leaves out spacing and the entry for CustomerAddress. If the save merged the text into the
    // model, 12 and CustAddr would survive; after a fresh read, spacing falls back to 42 and the
    // entry is gone.
    const std::string edited =
        "[General]\r\nmax_len = 20\r\n[LongStrings]\r\nOrderLineItems = OLI\r\n";
    Edit(f.RichEdit_ini, edited);
    // Edit leaves the caret at the end of the text, so it is moved to a place that can be told
    // from both ends.
    Memo(f.RichEdit_ini).SetCaretPosition(20);
    f.Action_kxFileSave2->Update();
    ASSERT_TRUE(f.Action_kxFileSave2->Enabled());
    EXPECT_TRUE(f.RunCommand([&f] { f.Action_kxFileSave2->Execute(); }));

    EXPECT_EQ(folder.Read("tersify.ini"), edited);
    EXPECT_EQ(f.RichEdit_ini->CaretPosition(), 20u) << "the saved text is not loaded again";
    EXPECT_EQ(f.kxINI_File1->ReadInteger("General", "max_len"), 20);
    EXPECT_EQ(f.kxINI_File1->ReadInteger("General", "spacing"), 42) << "the default again";
    EXPECT_EQ(f.kxINI_File1->FindEntry("LongStrings", "CustomerAddress"), nullptr);
    EXPECT_FALSE(f.kxFile_IO_ini->GetModified());

    // Shows that the conversion uses the fresh model: OrderLineItems now becomes OLI, and
    // CustomerAddress, with 15 characters, stays within the limit of 20 and raises no question.
    f.Menu_RunClick();
    EXPECT_EQ(f.RichEdit_sql_file->Text(),
              "SELECT \"CustomerAddress\" FROM \"OLI\" /* shortened from - OrderLineItems */;\r\n");
    EXPECT_TRUE(dialogs.Messages().empty());
}

// Restore! reads the script by the dialect Run! read it by: the one its marks choose, or the one
// the table names.
TEST_F(Form1Test, RestoreGivesBackWhatRunConvertedInTheScriptsDialect) {
    struct {
        const char* name;
        std::string table;
        std::string script;
    } cases[] = {
        {"detected", "[LongStrings]\r\nCustomerAddress = CustAddr\r\n",
         "INSERT INTO `t` VALUES ('CustomerAddress\\'s x', 'it\\'s');\r\n"},
        {"named by the table",
         "[General]\r\ndialect = mysql\r\n[LongStrings]\r\nCustomerAddress = CustAddr\r\n",
         "SELECT \"x\\\" CustomerAddress y\" FROM t;\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCaseRun run;
        run.Folder.Write("tersify.ini", c.table);
        run.Folder.Write("in.sql", c.script);
        TForm1& f = run.Show(files, editors, {"/i", run.Folder.File("in.sql")});
        EXPECT_TRUE(f.RunCommand([&f] { f.Menu_RunClick(); }));
        // Without a real change by Run!, the comparison after Restore! would hold for a restore
        // that does nothing.
        ASSERT_NE(f.RichEdit_sql_file->Text(), c.script);
        EXPECT_TRUE(f.RunCommand([&f] { f.Menu_RestoreClick(); }));
        EXPECT_EQ(f.RichEdit_sql_file->Text(), c.script);
        EXPECT_EQ(f.LastResult(), "Restore!: 1 name restored, 0 comments kept");
    }
}

TEST_F(Form1Test, FileOpenPointsTheThreeComponentsAtTheScriptsFolder) {
    folder.Write("tersify.ini", kTable);
    folder.Write("work/in.sql", kScript);
    TForm1& f = StartAndShow();
    dialogs.QueueFileChoice(folder.File("work/in.sql"));

    EXPECT_TRUE(f.Action_kxFileOpen1->Execute());
    EXPECT_EQ(dialogs.FileDialogs().at(0).filter, "SQL scripts (*.sql)|*.sql|All files (*)|*");
    EXPECT_EQ(f.RichEdit_sql_file->Text(), kScript);
    EXPECT_EQ(f.kxFile_IO_sql->FullPath(), folder.File("work/in.sql"));
    // The table stays in the editor, but both INI components now point at tersify.ini in the
    // script's folder, whether or not that file exists. Here it does not.
    EXPECT_EQ(f.kxINI_File1->FullPath(), folder.File("work/tersify.ini"));
    EXPECT_EQ(f.kxFile_IO_ini->FullPath(), folder.File("work/tersify.ini"));
}

TEST_F(Form1Test, ParseThenRunWithoutEditsChangesNothing) {
    folder.Write("in.sql", "CREATE TABLE \"OrderLineItems\" (\"CustomerAddress\" INT);");
    TForm1& f = StartAndShow({"/i", folder.File("in.sql")});
    // Set in the model alone, with no file behind it. At a limit of 10 both names, with 14 and 15
    // characters, are long enough to be listed, and a spacing of 0 puts the equals sign one blank
    // after the name.
    f.kxINI_File1->WriteString("General", "max_len", "10");
    f.kxINI_File1->WriteString("General", "spacing", "0");

    f.Menu_ParseSQLClick();
    EXPECT_EQ(f.RichEdit_LongNames->Text(), std::string(TersifyTexts::kRuler) +
                                                "\r\nOrderLineItems = OrderLineItems\r\n"
                                                "CustomerAddress = CustomerAddress\r\n");
    f.Menu_ParseSQLClick();
    // The ruler and the two names.
    EXPECT_EQ(f.RichEdit_LongNames->LineCount(), 3) << "a second scan finds nothing new";

    // Each listed name is its own translation: it would shorten nothing, so it is skipped.
    dialogs.QueueAnswer(TModalResult::mrYes); // run in spite of the names left too long
    f.Menu_RunClick();
    EXPECT_EQ(f.RichEdit_sql_file->Text(),
              "CREATE TABLE \"OrderLineItems\" (\"CustomerAddress\" INT);");
    // A run that replaces nothing must not mark the script as changed, or closing would ask to
    // save it.
    EXPECT_FALSE(f.RichEdit_sql_file->Modified());
    EXPECT_TRUE(dialogs.AllAnswersUsed());
}

// "0x20" is neither read as 32 nor quietly replaced by the default. The table has a fitting entry
// for the name in the script, so the unchanged text shows that the bad setting stopped the run,
// and the message names the file and the value.
TEST_F(Form1Test, RunSaysWhyItConvertsNothingWhenMaxLenIsNoWholeNumberFrom1To1024) {
    folder.Write("in.sql", "SELECT OrderLineItems FROM t");
    folder.Write("tersify.ini",
                 "[General]\r\nmax_len = 0x20\r\n[LongStrings]\r\nOrderLineItems = OLI\r\n");
    TForm1& f = StartAndShow({"/i", folder.File("in.sql")});
    f.Menu_RunClick();
    EXPECT_EQ(f.RichEdit_sql_file->Text(), "SELECT OrderLineItems FROM t");
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].kind, Kind::ShowError);
    EXPECT_EQ(dialogs.Messages()[0].text,
              "bad-setting in " + folder.File("tersify.ini") +
                  ": [General] max_len is \"0x20\", not a whole number from 1 to 1024; nothing "
                  "is converted until it is");
}

TEST_F(Form1Test, ConvertIsOneEditWithTheCaretAfterTheLastComment) {
    folder.Write("tersify.ini", kTable);
    TForm1& f = StartAndShow();
    TMemoryMemo& sql = Memo(f.RichEdit_sql_file);

    // First a text with nothing to replace: there must be no edit, no change mark and no move of
    // the caret.
    sql.SetText("nothing long here");
    sql.SetCaretPosition(4);
    f.ConvertSQL();
    EXPECT_EQ(sql.EditCount(), 0);
    EXPECT_FALSE(sql.Modified());
    EXPECT_EQ(sql.CaretPosition(), 4u);

    // Two matches in differing case, each with a punctuation mark behind it. The comma and the
    // exclamation mark stay with the short name and the comment follows them. Each comment keeps
    // the spelling found in the script, which a restore needs. Both replacements together count as
    // one edit.
    sql.SetText("customeraddress, CUSTOMERADDRESS!");
    f.ConvertSQL();
    const std::string expect = "CustAddr, /* shortened from - customeraddress */ "
                               "CustAddr! /* shortened from - CUSTOMERADDRESS */";
    EXPECT_EQ(sql.Text(), expect);
    EXPECT_EQ(sql.EditCount(), 1);
    EXPECT_TRUE(sql.Modified());
    EXPECT_EQ(sql.CaretPosition(), expect.size());
}

TEST_F(Form1Test, SaveIsEnabledWhileThereAreChangesAndAsksForANameTheScriptLacks) {
    folder.Write("work/in.sql", kScript);
    TForm1& f = StartAndShow({"/i", InFolder("work/in.sql")});
    // Enabled is worked out in Update, so it has to be called after each change before the state
    // is read.
    f.Action_kxFileSave1->Update();
    EXPECT_FALSE(f.Action_kxFileSave1->Enabled()) << "nothing to save";

    Edit(f.RichEdit_sql_file, "changed");
    f.Action_kxFileSave1->Update();
    ASSERT_TRUE(f.Action_kxFileSave1->Enabled());
    EXPECT_TRUE(f.Action_kxFileSave1->Execute());
    EXPECT_TRUE(dialogs.FileDialogs().empty()) << "the /i script is saved to its file";
    EXPECT_EQ(folder.Read("work/in.sql"), "changed");
    // The text from before the save is kept beside the script, with the extension .bak in place of
    // .sql.
    EXPECT_EQ(folder.Read("work/in.bak"), kScript);
    EXPECT_EQ(f.LastResult(), "Saved in.sql (previous kept as in.bak)");

    // After File / New the script has no file: Save asks for one.
    EXPECT_TRUE(f.Action_kxFileNew1->Execute());
    EXPECT_EQ(f.ScriptName(), "") << "the title no longer names the old script";
    Edit(f.RichEdit_sql_file, "new");
    dialogs.QueueFileChoice(InFolder("work/out.sql"));
    EXPECT_TRUE(f.Action_kxFileSave1->Execute());
    ASSERT_EQ(dialogs.FileDialogs().size(), 1u);
    EXPECT_EQ(dialogs.FileDialogs()[0].kind, TFileDialog::Kind::Save);
    // File / New forgets the script's name but not its folder, so the dialog still opens in work/.
    EXPECT_EQ(dialogs.FileDialogs()[0].initialDir, InFolder("work/"));
    EXPECT_EQ(folder.Read("work/out.sql"), "new");
    EXPECT_EQ(folder.Read("work/in.sql"), "changed");
    // out.sql did not exist before, so the result line mentions no kept copy.
    EXPECT_EQ(f.LastResult(), "Saved out.sql");
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(Form1Test, OpenDialogsStartAtTheFileInHand) {
    folder.Write("tersify.ini", kTable);
    folder.Write("work/in.sql", kScript);
    TForm1& f = StartAndShow({"/i", InFolder("work/in.sql")});
    // Two cancels for two dialogs. Only what the dialogs were offered matters here, so neither
    // file is opened.
    dialogs.QueueFileCancel();
    dialogs.QueueFileCancel();
    f.Action_kxFileOpen1->Execute();
    f.Action_kxFileOpen2->Execute();
    ASSERT_EQ(dialogs.FileDialogs().size(), 2u);
    EXPECT_EQ(dialogs.FileDialogs()[0].fileName, InFolder("work/in.sql"));
    EXPECT_EQ(dialogs.FileDialogs()[0].initialDir, InFolder("work/"));
    EXPECT_EQ(dialogs.FileDialogs()[1].fileName, Ini());
    EXPECT_EQ(dialogs.FileDialogs()[1].initialDir, folder.Path() + kPathDelimiter);

    // Every dialog offers its own kind, then every file.
    dialogs.QueueFileCancel();
    dialogs.QueueFileCancel();
    f.Action_kxFileSaveAs1->Execute();
    f.Action_kxFileSaveAs2->Execute();
    ASSERT_EQ(dialogs.FileDialogs().size(), 4u);
    // In the order of the calls: open script, open INI, save script as, save INI as. The list of
    // dialogs goes on growing, which is why the first two are compared again here.
    const char* filters[] = {
        "SQL scripts (*.sql)|*.sql|All files (*)|*", "*.ini|*.ini|All files (*)|*",
        "SQL scripts (*.sql)|*.sql|All files (*)|*", "INI files (*.ini)|*.ini|All files (*)|*"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(dialogs.FileDialogs()[i].filter, filters[i]) << i;
}

// Closing with unsaved changes asks for each changed file: the script first, then the INI text.
TEST_F(Form1Test, CloseAsksForEachChangedFileAndCancelKeepsTheWindowOpen) {
    using Answers = std::vector<TModalResult>;
    const TModalResult yes = TModalResult::mrYes, no = TModalResult::mrNo,
                       cancel = TModalResult::mrCancel;
    struct {
        const char* name;
        // scriptHasName false means that the form starts without /i and that no out.sql exists, so
        // Yes has to go through the file dialog.
        bool editScript, editIni, scriptHasName;
        Answers answers;
        // One entry for each file dialog expected: a name to choose, or nullopt to cancel it.
        std::vector<std::optional<std::string>> fileChoices;
        bool closes;
        const char* expectScriptFile; // out.sql afterwards, or nullptr for none
        const char* expectIniFile;
    } cases[] = {
        {"nothing changed: no question", false, false, true, {}, {}, true, "old", kTable},
        {"script: Yes saves it", true, false, true, {yes}, {}, true, "edited", kTable},
        {"script: No discards it", true, false, true, {no}, {}, true, "old", kTable},
        {"script: Cancel stays", true, false, true, {cancel}, {}, false, "old", kTable},
        {"script without a file: Yes asks for one",
         true,
         false,
         false,
         {yes},
         {"out.sql"},
         true,
         "edited",
         kTable},
        {"script without a file: the dialog cancelled stays",
         true,
         false,
         false,
         {yes},
         {std::nullopt},
         false,
         nullptr,
         kTable},
        {"both: No to the script, Yes to the INI",
         true,
         true,
         true,
         {no, yes},
         {},
         true,
         "old",
         "[LongStrings]\r\n"},
        {"both: Cancel at the INI stays", true, true, true, {no, cancel}, {}, false, "old", kTable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder run;
        run.Write("tersify.ini", kTable);
        run.Write("in.sql", kScript);
        if (c.scriptHasName)
            run.Write("out.sql", "old");
        // Without /i the script has no file: a /i script's is that file.
        FakeApplication app(run.File("tersify"),
                            c.scriptHasName ? std::vector<std::string>{"/i", run.File("in.sql")}
                                            : std::vector<std::string>{});
        ScriptedDialogs shown;
        TPlatform p{files, shown, app};
        TForm1 f(p, editors);
        f.FormShow();
        // Gives the script a file other than the one it was loaded from, without loading or saving
        // anything. A save then shows in out.sql, which holds "old" until it is overwritten.
        if (c.scriptHasName)
            f.kxFile_IO_sql->SetFilename(run.File("out.sql"));
        if (c.editScript)
            Edit(f.RichEdit_sql_file, "edited");
        if (c.editIni)
            Edit(f.RichEdit_ini, "[LongStrings]\r\n");
        for (TModalResult answer : c.answers)
            shown.QueueAnswer(answer);
        for (const auto& choice : c.fileChoices) {
            if (choice)
                shown.QueueFileChoice(run.File(*choice));
            else
                shown.QueueFileCancel();
        }

        // True even in the cases that stay open: the action did run, and Closed tells whether the
        // window went.
        EXPECT_TRUE(f.Action_kxFileExit1->Execute());
        EXPECT_EQ(f.Closed(), c.closes);
        EXPECT_TRUE(shown.AllAnswersUsed());
        // One message for each queued answer. File dialogs are recorded apart, and an unchanged
        // file must not be asked about.
        ASSERT_EQ(shown.Messages().size(), c.answers.size());
        for (const auto& question : shown.Messages()) {
            EXPECT_EQ(question.caption, TersifyTexts::kCloseQuestionCaption);
            EXPECT_EQ(question.buttons, TMsgButtons::mbYesNoCancel);
        }
        // The script is asked about before the INI text, so where only one question is expected,
        // it is the script's. A script without a file has no name to show.
        if (!c.answers.empty()) {
            EXPECT_EQ(shown.Messages()[0].text, c.scriptHasName
                                                    ? "Save the changes to out.sql?"
                                                    : "Save the changes to the SQL script?");
        }
        if (c.expectScriptFile != nullptr)
            EXPECT_EQ(run.Read("out.sql"), c.expectScriptFile);
        else
            EXPECT_FALSE(run.Exists("out.sql"));
        EXPECT_EQ(run.Read("tersify.ini"), c.expectIniFile);
    }
}

// ini File Open replaces the INI editor's text, which the INI component does not ask about: its
// unsaved changes are asked about first, as on closing, and Cancel keeps them.
TEST_F(Form1Test, IniOpenAsksAboutTheIniEditorsUnsavedChangesFirst) {
    struct {
        TModalResult answer;
        bool replaced; // the editor no longer shows the edit
        const char* expectIniFile;
    } cases[] = {
        {TModalResult::mrYes, true, "edited"},
        {TModalResult::mrNo, true, kTable},
        {TModalResult::mrCancel, false, kTable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        TempFolder run;
        run.Write("tersify.ini", kTable);
        run.Write("other.ini", kTable);
        FakeApplication app(run.File("tersify"), {});
        ScriptedDialogs shown;
        TPlatform p{files, shown, app};
        TForm1 f(p, editors);
        f.FormShow();
        Edit(f.RichEdit_ini, "edited");
        shown.QueueAnswer(c.answer);
        // Cancel must stop before the file dialog opens. A choice queued for it would be left over
        // and fail the check on unused answers.
        if (c.answer != TModalResult::mrCancel)
            shown.QueueFileChoice(run.File("other.ini"));

        EXPECT_TRUE(f.Action_kxFileOpen2->Execute());
        EXPECT_TRUE(shown.AllAnswersUsed());
        ASSERT_EQ(shown.Messages().size(), 1u);
        EXPECT_EQ(shown.Messages()[0].text, "Save the changes to tersify.ini?");
        // other.ini holds kTable, which differs from the edit, so an unequal text means that the
        // chosen file was loaded.
        EXPECT_EQ(f.RichEdit_ini->Text() != "edited", c.replaced);
        EXPECT_EQ(run.Read("tersify.ini"), c.expectIniFile);
    }
}

// Yes and No differ only in the file on disk: the edit is saved there or dropped. In both cases
// the editor, the change mark, the shown name and the model are cleared. Cancel keeps the edit and
// the name as they were.
TEST_F(Form1Test, IniNewAsksThenEmptiesTheTextAndTheTableAndForgetsTheFile) {
    const std::string edited = "[LongStrings]\r\nCustomerAddress = CA\r\n";
    struct {
        TModalResult answer;
        bool emptied;
        std::string expectIniFile;
    } cases[] = {
        {TModalResult::mrYes, true, edited},
        {TModalResult::mrNo, true, kTable},
        {TModalResult::mrCancel, false, kTable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        TCaseRun run;
        run.Folder.Write("tersify.ini", kTable);
        run.Folder.Write("in.sql", kScript);
        TForm1& f = run.Show(files, editors, {"/i", run.Folder.File("in.sql")});
        Edit(f.RichEdit_ini, edited);
        run.Dialogs.QueueAnswer(c.answer);

        EXPECT_TRUE(f.RunCommand([&f] { f.Action_kxFileNew2->Execute(); }));
        EXPECT_TRUE(run.Dialogs.AllAnswersUsed());
        ASSERT_EQ(run.Dialogs.Messages().size(), 1u) << "one question, then no other";
        EXPECT_EQ(run.Dialogs.Messages()[0].text, "Save the changes to tersify.ini?");
        EXPECT_EQ(run.Folder.Read("tersify.ini"), c.expectIniFile);
        if (!c.emptied) {
            EXPECT_EQ(f.RichEdit_ini->Text(), edited);
            EXPECT_EQ(f.IniName(), "tersify.ini");
            continue;
        }
        EXPECT_EQ(f.RichEdit_ini->Text(), "");
        EXPECT_FALSE(f.kxFile_IO_ini->GetModified());
        EXPECT_EQ(f.IniName(), "");
        // The model must be emptied along with the editor. If it kept the entry, the run below
        // would still shorten CustomerAddress by a table that is no longer shown.
        EXPECT_EQ(f.kxINI_File1->FindEntry("LongStrings", "CustomerAddress"), nullptr);
        EXPECT_EQ(f.kxINI_File1->ReadInteger("General", "max_len"), 31) << "the default";
        f.Menu_RunClick();
        EXPECT_EQ(f.RichEdit_sql_file->Text(), kScript) << "no table: nothing replaced";
        // Still the one question from File / New: the emptied text is not an unsaved change, so
        // Run! has nothing to ask.
        EXPECT_EQ(run.Dialogs.Messages().size(), 1u);
    }
}

TEST_F(Form1Test, RunWithTableErrorsAsksToRunAnywayOrShowTheCheck) {
    // The two entries form a chain: CustomerAddress becomes OrderLineItems, which the second entry
    // turns into AVeryLongShortName1. That name has 19 characters and fits the limit of 20.
    const char* withErrors =
        "[General]\r\nmax_len = 20\r\n[LongStrings]\r\n"
        "CustomerAddress = OrderLineItems\r\nOrderLineItems = AVeryLongShortName1\r\n";
    // The name that went through the chain carries two comments, with the one for the later step
    // nearer to the name. OrderLineItems itself was replaced once and has one.
    const char* converted = "SELECT \"AVeryLongShortName1\" /* shortened from - OrderLineItems */ "
                            "/* shortened from - CustomerAddress */ FROM \"AVeryLongShortName1\" "
                            "/* shortened from - OrderLineItems */;\r\n";
    struct {
        const char* name;
        const char* table;
        std::vector<TModalResult> answers; // none: no question
        const char* expectScript;
        bool expectReport; // the check's report is shown
    } cases[] = {
        {"Run anyway converts", withErrors, {TModalResult::mrYes}, converted, false},
        {"Show Check converts nothing", withErrors, {TModalResult::mrNo}, kScript, true},
        {"closed: nothing", withErrors, {TModalResult::mrCancel}, kScript, false},
        {"warnings never ask",
         "[LongStrings]\r\nCustomerAddress = CustAddr\r\nUnused = U\r\n",
         {},
         "SELECT \"CustAddr\" /* shortened from - CustomerAddress */ FROM \"OrderLineItems\";\r\n",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCaseRun run;
        run.Folder.Write("tersify.ini", c.table);
        run.Folder.Write("in.sql", kScript);
        TForm1& f = run.Show(files, editors, {"/i", run.Folder.File("in.sql")});
        std::vector<TCustomMemo*> shownEditors;
        // Records the editors brought to the front, so that showing the report can be told from
        // merely filling its editor.
        f.OnShowEditor = [&](TCustomMemo* editor) { shownEditors.push_back(editor); };
        for (TModalResult answer : c.answers)
            run.Dialogs.QueueAnswer(answer);

        EXPECT_TRUE(f.RunCommand([&f] { f.Menu_RunClick(); }));
        EXPECT_TRUE(run.Dialogs.AllAnswersUsed());
        EXPECT_EQ(f.RichEdit_sql_file->Text(), c.expectScript);
        ASSERT_EQ(run.Dialogs.Messages().size(), c.answers.size());
        if (!c.answers.empty()) {
            const auto& question = run.Dialogs.Messages()[0];
            EXPECT_EQ(question.text,
                      "The table has 2 errors (first: chain short name OrderLineItems for "
                      "CUSTOMERADDRESS is itself shortened by the entry ORDERLINEITEMS = "
                      "AVeryLongShortName1, so the name is replaced twice or left long). Run "
                      "anyway?");
            EXPECT_EQ(question.choices, (std::vector<std::string>{"&Run anyway", "&Show Check"}));
        }
        // Compares two truth values, so it also fails when the report appears in a case that does
        // not expect it.
        EXPECT_EQ(f.RichEdit_Check->Text().find("2 errors") != std::string::npos, c.expectReport)
            << f.RichEdit_Check->Text();
        if (c.expectReport) {
            EXPECT_EQ(shownEditors, std::vector<TCustomMemo*>{f.RichEdit_Check});
        }
    }
}

// Opening a script moves the INI path to the script's folder while the editor keeps the table from
// the old one. The first save there would create a file or overwrite another table, so it asks, in
// words that differ for the two cases. Once a save has settled the place, later ones go through
// unasked.
TEST_F(Form1Test, AnIniTakenToAScriptsFolderShowsItsPathAndAsksBeforeItsFirstSaveThere) {
    const std::string edited = "[LongStrings]\r\nCustomerAddress = CA\r\n";
    struct {
        const char* name;
        bool tableThere;                   // work/tersify.ini exists before the save
        TModalResult answer;               // Save, Save As, or closed
        std::optional<std::string> saveAs; // the file chosen in Save As
        const char* expectQuestion;
        const char* expectThere; // work/tersify.ini afterwards, nullptr for none
        std::string expectHome;  // tersify.ini beside the program afterwards
    } cases[] = {
        {"Save writes the new file", false, TModalResult::mrYes, std::nullopt,
         "Save the table as %s (a new file)?", edited.c_str(), kTable},
        {"Save As back home", false, TModalResult::mrNo, "tersify.ini",
         "Save the table as %s (a new file)?", nullptr, edited},
        {"closed: nothing written", false, TModalResult::mrCancel, std::nullopt,
         "Save the table as %s (a new file)?", nullptr, kTable},
        {"another table there", true, TModalResult::mrYes, std::nullopt,
         "Save the table over %s (that folder's own table)?", edited.c_str(), kTable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCaseRun run;
        run.Folder.Write("tersify.ini", kTable);
        run.Folder.Write("work/in.sql", kScript);
        // A text unlike any table used here, so it shows whether that folder's own table was
        // overwritten.
        if (c.tableThere)
            run.Folder.Write("work/tersify.ini", "theirs");
        TForm1& f = run.Show(files, editors, {});
        EXPECT_EQ(f.IniName(), "tersify.ini");
        run.Dialogs.QueueFileChoice(run.Folder.File("work/in.sql"));
        EXPECT_TRUE(f.Action_kxFileOpen1->Execute());
        const std::string there = run.Folder.File("work/tersify.ini");
        // The full path is shown while the table has not been saved in its new place; before the
        // move and after a save the bare file name is enough.
        EXPECT_EQ(f.IniName(), there) << "the status bar shows where a save goes";

        Edit(f.RichEdit_ini, edited);
        run.Dialogs.QueueAnswer(c.answer);
        // Save As goes to tersify.ini beside the program, which exists, so a second question about
        // replacing it follows. That explains the two messages expected below.
        if (c.saveAs) {
            run.Dialogs.QueueFileChoice(run.Folder.File(*c.saveAs));
            run.Dialogs.QueueAnswer(TModalResult::mrYes); // to replace it
        }
        EXPECT_TRUE(f.RunCommand([&f] { f.Action_kxFileSave2->Execute(); }));
        EXPECT_TRUE(run.Dialogs.AllAnswersUsed());
        const size_t questions = run.Dialogs.Messages().size();
        ASSERT_EQ(questions, c.saveAs ? 2u : 1u);
        EXPECT_EQ(run.Dialogs.Messages()[0].text, FillIn(c.expectQuestion, "%s", there));
        EXPECT_EQ(run.Dialogs.Messages()[0].choices,
                  (std::vector<std::string>{"&Save", "Save &As..."}));
        if (c.expectThere != nullptr) {
            EXPECT_EQ(run.Folder.Read("work/tersify.ini"), c.expectThere);
        } else {
            EXPECT_FALSE(run.Folder.Exists("work/tersify.ini"));
        }
        EXPECT_EQ(run.Folder.Read("tersify.ini"), c.expectHome);
        // Closing the question leaves the edit unsaved, and the place is still open, so the checks
        // on later saves do not apply.
        if (c.answer == TModalResult::mrCancel) {
            EXPECT_TRUE(f.kxFile_IO_ini->GetModified());
            continue;
        }
        EXPECT_EQ(f.IniName(), "tersify.ini") << "saved where it now lives";
        // Changes the text again, because Save has nothing to do for an unchanged one.
        Edit(f.RichEdit_ini, edited + "; again\r\n");
        EXPECT_TRUE(f.RunCommand([&f] { f.Action_kxFileSave2->Execute(); }));
        EXPECT_EQ(run.Dialogs.Messages().size(), questions) << "the next save asks nothing";
    }
}

TEST_F(Form1Test, AFailedSaveWhileClosingIsShownAndTheWindowStaysOpen) {
    folder.Write("out.sql", "old");
    TForm1& f = StartAndShow();
    f.kxFile_IO_sql->SetFilename(folder.File("out.sql"));
    Edit(f.RichEdit_sql_file, "edited");
    // Creating and writing both fail for whatever path, so the save cannot succeed through a new
    // file or through the old one.
    files.Fail(FailingFileSystem::Operation::Create);
    files.Fail(FailingFileSystem::Operation::Write);
    dialogs.QueueAnswer(TModalResult::mrYes);
    EXPECT_FALSE(f.FormCloseQuery());
    // First the question, then the error. The old content must survive the failed save, and the
    // refused close keeps the edit in the window.
    ASSERT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_EQ(dialogs.Messages()[1].kind, Kind::ShowError);
    EXPECT_EQ(folder.Read("out.sql"), "old");
}

TEST_F(Form1Test, CommandsSayWhatTheyDidAndBringTheirEditorToTheFront) {
    // Both names are longer than the limit of 10, but OrderLineItems has an entry in the table and
    // stands here twice. That leaves CustomerAddress as the one new name for Parse SQL!.
    folder.Write("in.sql", "\"OrderLineItems\", \"CustomerAddress\", \"OrderLineItems\"");
    folder.Write("tersify.ini",
                 "[General]\r\nmax_len = 10\r\n[LongStrings]\r\nOrderLineItems = OLI\r\n");
    TForm1& f = StartAndShow({"/i", folder.File("in.sql")});
    std::vector<TCustomMemo*> shownEditors;
    std::vector<std::string> results;
    f.OnShowEditor = [&](TCustomMemo* editor) { shownEditors.push_back(editor); };
    f.OnResult = [&](const std::string& result) { results.push_back(result); };

    f.Menu_ParseSQLClick();
    EXPECT_EQ(f.LastResult(), "Parse SQL!: 1 new name");
    f.Menu_ParseSQLClick();
    EXPECT_EQ(f.LastResult(), "Parse SQL!: 0 new names");
    // Differs from the table's spelling in the second name, and both are replaced: the count is of
    // places in the script and not of distinct names.
    f.RichEdit_sql_file->SetText("\"OrderLineItems\", \"orderlineitems\"");
    f.Menu_RunClick();
    EXPECT_EQ(f.LastResult(), "Run!: 2 names replaced");
    // Holds a shortening comment from earlier work. If the count were taken from the comments in
    // the result, it would give 1 and not 0.
    f.RichEdit_sql_file->SetText("\"OLI\" /* shortened from - Other */");
    dialogs.QueueAnswer(TModalResult::mrYes); // OLI clashes with a short name: run anyway
    f.Menu_RunClick();
    EXPECT_EQ(f.LastResult(), "Run!: 0 names replaced") << "comments already there are not counted";
    f.RichEdit_sql_file->SetText("OrderLineItems");
    f.Menu_RunClick();
    EXPECT_EQ(f.LastResult(), "Run!: 1 name replaced");
    // CustomerAddress is the one long name here without an entry, hence the single proposal from
    // Suggest.
    f.RichEdit_sql_file->SetText("\"OLI\", \"CustomerAddress\", \"OrderLineItems\"");
    f.Menu_CheckClick();
    EXPECT_EQ(f.LastResult(), "Check!: 2 errors, 0 warnings");
    f.Menu_SuggestClick();
    EXPECT_EQ(f.LastResult(), "Suggest: 1 proposal - Add to Table (ini File menu) puts it under "
                              "[LongStrings]");

    // One editor for each of the seven commands, in the order they ran: two parses, three runs, a
    // check and a suggestion.
    EXPECT_EQ(shownEditors, (std::vector<TCustomMemo*>{f.RichEdit_LongNames, f.RichEdit_LongNames,
                                                       f.RichEdit_sql_file, f.RichEdit_sql_file,
                                                       f.RichEdit_sql_file, f.RichEdit_Check,
                                                       f.RichEdit_LongNames}));
    EXPECT_EQ(results.size(), 7u);
    EXPECT_TRUE(dialogs.AllAnswersUsed());
}

// These complaints go to the result line, so LastResult is compared and no message is expected.
// Several of them are joined by "; ", the script's first.
TEST_F(Form1Test, StartUpReportsMissingAndStrangeFilesWithoutABox) {
    struct {
        const char* name;
        // Without a value the file is not written at all, which is not the same as an empty
        // script. The case with a NUL byte gives the length 7, since a string made from the bare
        // literal would stop at the first NUL.
        std::optional<std::string> script;
        const char* iniText; // nullptr: no such file
        std::string expect;
    } cases[] = {
        {"all well", "select 1;", kTable, ""},
        {"no script", std::nullopt, kTable, "Script not found: %/in.sql"},
        {"no INI file", "select 1;", nullptr,
         "ini file not found: %/table.ini (the defaults are used)"},
        {"NUL bytes in the script", std::string("sel\0ect", 7), kTable,
         "%/in.sql holds NUL bytes: is it a text file?"},
        {"INI without a section, and no script", std::nullopt, "random = bytes\r\n",
         "Script not found: %/in.sql; %/table.ini has no [section]: is it an ini file?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder run;
        if (c.script)
            run.Write("in.sql", *c.script);
        if (c.iniText != nullptr)
            run.Write("table.ini", c.iniText);
        FakeApplication app(run.File("tersify"),
                            {"/ini", run.File("table.ini"), "/i", run.File("in.sql")});
        ScriptedDialogs shown;
        TPlatform p{files, shown, app};
        TForm1 f(p, editors);
        f.FormShow();
        std::string expect = c.expect;
        // The texts stand in the table with %/ for the folder, whose path is known only at run
        // time. The loop is needed because one text can name two files.
        for (size_t at; (at = expect.find("%/")) != std::string::npos;)
            expect.replace(at, 2, run.Path() + kPathDelimiter);
        EXPECT_EQ(f.LastResult(), expect);
        EXPECT_TRUE(shown.Messages().empty());
    }
}

TEST_F(Form1Test, TheScriptsNameIsItsFileOrTheCommandLinesScript) {
    folder.Write("in.sql", kScript);
    folder.Write("other.sql", kScript);
    TForm1& f = StartAndShow({"/i", folder.File("in.sql")});
    EXPECT_EQ(f.ScriptName(), "in.sql");
    // No tersify.ini was written, so there is no table file to name, although the component knows
    // the path where it would look.
    EXPECT_EQ(f.IniName(), "");
    dialogs.QueueFileChoice(folder.File("other.sql"));
    f.Action_kxFileOpen1->Execute();
    EXPECT_EQ(f.ScriptName(), "other.sql");
    // The name from the command line gives way to the file opened later.
    EXPECT_EQ(f.LastResult(), "Opened other.sql");
}

TEST_F(Form1Test, ActionsCarryTheWindowsCaptionsShortcutsAndComponents) {
    TForm1& f = Start();
    struct {
        TAction* action;
        const char* caption;
        const char* shortCut;
        // For the INI text, New and Open belong to the component that holds the table, while Save
        // and Save As belong to the one that writes the editor's text. Linking them otherwise
        // would change which of the two acts.
        TkxCustomFile_IO* component;
    } cases[] = {
        {f.Action_kxFileNew1, "&New", "Ctrl+N", f.kxFile_IO_sql},
        {f.Action_kxFileOpen1, "&Open...", "Ctrl+O", f.kxFile_IO_sql},
        {f.Action_kxFileSave1, "&Save", "Ctrl+S", f.kxFile_IO_sql},
        {f.Action_kxFileSaveAs1, "Save&As...", "", f.kxFile_IO_sql},
        {f.Action_kxFileExit1, "E&xit", "Alt+X", nullptr},
        {f.Action_kxFileNew2, "&New", "Ctrl+N", f.kxINI_File1},
        {f.Action_kxFileOpen2, "&Open...", "Ctrl+O", f.kxINI_File1},
        {f.Action_kxFileSave2, "&Save", "Ctrl+S", f.kxFile_IO_ini},
        {f.Action_kxFileSaveAs2, "Save&As...", "", f.kxFile_IO_ini},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action->Name());
        EXPECT_EQ(c.action->Caption(), c.caption);
        EXPECT_EQ(c.action->ShortCut(), c.shortCut);
        // Tells the file actions from others: an action of another type has no component to
        // compare and is passed over.
        if (auto* linked = dynamic_cast<TAction_kxFile_IO*>(c.action)) {
            EXPECT_EQ(linked->kxFile_IO(), c.component);
        }
    }
}

TEST_F(Form1Test, IniOpenReplacesTheIniEditorAndExitClosesTheForm) {
    folder.Write("other.ini", kTable);
    TForm1& f = StartAndShow();
    Edit(f.RichEdit_ini, "unsaved");
    // Discards the edit. The question comes before the file dialog, so the answer and the choice
    // are both used by the one command.
    dialogs.QueueAnswer(TModalResult::mrNo);
    dialogs.QueueFileChoice(folder.File("other.ini"));
    EXPECT_TRUE(f.Action_kxFileOpen2->Execute());
    EXPECT_EQ(f.RichEdit_ini->Text(), kTable);
    EXPECT_EQ(f.kxINI_File1->ReadString("LongStrings", "CustomerAddress"), "CustAddr");

    // The handler must run exactly once for a close, which a mere flag would not show.
    int closes = 0;
    f.OnClose = [&closes](TComponent*) { ++closes; };
    EXPECT_TRUE(f.Action_kxFileExit1->Execute());
    EXPECT_TRUE(f.Closed());
    EXPECT_EQ(closes, 1);
}

TEST_F(Form1Test, OnlineHelpOpensOnePage) {
    TForm1& f = Start();
    f.Menu_OnlineHelpClick();
    ASSERT_EQ(application.OpenedURLs().size(), 1u);
    // The address depends on where the test program lies and what is beside it, so the test asks
    // just that there is one.
    EXPECT_FALSE(application.OpenedURLs()[0].empty());
}
