// Internal to the engine; elsewhere include engine/ScriptSurvey.h.
// The keys that hold more than name bytes (a qualified name, a name with a comma): such a key can
// span pieces and names, so it is searched for in the whole text.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/internal/TPreparedTable.h"

struct TSpanningOccurrence {
    size_t Position;
    size_t Entry;
};

// Every occurrence of the table's spanning keys, ordered by position, as the conversion finds
// them: overlapping occurrences of one key are one.
std::vector<TSpanningOccurrence> FindSpanningKeys(std::string_view script,
                                                  const TPreparedTable& table);
