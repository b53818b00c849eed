/*
 * Checks that a survey of an SQL script finds the same things however the script is cut into
 * stretches, whether or not repeated line heads are passed over, and after its cache of words has
 * started over. The first two tests turn each survey into text with SurveyText and compare it with
 * a reference survey of the same script, table and dialect, so they fix agreement between surveys
 * and not the findings themselves. The third compares counts that follow from how its script is
 * built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/SurveyText.h"
#include "engine/internal/SurveyStretches.h"

namespace {

// The tests reach a dialect only through this list, so one left out here goes untested. The random
// test also takes the list's length into its choice of dialect.
constexpr TSqlDialect kDialects[] = {TSqlDialect::Standard,   TSqlDialect::MySql,
                                     TSqlDialect::PostgreSql, TSqlDialect::SqlServer,
                                     TSqlDialect::Firebird,   TSqlDialect::Oracle};

// Gives the position after each line feed. Position 0 is not among them, so callers add it
// themselves, and a script that ends in a line feed yields its own size as the last start.
std::vector<size_t> LineStarts(std::string_view script) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < script.size(); ++i)
        if (script[i] == '\n')
            starts.push_back(i + 1);
    return starts;
}

// Strings, quoted names and comments that run over lines are where a stretch read from a line
// start would go wrong; the survey must read such a stretch again from where the piece ends.
TEST(SurveyStretches, AnyCutsFindWhatOneStretchFinds) {
    // The dialects disagree on where pieces of this text end: MySQL takes # as a comment and \' as
    // an escaped quote, and PostgreSQL nests block comments, while standard SQL does not treat #
    // or \' so. The last string is never closed, so it is still open at the end of the script.
    const std::string script =
        "CREATE TABLE CustomerOrderHistory (\r\n"
        "  ShippingAddressLine1 TEXT, CustNo INT, 'a LongStringValueWithCustomerOrderHistory\n"
        "CustomerOrderHistory inside the string' , \"Quoted\n"
        "CustomerOrderHistoryArchive name\"\n"
        "/* a block comment\n"
        "ShippingAddressLine1 in a comment */ UntranslatedLongName,\n"
        "-- CustomerOrderHistory in a line comment\n"
        "# CustomerOrderHistory in MySQL's line comment\n"
        "COH_1 /* shortened from - CustomerOrderHistory */ UntranslatedLongName\n"
        "`Quoted\nCustomerOrderHistory name` $$ a body\n"
        "CustomerOrderHistory $$ 'it\\'s\n"
        "CustomerOrderHistory' /*!40000 CustomerOrderHistory\n"
        "COH_1 */ /* outer /* inner */ still\n"
        "CustomerOrderHistory */ [dbo].[CustomerOrderHistory]\n"
        "\"UNTRANSLATEDLONGNAME\", \"UntranslatedLongName\"\n"
        "dbo.CustomerOrderHistory, CustNo, 'unclosed\n"
        "CustomerOrderHistory\n";
    // The keys overlap on purpose: History lies inside CustomerOrderHistory, which lies inside the
    // key with the dot. The values COH_1 and CustNo already stand in the script as words of their
    // own.
    const TTranslateTable table{{"CustomerOrderHistory", "COH_1"},
                                {"ShippingAddressLine1", "CustNo"},
                                {"dbo.CustomerOrderHistory", "dbo.COH"},
                                {"History", "Hst"}};
    for (const TSqlDialect dialect : kDialects)
        for (const bool collectShortNames : {false, true}) {
            SCOPED_TRACE(DialectName(dialect));
            const std::string whole = SurveyText(SurveyStretches(
                script, table, 12, collectShortNames, {0, script.size()}, true, dialect));
            // The script has 18 line feeds, hence 18 starts and 171 choices of a and b with b not
            // before a. Each is tried for every dialect, with and without short names.
            const std::vector<size_t> starts = LineStarts(script);
            for (size_t a = 0; a < starts.size(); ++a)
                for (size_t b = a; b < starts.size(); ++b) {
                    // Equal a and b make two stretches, and different ones make three. The last
                    // start is the script's size, so some choices end in an empty stretch, which
                    // must add nothing.
                    std::vector<size_t> cuts{0, starts[a]};
                    if (b > a)
                        cuts.push_back(starts[b]);
                    cuts.push_back(script.size());
                    EXPECT_EQ(SurveyText(SurveyStretches(script, table, 12, collectShortNames, cuts,
                                                         true, dialect)),
                              whole)
                        << "cuts at " << starts[a] << " and " << starts[b];
                }
        }
}

} // namespace

