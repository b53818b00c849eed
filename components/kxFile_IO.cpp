/*
 * Connects a bound control, or the read and write handlers, with a file on disk, and offers this
 * as menu actions. Opening sets the name and then goes through Read, which first settles a missing
 * file; saving goes through SaveToFileWith, which writes into a TkxFileSave and commits it.
 * Directory, name and full path are kept in step by the setters. The modified flag is cleared
 * after a completed read or write, and QuerySaveChanges relies on it before content is given up.
 * Error handlers that return true swallow the exception; otherwise it reaches the caller.
 */
#include "components/kxFile_IO.h"

#include <typeinfo>

#include "platform/PathParts.h"
#include "platform/SystemError.h"

namespace {

// Caption and pattern alternate, separated by "|", and one pattern may list several masks
// separated by ";". GetFilter picks this text for the short form "pas".
constexpr const char* kPasFilter =
    "Text Files|*.ini;*.txt;*.log;*.dat;*.cfg;*.pas;*.dfm;*.dpr|Text Files (*.txt)|*.txt|Ini "
    "Files (*.ini)|*.ini|Delphi Source (*.pas)|*.pas|Delphi text (pas dfm dpr)|*.pas;*.dfm;*."
    "dpr|Log Files (*.log)|*.log|Data Files (*.dat)|*.dat|Config Files (*.cfg)|*.cfg|All "
    "Files (*.*)|*.*";
constexpr const char* kCFilter =
    "Text Files|*.ini;*.txt;*.log;*.dat;*.cfg;*.c;*.cpp;*.cxx;*.h;*.hpp;makefile|Text Files "
    "(*.txt)|*.txt|Ini Files (*.ini)|*.ini|C++ Source (*.c *.cpp *.h *.hpp)|*.c;*.cpp;*.cxx;*."
    "h;*.hpp;makefile|Log Files (*.log)|*.log|Data Files (*.dat)|*.dat|Config Files "
    "(*.cfg)|*.cfg|All Files (*.*)|*.*";

// Inserts the text literally, so a percent sign in a file name has no special meaning.
std::string ReplaceFirst(std::string text, const std::string& what, const std::string& with) {
    const size_t at = text.find(what);
    if (at != std::string::npos)
        text.replace(at, what.size(), with);
    return text;
}

// Changes the exception in place, so both the write error handler and a caller that receives the
// rethrown exception see the longer message.
void AppendMediumHint(Exception& error) {
    const auto* io = dynamic_cast<const EInOutError*>(&error);
    if (io == nullptr)
        return;
    if (io->ErrorCode() == kErrorWriteProtected)
        error.SetMessage(error.Message() + " - Floppy is write protected");
    else if (io->ErrorCode() == kErrorNotReady)
        error.SetMessage(error.Message() + " - No disk in floppy drive");
}

} // namespace

// bound_ is made for a null control right away, because the other methods use it without testing
// for one.
TkxCustomFile_IO::TkxCustomFile_IO(TComponent* owner, TPlatform& platform)
    : TComponent(owner), platform_(platform), bound_(BindControl(nullptr)),
      openDialog_(platform.Dialogs.CreateFileDialog(TFileDialog::Kind::Open)),
      saveDialog_(platform.Dialogs.CreateFileDialog(TFileDialog::Kind::Save)) {
    modified_ = false;
    if (!Designing()) {
        SetTempFilename(kDefaultTempFilename);
        SetDirectory(platform_.Application.Folders().Work);
    }
}

TkxCustomFile_IO::~TkxCustomFile_IO() {
    saveDialog_.reset();
    openDialog_.reset();
}

void TkxCustomFile_IO::Loaded() {
    TComponent::Loaded();
    if (!Designing() && openOnLoad_) {
        // Cleared before reading, so a read that raises is not repeated by a later Loaded.
        openOnLoad_ = false;
        Read();
    }
}

void TkxCustomFile_IO::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // Drops the pointer and the binding before the removed control could be used again.
    if (operation == TOperation::opRemove && component != nullptr && component == control_)
        SetControl(nullptr);
}

void TkxCustomFile_IO::SetControl(TControl* value) {
    // A filter belongs to the kind of control it was set for: another control of the same class
    // keeps it, a different class or null clears it. In the designer a first control clears it
    // too, but not during loading, when the stored filter must survive.
    if (control_ != nullptr && value != nullptr && typeid(*control_) != typeid(*value))
        filter_.clear();
    if (value == nullptr)
        filter_.clear();
    if (control_ == nullptr && Designing() && !Loading())
        filter_.clear();
    control_ = value;
    bound_ = BindControl(value);
    if (value != nullptr)
        FreeNotification(value);
}

