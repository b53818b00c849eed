// Internal to the engine; elsewhere include engine/NameConversion.h.
// A large script converted a chunk at a time on several threads at once. A chunk ends right after
// a line feed, a byte no key holds, so no occurrence and no join of a replacement spans two
// chunks; where the line feed lies in code, no string literal, quoted name or comment does either,
// and then the chunk converted as a text of its own gives what the whole text's conversion gives
// there. That holds while replacements leave every piece of the script as it is: no key or value
// holds a quote or a comment's delimiter, and no value is empty (which could join two of them).
// Whether a line feed lies in code is known only once the chunk before it has been read from a
// start that was itself in code, so the chunks are converted speculatively, ahead, and checked in
// order as they are handed to the sink.
//
// On two processors it took the ConvertNames row of the 100 MB varied script from 0.62 s to 0.47 s
// (procedures 0.51 s to 0.41 s, extended 0.53 s to 0.43 s; medians of 5 runs of
// tersify_bench_convert against --no-chunks) for about a tenth more processor time; the batch row,
// whose check takes the other processor, stays as it was there. Chunks of 4 MB gained nothing: a
// chunk's converted text had left the caches before the sink copied it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/NameConversion.h"
#include "engine/internal/TNameKeys.h"

struct TChunkConversion {
    size_t Caret; // in the chunk's converted text, after the comment of LastKey's last name
    // The last key in table order that replaced a name, or TNameKeys::kNoKey: the caret follows
    // the comment of the last key's last name in the whole text.
    uint32_t LastKey;
    bool EndsInCode; // the chunk's last byte lies in code, as the chunk reads
    bool WentWhole;  // it was converted as one window: it may not stand on its own
};

// One chunk converted as a text of its own into `output`, whose room is reused (beside the
// conversion, in NameConversion.cpp).
TChunkConversion ConvertChunk(std::string_view chunk, const TNameKeys& keys,
                              const TReadRules& rules, std::string& output);

// The conversion of the text handed to the sink chunk by chunk; nullopt, with nothing handed to
// the sink or the sink restarted, when the text is too short, the table does not let chunks stand
// on their own, a chunk could not, or the speed trick is off: the caller then converts the text
// as one.
std::optional<TConversionResult> ConvertInChunks(std::string_view text, const TNameKeys& keys,
                                                 const TReadRules& rules, size_t caret,
                                                 TTextSink& sink, size_t chunkSize);
