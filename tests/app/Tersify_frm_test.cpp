#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/TMemoryEditorFactory.h"
#include "app/Tersify_frm.h"
#include "app/Tersify_texts.h"
#include "components/kxCommandLine.h"
#include "platform/TMemoryMemo.h"
#include "support/FailingFileSystem.h"
#include "support/FakeApplication.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

using Kind = ScriptedDialogs::MessageKind;

namespace {

constexpr const char* kTable = "[General]\r\nmax_len = 10\r\nspacing = 12\r\n\r\n"
                               "[LongStrings]\r\nCustomerAddress = CustAddr\r\n";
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
    std::vector<std::string> loads;

private:
    class Editor : public TMemoryMemo {
    public:
        Editor(TComponent* owner, TFileSystem& files, std::vector<std::string>& log)
            : TMemoryMemo(owner, files), log_(log) {}
        void LoadFromFile(const std::string& path) override {
            log_.push_back(Name() + " " + path);
            TMemoryMemo::LoadFromFile(path);
        }

    private:
        std::vector<std::string>& log_;
    };
    TFileSystem& files_;
};

// The program lives in a fresh folder; its default INI file is tersify.ini there.
class Form1Test : public testing::Test {
protected:
    TForm1& Start(std::vector<std::string> arguments = {}) {
        application.SetArguments(std::move(arguments));
        form = std::make_unique<TForm1>(platform, editors);
        return *form;
    }
    TForm1& StartAndShow(std::vector<std::string> arguments = {}) {
        Start(std::move(arguments));
        form->FormShow();
        return *form;
    }
    TMemoryMemo& Memo(TCustomMemo* editor) { return dynamic_cast<TMemoryMemo&>(*editor); }
    // The user types into an editor.
    void Edit(TCustomMemo* editor, const std::string& text) {
        editor->ReplaceAllAsEdit(text, text.size());
    }
    std::string Ini() const { return folder.File("tersify.ini"); }

    TempFolder folder;
    FakeApplication application{folder.File("tersify")};
    ScriptedDialogs dialogs;
    FailingFileSystem files;
    TPlatform platform{files, dialogs, application};
    TLoggingEditorFactory editors{files};
    std::unique_ptr<TForm1> form;
};

} // namespace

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

    EXPECT_EQ(editors.loads, (std::vector<std::string>{"RichEdit_sql_file " + folder.File("in.sql"),
                                                       "RichEdit_ini " + Ini()}));
    EXPECT_EQ(f.RichEdit_sql_file->Text(), kScript);
    EXPECT_EQ(f.kxFile_IO_sql->Filename(), "") << "the /i file does not pass the SQL component";
    EXPECT_EQ(f.RichEdit_ini->Text(), kTable) << "FormShow leaves a loaded INI text alone";
    EXPECT_EQ(f.kxFile_IO_ini->FullPath(), Ini());
    EXPECT_FALSE(f.kxFile_IO_ini->GetModified());
    EXPECT_EQ(f.kxINI_File1->ReadInteger("General", "max_len"), 10);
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

TEST_F(Form1Test, InstalledABareIniNameIsLookedForInTheSettingsFolder) {
    folder.Write("config/tersify/other.ini", kTable);
    application.SetFolders({folder.File("config/tersify/"), folder.File("work/"), true});
    TForm1& f = StartAndShow({"/ini", "other.ini"});
    EXPECT_EQ(f.kxINI_File1->FullPath(), folder.File("config/tersify/other.ini"));
    EXPECT_EQ(f.RichEdit_ini->Text(), kTable);
    EXPECT_EQ(f.kxFile_IO_ini->Directory(), folder.File("config/tersify/"));
}

TEST_F(Form1Test, AMissingInputFileIsPassedOverInSilenceInTheWindow) {
    TForm1& f = StartAndShow({"/i", folder.File("missing.sql")});
    EXPECT_EQ(f.RichEdit_sql_file->Text(), "");
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_FALSE(f.StartupFailed());
}