void TkxCustomFile_IO::DoReadComplete() {
    // The flag is cleared before the handler runs, so a handler may set it again.
    SetModified(false);
    if (onReadComplete_)
        onReadComplete_(this);
}

void TkxCustomFile_IO::DoWriteComplete() {
    SetModified(false);
    if (onWriteComplete_)
        onWriteComplete_(this);
}

// Returns false when Read may go on and true when a handler has dealt with the missing file. The
// order is the dialog if enabled, then the not-found handler, then the read error handler, and
// last the exception. A cancelled dialog falls through to the handlers.
bool TkxCustomFile_IO::HandleMissingFile() {
    const std::string path = FullPath();
    if (platform_.FileSystem.FileExists(path))
        return false;
    if (autoOpenDialog_) {
        PrepareOpenDialog(Filename());
        if (openDialog_->Execute()) {
            // This changes the full path, which is why Read asks for the path only after this
            // method returns.
            SetFilename(openDialog_->FileName);
            return false;
        }
    }
    if (onNotFound_) {
        onNotFound_(this, path);
        return true;
    }
    EFOpenError error("File not found\n\n        " + path);
    if (DoReadError(path, error))
        return true;
    throw error;
}

void TkxCustomFile_IO::SetDirectory(const std::string& value) {
    directory_ = FolderPart(value);
    UpdateFullPath();
}

// A bare name stays in the current folder, while a path moves it: with "/d/" current, "a.txt"
// gives "/d/a.txt" and "/e/b.txt" switches to "/e/". An empty value clears only the name.
void TkxCustomFile_IO::SetFilename(const std::string& value) {
    filename_ = NamePart(value);
    const std::string folder = FolderPart(value);
    if (!folder.empty())
        directory_ = folder;
    UpdateFullPath();
}

void TkxCustomFile_IO::SetAutoOpenDialog(bool value) {
    autoOpenDialog_ = value;
}

std::string TkxCustomFile_IO::GetOpenDialogTitle() {
    return openDialog_->Title;
}

void TkxCustomFile_IO::SetOpenDialogTitle(const std::string& value) {
    openDialog_->Title = value;
}

std::string TkxCustomFile_IO::GetSaveDialogTitle() {
    return saveDialog_->Title;
}

void TkxCustomFile_IO::SetSaveDialogTitle(const std::string& value) {
    saveDialog_->Title = value;
}

bool TkxCustomFile_IO::GetModified() {
    // The binding gets the stored flag and its answer replaces it, so a call can change the state.
    modified_ = bound_->Modified(modified_);
    return modified_;
}

void TkxCustomFile_IO::SetModified(bool value) {
    modified_ = value;
    bound_->SetModified(value);
}

// The extension carries no dot; BackupExtensionFor adds it. The designer sees the empty value
// rather than the default, so the default is not taken for a setting.
std::string TkxCustomFile_IO::GetBackupExtention() {
    if (backupExtention_.empty() && !Designing())
        return "bak";
    return backupExtention_;
}

std::string TkxCustomFile_IO::GetFilter() {
    // The designer gets the short form as set, not its expansion. At run time exactly "pas" or "c"
    // expands, other text is used as it is, and an empty filter leaves the choice to the binding.
    if (Designing())
        return filter_;
    if (filter_ == "pas")
        return kPasFilter;
    if (filter_ == "c")
        return kCFilter;
    if (!filter_.empty())
        return filter_;
    return bound_->DefaultFilter();
}

void TkxCustomFile_IO::SetMakeBackup(bool value) {
    makeBackup_ = value;
    // Turning backups off also forgets a custom extension, so turning them on again starts from
    // "bak".
    if (!value)
        backupExtention_.clear();
}

void TkxCustomFile_IO::SetTempFilename(const std::string& value) {
    tempFilename_ = value;
}

// Without a handler the answer is false, meaning not handled, and the error goes on to the caller.
bool TkxCustomFile_IO::DoReadError(const std::string& fileName, Exception& error) {
    return onReadError_ ? onReadError_(this, fileName, error) : false;
}

bool TkxCustomFile_IO::DoWriteError(const std::string& fileName, Exception& error) {
    return onWriteError_ ? onWriteError_(this, fileName, error) : false;
}

