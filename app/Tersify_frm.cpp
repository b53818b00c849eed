#include "app/Tersify_frm.h"

#include <array>
#include <exception>
#include <string_view>
#include <utility>
#include <vector>

#include "app/HelpPage.h"
#include "app/Tersify_texts.h"
#include "app/TranslateTable.h"
#include "engine/NameConversion.h"
#include "platform/Exceptions.h"
#include "platform/PathParts.h"
#include "platform/TStringList.h"

#ifndef TERSIFY_HELP_URL
#define TERSIFY_HELP_URL ""
#endif

namespace {

template <size_t N> TStringList Lines(const std::array<std::string_view, N>& texts) {
    TStringList lines;
    for (std::string_view text : texts)
        lines.Add(std::string(text));
    return lines;
}

// Pictures of the image list, in the order the window's image list holds them.
enum TActionImage { kImageOpen, kImageSave, kImageNew, kImageIniOpen, kImageIniSave };

} // namespace

TForm1::TForm1(TPlatform& platform, TEditorFactory& editors) : TForm(nullptr), platform_(platform) {
    SetName("Form1");
    CreateEditors(editors);
    CreateComponents();
    CreateActions();

    // The order the stored settings would be finished in: the INI component first, so that the
    // command line, the /i file and the INI file are all in place before the window is shown.
    for (TComponent* component :
         {static_cast<TComponent*>(kxINI_File1), static_cast<TComponent*>(kxFile_IO_sql),
          static_cast<TComponent*>(kxFile_IO_ini)})
        RunCommand([component] { component->Loaded(); });
    startupFailed_ = errorsShown_ > 0;
}

void TForm1::CreateEditors(TEditorFactory& editors) {
    RichEdit_sql_file = editors.CreateEditor(this, "RichEdit_sql_file");
    RichEdit_ini = editors.CreateEditor(this, "RichEdit_ini");
    RichEdit_LongNames = editors.CreateEditor(this, "RichEdit_LongNames");
    RichEdit_LongNames->AppendLine(TersifyTexts::kRuler);
}

void TForm1::CreateComponents() {
    kxINI_File1 = new TkxINI_File(this, platform_);
    kxINI_File1->SetName("kxINI_File1");
    kxINI_File1->BeginLoading();
    kxINI_File1->SetOpenOnLoad(true);
    kxINI_File1->SetAutoOpenDialog(false);
    kxINI_File1->SetMakeBackup(false);
    kxINI_File1->SetCmdLineParms(std::string(TersifyTexts::kCmdLineParms));
    kxINI_File1->SetWriteMode(kxWM_Generate);
    kxINI_File1->SetCmdLineHelp(Lines(TersifyTexts::kCmdLineHelp));
    kxINI_File1->SetINI_Default(Lines(TersifyTexts::kIniDefault));
    kxINI_File1->SetOnReadComplete([this](TComponent* sender) { kxINI_File1ReadComplete(sender); });
    kxINI_File1->OnMapCmdLine = [this](TComponent* sender) { kxINI_File1MapCmdLine(sender); };

    kxFile_IO_sql = new TkxFile_IO(this, platform_);
    kxFile_IO_sql->SetName("kxFile_IO_sql");
    kxFile_IO_sql->BeginLoading();
    kxFile_IO_sql->SetFilter("*.sql|*.sql|*.*|*.*");
    kxFile_IO_sql->SetOpenOnLoad(false);
    kxFile_IO_sql->SetControl(RichEdit_sql_file);
    kxFile_IO_sql->SetOnReadComplete(
        [this](TComponent* sender) { kxFile_IO_sqlReadComplete(sender); });
    kxFile_IO_sql->SetAutoOpenDialog(false);
    kxFile_IO_sql->SetMakeBackup(true);

    kxFile_IO_ini = new TkxFile_IO(this, platform_);
    kxFile_IO_ini->SetName("kxFile_IO_ini");
    kxFile_IO_ini->BeginLoading();
    kxFile_IO_ini->SetOpenOnLoad(false);
    kxFile_IO_ini->SetControl(RichEdit_ini);
    kxFile_IO_ini->SetOnWriteComplete(
        [this](TComponent* sender) { kxFile_IO_iniWriteComplete(sender); });
    kxFile_IO_ini->SetAutoOpenDialog(false);
    kxFile_IO_ini->SetMakeBackup(false);
}

