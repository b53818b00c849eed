#include "components/kxINI_File.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <memory>
#include <optional>
#ifdef __MINGW32__
#include <locale>
#include <sstream>
#endif

#include "components/kxCommandLine.h"
#include "components/kxCommon.h"
#include "platform/AsciiText.h"
#include "platform/PathParts.h"

namespace {

const char* const kStartOfFile = "__StartOfFile";
const size_t kMaxValueLength = 500;

int CollationRank(unsigned char c) {
    const bool digit = c >= '0' && c <= '9';
    const bool letter = c >= 'A' && c <= 'Z';
    return (letter ? 2 : digit ? 1 : 0) * 256 + c;
}

// Digits with an optional "." and exponent, checked already, to the nearest long double.
bool ParseUnsignedNumber(std::string_view number, long double& value) {
#ifdef __MINGW32__
    // MinGW's from_chars reads a long double only to double precision (31.9 comes out as the
    // double nearest to it); stream extraction in the classic locale reads every digit.
    std::istringstream in{std::string(number)};
    in.imbue(std::locale::classic());
    in >> value;
    return !in.fail() && in.peek() == std::char_traits<char>::eof();
#else
    // from_chars takes no "+" and (in the exponent) needs no help; it never consults the locale.
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    return error == std::errc() && end == number.data() + number.size();
#endif
}

// The number syntax is checked here rather than left to the converter so that no locale, hex
// form, "inf" or "nan" can slip in: optional blanks, sign, digits with at most one ".", an
// optional exponent, optional blanks.
std::optional<long double> TextToNumber(std::string_view text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    size_t last = text.find_last_not_of(' ') + 1;
    std::string_view number = text.substr(first, last - first);

    bool negative = false;
    if (number.front() == '+' || number.front() == '-') {
        negative = number.front() == '-';
        number.remove_prefix(1);
    }
    size_t i = 0;
    size_t digits = 0;
    bool point = false;
    for (; i < number.size(); ++i) {
        const char c = number[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.' && !point)
            point = true;
        else
            break;
    }
    if (digits == 0)
        return std::nullopt;
    if (i < number.size()) {
        if (number[i] != 'e' && number[i] != 'E')
            return std::nullopt;
        size_t j = i + 1;
        if (j < number.size() && (number[j] == '+' || number[j] == '-'))
            ++j;
        const size_t exponentDigits = j;
        while (j < number.size() && number[j] >= '0' && number[j] <= '9')
            ++j;
        if (j == exponentDigits || j != number.size())
            return std::nullopt;
    }

    long double value = 0;
    if (!ParseUnsignedNumber(number, value))
        return std::nullopt;
    return negative ? -value : value;
}

int TruncateToInt(long double value) {
    const long double whole = std::trunc(value);
    if (whole >= static_cast<long double>(INT_MAX))
        return INT_MAX;
    if (whole <= static_cast<long double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(whole);
}

std::string IntToText(int value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// 15 significant digits, fixed notation for magnitudes from 0.00001 up to 15 integer digits,
// scientific (1.5E-7, 1E20) otherwise, without trailing zeros.
std::string FloatToText(long double value) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";

    // "d.dddddddddddddde+xx", correctly rounded and independent of the locale.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    const bool negative = text.front() == '-';
    const size_t mantissaStart = negative ? 1 : 0;
    const size_t e = text.find('e');
    std::string digits;
    for (size_t i = mantissaStart; i < e; ++i)
        if (text[i] != '.')
            digits += text[i];
    int exponent = 0;
    std::string_view exponentText = text.substr(e + 1);
    if (exponentText.front() == '+')
        exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent >= -5 && exponent < 15) {
        if (exponent < 0) {
            out += "0.";
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            const size_t integerDigits = static_cast<size_t>(exponent) + 1;
            if (digits.size() <= integerDigits) {
                out += digits;
                out.append(integerDigits - digits.size(), '0');
            } else {
                out += digits.substr(0, integerDigits);
                out += '.';
                out += digits.substr(integerDigits);
            }
        }
    } else {
        out += digits.front();
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'E';
        out += IntToText(exponent);
    }
    return out;
}

const char* const kTemporaryExtension = ".kxb";

bool StartsComment(char c) {
    return c == '/' || c == ';' || c == ':' || c == '\'';
}

// The name a trimmed header line makes current: everything between its first and its last
// character, whatever the last one is, so "[" alone names the empty section.
std::string HeaderName(const std::string& trimmed) {
    return trimmed.size() < 2 ? std::string() : trimmed.substr(1, trimmed.size() - 2);
}

// Beside the file, its extension replaced by ".kxb"; a file that already has that extension
// gets it appended, so that the temporary file is never the file itself.
std::string TemporaryPathFor(const std::string& path) {
    if (ExtensionPart(path) == kTemporaryExtension)
        return path + kTemporaryExtension;
    return ChangeExtension(path, kTemporaryExtension);
}

bool HasFileName(std::string_view path) {
    return !NamePart(path).empty();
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
    record.Key = std::move(upperKey);
    indexByKey_.emplace(record.Key, entries_.size() - 1);
    return record;
}

// ---- TkxSectionOrder
// -----------------------------------------------------------------------------

bool TkxSectionOrder::operator()(std::string_view a, std::string_view b) const {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const int rankA = CollationRank(static_cast<unsigned char>(AsciiUpper(a[i])));
        const int rankB = CollationRank(static_cast<unsigned char>(AsciiUpper(b[i])));
        if (rankA != rankB)
            return rankA < rankB;
    }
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
    if (!Designing())
        SetFilename(IniNameFor(platform.Application.ExeName()));
    cmdLineHelp_.SetText("Command line options:\r\n"
                         "   /ini filename\t- Specifies the ini file to use\r\n"
                         "   /?           \t- Gets this help");
}

TkxINI_File::~TkxINI_File() = default;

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

void TkxINI_File::ParseStrings(const TStringList& lines) {
    currentSection_ = kStartOfFile;
    for (const std::string& line : lines)
        ParseLine(line);
}

void TkxINI_File::ParseLine(std::string_view line) {
    const std::string trimmed = Trim(line);
    if (trimmed.empty())
        return;
    if (StartsComment(trimmed.front()))
        return;
    if (trimmed.front() == '[') {
        currentSection_ = HeaderName(trimmed);
        return;
    }
    const size_t equals = trimmed.find('=');
    if (equals == std::string::npos)
        return;
    const std::string key = Trim(std::string_view(trimmed).substr(0, equals));
    const std::string value = Trim(std::string_view(trimmed).substr(equals + 1, kMaxValueLength));
    SetParsedValue(key, value);
}

T_kx_ini_EntryList* TkxINI_File::FindSection(std::string_view name) {
    const auto found = sections_.find(AsciiUpperCase(name));
    if (found == sections_.end())
        return nullptr;
    currentSection_ = name;
    return &found->second;
}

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
    const std::string section = currentSection_;
    return FindEntry(section, key);
}

