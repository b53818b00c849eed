/*
 * Tests the search for over-long names at two levels. ScanLongNames runs over small SQL texts with
 * a translate table in memory, and both the lines it returns and the names it records in the table
 * are checked. ForEachLongToken, which passes tokens to a callback, is compared with a
 * byte-by-byte splitter on generated texts of up to 3 MB. The tokens on both sides are views into
 * the same text, which must outlive them.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/LongNameScan.h"
#include "engine/internal/KeyCase.h"

namespace {

// A translate table in memory: upper-cased names with their short names.
class TMemoryTable : public TLongNameTable {
public:
    // The keys must already be upper-case, because lookups upper-case the name and compare it with
    // the keys as given.
    explicit TMemoryTable(std::map<std::string, std::string> entries)
        : entries_(std::move(entries)) {}
    // An entry with an empty short name counts as untranslated, so such a name is still reported.
    bool IsTranslated(std::string_view name) override {
        auto it = entries_.find(KeyUpperCase(name));
        return it != entries_.end() && !it->second.empty();
    }
    // After this call IsTranslated answers true for the name in any case: once "Beta" is recorded,
    // "BETA" counts as translated.
    void RecordAsItself(std::string_view name) override {
        entries_[KeyUpperCase(name)] = std::string(name);
        recorded_.emplace_back(name);
    }
    const std::vector<std::string>& Recorded() const { return recorded_; }

private:
    std::map<std::string, std::string> entries_;
    // Keeps spelling, order and repeats, which the map would lose, so a name recorded twice shows
    // up.
    std::vector<std::string> recorded_;
};

TEST(ScanLongNames, ListsAndRecordsTheUntranslatedLongTokens) {
    struct {
        const char* name;
        // First the length a token must exceed, then the width its name is padded to before " = ",
        // then the dialect. With {3, 7}, "abcd" gets three blanks of padding and one more from " =
        // ".
        TScanSettings settings;
        std::map<std::string, std::string> table;
        // The text 'it\'s data' name depends on the dialect. In standard SQL the string ends at
        // the quote after the backslash, so the token running on into "s" is listed, as is
        // "data'", whose quote opens a new string that swallows "name".
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"a token of the limit is not listed, one longer is",
         {4, 0},
         {},
         "abcd abcde",
         {"abcde = abcde"}},
        {"in text order, each name once",
         {3, 0},
         {},
         "Beta alpha BETA\r\nALPHA gamma",
         {"Beta = Beta", "alpha = alpha", "gamma = gamma"}},
        {"translated names are left out, empty translations are not",
         {3, 0},
         {{"ALPHA", "a"}, {"BETA", ""}},
         "alpha beta",
         {"beta = beta"}},
        {"padded to the width", {3, 7}, {}, "(abcd)", {"abcd    = abcd"}},
        {"every delimiter cuts",
         {0, 0},
         {},
         "a\"b(c)d e\tf\rg\nh",
         {"a = a", "b = b", "c = c", "d = d", "e = e", "f = f", "g = g", "h = h"}},
        {"other bytes belong to the token",
         {3, 0},
         {},
         "[x].y, z;\x01\xe9",
         {"[x].y, = [x].y,", "z;\x01\xe9 = z;\x01\xe9"}},
        {"a negative limit lists every token", {-1, 0}, {}, "a", {"a = a"}},
        {"a token longer than any key a table can hold is passed over",
         {3, 0},
         {},
         std::string(kLongestName + 1, 'x') + " " + std::string(kLongestName, 'y'),
         {std::string(kLongestName, 'y') + " = " + std::string(kLongestName, 'y')}},
        {"empty text", {0, 0}, {}, "", {}},
        {"data and prose are no names",
         {3, 0},
         {},
         "'words in data' -- a note\r\n/* more prose */ name",
         {"name = name"}},
        {"a token that only starts in a string is listed as it stands",
         {3, 0},
         {},
         "'ab',name",
         {"'ab',name = 'ab',name"}},
        {"a backslash escape keeps a MySQL string closed",
         {3, 0, TSqlDialect::MySql},
         {},
         "'it\\'s data' name",
         {"name = name"}},
        {"the same bytes read as standard SQL",
         {3, 0},
         {},
         "'it\\'s data' name",
         {"'it\\'s = 'it\\'s", "data' = data'"}},
        {"backticks are not part of the name",
         {3, 0, TSqlDialect::MySql},
         {},
         "`table`.`column`, `ab`",
         {"table = table", "column = column"}},
        {"an executable comment holds code",
         {3, 0, TSqlDialect::MySql},
         {},
         "/*!40000 ALTER TABLE `tbl_x` */",
         {"/*!40000 = /*!40000", "ALTER = ALTER", "TABLE = TABLE", "tbl_x = tbl_x"}},
        {"a # comment is prose in MySQL",
         {3, 0, TSqlDialect::MySql},
         {},
         "# it's prose\r\nname",
         {"name = name"}},
        {"# opens no comment in standard SQL",
         {3, 0},
         {},
         "# some prose\r\nname",
         {"some = some", "prose = prose", "name = name"}},
        {"a dollar-quoted body is a string",
         {3, 0, TSqlDialect::PostgreSql},
         {},
         "AS $$ body text $$ name",
         {"name = name"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh table for each case, since the scan writes into it.
        TMemoryTable table(c.table);
        EXPECT_EQ(ScanLongNames(c.text, c.settings, table), c.lines);
        std::vector<std::string> names;
        // The name ends at the first blank of the expected line; this works because a blank is a
        // delimiter and cannot be part of a token.
        for (const std::string& line : c.lines)
            names.push_back(line.substr(0, line.find(' ')));
        EXPECT_EQ(table.Recorded(), names);
    }
}

} // namespace

