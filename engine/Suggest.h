// The proposals behind "Suggest": a short name for every long name of a script that the
// translate table does not shorten yet.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Abbreviations.h"
#include "engine/ScriptSurvey.h"
#include "engine/SqlDialect.h"

struct TSuggestion {
    std::string Name;                     // the long name as first written
    std::string Proposal;                 // its proposed short name
    std::vector<std::string> Abbreviated; // the words (upper case) it took abbreviations for
};

// The name shortened to at most maxLen bytes, built from its own words (split at "_" and other
// bytes that are no name's letters or digits, at case changes and at digit runs), each step only
// while the name is still too long: words repeated inside the name go, then filler words (of,
// the, for, ...; never the first or last word); then words take their abbreviations, those that
// save most first; then words between the first and the last go until every word can keep its
// first three letters; then the longest words give up letters, vowels after their first three
// letters first, down to those three. Runs of six or more hex digits with a digit among them, and
// digit runs, stay whole. Only when that is still too long do words give up their first three
// letters, hashes and numbers their ends, and the "_" between words go. Words keep the case they
// had and the "_" between them; other separators become "_". `abbreviated`, when given, gets
// the words (upper case) whose abbreviation was taken.
// Example: ShortenName("CustomerOrderDescription", 20) gives "CustomerOrderDesc".
std::string ShortenName(std::string_view name, size_t maxLen,
                        const TAbbreviations& abbreviations = TAbbreviations(),
                        std::vector<std::string>* abbreviated = nullptr);

// For every long name that the check would report as untranslated, in the order of its first
// occurrence: a proposal of at most maxLen bytes, shortened from the name as first written in
// quotes (whose case the server keeps), or else as first written; a name that stands both quoted
// and bare gets the case in which `dialect` reads bare names, where it folds them; unique without
// regard to case against every other proposal, every short name of the table and every name in the
// script, never a reserved word; a numbered suffix only when nothing else makes it unique. Names
// that occur inside other proposed names come after them, so that the table extended with the
// proposals (appended in this order) rewrites no name inside another. The script is read by the
// rules of `dialect`. Deterministic.
std::vector<TSuggestion> SuggestShortNames(std::string_view script, const TTranslateTable& table,
                                           int maxLen,
                                           const TAbbreviations& abbreviations = TAbbreviations(),
                                           TSqlDialect dialect = TSqlDialect::Standard);

// The abbreviations the proposals took, as one INI comment line to stand above them:
// "; [Abbreviations] CUSTOMER = Cust, NUMBER = No"; empty when they took none.
std::string AbbreviationsComment(const std::vector<TSuggestion>& suggestions,
                                 const TAbbreviations& abbreviations);

// The proposals as lines to paste under [LongStrings]: the name, blanks up to width, " = " and
// the proposal, as "Parse SQL!" lays out its lines.
std::vector<std::string> SuggestionLines(const std::vector<TSuggestion>& suggestions, int width);
