/*
 * Checks a translate table of long and short names against one or more scripts and turns the
 * findings into report lines. The CheckTable overloads settle the length limit and hand over to
 * CheckAll, which first checks the table by itself, then surveys the scripts one by one and merges
 * what they show into one survey. The check functions write into a shared TReportBuilder, whose
 * Finish turns byte offsets into script, line and column. Offsets count through the scripts laid
 * end to end, so surveying, merging and finishing must take them in the same order. ReportLines
 * prints the result, and ProblemPosition reads a position back from a printed line.
 */
#include "engine/TableCheck.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <unordered_map>

#include "engine/ReservedWords.h"
#include "engine/internal/KeyCase.h"

namespace {

// Problems are found with byte offsets and given line and column numbers at the end, in one
// sweep over the script.
struct TPendingProblem {
    TTableProblem Problem;
    // Counted from the start of the first script of the set, not of the script the problem is in.
    // It has a meaning just where HasPosition is true.
    size_t Offset;
    bool HasPosition;
};

// In a CR LF pair the LF alone is the end, so the pair counts once: in "a\r\nb" the answer is
// false at 1 and true at 2. The byte after a CR is looked up in the whole script, so a range that
// stops between the two bytes doesn't count the pair early.
bool EndsLine(std::string_view script, size_t at) {
    return script[at] == '\n' ||
           (script[at] == '\r' && (at + 1 >= script.size() || script[at + 1] != '\n'));
}

// Counts the line ends (CR LF, CR or LF) in script[from, to) into `line` and moves `lineStart` past
// the last. The line feeds and carriage returns are found with memchr: read a byte at a time, the
// script took a second reading, 15 % of the check's time on the 100 MB copy script and 19 % of its
// instructions on the 20 MB one (734 million, now 595; bench/run.sh --only-checks --shape copy).
void CountLines(std::string_view script, size_t from, size_t to, size_t& line, size_t& lineStart) {
    // Two problems at the same offset give an empty range, which must leave both the line and its
    // start as they are.
    if (from >= to)
        return;
    // One pass for each byte value, since memchr looks for a single one. The passes meet the line
    // ends out of order, which is enough for counting but not for finding the last, so the loop
    // below does that.
    for (const char end : {'\n', '\r'})
        for (const char* at = script.data() + from; at < script.data() + to; ++at) {
            at = static_cast<const char*>(
                std::memchr(at, end, static_cast<size_t>(script.data() + to - at)));
            if (at == nullptr)
                break;
            if (EndsLine(script, static_cast<size_t>(at - script.data())))
                ++line;
        }
    // Walks back from the end and stops at the first line end met, so it reads no more than the
    // last line of the range. If the range holds none, lineStart stays where an earlier call put
    // it.
    for (size_t at = to; at > from; --at)
        if (EndsLine(script, at - 1)) {
            lineStart = std::max(lineStart, at);
            break;
        }
}

// Collects problems in the order they are added and keeps that order in the report. Callers add
// the problems of one kind together, which ReportLines relies on when it writes how many of a kind
// were left out. Finish moves the messages out, so it is called once, at the end.
class TReportBuilder {
public:
    // For a problem without a place in a script. Its line stays 0, which ReportLines takes as the
    // sign to print no position.
    void Add(std::string_view kind, TProblemSeverity severity, std::string message) {
        if (Keeps(kind, severity))
            pending_.push_back({{kind, severity, 0, 0, std::move(message)}, 0, false});
    }
    // The offset is that of the whole set: a find at byte 20 of the second script, after a first
    // one of 500 bytes, is passed as 520.
    void AddAt(std::string_view kind, TProblemSeverity severity, size_t offset,
               std::string message) {
        if (Keeps(kind, severity))
            pending_.push_back({{kind, severity, 0, 0, std::move(message)}, offset, true});
    }

