// The INI component's model: the section table and its entries, parsing INI text into it, and
// the operations that read and write it as text.
#include "components/kxINI_File.h"

#include <algorithm>

#include "components/kxCommon.h"
#include "components/kxINI_File_lines.h"
#include "platform/AsciiText.h"
#include "platform/PathParts.h"

namespace {

// The character class fills the high part and the byte the low part, so '_' gives 95, '0' gives
// 304 and 'A' gives 577. Lower-case letters would land in the lowest class, so the caller
// upper-cases first.
int CollationRank(unsigned char c) {
    const bool digit = c >= '0' && c <= '9';
    const bool letter = c >= 'A' && c <= 'Z';
    return (letter ? 2 : digit ? 1 : 0) * 256 + c;
}

// The program's file name without its folder, its extension (from the last dot) replaced by
// ".ini", or ".ini" appended when it has none.
std::string IniNameFor(std::string_view programPath) {
    return ChangeExtension(NamePart(programPath), ".ini");
}

} // namespace

// ---- T_kx_ini_EntryList ------------------------------------------------------------------------

T_kx_ini_Record* T_kx_ini_EntryList::Find(std::string_view upperKey) {
    const auto found = indexByKey_.find(upperKey);
    return found == indexByKey_.end() ? nullptr : &entries_[found->second];
}

T_kx_ini_Record& T_kx_ini_EntryList::Append(std::string upperKey) {
    T_kx_ini_Record& record = entries_.emplace_back();
    // The key must be in the record before it is indexed: the index holds a view of record.Key,
    // which stays valid because the deque does not move its elements.
    record.Key = std::move(upperKey);
    // emplace keeps an existing mapping, so appending a key twice would leave Find on the earlier
    // record; CreateEntry is therefore meant for keys that a lookup has just missed.
    indexByKey_.emplace(record.Key, entries_.size() - 1);
    return record;
}

// ---- TkxSectionOrder
// -----------------------------------------------------------------------------

bool TkxSectionOrder::operator()(std::string_view a, std::string_view b) const {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        // "A_B" sorts before "AB" because '_' ranks 95 and 'B' 578. Both sides are upper-cased, so
        // names that differ in case alone are the same map key.
        const int rankA = CollationRank(static_cast<unsigned char>(AsciiUpper(a[i])));
        const int rankB = CollationRank(static_cast<unsigned char>(AsciiUpper(b[i])));
        if (rankA != rankB)
            return rankA < rankB;
    }
    // Equal names give false both ways, which std::map needs to treat them as one key; "NET"
    // against "NET2" gives true, as 3 < 4.
    return a.size() < b.size();
}

// ---- TkxINI_File
// -----------------------------------------------------------------------------------

TkxINI_File::TkxINI_File(TComponent* owner, TPlatform& platform)
    : TkxCustomFile_IO(owner, platform) {
    SetFilter("*.ini|*.ini");
    SetOpenOnLoad(true);
    SetOnRead([this](TComponent* sender, TTextReader& file) { ReadTextHandler(sender, file); });
    SetOnSave(
        [this](TComponent* sender, const std::string& fileName) { SaveHandler(sender, fileName); });
    if (!Designing()) {
        // The name set next has no folder part, so SetFilename leaves this directory in place.
        SetDirectory(platform.Application.Folders().Settings);
        SetFilename(IniNameFor(platform.Application.ExeName()));
    }
    cmdLineHelp_.SetText("Command line options:\r\n"
                         "   /ini filename\t- Specifies the ini file to use\r\n"
                         "   /?           \t- Gets this help");
}

TkxINI_File::~TkxINI_File() = default;

// The map has no access by position, so a vector of pointers to its nodes supplies it. Inserting
// into a map leaves existing nodes where they are; a new section makes the order stale, not the
// pointers. The index is not checked here, so callers must keep it below SectionCount().
TkxINI_File::TSectionTable::value_type& TkxINI_File::SectionAt(int index) {
    if (sectionOrderStale_) {
        sectionOrder_.clear();
        sectionOrder_.reserve(sections_.size());
        for (auto& section : sections_)
            sectionOrder_.push_back(&section);
        sectionOrderStale_ = false;
    }
    return *sectionOrder_[static_cast<size_t>(index)];
}

const std::string& TkxINI_File::SectionName(int index) {
    return SectionAt(index).first;
}

T_kx_ini_EntryList& TkxINI_File::SectionEntries(int index) {
    return SectionAt(index).second;
}

