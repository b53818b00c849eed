// The file component: one file on disk (a folder, a name and the full path made of both) bound
// to at most one control. It moves the file's content between disk and a memo-like editor, an
// image control, or, with neither, event handlers given the open text file; it routes every read
// and write error through an error event that may swallow it, keeps a modified flag in step
// with the control, offers the open and save dialogs and the save-changes prompt, and saves
// through a temporary file of the save's own that replaces the file only once it is complete,
// keeping a backup, and never over a file the program reads from (kxFileSave.h).
//
// Also the menu actions that drive a file component: New, Open, Save and Save As.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "components/kxBoundControl.h"
#include "components/kxFileSave.h"
#include "platform/Exceptions.h"
#include "platform/TAction.h"
#include "platform/TComponent.h"
#include "platform/TControl.h"
#include "platform/TDialogs.h"
#include "platform/TFileSystem.h"
#include "platform/TNotifyEvent.h"
#include "platform/TPlatform.h"

// Told a file's path: OnOpen, OnSave, OnNotFound.
using Tkx_FileEvent = std::function<void(TComponent* sender, const std::string& fileName)>;
// Handed the open text file, which the component opens before and closes after the call:
// Tkx_FileOpenEvent<TTextReader> for OnRead, Tkx_FileOpenEvent<TTextWriter> for OnWrite.
template <class TTextFile>
using Tkx_FileOpenEvent = std::function<void(TComponent* sender, TTextFile& file)>;
// Decides the fate of a read or write error: true swallows it, false lets it propagate.
using Tkx_FileErrorEvent =
    std::function<bool(TComponent* sender, const std::string& fileName, Exception& error)>;
// Lists the files the program reads from, which no save may destroy.
using TkxInputFilesEvent = std::function<std::vector<TkxInputFile>()>;

class TkxCustomFile_IO : public TComponent {
public:
    static constexpr const char* kDefaultTempFilename = "kxFile_IO.tempfile";

    // Creates the two dialogs; at run time also sets TempFilename to kDefaultTempFilename and
    // Directory to the program's work folder (its own folder, or the current one when installed).
    TkxCustomFile_IO(TComponent* owner, TPlatform& platform);
    ~TkxCustomFile_IO() override;

    // Reads the file once when OpenOnLoad is set, and clears OpenOnLoad.
    void Loaded() override;
    // Unbinds the control when it is destroyed.
    void Notification(TComponent* component, TOperation operation) override;

    // ---- the file's identity --------------------------------------------------------------
    // Name without folder.
    const std::string& Filename() const { return filename_; }
    // Empty, or ends with "/".
    const std::string& Directory() const { return directory_; }
    // Directory, a "/" unless it ends with one, then Filename.
    const std::string& FullPath() const { return fullPath_; }
    // A setting kept for forms that store it; every save names a temporary file of its own
    // after its target (kxFileSave.h).
    const std::string& TempFilename() const { return tempFilename_; }

    // ---- settings -------------------------------------------------------------------------
    TControl* Control() const { return control_; }
    // The stored filter text, or one of the keys "pas" and "c"; GetFilter resolves it.
    void SetFilter(std::string value) { filter_ = std::move(value); }
    bool OpenOnLoad() const { return openOnLoad_; }
    void SetOpenOnLoad(bool value) { openOnLoad_ = value; }
    bool AutoOpenDialog() const { return autoOpenDialog_; }
    bool MakeBackup() const { return makeBackup_; }
    // Without its dot; read through GetBackupExtention.
    void SetBackupExtention(std::string value) { backupExtention_ = std::move(value); }

