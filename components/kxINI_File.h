// The INI component's in-memory model: a sorted table of sections, each owning its keyed entries
// in creation order, with typed reads and writes, listing, and the settings that the saving,
// command-line and load-sequence code of the component works with. Reading more INI text merges
// into the model; nothing is ever removed from it.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "components/kxCommandLine.h"
#include "components/kxFile_IO.h"
#include "platform/TNotifyEvent.h"
#include "platform/TStringList.h"

// May change or empty the text it is given.
using TStringEvent = std::function<void(TComponent* Sender, std::string& String1)>;

enum TkxINI_File_WriteMode { kxWM_Update, kxWM_Generate, kxWM_AddSection };

// One key of one section.
struct T_kx_ini_Record {
    std::string Key; // upper-cased at creation and never changed: the section's index refers to it
    std::string Value;
    std::string DefaultValue; // the default last given for the key
    std::string StoredValue;  // the value last parsed from INI text
    std::string CmdLineValue;
    std::string Spare;
    std::string Status; // "A" to be added, "M" changed against StoredValue, "W" written, or empty
};

// The entries of one section in creation order, indexed by their upper-cased key so that a
// lookup does not scan the list.
class T_kx_ini_EntryList {
public:
    T_kx_ini_EntryList() = default;
    T_kx_ini_EntryList(const T_kx_ini_EntryList&) = delete;
    T_kx_ini_EntryList& operator=(const T_kx_ini_EntryList&) = delete;

    int Count() const { return static_cast<int>(entries_.size()); }
    T_kx_ini_Record& operator[](int index) { return entries_[static_cast<size_t>(index)]; }
    const T_kx_ini_Record& operator[](int index) const {
        return entries_[static_cast<size_t>(index)];
    }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    // The entry whose Key is `upperKey` (already upper-cased), or nullptr.
    T_kx_ini_Record* Find(std::string_view upperKey);
    // Appends a record with this Key and every other field empty.
    T_kx_ini_Record& Append(std::string upperKey);

private:
    std::deque<T_kx_ini_Record> entries_; // a deque keeps its elements in place as it grows
    std::unordered_map<std::string_view, size_t> indexByKey_;
};

// Section names compare byte by byte after a-z upper-casing, every byte that is not a digit or
// letter ranking before digits and digits before letters, a prefix before its extensions.
struct TkxSectionOrder {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

class TkxINI_File : public TkxCustomFile_IO {
public:
    // Offers "*.ini" in the dialogs, reads its file at Loaded, reads and saves through its own
    // handlers, and at run time names its file after the program: "prog" or "prog.exe" gives
    // "prog.ini" in the program's settings folder (its own, or the user's when installed).
    TkxINI_File(TComponent* owner, TPlatform& platform);
    ~TkxINI_File() override;

    // Design mode does nothing. Otherwise: the command line, then INI_Default as defaults, then
    // (when a file exists at FullPath or IgnoreNotFound is off) the file, through the base class.
    void Loaded() override;

    // ---- virtual operations, in slot order ------------------------------------------------
    // Reads every line of the open file into the model, starting in the pseudo-section
    // "__StartOfFile". The base class's read hands it the file.
    virtual void ReadTextHandler(TComponent* sender, TTextReader& file);
    // Saves the model to `fileName` in the layout of WriteMode, the disk lines read from the
    // current file: through a temporary file of the save's own beside the target, which
    // replaces it only once complete, the target's former content becoming its backup. Errors
    // while the save starts or writes go through OnWriteError with the current path; errors
    // putting it in place propagate, leaving the file name, the file and Modified as they were.
    virtual void SaveHandler(TComponent* sender, const std::string& fileName);
    // The disk lines, each line of a key the model holds in that section carrying the model's
    // value (the stored value in place of a command-line value); nothing is added.
    virtual void WriteUpdated(TTextWriter& file);
    // The disk lines with one section replaced by the model's entries, or appended (spelled as
    // given) when the file lacks its header.
    virtual void WriteAddSection(TTextWriter& file, const std::string& section);
    // The whole model in table order, keys aligned per section; no comments.
    virtual void WriteGenerated(TTextWriter& file);

    // Parses the lines into the model, starting in the pseudo-section "__StartOfFile".
    virtual void ParseStrings(const TStringList& lines);
    // Empties the model, then takes the command line's values and INI_Default again, as
    // Loaded does before the file: what a fresh start holds before it reads the file.
    void ResetModel();
    // Fills the command-line table from the process's arguments, takes the INI file name from
    // /ini, shows the help for /? or an option that is not allowed (the file is then not read
    // and the application is asked to end), maps options into the model and calls OnMapCmdLine.
    virtual void ParseCommandLine();
    // True when every option given is an item "/name" of CmdLineParms (case ignored).
    virtual bool ValidateCommandLine();
    // For each CmdLineMap line "option = section ; key" whose option was given, stores the
    // option's value in the model as a command-line value.
    virtual void ApplyCmdLineMap();