TEST_F(Form1Test, AnUnreadableInputFileIsReportedAndStartUpGoesOn) {
    folder.Write("tersify.ini", kTable);
    folder.Write("in.sql", kScript);
    files.Fail(FailingFileSystem::Operation::Read, folder.File("in.sql"), EACCES);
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
    } cases[] = {{"asked for", {"/q", "/?"}}, {"option not allowed", {"/q", "/x"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder run;
        run.Write("tersify.ini", kTable);
        run.Write("in.sql", kScript);
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"/i", run.File("in.sql"), "/o", run.File("out.sql")});
        FakeApplication app(run.File("tersify"), arguments);
        ScriptedDialogs shown;
        TPlatform p{files, shown, app};
        TForm1 f(p, editors);
        f.FormShow();
        EXPECT_EQ(app.TerminateCount(), 1);
        ASSERT_EQ(shown.Messages().size(), 1u);
        EXPECT_EQ(shown.Messages()[0].kind, Kind::ShowMessage);
        EXPECT_EQ(shown.Messages()[0].text, f.kxINI_File1->CmdLineHelp().Text());
        EXPECT_EQ(f.RichEdit_sql_file->Text(), kScript) << "not converted";
        EXPECT_EQ(run.Names(), (std::vector<std::string>{"in.sql", "tersify.ini"}));
        EXPECT_FALSE(f.Closed());
    }
}

TEST_F(Form1Test, RunAsksOnlyAboutUnsavedIniEditsAndConvertsWithWhatWasSaved) {
    struct {
        const char* name;
        bool edited;
        TModalResult answer;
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
        EXPECT_TRUE(f.RunCommand([&f] { f.Menu_RunClick(); }));
        EXPECT_EQ(f.RichEdit_sql_file->Text(), c.expectScript);
        EXPECT_EQ(folder.Read("tersify.ini"), c.expectIniFile);
        EXPECT_TRUE(dialogs.AllAnswersUsed());
        if (c.edited) {
            const auto& question = dialogs.Messages().back();
            EXPECT_EQ(question.text, TersifyTexts::kRunQuestion);
            EXPECT_EQ(question.caption, TersifyTexts::kRunQuestionCaption);
            EXPECT_EQ(question.buttons, TMsgButtons::mbOKCancel);
            EXPECT_EQ(question.icon, TMsgIcon::miNone);
        } else {
            EXPECT_TRUE(dialogs.Messages().empty());
        }
        form.reset();
    }
}

TEST_F(Form1Test, RunWithEditedDefaultsThatHaveNoFileShowsTheSaveErrorAndConvertsNothing) {
    folder.Write("in.sql", kScript);
    TForm1& f = StartAndShow({"/i", folder.File("in.sql")});
    Edit(f.RichEdit_ini, "[LongStrings]\r\nCustomerAddress = CA\r\n");
    dialogs.QueueAnswer(TModalResult::mrOk);

    EXPECT_FALSE(f.RunCommand([&f] { f.Menu_RunClick(); }));
    ASSERT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_EQ(dialogs.Messages()[1].kind, Kind::ShowError);
    EXPECT_EQ(f.RichEdit_sql_file->Text(), kScript);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"in.sql"});
}

TEST_F(Form1Test, IniSaveReReadsTheModelAndKeepsEntriesTheTextNoLongerNames) {
    folder.Write("tersify.ini", kTable);
    TForm1& f = StartAndShow();
    f.Action_kxFileSave2->Update();
    EXPECT_FALSE(f.Action_kxFileSave2->Enabled()) << "nothing edited yet";

    Edit(f.RichEdit_ini, "[General]\r\nmax_len = 20\r\n[LongStrings]\r\nOrderLineItems = OLI\r\n");
    f.Action_kxFileSave2->Update();
    ASSERT_TRUE(f.Action_kxFileSave2->Enabled());
    EXPECT_TRUE(f.RunCommand([&f] { f.Action_kxFileSave2->Execute(); }));

    EXPECT_EQ(folder.Read("tersify.ini"), f.RichEdit_ini->Text());
    EXPECT_EQ(f.kxINI_File1->ReadInteger("General", "max_len"), 20);
    EXPECT_EQ(f.kxINI_File1->ReadString("LongStrings", "OrderLineItems"), "OLI");
    EXPECT_EQ(f.kxINI_File1->ReadString("LongStrings", "CustomerAddress"), "CustAddr");
    EXPECT_FALSE(f.kxFile_IO_ini->GetModified());
}

TEST_F(Form1Test, FileOpenPointsTheThreeComponentsAtTheScriptsFolder) {
    folder.Write("tersify.ini", kTable);
    folder.Write("work/in.sql", kScript);
    TForm1& f = StartAndShow();
    dialogs.QueueFileChoice(folder.File("work/in.sql"));

    EXPECT_TRUE(f.Action_kxFileOpen1->Execute());
    EXPECT_EQ(dialogs.FileDialogs().at(0).filter, "*.sql|*.sql|*.*|*.*");
    EXPECT_EQ(f.RichEdit_sql_file->Text(), kScript);
    EXPECT_EQ(f.kxFile_IO_sql->FullPath(), folder.File("work/in.sql"));
    EXPECT_EQ(f.kxINI_File1->FullPath(), folder.File("work/tersify.ini"));
    EXPECT_EQ(f.kxFile_IO_ini->FullPath(), folder.File("work/tersify.ini"));
}

