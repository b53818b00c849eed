#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/internal/TNameKeys.h"

namespace {

using TTable = std::vector<std::pair<std::string, std::string>>;

// The keys of every pattern found in text, by the pattern's spelling.
std::map<std::string, std::vector<uint32_t>> KeysFound(const TNameKeys& keys,
                                                       const std::string& text) {
    std::map<std::string, std::vector<uint32_t>> found;
    keys.Matcher().ScanAll(text, [&](uint32_t pattern, size_t) {
        const std::vector<uint32_t>& ofPattern = keys.KeysOf(pattern);
        found[keys[ofPattern.front()].Upper] = ofPattern;
    });
    return found;
}

TEST(TNameKeys, LeavesOutKeysThatShortenNothing) {
    // The keys lend their values from the table, which must outlive them.
    const TTable table{{"", "x"},
                       {"LongName", "ln"},
                       {"OtherName", "OTHERNAME"}, // its own value, in another case
                       {"", ""},
                       {"Names", "Name"},
                       {"\xc9"
                        "a",
                        "\xe9"
                        "a"}}; // only a to z are compared without case
    const TNameKeys keys(table);
    ASSERT_EQ(keys.Size(), 3u);
    EXPECT_EQ(keys[0].Upper, "LONGNAME");
    EXPECT_EQ(keys[0].Value, "ln");
    EXPECT_EQ(keys[1].Upper, "NAMES");
    EXPECT_EQ(keys[2].Upper, "\xc9"
                             "A");
    EXPECT_EQ(keys.MaxLength(), 8u);
    EXPECT_TRUE(TNameKeys(TTable{{"", "x"}, {"abc", "ABC"}}).Empty());
    EXPECT_TRUE(TNameKeys(TTable{}).Empty());
}

TEST(TNameKeys, KnowsWhichKeysCannotTouchAComment) {
    const TTable table{{"plain_name", "p"}, {"a/b", "x"}, {"c", "d*"}};
    const TNameKeys keys(table);
    EXPECT_TRUE(keys[0].Plain);
    EXPECT_FALSE(keys[1].Plain);
    EXPECT_FALSE(keys[2].Plain);
}

TEST(TNameKeys, KnowsTheKeysOfEachSpelling) {
    // Two keys spell LONGNAME in different cases; NAME has one key of its own.
    const TTable table{{"longName", "a"}, {"NAME", "b"}, {"LONGNAME", "c"}};
    const TNameKeys keys(table);
    const auto found = KeysFound(keys, "x LongName y");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found.at("LONGNAME"), (std::vector<uint32_t>{0, 2}));
    EXPECT_EQ(found.at("NAME"), std::vector<uint32_t>{1});
    std::map<std::string, uint32_t> sole;
    keys.Matcher().ScanAll("LONGNAME", [&](uint32_t pattern, size_t) {
        sole[keys[keys.KeysOf(pattern).front()].Upper] = keys.SoleKey(pattern);
    });
    EXPECT_EQ(sole,
              (std::map<std::string, uint32_t>{{"LONGNAME", TNameKeys::kNoKey}, {"NAME", 1}}));
}

TEST(TNameKeys, ListsTheLaterKeysInsideEachValueAndComment) {
    const TTable table{{"LongName", "LN"},  // comment holds NAME and SHORT, value LN
                       {"Name", "N"},       // comment holds SHORT
                       {"Short", "ShortX"}, // value and comment hold only itself
                       {"LN", "q"}};
    const TNameKeys keys(table);
    EXPECT_EQ(keys[0].Inner, (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(keys[1].Inner, std::vector<uint32_t>{2});
    EXPECT_TRUE(keys[2].Inner.empty());
    EXPECT_TRUE(keys[3].Inner.empty());
}

TEST(TNameKeys, KnowsWhichCharactersStandSideBySideInAKey) {
    const TTable table{{"ab_C", "x"}, {"Q", "y"}};
    const TNameKeys keys(table);
    struct {
        char a;
        char b;
        bool joinable;
    } cases[] = {
        {'a', 'b', true},  {'A', 'B', true},  {'b', '_', true},  {'_', 'c', true},
        {'b', 'a', false}, {'a', 'c', false}, {'Q', 'Q', false}, {'c', 'a', false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((std::string{c.a, c.b}));
        EXPECT_EQ(keys.Joinable(c.a, c.b), c.joinable);
    }
}

} // namespace
