// The translate table as the conversion takes it from the INI model.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "components/kxINI_File.h"

// The keys of section "LongStrings" in the model's order, each with its short name.
std::vector<std::pair<std::string, std::string>> TranslateTable(TkxINI_File& model);
