// The way back from "Run!": each conversion comment "SHORT c /* shortened from - LONG */" (or
// "SHORT /* shortened from - LONG */" before a line break or at the end of the text) becomes LONG
// again, as it stood before the conversion.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/SqlDialect.h"

// A conversion comment the restore left where it stands, with its place in the restored text
// (1-based; the column counts bytes).
struct TKeptComment {
    size_t Line;
    size_t Column;
    std::string Message;
};

struct TRestoreResult {
    std::string Text;
    size_t Restored = 0;
    std::vector<TKeptComment> Kept;
};

// Restores the names the conversion comments of `text` record, left to right, so that a
// comment a second conversion wrote in front of an earlier one is undone first and the earlier
// one then finds its short name again. Where the short name begins is read from `table` (the
// table the text was converted with, in its order; it may be empty): the first short name of an
// entry whose name equals the comment's name without regard to case that the text shows right
// there. Comments that follow one another, each with its blank, right after a string literal,
// quoted name or block comment (or at the end of the text for one left open) are where the
// conversion stacks the comments of the names inside it, in the order it wrote them: the last
// one is undone first, with the last occurrence inside the piece of the first of its short names
// that has one. Without such an entry the short name is the whole run of name characters
// (letters, digits, "_", "$" and bytes above 127) that ends there, or inside a piece one of the
// short names read so far for that name, else the last run inside it; so a name the conversion
// shortened inside a longer word needs the table to come back whole, and one inside a piece may
// need it to come back in its place. A comment stays, and is reported, when no short name stands
// before it, when the table's short names for it stand nowhere there (the short name was edited
// since), or when it is no comment this program writes. The pieces are read by the rules of
// `dialect`, the one the conversion read the script by (a string with backslash escapes, a dollar
// quote, a nested comment ends where the conversion saw it end); the conversion comments keep
// every mark that detecting the dialect reads, so the converted text gives the dialect the
// original gave.
//
// Example: "(LN) /* shortened from - LongName */" becomes "(LongName)".
TRestoreResult RestoreNames(std::string_view text,
                            const std::vector<std::pair<std::string, std::string>>& table,
                            TSqlDialect dialect);

// The report as lines: "kept line:column message" for each comment kept, then
// "N names restored, M comments kept".
std::vector<std::string> RestoreReportLines(const TRestoreResult& result);
