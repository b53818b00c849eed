// The usual short forms of common words in names, which the proposals take before they drop
// letters: a built-in list, added to or overridden by the table's own [Abbreviations] section.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class TAbbreviations {
public:
    // The built-in list, then `own` (WORD = abbreviation, as the table's section lists them) on
    // top of it: a word of `own` replaces the list's entry, and a word given as itself is kept
    // whole. Other entries whose abbreviation is empty, not shorter than the word, or holds more
    // than letters and digits are passed over.
    explicit TAbbreviations(const std::vector<std::pair<std::string, std::string>>& own = {});

    // The abbreviation of a word, compared without regard to case; empty when there is none.
    std::string_view Find(std::string_view word) const;

    // The built-in list: upper-case words, each with its abbreviation as written in a name whose
    // words start with a capital.
    static const std::vector<std::pair<std::string_view, std::string_view>>& BuiltIn();

private:
    std::unordered_map<std::string, std::string> entries_; // upper-case word -> abbreviation
};
