// The long-name scan behind "Parse SQL!": finds the tokens of a script that are longer than the
// configured limit and not yet translated, records each as its own translation and gives the
// lines to append to the Long Names editor.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The bytes that separate the tokens of a script: double quote, "(", ")", space, TAB, CR, LF.
inline constexpr std::string_view kSqlTokenDelimiters = "\"() \t\r\n";

// The translate table as the scan sees it; names are compared without regard to case.
class TLongNameTable {
public:
    virtual ~TLongNameTable() = default;
    // Whether the name has a non-empty translation.
    virtual bool IsTranslated(std::string_view name) = 0;
    // Makes the name its own translation.
    virtual void RecordAsItself(std::string_view name) = 0;
};

struct TScanSettings {
    int Limit = 0; // a token is long when it has more bytes than this
    int Width = 0; // a listed name is padded with blanks to this width before " = "
};

// For every token longer than the limit that the table does not translate, in text order: records
// it as its own translation and returns the line "TOKEN<padding to the width> = TOKEN". One pass;
// the tokens are never collected.
std::vector<std::string> ScanLongNames(std::string_view sqlText, const TScanSettings& settings,
                                       TLongNameTable& table);
