// The table check's report, the script read in any dialect: never a crash; every problem's line
// reads "kind line:col message" or "kind message", the position the problem's and inside the
// text, with "… and N more kind" after a kind's last line when some were left out; then a line
// names the dialect, and the last line's counts are the problems' counts, left-out ones too.
#include <string>

#include "FuzzInput.h"
#include "engine/TableCheck.h"

namespace {

// A kind is a word of lower-case letters and dashes.
bool IsKind(std::string_view word) {
    return !word.empty() &&
           word.find_first_not_of("abcdefghijklmnopqrstuvwxyz-") == std::string_view::npos;
}

// The length of each line of `text`, cut where the check cuts them: at LF, CR LF or CR.
std::vector<size_t> LineLengths(std::string_view text) {
    std::vector<size_t> lengths{0};
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            lengths.push_back(0);
        } else {
            ++lengths.back();
        }
    }
    return lengths;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input = AsText(data, size);
    // The first byte below 40 leaves the dialect standard, as before the dialects were read.
    const size_t limitAndDialect = TakeByte(input, 240);
    const int maxLen = static_cast<int>(limitAndDialect % 40) + 1;
    TReadRules rules;
    rules.Dialect = static_cast<TSqlDialect>(limitAndDialect / 40);
    TTranslateTable table;
    std::string_view text;
    if (!TakeTableAndText(input, table, text))
        return 0;
    const TCheckReport report = CheckTable(text, table, maxLen, rules);
    const std::vector<std::string> lines = ReportLines(report);
    if (lines.size() != report.Problems.size() + report.LeftOut.size() + 2)
        FailProperty("the report has " + std::to_string(lines.size()) + " lines for " +
                     std::to_string(report.Problems.size()) + " problems");
    const std::vector<size_t> lengths = LineLengths(text);
    size_t errors = 0, problemIndex = 0;
    for (size_t i = 0; i + 2 < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.starts_with("\xE2\x80\xA6 and "))
            continue;
        if (problemIndex >= report.Problems.size())
            FailProperty("more problem lines than problems: " + line);
        const size_t blank = line.find(' ');
        if (blank == std::string::npos || blank + 1 >= line.size())
            FailProperty("a report line without a message: " + line);
        const TTableProblem& problem = report.Problems[problemIndex++];
        if (!IsKind(line.substr(0, blank)) || line.substr(0, blank) != problem.Kind)
            FailProperty("a report line that does not start with its kind: " + line);
        size_t row = 0, column = 0;
        const bool placed = ProblemPosition(line, row, column);
        // A problem without a place may name a key that reads like one ("unused 6:7 ...").
        if (problem.Line > 0 ? !placed || row != problem.Line || column != problem.Column
                             : line != std::string(problem.Kind) + " " + problem.Message)
            FailProperty("a report line whose position is not its problem's: " + line);
        if (problem.Line > 0 && (row > lengths.size() || column > lengths[row - 1] + 1))
            FailProperty("a position outside the text: " + line);
        errors += problem.Severity == TProblemSeverity::Error;
    }
    size_t warnings = report.Problems.size() - errors;
    for (const auto& [kind, count] : report.LeftOut)
        for (const TTableProblem& problem : report.Problems)
            if (problem.Kind == kind) {
                (problem.Severity == TProblemSeverity::Error ? errors : warnings) += count;
                break;
            }
    if (lines[lines.size() - 2] != "dialect " + std::string(DialectName(rules.Dialect)))
        FailProperty("the line before the counts does not name the dialect: " +
                     lines[lines.size() - 2]);
    const std::string counts = std::to_string(errors) + (errors == 1 ? " error, " : " errors, ") +
                               std::to_string(warnings) +
                               (warnings == 1 ? " warning" : " warnings");
    if (report.Errors != errors || report.Warnings != warnings || lines.back() != counts)
        FailProperty("the counts '" + lines.back() + "' for " + counts);
    return 0;
}
