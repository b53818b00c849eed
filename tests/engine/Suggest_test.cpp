#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/ReservedWords.h"
#include "engine/Suggest.h"
#include "engine/TableCheck.h"
#include "engine/internal/KeyCase.h"

namespace {

TEST(ShortenName, DropsInnerVowelsOfTheLongestWordsBeforeCuttingLetters) {
    struct {
        const char* name;
        size_t maxLen;
        const char* expected;
    } cases[] = {
        {"ShortEnough", 31, "ShortEnough"},
        {"CustomerOrderDate", 14, "CstmrOrderDate"},
        {"CustomerOrderDate", 12, "CstmrOrdrDat"},
        {"customer_order_date", 15, "cstmr_ordr_date"},
        {"CustomerOrderDate", 6, "CsOrDt"},
        {"XMLHttpRequestHandler", 12, "XMLHttRqsHnd"},
        {"Address2ndLineForDelivery", 15, "Addr2ndLnFrDlvr"},
        {"Very Long Column Name", 12, "Vry_Ln_Cl_Nm"},
        {"a_b_c_d_e_f_g_h", 8, "abcdefgh"},
        {"a_b_c_d_e_f_g_h", 12, "a_b_c_d_efgh"},
        {"____", 5, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShortenName(c.name, c.maxLen), c.expected);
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
    auto below = [&](size_t n) { return static_cast<size_t>(random() % n); };
    std::set<std::string> seen;
    std::vector<std::string> names;
    while (names.size() < count) {
        std::string name = names.empty() || below(5) ? "" : names[below(names.size())];
        const bool snake = below(6) == 0;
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
        if (seen.insert(KeyUpperCase(name)).second)
            names.push_back(name);
    }
    return names;
}

std::string ScriptOf(const std::vector<std::string>& names) {
    std::string script = "CREATE TABLE Things (\r\n";
    for (size_t i = 0; i < names.size(); ++i)
        script += (i % 2 ? "\t\"" + names[i] + "\"" : "\t" + names[i]) + " INTEGER,\r\n";
    // Names a proposal must not take: short ones standing in the script.
    script += "\tCstmr INTEGER, CstmrOrd INTEGER, Ordr_2 INTEGER\r\n);\r\n";
    return script + "INSERT INTO Things VALUES ('CustomerOrderLineItemDescription');\r\n";
}

TEST(SuggestShortNames, ProposalsAreShortUniqueNotReservedAndDeterministic) {
    for (const int maxLen : {8, 18, 31}) {
        SCOPED_TRACE(maxLen);
        const std::vector<std::string> names = GeneratedNames(400, 7 + maxLen);
        const std::string script = ScriptOf(names);
        const TTranslateTable table{{"SOMEOTHERLONGNAMEINTHETABLE", "Cst_Ord"}};
        const std::vector<TSuggestion> suggestions = SuggestShortNames(script, table, maxLen);
        ASSERT_EQ(suggestions.size(), names.size());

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
            EXPECT_TRUE(proposals.insert(KeyUpperCase(suggestion.Proposal)).second);
            EXPECT_EQ(scriptNames.count(KeyUpperCase(suggestion.Proposal)), 0u);
            suggestedNames.insert(suggestion.Name);
        }
        EXPECT_EQ(suggestedNames, std::set<std::string>(names.begin(), names.end()));
        EXPECT_EQ(SuggestionLines(SuggestShortNames(script, table, maxLen), 42),
                  SuggestionLines(suggestions, 42));
    }
}

TEST(SuggestShortNames, NumbersOnlyWhatNothingElseMakesUnique) {
    const std::string script = "SELECT CustomerOrderDate, CustomerOrderDates, CstmrOrdrDat";
    const std::vector<TSuggestion> suggestions = SuggestShortNames(script, {}, 12);
    ASSERT_EQ(suggestions.size(), 2u);
    EXPECT_EQ(suggestions[0].Name, "CustomerOrderDates"); // holds the other name: comes first
    EXPECT_EQ(suggestions[0].Proposal, "CstmrOrdrDts");
    EXPECT_EQ(suggestions[1].Name, "CustomerOrderDate");
    EXPECT_EQ(suggestions[1].Proposal, "CstmOrdrDt_2"); // CstmrOrdrDat stands in the script
}

TEST(SuggestShortNames, TheTableExtendedWithTheProposalsHasNoCheckErrors) {
    for (const int maxLen : {8, 31}) {
        SCOPED_TRACE(maxLen);
        const std::string script = ScriptOf(GeneratedNames(300, 99 + maxLen));
        // A real entry and a placeholder from "Parse SQL!"; the proposals go after them.
        TTranslateTable table{{"SOMEOTHERLONGNAMEINTHETABLE", "Cst_Ord"},
                              {"PLACEHOLDERFROMPARSESQL", "PlaceholderFromParseSql"}};
        for (const TSuggestion& suggestion : SuggestShortNames(script, table, maxLen))
            table.emplace_back(KeyUpperCase(suggestion.Name), suggestion.Proposal);
        const TCheckReport report = CheckTable(script, table, maxLen);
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
    for (const TSuggestion& suggestion : SuggestShortNames(script, {}, 12, TSqlDialect::MySql))
        names.push_back(suggestion.Name);
    EXPECT_EQ(names, std::vector<std::string>{"customer_loyalty_enrollments"});
}

TEST(SuggestionLines, AlignsAsTheScanDoes) {
    const std::vector<TSuggestion> suggestions{{"ShortName", "SN"},
                                               {"ANameLongerThanTheWidth", "ANm"}};
    EXPECT_EQ(SuggestionLines(suggestions, 12),
              (std::vector<std::string>{"ShortName    = SN", "ANameLongerThanTheWidth = ANm"}));
    EXPECT_EQ(SuggestionLines(suggestions, 0),
              (std::vector<std::string>{"ShortName = SN", "ANameLongerThanTheWidth = ANm"}));
}

} // namespace
