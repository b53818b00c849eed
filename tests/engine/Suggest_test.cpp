/*
 * Checks short names from the shortening of a single name up to the lines shown to the user.
 * ShortenName and its abbreviations have fixed cases. SuggestShortNames runs on generated scripts,
 * where the tests check properties such as length and uniqueness, and on small scripts with exact
 * proposals. GeneratedNames makes the long names and ScriptOf puts them into a script, and one
 * test feeds the proposals back through CheckTable.
 */
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/ReservedWords.h"
#include "engine/Suggest.h"
#include "engine/TableCheck.h"
#include "engine/internal/KeyCase.h"

namespace {

TEST(ShortenName, FollowsOneRuleAtATimeUntilTheNameFits) {
    struct {
        const char* rule;
        const char* name;
        // The limit may be met exactly: auth_user_user_groups has 21 bytes and without the
        // repeated word 16. Shortening stops once the name fits, so CustomerOrderDescription
        // becomes 17 bytes long under a limit of 20, and Customer stays whole.
        size_t maxLen;
        // Empty for a name without words, even if it would fit: ____ has four bytes under a limit
        // of five. A caller has to expect an empty result.
        const char* expected;
    } cases[] = {
        {"a name that fits stays", "ShortEnough", 31, "ShortEnough"},
        {"repeated words go first", "auth_user_user_groups", 16, "auth_user_groups"},
        {"filler words go next", "DateOfTheLastOrder", 14, "DateLastOrder"},
        {"abbreviations, and no filling up", "CustomerOrderDescription", 20, "CustomerOrderDesc"},
        {"abbreviations take the word's capitals", "CUSTOMER_NUMBER", 10, "CUST_NO"},
        {"abbreviations take the word's small letters", "customer_number", 10, "cust_no"},
        {"words keep three letters while others can give", "Alpha_Bravo_Charlie", 13,
         "Alph_Brav_Cha"},
        {"hashes stay whole", "auth_permission_content_type_id_2f476e4b_fk_django", 31,
         "aut_perm_con_id_2f476e4b_fk_dja"},
        {"digit runs stay whole", "idx_v2_release_20240101_entries", 24,
         "idx_v2_rels_20240101_ent"},
        {"words split at digits", "Address2ndLineForDelivery", 15, "Addr2ndLinDlvry"},
        {"middle words go before words lose their three letters",
         "fk_order_line_item_customer_address_id", 20, "fk_ord_line_item_id"},
        {"capitals' runs are words", "XMLHttpRequestHandler", 12, "XMLHttReqHan"},
        {"other separators become _", "Very Long Column Name", 12, "Very_Lon_Nam"},
        {"no readable name fits: words lose their three letters", "CustomerOrderDate", 6, "CusDat"},
        {"no readable name fits: words, then hashes lose their end", "ab_0123456789abcdef", 8,
         "a_012345"},
        {"nothing but separators", "____", 5, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(ShortenName(c.name, c.maxLen), c.expected);
    }
}

TEST(ShortenName, TheTablesAbbreviationsAddToAndOverrideTheList) {
    // The entry for Customer replaces the built-in Cust, and the one for Loyalty adds a word. The
    // first word alone brings CustomerNumber down to 11 of 12 bytes, so Number is left as it is.
    const TAbbreviations own(TTranslateTable{
        {"Customer", "Cstmr"}, {"Number", "number"}, {"Loyalty", "Lty"}, {"Program", "Pro-gram"}});
    // Receives the words whose abbreviation was used, in capitals whatever their spelling in the
    // name.
    std::vector<std::string> abbreviated;
    EXPECT_EQ(ShortenName("CustomerNumber", 12, own, &abbreviated), "CstmrNumber");
    EXPECT_EQ(abbreviated, std::vector<std::string>{"CUSTOMER"});
    EXPECT_EQ(ShortenName("LoyaltyProgramName", 15, own), "LtyProgramName");
    // The same name and limit without the table's entries: Program gives way to the built-in Pgm,
    // where Lty had been enough before.
    EXPECT_EQ(ShortenName("LoyaltyProgramName", 15), "LoyaltyPgmName");
}

TEST(TAbbreviations, EveryBuiltInAbbreviationIsShorterThanItsWord) {
    const TAbbreviations list;
    std::set<std::string> words;
    for (const auto& [word, abbreviation] : TAbbreviations::BuiltIn()) {
        SCOPED_TRACE(std::string(word));
        // The insertion fails for a word listed twice, for which a lookup could give just one of
        // the two abbreviations.
        EXPECT_TRUE(words.insert(std::string(word)).second);
        // Find is asked with the word in KeyUpperCase, so the list has to hold its words in that
        // form.
        EXPECT_EQ(KeyUpperCase(word), word);
        EXPECT_FALSE(abbreviation.empty());
        EXPECT_LT(abbreviation.size(), word.size());
        EXPECT_EQ(list.Find(KeyUpperCase(word)), abbreviation);
    }
}

// Names as exported scripts have them: words glued together, some names extending others,
// shared prefixes, digits, underscores, and a few lower-case ones.
std::vector<std::string> GeneratedNames(size_t count, uint64_t seed) {
    static const char* const kWords[] = {
        "Customer", "Order",   "Invoice", "Line",     "Item",     "Description", "Shipping",
        "Address",  "Archive", "Number",  "Supplier", "Payment",  "Warehouse",   "Inventory",
        "Select",   "User",    "Date",    "Id",       "Category", "Discount",    "Delivery"};
    std::mt19937_64 random(seed);
    // Takes the remainder directly because the results of the standard distributions may differ
    // between libraries. n must not be 0.
    auto below = [&](size_t n) { return static_cast<size_t>(random() % n); };
    std::set<std::string> seen;
    std::vector<std::string> names;
    while (names.size() < count) {
        // The test for empty names comes first and keeps below from being called with 0. After
        // that, one name in five starts as a copy of an earlier one.
        std::string name = names.empty() || below(5) ? "" : names[below(names.size())];
        const bool snake = below(6) == 0;
        // Each name ends up longer than 31 bytes, the largest limit the tests use with these
        // names, so none fits as it is. A copied name is that long already and skips the loop; a
        // hash added below is what makes it new.
        while (name.size() <= 31) {
            std::string word = kWords[below(std::size(kWords))];
            if (snake) {
                word = (name.empty() ? "" : "_") + KeyUpperCase(word);
                for (char& c : word)
                    c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            }
            name += word;
            if (below(8) == 0)
                name += std::to_string(below(100));
        }
        if (below(5) == 0) // a generated name's hash, as frameworks append one
            name += "_" + std::to_string(below(10)) + "a" + std::to_string(100000 + below(900000));
        // Names that differ just in case count as one. A repeated name is dropped and the outer
        // loop goes on until there are count different ones.
        if (seen.insert(KeyUpperCase(name)).second)
            names.push_back(name);
    }
    return names;
}

// The hashes GeneratedNames appends.
std::vector<std::string> Hashes(const std::string& name) {
    // Matches what GeneratedNames appends: a digit, an a and a number from 100000 to 999999, thus
    // six digits. A name can hold several hashes, as a copied name may already end in one.
    static const std::regex kHash("_([0-9]a[0-9]{6})");
    std::vector<std::string> hashes;
    for (auto it = std::sregex_iterator(name.begin(), name.end(), kHash);
         it != std::sregex_iterator(); ++it)
        hashes.push_back((*it)[1]);
    // The hashes come without their underscore, which lies outside the captured group.
    return hashes;
}

std::string ScriptOf(const std::vector<std::string>& names) {
    std::string script = "CREATE TABLE Things (\r\n";
    // Every second name is quoted, so bare and quoted names are both looked for in the same
    // script.
    for (size_t i = 0; i < names.size(); ++i)
        script += (i % 2 ? "\t\"" + names[i] + "\"" : "\t" + names[i]) + " INTEGER,\r\n";
    // Names a proposal must not take: short ones standing in the script.
    script += "\tCstmr INTEGER, CstmrOrd INTEGER, Ordr_2 INTEGER\r\n);\r\n";
    // The word in the string has 32 bytes and would be too long for any limit used here, but it is
    // data. A proposal for it would upset the count of suggestions.
    return script + "INSERT INTO Things VALUES ('CustomerOrderLineItemDescription');\r\n";
}

TEST(SuggestShortNames, ProposalsAreShortUniqueNotReservedAndDeterministic) {
    for (const int maxLen : {8, 18, 31}) {
        SCOPED_TRACE(maxLen);
        // The seed moves with the limit, so the three rounds use different names, from the seeds
        // 15, 25 and 38.
        const std::vector<std::string> names = GeneratedNames(400, 7 + maxLen);
        const std::string script = ScriptOf(names);
        const TTranslateTable table{{"SOMEOTHERLONGNAMEINTHETABLE", "Cst_Ord"}};
        const std::vector<TSuggestion> suggestions = SuggestShortNames(script, table, maxLen);
        // The generated names are the only ones in the script that are too long, so there must be
        // exactly one suggestion for each. Quoting must make no difference.
        ASSERT_EQ(suggestions.size(), names.size());

        // All that a proposal must not collide with, in capitals for the comparison: the script's
        // own short names and SQL words, and Cst_Ord, which the table already gives to another
        // name.
        std::set<std::string> scriptNames{"THINGS",  "CSTMR",   "CSTMRORD", "ORDR_2",
                                          "CST_ORD", "INTEGER", "CREATE",   "TABLE",
                                          "INSERT",  "INTO",    "VALUES"};
        std::set<std::string> proposals;
        std::set<std::string> suggestedNames;
        for (const TSuggestion& suggestion : suggestions) {
            SCOPED_TRACE(suggestion.Name + " = " + suggestion.Proposal);
            EXPECT_FALSE(suggestion.Proposal.empty());
            EXPECT_LE(suggestion.Proposal.size(), static_cast<size_t>(maxLen));
            EXPECT_FALSE(IsReservedWord(suggestion.Proposal));
            // Compared without regard to case, since two bare names that differ just in case are
            // one name to a server that folds them.
            EXPECT_TRUE(proposals.insert(KeyUpperCase(suggestion.Proposal)).second);
            EXPECT_EQ(scriptNames.count(KeyUpperCase(suggestion.Proposal)), 0u);
            // Under a limit of 8 bytes nothing is asked of the hashes. From 18 on, the first four
            // characters of each must survive, as 3a12 of 3a123456, because the hash is what tells
            // copied names apart.
            if (maxLen >= 18) {
                for (const std::string& hash : Hashes(suggestion.Name))
                    EXPECT_NE(suggestion.Proposal.find(hash.substr(0, 4)), std::string::npos);
            }
            suggestedNames.insert(suggestion.Name);
        }
        // Together with the equal counts above, equal sets mean that each name was suggested
        // exactly once, in the spelling of the script.
        EXPECT_EQ(suggestedNames, std::set<std::string>(names.begin(), names.end()));
        EXPECT_EQ(SuggestionLines(SuggestShortNames(script, table, maxLen), 42),
                  SuggestionLines(suggestions, 42));
    }
}

TEST(SuggestShortNames, NumbersOnlyWhatNothingElseMakesUnique) {
    const std::string script = "SELECT CustomerOrderDate, CustomerOrderDates, CustOrdDate";
    const std::vector<TSuggestion> suggestions = SuggestShortNames(script, {}, 12);
    // CustOrdDate has 11 bytes and fits the limit of 12, so it gets no suggestion but remains a
    // name that is taken.
    ASSERT_EQ(suggestions.size(), 2u);
    EXPECT_EQ(suggestions[0].Name, "CustomerOrderDates"); // holds the other name: comes first
    EXPECT_EQ(suggestions[0].Proposal, "CustOrdDates");
    EXPECT_EQ(suggestions[1].Name, "CustomerOrderDate");
    // The number needs room too: _2 takes two of the 12 bytes, so CustOrdDate gives up its last
    // letter and CustOrdDat_2 fills the limit exactly.
    EXPECT_EQ(suggestions[1].Proposal, "CustOrdDat_2"); // CustOrdDate stands in the script
}

TEST(SuggestShortNames, TheTableExtendedWithTheProposalsHasNoCheckErrors) {
    for (const int maxLen : {8, 31}) {
        SCOPED_TRACE(maxLen);
        const std::string script = ScriptOf(GeneratedNames(300, 99 + maxLen));
        // A real entry and a placeholder from "Parse SQL!"; the proposals go after them.
        TTranslateTable table{{"SOMEOTHERLONGNAMEINTHETABLE", "Cst_Ord"},
                              {"PLACEHOLDERFROMPARSESQL", "PlaceholderFromParseSql"}};
        // The suggestions are all made before the first round, from the table as it stood, so
        // adding entries in the loop cannot influence them.
        for (const TSuggestion& suggestion : SuggestShortNames(script, table, maxLen))
            table.emplace_back(KeyUpperCase(suggestion.Name), suggestion.Proposal);
        const TCheckReport report = CheckTable(script, table, maxLen);
        // The report's lines are collected to be shown if the check fails, as the number of errors
        // alone would not tell which entry is wrong.
        std::string lines;
        for (const std::string& line : ReportLines(report))
            lines += line + "\n";
        EXPECT_EQ(report.Errors, 0u) << lines;
    }
}

// Read as standard SQL, the escaped quote turns the dump inside out: its data would be proposed
// and its names passed over.
TEST(SuggestShortNames, ReadsTheScriptInItsDialect) {
    const std::string script =
        "INSERT INTO `customer_loyalty_enrollments` VALUES ('it\\'s', 'PrincipalPlusInterestFees');"
        "\n/*!40000 ALTER TABLE `customer_loyalty_enrollments` ENABLE KEYS */;";
    std::vector<std::string> names;
    for (const TSuggestion& suggestion :
         SuggestShortNames(script, {}, 12, TAbbreviations(), TSqlDialect::MySql))
        names.push_back(suggestion.Name);
    // The name stands in the script twice, the second time inside an executable comment, and is
    // still suggested once. The long word after the escaped quote is string data and must not
    // appear.
    EXPECT_EQ(names, std::vector<std::string>{"customer_loyalty_enrollments"});
}

TEST(SuggestShortNames, TakesTheCaseOfAQuotedSpelling) {
    const std::string script = "CREATE TABLE customer_order_line_items (id INT);\r\n"
                               "SELECT * FROM `CUSTOMER_ORDER_LINE_ITEMS`;\r\n"
                               "SELECT customer_invoice_line_items FROM t;\r\n";
    // MySQL keeps a bare name's case: only the quoted spelling decides.
    const std::vector<TSuggestion> suggestions =
        SuggestShortNames(script, {}, 20, TAbbreviations(), TSqlDialect::MySql);
    ASSERT_EQ(suggestions.size(), 2u);
    // Name keeps the first spelling in the script, the bare one in small letters, although the
    // proposal follows the capitals of the quoted one.
    EXPECT_EQ(suggestions[0].Name, "customer_order_line_items");
    EXPECT_EQ(suggestions[0].Proposal, "CUST_ORD_LINE_ITEMS");
    // This name is never quoted, so its proposal keeps the small letters it is written in.
    EXPECT_EQ(suggestions[1].Proposal, "cust_inv_line_items");
    // Each abbreviated word is listed once, in alphabetical order, though both suggestions use
    // CUSTOMER.
    EXPECT_EQ(AbbreviationsComment(suggestions, TAbbreviations()),
              "; [Abbreviations] CUSTOMER = Cust, INVOICE = Inv, ORDER = Ord");
}

// Where the server folds bare names, a name both quoted and bare must be written in the folded
// case to name one object in both places; elsewhere the quoted spelling's case holds.
TEST(SuggestShortNames, ANameQuotedAndBareTakesTheDialectsFoldedCase) {
    const std::string script = "CREATE TABLE \"CustomerOrderLines\" (id INT);\r\n"
                               "SELECT * FROM CustomerOrderLines;\r\n";
    const struct {
        TSqlDialect dialect;
        // The shortening is the same in each dialect, CustOrdLines with 12 bytes; the cases differ
        // in capitals and small letters alone.
        const char* expected;
    } cases[] = {
        {TSqlDialect::Standard, "CUSTORDLINES"},
        {TSqlDialect::Firebird, "CUSTORDLINES"},
        {TSqlDialect::PostgreSql, "custordlines"},
        {TSqlDialect::MySql, "CustOrdLines"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(DialectName(c.dialect));
        const std::vector<TSuggestion> suggestions =
            SuggestShortNames(script, {}, 12, TAbbreviations(), c.dialect);
        // The quoted and the bare spelling must be counted as one name, or there would be two
        // proposals for one table.
        ASSERT_EQ(suggestions.size(), 1u);
        EXPECT_EQ(suggestions[0].Proposal, c.expected);
    }
}

TEST(SuggestionLines, AlignsAsTheScanDoes) {
    const std::vector<TSuggestion> suggestions{{"ShortName", "SN", {}},
                                               {"ANameLongerThanTheWidth", "ANm", {}}};
    // ShortName has 9 bytes and is padded to the width of 12 before the equals sign. A name longer
    // than the width is written in full and pushes its own sign to the right.
    EXPECT_EQ(SuggestionLines(suggestions, 12),
              (std::vector<std::string>{"ShortName    = SN", "ANameLongerThanTheWidth = ANm"}));
    // A width of 0 means no padding, so each name is followed directly by the sign.
    EXPECT_EQ(SuggestionLines(suggestions, 0),
              (std::vector<std::string>{"ShortName = SN", "ANameLongerThanTheWidth = ANm"}));
}

} // namespace