    // The offsets run through the scripts one after the other.
    TCheckReport Finish(const std::vector<TCheckedScript>& scripts) {
        // Indexes are sorted instead of the problems themselves: the sweep needs rising offsets,
        // while the report keeps the order of adding.
        std::vector<size_t> order;
        for (size_t i = 0; i < pending_.size(); ++i)
            if (pending_[i].HasPosition)
                order.push_back(i);
        std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
            return pending_[a].Offset < pending_[b].Offset;
        });
        // A line ends at CR LF, CR or LF.
        size_t line = 1, lineStart = 0, at = 0, current = 0, base = 0;
        for (size_t index : order) {
            size_t offset = pending_[index].Offset;
            // Steps on to the script that holds the offset and starts its line count afresh. With
            // scripts of 10 and 8 bytes, offset 12 gives base 10 and so byte 2 of the second
            // script. Empty scripts are stepped over, and the last script takes whatever offset
            // remains.
            while (current + 1 < scripts.size() && offset >= base + scripts[current].Text.size()) {
                base += scripts[current++].Text.size();
                line = 1;
                lineStart = at = 0;
            }
            offset -= base;
            // Counting goes on from the previous problem in the same script, so the script is
            // swept once however many problems it has.
            CountLines(scripts[current].Text, at, offset, line, lineStart);
            at = std::max(at, offset);
            pending_[index].Problem.Line = line;
            pending_[index].Problem.Column = offset - lineStart + 1;
            pending_[index].Problem.Script = current;
        }
        TCheckReport report;
        // These totals include the problems that were counted but not kept for lack of room.
        report.Errors = errors_;
        report.Warnings = warnings_;
        for (TPendingProblem& pending : pending_)
            report.Problems.push_back(std::move(pending.Problem));
        for (const auto& [kind, count] : counts_)
            if (count > kMaxProblemsPerKind)
                report.LeftOut.emplace_back(kind, count - kMaxProblemsPerKind);
        return report;
    }

private:
    // Counts the problem; true while its kind has room in the report. Kinds come grouped, so
    // the kind asked about is almost always the last one counted.
    bool Keeps(std::string_view kind, TProblemSeverity severity) {
        // The total grows before the room is looked at, so a problem that is left out still counts
        // as an error or warning.
        ++(severity == TProblemSeverity::Error ? errors_ : warnings_);
        auto counted = std::find_if(counts_.rbegin(), counts_.rend(),
                                    [kind](const auto& count) { return count.first == kind; });
        if (counted == counts_.rend()) {
            counts_.emplace_back(kind, 0);
            counted = counts_.rbegin();
        }
        // Counting goes on past the limit, and Finish gets the number left out by subtracting the
        // limit from this count.
        return ++counted->second <= kMaxProblemsPerKind;
    }

    std::vector<TPendingProblem> pending_;
    // Holds views of the kinds, not copies, so a kind must outlive the builder. The callers here
    // pass string literals.
    std::vector<std::pair<std::string_view, size_t>> counts_;
    size_t errors_ = 0;
    size_t warnings_ = 0;
};

std::string Times(size_t count) {
    return count == 1 ? "once" : std::to_string(count) + " times";
}

