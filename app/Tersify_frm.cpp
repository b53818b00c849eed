#include "app/Tersify_frm.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "app/BatchMode.h"
#include "app/BatchScripts.h"
#include "app/HelpPage.h"
#include "app/MemoryShortage.h"
#include "app/SectionLines.h"
#include "app/TableCommands.h"
#include "app/Tersify_texts.h"
#include "app/TextChecks.h"
#include "app/TranslateTable.h"
#include "engine/NameConversion.h"
#include "engine/NameRestore.h"
#include "platform/AsciiText.h"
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

// The comment every replacement leaves, counted to tell how many names Run! replaced.
constexpr std::string_view kConversionComment = " /* shortened from - ";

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
        RunCommand([this, component] {
            // The INI component's start-up reads the table; the script has a step of its own.
            NamingMemoryShortage([this] { return "read " + kxINI_File1->FullPath(); },
                                 [component] { component->Loaded(); });
        });
    startupFailed_ = errorsShown_ > 0;
    if (!kxINI_File1->GetCmdLineValue("ini").empty() &&
        !platform_.FileSystem.FileExists(kxINI_File1->FullPath()))
        Report(FillIn(TersifyTexts::kIniNotFound, "%s", kxINI_File1->FullPath()));
    starting_ = false;
}

TForm1::~TForm1() {
    // The components use the preset dialogs, which are members: they go first.
    while (!Components().empty())
        delete Components().back();
}

TPlatform TForm1::PresetPlatform(std::function<std::string()> currentFile) {
    presetDialogs_.push_back(
        std::make_unique<TPresetFileDialogs>(platform_.Dialogs, std::move(currentFile)));
    return TPlatform{platform_.FileSystem, *presetDialogs_.back(), platform_.Application};
}

void TForm1::CreateEditors(TEditorFactory& editors) {
    RichEdit_sql_file = editors.CreateEditor(this, "RichEdit_sql_file");
    RichEdit_ini = editors.CreateEditor(this, "RichEdit_ini");
    RichEdit_LongNames = editors.CreateEditor(this, "RichEdit_LongNames");
    RichEdit_LongNames->AppendLine(TersifyTexts::kRuler);
    RichEdit_Check = editors.CreateEditor(this, "RichEdit_Check");
}

void TForm1::CreateComponents() {
    // The open dialogs start at the file in hand; without one (the defaults) at the INI file
    // the model would read.
    TPlatform iniModelPlatform = PresetPlatform([this] { return kxINI_File1->FullPath(); });
    kxINI_File1 = new TTableIniFile(this, iniModelPlatform);
    kxINI_File1->SetName("kxINI_File1");
    kxINI_File1->BeginLoading();
    kxINI_File1->SetOpenOnLoad(true);
    kxINI_File1->SetAutoOpenDialog(false);
    kxINI_File1->SetMakeBackup(false);
    kxINI_File1->SetCmdLineParms(std::string(TersifyTexts::kCmdLineParms));
    kxINI_File1->SetCmdLineFileParms(std::string(TersifyTexts::kCmdLineFileParms));
    kxINI_File1->SetWriteMode(kxWM_Generate);
    kxINI_File1->SetCmdLineHelp(Lines(TersifyTexts::kCmdLineHelp));
    kxINI_File1->SetINI_Default(Lines(TersifyTexts::kIniDefault));
    kxINI_File1->SetOnReadComplete([this](TComponent* sender) { kxINI_File1ReadComplete(sender); });
    kxINI_File1->OnMapCmdLine = [this](TComponent* sender) { kxINI_File1MapCmdLine(sender); };
    kxINI_File1->SetOnInputFiles([this] { return InputFiles(false); });

    TPlatform sqlPlatform = PresetPlatform([this] {
        return kxFile_IO_sql->Filename().empty() ? commandLineScript_ : kxFile_IO_sql->FullPath();
    });
    kxFile_IO_sql = new TkxFile_IO(this, sqlPlatform);
    kxFile_IO_sql->SetName("kxFile_IO_sql");
    kxFile_IO_sql->BeginLoading();
    kxFile_IO_sql->SetFilter("SQL scripts (*.sql)|*.sql");
    kxFile_IO_sql->SetOpenOnLoad(false);
    kxFile_IO_sql->SetControl(RichEdit_sql_file);
    kxFile_IO_sql->SetOnReadComplete(
        [this](TComponent* sender) { kxFile_IO_sqlReadComplete(sender); });
    kxFile_IO_sql->SetAutoOpenDialog(false);
    kxFile_IO_sql->SetMakeBackup(true);
    kxFile_IO_sql->SetOnInputFiles([this] { return InputFiles(true); });
    kxFile_IO_sql->SetOnWriteComplete([this](TComponent*) { kxFile_IO_sqlWriteComplete(); });

    TPlatform iniPlatform = PresetPlatform([this] {
        return kxFile_IO_ini->Filename().empty() ? kxINI_File1->FullPath()
                                                 : kxFile_IO_ini->FullPath();
    });
    kxFile_IO_ini = new TkxFile_IO(this, iniPlatform);
    kxFile_IO_ini->SetName("kxFile_IO_ini");
    kxFile_IO_ini->BeginLoading();
    kxFile_IO_ini->SetOpenOnLoad(false);
    kxFile_IO_ini->SetFilter("INI files (*.ini)|*.ini");
    kxFile_IO_ini->SetControl(RichEdit_ini);
    kxFile_IO_ini->SetOnWriteComplete(
        [this](TComponent* sender) { kxFile_IO_iniWriteComplete(sender); });
    kxFile_IO_ini->SetAutoOpenDialog(false);
    kxFile_IO_ini->SetMakeBackup(false);
    kxFile_IO_ini->SetOnInputFiles([this] { return InputFiles(false); });
}

