// The main window's logic, without a widget: the three editors and the three file components
// wired to the job, the file actions, the start-up order, and the handlers of the menu commands
// and component events. The Qt window lays it out and hands it Qt-backed editors; the batch mode
// (which runs over the started form's model and files) and the tests hand it in-memory ones.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/TPresetFileDialogs.h"
#include "app/TTableIniFile.h"
#include "components/kxCommon.h"
#include "components/kxFile_IO.h"
#include "components/kxINI_File.h"
#include "engine/TableCheck.h"
#include "platform/TControl.h"
#include "platform/TForm.h"
#include "platform/TPlatform.h"

// Creates the editors for the window: the Qt window makes QScintilla-backed ones, the batch
// mode and the tests make TMemoryMemo.
class TEditorFactory {
public:
    virtual ~TEditorFactory() = default;
    // name is one of "RichEdit_sql_file", "RichEdit_ini", "RichEdit_LongNames",
    // "RichEdit_Check". The editor is owned by `owner`.
    virtual TCustomMemo* CreateEditor(TComponent* owner, const std::string& name) = 0;
};

class TForm1 : public TForm {
public:
    // Creates every part with its settings (editors first, through `editors`), puts the ruler
    // line into the Long Names editor, then runs the parts' Loaded steps in the order
    // kxINI_File1, kxFile_IO_sql, kxFile_IO_ini (the command line is read here, the /i file
    // loaded, the defaults and the INI file read). An error of a start-up step is shown with
    // TDialogs::ShowError and start-up goes on; StartupFailed() then tells.
    TForm1(TPlatform& platform, TEditorFactory& editors);
    ~TForm1() override;

    // Parts (owned by the form).
    TCustomMemo* RichEdit_sql_file;
    TCustomMemo* RichEdit_ini;
    TCustomMemo* RichEdit_LongNames;
    TCustomMemo* RichEdit_Check; // the report of Check!
    TTableIniFile* kxINI_File1;
    TkxFile_IO* kxFile_IO_sql;
    TkxFile_IO* kxFile_IO_ini;
    TAction_kxFileNew* Action_kxFileNew1;       // File / New      -> kxFile_IO_sql
    TAction_kxFileOpen* Action_kxFileOpen1;     // File / Open...  -> kxFile_IO_sql
    TAction_kxFileSave* Action_kxFileSave1;     // File / Save     -> kxFile_IO_sql
    TAction_kxFileSaveAs* Action_kxFileSaveAs1; // File / SaveAs... -> kxFile_IO_sql
    TAction_kxFileExit* Action_kxFileExit1;     // File / Exit     -> closes the form
    TAction_kxFileNew* Action_kxFileNew2;       // ini File / New  -> kxINI_File1
    TAction_kxFileOpen* Action_kxFileOpen2;     // ini File / Open... -> kxINI_File1
    TAction_kxFileSave* Action_kxFileSave2;     // ini File / Save -> kxFile_IO_ini
    TAction_kxFileSaveAs* Action_kxFileSaveAs2; // ini File / SaveAs... -> kxFile_IO_ini

    // Handlers. Each command handler lets component errors through; the caller (the Qt
    // window's slot, or RunCommand below) reports them with TDialogs::ShowError.

