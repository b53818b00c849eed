/*
 * Pins down the edge behaviour of small string helpers with tables of inputs and expected results.
 * Positions count from 1 and 0 means not found. Out-of-range positions and absent separators give
 * a clamped or empty result instead of an error. Some tables use std::string rather than char
 * pointers, so that text with an embedded zero byte keeps its full length.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/kxCommon.h"

using namespace std::string_literals;

TEST(kxCommon, CopyRangeClampsItsPositions) {
    // Both ends are inclusive: 2 to 3 of "abcd" is "bc". A start below 1 counts as 1, an end of -1
    // or past the text means its last character, and a start behind the end gives an empty string.
    struct {
        const char* text;
        int first, last;
        const char* expect;
    } cases[] = {
        {"abcd", 2, 3, "bc"},  {"abcd", 0, 2, "ab"},   {"abcd", -7, 1, "a"},
        {"abcd", 3, -1, "cd"}, {"abcd", 2, 10, "bcd"}, {"abcd", 3, 2, ""},
        {"abcd", 5, -1, ""},   {"abcd", 4, 4, "d"},    {"", 1, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.first) + ".." +
                     std::to_string(c.last));
        EXPECT_EQ(CopyRange(c.text, c.first, c.last), c.expect);
    }
}

TEST(kxCommon, PosFromSearchesFromStartWithOrWithoutCase) {
    // The result counts from the start of the text, not from the start position: searching "aXbx"
    // for "x" from 3 skips the X at 2 and returns 4. An empty substring is never found, and a
    // start below 1 searches from the beginning.
    struct {
        std::string text, substring;
        int start;
        bool caseSensitive;
        int expect;
    } cases[] = {
        {"aXbx", "x", 1, false, 2},
        {"aXbx", "x", 3, false, 4},
        {"aXbx", "x", 1, true, 4},
        {"aXbx", "x", 2, true, 4},
        {"aXbx", "X", 2, true, 2},
        {"aXbx", "x", 5, false, 0},
        {"aXbx", "x", -3, false, 2},
        {"aXbx", "", 1, false, 0},
        {"", "x", 1, false, 0},
        {"abab", "AB", 2, false, 3},
        {"ab", "abc", 1, false, 0},
        // Only a to z fold: an accented lower-case letter does not find its upper-case form.
        {"x\xe9y", "\xc9", 1, false, 0},
        {"a\0b"s, "\0B"s, 1, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.substring + " from " + std::to_string(c.start));
        EXPECT_EQ(PosFrom(c.text, c.substring, c.start, c.caseSensitive), c.expect);
    }
}

TEST(kxCommon, LeftNAndTextBeforeAndAfter) {
    EXPECT_EQ(LeftN("abc", 2), "ab");
    EXPECT_EQ(LeftN("abc", 0), "");
    EXPECT_EQ(LeftN("abc", -1), "");
    EXPECT_EQ(LeftN("abc", 9), "abc");

    // The first separator splits, so "a=b=c" gives "a" and "b=c". When the separator is absent or
    // empty both halves are empty, so an empty result alone does not tell a caller whether the
    // separator was there.
    struct {
        const char* text;
        const char* separator;
        bool caseSensitive;
        const char* before;
        const char* after;
    } cases[] = {
        {"key=value", "=", false, "key", "value"},
        {"key value", "=", false, "", ""},
        {"=x", "=", false, "", "x"},
        {"x=", "=", false, "x", ""},
        {"a=b=c", "=", false, "a", "b=c"},
        {"abc", "", false, "", ""},
        {"INI xfile", "X", false, "INI ", "file"},
        {"INI xfile", "X", true, "", ""},
        {"a::b", "::", true, "a", "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + c.separator);
        EXPECT_EQ(TextBefore(c.text, c.separator, c.caseSensitive), c.before);
        EXPECT_EQ(TextAfter(c.text, c.separator, c.caseSensitive), c.after);
    }
}

TEST(kxCommon, UnquoteTrimsAndRemovesOneEnclosingPair) {
    // Spaces are trimmed outside the quotes and again inside them, and doubled quotes collapse
    // pairwise from the left: three in a row become two, as do four. A quote on one end only is
    // kept, but a lone quote counts as both ends and leaves nothing.
    struct {
        const char* text;
        const char* expect;
    } cases[] = {
        {"  \"a phrase\"  ", "a phrase"},
        {"\" x \"", "x"},
        {"\"say \"\"hi\"\"\"", "say \"hi\""},
        {"\"a\"\"\"\"b\"", "a\"\"b"},
        {"\"a\"\"\"b\"", "a\"\"b"},
        {"\"open", "\"open"},
        {"close\"", "close\""},
        {" \"", ""},
        {"\"\"", ""},
        {"", ""},
        {" \t\r\n", ""},
        {" plain ", "plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Unquote(c.text), c.expect);
    }
}

TEST(kxCommon, SplitByCharsGivesEveryMaximalRunOfNonDelimiters) {
    // Neighbouring delimiters act as one, so no empty pieces arise, and an empty delimiter set
    // returns the text whole. Delimiters match without regard to case: "x" also splits at "X". The
    // comma in the last case is no delimiter, so it stays in ",x".
    struct {
        std::string text;
        std::string delimiters;
        std::vector<std::string> expect;
    } cases[] = {
        {"a b", " ()", {"a", "b"}},
        {"( a  ()b) ", " ()", {"a", "b"}},
        {" ()) (", " ()", {}},
        {"", " ()", {}},
        {"x", " ()", {"x"}},
        {"w w", " ()", {"w", "w"}},
        {"a (b)", "", {"a (b)"}},
        {"AxBXc", "x", {"A", "B", "c"}},
        {"AxBXc", "X", {"A", "B", "c"}},
        {"a\0b\0"s, "\0"s, {"a", "b"}},
        {"\"Long Name\",x", "\"() \t\r\n", {"Long", "Name", ",x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " split at " + c.delimiters);
        EXPECT_EQ(SplitByChars(c.text, c.delimiters).Lines(), c.expect);
    }
}