T_kx_ini_Record& TkxINI_File::FindOrCreateEntry(std::string_view section, std::string_view key) {
    if (T_kx_ini_Record* entry = FindEntry(section, key))
        return *entry;
    T_kx_ini_EntryList* entries = FindSection(section);
    if (!entries) {
        entries = &sections_.try_emplace(AsciiUpperCase(section)).first->second;
        sectionOrderStale_ = true;
    }
    currentEntry_ = &entries->Append(AsciiUpperCase(key));
    return *currentEntry_;
}

void TkxINI_File::SetParsedValue(std::string_view key, std::string_view text) {
    const std::string section = currentSection_;
    SetLoadedValue(section, key, text);
}

void TkxINI_File::SetLoadedValue(std::string_view section, std::string_view key,
                                 std::string_view text) {
    T_kx_ini_Record* entry = FindEntry(section, key);
    if (!entry) {
        entry = &FindOrCreateEntry(section, key);
        if (loadingDefaults_)
            entry->DefaultValue = text;
    }
    entry->StoredValue = text;
    if (entry->CmdLineValue.empty())
        entry->Value = text;
    currentEntry_ = entry;
    currentSection_ = section;
}

void TkxINI_File::SetCmdLineValue(std::string_view section, std::string_view key,
                                  std::string_view text) {
    T_kx_ini_Record& entry = FindOrCreateEntry(section, key);
    entry.Value = text;
    entry.CmdLineValue = text;
}

std::string TkxINI_File::ReadString(std::string_view section, std::string_view key) {
    if (const T_kx_ini_Record* entry = FindEntry(section, key))
        return entry->Value;
    T_kx_ini_Record& entry = FindOrCreateEntry(section, key);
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
    T_kx_ini_Record& entry = FindOrCreateEntry(section, key);
    entry.DefaultValue = defaultValue;
    entry.Value = defaultValue;
    return entry.Value;
}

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
        entry = &FindOrCreateEntry(section, key);
        entry->Value = newValue;
        entry->Status = "A";
        SetModified(true);
        return;
    }
    if (entry->Value == newValue)
        return;
    entry->Value = newValue;
    const std::string& stored = entry->StoredValue;
    if (!entry->CmdLineValue.empty() || (stored.empty() && !newValue.empty()) ||
        (!newValue.empty() && newValue == stored) ||
        (stored.empty() && newValue == entry->DefaultValue)) {
        entry->Status.clear();
    } else {
        // Either a value from the file changed, or an emptied key whose default is not empty.
        entry->Status = stored.empty() ? "A" : "M";
        SetModified(true);
    }
}