// Adds a plain "s" for any count but 1, zero included: "0 errors", "1 error", "2 errors". It suits
// nouns with a regular plural.
std::string Plural(size_t count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string Bytes(size_t count) {
    return Plural(count, "byte");
}

// Checks what can be seen only in the table's text and is lost in the finished table: its
// encoding, its max_len setting, repeated keys and values that were cut.
void CheckSource(const TTableSource& source, bool maxLenValid, TReportBuilder& report) {
    if (source.Utf16)
        report.Add("encoding", TProblemSeverity::Warning,
                   "the table is UTF-16 text, which is read as no entries: save it as UTF-8 or "
                   "ANSI");
    if (!maxLenValid)
        report.Add("bad-setting", TProblemSeverity::Error, BadMaxLenMessage(source.MaxLen));

    // Each key with the line that last gave it: the value the model keeps.
    std::unordered_map<std::string, const TTableLine*> lastLine;
    for (const TTableLine& line : source.Lines) {
        // A line whose key is over the limit is left out of the table, so it can't repeat another
        // one. CheckEntries reports it.
        if (line.KeyBytes > source.KeyLimit)
            continue;
        // Keys are compared without regard to case, and try_emplace leaves an existing entry
        // alone, so the earlier line can still be read from it.
        const auto [seen, first] = lastLine.try_emplace(KeyUpperCase(line.Key), &line);
        if (first)
            continue;
        // Refers to the earlier line itself, not to the map's slot, so putting the new line into
        // the slot doesn't change what is compared and reported below.
        const TTableLine& earlier = *seen->second;
        seen->second = &line;
        // Each line is compared with the one just before it for the same key. The values x, y, y
        // give one problem, for the second line; x, y, x give two. A repeat with the same value
        // changes nothing and is passed over.
        if (earlier.Value != line.Value)
            report.Add("duplicate-key", TProblemSeverity::Error,
                       ShownName(line.Key) + " is given on line " + std::to_string(earlier.Line) +
                           " (= " + ShownName(earlier.Value) + ") and again on line " +
                           std::to_string(line.Line) + " (= " + ShownName(line.Value) +
                           "): the later line counts");
    }
    for (const TTableLine& line : source.Lines)
        if (line.KeyBytes <= source.KeyLimit && line.ValueBytes > source.ValueLimit)
            report.Add("value-cut", TProblemSeverity::Warning,
                       "the short name for " + ShownName(line.Key) + " on line " +
                           std::to_string(line.Line) + " has " + Bytes(line.ValueBytes) +
                           ", over the reader's limit of " + Bytes(source.ValueLimit) + ": only " +
                           ShownName(line.Value) + " is read");
}

// What a short name holds that is no part of a bare name and, here, most often a slip of the
// table: a blank, "=", ";", control bytes.
std::string Misfits(std::string_view name) {
    std::vector<std::string> found;
    if (name.find(' ') != std::string_view::npos)
        found.emplace_back("a space");
    if (name.find('=') != std::string_view::npos)
        found.emplace_back("\"=\" (a line is split at its first \"=\")");
    if (name.find(';') != std::string_view::npos)
        found.emplace_back("\";\" (a comment after a value is part of it)");
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 letters, would be
    // negative there and pass for control characters.
    const auto control = std::find_if(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == '\x7f';
    });
    if (control != name.end())
        found.push_back("a control character (" + ShownName(std::string_view(&*control, 1)) + ")");
    std::string listed;
    // Three finds are joined as "a, b and c": " and " goes before the last, a comma before those
    // between, nothing before the first.
    for (size_t k = 0; k < found.size(); ++k)
        listed += (k == 0 ? "" : k + 1 == found.size() ? " and " : ", ") + found[k];
    return listed;
}

// Returns, for each entry, whether its key is another entry's short name: the middle of a chain.
std::vector<bool> CheckEntries(const TTranslateTable& table, const TTableSource* source,
                               TReportBuilder& report) {
    for (const auto& entry : table)
        if (IsEffectiveEntry(entry) && entry.second.empty())
            report.Add("empty-short", TProblemSeverity::Error,
                       ShownName(entry.first) +
                           " has an empty short name: the conversion would delete it");

    // These lines never became entries, so they can be found only in the source. They are reported
    // just before the other "bad-short" problems to keep that kind together.
    if (source)
        for (const TTableLine& line : source->Lines)
            if (line.KeyBytes > source->KeyLimit)
                report.Add("bad-short", TProblemSeverity::Error,
                           "the long name " + ShownName(line.Key) + " on line " +
                               std::to_string(line.Line) + " has " + Bytes(line.KeyBytes) +
                               ", over the reader's limit of " + Bytes(source->KeyLimit) +
                               ": the line is left out");
    for (const auto& entry : table) {
        // An empty short name has its own problem, reported above, and is passed over here.
        if (!IsEffectiveEntry(entry) || entry.second.empty())
            continue;
        const std::string misfits = Misfits(entry.second);
        if (!misfits.empty())
            report.Add("bad-short", TProblemSeverity::Error,
                       "short name " + ShownName(entry.second) + " for " + ShownName(entry.first) +
                           " holds " + misfits);
    }

    std::unordered_map<std::string, size_t> entryByKey;
    // If two keys differ only in case, the first entry is the one found by this lookup.
    for (size_t i = 0; i < table.size(); ++i)
        entryByKey.try_emplace(KeyUpperCase(table[i].first), i);
    std::vector<bool> middles(table.size());
    for (const auto& entry : table) {
        if (!IsEffectiveEntry(entry) || entry.second.empty())
            continue;
        const auto next = entryByKey.find(KeyUpperCase(entry.second));
        if (next == entryByKey.end())
            continue;
        // Marked before the next entry is known to be effective, so CheckKeys doesn't call that
        // entry unused even when no chain is reported. For A = B and B = C, the entry for B is
        // marked and the chain is reported for A.
        middles[next->second] = true;
        const auto& [nextKey, nextValue] = table[next->second];
        if (!IsEffectiveEntry(table[next->second]))
            continue;
        report.Add("chain", TProblemSeverity::Error,
                   "short name " + ShownName(entry.second) + " for " + ShownName(entry.first) +
                       " is itself shortened by the entry " + ShownName(nextKey) + " = " +
                       ShownName(nextValue) + ", so the name is replaced twice or left long");
    }
    return middles;
}

