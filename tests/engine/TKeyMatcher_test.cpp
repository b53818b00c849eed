#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>

#include "engine/internal/TKeyMatcher.h"
#include "platform/AsciiText.h"

namespace {

using TMatches = std::set<std::pair<uint32_t, size_t>>; // (pattern, end)

TMatches Naive(const std::vector<std::string>& patterns, std::string_view text) {
    TMatches found;
    const std::string upper = AsciiUpperCase(text);
    for (uint32_t p = 0; p < patterns.size(); ++p)
        for (size_t at = upper.find(patterns[p]); at != std::string::npos;
             at = upper.find(patterns[p], at + 1))
            found.emplace(p, at + patterns[p].size());
    return found;
}

// Every occurrence, and for each end the longest pattern and whether it is the only one there,
// whether the states beyond the start have full rows or only their own edges and failure links.
TEST(TKeyMatcher, FindsWhatAPlainSearchFinds) {
    for (size_t rowBytes : {size_t{1}, size_t{200}, TKeyMatcher::kDefaultRowBytes}) {
        for (uint32_t seed = 1; seed <= 400; ++seed) {
            std::mt19937 random(seed);
            auto below = [&](size_t n) { return random() % n; };
            const std::string alphabet = seed % 2 ? "AB_" : "ABCDE1";
            std::set<std::string> distinct;
            for (size_t n = 1 + below(12); n > 0; --n) {
                std::string pattern;
                // Every fourth seed only long names: their runs are found 16 bytes at a time.
                const size_t length0 =
                    seed % 4 == 0 ? kLongRun + below(12) : 1 + below(seed % 3 ? 5 : 40);
                for (size_t length = length0; length > 0; --length)
                    pattern += alphabet[below(alphabet.size())];
                distinct.insert(pattern);
            }
            const std::vector<std::string> patterns(distinct.begin(), distinct.end());
            // Whole patterns between separators (the shortcut), and runs of mixed-case letters.
            std::string text;
            for (size_t n = below(60); n > 0; --n) {
                if (below(2) == 0)
                    text += patterns[below(patterns.size())];
                else
                    for (size_t length = below(8); length > 0; --length)
                        text += "aAbB_e1"[below(7)];
                text += " ,\"\r\nab"[below(7)];
            }

            TKeyMatcher matcher(patterns, rowBytes);
            TMatches found;
            matcher.ScanAll(text,
                            [&](uint32_t pattern, size_t end) { found.emplace(pattern, end); });
            const TMatches expected = Naive(patterns, text);
            ASSERT_EQ(found, expected) << "seed " << seed << " rows " << rowBytes << "\n" << text;

            matcher.ScanEnds(text, [&](size_t end, uint32_t state) {
                std::vector<uint32_t> here;
                for (const auto& [pattern, at] : expected)
                    if (at == end)
                        here.push_back(pattern);
                size_t longest = 0;
                for (uint32_t pattern : here)
                    longest = std::max(longest, patterns[pattern].size());
                ASSERT_EQ(matcher.LongestAt(state), longest) << "seed " << seed << " end " << end;
                ASSERT_EQ(matcher.SingleAt(state),
                          here.size() == 1 ? here[0] : TKeyMatcher::kNoPattern)
                    << "seed " << seed << " end " << end;
            });
        }
    }
}

} // namespace