    // ---- events ---------------------------------------------------------------------------
    // Replaces the read after a file was chosen in OpenWithDialog.
    void SetOnOpen(Tkx_FileEvent handler) { onOpen_ = std::move(handler); }
    // Replaces the write in Save and SaveAs.
    void SetOnSave(Tkx_FileEvent handler) { onSave_ = std::move(handler); }
    // Reads the open text file when no control is bound.
    void SetOnRead(Tkx_FileOpenEvent<TTextReader> handler) { onRead_ = std::move(handler); }
    // Writes the open text file when no memo-like editor or image control is bound.
    void SetOnWrite(Tkx_FileOpenEvent<TTextWriter> handler) { onWrite_ = std::move(handler); }
    // Told that the file to read is missing (instead of the "File not found" error).
    void SetOnNotFound(Tkx_FileEvent handler) { onNotFound_ = std::move(handler); }
    void SetOnReadComplete(TNotifyEvent handler) { onReadComplete_ = std::move(handler); }
    void SetOnWriteComplete(TNotifyEvent handler) { onWriteComplete_ = std::move(handler); }
    void SetOnReadError(Tkx_FileErrorEvent handler) { onReadError_ = std::move(handler); }
    void SetOnWriteError(Tkx_FileErrorEvent handler) { onWriteError_ = std::move(handler); }
    // Asked at every save: a target or backup that is one of these files is refused.
    void SetOnInputFiles(TkxInputFilesEvent handler) { onInputFiles_ = std::move(handler); }

    // ---- virtual operations, in slot order ------------------------------------------------
    // Binds `value` (or nothing); unbinding, or binding a control of another class, empties
    // Filter.
    virtual void SetControl(TControl* value);

protected:
    // Modified := false, then OnReadComplete.
    virtual void DoReadComplete();
    // Modified := false, then CommitBackup when MakeBackup is on, then OnWriteComplete.
    virtual void DoWriteComplete();
    // True when the read must not take place: the file is missing and the open dialog (with
    // AutoOpenDialog) found no other, so OnNotFound was told or a swallowed error raised.
    // Raises the "File not found" error when OnReadError does not swallow it.
    virtual bool HandleMissingFile();

public:
    // Directory := the folder part of `value` (up to and including its last "/").
    virtual void SetDirectory(const std::string& value);
    // Filename := the name part of `value`; a folder part, when present, becomes Directory.
    virtual void SetFilename(const std::string& value);
    virtual void SetAutoOpenDialog(bool value);
    // The dialogs' own titles; empty leaves the platform's default.
    virtual std::string GetOpenDialogTitle();
    virtual void SetOpenDialogTitle(const std::string& value);
    virtual std::string GetSaveDialogTitle();
    virtual void SetSaveDialogTitle(const std::string& value);
    // Follows the bound control's flag (or its picture's graphic's).
    virtual bool GetModified();
    virtual void SetModified(bool value);
    // BackupExtention, or "bak" when it is empty at run time.
    virtual std::string GetBackupExtention();
    // The dialogs' filter: the stored text, or the fixed text of its key, or the control's.
    virtual std::string GetFilter();
    // Switching MakeBackup off also empties BackupExtention.
    virtual void SetMakeBackup(bool value);
    virtual void SetTempFilename(const std::string& value);

protected:
    // Asks OnReadError / OnWriteError; false when unassigned.
    virtual bool DoReadError(const std::string& fileName, Exception& error);
    virtual bool DoWriteError(const std::string& fileName, Exception& error);

public:
    // True when the caller may go on and replace the content: nothing is modified, or the user
    // answered No, or Yes and the Save As that followed left nothing modified.
    virtual bool QuerySaveChanges();

protected:
    // Starts a save of `target` that keeps the previous file as the backup when `keepBackup`,
    // guarded against the files OnInputFiles lists; raises Exception naming `target` when the
    // save is refused or cannot start.
    virtual std::unique_ptr<TkxFileSave> BeginSave(const std::string& target, bool keepBackup);
    // Puts the completely written save in place: the old file becomes the backup, the new one
    // the file. Raises Exception naming the file and the reason; the file is then unchanged.
    virtual void CommitBackup(TkxFileSave& save);

public:
    // After the save-changes prompt: empties the control and forgets the file name.
    virtual void NewFile();
    // After the save-changes prompt: lets the user choose a file and reads it (or tells OnOpen).
    virtual void OpenWithDialog();
    // Writes FullPath, through OnSave when assigned. No dialog, no question.
    virtual void Save();
    // Lets the user choose a name, asks before overwriting a file, and writes under that name.
    virtual void SaveAs();
    // Takes `fileName` as the file and reads it. No prompt, no dialog.
    virtual void OpenFile(const std::string& fileName);
    // Reads FullPath into the control (or through OnRead); errors go through OnReadError.
    virtual void Read();
    // Takes `fileName` as the file and writes the control's content to it (or through OnWrite);
    // errors go through OnWriteError with the file's path.
    virtual void SaveToFile(const std::string& fileName);

protected:
    TPlatform& Platform() { return platform_; }
    TFileDialog& OpenDialog() { return *openDialog_; }
    TFileDialog& SaveDialog() { return *saveDialog_; }

private:
    void UpdateFullPath();
    void PrepareOpenDialog(const std::string& presetName);
    // The backup's extension, with its dot, for the file named `target`.
    std::string BackupExtensionFor(const std::string& target);
    // Writes the content by the control's kind, or through OnWrite.
    void WriteContent(TFileWriter& file);