namespace {

// Position tells equal words at different places apart, since comparing string_views compares
// their characters, not their addresses.
struct TToken {
    std::string_view Text;
    size_t Position;
    bool operator==(const TToken&) const = default;
};

// The tokens longer than the limit, cut one byte at a time.
std::vector<TToken> PlainLongTokens(std::string_view text, int limit) {
    std::vector<TToken> tokens;
    size_t start = 0;
    // Runs one step past the end, so a last token with no delimiter after it is closed as well.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && kSqlTokenDelimiters.find(text[i]) == std::string_view::npos)
            continue;
        // The first test drops empty tokens even at limit -1. The cast keeps the comparison
        // signed; as unsigned, -1 would become a huge limit and nothing would be listed.
        if (i > start && static_cast<long long>(i - start) > limit)
            tokens.push_back({text.substr(start, i - start), start});
        start = i + 1;
    }
    return tokens;
}

std::vector<TToken> LongTokens(std::string_view text, int limit) {
    std::vector<TToken> tokens;
    ForEachLongToken(text, limit, [&](std::string_view token, size_t position) {
        tokens.push_back({token, position});
    });
    return tokens;
}

// Texts of several blocks, so that tokens meet the blocks' ends, with runs of every length around
// the limits and every delimiter.
TEST(ForEachLongToken, GivesTheTokensOfAPlainSplitInOrder) {
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(7);
    auto below = [&](size_t n) { return static_cast<size_t>(random() % n); };
    for (size_t size : {size_t{0}, size_t{1}, size_t{40}, size_t{5000}, size_t{3} << 20}) {
        std::string text;
        while (text.size() < size) {
            // One run in four may reach 79 bytes, enough to pass the largest limit, 70; the rest
            // stay below 12. A length of 0 puts delimiters side by side.
            const size_t length = below(4) == 0 ? below(80) : below(12);
            for (size_t i = 0; i < length; ++i)
                text += "aZ_,.[]9\x01\xe9"[below(10)];
            text += kSqlTokenDelimiters[below(kSqlTokenDelimiters.size())];
        }
        // Cuts off what the last round added beyond the size, so a text can also end in the middle
        // of a token.
        text.resize(size);
        for (int limit : {-1, 0, 1, 15, 16, 17, 31, 32, 70}) {
            SCOPED_TRACE(testing::Message() << "size " << size << " limit " << limit);
            // Stops at the first mismatch, as later ones would print more lists of tokens from
            // texts of up to 3 MB.
            ASSERT_EQ(LongTokens(text, limit), PlainLongTokens(text, limit));
        }
    }
}

} // namespace
