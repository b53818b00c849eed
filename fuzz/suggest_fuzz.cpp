// Suggest: every proposal is new, unique without regard to case, within the limit, and the table
// extended with the proposals (as Add to Table does) leaves nothing untranslated and adds no short
// name the check finds too long, shared or clashing.
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "FuzzInput.h"
#include "engine/Suggest.h"
#include "engine/TableCheck.h"

namespace {

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

std::map<std::string, size_t, std::less<>> Kinds(const TCheckReport& report) {
    std::map<std::string, size_t, std::less<>> kinds;
    for (const TTableProblem& problem : report.Problems)
        ++kinds[std::string(problem.Kind)];
    return kinds;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input = AsText(data, size);
    const int maxLen = static_cast<int>(TakeByte(input, 30)) + 4;
    TTranslateTable table;
    std::string_view text;
    if (!TakeTableAndText(input, table, text))
        return 0;
    // The INI model keeps one value per key, so the engine never gets a key twice.
    std::set<std::string> keys;
    for (const auto& [key, value] : table)
        if (!keys.insert(Upper(key)).second)
            return 0;
    const std::vector<TSuggestion> suggestions = SuggestShortNames(text, table, maxLen);
    std::set<std::string> proposals;
    TTranslateTable extended = table;
    for (const TSuggestion& suggestion : suggestions) {
        const std::string& proposal = suggestion.Proposal;
        if (proposal.empty() || proposal.size() > static_cast<size_t>(maxLen))
            FailProperty("proposal '" + proposal + "' for '" + suggestion.Name +
                         "' is not within " + std::to_string(maxLen) + " bytes");
        if (!proposals.insert(Upper(proposal)).second)
            FailProperty("proposal '" + proposal + "' given twice");
        // As Add to Table does: a proposal for a key the table has takes that key's place.
        auto same = std::find_if(extended.begin(), extended.end(), [&](const auto& entry) {
            return Upper(entry.first) == Upper(suggestion.Name);
        });
        if (same != extended.end())
            same->second = proposal;
        else
            extended.emplace_back(suggestion.Name, proposal);
    }
    if (suggestions.empty())
        return 0;
    auto before = Kinds(CheckTable(text, table, maxLen));
    auto after = Kinds(CheckTable(text, extended, maxLen));
    if (after["untranslated"] > 0)
        FailProperty("names left untranslated with the proposals");
    for (const char* kind : {"too-long", "duplicate-short", "clash"})
        if (after[kind] > before[kind])
            FailProperty(std::string("the proposals add ") + kind + " problems");
    return 0;
}
