// The reserved words of standard SQL and of each server the reader knows: a short name must not be
// one of them, or the converted script fails where the name stands unquoted.
#pragma once

#include <string_view>

#include "engine/SqlDialect.h"

// Whether word is reserved by standard SQL or by any of the servers, compared without regard to
// case (letters a to z): what a proposed short name never is, wherever the script goes.
bool IsReservedWord(std::string_view word);

// Whether word is reserved where the script is read in `dialect`: by that server alone; for
// standard, which is also the reading of a script whose marks name no server, by any of them, as
// the script may go to any.
bool IsReservedWord(std::string_view word, TSqlDialect dialect);