void CheckShortNames(const TTranslateTable& table, const TScriptSurvey& survey, size_t maxLen,
                     TReportBuilder& report) {
    for (size_t i = 0; i < table.size(); ++i) {
        // The survey holds its findings in the order of the table, so Keys[i] belongs to table[i].
        // The other loops over both rely on this too.
        const auto& [key, value] = table[i];
        if (!IsEffectiveEntry(table[i]) || value.size() <= maxLen)
            continue;
        std::string message = "short name " + ShownName(value) + " for " + ShownName(key) +
                              " has " + std::to_string(value.size()) +
                              " characters, more than max_len " + std::to_string(maxLen);
        const TFinding& uses = survey.Keys[i].Uses;
        // A name that is used is reported at a place in the script; one that isn't is still wrong
        // in the table and is reported without a position.
        if (uses.Count > 0)
            report.AddAt("too-long", TProblemSeverity::Error, uses.Position, std::move(message));
        else
            report.Add("too-long", TProblemSeverity::Error, std::move(message));
    }

    // Short names in the order they first appear, each with the keys that get it.
    std::map<std::string, std::vector<size_t>> keysByShortName;
    // The map sorts by name, so this list keeps the order of the table for the report. It holds
    // upper-case forms, as the map does.
    std::vector<std::string> order;
    for (size_t i = 0; i < table.size(); ++i) {
        if (!IsEffectiveEntry(table[i]) || table[i].second.empty())
            continue;
        auto& keys = keysByShortName[KeyUpperCase(table[i].second)];
        // The lookup above creates an empty list for a new short name, so an empty list means it
        // is met for the first time.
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
            names += (k == 0                 ? ""
                      : k + 1 == keys.size() ? " and "
                                             : ", ") +
                     ShownName(table[keys[k]].first);
        // Short names that differ only in case count as the same one. The message shows the
        // spelling of the first entry that gives it.
        report.Add("duplicate-short", TProblemSeverity::Error,
                   "short name " + ShownName(table[keys[0]].second) + " is given to " + names);
    }

    for (size_t i = 0; i < table.size(); ++i) {
        const TFinding& clash = survey.Keys[i].Clash;
        if (clash.Count > 0)
            report.AddAt("clash", TProblemSeverity::Error, clash.Position,
                         "short name " + ShownName(table[i].second) + " for " +
                             ShownName(table[i].first) + " is already the name " +
                             ShownName(clash.Example) + " in the script");
    }
}

// Per entry, the first place in a set where its short name would be read otherwise than its long
// name where that stands bare, each script read by its own dialect.
struct TBareProblem {
    size_t Offset = 0;
    std::string Message;
};
struct TBareProblems {
    // One slot for each table entry, so the findings can be looked up with the same index as the
    // table and the survey.
    explicit TBareProblems(size_t entries)
        : QuotedCase(entries), NotBare(entries), Reserved(entries) {}
    std::vector<std::optional<TBareProblem>> QuotedCase;
    std::vector<std::optional<TBareProblem>> NotBare;
    // The short name is a reserved word in the dialect of one of the scripts.
    std::vector<bool> Reserved;
};

