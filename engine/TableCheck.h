// The check behind "Check!": the problems of a translate table against the script it is meant
// for, found without changing anything.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ScriptSurvey.h"
#include "engine/SqlDialect.h"

enum class TProblemSeverity { Error, Warning };

struct TTableProblem {
    std::string_view Kind; // encoding, bad-setting, duplicate-key, value-cut, empty-short,
                           // bad-short, chain, too-long, duplicate-short, clash, quoted-case,
                           // not-bare, reserved, key-in-key, untranslated, inside-name,
                           // inside-string (kept-in-string when strings are kept),
                           // inside-comment, unused, converted-before
    TProblemSeverity Severity;
    size_t Line = 0; // 1-based script position; 0 when none applies
    size_t Column = 0;
    std::string Message;
    size_t Script = 0; // with a position, the script of a set it lies in
};

// A report keeps this many problems of one kind; the rest are only counted.
inline constexpr size_t kMaxProblemsPerKind = 1000;

struct TCheckReport {
    std::vector<TTableProblem> Problems; // grouped by kind, in the order listed above
    // The kinds with more problems than the report keeps, each with how many it left out.
    std::vector<std::pair<std::string_view, size_t>> LeftOut;
    size_t Errors = 0; // every error found, kept or left out
    size_t Warnings = 0;
    TReadRules Rules;                    // how the script was read
    std::vector<TReadRules> ScriptRules; // how each script of a set was read
};

// One script of a set the check reads as one, and how it is read.
struct TCheckedScript {
    std::string_view Text;
    TReadRules Rules;
};

// One entry line of the table's section as its file holds it: what the model, keeping one value
// per key and only the reader's part of it, no longer shows.
struct TTableLine {
    std::string Key;       // trimmed; only its first bytes when over the reader's key limit
    std::string Value;     // the part of the value the reader keeps
    size_t Line = 0;       // 1-based, in the table's file
    size_t KeyBytes = 0;   // the whole key's length
    size_t ValueBytes = 0; // the whole value's length, blanks after "=" included
};

// What the check learns from the table's file and its settings beyond the entries.
struct TTableSource {
    std::vector<TTableLine> Lines; // the section's entry lines in file order, repeats included
    size_t KeyLimit = 0;           // the longest key the reader takes
    size_t ValueLimit = 0;         // the bytes of a value the reader keeps
    bool Utf16 = false;            // the file is UTF-16 text, which the reader cannot read
    std::string MaxLen;            // [General] max_len as written
};

// Reads a max_len setting: a whole number from 1 to 1024, nothing else; false otherwise.
bool ParseMaxLen(std::string_view setting, int& maxLen);
// What is wrong with a max_len setting that ParseMaxLen refuses.
std::string BadMaxLenMessage(std::string_view setting);

// Checks the table (entries in the model's order) against the script with the names' limit
// maxLen: short names empty, holding what no name holds, or themselves another entry's long
// name, short names too long, shared or already standing in the script, keys that rewrite
// later keys, long names left untranslated, keys inside longer names or string literals (which
// the conversion leaves as they are when rules.KeepStrings), unused entries and the comments of an
// earlier conversion; with the script read by `rules`, short names that would break where the
// dialect reads them bare.
TCheckReport CheckTable(std::string_view script, const TTranslateTable& table, int maxLen,
                        const TReadRules& rules = {});
// The same, and the table's own mistakes its file and settings show: the file's encoding, a
// max_len that is no whole number from 1 to 1024 (the names' lengths are then not checked), keys
// given twice with different values, values the reader cut, keys too long to read.
TCheckReport CheckTable(std::string_view script, const TTranslateTable& table,
                        const TTableSource& source, const TReadRules& rules = {});

// The same over a set of scripts read as one, each by its own rules: what one script holds counts
// for all (an entry is unused only when no script uses it, a short name standing as a name in one
// script clashes with the long name another one shortens to it), the table's own mistakes are
// reported once, and a problem's position lies in the script its Script gives. The report of a
// set of one script is that script's report.
TCheckReport CheckTable(const std::vector<TCheckedScript>& scripts, const TTranslateTable& table,
                        const TTableSource& source);

// A name or value as a report line shows it: control bytes as \xNN, anything after the first 200
// bytes (never inside a UTF-8 character) left out and marked "…".
std::string ShownName(std::string_view name);

// The report as lines: "kind line:column message" (or "kind message" without a position) for
// each problem, "… and N more <kind>" after a kind with problems left out, then "dialect NAME"
// (with " (auto)" when the script's marks chose it) and
// "N errors, M warnings".
// For a set, `scriptNames` names each script: a line with a position starts with its script's
// name, one without with `tableName`, and a "NAME: dialect ..." line follows for each script.
std::vector<std::string> ReportLines(const TCheckReport& report,
                                     const std::vector<std::string>& scriptNames = {},
                                     std::string_view tableName = {});

// The script position a report line names; false when it names none.
// Example: "clash 12:5 short name ..." gives line 12, column 5.
bool ProblemPosition(std::string_view reportLine, size_t& line, size_t& column);
