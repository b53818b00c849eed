/*
 * Turns sections of the INI model into plain values, so that later steps need not touch the model.
 * Read rules come in two stages: the settings are read from the model first, then a dialect they
 * left open is settled from the script's text. The flag `DialectDetected` carries that open choice
 * from one stage to the other.
 */
#include "app/TranslateTable.h"

#include "platform/AsciiText.h"
#include <optional>

std::string MaxLenSetting(TkxINI_File& model) {
    return model.ReadString("General", "Max_Len");
}

TScanSettings ScanSettings(TkxINI_File& model) {
    TScanSettings settings;
    settings.Limit = model.ReadInteger("General", "Max_Len");
    settings.Width = model.ReadInteger("General", "spacing");
    return settings;
}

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
    // An empty `chosen` means the script decides. A value that fails to parse is treated the same
    // way, whatever the parser left behind.
    std::optional<TSqlDialect> chosen;
    if (!ParseDialectSetting(setting("dialect"), chosen))
        chosen.reset();
    TReadRules rules;
    // Standard only fills the field while the dialect is open; ForScript overwrites it when
    // `DialectDetected` is set.
    rules.Dialect = chosen.value_or(TSqlDialect::Standard);
    rules.DialectDetected = !chosen;
    rules.KeepStrings = AsciiEqualsIgnoreCase(setting("strings"), "keep");
    return rules;
}

// Takes the rules by value, so one ReadSettings result can serve several scripts without one
// script's dialect reaching the next.
TReadRules ForScript(TReadRules rules, std::string_view sqlText) {
    if (rules.DialectDetected)
        rules.Dialect = DetectDialect(sqlText);
    return rules;
}

TReadRules ReadRules(TkxINI_File& model, std::string_view sqlText) {
    return ForScript(ReadSettings(model), sqlText);
}

// An entry "Orders" = "ORDERS" does not count, while a named entry with an empty value does.
bool HasUsableEntries(const std::vector<std::pair<std::string, std::string>>& table) {
    for (const auto& [name, value] : table)
        if (!name.empty() && !AsciiEqualsIgnoreCase(name, value))
            return true;
    return false;
}
