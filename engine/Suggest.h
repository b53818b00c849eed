// The proposals behind "Suggest": a short name for every long name of a script that the
// translate table does not shorten yet.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ScriptSurvey.h"

struct TSuggestion {
    std::string Name;     // the long name as first written
    std::string Proposal; // its proposed short name
};

// The name shortened to at most maxLen bytes, built from its own words (split at case changes,
// "_", digits and other bytes that are not letters): the longest words are shortened first, inner
// vowels dropped before letters are cut. Words keep their "_" between them while there is room.
// Example: ShortenName("CustomerOrderDate", 12) gives "CstmrOrdrDat".
std::string ShortenName(std::string_view name, size_t maxLen);

// For every long name that the check would report as untranslated, in the order of its first
// occurrence: a proposal of at most maxLen bytes, unique without regard to case against every
// other proposal, every short name of the table and every name in the script, never a reserved
// word; a numbered suffix only when nothing else makes it unique. Names that occur inside other
// proposed names come after them, so that the table extended with the proposals (appended in
// this order) rewrites no name inside another. The script is read by the rules of `dialect`.
// Deterministic.
std::vector<TSuggestion> SuggestShortNames(std::string_view script, const TTranslateTable& table,
                                           int maxLen, TSqlDialect dialect = TSqlDialect::Standard);

// The proposals as lines to paste under [LongStrings]: the name, blanks up to width, " = " and
// the proposal, as "Parse SQL!" lays out its lines.
std::vector<std::string> SuggestionLines(const std::vector<TSuggestion>& suggestions, int width);