// True means the caller may give up the current content, either because it is unchanged or because
// the user answered No.
bool TkxCustomFile_IO::QuerySaveChanges() {
    if (!GetModified())
        return true;
    const TModalResult answer =
        platform_.Dialogs.MessageBox("Do you want to save your changes?", "Save Changes",
                                     TMsgButtons::mbYesNoCancel, TMsgIcon::miQuestion);
    if (answer == TModalResult::mrCancel)
        return false;
    if (answer == TModalResult::mrYes) {
        SaveAs();
        // SaveAs reports no result, so the flag tells: a cancelled dialog or a refused overwrite
        // leaves it set and stops the caller.
        return !GetModified();
    }
    return true;
}

std::unique_ptr<TkxFileSave> TkxCustomFile_IO::BeginSave(const std::string& target,
                                                         bool keepBackup) {
    // An empty extension makes TkxFileSave keep no backup. The input files are asked for anew at
    // each save, so the list can follow what the program reads at that moment.
    const std::string backupExtension = keepBackup ? BackupExtensionFor(target) : "";
    const std::vector<TkxInputFile> inputs =
        onInputFiles_ ? onInputFiles_() : std::vector<TkxInputFile>{};
    return std::make_unique<TkxFileSave>(platform_.FileSystem, target, backupExtension, inputs);
}

void TkxCustomFile_IO::CommitBackup(TkxFileSave& save) {
    save.Commit();
}

void TkxCustomFile_IO::NewFile() {
    if (!QuerySaveChanges())
        return;
    bound_->Clear();
    SetFilename("");
}

void TkxCustomFile_IO::OpenWithDialog() {
    // Prepared before the question, so the dialog starts in the folder that was current then, even
    // if answering Yes saves elsewhere.
    PrepareOpenDialog("");
    if (!QuerySaveChanges())
        return;
    if (!openDialog_->Execute())
        return;
    const std::string chosen = openDialog_->FileName;
    SetFilename(chosen);
    if (onOpen_)
        onOpen_(this, chosen);
    else
        Read();
}

void TkxCustomFile_IO::Save() {
    if (onSave_)
        onSave_(this, FullPath());
    else
        SaveToFile(FullPath());
}

void TkxCustomFile_IO::SaveAs() {
    saveDialog_->FileName = Filename();
    saveDialog_->InitialDir = Directory();
    saveDialog_->MustExist = false;
    saveDialog_->Filter = GetFilter();
    if (!saveDialog_->Execute())
        return;
    const std::string chosen = saveDialog_->FileName;
    // The question is asked only for an existing file; No and Cancel both leave everything
    // unsaved.
    if (platform_.FileSystem.FileExists(chosen)) {
        const TModalResult answer =
            platform_.Dialogs.MessageDlg(ReplaceFirst("OK to overwrite %s", "%s", chosen),
                                         TMsgIcon::miQuestion, TMsgButtons::mbYesNoCancel);
        if (answer != TModalResult::mrYes)
            return;
    }
    if (onSave_)
        onSave_(this, chosen);
    else
        SaveToFile(chosen);
}

void TkxCustomFile_IO::OpenFile(const std::string& fileName) {
    SetFilename(fileName);
    Read();
}

void TkxCustomFile_IO::Read() {
    if (HandleMissingFile())
        return;
    const std::string path = FullPath();
    try {
        // The inner block tells the binding about any failure, whatever its type, and passes it
        // on. The outer one then offers it to the error handler, unless the binding wants this
        // error to reach the caller directly.
        try {
            if (bound_->HoldsContent()) {
                bound_->LoadFromFile(path);
                DoReadComplete();
            } else if (onRead_) {
                // A control of another kind reads through OnRead, as it writes through OnWrite.
                const std::unique_ptr<TTextReader> file = platform_.FileSystem.OpenText(path);
                onRead_(this, *file);
                DoReadComplete();
            }
        } catch (...) {
            bound_->ReadFailed();
            throw;
        }
    } catch (Exception& error) {
        if (bound_->BypassesReadError(error) || !DoReadError(path, error))
            throw;
    }
}

void TkxCustomFile_IO::SaveToFile(const std::string& fileName) {
    // With neither content nor a write handler there is nothing to write: only the name is taken
    // over and no file is touched.
    if (!bound_->HoldsContent() && !onWrite_) {
        SetFilename(fileName);
        return;
    }
    SaveToFileWith(fileName, [this](TkxFileSave& save) { WriteContent(save); });
}

