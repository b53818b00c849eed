/*
 * Joins the engine's scan, check and suggestion to the INI model: each function reads settings and
 * sections from the model, works out the rules for the script's text and hands both to the engine.
 * The scan also writes to the model, through a small adapter, while the others only read it. The
 * checks add what the last file read kept, so the model must have read its file before them.
 */
#include "app/TableCommands.h"

#include "engine/LongNameScan.h"
#include "engine/Suggest.h"

namespace {

class TModelNameTable : public TLongNameTable {
public:
    explicit TModelNameTable(TkxINI_File& model) : model_(model) {}
    // A key with an empty value counts as untranslated, just like a missing one.
    bool IsTranslated(std::string_view name) override {
        return !model_.ReadString("LongStrings", name).empty();
    }
    void RecordAsItself(std::string_view name) override {
        model_.WriteString("LongStrings", name, name);
    }

private:
    TkxINI_File& model_;
};

} // namespace

std::vector<std::string> ScanLongNames(std::string_view sqlText, TkxINI_File& model) {
    TModelNameTable table(model);
    TScanSettings settings = ScanSettings(model);
    // The dialect depends on the script's text as well as the model, so it is set for each scan.
    settings.Dialect = ReadRules(model, sqlText).Dialect;
    return ScanLongNames(sqlText, settings, table);
}

TCheckReport CheckTable(std::string_view sqlText, TTableIniFile& model) {
    // The prepared check refers to this local table, which is fine because it runs before the
    // return.
    const TTranslateTable table = TranslateTable(model);
    return PreparedCheck(model, table)(sqlText);
}

namespace {

// The model keeps one value per key and only the reader's part of it; its read kept the rest.
TTableSource TableSourceOf(TTableIniFile& model) {
    // A copy, so the limit set here does not change what the model keeps.
    TTableSource source = model.FileSource();
    source.MaxLen = MaxLenSetting(model);
    return source;
}

} // namespace

std::function<TCheckReport(std::string_view sqlText)> PreparedCheck(TTableIniFile& model,
                                                                    const TTranslateTable& table) {
    // Source and rules are held by value, so a later change to the model does not reach a check
    // already prepared; only the table is shared.
    return [&table, source = TableSourceOf(model),
            rules = ReadSettings(model)](std::string_view text) {
        return CheckTable(text, table, source, ForScript(rules, text));
    };
}

TCheckReport CheckTable(const std::vector<std::string_view>& scripts, TTableIniFile& model,
                        const TTranslateTable& table) {
    const TReadRules rules = ReadSettings(model);
    std::vector<TCheckedScript> checked;
    // The settings are read once, but each script gets its own rules from them. The texts are
    // views and must stay valid until the check returns.
    for (const std::string_view text : scripts)
        checked.push_back({text, ForScript(rules, text)});
    return CheckTable(checked, table, TableSourceOf(model));
}

std::string MaxLenProblem(TkxINI_File& model) {
    const std::string setting = MaxLenSetting(model);
    int maxLen = 0;
    return ParseMaxLen(setting, maxLen)
               ? std::string()
               : "bad-setting in " + model.FullPath() + ": " + BadMaxLenMessage(setting);
}

std::vector<std::string> SuggestShortNames(std::string_view sqlText, TkxINI_File& model,
                                           const TTranslateTable& table) {
    const TScanSettings settings = ScanSettings(model);
    const TAbbreviations abbreviations(SectionEntries(model, "Abbreviations"));
    const std::vector<TSuggestion> suggestions = SuggestShortNames(
        sqlText, table, settings.Limit, abbreviations, ReadRules(model, sqlText).Dialect);
    std::vector<std::string> lines = SuggestionLines(suggestions, settings.Width);
    // Inserted at the front after the layout, so the comment does not go through the column
    // spacing.
    if (std::string comment = AbbreviationsComment(suggestions, abbreviations); !comment.empty())
        lines.insert(lines.begin(), std::move(comment));
    return lines;
}