std::vector<TkxInputFile> TForm1::InputFiles(bool savesScript) const {
    return {{"the script", kxINI_File1->GetCmdLineValue("i"), savesScript},
            {"the ini file", kxINI_File1->FullPath(), !savesScript},
            {"the program", platform_.Application.ExeName(), false}};
}

void TForm1::CreateActions() {
    auto place = [](TAction* action, const char* name, const char* caption, const char* shortCut,
                    int image) {
        action->SetName(name);
        action->SetCaption(caption);
        action->SetShortCut(shortCut);
        action->SetImageIndex(image);
    };

    Action_kxFileNew1 = new TAction_kxFileNew(this);
    place(Action_kxFileNew1, "Action_kxFileNew1", "&New", "Ctrl+N", -1);
    Action_kxFileNew1->SetkxFile_IO(kxFile_IO_sql);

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

    // The INI component asks about its own model only, and the file it opens replaces the INI
    // editor's text: that text's unsaved changes are asked about first, as on closing.
    Action_kxFileOpen2->OnExecute = [this](TComponent* sender) {
        if (SettleUnsavedChanges(*kxFile_IO_ini))
            Action_kxFileOpen2->ExecuteTarget(sender);
    };
    Action_kxFileNew2->OnExecute = [this](TComponent*) { NewIni(); };
    // The script's component would ask in words of its own and answer Yes with Save As even for
    // a script that has a file.
    Action_kxFileNew1->OnExecute = [this](TComponent* sender) {
        if (!SettleUnsavedChanges(*kxFile_IO_sql))
            return;
        // Answered No: the changes are given up, so the component must not ask again.
        kxFile_IO_sql->SetModified(false);
        Action_kxFileNew1->ExecuteTarget(sender);
        commandLineScript_.clear();
    };

    // Save stays available for a file without a name, where it asks for one: changes that
    // cannot be saved where the user looks for it are changes about to be lost.
    for (TAction_kxFileSave* save : {Action_kxFileSave1, Action_kxFileSave2}) {
        save->OnUpdate = [save](TComponent*) {
            save->SetEnabled(save->kxFile_IO() != nullptr && save->kxFile_IO()->GetModified());
        };
        save->OnExecute = [this, save](TComponent*) {
            if (save->kxFile_IO() != nullptr)
                SaveFile(*save->kxFile_IO());
        };
    }
}

