// The INI model as the engine takes it: the translate table, the read rules and the settings that
// the conversion, the scan, the check and the suggestions are given (see TableCommands.h).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "components/kxINI_File.h"
#include "engine/LongNameScan.h"
#include "engine/SqlDialect.h"
#include "engine/TableCheck.h"

// The keys of a section in the model's order, each with its value.
std::vector<std::pair<std::string, std::string>> SectionEntries(TkxINI_File& model,
                                                                std::string_view section);
// The keys of section "LongStrings" in the model's order, each with its short name.
std::vector<std::pair<std::string, std::string>> TranslateTable(TkxINI_File& model);

// How the script is read and converted: [General] dialect (auto, or a value that names no dialect:
// decided from the script's own marks) and [General] strings (keep, or convert by default).
TReadRules ReadRules(TkxINI_File& model, std::string_view sqlText);

// True when an entry of `table` can change a script: its name is not empty and its short name
// differs from it in more than letter case.
bool HasUsableEntries(const std::vector<std::pair<std::string, std::string>>& table);

// [General] Max_Len as the model holds it, unparsed.
std::string MaxLenSetting(TkxINI_File& model);
// [General] Max_Len and spacing, read once.
TScanSettings ScanSettings(TkxINI_File& model);
// The rules the settings give, with the dialect left to decide from the script when they name
// none; read once, to be used later on any thread.
TReadRules ReadSettings(TkxINI_File& model);
// The rules for one script: the dialect its own marks choose when the settings left it open.
TReadRules ForScript(TReadRules rules, std::string_view sqlText);
