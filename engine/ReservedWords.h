// The reserved words of standard SQL and of the major servers, in one list: a short name must
// never be one of them, or the converted script fails where it is written unquoted.
#pragma once

#include <string_view>

// Whether word is a reserved word, compared without regard to case (letters a to z).
bool IsReservedWord(std::string_view word);
