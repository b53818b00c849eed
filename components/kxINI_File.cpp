#include "components/kxINI_File.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

#include "platform/AsciiText.h"

namespace {

const char* const kStartOfFile = "__StartOfFile";
const size_t kMaxValueLength = 500;

int CollationRank(unsigned char c) {
    const bool digit = c >= '0' && c <= '9';
    const bool letter = c >= 'A' && c <= 'Z';
    return (letter ? 2 : digit ? 1 : 0) * 256 + c;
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

    // from_chars takes no "+" and (in the exponent) needs no help; it never consults the locale.
    long double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size())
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

// The program's file name without its folder, its extension (from the last dot) replaced by
// ".ini", or ".ini" appended when it has none.
std::string IniNameFor(std::string_view programPath) {
    const size_t delimiter = programPath.rfind('/');
    std::string_view name =
        delimiter == std::string_view::npos ? programPath : programPath.substr(delimiter + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string_view::npos)
        name = name.substr(0, dot);
    return std::string(name) + ".ini";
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

void TkxINI_File::ReadTextHandler(TComponent*, TTextReader& file) {
    currentSection_ = kStartOfFile;
    while (!file.Eof())
        ParseLine(file.ReadLine());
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
    const char first = trimmed.front();
    if (first == '/' || first == ';' || first == ':' || first == '\'')
        return;
    if (first == '[') {
        // The last character goes whatever it is, so "[" alone names the empty section.
        currentSection_ =
            trimmed.size() < 2 ? std::string() : trimmed.substr(1, trimmed.size() - 2);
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
