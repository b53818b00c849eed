// The main window's logic, without a widget: the three editors and the three file components
// wired to the job, the file actions, the start-up order, and the handlers of the menu commands
// and component events. The Qt window lays it out and hands it Qt-backed editors; the batch mode
// and the tests hand it in-memory ones.
#pragma once

#include <functional>
#include <string>

#include "components/kxCommon.h"
#include "components/kxFile_IO.h"
#include "components/kxINI_File.h"
#include "platform/TControl.h"
#include "platform/TForm.h"
#include "platform/TPlatform.h"

// Creates the editors for the window: the Qt window makes QScintilla-backed ones, the batch
// mode and the tests make TMemoryMemo.
class TEditorFactory {
public:
    virtual ~TEditorFactory() = default;
    // name is one of "RichEdit_sql_file", "RichEdit_ini", "RichEdit_LongNames". The editor is
    // owned by `owner`.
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

    // Parts (owned by the form).
    TCustomMemo* RichEdit_sql_file;
    TCustomMemo* RichEdit_ini;
    TCustomMemo* RichEdit_LongNames;
    TkxINI_File* kxINI_File1;
    TkxFile_IO* kxFile_IO_sql;
    TkxFile_IO* kxFile_IO_ini;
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

    // Nothing after the command-line help was shown. With /q: the batch run (checks that the
    // /i file, the INI file and /o are there, converts, saves to /o, closes the form). Else an
    // INI editor without a line gets the default INI text, which does not count as an edit;
    // an installed program then creates the user's settings folder and starts the INI editor's
    // dialogs there.
    void FormShow();
    // Parse SQL!: ScanLongNames.
    void Menu_ParseSQLClick();
    // Run!: unsaved INI edits are saved first (OK) or nothing is converted (Cancel); then
    // ConvertSQL.
    void Menu_RunClick();
    // Opens the help page: the build setting TERSIFY_HELP_URL, or docs/help.html beside the
    // program, or the page installed under share/doc/tersify.
    void Menu_OnlineHelpClick();
    // Loads the /i file into the SQL editor when it exists; a read error is shown and start-up
    // goes on.
    void kxINI_File1MapCmdLine(TComponent* sender);
    // The INI editor's component opens the file the model has just read.
    void kxINI_File1ReadComplete(TComponent* sender);
    // The model reads the file the INI editor has just been saved to.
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

    // Runs a command; an Exception it raises is shown in the error box and the program goes on.
    // Returns false when the command ended with an error.
    bool RunCommand(const std::function<void()>& command);
    // True when an error was shown while the form was being built.
    bool StartupFailed() const { return startupFailed_; }

    // TForm: Close() marks the form closed and calls OnClose (the Qt window closes itself).
    // Closed() tells whether the form was closed (batch mode: converted and saved).

private:
    void CreateEditors(TEditorFactory& editors);
    void CreateComponents();
    void CreateActions();
    // The batch run of FormShow; raises an Exception naming every missing input.
    void RunBatchSteps();
    void OfferSettingsFolder();

    TPlatform platform_;
    int errorsShown_ = 0;
    bool startupFailed_ = false;
};