    // The key's value; a missing key is created with an empty value.
    virtual std::string ReadString(std::string_view section, std::string_view key);
    // Records `defaultValue` as the key's default and gives its value; a missing key is created
    // with the default as its value.
    virtual std::string ReadStringDefault(std::string_view section, std::string_view key,
                                          std::string_view defaultValue);
    // The value at a position of the section table and of the section's entries; a section
    // position out of range falls back on the current entry list. Empty when out of range.
    virtual std::string ReadByIndex(int sectionIndex, int entryIndex);
    // Sets the value, creating the key when missing, and keeps Status and the modified flag.
    virtual void WriteString(std::string_view section, std::string_view key,
                             std::string_view newValue);

    // The value read as a number, truncated toward zero and clamped to the 32-bit range; 0 when
    // it is not a number.
    virtual int ReadInteger(std::string_view section, std::string_view key);
    virtual int ReadIntegerDefault(std::string_view section, std::string_view key,
                                   int defaultValue);
    virtual void WriteInteger(std::string_view section, std::string_view key, int newValue);

    // The value read as a number ("." separates decimals); 0 when it is not a number.
    virtual long double ReadFloat(std::string_view section, std::string_view key);
    virtual long double ReadFloatDefault(std::string_view section, std::string_view key,
                                         long double defaultValue);
    // Writes 15 significant digits in the shortest general form (1.5, 1E20, 1.5E-7).
    virtual void WriteFloat(std::string_view section, std::string_view key, long double newValue);

    // The value of the first option of that name (one leading "/" dropped, case ignored):
    // "NullValue_xx" for an option given without a value; empty when not given, or for an
    // empty name.
    virtual std::string GetCmdLineValue(std::string_view name);

    // Replaces the target's lines by the section names, upper-cased, in table order.
    virtual void ReadSections(TStringList& target);
    // Replaces the target's lines by the keys of one section, upper-cased, in creation order.
    virtual void ReadSectionKeys(std::string_view section, TStringList& target);
    // ----------------------------------------------------------------------------------------

    // Parses one line of INI text under the current section.
    void ParseLine(std::string_view line);
    // The entry a line of INI text names in the current section, following section headers as
    // the parser does; nullptr when none (nothing is created). Becomes the current entry.
    T_kx_ini_Record* LocateLine(std::string_view line);
    // The section's entries, or nullptr; when found, `name` becomes the current section.
    T_kx_ini_EntryList* FindSection(std::string_view name);
    // The entry, or nullptr; the section's entries (or none) become the current entry list.
    T_kx_ini_Record* FindEntry(std::string_view section, std::string_view key);
    T_kx_ini_Record* FindInCurrentSection(std::string_view key);
    // The entry, created (with every field empty but Key) when missing.
    T_kx_ini_Record& FindOrCreateEntry(std::string_view section, std::string_view key);
    void SetParsedValue(std::string_view key, std::string_view text);
    // Stores a value parsed from INI text; a command-line value stays the current value.
    void SetLoadedValue(std::string_view section, std::string_view key, std::string_view text);
    void SetCmdLineValue(std::string_view section, std::string_view key, std::string_view text);

    // The section table in its order.
    int SectionCount() const { return static_cast<int>(sections_.size()); }
    const std::string& SectionName(int index);
    T_kx_ini_EntryList& SectionEntries(int index);

    // The cursors the last lookup, parse or write left behind.
    const std::string& CurrentSection() const { return currentSection_; }
    void SetCurrentSection(std::string_view name) { currentSection_ = name; }
    T_kx_ini_EntryList* CurrentEntryList() const { return currentEntryList_; }
    void SetCurrentEntryList(T_kx_ini_EntryList* list) { currentEntryList_ = list; }
    T_kx_ini_Record* CurrentEntry() const { return currentEntry_; }
    void SetCurrentEntry(T_kx_ini_Record* entry) { currentEntry_ = entry; }

    // Set only while the built-in default text is parsed: new entries then record their value
    // as their default.
    bool LoadingDefaults() const { return loadingDefaults_; }
    void SetLoadingDefaults(bool value) { loadingDefaults_ = value; }

    // The INI file's lines as they stood on disk when a save began.
    TStringList& DiskLines() { return diskLines_; }
    // The parsed command line, lines of the form name=value.
    TStringList& CmdLineTable() { return cmdLineTable_; }
    // The command line's options as ParseCommandLine cut them, for an owner that needs the words
    // of a value the table holds as one line.
    const std::vector<TCmdLineOption>& CmdLineOptions() const { return cmdLineOptions_; }

