#include "app/TranslateTable.h"

#include "app/TableSource.h"
#include "engine/LongNameScan.h"
#include "engine/Suggest.h"

#include "platform/AsciiText.h"
#include <optional>

namespace {

class TModelNameTable : public TLongNameTable {
public:
    explicit TModelNameTable(TkxINI_File& model) : model_(model) {}
    bool IsTranslated(std::string_view name) override {
        return !model_.ReadString("LongStrings", name).empty();
    }
    void RecordAsItself(std::string_view name) override {
        model_.WriteString("LongStrings", name, name);
    }

private:
    TkxINI_File& model_;
};

std::string MaxLenSetting(TkxINI_File& model) {
    return model.ReadString("General", "Max_Len");
}

// [General] Max_Len and spacing, read once.
TScanSettings ScanSettings(TkxINI_File& model) {
    TScanSettings settings;
    settings.Limit = model.ReadInteger("General", "Max_Len");
    settings.Width = model.ReadInteger("General", "spacing");
    return settings;
}

} // namespace

std::vector<std::pair<std::string, std::string>> SectionEntries(TkxINI_File& model,
                                                                std::string_view section) {
    TStringList keys;
    model.ReadSectionKeys(section, keys);
    std::vector<std::pair<std::string, std::string>> entries;
    entries.reserve(static_cast<size_t>(keys.Count()));
    for (const std::string& key : keys)
        entries.emplace_back(key, model.ReadString(section, key));
    return entries;
}

std::vector<std::pair<std::string, std::string>> TranslateTable(TkxINI_File& model) {
    return SectionEntries(model, "LongStrings");
}

namespace {

// The rules the settings give, with the dialect left to decide from the script when they name
// none; read once, to be used later on any thread.
TReadRules ReadSettings(TkxINI_File& model) {
    // Reading a missing key would create it, and a table that never named these settings must not
    // gain them.
    TStringList general;
    model.ReadSectionKeys("General", general);
    const auto setting = [&](std::string_view key) {
        for (const std::string& name : general)
            if (AsciiEqualsIgnoreCase(name, key))
                return model.ReadString("General", key);
        return std::string();
    };
    std::optional<TSqlDialect> chosen;
    if (!ParseDialectSetting(setting("dialect"), chosen))
        chosen.reset();
    TReadRules rules;
    rules.Dialect = chosen.value_or(TSqlDialect::Standard);
    rules.DialectDetected = !chosen;
    rules.KeepStrings = AsciiEqualsIgnoreCase(setting("strings"), "keep");
    return rules;
}

TReadRules ForScript(TReadRules rules, std::string_view sqlText) {
    if (rules.DialectDetected)
        rules.Dialect = DetectDialect(sqlText);
    return rules;
}

} // namespace

TReadRules ReadRules(TkxINI_File& model, std::string_view sqlText) {
    return ForScript(ReadSettings(model), sqlText);
}

bool HasUsableEntries(const std::vector<std::pair<std::string, std::string>>& table) {
    for (const auto& [name, value] : table)
        if (!name.empty() && !AsciiEqualsIgnoreCase(name, value))
            return true;
    return false;
}

std::vector<std::string> ScanLongNames(std::string_view sqlText, TkxINI_File& model) {
    TModelNameTable table(model);
    TScanSettings settings = ScanSettings(model);
    settings.Dialect = ReadRules(model, sqlText).Dialect;
    return ScanLongNames(sqlText, settings, table);
}

TCheckReport CheckTable(std::string_view sqlText, TkxINI_File& model, const TFileSystem& files) {
    return PreparedCheck(model, files)(sqlText);
}

std::function<TCheckReport(std::string_view sqlText)> PreparedCheck(TkxINI_File& model,
                                                                    const TFileSystem& files) {
    return PreparedCheck(model, files, TranslateTable(model));
}

namespace {

// The model keeps one value per key and only the reader's part of it; the file shows the rest.
TTableSource TableSourceOf(TkxINI_File& model, const TFileSystem& files) {
    std::string iniText;
    if (files.FileExists(model.FullPath()))
        iniText = files.ReadAll(model.FullPath());
    return ReadTableSource(std::move(iniText), MaxLenSetting(model));
}

} // namespace

std::function<TCheckReport(std::string_view sqlText)>
PreparedCheck(TkxINI_File& model, const TFileSystem& files, TTranslateTable table) {
    return [table = std::move(table), source = TableSourceOf(model, files),
            rules = ReadSettings(model)](std::string_view text) {
        return CheckTable(text, table, source, ForScript(rules, text));
    };
}

TCheckReport CheckTable(const std::vector<std::string_view>& scripts, TkxINI_File& model,
                        const TFileSystem& files, const TTranslateTable& table) {
    const TReadRules rules = ReadSettings(model);
    std::vector<TCheckedScript> checked;
    for (const std::string_view text : scripts)
        checked.push_back({text, ForScript(rules, text)});
    return CheckTable(checked, table, TableSourceOf(model, files));
}

std::string MaxLenProblem(TkxINI_File& model) {
    const std::string setting = MaxLenSetting(model);
    int maxLen = 0;
    return ParseMaxLen(setting, maxLen)
               ? std::string()
               : "bad-setting in " + model.FullPath() + ": " + BadMaxLenMessage(setting);
}

std::vector<std::string> SuggestShortNames(std::string_view sqlText, TkxINI_File& model) {
    const TScanSettings settings = ScanSettings(model);
    const TAbbreviations abbreviations(SectionEntries(model, "Abbreviations"));
    const std::vector<TSuggestion> suggestions =
        SuggestShortNames(sqlText, TranslateTable(model), settings.Limit, abbreviations,
                          ReadRules(model, sqlText).Dialect);
    std::vector<std::string> lines = SuggestionLines(suggestions, settings.Width);
    if (std::string comment = AbbreviationsComment(suggestions, abbreviations); !comment.empty())
        lines.insert(lines.begin(), std::move(comment));
    return lines;
}