int TkxINI_File::ReadInteger(std::string_view section, std::string_view key) {
    return TruncateToInt(TextToNumber(ReadString(section, key)).value_or(0));
}

int TkxINI_File::ReadIntegerDefault(std::string_view section, std::string_view key,
                                    int defaultValue) {
    return TruncateToInt(
        TextToNumber(ReadStringDefault(section, key, IntToText(defaultValue))).value_or(0));
}

void TkxINI_File::WriteInteger(std::string_view section, std::string_view key, int newValue) {
    WriteString(section, key, IntToText(newValue));
}

long double TkxINI_File::ReadFloat(std::string_view section, std::string_view key) {
    return TextToNumber(ReadString(section, key)).value_or(0);
}

long double TkxINI_File::ReadFloatDefault(std::string_view section, std::string_view key,
                                          long double defaultValue) {
    return TextToNumber(ReadStringDefault(section, key, FloatToText(defaultValue))).value_or(0);
}

void TkxINI_File::WriteFloat(std::string_view section, std::string_view key, long double newValue) {
    WriteString(section, key, FloatToText(newValue));
}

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

// ---- reading and saving -------------------------------------------------------------------------

void TkxINI_File::ReadTextHandler(TComponent*, TTextReader& file) {
    currentSection_ = kStartOfFile;
    while (!file.Eof())
        ParseLine(file.ReadLine());
}

void TkxINI_File::SaveHandler(TComponent*, const std::string& fileName) {
    const std::string current = FullPath();
    std::unique_ptr<TTextWriter> temporary;
    try {
        // Without a name the folder would be the target, and the backup rotation would take
        // an unrelated ".bak" of that folder for the file's: refuse before anything is written.
        if (!HasFileName(fileName))
            throw EFOpenError("Cannot create file \"" + fileName + "\": no file name given");
        SetTempFilename(TemporaryPathFor(current));
    } catch (Exception& error) {
        if (!DoWriteError(current, error))
            throw;
        return;
    }

    TFileSystem& files = Platform().FileSystem;
    diskLines_.Clear();
    if (files.FileExists(current)) {
        std::string text = files.ReadAll(current);
        if (const size_t nul = text.find('\0'); nul != std::string::npos)
            text.resize(nul);
        diskLines_.SetText(text);
    }

    const bool wasModified = GetModified();
    try {
        temporary = files.CreateText(TempFilename());
        switch (writeMode_) {
        case kxWM_Update:
            WriteUpdated(*temporary);
            break;
        case kxWM_Generate:
            WriteGenerated(*temporary);
            break;
        case kxWM_AddSection:
            WriteAddSection(*temporary, currentSection_);
            break;
        }
        SetModified(false);
    } catch (Exception& error) {
        if (temporary) {
            try {
                temporary->Close();
            } catch (const Exception&) {
                // The write's error is the one to report.
            }
        }
        if (!DoWriteError(current, error))
            throw;
        return;
    }

    try {
        temporary->Close();
    } catch (...) {
        // Closing flushes the file: when that fails nothing was saved, and the model must not
        // claim otherwise or its changes would be dropped without a question.
        SetModified(wasModified);
        throw;
    }
    SetFilename(fileName);
    CommitBackup();
}

T_kx_ini_Record* TkxINI_File::LocateLine(std::string_view line) {
    currentEntry_ = nullptr;
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || StartsComment(trimmed.front()))
        return nullptr;
    if (trimmed.front() == '[') {
        currentSection_ = HeaderName(trimmed);
        return nullptr;
    }
    const size_t equals = trimmed.find('=');
    if (equals == std::string::npos)
        return nullptr;
    T_kx_ini_Record* entry =
        FindInCurrentSection(Trim(std::string_view(trimmed).substr(0, equals)));
    currentEntry_ = entry;
    return entry;
}

void TkxINI_File::WriteUpdated(TTextWriter& file) {
    currentSection_ = kStartOfFile;
    std::string rewritten;
    for (const std::string& line : diskLines_) {
        T_kx_ini_Record* entry = LocateLine(line);
        if (!entry) {
            file.WriteLine(line);
            continue;
        }
        size_t valueStart = line.find('=') + 1;
        while (valueStart < line.size() && (line[valueStart] == ' ' || line[valueStart] == '\t'))
            ++valueStart;
        // A value given on the command line is for this run only: the file keeps its own.
        const std::string& value =
            entry->Value == entry->CmdLineValue ? entry->StoredValue : entry->Value;
        rewritten.assign(line, 0, valueStart);
        rewritten += value;
        entry->Status = "W";
        file.WriteLine(rewritten);
    }
}