// Lines that repeat the start of an earlier line are passed over as far as the two agree, and
// what the earlier line's words found is counted again. Random lines cut off from a few models at
// any byte and carried on differently must be surveyed as when every line is read.
TEST(SurveyStretches, RepeatedLineHeadsFindWhatReadingEveryLineFinds) {
    // The order matters at the front: every model opens with one of the first three pieces. Many
    // others are unbalanced quotes or comment openers, which let a string or comment run on into
    // the lines that follow.
    const std::vector<std::string> pieces = {"INSERT INTO ",
                                             "CustomerOrderHistory",
                                             "\"CustomerOrderHistory\"",
                                             "[Shipping Address]",
                                             "\"Quo\"\"ted\"",
                                             "UntranslatedLongNameNumberOne",
                                             "xCustomerOrderHistoryY",
                                             "CustNo",
                                             "COH_1",
                                             "cust_no",
                                             "'it''s'",
                                             "`CustomerOrderHistory`",
                                             "'it\\'s CustomerOrderHistory'",
                                             "E'\\''",
                                             "\\",
                                             "$$ CustomerOrderHistory $$",
                                             "$t$ 'x $t$",
                                             "$",
                                             "`",
                                             "/*!40101 CustomerOrderHistory COH_1 */",
                                             "/* a /* CustomerOrderHistory */ b */",
                                             "'LongStringValueWithCustomerOrderHistory'",
                                             "'two\nlines'",
                                             "/* note */",
                                             "-- line comment\n",
                                             "# it's a MySQL comment\n",
                                             "#",
                                             " /* shortened from - CustomerOrderHistory */",
                                             "12345",
                                             "1.5e3",
                                             ", ",
                                             "(",
                                             ")",
                                             "-",
                                             "/",
                                             " ",
                                             "VALUES ",
                                             "'",
                                             "\"",
                                             "\r\n",
                                             "\n"};
    const std::vector<TTranslateTable> tables = {
        {{"CustomerOrderHistory", "COH_1"}, {"ShippingAddressLine1", "CustNo"}, {"History", "Hst"}},
        // A key that spans names: no head is recorded.
        {{"CustomerOrderHistory", "COH_1"}, {"dbo.CustomerOrderHistory", "dbo.COH"}}};
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        // The generator is seeded with the loop's number, so the seed named in a failure builds
        // the same script again when the test is rerun.
        std::mt19937 random(seed);
        // Gives a number from 0 to n - 1. n must not be 0, as it is the divisor.
        auto below = [&](size_t n) { return static_cast<size_t>(random() % n); };
        auto tokens = [&](size_t count) {
            std::string text;
            for (; count > 0; --count)
                text += pieces[below(pieces.size())];
            return text;
        };
        std::vector<std::string> models;
        // One to three models of 7 to 26 pieces each. With so few models for 40 lines, many lines
        // are bound to share a head.
        for (size_t n = 1 + below(3); n > 0; --n)
            models.push_back(pieces[below(3)] + tokens(6 + below(20)));
        std::string script;
        for (size_t line = 0; line < 40; ++line) {
            const std::string& model = models[below(models.size())];
            // The cut may fall at any byte from 0 to the model's full length, so inside a name or
            // between two quotes that belong together. The added 1 allows the whole model and
            // keeps below from getting 0. Up to three more pieces then make lines with the same
            // head differ.
            script += model.substr(0, below(model.size() + 1)) + tokens(below(4)) + "\r\n";
        }
        const std::vector<size_t> starts = LineStarts(script);
        // Every line adds a line feed, so there are at least 40 starts to choose from. The chosen
        // one may be the script's end, which leaves the second stretch empty.
        const std::vector<size_t> cuts{0, starts[below(starts.size())], script.size()};
        const TTranslateTable& table = tables[seed % tables.size()];
        // Dividing by the number of tables first keeps the two choices independent: seeds 2 and 3
        // both take the second dialect, with the first and the second table. Taking seed % 6
        // directly would tie odd seeds, and so the second table, to every other dialect. As it is,
        // 12 seeds in a row cover all pairs, and 300 seeds cover each pair 25 times.
        const TSqlDialect dialect = kDialects[seed / tables.size() % std::size(kDialects)];
        for (const bool collectShortNames : {false, true}) {
            // The reference reads every line, as the false before the dialect turns off the
            // passing over of repeated heads.
            const std::string read = SurveyText(SurveyStretches(
                script, table, 12, collectShortNames, {0, script.size()}, false, dialect));
            ASSERT_EQ(SurveyText(SurveyStretches(script, table, 12, collectShortNames,
                                                 {0, script.size()}, true, dialect)),
                      read)
                << "seed " << seed << " " << DialectName(dialect) << "\n"
                << script;
            // Heads are passed over here as well, now with a cut between lines that may share one.
            ASSERT_EQ(SurveyText(SurveyStretches(script, table, 12, collectShortNames, cuts, true,
                                                 dialect)),
                      read)
                << "seed " << seed << " " << DialectName(dialect) << " cut at " << cuts[1] << "\n"
                << script;
        }
    }
}

