// The long-name scan behind "Parse SQL!": finds the tokens of a script that are longer than the
// configured limit and not yet translated, records each as its own translation in the model and
// gives the lines to append to the Long Names editor.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class TkxINI_File;

// The bytes that separate the tokens of a script: double quote, "(", ")", space, TAB, CR, LF.
inline constexpr std::string_view kSqlTokenDelimiters = "\"() \t\r\n";

// Reads [General] Max_Len and spacing once, then for every token longer than Max_Len whose
// [LongStrings] value is empty, in text order: writes it as its own translation and returns the
// line "TOKEN<padding to spacing> = TOKEN". One pass; the tokens are never collected.
std::vector<std::string> ScanLongNames(std::string_view sqlText, TkxINI_File& model);