// Adds what one script of a set, `offset` bytes into the set, shows.
void FindBareProblems(const TTranslateTable& table, const TScriptSurvey& survey,
                      TSqlDialect dialect, size_t offset, TBareProblems& found) {
    const std::string_view dialectName = DialectName(dialect);
    // The condition asks whether the dialect folds names at all, not which way: an optional
    // holding false still enters and stands for lower case. Without a value the quoted-case check
    // is skipped.
    if (const std::optional<bool> upper = FoldsBareNamesToUpper(dialect))
        for (size_t i = 0; i < table.size(); ++i) {
            const auto& [key, value] = table[i];
            const TKeyFindings& findings = survey.Keys[i];
            const std::string folded = InCase(value, *upper);
            // A quoted spelling in another case than the fold named another object before the
            // conversion already, and still does after it.
            if (found.QuotedCase[i] || findings.Quoted.Count == 0 || findings.Bare.Count == 0 ||
                value.empty() || folded == value ||
                InCase(findings.Quoted.Example, *upper) != findings.Quoted.Example)
                continue;
            // Example with folding to upper case: CustomerOrder = CustOrd, with the long name
            // quoted as "CUSTOMERORDER" and also bare. Before the conversion both mean one object.
            // After it the bare CustOrd is read as CUSTORD, while the quoted one keeps its mixed
            // case. A short name already in the folded case has no such trouble.
            found.QuotedCase[i] = {offset + findings.Quoted.Position,
                                   key + " stands quoted as \"" + findings.Quoted.Example +
                                       "\" and bare elsewhere; " + std::string(dialectName) +
                                       " reads a bare name in " + (*upper ? "upper" : "lower") +
                                       " case, so the short name " + value +
                                       " would name two objects: write it " + folded};
        }
    for (size_t i = 0; i < table.size(); ++i) {
        const auto& [key, value] = table[i];
        // Set by any script whose dialect reserves the word and never cleared by a later one, so a
        // set with mixed dialects is held to the strictest.
        if (IsEffectiveEntry(table[i]) && IsReservedWord(value, dialect))
            found.Reserved[i] = true;
        const TFinding& bare = survey.Keys[i].Bare;
        // Only a long name that stands bare somewhere makes this a problem. The first script to
        // show it keeps the slot, so one entry gives one problem for the whole set.
        if (!found.NotBare[i] && bare.Count > 0 && !value.empty() &&
            !IsValidBareName(value, dialect))
            found.NotBare[i] = {offset + bare.Position,
                                "short name " + value + " for " + key +
                                    " cannot stand bare, as the long name does: a name must start "
                                    "with a letter and hold only letters, digits, _ and $"};
    }
}

