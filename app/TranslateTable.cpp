#include "app/TranslateTable.h"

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

// [General] Max_Len and spacing, read once.
TScanSettings ScanSettings(TkxINI_File& model) {
    TScanSettings settings;
    settings.Limit = model.ReadInteger("General", "Max_Len");
    settings.Width = model.ReadInteger("General", "spacing");
    return settings;
}

} // namespace

std::vector<std::pair<std::string, std::string>> TranslateTable(TkxINI_File& model) {
    TStringList keys;
    model.ReadSectionKeys("LongStrings", keys);
    std::vector<std::pair<std::string, std::string>> table;
    table.reserve(static_cast<size_t>(keys.Count()));
    for (const std::string& key : keys)
        table.emplace_back(key, model.ReadString("LongStrings", key));
    return table;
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

TCheckReport CheckTable(std::string_view sqlText, TkxINI_File& model) {
    return PreparedCheck(model)(sqlText);
}

std::function<TCheckReport(std::string_view sqlText)> PreparedCheck(TkxINI_File& model) {
    return PreparedCheck(model, TranslateTable(model));
}

std::function<TCheckReport(std::string_view sqlText)> PreparedCheck(TkxINI_File& model,
                                                                    TTranslateTable table) {
    return [table = std::move(table), limit = ScanSettings(model).Limit,
            rules = ReadSettings(model)](std::string_view text) {
        return CheckTable(text, table, limit, ForScript(rules, text));
    };
}

std::vector<std::string> SuggestShortNames(std::string_view sqlText, TkxINI_File& model) {
    const TScanSettings settings = ScanSettings(model);
    return SuggestionLines(SuggestShortNames(sqlText, TranslateTable(model), settings.Limit,
                                             ReadRules(model, sqlText).Dialect),
                           settings.Width);
}
