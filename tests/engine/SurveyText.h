// Everything a survey found, as text: two surveys compare with a readable difference.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ScriptSurvey.h"

// A count of 3 at position 17 with the example abc gives 3@17:abc.
inline std::string SurveyText(const TFinding& finding) {
    return std::to_string(finding.Count) + "@" + std::to_string(finding.Position) + ":" +
           finding.Example;
}

// Only what is written here is compared by the tests, so a new field of the survey must be added
// here before a difference in it can show.
inline std::string SurveyText(const TScriptSurvey& survey) {
    std::string shown;
    // Keys are written in the survey's order and without their spelling, so a line is matched to
    // its key by its place.
    for (const TKeyFindings& key : survey.Keys)
        shown += "uses " + SurveyText(key.Uses) + " name " + SurveyText(key.InsideName) +
                 " string " + SurveyText(key.InsideString) + " clash " + SurveyText(key.Clash) +
                 " comment " + SurveyText(key.InsideComment) + " bare " + SurveyText(key.Bare) +
                 " quoted " + SurveyText(key.Quoted) + "\n";
    for (const auto& [earlier, later] : survey.KeysInsideKeys)
        shown += "key " + std::to_string(earlier) + " in " + std::to_string(later) + "\n";
    for (const TLongName& name : survey.Untranslated)
        shown += "untranslated " + name.Name + "@" + std::to_string(name.Position) + "\n";
    shown += "comments " + SurveyText(survey.ConversionComments) + "\n";
    // Sorting a copy keeps the order in which the survey holds its short names from counting as a
    // difference.
    std::vector<std::string> shortNames(survey.ShortNames.begin(), survey.ShortNames.end());
    std::sort(shortNames.begin(), shortNames.end());
    for (const std::string& name : shortNames)
        shown += "short " + name + "\n";
    return shown;
}
