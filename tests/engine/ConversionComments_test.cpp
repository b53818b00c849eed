#include <gtest/gtest.h>

#include <string>

#include "engine/internal/ConversionComments.h"

namespace {

// The beginning of a comment's start before `end`, the plain way: every length compared whole.
size_t PlainCommentStartBefore(std::string_view text, size_t end) {
    for (size_t length = std::min(end, kCommentStart.size() - 1); length > 0; --length)
        if (text.substr(end - length, length) == kCommentStart.substr(0, length))
            return length;
    return 0;
}

// Every beginning of the start, after text that repeats its bytes, and cut at every place.
TEST(CommentStartBefore, FindsTheLongestBeginningAsThePlainSearchDoes) {
    const std::string befores[] = {"", "x", "/", "/*", " /* s", "-- ", "//* ", "/* shortened"};
    for (const std::string& before : befores)
        for (size_t length = 0; length <= kCommentStart.size(); ++length) {
            const std::string text = before + std::string(kCommentStart.substr(0, length));
            for (size_t end = 0; end <= text.size(); ++end) {
                SCOPED_TRACE("[" + text.substr(0, end) + "]");
                EXPECT_EQ(CommentStartBefore(text, end), PlainCommentStartBefore(text, end));
            }
        }
    EXPECT_EQ(CommentStartBefore("a /* shortened f", 16), 14u);
}

} // namespace