void CheckBareNames(const TTranslateTable& table, const TScriptSurvey& survey,
                    const TBareProblems& found, TReportBuilder& report) {
    // One kind is finished before the next begins, because the report needs the problems of a kind
    // to stand together.
    for (const auto& [kind, problems] :
         {std::pair{"quoted-case", &found.QuotedCase}, std::pair{"not-bare", &found.NotBare}})
        for (const std::optional<TBareProblem>& problem : *problems)
            if (problem)
                report.AddAt(kind, TProblemSeverity::Error, problem->Offset, problem->Message);
    for (size_t i = 0; i < table.size(); ++i) {
        const auto& [key, value] = table[i];
        if (!found.Reserved[i])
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

// Adds what a later script of a set found, its positions moved by `offset`; `untranslated` holds
// the upper case of the names in set.Untranslated, each with its index there.
void MergeScript(TScriptSurvey& set, TScriptSurvey& later, size_t offset,
                 std::unordered_map<std::string, size_t>& untranslated) {
    // Takes the finding by value, so moving its position leaves the later survey's own copy as it
    // was.
    const auto merge = [offset](TFinding& into, TFinding more) {
        more.Position += offset;
        into.Merge(more);
    };
    // Both surveys were made with the same table, so their key lists have the same length and
    // order.
    for (size_t entry = 0; entry < set.Keys.size(); ++entry) {
        TKeyFindings& findings = set.Keys[entry];
        const TKeyFindings& more = later.Keys[entry];
        merge(findings.Uses, more.Uses);
        merge(findings.InsideName, more.InsideName);
        merge(findings.InsideString, more.InsideString);
        merge(findings.Clash, more.Clash);
        merge(findings.InsideComment, more.InsideComment);
        merge(findings.Bare, more.Bare);
        merge(findings.Quoted, more.Quoted);
    }
    for (TLongName& name : later.Untranslated) {
        // Names are matched without regard to case, and one already known is dropped, so each is
        // reported once, where the set first shows it. The index stored is the size before the
        // push, which is where the name will land.
        const auto [at, first] =
            untranslated.emplace(KeyUpperCase(name.Name), set.Untranslated.size());
        if (first) {
            name.Position += offset;
            set.Untranslated.push_back(std::move(name));
        }
    }
    merge(set.ConversionComments, later.ConversionComments);
}

void CheckKeys(const TTranslateTable& table, const TScriptSurvey& survey, size_t maxLen,
               const std::vector<bool>& middles, bool keepStrings, bool set,
               TReportBuilder& report) {
    // Such a pair concerns the table alone, so it is reported without a position.
    for (const auto& [earlier, later] : survey.KeysInsideKeys)
        report.Add("key-in-key", TProblemSeverity::Error,
                   ShownName(table[earlier].first) + " occurs inside the later key " +
                       ShownName(table[later].first) +
                       ", so it rewrites that key's occurrences first");
    for (const TLongName& name : survey.Untranslated)
        report.AddAt("untranslated", TProblemSeverity::Error, name.Position,
                     ShownName(name.Name) + " is longer than max_len " + std::to_string(maxLen) +
                         " and no entry shortens it");
    for (size_t i = 0; i < table.size(); ++i) {
        const TFinding& inside = survey.Keys[i].InsideName;
        if (inside.Count > 0)
            report.AddAt("inside-name", TProblemSeverity::Warning, inside.Position,
                         ShownName(table[i].first) + " occurs inside the longer name " +
                             ShownName(inside.Example) + " (" + Times(inside.Count) +
                             "), which the conversion cuts");
    }
    for (size_t i = 0; i < table.size(); ++i) {
        const TFinding& inside = survey.Keys[i].InsideString;
        // The setting is the same for the whole run, so a report holds just one of these two
        // kinds. With strings kept, the name stays long in the literal; otherwise the literal's
        // content changes.
        if (inside.Count > 0 && keepStrings)
            report.AddAt("kept-in-string", TProblemSeverity::Warning, inside.Position,
                         ShownName(table[i].first) + " occurs inside a string literal (" +
                             Times(inside.Count) + "), which strings = keep leaves long there");
        else if (inside.Count > 0)
            report.AddAt("inside-string", TProblemSeverity::Warning, inside.Position,
                         ShownName(table[i].first) + " occurs inside a string literal (" +
                             Times(inside.Count) + "), so the conversion changes data");
    }
    for (size_t i = 0; i < table.size(); ++i) {
        const TFinding& inside = survey.Keys[i].InsideComment;
        if (inside.Count > 0)
            report.AddAt("inside-comment", TProblemSeverity::Warning, inside.Position,
                         ShownName(table[i].first) + " occurs inside a block comment (" +
                             Times(inside.Count) + "), where the conversion shortens it too");
    }
    // The middle of a chain stands in the script only once the conversion has put it there.
    for (size_t i = 0; i < table.size(); ++i)
        if (!table[i].first.empty() && survey.Keys[i].Uses.Count == 0 && !middles[i])
            report.Add("unused", TProblemSeverity::Warning,
                       ShownName(table[i].first) + (set ? " occurs in none of the scripts"
                                                        : " does not occur in the script"));
    const TFinding& comments = survey.ConversionComments;
    if (comments.Count > 0)
        report.AddAt("converted-before", TProblemSeverity::Warning, comments.Position,
                     "the script already holds " + Plural(comments.Count, "conversion comment") +
                         " from an earlier run");
}

// Needs at least one script, as the first one's rules are read below. The order of the check calls
// is the order of the problems in the report.
TCheckReport CheckAll(const std::vector<TCheckedScript>& scripts, const TTranslateTable& table,
                      size_t limit, const TTableSource* source, bool limitValid) {
    TReportBuilder report;
    if (source)
        CheckSource(*source, limitValid, report);
    const std::vector<bool> middles = CheckEntries(table, source, report);
    TScriptSurvey survey;
    TBareProblems bare(table.size());
    std::unordered_map<std::string, size_t> untranslated;
    size_t offset = 0;
    bool first = true;
    for (const TCheckedScript& script : scripts) {
        TScriptSurvey found = SurveyScript(script.Text, table, limit, false, script.Rules.Dialect);
        // Must come before the survey is moved or merged: it needs this script's own findings
        // together with its own dialect, which the merged survey no longer tells apart.
        FindBareProblems(table, found, script.Rules.Dialect, offset, bare);
        if (first) {
            first = false;
            survey = std::move(found);
            // The first script's names are entered too, so that MergeScript recognizes them when a
            // later script holds them again.
            for (size_t i = 0; i < survey.Untranslated.size(); ++i)
                untranslated.emplace(KeyUpperCase(survey.Untranslated[i].Name), i);
        } else {
            MergeScript(survey, found, offset, untranslated);
        }
        // Raised after the script is dealt with, so the first one starts at 0. Finish adds up the
        // same sizes to find the way back.
        offset += script.Text.size();
    }
    CheckShortNames(table, survey, limit, report);
    CheckBareNames(table, survey, bare, report);
    // Whether strings are kept is taken from the first script for the whole set, while the dialect
    // is used script by script.
    CheckKeys(table, survey, limit, middles, scripts.front().Rules.KeepStrings, scripts.size() > 1,
              report);
    TCheckReport finished = report.Finish(scripts);
    finished.Rules = scripts.front().Rules;
    for (const TCheckedScript& script : scripts)
        finished.ScriptRules.push_back(script.Rules);
    return finished;
}

} // namespace

// Leaves maxLen untouched when it returns false, so a caller's default stays in place.
bool ParseMaxLen(std::string_view setting, int& maxLen) {
    int value = 0;
    const char* last = setting.data() + setting.size();
    const auto [end, error] = std::from_chars(setting.data(), last, value);
    // The number must fill the whole setting: "30x" and "30 " stop before the end and fail, as do
    // "0", "1025" and "-5". The test for an empty setting comes first because front() needs a
    // character.
    if (setting.empty() || setting.front() < '0' || setting.front() > '9' || error != std::errc() ||
        end != last || value < 1 || value > 1024)
        return false;
    maxLen = value;
    return true;
}

std::string BadMaxLenMessage(std::string_view setting) {
    return "[General] max_len is " +
           (setting.empty() ? std::string("empty") : "\"" + ShownName(setting) + "\"") +
           ", not a whole number from 1 to 1024; nothing is converted until it is";
}

TCheckReport CheckTable(std::string_view script, const TTranslateTable& table, int maxLen,
                        const TReadRules& rules) {
    // Zero and negative lengths become 0. Cast directly, a negative one would turn into a huge
    // limit that no name exceeds.
    const size_t limit = maxLen > 0 ? static_cast<size_t>(maxLen) : 0;
    // Without a source, the checks on the table's own lines are left out and the validity flag
    // isn't looked at.
    return CheckAll({{script, rules}}, table, limit, nullptr, true);
}

TCheckReport CheckTable(std::string_view script, const TTranslateTable& table,
                        const TTableSource& source, const TReadRules& rules) {
    return CheckTable({{script, rules}}, table, source);
}

TCheckReport CheckTable(const std::vector<TCheckedScript>& scripts, const TTranslateTable& table,
                        const TTableSource& source) {
    int maxLen = 0;
    const bool valid = ParseMaxLen(source.MaxLen, maxLen);
    // Without a limit to measure by, every name would be reported as too long.
    const size_t limit = valid ? static_cast<size_t>(maxLen) : SIZE_MAX;
    // CheckAll reads the first script's rules, so an empty list is replaced by one empty script.
    // The table's own checks still run.
    if (scripts.empty())
        return CheckAll({{}}, table, limit, &source, valid);
    return CheckAll(scripts, table, limit, &source, valid);
}

// Makes a name fit for one line of a report: long ones are cut and control characters written out,
// so a line feed in a name can't break the line.
std::string ShownName(std::string_view name) {
    constexpr size_t kShownBytes = 200;
    size_t shown = std::min(name.size(), kShownBytes);
    // Back to the start of a UTF-8 character: continuation bytes are 10xxxxxx.
    if (shown < name.size())
        while (shown > 0 && (static_cast<unsigned char>(name[shown]) & 0xC0) == 0x80)
            --shown;
    std::string text;
    // Room for the name and the three-byte mark of a cut. Escapes take four bytes instead of one,
    // and the string grows by itself for them.
    text.reserve(shown + 3);
    for (const char c : name.substr(0, shown)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            constexpr char kHex[] = "0123456789ABCDEF";
            text += "\\x";
            // The high half of the byte comes first, then the low half: a tab, byte 9, is written
            // as \x09.
            text += kHex[byte >> 4];
            text += kHex[byte & 15];
        } else {
            text += c;
        }
    }
    if (shown < name.size())
        text += "\xE2\x80\xA6";
    return text;
}