// Keys ahead of the first header fall into the pseudo-section, whatever section an earlier parse
// or lookup left current.
void TkxINI_File::ParseStrings(const TStringList& lines) {
    currentSection_ = kStartOfFile;
    for (const std::string& line : lines)
        ParseLine(line);
}

void TkxINI_File::ResetModel() {
    sections_.clear();
    sectionOrder_.clear();
    sectionOrderStale_ = false;
    // This and the two cursors below point into the table just cleared. FindSection compares
    // against lastFoundSection_ before it searches the map, so a leftover pointer would be read
    // after its section is gone.
    lastFoundSection_ = nullptr;
    currentEntryList_ = nullptr;
    currentEntry_ = nullptr;
    currentSection_.clear();
    // Command-line values go in first, so that SetLoadedValue finds them and leaves them as the
    // current value when the defaults, and later the file, are parsed.
    ApplyCmdLineMap();
    ParseDefaults();
}

void TkxINI_File::ParseDefaults() {
    if (iniDefault_.Empty())
        return;
    loadingDefaults_ = true;
    // The flag has to drop even when parsing throws, or keys later created from the file would
    // record their values as defaults.
    try {
        ParseStrings(iniDefault_);
    } catch (...) {
        loadingDefaults_ = false;
        throw;
    }
    loadingDefaults_ = false;
}

// A header just moves the current section; the table gains a section when its first key is
// created. A line whose key is too long is skipped whole, while a long value is cut to the limit
// first and trimmed afterwards.
void TkxINI_File::ParseLine(std::string_view line) {
    const TkxIniLineParts parts = SplitIniLine(line);
    if (parts.Kind == TkxIniLineParts::TKind::Header)
        currentSection_ = parts.Name;
    else if (parts.Kind == TkxIniLineParts::TKind::Entry && parts.Name.size() <= kMaxKeyLength)
        SetParsedValue(parts.Name, TrimmedView(parts.Value.substr(0, kMaxValueLength)));
}

T_kx_ini_EntryList* TkxINI_File::FindSection(std::string_view name) {
    // The lines of one section follow each other, so the section asked for is most often the
    // one found last; sections are never removed, so it stays valid.
    if (!lastFoundSection_ || !AsciiEqualsIgnoreCase(lastFoundSection_->first, name)) {
        const auto found = sections_.find(AsciiUpperCase(name));
        // A miss leaves both the current section and the last found section as they were.
        if (found == sections_.end())
            return nullptr;
        lastFoundSection_ = &*found;
    }
    currentSection_ = name;
    return &lastFoundSection_->second;
}

// A missing section sets the current entry list to null; a missing key still leaves that section's
// list current, and the current entry untouched.
T_kx_ini_Record* TkxINI_File::FindEntry(std::string_view section, std::string_view key) {
    currentEntryList_ = FindSection(section);
    if (!currentEntryList_)
        return nullptr;
    T_kx_ini_Record* entry = currentEntryList_->Find(AsciiUpperCase(key));
    if (entry)
        currentEntry_ = entry;
    return entry;
}

T_kx_ini_Record* TkxINI_File::FindInCurrentSection(std::string_view key) {
    // The copy is needed because FindSection assigns to currentSection_ while the name passed in
    // is still in use.
    const std::string section = currentSection_;
    return FindEntry(section, key);
}

T_kx_ini_Record& TkxINI_File::FindOrCreateEntry(std::string_view section, std::string_view key) {
    if (T_kx_ini_Record* entry = FindEntry(section, key))
        return *entry;
    return CreateEntry(section, key);
}

T_kx_ini_Record& TkxINI_File::CreateEntry(std::string_view section, std::string_view key) {
    T_kx_ini_EntryList* entries = FindSection(section);
    if (!entries) {
        entries = &sections_.try_emplace(AsciiUpperCase(section)).first->second;
        // Only a new section shifts positions in the table; a new key in a known section does not.
        sectionOrderStale_ = true;
    }
    currentEntry_ = &entries->Append(AsciiUpperCase(key));
    return *currentEntry_;
}

void TkxINI_File::SetParsedValue(std::string_view key, std::string_view text) {
    const std::string section = currentSection_;
    SetLoadedValue(section, key, text);
}

// With "80" from the defaults and "81" from the file, DefaultValue stays "80" while StoredValue
// and Value become "81". Had the command line given "90", Value would stay "90" and StoredValue
// still become "81". When a key occurs twice, the later line wins.
void TkxINI_File::SetLoadedValue(std::string_view section, std::string_view key,
                                 std::string_view text) {
    T_kx_ini_Record* entry = FindEntry(section, key);
    if (!entry) {
        entry = &CreateEntry(section, key);
        if (loadingDefaults_)
            entry->DefaultValue = text;
    }
    entry->StoredValue = text;
    if (entry->CmdLineValue.empty())
        entry->Value = text;
    currentEntry_ = entry;
    // Set here as well because creating an entry in a new section does not move the current
    // section, and the following lines must land in it.
    currentSection_ = section;
}