void TForm1::CreateActions() {
    auto place = [](TAction* action, const char* name, const char* caption, const char* shortCut,
                    int image) {
        action->SetName(name);
        action->SetCaption(caption);
        action->SetShortCut(shortCut);
        action->SetImageIndex(image);
    };

    Action_kxFileOpen1 = new TAction_kxFileOpen(this);
    place(Action_kxFileOpen1, "Action_kxFileOpen1", "&Open...", "Ctrl+O", kImageOpen);
    Action_kxFileOpen1->SetkxFile_IO(kxFile_IO_sql);

    Action_kxFileSave1 = new TAction_kxFileSave(this);
    place(Action_kxFileSave1, "Action_kxFileSave1", "&Save", "Ctrl+S", kImageSave);
    Action_kxFileSave1->SetkxFile_IO(kxFile_IO_sql);

    Action_kxFileSaveAs1 = new TAction_kxFileSaveAs(this);
    place(Action_kxFileSaveAs1, "Action_kxFileSaveAs1", "Save&As...", "", -1);
    Action_kxFileSaveAs1->SetkxFile_IO(kxFile_IO_sql);

    Action_kxFileExit1 = new TAction_kxFileExit(this);
    place(Action_kxFileExit1, "Action_kxFileExit1", "E&xit", "Alt+X", -1);

    Action_kxFileNew2 = new TAction_kxFileNew(this);
    place(Action_kxFileNew2, "Action_kxFileNew2", "&New", "Ctrl+N", kImageNew);
    Action_kxFileNew2->SetkxFile_IO(kxINI_File1);

    Action_kxFileOpen2 = new TAction_kxFileOpen(this);
    place(Action_kxFileOpen2, "Action_kxFileOpen2", "&Open...", "Ctrl+O", kImageIniOpen);
    Action_kxFileOpen2->SetkxFile_IO(kxINI_File1);

    Action_kxFileSave2 = new TAction_kxFileSave(this);
    place(Action_kxFileSave2, "Action_kxFileSave2", "&Save", "Ctrl+S", kImageIniSave);
    Action_kxFileSave2->SetkxFile_IO(kxFile_IO_ini);

    Action_kxFileSaveAs2 = new TAction_kxFileSaveAs(this);
    place(Action_kxFileSaveAs2, "Action_kxFileSaveAs2", "Save&As...", "", -1);
    Action_kxFileSaveAs2->SetkxFile_IO(kxFile_IO_ini);
}

void TForm1::FormShow() {
    if (platform_.Application.Terminated())
        return;
    if (!kxINI_File1->GetCmdLineValue("q").empty()) {
        RunBatchSteps();
        return;
    }
    // The program's own fill, not the user's edit: the first Run! asks nothing about it.
    if (RichEdit_ini->LineCount() == 0) {
        RichEdit_ini->SetText(kxINI_File1->INI_Default().Text());
        OfferSettingsFolder();
    }
}

void TForm1::OfferSettingsFolder() {
    // Beside a portable program the INI editor's dialogs already start where the default INI
    // file lives; installed, that is the user's configuration folder, made here so the first
    // Save As can put tersify.ini into it.
    const TProgramFolders folders = platform_.Application.Folders();
    if (folders.Installed && kxINI_File1->Directory() == folders.Settings &&
        EnsureFolder(folders.Settings))
        kxFile_IO_ini->SetDirectory(folders.Settings);
}