TEST_F(Form1Test, ParseThenRunWithoutEditsChangesNothing) {
    folder.Write("in.sql", "CREATE TABLE \"OrderLineItems\" (\"CustomerAddress\" INT);");
    TForm1& f = StartAndShow({"/i", folder.File("in.sql")});
    f.kxINI_File1->WriteString("General", "max_len", "10");
    f.kxINI_File1->WriteString("General", "spacing", "0");

    f.Menu_ParseSQLClick();
    EXPECT_EQ(f.RichEdit_LongNames->Text(), std::string(TersifyTexts::kRuler) +
                                                "\r\nOrderLineItems = OrderLineItems\r\n"
                                                "CustomerAddress = CustomerAddress\r\n");
    f.Menu_ParseSQLClick();
    EXPECT_EQ(f.RichEdit_LongNames->LineCount(), 3) << "a second scan finds nothing new";

    // Each listed name is its own translation: it would shorten nothing, so it is skipped.
    f.Menu_RunClick();
    EXPECT_EQ(f.RichEdit_sql_file->Text(),
              "CREATE TABLE \"OrderLineItems\" (\"CustomerAddress\" INT);");
    EXPECT_FALSE(f.RichEdit_sql_file->Modified());
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(Form1Test, ConvertIsOneEditWithTheCaretAfterTheLastComment) {
    folder.Write("tersify.ini", kTable);
    TForm1& f = StartAndShow();
    TMemoryMemo& sql = Memo(f.RichEdit_sql_file);

    sql.SetText("nothing long here");
    sql.SetCaretPosition(4);
    f.ConvertSQL();
    EXPECT_EQ(sql.EditCount(), 0);
    EXPECT_FALSE(sql.Modified());
    EXPECT_EQ(sql.CaretPosition(), 4u);

    sql.SetText("customeraddress, CUSTOMERADDRESS!");
    f.ConvertSQL();
    const std::string expect = "CustAddr, /* shortened from - customeraddress */ "
                               "CustAddr! /* shortened from - CUSTOMERADDRESS */";
    EXPECT_EQ(sql.Text(), expect);
    EXPECT_EQ(sql.EditCount(), 1);
    EXPECT_TRUE(sql.Modified());
    EXPECT_EQ(sql.CaretPosition(), expect.size());
}

TEST_F(Form1Test, SaveOfTheScriptIsDisabledUntilItHasAFileName) {
    folder.Write("in.sql", kScript);
    TForm1& f = StartAndShow({"/i", folder.File("in.sql")});
    Edit(f.RichEdit_sql_file, "changed");
    f.Action_kxFileSave1->Update();
    EXPECT_FALSE(f.Action_kxFileSave1->Enabled());
    EXPECT_FALSE(f.Action_kxFileSave1->Execute());
    EXPECT_EQ(folder.Read("in.sql"), kScript);

    dialogs.QueueFileChoice(folder.File("out.sql"));
    EXPECT_TRUE(f.Action_kxFileSaveAs1->Execute());
    EXPECT_EQ(folder.Read("out.sql"), "changed");
    Edit(f.RichEdit_sql_file, "changed again");
    f.Action_kxFileSave1->Update();
    EXPECT_TRUE(f.Action_kxFileSave1->Enabled());
}

TEST_F(Form1Test, ActionsCarryTheWindowsCaptionsShortcutsAndComponents) {
    TForm1& f = Start();
    struct {
        TAction* action;
        const char* caption;
        const char* shortCut;
        TkxCustomFile_IO* component;
    } cases[] = {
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
        if (auto* linked = dynamic_cast<TAction_kxFile_IO*>(c.action)) {
            EXPECT_EQ(linked->kxFile_IO(), c.component);
        }
    }
}

TEST_F(Form1Test, IniOpenReplacesTheIniEditorWithoutAskingAndExitClosesTheForm) {
    folder.Write("other.ini", kTable);
    TForm1& f = StartAndShow();
    Edit(f.RichEdit_ini, "unsaved");
    dialogs.QueueFileChoice(folder.File("other.ini"));
    EXPECT_TRUE(f.Action_kxFileOpen2->Execute());
    EXPECT_EQ(f.RichEdit_ini->Text(), kTable);
    EXPECT_EQ(f.kxINI_File1->ReadString("LongStrings", "CustomerAddress"), "CustAddr");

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
    EXPECT_FALSE(application.OpenedURLs()[0].empty());
}