    // The window's first show; nothing after the command-line help was shown. An INI editor
    // without a line gets the default INI text, which does not count as an edit; an installed
    // program then creates the user's settings folder and starts the INI editor's dialogs there.
    void FormShow();
    // Parse SQL!: ScanLongNames, then the Long Names editor is shown.
    void Menu_ParseSQLClick();
    // Run!: unsaved INI edits are saved first (OK; Save As when the INI text has no file yet) or
    // nothing is converted (Cancel, or a save that did not happen); a bad [General] max_len is
    // shown as an error and nothing converted; then the table is checked as Check! checks it,
    // and when it has errors the user chooses: Run anyway, Show Check (the report goes to the
    // check editor, which is shown; nothing converted) or cancel; then ConvertSQL, and the SQL
    // editor is shown. Warnings never ask.
    void Menu_RunClick();
    // Check!: as Run! about unsaved INI edits; then CheckTranslateTable, and the check editor
    // is shown.
    void Menu_CheckClick();
    // Suggest: as Run! about unsaved INI edits; then SuggestShortNames, and the Long Names
    // editor is shown.
    void Menu_SuggestClick();
    // ini File / New: asks about the INI text's unsaved changes, then empties it and the model
    // (the defaults' settings stay, no table) and forgets the file of both.
    void NewIni();
    // ini File / Add to Table: the last Suggest's lines (the abbreviations' comment and the
    // proposals) go under [LongStrings] of the INI editor's text, in one edit the user can undo
    // (the section is made at the end when there is none); then the INI editor is shown. The
    // proposals are added once: a second Add to Table without a new Suggest only reports.
    void Menu_AddToTableClick();
    // Restore!: the conversion comments of the SQL editor's script give their names back (the
    // model's table tells where a short name begins and its rules how the script reads, as for
    // /restore), in one edit; the report
    // goes to the check editor, which is shown when a comment was kept, else the SQL editor.
    void Menu_RestoreClick();
    // A file dropped on the window: an .ini file is opened as ini File / Open opens the chosen
    // one, any other as File / Open opens a script; each after the question about the unsaved
    // changes it would replace (Cancel opens nothing). The editor that took it is shown.
    void OpenDroppedFile(const std::string& path);
    // Opens the help page: the build setting TERSIFY_HELP_URL, or docs/help.html beside the
    // program, or the page installed under share/doc/tersify.
    void Menu_OnlineHelpClick();
    // Loads the /i file into the SQL editor when it exists (a batch conversion maps it
    // instead); a read error is shown and start-up goes on.
    void kxINI_File1MapCmdLine(TComponent* sender);
    // The INI editor's component opens the file the model has just read (not in a batch run).
    void kxINI_File1ReadComplete(TComponent* sender);
    // The model reads the file the INI editor has just been saved to afresh; the editor keeps
    // its text and caret.
    void kxFile_IO_iniWriteComplete(TComponent* sender);
    // Points the three components at the folder of the script just read.
    void kxFile_IO_sqlReadComplete(TComponent* sender);
    // SetDirectory(folder) on kxINI_File1, kxFile_IO_ini and kxFile_IO_sql, in this order.
    void SetDirectories(const std::string& folder);
    // Appends a line to the Long Names editor for every long name not yet translated, and
    // records each in the model as its own translation.
    void ScanLongNames();
    // Rewrites the SQL editor with the model's [LongStrings] table in one edit (none when
    // nothing matched); the caret ends after the last comment inserted.
    void ConvertSQL();
    // Puts the report of the model's table checked against the SQL editor's script into the
    // check editor and its counts into the result; changes nothing else.
    void CheckTranslateTable();
    // Fills the Long Names editor with its ruler and a "LONG = proposal" line for every long
    // name of the script that the model's table does not shorten (after a comment line naming
    // the abbreviations taken), and keeps those lines for Add to Table.
    void SuggestShortNames();
    // The number of proposals Add to Table would add.
    size_t ProposalsToAdd() const;

    // Before the window closes: for each file with unsaved changes (the script, then the INI
    // text) asks to save (Yes), discard (No) or keep the window open (Cancel). False keeps the
    // window open: Cancel, a Save As that was cancelled, or a save that failed (its error shown).
    bool FormCloseQuery();
    // The same question for one file, `file` being the script's or the INI text's, before
    // something replaces what it shows (closing, ini File Open): true when nothing
    // unsaved is left to lose, false when the user cancels or the save fails.
    bool SettleUnsavedChanges(TkxCustomFile_IO& file);
    // Close (Exit) asks FormCloseQuery first and stays open when it says no.
    void Close() override;
    // Writes the file of `file`: Save, or Save As when it has no name yet (the script loaded
    // from /i has that file's). An INI text whose file is not the one it was read from or last
    // saved to (a script's folder took it along) asks first: Save there, Save As, or cancel.
    // True when nothing is left unsaved.
    bool SaveFile(TkxCustomFile_IO& file);

