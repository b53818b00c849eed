// What the table check needs of the INI file that the model does not keep: the lines that gave
// [LongStrings] its entries, and whether the file is text the reader can read at all.
#pragma once

#include <string_view>

#include "engine/TableCheck.h"

// The [LongStrings] entry lines of the INI text, read line by line as the INI reader reads them,
// with the reader's limits; MaxLen is left for the model to give.
TTableSource ReadTableSource(std::string_view iniText);