// StoredValue, Status and the modified flag stay untouched, so the override does not count as an
// edit. An empty text leaves no trace of an override, and the next parsed value replaces it.
void TkxINI_File::SetCmdLineValue(std::string_view section, std::string_view key,
                                  std::string_view text) {
    T_kx_ini_Record& entry = FindOrCreateEntry(section, key);
    entry.Value = text;
    entry.CmdLineValue = text;
}

std::string TkxINI_File::ReadString(std::string_view section, std::string_view key) {
    if (const T_kx_ini_Record* entry = FindEntry(section, key))
        return entry->Value;
    // The key now exists with an empty value, so a later ReadStringDefault returns that empty
    // value and not its default.
    T_kx_ini_Record& entry = CreateEntry(section, key);
    entry.DefaultValue.clear();
    entry.Value.clear();
    return {};
}

std::string TkxINI_File::ReadStringDefault(std::string_view section, std::string_view key,
                                           std::string_view defaultValue) {
    if (T_kx_ini_Record* entry = FindEntry(section, key)) {
        entry->DefaultValue = defaultValue;
        return entry->Value;
    }
    // Neither Status nor the modified flag is set: asking for a value with a default does not mark
    // the file as changed.
    T_kx_ini_Record& entry = CreateEntry(section, key);
    entry.DefaultValue = defaultValue;
    entry.Value = defaultValue;
    return entry.Value;
}

// An out-of-range section index, such as -1, reuses the list left by the last lookup, so a caller
// can walk one section by entry index alone.
std::string TkxINI_File::ReadByIndex(int sectionIndex, int entryIndex) {
    if (sectionIndex >= 0 && sectionIndex < SectionCount())
        currentEntryList_ = &SectionEntries(sectionIndex);
    if (!currentEntryList_ || entryIndex < 0 || entryIndex >= currentEntryList_->Count())
        return {};
    currentEntry_ = &(*currentEntryList_)[entryIndex];
    return currentEntry_->Value;
}

void TkxINI_File::WriteString(std::string_view section, std::string_view key,
                              std::string_view newValue) {
    T_kx_ini_Record* entry = FindEntry(section, key);
    if (!entry) {
        entry = &CreateEntry(section, key);
        entry->Value = newValue;
        entry->Status.assign(1, 'A');
        SetModified(true);
        return;
    }
    // Writing the value already held returns before Status or the modified flag is touched.
    if (entry->Value == newValue)
        return;
    entry->Value = newValue;
    const std::string& stored = entry->StoredValue;
    // Going back to the value last parsed clears the mark: with "5" stored, writing "7" sets "M"
    // and writing "5" again empties Status. The modified flag, once set, is not taken back here.
    if (!entry->CmdLineValue.empty() || (stored.empty() && !newValue.empty()) ||
        (!newValue.empty() && newValue == stored) ||
        (stored.empty() && newValue == entry->DefaultValue)) {
        entry->Status.clear();
    } else {
        // Either a value from the file changed, or an emptied key whose default is not empty.
        entry->Status.assign(1, stored.empty() ? 'A' : 'M');
        SetModified(true);
    }
}

// The pseudo-section is listed too when keys stood before the first header.
void TkxINI_File::ReadSections(TStringList& target) {
    target.Clear();
    for (const auto& section : sections_)
        target.Add(section.first);
}

void TkxINI_File::ReadSectionKeys(std::string_view section, TStringList& target) {
    target.Clear();
    currentEntryList_ = FindSection(section);
    if (!currentEntryList_)
        return;
    for (const T_kx_ini_Record& entry : *currentEntryList_)
        target.Add(entry.Key);
}

// ---- reading the file --------------------------------------------------------------------------

void TkxINI_File::ReadTextHandler(TComponent*, TTextReader& file) {
    currentSection_ = kStartOfFile;
    bool firstLine = true;
    while (!file.Eof()) {
        const std::string line = file.ReadLine();
        std::string_view text = line;
        // The mark can stand only at the very start of the file; left in, its bytes would become
        // part of the first header or key. The view is shortened, not the line it refers to, which
        // must outlive the ParseLine call.
        if (firstLine && text.starts_with(kUtf8ByteOrderMark))
            text.remove_prefix(kUtf8ByteOrderMark.size());
        firstLine = false;
        ParseLine(text);
    }
}
