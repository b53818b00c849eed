#include "engine/TableCheck.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "engine/ReservedWords.h"
#include "engine/internal/KeyCase.h"

namespace {

// Problems are found with byte offsets and given line and column numbers at the end, in one
// sweep over the script.
struct TPendingProblem {
    TTableProblem Problem;
    size_t Offset;
    bool HasPosition;
};

class TReportBuilder {
public:
    void Add(std::string_view kind, TProblemSeverity severity, std::string message) {
        pending_.push_back({{kind, severity, 0, 0, std::move(message)}, 0, false});
    }
    void AddAt(std::string_view kind, TProblemSeverity severity, size_t offset,
               std::string message) {
        pending_.push_back({{kind, severity, 0, 0, std::move(message)}, offset, true});
    }

    TCheckReport Finish(std::string_view script) {
        std::vector<size_t> order;
        for (size_t i = 0; i < pending_.size(); ++i)
            if (pending_[i].HasPosition)
                order.push_back(i);
        std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
            return pending_[a].Offset < pending_[b].Offset;
        });
        // A line ends at CR LF, CR or LF.
        size_t line = 1, lineStart = 0, at = 0;
        for (size_t index : order) {
            const size_t offset = pending_[index].Offset;
            for (; at < offset; ++at) {
                const char c = script[at];
                if (c == '\n' ||
                    (c == '\r' && (at + 1 >= script.size() || script[at + 1] != '\n'))) {
                    ++line;
                    lineStart = at + 1;
                }
            }
            pending_[index].Problem.Line = line;
            pending_[index].Problem.Column = offset - lineStart + 1;
        }
        TCheckReport report;
        for (TPendingProblem& pending : pending_) {
            ++(pending.Problem.Severity == TProblemSeverity::Error ? report.Errors
                                                                   : report.Warnings);
            report.Problems.push_back(std::move(pending.Problem));
        }
        return report;
    }

private:
    std::vector<TPendingProblem> pending_;
};

std::string Times(size_t count) {
    return count == 1 ? "once" : std::to_string(count) + " times";
}

std::string Plural(size_t count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

void CheckShortNames(const TTranslateTable& table, const TScriptSurvey& survey, size_t maxLen,
                     TReportBuilder& report) {
    for (size_t i = 0; i < table.size(); ++i) {
        const auto& [key, value] = table[i];
        if (!IsEffectiveEntry(table[i]) || value.size() <= maxLen)
            continue;
        std::string message = "short name " + value + " for " + key + " has " +
                              std::to_string(value.size()) + " characters, more than max_len " +
                              std::to_string(maxLen);
        const TFinding& uses = survey.Keys[i].Uses;
        if (uses.Count > 0)
            report.AddAt("too-long", TProblemSeverity::Error, uses.Position, std::move(message));
        else
            report.Add("too-long", TProblemSeverity::Error, std::move(message));
    }

    // Short names in the order they first appear, each with the keys that get it.
    std::map<std::string, std::vector<size_t>> keysByShortName;
    std::vector<std::string> order;
    for (size_t i = 0; i < table.size(); ++i) {
        if (!IsEffectiveEntry(table[i]) || table[i].second.empty())
            continue;
        auto& keys = keysByShortName[KeyUpperCase(table[i].second)];
        if (keys.empty())
            order.push_back(KeyUpperCase(table[i].second));
        keys.push_back(i);
    }
    for (const std::string& shortName : order) {
        const std::vector<size_t>& keys = keysByShortName[shortName];
        if (keys.size() < 2)
            continue;
        std::string names;
        for (size_t k = 0; k < keys.size(); ++k)
            names += (k == 0 ? "" : k + 1 == keys.size() ? " and " : ", ") + table[keys[k]].first;
        report.Add("duplicate-short", TProblemSeverity::Error,
                   "short name " + table[keys[0]].second + " is given to " + names);
    }

    for (size_t i = 0; i < table.size(); ++i) {
        const TFinding& clash = survey.Keys[i].Clash;
        if (clash.Count > 0)
            report.AddAt("clash", TProblemSeverity::Error, clash.Position,
                         "short name " + table[i].second + " for " + table[i].first +
                             " is already the name " + clash.Example + " in the script");
    }
}

std::string InCase(std::string_view text, bool upper) {
    std::string cased(text);
    for (char& c : cased)
        if (upper ? c >= 'a' && c <= 'z' : c >= 'A' && c <= 'Z')
            c = static_cast<char>(c ^ 0x20);
    return cased;
}

// Short names that the server would read otherwise than the script's long names where they stand
// bare.
void CheckBareNames(const TTranslateTable& table, const TScriptSurvey& survey, TSqlDialect dialect,
                    TReportBuilder& report) {
    const std::string_view dialectName = DialectName(dialect);
    if (const std::optional<bool> upper = FoldsBareNamesToUpper(dialect))
        for (size_t i = 0; i < table.size(); ++i) {
            const auto& [key, value] = table[i];
            const TKeyFindings& found = survey.Keys[i];
            const std::string folded = InCase(value, *upper);
            // A quoted spelling in another case than the fold named another object before the
            // conversion already, and still does after it.
            if (found.Quoted.Count == 0 || found.Bare.Count == 0 || value.empty() ||
                folded == value || InCase(found.Quoted.Example, *upper) != found.Quoted.Example)
                continue;
            report.AddAt("quoted-case", TProblemSeverity::Error, found.Quoted.Position,
                         key + " stands quoted as \"" + found.Quoted.Example +
                             "\" and bare elsewhere; " + std::string(dialectName) +
                             " reads a bare name in " + (*upper ? "upper" : "lower") +
                             " case, so the short name " + value +
                             " would name two objects: write it " + folded);
        }
    for (size_t i = 0; i < table.size(); ++i) {
        const auto& [key, value] = table[i];
        const TFinding& bare = survey.Keys[i].Bare;
        if (bare.Count > 0 && !value.empty() && !IsValidBareName(value, dialect))
            report.AddAt("not-bare", TProblemSeverity::Error, bare.Position,
                         "short name " + value + " for " + key +
                             " cannot stand bare, as the long name does: a name must start with "
                             "a letter and hold only letters, digits, _ and $");
    }
    for (size_t i = 0; i < table.size(); ++i) {
        const auto& [key, value] = table[i];
        if (!IsEffectiveEntry(table[i]) || !IsReservedWord(value))
            continue;
        std::string message = "short name " + value + " for " + key +
                              " is a reserved word, which fails where it stands bare";
        const TFinding& uses = survey.Keys[i].Uses;
        if (uses.Count > 0)
            report.AddAt("reserved", TProblemSeverity::Error, uses.Position, std::move(message));
        else
            report.Add("reserved", TProblemSeverity::Error, std::move(message));
    }
}

void CheckKeys(const TTranslateTable& table, const TScriptSurvey& survey, size_t maxLen,
               TReportBuilder& report) {
    for (const auto& [earlier, later] : survey.KeysInsideKeys)
        report.Add("key-in-key", TProblemSeverity::Error,
                   table[earlier].first + " occurs inside the later key " + table[later].first +
                       ", so it rewrites that key's occurrences first");
    for (const TLongName& name : survey.Untranslated)
        report.AddAt("untranslated", TProblemSeverity::Error, name.Position,
                     name.Name + " is longer than max_len " + std::to_string(maxLen) +
                         " and no entry shortens it");
    for (size_t i = 0; i < table.size(); ++i) {
        const TFinding& inside = survey.Keys[i].InsideName;
        if (inside.Count > 0)
            report.AddAt("inside-name", TProblemSeverity::Warning, inside.Position,
                         table[i].first + " occurs inside the longer name " + inside.Example +
                             " (" + Times(inside.Count) + "), which the conversion cuts");
    }
    for (size_t i = 0; i < table.size(); ++i) {
        const TFinding& inside = survey.Keys[i].InsideString;
        if (inside.Count > 0)
            report.AddAt("inside-string", TProblemSeverity::Warning, inside.Position,
                         table[i].first + " occurs inside a string literal (" +
                             Times(inside.Count) + "), so the conversion changes data");
    }
    for (size_t i = 0; i < table.size(); ++i) {
        const TFinding& inside = survey.Keys[i].InsideComment;
        if (inside.Count > 0)
            report.AddAt("inside-comment", TProblemSeverity::Warning, inside.Position,
                         table[i].first + " occurs inside a block comment (" + Times(inside.Count) +
                             "), where the conversion shortens it too");
    }
    for (size_t i = 0; i < table.size(); ++i)
        if (!table[i].first.empty() && survey.Keys[i].Uses.Count == 0)
            report.Add("unused", TProblemSeverity::Warning,
                       table[i].first + " does not occur in the script");
    const TFinding& comments = survey.ConversionComments;
    if (comments.Count > 0)
        report.AddAt("converted-before", TProblemSeverity::Warning, comments.Position,
                     "the script already holds " + Plural(comments.Count, "conversion comment") +
                         " from an earlier run");
}

} // namespace