    // ---- Published properties, in their order ------------------------------------------------
    // The base class's come first: SetFilename, SetDirectory, SetOpenOnLoad, SetAutoOpenDialog,
    // SetOpenDialogTitle, SetSaveDialogTitle, SetOnReadComplete, SetOnWriteComplete,
    // SetOnReadError, SetOnWriteError, SetOnNotFound, SetBackupExtention, SetMakeBackup.
    TStringEvent OnCmdLnHelp;
    TNotifyEvent OnMapCmdLine;
    const std::string& CmdLineParms() const { return cmdLineParms_; }
    void SetCmdLineParms(std::string value) { cmdLineParms_ = std::move(value); }
    // The options of CmdLineParms whose value is a file name (written the same way, as in
    // "/ini;/i"): given alone, they take the next argument even when it starts with "/", unless
    // it names an allowed option.
    const std::string& CmdLineFileParms() const { return cmdLineFileParms_; }
    void SetCmdLineFileParms(std::string value) { cmdLineFileParms_ = std::move(value); }
    const TStringList& CmdLineHelp() const { return cmdLineHelp_; }
    void SetCmdLineHelp(const TStringList& lines) { cmdLineHelp_.Assign(lines); }
    bool WindowsCompatible() const { return windowsCompatible_; }
    void SetWindowsCompatible(bool value) { windowsCompatible_ = value; }
    TkxINI_File_WriteMode WriteMode() const { return writeMode_; }
    void SetWriteMode(TkxINI_File_WriteMode value) { writeMode_ = value; }
    const TStringList& INI_Default() const { return iniDefault_; }
    void SetINI_Default(const TStringList& lines) { iniDefault_.Assign(lines); }
    const TStringList& CmdLineMap() const { return cmdLineMap_; }
    void SetCmdLineMap(const TStringList& lines) { cmdLineMap_.Assign(lines); }
    bool IgnoreNotFound() const { return ignoreNotFound_; }
    void SetIgnoreNotFound(bool value) { ignoreNotFound_ = value; }

private:
    // Set by the component itself, not by its owner.
    using TkxCustomFile_IO::SetControl;
    using TkxCustomFile_IO::SetFilter;
    using TkxCustomFile_IO::SetOnOpen;
    using TkxCustomFile_IO::SetOnRead;
    using TkxCustomFile_IO::SetOnSave;
    using TkxCustomFile_IO::SetOnWrite;

    using TSectionTable = std::map<std::string, T_kx_ini_EntryList, TkxSectionOrder>;

    TSectionTable::value_type& SectionAt(int index);
    // FindOrCreateEntry once FindEntry has found nothing.
    T_kx_ini_Record& CreateEntry(std::string_view section, std::string_view key);
    // The section's entries in the generated layout; each becomes "W".
    void WriteSectionEntries(TTextWriter& file, T_kx_ini_EntryList& entries);
    // Loads the disk lines from the file at `path` (none when it does not exist), cut as the
    // reader cuts them, with the byte-order mark and the Ctrl-Z tail set apart.
    void LoadDiskLines(const std::string& path);
    // The lines from the file's Ctrl-Z on, as they were: the reader never sees them.
    void WriteDiskTail(TTextWriter& file);
    // INI_Default into the model, each new entry recording its value as its default.
    void ParseDefaults();

    TSectionTable sections_;
    // Positions into sections_, rebuilt on the first positional access after a section is added.
    std::vector<TSectionTable::value_type*> sectionOrder_;
    bool sectionOrderStale_ = false;
    TSectionTable::value_type* lastFoundSection_ = nullptr;
    T_kx_ini_EntryList* currentEntryList_ = nullptr;
    TStringList diskLines_;
    bool diskHadByteOrderMark_ = false; // the file started with one: the save keeps it
    TStringList diskTail_;              // the file's lines from its Ctrl-Z on
    bool loadingDefaults_ = false;
    T_kx_ini_Record* currentEntry_ = nullptr;
    std::string currentSection_;
    TStringList cmdLineTable_;
    std::vector<TCmdLineOption> cmdLineOptions_;
    std::string cmdLineParms_ = "/ini";
    std::string cmdLineFileParms_ = "/ini";
    TStringList cmdLineHelp_;
    bool windowsCompatible_ = false;
    TkxINI_File_WriteMode writeMode_ = kxWM_Update;
    TStringList iniDefault_;
    bool ignoreNotFound_ = true;
    TStringList cmdLineMap_;
};
