// How readable Suggest's proposals are on real scripts (each read in the dialect its own marks
// point to): for each script, the share of proposals
// in which three or more words were cut to two letters or fewer, the mean length, whether the
// table of proposals passes the check, and ten of the proposals. Exit 3 when a script's share is
// above 5 % or its table does not pass.
//
//   tersify_bench_suggest [--limit 31] script.sql...
//   tersify_bench_suggest --pairs pairs.tsv      (lines "script<TAB>name<TAB>proposal": an
//                                                 earlier version's proposals, measured alike)

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Abbreviations.h"
#include "engine/SqlDialect.h"
#include "engine/Suggest.h"
#include "engine/TableCheck.h"
#include "engine/internal/KeyCase.h"

namespace {

constexpr double kMostCutShare = 5.0; // percent of a script's proposals

bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}

// The runs of letters, split at "_" and other separators, at a capital after a small letter and
// at digits; digits are left out.
std::vector<std::string> LetterWords(std::string_view name) {
    std::vector<std::string> words;
    std::string word;
    for (size_t i = 0; i <= name.size(); ++i) {
        const char c = i < name.size() ? name[i] : '\0';
        const bool letter = IsUpper(c) || IsLower(c) || static_cast<unsigned char>(c) >= 0x80;
        const bool startsWord = IsUpper(c) && i > 0 && IsLower(name[i - 1]);
        if ((!letter || startsWord) && !word.empty()) {
            words.push_back(KeyUpperCase(word));
            word.clear();
        }
        if (letter)
            word += c;
    }
    return words;
}

// A word of the proposal of at most two letters that is neither a word of the name nor a
// listed abbreviation: what is left of a longer word.
size_t WordsCutToTwoLetters(std::string_view name, std::string_view proposal,
                            const std::vector<std::string>& abbreviations) {
    const std::vector<std::string> original = LetterWords(name);
    size_t cut = 0;
    for (const std::string& word : LetterWords(proposal)) {
        if (word.size() > 2)
            continue;
        bool whole = false;
        for (const std::string& kept : original)
            whole = whole || kept == word;
        for (const std::string& abbreviation : abbreviations)
            whole = whole || abbreviation == word;
        cut += whole ? 0 : 1;
    }
    return cut;
}

struct TScriptResult {
    std::vector<TSuggestion> Suggestions;
    size_t CheckErrors = 0;
    bool Checked = false;
};

bool Report(const std::string& script, const TScriptResult& result) {
    static const std::vector<std::string> kAbbreviations = [] {
        std::vector<std::string> values;
        for (const auto& [word, abbreviation] : TAbbreviations::BuiltIn())
            values.push_back(KeyUpperCase(abbreviation));
        return values;
    }();
    const std::vector<TSuggestion>& suggestions = result.Suggestions;
    size_t unreadable = 0;
    size_t length = 0;
    for (const TSuggestion& suggestion : suggestions) {
        unreadable +=
            WordsCutToTwoLetters(suggestion.Name, suggestion.Proposal, kAbbreviations) >= 3 ? 1 : 0;
        length += suggestion.Proposal.size();
    }
    const size_t count = suggestions.size();
    const double share = count ? 100.0 * static_cast<double>(unreadable) / count : 0.0;
    std::printf("%-32s %5zu proposals, %3zu (%4.1f %%) with 3+ words cut to 2 letters, "
                "mean length %4.1f, check %s\n",
                script.c_str(), count, unreadable, share,
                count ? static_cast<double>(length) / count : 0.0,
                !result.Checked           ? "not run"
                : result.CheckErrors == 0 ? "passes"
                                          : "FAILS");
    const size_t step = count > 10 ? count / 10 : 1;
    for (size_t i = 0, shown = 0; i < count && shown < 10; i += step, ++shown)
        std::printf("    %s = %s\n", suggestions[i].Name.c_str(), suggestions[i].Proposal.c_str());
    return share <= kMostCutShare && (!result.Checked || result.CheckErrors == 0);
}

std::string ReadFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error(std::string("cannot read ") + path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

int main(int argc, char** argv) {
    try {
        int limit = 31;
        std::map<std::string, TScriptResult> results;
        for (int i = 1; i < argc; ++i) {
            if (std::strcmp(argv[i], "--limit") == 0 && i + 1 < argc) {
                limit = std::stoi(argv[++i]);
            } else if (std::strcmp(argv[i], "--pairs") == 0 && i + 1 < argc) {
                std::istringstream lines(ReadFile(argv[++i]));
                for (std::string line; std::getline(lines, line);) {
                    const size_t first = line.find('\t');
                    const size_t second = line.find('\t', first + 1);
                    if (first == std::string::npos || second == std::string::npos)
                        continue;
                    results[line.substr(0, first)].Suggestions.push_back(
                        {line.substr(first + 1, second - first - 1), line.substr(second + 1), {}});
                }
            } else {
                const std::string script = ReadFile(argv[i]);
                TScriptResult& result = results[BaseName(argv[i])];
                result.Suggestions =
                    SuggestShortNames(script, {}, limit, TAbbreviations(), DetectDialect(script));
                TTranslateTable table;
                for (const TSuggestion& suggestion : result.Suggestions)
                    table.emplace_back(suggestion.Name, suggestion.Proposal);
                result.CheckErrors = CheckTable(script, table, limit).Errors;
                result.Checked = true;
            }
        }
        bool met = true;
        for (const auto& [script, result] : results)
            met = Report(script, result) && met;
        return met ? 0 : 3;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tersify_bench_suggest: %s\n", error.what());
        return 1;
    }
}