void TkxCustomFile_IO::SaveToFileWith(const std::string& fileName,
                                      const std::function<void(TkxFileSave& file)>& writeContent) {
    // The new name stays in effect even when the save fails.
    SetFilename(fileName);
    try {
        // Without a name the folder itself is the target: refuse before a backup named ".bak"
        // is taken for the folder's.
        if (Filename().empty())
            throw EFOpenError("Cannot save \"" + FullPath() + "\": no file name given");
        // Lives inside the try block, so after a failure its destructor has removed the temporary
        // file before the error handler runs.
        const std::unique_ptr<TkxFileSave> save = BeginSave(FullPath(), makeBackup_);
        writeContent(*save);
        CommitBackup(*save);
        DoWriteComplete();
    } catch (Exception& error) {
        AppendMediumHint(error);
        if (!DoWriteError(FullPath(), error))
            throw;
    }
}

void TkxCustomFile_IO::UpdateFullPath() {
    fullPath_ = directory_;
    // The empty test must come first, because back() needs at least one character.
    if (fullPath_.empty() || !IsPathDelimiter(fullPath_.back()))
        fullPath_ += kPathDelimiter;
    fullPath_ += filename_;
}

void TkxCustomFile_IO::PrepareOpenDialog(const std::string& presetName) {
    openDialog_->FileName = presetName;
    openDialog_->InitialDir = Directory();
    openDialog_->MustExist = true;
    openDialog_->Filter = GetFilter();
}

std::string TkxCustomFile_IO::BackupExtensionFor(const std::string& target) {
    const std::string backupExtention = GetBackupExtention();
    if (backupExtention != "~")
        return "." + backupExtention;
    // With "~" the target unit.pas gets ".~pas"; a target without an extension gets ".bak". A
    // plain "bak" has already left above as ".bak".
    const std::string own = ExtensionPart(target);
    return own.empty() ? ".bak" : ".~" + own.substr(1);
}

void TkxCustomFile_IO::WriteContent(TFileWriter& file) {
    if (bound_->HoldsContent()) {
        bound_->SaveToFile(file);
        return;
    }
    TTextWriter text(file);
    // The handler is known to be set here, since SaveToFile returns early when both it and the
    // content are missing.
    onWrite_(this, text);
    // Passes on what the text writer may still hold; it has to reach the file before the caller
    // commits.
    text.Flush();
}

// ---- actions --------------------------------------------------------------------------------

void TAction_kxFile_IO::SetkxFile_IO(TkxCustomFile_IO* value) {
    if (value == kxFile_IO_)
        return;
    kxFile_IO_ = value;
    if (value != nullptr)
        FreeNotification(value);
}

void TAction_kxFile_IO::Notification(TComponent* component, TOperation operation) {
    TAction::Notification(component, operation);
    // Clears the link when the linked component goes away, which also makes HandlesTarget answer
    // false.
    if (operation == TOperation::opRemove && component != nullptr && component == kxFile_IO_)
        SetkxFile_IO(nullptr);
}

bool TAction_kxFile_IO::HandlesTarget(TComponent*) {
    // The derived actions use the link without testing it, so they may run only while this is
    // true.
    return kxFile_IO_ != nullptr;
}

TAction_kxFileOpen::TAction_kxFileOpen(TComponent* owner) : TAction_kxFile_IO(owner) {
    SetCaption("&Open...");
}

void TAction_kxFileOpen::ExecuteTarget(TComponent*) {
    kxFile_IO()->OpenWithDialog();
}

TAction_kxFileSave::TAction_kxFileSave(TComponent* owner) : TAction_kxFile_IO(owner) {
    SetCaption("&Save");
}

bool TAction_kxFileSave::HandlesTarget(TComponent*) {
    // Saving needs a name and unsaved changes; content without a name goes through Save As.
    return kxFile_IO() != nullptr && !kxFile_IO()->Filename().empty() && kxFile_IO()->GetModified();
}

void TAction_kxFileSave::UpdateTarget(TComponent* target) {
    TAction_kxFile_IO::UpdateTarget(target);
    // Comes after the inherited update, so the item stays enabled whatever that has set.
    SetEnabled(true);
}

void TAction_kxFileSave::ExecuteTarget(TComponent*) {
    kxFile_IO()->Save();
}

TAction_kxFileSaveAs::TAction_kxFileSaveAs(TComponent* owner) : TAction_kxFile_IO(owner) {
    SetCaption("Save&As...");
}

void TAction_kxFileSaveAs::ExecuteTarget(TComponent*) {
    kxFile_IO()->SaveAs();
}

void TAction_kxFileNew::ExecuteTarget(TComponent*) {
    // NewFile itself asks about unsaved changes, so no check is needed here.
    kxFile_IO()->NewFile();
}
