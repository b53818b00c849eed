// Internal to the engine; elsewhere include engine/NameConversion.h.
// The conversion comments standing in a text: from "/* shortened from - " up to and including the
// next "*/", or to the end of the text when none follows. The conversion never searches them, so
// converting a converted script again changes nothing.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/internal/ConversionOutput.h"

// The comment as it starts and ends in a text; the blank before each belongs to neither.
inline constexpr std::string_view kCommentStart = kCommentOpen.substr(1);
inline constexpr std::string_view kCommentEnd = kCommentClose.substr(1);

struct TCommentSpan {
    size_t Begin;
    size_t End;  // just past its "*/", or the end of the text
    bool Closed; // whether a "*/" ends it
};

// The first comment that starts at or after `from`, which lies outside every comment, and before
// `before`; its Begin is npos when there is none.
TCommentSpan NextComment(std::string_view text, size_t from,
                         size_t before = std::string_view::npos);

// The length of the longest proper beginning of a comment's start ("/", "/*", "/* s", ...) that
// the text before `end` ends with, or 0: what comes from `end` on could complete a comment there.
size_t CommentStartBefore(std::string_view text, size_t end);

// Whether text[from, to) holds "/*".
bool HoldsCommentOpening(std::string_view text, size_t from, size_t to);