void TForm1::FormShow() {
    if (platform_.Application.Terminated())
        return;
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

void TForm1::Menu_ParseSQLClick() {
    ScanLongNames();
    if (OnShowEditor)
        OnShowEditor(RichEdit_LongNames);
}

void TForm1::Menu_RunClick() {
    if (!SaveIniEditsFirst())
        return;
    if (const std::string problem = MaxLenProblem(*kxINI_File1); !problem.empty()) {
        platform_.Dialogs.ShowError(problem);
        return;
    }
    if (!TableErrorsAccepted())
        return;
    ConvertSQL();
    if (OnShowEditor)
        OnShowEditor(RichEdit_sql_file);
}

bool TForm1::TableErrorsAccepted() {
    const TCheckReport report = CheckReport();
    if (report.Errors == 0)
        return true;
    const auto firstError = std::find_if(
        report.Problems.begin(), report.Problems.end(),
        [](const TTableProblem& problem) { return problem.Severity == TProblemSeverity::Error; });
    TCheckReport first;
    if (firstError != report.Problems.end())
        first.Problems.push_back(*firstError);
    const std::string question = FillIn(
        FillIn(report.Errors == 1 ? TersifyTexts::kRunWithErrorOne : TersifyTexts::kRunWithErrors,
               "%d", std::to_string(report.Errors)),
        "%s", first.Problems.empty() ? std::string() : ReportLines(first).front());
    switch (platform_.Dialogs.AskChoice(question, std::string(TersifyTexts::kRunWithErrorsCaption),
                                        std::string(TersifyTexts::kRunAnyway),
                                        std::string(TersifyTexts::kShowCheck))) {
    case TModalResult::mrYes:
        return true;
    case TModalResult::mrNo:
        ShowCheckReport(report);
        if (OnShowEditor)
            OnShowEditor(RichEdit_Check);
        return false;
    default:
        Report(std::string(TersifyTexts::kRunStopped));
        return false;
    }
}

void TForm1::NewIni() {
    if (!SettleUnsavedChanges(*kxFile_IO_ini))
        return;
    // Answered No: the changes are given up, so the component must not ask again.
    kxFile_IO_ini->SetModified(false);
    kxFile_IO_ini->NewFile();
    // The old file must not go on speaking for the table: Check! reads what its read kept.
    kxINI_File1->ForgetFile();
    iniHome_.clear();
    Report(std::string(TersifyTexts::kIniNew));
    if (OnShowEditor)
        OnShowEditor(RichEdit_ini);
}

void TForm1::Menu_RestoreClick() {
    TRestoreResult result;
    const TTranslateTable table = TranslateTable(*kxINI_File1);
    RichEdit_sql_file->UseText([&](std::string_view text) {
        result = RestoreNames(text, table, ReadRules(*kxINI_File1, text).Dialect);
    });
    const std::vector<std::string> lines = RestoreReportLines(result);
    if (result.Restored > 0) {
        const size_t caret = std::min(RichEdit_sql_file->CaretPosition(), result.Text.size());
        RichEdit_sql_file->ReplaceAllAsEdit(std::move(result.Text), caret);
    }
    RichEdit_Check->SetText(LinesText(lines, "\r\n"));
    Report("Restore!: " + lines.back());
    if (OnShowEditor)
        OnShowEditor(result.Kept.empty() ? RichEdit_sql_file : RichEdit_Check);
}

void TForm1::Menu_CheckClick() {
    if (!SaveIniEditsFirst())
        return;
    CheckTranslateTable();
    if (OnShowEditor)
        OnShowEditor(RichEdit_Check);
}

void TForm1::Menu_SuggestClick() {
    if (!SaveIniEditsFirst())
        return;
    SuggestShortNames();
    if (OnShowEditor)
        OnShowEditor(RichEdit_LongNames);
}

bool TForm1::SaveIniEditsFirst() {
    if (!kxFile_IO_ini->GetModified())
        return true;
    const TModalResult answer = platform_.Dialogs.MessageBox(
        std::string(TersifyTexts::kRunQuestion), std::string(TersifyTexts::kRunQuestionCaption),
        TMsgButtons::mbOKCancel, TMsgIcon::miNone);
    return answer == TModalResult::mrOk && SaveFile(*kxFile_IO_ini);
}

bool TForm1::SaveFile(TkxCustomFile_IO& file) {
    // The /i script is the script's file as far as the user can tell.
    if (&file == kxFile_IO_sql && file.Filename().empty() && !commandLineScript_.empty())
        file.SetFilename(commandLineScript_);
    if (file.Filename().empty())
        file.SaveAs();
    else if (&file == kxFile_IO_ini && file.FullPath() != iniHome_)
        SaveIniElsewhere();
    else
        file.Save();
    return !file.GetModified();
}

void TForm1::SaveIniElsewhere() {
    // The INI's folder followed a script: saving there silently would leave the table the text
    // came from as it was, or replace another folder's table.
    const std::string target = kxFile_IO_ini->FullPath();
    const bool exists = platform_.FileSystem.FileExists(target);
    const TModalResult answer = platform_.Dialogs.AskChoice(
        FillIn(exists ? TersifyTexts::kSaveIniOver : TersifyTexts::kSaveIniNew, "%s", target),
        std::string(TersifyTexts::kSaveIniCaption), std::string(TersifyTexts::kSaveChoice),
        std::string(TersifyTexts::kSaveAsChoice));
    if (answer == TModalResult::mrYes)
        kxFile_IO_ini->Save();
    else if (answer == TModalResult::mrNo)
        kxFile_IO_ini->SaveAs();
}

bool TForm1::FormCloseQuery() {
    return SettleUnsavedChanges(*kxFile_IO_sql) && SettleUnsavedChanges(*kxFile_IO_ini);
}

bool TForm1::SettleUnsavedChanges(TkxCustomFile_IO& file) {
    if (!file.GetModified())
        return true;
    std::string name = &file == kxFile_IO_sql ? ScriptName() : IniName();
    if (name.empty())
        name = &file == kxFile_IO_sql ? TersifyTexts::kUntitledScript : TersifyTexts::kUntitledIni;
    const TModalResult answer =
        platform_.Dialogs.MessageBox(FillIn(TersifyTexts::kCloseQuestion, "%s", name),
                                     std::string(TersifyTexts::kCloseQuestionCaption),
                                     TMsgButtons::mbYesNoCancel, TMsgIcon::miQuestion);
    if (answer == TModalResult::mrNo)
        return true;
    if (answer != TModalResult::mrYes)
        return false;
    bool saved = false;
    RunCommand([this, &file, &saved] { saved = SaveFile(file); });
    return saved;
}

void TForm1::Close() {
    if (FormCloseQuery())
        TForm::Close();
}

std::string TForm1::ScriptName() const {
    return NamePart(kxFile_IO_sql->Filename().empty() ? commandLineScript_
                                                      : kxFile_IO_sql->Filename());
}

std::string TForm1::IniName() const {
    // Once a script's folder took the INI along, the name alone would hide where a save goes.
    if (!kxFile_IO_ini->Filename().empty() && !iniHome_.empty() &&
        kxFile_IO_ini->FullPath() != iniHome_)
        return kxFile_IO_ini->FullPath();
    return kxFile_IO_ini->Filename();
}

void TForm1::Report(std::string result) {
    if (starting_ && !lastResult_.empty())
        result = lastResult_ + "; " + result;
    lastResult_ = std::move(result);
    if (OnResult)
        OnResult(lastResult_);
}

void TForm1::CheckLoadedText(std::string_view text, const std::string& path, bool ini) {
    const bool nul = HoldsNulByte(text);
    const bool section = !ini || HasSectionLine(text);
    if (nul)
        Report(FillIn(TersifyTexts::kNulBytes, "%s", path));
    else if (!section)
        Report(FillIn(TersifyTexts::kNoSection, "%s", path));
}

void TForm1::kxFile_IO_sqlWriteComplete() {
    ReportSaved(*kxFile_IO_sql);
}

void TForm1::ReportSaved(TkxCustomFile_IO& file) {
    const std::string backup = ChangeExtension(file.FullPath(), "." + file.GetBackupExtention());
    if (file.MakeBackup() && platform_.FileSystem.FileExists(backup))
        Report(FillIn(FillIn(TersifyTexts::kSavedWithBackup, "%s", file.Filename()), "%b",
                      NamePart(backup)));
    else
        Report(FillIn(TersifyTexts::kSaved, "%s", file.Filename()));
}

void TForm1::OpenDroppedFile(const std::string& path) {
    const bool ini = AsciiEqualsIgnoreCase(ExtensionPart(path), ".ini");
    if (!SettleUnsavedChanges(ini ? *kxFile_IO_ini : *kxFile_IO_sql))
        return;
    if (ini)
        kxINI_File1->OpenFile(path);
    else
        kxFile_IO_sql->OpenFile(path);
    if (OnShowEditor)
        OnShowEditor(ini ? RichEdit_ini : RichEdit_sql_file);
}

void TForm1::Menu_OnlineHelpClick() {
    platform_.Application.OpenURL(HelpPageURL(TERSIFY_HELP_URL, platform_.Application.ExeName(),
                                              TERSIFY_INSTALLED_DOCS, platform_.FileSystem));
}

void TForm1::kxINI_File1MapCmdLine(TComponent*) {
    const std::string input = kxINI_File1->GetCmdLineValue("i");
    // A batch run over several scripts, pipes or a restore reads its scripts itself.
    if (input.empty() || (IsBatchRun(*kxINI_File1) && RunsOverScripts(*kxINI_File1)))
        return;
    if (!platform_.FileSystem.FileExists(input)) {
        Report(FillIn(TersifyTexts::kScriptNotFound, "%s", input));
        return;
    }
    // A script that cannot be read must not keep the defaults and the INI file from loading.
    const bool converts = ConvertsInBatch(platform_.Application, *kxINI_File1);
    const bool loaded = RunCommand([this, &input, converts] {
        NamingMemoryShortage("read " + input, [this, &input, converts] {
            if (converts)
                script_ = platform_.FileSystem.MapText(input);
            else
                RichEdit_sql_file->LoadFromFile(input);
        });
    });
    if (loaded) {
        commandLineScript_ = AbsoluteNormalPath(input);
        // Only the window shows what this finds: a batch conversion would read the whole script
        // once more, before anything else could start, for nothing.
        if (!converts)
            UseScript([&](std::string_view text) { CheckLoadedText(text, input, false); });
    }
}

void TForm1::kxINI_File1ReadComplete(TComponent*) {
    // A batch run shows no INI editor: the model's read is the only one it needs.
    if (IsBatchRun(*kxINI_File1))
        return;
    iniHome_ = kxINI_File1->FullPath();
    // The INI text was just saved to this file: reloading it would only lose the caret.
    if (rereadingSavedIni_)
        return;
    kxFile_IO_ini->OpenFile(kxINI_File1->FullPath());
    RichEdit_ini->UseText(
        [&](std::string_view text) { CheckLoadedText(text, kxINI_File1->FullPath(), true); });
}

void TForm1::kxFile_IO_iniWriteComplete(TComponent*) {
    ReportSaved(*kxFile_IO_ini);
    kxINI_File1->SetFilename(kxFile_IO_ini->FullPath());
    iniHome_ = kxFile_IO_ini->FullPath();
    rereadingSavedIni_ = true;
    try {
        kxINI_File1->Read();
    } catch (...) {
        rereadingSavedIni_ = false;
        throw;
    }
    rereadingSavedIni_ = false;
}

void TForm1::kxFile_IO_sqlReadComplete(TComponent*) {
    SetDirectories(kxFile_IO_sql->Directory());
    Report(FillIn(TersifyTexts::kOpened, "%s", kxFile_IO_sql->Filename()));
    RichEdit_sql_file->UseText(
        [&](std::string_view text) { CheckLoadedText(text, kxFile_IO_sql->FullPath(), false); });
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
    RichEdit_LongNames->AppendLines(lines);
    Report(lines.size() == 1
               ? std::string(TersifyTexts::kParseResultOne)
               : FillIn(TersifyTexts::kParseResult, "%d", std::to_string(lines.size())));
}

void TForm1::ConvertSQL() {
    const auto table = TranslateTable(*kxINI_File1);
    TConversionResult result{};
    size_t commentsBefore = 0;
    RichEdit_sql_file->UseText([&](std::string_view text) {
        result = ConvertNames(text, table, RichEdit_sql_file->CaretPosition(),
                              ReadRules(*kxINI_File1, text));
        if (result.Changed)
            commentsBefore = CountOccurrences(text, kConversionComment);
    });
    const size_t replaced =
        result.Changed ? CountOccurrences(result.Text, kConversionComment) - commentsBefore : 0;
    if (result.Changed)
        RichEdit_sql_file->ReplaceAllAsEdit(std::move(result.Text), result.Caret);
    Report(replaced == 1 ? std::string(TersifyTexts::kRunResultOne)
                         : FillIn(TersifyTexts::kRunResult, "%d", std::to_string(replaced)));
}

void TForm1::UseScript(const std::function<void(std::string_view)>& reader) {
    if (script_)
        reader(script_->Text());
    else
        RichEdit_sql_file->UseText(reader);
}

void TForm1::LetGoOfScript() {
    script_.reset();
}

TCheckReport TForm1::CheckReport() {
    TCheckReport report;
    NamingMemoryShortage(CheckStep(), [&] {
        UseScript([&](std::string_view text) { report = ::CheckTable(text, *kxINI_File1); });
    });
    return report;
}

std::string TForm1::ScriptPath() const {
    // A /q run's SQL component is named after the output once the save starts.
    return ConvertsInBatch(platform_.Application, *kxINI_File1) || kxFile_IO_sql->Filename().empty()
               ? kxINI_File1->GetCmdLineValue("i")
               : kxFile_IO_sql->FullPath();
}

std::string TForm1::CheckStep() const {
    return "check " + ScriptPath() + " against " + kxINI_File1->FullPath();
}

void TForm1::CheckTranslateTable() {
    ShowCheckReport(CheckReport());
}

void TForm1::ShowCheckReport(const TCheckReport& report) {
    RichEdit_Check->SetText(LinesText(ReportLines(report), "\r\n"));
    const auto counted = [](size_t count, std::string_view one, std::string_view many) {
        return std::to_string(count) + " " + std::string(count == 1 ? one : many);
    };
    Report("Check!: " + counted(report.Errors, "error", "errors") + ", " +
           counted(report.Warnings, "warning", "warnings"));
}

void TForm1::SuggestShortNames() {
    std::vector<std::string> lines;
    RichEdit_sql_file->UseText([&](std::string_view text) {
        lines = ::SuggestShortNames(text, *kxINI_File1, TranslateTable(*kxINI_File1));
    });
    suggested_ = lines;
    lines.insert(lines.begin(), std::string(TersifyTexts::kRuler));
    RichEdit_LongNames->SetText(LinesText(lines, "\r\n"));
    const size_t proposals = ProposalsToAdd();
    Report(proposals == 0 ? std::string(TersifyTexts::kSuggestResultNone)
           : proposals == 1
               ? std::string(TersifyTexts::kSuggestResultOne)
               : FillIn(TersifyTexts::kSuggestResult, "%d", std::to_string(proposals)));
}

size_t TForm1::ProposalsToAdd() const {
    size_t proposals = 0;
    for (const std::string& line : suggested_)
        proposals += line.starts_with(';') ? 0 : 1;
    return proposals;
}

void TForm1::Menu_AddToTableClick() {
    const size_t proposals = ProposalsToAdd();
    if (proposals == 0) {
        Report(std::string(TersifyTexts::kNothingToAdd));
        return;
    }
    size_t caret = 0;
    std::string text = AddToSection(RichEdit_ini->Text(), "LongStrings", suggested_, caret);
    RichEdit_ini->ReplaceAllAsEdit(std::move(text), caret);
    suggested_.clear();
    Report(FillIn(TersifyTexts::kAddedToTable, "%d", std::to_string(proposals)));
    if (OnShowEditor)
        OnShowEditor(RichEdit_ini);
}

bool TForm1::RunCommand(const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const std::bad_alloc&) {
        ++errorsShown_;
        platform_.Dialogs.ShowError(std::string(TersifyTexts::kNotEnoughMemory));
        return false;
    } catch (const std::exception& error) {
        // Exception carries the components' messages; anything else (out of memory on a huge
        // script) still ends only the command, not the program.
        ++errorsShown_;
        platform_.Dialogs.ShowError(error.what());
        return false;
    }
}