    TPlatform platform_;
    std::string filename_;
    std::string directory_;
    std::string fullPath_;
    TControl* control_ = nullptr;
    std::unique_ptr<TkxBoundControl> bound_;
    std::unique_ptr<TFileDialog> openDialog_;
    std::unique_ptr<TFileDialog> saveDialog_;
    std::string filter_;
    Tkx_FileEvent onOpen_;
    Tkx_FileEvent onSave_;
    Tkx_FileOpenEvent<TTextReader> onRead_;
    Tkx_FileOpenEvent<TTextWriter> onWrite_;
    Tkx_FileEvent onNotFound_;
    TNotifyEvent onReadComplete_;
    TNotifyEvent onWriteComplete_;
    Tkx_FileErrorEvent onReadError_;
    Tkx_FileErrorEvent onWriteError_;
    TkxInputFilesEvent onInputFiles_;
    bool openOnLoad_ = false;
    bool autoOpenDialog_ = false;
    bool modified_ = false;
    bool makeBackup_ = false;
    std::string backupExtention_;
    std::string tempFilename_;
};

// The file component as placed on a form. Its settings, applied in this order before Loaded:
// SetFilename, SetDirectory, SetFilter, SetOpenOnLoad, SetControl, SetOnOpen, SetOnSave,
// SetOnRead, SetOnWrite, SetOnNotFound, SetOnReadComplete, SetOnWriteComplete, SetOnReadError,
// SetOnWriteError, SetAutoOpenDialog, SetOpenDialogTitle, SetSaveDialogTitle,
// SetBackupExtention, SetMakeBackup.
class TkxFile_IO : public TkxCustomFile_IO {
public:
    using TkxCustomFile_IO::TkxCustomFile_IO;
};

// ---- actions ------------------------------------------------------------------------------

// An action linked to one file component (not owned; unlinked when it is destroyed). Handled
// while a component is linked.
class TAction_kxFile_IO : public TAction {
public:
    using TAction::TAction;

    TkxCustomFile_IO* kxFile_IO() const { return kxFile_IO_; }
    void SetkxFile_IO(TkxCustomFile_IO* value);

    void Notification(TComponent* component, TOperation operation) override;
    bool HandlesTarget(TComponent* target) override;

private:
    TkxCustomFile_IO* kxFile_IO_ = nullptr;
};

// Calls OpenWithDialog. Caption "&Open...".
class TAction_kxFileOpen : public TAction_kxFile_IO {
public:
    explicit TAction_kxFileOpen(TComponent* owner);
    void ExecuteTarget(TComponent* target) override;
};

// Calls Save. Handled (and so enabled) only while the linked component has a file name and
// reports changes. Caption "&Save".
class TAction_kxFileSave : public TAction_kxFile_IO {
public:
    explicit TAction_kxFileSave(TComponent* owner);
    bool HandlesTarget(TComponent* target) override;
    void UpdateTarget(TComponent* target) override;
    void ExecuteTarget(TComponent* target) override;
};

// Calls SaveAs. Caption "Save&As...".
class TAction_kxFileSaveAs : public TAction_kxFile_IO {
public:
    explicit TAction_kxFileSaveAs(TComponent* owner);
    void ExecuteTarget(TComponent* target) override;
};

// Calls NewFile. No caption of its own.
class TAction_kxFileNew : public TAction_kxFile_IO {
public:
    using TAction_kxFile_IO::TAction_kxFile_IO;
    void ExecuteTarget(TComponent* target) override;
};