// Writes the problems first, then the dialects, then the totals as the last line. Script names are
// given for a set; without them the lines carry no name in front.
std::vector<std::string> ReportLines(const TCheckReport& report,
                                     const std::vector<std::string>& scriptNames,
                                     std::string_view tableName) {
    std::vector<std::string> lines;
    lines.reserve(report.Problems.size() + report.LeftOut.size() + scriptNames.size() + 1);
    const auto leftOut = [&](std::string_view kind) {
        for (const auto& [leftKind, count] : report.LeftOut)
            if (leftKind == kind)
                lines.push_back("\xE2\x80\xA6 and " + std::to_string(count) + " more " +
                                std::string(kind));
    };
    const bool set = !scriptNames.empty();
    for (size_t i = 0; i < report.Problems.size(); ++i) {
        const TTableProblem& problem = report.Problems[i];
        std::string line;
        // A problem without a line belongs to the table, and its script index says nothing, so the
        // table's name is put in front. The same name serves when the index has no script name to
        // go with it.
        if (set)
            line = std::string(problem.Line > 0 && problem.Script < scriptNames.size()
                                   ? std::string_view(scriptNames[problem.Script])
                                   : tableName) +
                   ": ";
        line += problem.Kind;
        if (problem.Line > 0)
            line += " " + std::to_string(problem.Line) + ":" + std::to_string(problem.Column);
        lines.push_back(line + " " + problem.Message);
        // True at the last problem of a run of one kind, so the count of those left out follows
        // the ones shown. Were a kind split into two runs, the count would appear twice.
        if (i + 1 == report.Problems.size() || report.Problems[i + 1].Kind != problem.Kind)
            leftOut(problem.Kind);
    }
    const auto dialect = [](const TReadRules& rules) {
        return "dialect " + std::string(DialectName(rules.Dialect)) +
               (rules.DialectDetected ? " (auto)" : "");
    };
    if (!set)
        lines.push_back(dialect(report.Rules));
    // Stops at the shorter of the two lists, so a differing number of names and rules can't read
    // past either.
    for (size_t k = 0; k < scriptNames.size() && k < report.ScriptRules.size(); ++k)
        lines.push_back(scriptNames[k] + ": " + dialect(report.ScriptRules[k]));
    lines.push_back(Plural(report.Errors, "error") + ", " + Plural(report.Warnings, "warning"));
    return lines;
}

// Reads the form "kind line:column message" that ReportLines writes without a name in front:
// "clash 12:5 short name" gives 12 and 5. The totals line fails, as a word follows its first
// space. On false, line and column keep their values.
bool ProblemPosition(std::string_view reportLine, size_t& line, size_t& column) {
    const size_t space = reportLine.find(' ');
    if (space == std::string_view::npos)
        return false;
    const char* first = reportLine.data() + space + 1;
    const char* last = reportLine.data() + reportLine.size();
    size_t parsedLine = 0, parsedColumn = 0;
    auto [afterLine, lineError] = std::from_chars(first, last, parsedLine);
    // The end is tested before the character is read, since a line may stop right after the
    // number.
    if (lineError != std::errc() || afterLine == last || *afterLine != ':')
        return false;
    auto [afterColumn, columnError] = std::from_chars(afterLine + 1, last, parsedColumn);
    // The column must be followed by a blank or the end of the line, so "12:5x" is no position.
    // Zero is refused because lines and columns count from 1.
    if (columnError != std::errc() || (afterColumn != last && *afterColumn != ' ') ||
        parsedLine == 0 || parsedColumn == 0)
        return false;
    line = parsedLine;
    column = parsedColumn;
    return true;
}
