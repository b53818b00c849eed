// Internal to the engine; elsewhere include engine/ScriptSurvey.h.
// The survey of a script read in stretches, each on a thread of its own. Defined in
// ScriptSurvey.cpp beside the stretches' surveyor; declared here for the tests that choose the
// cuts.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/ScriptSurvey.h"
#include "engine/internal/TLineHeads.h"

// The cuts start with 0, end with the script's size and fall on line starts (after a line feed).
// The survey equals the one of a single stretch whatever pieces the cuts fall in, and the same
// whether lines that repeat a head are passed over or read again (reuseLineHeads), and however
// often the heads are looked up (headsRound: see TLineHeads).
TScriptSurvey SurveyStretches(std::string_view script, const TTranslateTable& table, size_t maxLen,
                              bool collectShortNames, const std::vector<size_t>& cuts,
                              bool reuseLineHeads, TSqlDialect dialect = TSqlDialect::Standard,
                              size_t headsRound = TLineHeads::kRound);