// More than the survey's cache of words holds: more distinct long words than its slots, or words
// holding more keys than its budget. It starts over on the way, dropping what it knew of the
// words, and the words met again after that count as before.
TEST(SurveyStretches, WordsMetAfterTheCacheStartsOverCountAsBefore) {
    struct TCase {
        const char* Name;
        std::string Key;
        size_t Words;
        std::string Body;  // each word is "x<number>_" and this
        size_t KeysInBody; // occurrences of the key in the body
    };
    // The first case has 143360 different words with one key each. The second has only 40 words,
    // but each holds the key 60000 times.
    const TCase cases[] = {
        {"more words than slots", "CUSTOMER_ORDER_HISTORY_ARCHIVE_ENTRY", size_t{140} << 10,
         "Customer_Order_History_Archive_Entry", 1},
        {"more keys than the budget", "A", 40, std::string(60000, 'a'), 60000},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        std::string script;
        // The second round repeats the same words in the same order, so it meets words that were
        // dropped when the cache started over.
        for (size_t round = 0; round < 2; ++round)
            for (size_t i = 0; i < test.Words; ++i)
                script += "x" + std::to_string(i) + "_" + test.Body + ",\n";
        // Passing over repeated heads is turned off, so the second round's counts must come from
        // reading its words again.
        const TScriptSurvey survey = SurveyStretches(
            script, {{test.Key, "B"}}, 31, false, {0, script.size()}, false, TSqlDialect::Standard);
        ASSERT_EQ(survey.Keys.size(), 1u);
        // The first case expects 2 * 143360 * 1 = 286720 uses, the second 2 * 40 * 60000 =
        // 4800000. The prefix of x, digits and underscore holds no key and makes each use part of
        // a longer name, so both counts are the same.
        EXPECT_EQ(survey.Keys[0].Uses.Count, 2 * test.Words * test.KeysInBody);
        EXPECT_EQ(survey.Keys[0].InsideName.Count, 2 * test.Words * test.KeysInBody);
        // The example must come from the first word of the script, even though the cache starts
        // over later. Four characters are enough to tell x0_ from the other words.
        EXPECT_EQ(survey.Keys[0].InsideName.Example.substr(0, 4), "x0_" + test.Body.substr(0, 1));
        EXPECT_TRUE(survey.Untranslated.empty());
    }
}