void TForm1::RunBatchSteps() {
    // Converting an empty script or an empty table and reporting success would hide the
    // mistake, so every missing input stops the run before anything is written.
    TFileSystem& files = platform_.FileSystem;
    std::vector<std::string> problems;
    const std::string input = kxINI_File1->GetCmdLineValue("i");
    if (input.empty())
        problems.push_back("no input file: give /i filename");
    else if (!files.FileExists(input))
        problems.push_back("input file not found: " + input);
    if (!files.FileExists(kxINI_File1->FullPath()))
        problems.push_back("ini file not found: " + kxINI_File1->FullPath());
    const std::string output = kxINI_File1->GetCmdLineValue("o");
    if (output.empty())
        problems.push_back("no output file: give /o filename");
    if (!problems.empty()) {
        std::string message;
        for (const std::string& problem : problems)
            message += (message.empty() ? "" : "\n") + problem;
        throw Exception(message);
    }

    ConvertSQL();
    kxFile_IO_sql->SaveToFile(output);
    Close();
}

void TForm1::Menu_ParseSQLClick() {
    ScanLongNames();
}

void TForm1::Menu_RunClick() {
    if (kxFile_IO_ini->GetModified()) {
        const TModalResult answer = platform_.Dialogs.MessageBox(
            std::string(TersifyTexts::kRunQuestion), std::string(TersifyTexts::kRunQuestionCaption),
            TMsgButtons::mbOKCancel, TMsgIcon::miNone);
        if (answer != TModalResult::mrOk)
            return;
        kxFile_IO_ini->Save();
    }
    ConvertSQL();
}

void TForm1::Menu_OnlineHelpClick() {
    platform_.Application.OpenURL(HelpPageURL(TERSIFY_HELP_URL, platform_.Application.ExeName(),
                                              TERSIFY_INSTALLED_DOCS, platform_.FileSystem));
}

void TForm1::kxINI_File1MapCmdLine(TComponent*) {
    const std::string input = kxINI_File1->GetCmdLineValue("i");
    if (input.empty() || !platform_.FileSystem.FileExists(input))
        return;
    // A script that cannot be read must not keep the defaults and the INI file from loading.
    RunCommand([this, &input] { RichEdit_sql_file->LoadFromFile(input); });
}

void TForm1::kxINI_File1ReadComplete(TComponent*) {
    kxFile_IO_ini->OpenFile(kxINI_File1->FullPath());
}

void TForm1::kxFile_IO_iniWriteComplete(TComponent*) {
    kxINI_File1->SetFilename(kxFile_IO_ini->FullPath());
    kxINI_File1->Read();
}

void TForm1::kxFile_IO_sqlReadComplete(TComponent*) {
    SetDirectories(kxFile_IO_sql->Directory());
}

void TForm1::SetDirectories(const std::string& folder) {
    // SetDirectory keeps what stands before the last delimiter: a folder given without one
    // keeps its last part that way.
    std::string directory = folder;
    if (!directory.empty() && !IsPathDelimiter(directory.back()))
        directory += kPathDelimiter;
    kxINI_File1->SetDirectory(directory);
    kxFile_IO_ini->SetDirectory(directory);
    kxFile_IO_sql->SetDirectory(directory);
}

void TForm1::ScanLongNames() {
    std::vector<std::string> lines;
    RichEdit_sql_file->UseText(
        [&](std::string_view text) { lines = ::ScanLongNames(text, *kxINI_File1); });
    for (const std::string& line : lines)
        RichEdit_LongNames->AppendLine(line);
}

void TForm1::ConvertSQL() {
    const auto table = TranslateTable(*kxINI_File1);
    TConversionResult result{};
    RichEdit_sql_file->UseText([&](std::string_view text) {
        result = ConvertNames(text, table, RichEdit_sql_file->CaretPosition());
    });
    if (result.Changed)
        RichEdit_sql_file->ReplaceAllAsEdit(std::move(result.Text), result.Caret);
}

bool TForm1::RunCommand(const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const std::exception& error) {
        // Exception carries the components' messages; anything else (out of memory on a huge
        // script) still ends only the command, not the program.
        ++errorsShown_;
        platform_.Dialogs.ShowError(error.what());
        return false;
    }
}
