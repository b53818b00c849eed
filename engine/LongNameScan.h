// The long-name scan behind "Parse SQL!": finds the tokens of a script that are longer than the
// configured limit and not yet translated, records each as its own translation and gives the
// lines to append to the Long Names editor.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SqlDialect.h"

// The bytes that separate the tokens of a script: double quote, "(", ")", space, TAB, CR, LF.
inline constexpr std::string_view kSqlTokenDelimiters = "\"() \t\r\n";

// The translate table as the scan sees it; names are compared without regard to case.
class TLongNameTable {
public:
    virtual ~TLongNameTable() = default;
    // Whether the name has a non-empty translation.
    virtual bool IsTranslated(std::string_view name) = 0;
    // Makes the name its own translation: IsTranslated(name) is true from then on.
    virtual void RecordAsItself(std::string_view name) = 0;
};

struct TScanSettings {
    int Limit = 0; // a token is long when it has more bytes than this
    int Width = 0; // a listed name is padded with blanks to this width before " = "
    TSqlDialect Dialect = TSqlDialect::Standard; // how the script is read
};

// Calls visit(token, position) for every token of the text longer than `limit` bytes, in text
// order, with the token's offset: the tokens that SplitByChars gives with kSqlTokenDelimiters. A
// text longer than a block (a megabyte) is searched a block ahead on a second thread. The one
// pass over a script for whatever looks at its long names.
void ForEachLongToken(std::string_view text, int limit,
                      const std::function<void(std::string_view token, size_t position)>& visit);

// For every token longer than the limit that the table does not translate, in text order: records
// it as its own translation and returns the line "TOKEN<padding to the width> = TOKEN". A token
// that lies wholly inside a string literal or a comment, as the dialect reads them, is data or
// prose and not listed; a name in backticks is listed without them. One pass; the table is asked
// once about each name, whatever its case, however often it stands in the text.
std::vector<std::string> ScanLongNames(std::string_view sqlText, const TScanSettings& settings,
                                       TLongNameTable& table);

// The line "NAME<blanks up to the width> = VALUE" of the Long Names editor.
std::string LongNamesLine(std::string_view name, std::string_view value, int width);
