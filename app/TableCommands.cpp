#include "app/TableCommands.h"

#include "app/TableSource.h"
#include "engine/LongNameScan.h"
#include "engine/Suggest.h"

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

} // namespace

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