    // What the window shows about its files: the script's name (its file, or the /i file it
    // was loaded from; empty for none), the INI text's file name (empty for the defaults; the
    // full path once it is no longer the file the text was read from or saved to).
    std::string ScriptName() const;
    std::string IniName() const;
    // The last command's result, or what start-up found wrong with its files; OnResult is told
    // whenever it changes.
    const std::string& LastResult() const { return lastResult_; }
    std::function<void(const std::string& result)> OnResult;
    // Asked to bring an editor to the front: the Long Names after Parse SQL!, the script after
    // Run!.
    std::function<void(TCustomMemo* editor)> OnShowEditor;

    // Runs a command; an Exception it raises is shown in the error box and the program goes on.
    // Returns false when the command ended with an error.
    bool RunCommand(const std::function<void()>& command);
    // True when an error was shown while the form was being built.
    bool StartupFailed() const { return startupFailed_; }

    // Hands `reader` the script: the batch conversion's mapped file, else the SQL editor's text.
    void UseScript(const std::function<void(std::string_view)>& reader);
    // The batch conversion's script as mapped at start-up; null for any other run.
    const TMappedText* MappedScript() const { return script_.get(); }
    // Unmaps the batch conversion's script.
    void LetGoOfScript();
    // The script as messages name it: the SQL component's file, else the /i value as given.
    std::string ScriptPath() const;
    // The check as a message names it: "check in.sql against t.ini".
    std::string CheckStep() const;

    // TForm: Closed() tells whether the form was closed; OnClose is told then (the Qt window
    // closes itself).

private:
    void CreateEditors(TEditorFactory& editors);
    void CreateComponents();
    void CreateActions();
    // The files this run reads from, which no save may destroy; the script may be the target
    // of the script's saves, the INI file that of the INI's.
    std::vector<TkxInputFile> InputFiles(bool savesScript) const;
    // The check's report of the script against the model.
    TCheckReport CheckReport();
    // Asks to save unsaved INI edits; false when the user cancels.
    bool SaveIniEditsFirst();
    // Run!'s check of the table: true when it found no errors or the user runs anyway.
    bool TableErrorsAccepted();
    void ShowCheckReport(const TCheckReport& report);
    void SaveIniElsewhere();
    void OfferSettingsFolder();
    // The platform's services for one component, whose file dialogs fill in `currentFile`.
    TPlatform PresetPlatform(std::function<std::string()> currentFile);
    // Tells what happened; during start-up the findings are collected into one line.
    void Report(std::string result);
    // Reports a text that is not what its file should be: NUL bytes, or an INI text without a
    // section when `ini`.
    void CheckLoadedText(std::string_view text, const std::string& path, bool ini);
    void kxFile_IO_sqlWriteComplete();
    // "Saved x.sql", with the backup's name when the save kept the previous file.
    void ReportSaved(TkxCustomFile_IO& file);

    TPlatform platform_;
    // The /q run's script, mapped at start-up where the window loads it into the SQL editor.
    std::unique_ptr<TMappedText> script_;
    // The dialogs the file components use; they outlive the components.
    std::vector<std::unique_ptr<TPresetFileDialogs>> presetDialogs_;
    // The /i file as loaded at start-up, as a full path; the script's name until it has a file.
    std::string commandLineScript_;
    // The file the INI text was last read from or saved to; empty for none.
    std::string iniHome_;
    // The model reads the file the INI text was just saved to.
    bool rereadingSavedIni_ = false;
    std::string lastResult_;
    // The last Suggest's lines, until Add to Table adds them.
    std::vector<std::string> suggested_;
    bool starting_ = true;
    int errorsShown_ = 0;
    bool startupFailed_ = false;
};