TCheckReport CheckTable(std::string_view script, const TTranslateTable& table, int maxLen,
                        const TReadRules& rules) {
    const size_t limit = maxLen > 0 ? static_cast<size_t>(maxLen) : 0;
    const TScriptSurvey survey = SurveyScript(script, table, limit, false, rules.Dialect);
    TReportBuilder report;
    CheckShortNames(table, survey, limit, report);
    CheckBareNames(table, survey, rules.Dialect, report);
    CheckKeys(table, survey, limit, report);
    TCheckReport finished = report.Finish(script);
    finished.Rules = rules;
    return finished;
}

std::vector<std::string> ReportLines(const TCheckReport& report) {
    std::vector<std::string> lines;
    lines.reserve(report.Problems.size() + 1);
    for (const TTableProblem& problem : report.Problems) {
        std::string line(problem.Kind);
        if (problem.Line > 0)
            line += " " + std::to_string(problem.Line) + ":" + std::to_string(problem.Column);
        lines.push_back(line + " " + problem.Message);
    }
    lines.push_back("dialect " + std::string(DialectName(report.Rules.Dialect)) +
                    (report.Rules.DialectDetected ? " (auto)" : ""));
    lines.push_back(Plural(report.Errors, "error") + ", " + Plural(report.Warnings, "warning"));
    return lines;
}

bool ProblemPosition(std::string_view reportLine, size_t& line, size_t& column) {
    const size_t space = reportLine.find(' ');
    if (space == std::string_view::npos)
        return false;
    const char* first = reportLine.data() + space + 1;
    const char* last = reportLine.data() + reportLine.size();
    size_t parsedLine = 0, parsedColumn = 0;
    auto [afterLine, lineError] = std::from_chars(first, last, parsedLine);
    if (lineError != std::errc() || afterLine == last || *afterLine != ':')
        return false;
    auto [afterColumn, columnError] = std::from_chars(afterLine + 1, last, parsedColumn);
    if (columnError != std::errc() || (afterColumn != last && *afterColumn != ' ') ||
        parsedLine == 0 || parsedColumn == 0)
        return false;
    line = parsedLine;
    column = parsedColumn;
    return true;
}