void TkxINI_File::WriteSectionEntries(TTextWriter& file, T_kx_ini_EntryList& entries) {
    currentEntryList_ = &entries;
    size_t width = 0;
    for (const T_kx_ini_Record& entry : entries)
        width = std::max(width, entry.Key.size());
    std::string line;
    for (T_kx_ini_Record& entry : entries) {
        line = entry.Key;
        if (windowsCompatible_) {
            line += '=';
        } else {
            line.append(width - entry.Key.size(), ' ');
            line += " = ";
        }
        line += entry.Value;
        entry.Status = "W";
        file.WriteLine(line);
    }
}

void TkxINI_File::WriteAddSection(TTextWriter& file, const std::string& section) {
    const std::string header = "[" + section + "]";
    const int count = diskLines_.Count();
    int i = 0;
    bool found = false;
    while (i < count && !found) {
        found = AsciiEqualsIgnoreCase(diskLines_[i], header);
        file.WriteLine(diskLines_[i++]);
    }
    if (!found) {
        file.WriteLine("");
        file.WriteLine(header);
    }
    if (T_kx_ini_EntryList* entries = FindSection(section))
        WriteSectionEntries(file, *entries);
    if (!found)
        return;
    while (i < count && LeftN(diskLines_[i], 1) != "[")
        ++i;
    if (i == count)
        return;
    file.WriteLine("");
    for (; i < count; ++i)
        file.WriteLine(diskLines_[i]);
}

void TkxINI_File::WriteGenerated(TTextWriter& file) {
    const std::string pseudoSection = AsciiUpperCase(kStartOfFile);
    bool first = true;
    for (auto& [name, entries] : sections_) {
        if (name != pseudoSection) {
            if (!first)
                file.WriteLine("");
            file.WriteLine("[" + name + "]");
        }
        first = false;
        WriteSectionEntries(file, entries);
    }
}

// ---- start-up and the command line ------------------------------------------------------------

void TkxINI_File::Loaded() {
    if (Designing())
        return;
    ParseCommandLine();
    if (!iniDefault_.Empty()) {
        loadingDefaults_ = true;
        try {
            ParseStrings(iniDefault_);
        } catch (...) {
            loadingDefaults_ = false;
            throw;
        }
        loadingDefaults_ = false;
    }
    if (ignoreNotFound_ && !Platform().FileSystem.FileExists(FullPath()))
        SetOpenOnLoad(false);
    TkxCustomFile_IO::Loaded();
}

void TkxINI_File::ParseCommandLine() {
    TApplication& application = Platform().Application;
    for (const std::string& entry : CommandLineEntries(CommandLinePieces(application)))
        cmdLineTable_.Add(entry);

    if (const std::string iniName = cmdLineTable_.Values("INI"); !iniName.empty())
        SetFilename(iniName);

    if (!cmdLineTable_.Values("?").empty() || !ValidateCommandLine()) {
        std::string help;
        for (const std::string& line : cmdLineHelp_) {
            help += line;
            help += "\r\n";
        }
        if (OnCmdLnHelp)
            OnCmdLnHelp(this, help);
        if (!help.empty()) {
            Platform().Dialogs.ShowMessage(help);
            SetOpenOnLoad(false);
            application.Terminate();
        }
    }

    ApplyCmdLineMap();
    if (OnMapCmdLine)
        OnMapCmdLine(this);
}

bool TkxINI_File::ValidateCommandLine() {
    const std::string items = cmdLineParms_ + ";";
    bool valid = true;
    for (const std::string& entry : cmdLineTable_) {
        const std::string_view name = std::string_view(entry).substr(0, entry.find('='));
        if (PosFrom(items, "/" + std::string(name) + ";", 1, false) == 0)
            valid = false;
    }
    return valid;
}

void TkxINI_File::ApplyCmdLineMap() {
    for (const std::string& line : cmdLineMap_) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string option = Trim(std::string_view(line).substr(0, equals));
        const std::string target = Trim(std::string_view(line).substr(equals + 1));
        const std::string section = Trim(TextBefore(target, ";", false));
        const std::string key = Trim(TextAfter(target, ";", false));
        const std::string value = GetCmdLineValue(option);
        if (!value.empty())
            SetCmdLineValue(section, key, value);
    }
}

std::string TkxINI_File::GetCmdLineValue(std::string_view name) {
    if (!name.empty() && name.front() == '/')
        name.remove_prefix(1);
    if (name.empty())
        return {};
    return cmdLineTable_.Values(name);
}
