// One pass over a script for the table check and the suggestions: where and how each key of the
// translate table occurs, which short names already stand in the script as names, which long
// names no entry shortens, and the conversion comments an earlier run left.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/SqlDialect.h"

using TTranslateTable = std::vector<std::pair<std::string, std::string>>;

// Letters, digits, "_" and the bytes of non-ASCII letters: what a name is made of.
inline bool IsNameByte(char c) {
    static constexpr auto kNameBytes = [] {
        std::array<bool, 256> bytes{};
        for (int byte = 0; byte < 256; ++byte)
            bytes[byte] = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                          (byte >= '0' && byte <= '9') || byte == '_' || byte >= 0x80;
        return bytes;
    }();
    return kNameBytes[static_cast<unsigned char>(c)];
}

// Whether the entry shortens anything: a non-empty key whose value differs from it, the letters
// a to z compared without regard to case.
bool IsEffectiveEntry(const std::pair<std::string, std::string>& entry);

// How often something was found and where first (a byte offset into the script, valid when Count
// is not 0); Example is the text that was found there, as written.
struct TFinding {
    size_t Count = 0;
    size_t Position = 0;
    std::string Example;

    void Add(size_t position, std::string_view example = {});
    // Adds what was found in a later part of the script.
    void Merge(const TFinding& later);
};

// What the survey found for one entry of the table.
struct TKeyFindings {
    TFinding Uses;         // every occurrence the conversion would rewrite
    TFinding InsideName;   // occurrences inside a longer name (Example: that name)
    TFinding InsideString; // occurrences inside a string literal
    TFinding Clash;        // the entry's short name standing in the script as another name
    TFinding InsideComment; // occurrences inside a block comment (other than a conversion's)
    // The key standing whole as a bare name in code, and as the whole of a quoted name (Example:
    // the quoted name as written).
    TFinding Bare;
    TFinding Quoted;
};

struct TLongName {
    std::string Name; // as first written
    size_t Position;
};

struct TScriptSurvey {
    std::vector<TKeyFindings> Keys; // one per table entry, in table order
    // Pairs of entries (earlier, later) where the earlier key occurs inside the later one; both
    // shorten something.
    std::vector<std::pair<size_t, size_t>> KeysInsideKeys;
    // Names longer than the limit, outside string literals and comments, that no entry shortens:
    // each once, in the order of their first occurrence.
    std::vector<TLongName> Untranslated;
    TFinding ConversionComments;
    // Upper-case names of at most the limit's length standing in the script outside string
    // literals and comments; filled only when asked for.
    std::unordered_set<std::string> ShortNames;
};

// Names are the runs of name bytes in code (those that start with a digit are numbers) and the
// contents of quoted names, the script read by the rules of `dialect`. Keys are found where the
// conversion finds them: anywhere, the letters a to z compared without regard to case, except
// inside conversion comments.
TScriptSurvey SurveyScript(std::string_view script, const TTranslateTable& table, size_t maxLen,
                           bool collectShortNames, TSqlDialect dialect = TSqlDialect::Standard);
