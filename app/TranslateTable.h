// The INI model as the engine takes it: the translate table for the conversion, and the table and
// settings for the long-name scan.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "components/kxINI_File.h"

// The keys of section "LongStrings" in the model's order, each with its short name.
std::vector<std::pair<std::string, std::string>> TranslateTable(TkxINI_File& model);

// True when an entry of `table` can change a script: its name is not empty and its short name
// differs from it in more than letter case.
bool HasUsableEntries(const std::vector<std::pair<std::string, std::string>>& table);

// The scan of "Parse SQL!" on the model: reads [General] Max_Len and spacing once, lists the long
// names that [LongStrings] does not translate and writes each there as its own translation.
std::vector<std::string> ScanLongNames(std::string_view sqlText, TkxINI_File& model);
