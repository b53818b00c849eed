// The check behind "Check!": the problems of a translate table against the script it is meant
// for, found without changing anything.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ScriptSurvey.h"

enum class TProblemSeverity { Error, Warning };

struct TTableProblem {
    std::string_view Kind; // too-long, duplicate-short, clash, quoted-case, not-bare, reserved,
                           // key-in-key, untranslated, inside-name, inside-string,
                           // inside-comment, unused, converted-before
    TProblemSeverity Severity;
    size_t Line = 0; // 1-based script position; 0 when none applies
    size_t Column = 0;
    std::string Message;
};

struct TCheckReport {
    std::vector<TTableProblem> Problems; // grouped by kind, in the order listed above
    size_t Errors = 0;
    size_t Warnings = 0;
    TReadRules Rules; // how the script was read
};

// Checks the table (entries in the model's order) against the script with the names' limit
// maxLen: short names too long, shared or already standing in the script, keys that rewrite
// later keys, long names left untranslated, keys inside longer names or string literals, unused
// entries and the comments of an earlier conversion; with the script read by `rules`, short names
// that would break where the dialect reads them bare.
TCheckReport CheckTable(std::string_view script, const TTranslateTable& table, int maxLen,
                        const TReadRules& rules = {});

// The report as lines: "kind line:column message" (or "kind message" without a position) for
// each problem, then "dialect NAME" (with " (auto)" when the script's marks chose it) and
// "N errors, M warnings".
std::vector<std::string> ReportLines(const TCheckReport& report);

// The script position a report line names; false when it names none.
// Example: "clash 12:5 short name ..." gives line 12, column 5.
bool ProblemPosition(std::string_view reportLine, size_t& line, size_t& column);
