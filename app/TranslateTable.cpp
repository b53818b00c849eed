#include "app/TranslateTable.h"

std::vector<std::pair<std::string, std::string>> TranslateTable(TkxINI_File& model) {
    TStringList keys;
    model.ReadSectionKeys("LongStrings", keys);
    std::vector<std::pair<std::string, std::string>> table;
    table.reserve(static_cast<size_t>(keys.Count()));
    for (const std::string& key : keys)
        table.emplace_back(key, model.ReadString("LongStrings", key));
    return table;
}
