#include <gtest/gtest.h>

#include <random>

#include "bench/ScriptShapes.h"
#include "engine/NameConversion.h"
#include "engine/NameConversion_reference.h"
#include "engine/NameRestore.h"
#include "engine/NameRestore_reference.h"

namespace {

using TTable = std::vector<std::pair<std::string, std::string>>;

using reference::Comment;

TEST(RestoreNames, HandCheckedCases) {
    const TTable longName{{"LONGNAME", "LN"}};
    struct {
        const char* name;
        std::string text;
        TTable table;
        std::string expected;
        size_t restored;
    } cases[] = {
        {"after the next character", "(LN)" + Comment("LongName"), {}, "(LongName)", 1},
        {"before LF", "a LN" + Comment("LongName") + "\nb", {}, "a LongName\nb", 1},
        {"before CR LF", "a LN" + Comment("LongName") + "\r\nb", {}, "a LongName\r\nb", 1},
        {"end of text", "x LN" + Comment("LONGNAME"), {}, "x LONGNAME", 1},
        {"comma then line end", "LN," + Comment("LongName") + "\n", {}, "LongName,\n", 1},
        {"blank after the name", "LN " + Comment("LongName") + "x", {}, "LongName x", 1},
        {"quoted name", "\"LN\"" + Comment("LongName") + " (", {}, "\"LongName\" (", 1},
        {"case as written",
         "a LN," + Comment("longname") + " LN." + Comment("LongName"),
         {},
         "a longname, LongName.",
         2},
        {"inside a word needs the table", "Customer_LN_" + Comment("LongName") + "Id", longName,
         "Customer_LongName_Id", 1},
        {"inside a word without the table takes the word",
         "Customer_LN_" + Comment("LongName") + "Id",
         {},
         "LongName_Id",
         1},
        {"table entry of another name falls back to the word",
         "(LN)" + Comment("LongName"),
         {{"Other", "O"}},
         "(LongName)",
         1},
        {"converted twice",
         "L  /* shortened from - LN *//* shortened from - LongName */\n",
         {},
         "LongName\n",
         2},
        {"a later key took the next character",
         "Q  /* shortened from - LNx *//* shortened from - "
         "LongName */",
         {{"LongName", "LN"}, {"LNx", "Q"}},
         "LongNamex",
         2},
        {"inside a string, the comment after it", "x = 'a LN b'" + Comment("LongName") + ";",
         longName, "x = 'a LongName b';", 1},
        {"inside a block comment", "/* LN here */" + Comment("LongName") + "\n", longName,
         "/* LongName here */\n", 1},
        {"two names in one string",
         "'LN and LN2 x'" + Comment("LongName2") + Comment("LongName"),
         {{"LongName", "LN"}, {"LongName2", "LN2"}},
         "'LongName and LongName2 x'",
         2},
        {"no comment", "select 1", {}, "select 1", 0},
        {"empty short name from the table",
         ")" + Comment("LongName") + " x",
         {{"LongName", ""}},
         "LongName) x",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TRestoreResult result = RestoreNames(c.text, c.table, TSqlDialect::Standard);
        EXPECT_EQ(result.Text, c.expected);
        EXPECT_EQ(result.Restored, c.restored);
        EXPECT_TRUE(result.Kept.empty());
    }
}

TEST(RestoreNames, KeepsAndReportsWhatItCannotUndo) {
    struct {
        const char* name;
        std::string text;
        TTable table;
        std::string report;
    } cases[] = {
        {"no short name before it",
         "a\n(" + Comment("LongName") + ")",
         {},
         "kept 2:3 no short name before the comment for LongName"},
        {"short name edited",
         "x LX)" + Comment("LongName"),
         {{"LongName", "LN"}},
         "kept 1:7 the table's short name LN for LongName is not before the comment: edited "
         "since?"},
        {"not this program's",
         "a /* shortened from - x*/ b",
         {},
         "kept 1:3 is no comment this program writes: /* shortened from - x*/"},
        {"unclosed",
         "a LN /* shortened from - LongName",
         {},
         "kept 1:6 is no comment this program writes: /* shortened from - LongName"},
        {"no blank before it",
         "LN/* shortened from - LongName */",
         {},
         "kept 1:3 is no comment this program writes: /* shortened from - LongName */"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TRestoreResult result = RestoreNames(c.text, c.table, TSqlDialect::Standard);
        EXPECT_EQ(result.Text, c.text);
        const std::vector<std::string> lines = RestoreReportLines(result);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], c.report);
        EXPECT_EQ(lines[1], "0 names restored, 1 comment kept");
    }
}

TEST(RestoreNames, AKeptCommentIsNoPartOfTheNextShortName) {
    const std::string text = "a /* shortened from - x*/" + Comment("LongName");
    const TRestoreResult result = RestoreNames(text, {}, TSqlDialect::Standard);
    EXPECT_EQ(result.Text, text);
    EXPECT_EQ(result.Kept.size(), 2u);
}

// Comments the conversion stacked after a string, quoted name or block comment, or at the end of
// the text for one left open, converted once and then once more.
TEST(RestoreNames, UndoesCommentsStackedAfterPieces) {
    struct {
        const char* name;
        std::string script;
        TTable first;
        TTable second;
    } cases[] = {
        {"quoted name left open", "x \"LongName y LONGNAME", {{"LongName", "LN"}}, {{"LN", "L"}}},
        {"two keys in one string",
         "'OrderLine and LongName x' ;",
         {{"LongName", "LN"}, {"OrderLine", "OL"}},
         {{"LN", "Q"}}},
        {"name before the closing quote and others inside",
         "'LongName OrderLine LongName' x",
         {{"LongName", "LN"}, {"OrderLine", "OL"}},
         {{"LN", "Q"}, {"OL", "P"}}},
        {"one name in two letter cases, the second right before the closing quote",
         "'AB_ID x Ab_id' ;",
         {{"Ab_id", "qAbc"}},
         {{"qAb", "Z"}}},
        {"name whose next character opens a block comment",
         "LongName/* OrderLine */\n",
         {{"OrderLine", "OL"}, {"LongName", "LN"}},
         {{"OL", "Q"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string once = reference::ConvertNames(c.script, c.first, 0).Text;
        const std::string twice = reference::ConvertNames(once, c.second, 0).Text;
        TTable both = c.second;
        both.insert(both.end(), c.first.begin(), c.first.end());
        for (const auto& [text, table] : {std::pair{once, c.first}, std::pair{twice, both}}) {
            SCOPED_TRACE(text);
            const TRestoreResult result = RestoreNames(text, table, TSqlDialect::Standard);
            EXPECT_EQ(result.Text, c.script);
            EXPECT_TRUE(result.Kept.empty());
        }
    }
}

// Each dialect's pieces as the conversion reads them: the comments of the names inside a string
// with backslash escapes, a dollar-quoted body, a nested or executable comment stand after that
// piece's end as the dialect reads it, and the restore must find the same end.
TEST(RestoreNames, GivesEachDialectsScriptBack) {
    const TTable table{{"LongName", "LN"}, {"OrderLine", "OL"}};
    struct {
        TSqlDialect dialect;
        std::string script;
    } cases[] = {
        {TSqlDialect::MySql,
         "INSERT INTO `OrderLine` VALUES ('see LongName\\'s x','it\\'s'),('LongName\\\\',1);\n"},
        {TSqlDialect::MySql, "INSERT INTO t VALUES ('a\\'', 'LongName', \"OrderLine\\\" x\");\n"},
        {TSqlDialect::MySql, "/*!40000 ALTER TABLE `LongName` DISABLE KEYS */;\n"},
        {TSqlDialect::MySql, "SELECT 1; # LongName's OrderLine\nSELECT LongName;"},
        {TSqlDialect::PostgreSql,
         "CREATE FUNCTION f() RETURNS void AS $$ SELECT LongName FROM t WHERE a = 'x'; $$ "
         "LANGUAGE sql;\n"},
        {TSqlDialect::PostgreSql, "SELECT $body$ it's LongName $bo OrderLine$body$, LongName;\n"},
        {TSqlDialect::PostgreSql, "/* a /* LongName */ b OrderLine */ SELECT 1;\n"},
        {TSqlDialect::PostgreSql, "SELECT E'LongName\\'s', 'OrderLine\\' FROM t;\n"},
        {TSqlDialect::SqlServer,
         "/****** Object:  Table [dbo].[LongName] ******/\nCREATE TABLE [x]]OrderLine] (a int);\n"},
        {TSqlDialect::Firebird, "INSERT INTO t VALUES ('LongName''s', \"OrderLine\"\"x\");\n"},
        {TSqlDialect::Oracle, "SELECT 'it''s LongName' FROM OrderLine [x];\n"},
        {TSqlDialect::Standard, "SELECT 'a\\' FROM \"LongName\" WHERE b = 'OrderLine';\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(DialectName(c.dialect)) + ": " + c.script);
        TReadRules rules;
        rules.Dialect = c.dialect;
        const std::string converted = reference::ConvertNames(c.script, table, 0, rules).Text;
        ASSERT_NE(converted, c.script);
        SCOPED_TRACE(converted);
        const TRestoreResult result = RestoreNames(converted, table, c.dialect);
        EXPECT_EQ(result.Text, c.script);
        EXPECT_TRUE(result.Kept.empty());
    }
}

constexpr TSqlDialect kDialects[] = {TSqlDialect::Standard,   TSqlDialect::MySql,
                                     TSqlDialect::PostgreSql, TSqlDialect::SqlServer,
                                     TSqlDialect::Firebird,   TSqlDialect::Oracle};

// Every shape of script the benchmark generates, converted by the dialect its marks choose and
// restored by the dialect the converted text's marks choose, as the program does: the two agree
// and the script comes back.
TEST(RestoreNames, GivesEveryShapeOfScriptBack) {
    for (const std::string& shape : ScriptShapes()) {
        SCOPED_TRACE(shape);
        const TGeneratedScript sample = GenerateScript(shape, 48 << 10, 40);
        TReadRules rules;
        rules.Dialect = DetectDialect(sample.Script);
        const std::string converted = ConvertNames(sample.Script, sample.Table, 0, rules).Text;
        ASSERT_NE(converted, sample.Script);
        EXPECT_EQ(DetectDialect(converted), rules.Dialect);
        const TRestoreResult result = RestoreNames(converted, sample.Table, rules.Dialect);
        EXPECT_TRUE(result.Text == sample.Script);
        EXPECT_TRUE(result.Kept.empty()) << RestoreReportLines(result).front();
    }
}

// Scripts of long names, their pieces inside longer words, and the characters around names in a
// script, with what opens or closes a piece in some dialect; short names hold a "q", which no
// script piece does, so no two originals convert alike. A "$" that opens a dollar quote and the E
// of "E'" follow a blank: after a name byte they open none, and a conversion comment written
// between the two would make them open one.
std::string GeneratedScript(std::mt19937& random, const std::vector<std::string>& names) {
    static const char* const pieces[] = {
        " ",   ",",       "(",  ")",   "\n",      "\r\n", "'",   "\"", ".",   "x",
        "_id", "select ", "Ab", "\r",  "/* c */", "*",    "/",   "\\", "\\'", "`",
        "[",   "]",       "#",  "/*!", " $$",     " $a$", " E'", "/*", "*/",  "--"};
    std::string text;
    const size_t count = random() % 40;
    for (size_t i = 0; i < count; ++i) {
        if (random() % 3 == 0) {
            std::string name = names[random() % names.size()];
            if (random() % 2)
                for (char& c : name)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            text += name;
        } else {
            text += pieces[random() % std::size(pieces)];
        }
    }
    return text;
}

TTable GeneratedTable(std::mt19937& random, const std::vector<std::string>& names, int round) {
    TTable table;
    for (const std::string& name : names)
        if (random() % 4 != 0)
            // A letter of its own per entry: two long names given one short name are an error the
            // check reports (duplicate-short), and after it no restore can tell them apart.
            table.emplace_back(name, "q" + std::to_string(round) + name.substr(0, random() % 3) +
                                         char('a' + table.size()));
    std::shuffle(table.begin(), table.end(), random);
    return table;
}

TEST(RestoreNames, UndoesTheConversionOfGeneratedScripts) {
    const std::vector<std::string> names = {"LongName", "OrderLine", "Line", "customer_name",
                                            "Ab_id"};
    std::mt19937 random(30);
    for (int run = 0; run < 3000 * static_cast<int>(std::size(kDialects)); ++run) {
        TReadRules rules;
        rules.Dialect = kDialects[run % std::size(kDialects)];
        const std::string script = GeneratedScript(random, names);
        const TTable first = GeneratedTable(random, names, 1);
        // The second conversion shortens the first one's short names too.
        TTable second = GeneratedTable(random, names, 2);
        for (const auto& [key, value] : first)
            if (random() % 2)
                second.emplace_back(value, "q9" + std::to_string(second.size()));
        const std::string once = reference::ConvertNames(script, first, 0, rules).Text;
        const std::string twice = reference::ConvertNames(once, second, 0, rules).Text;
        TTable both = second;
        both.insert(both.end(), first.begin(), first.end());
        SCOPED_TRACE(std::string(DialectName(rules.Dialect)) + " script: " + script +
                     "\nonce: " + once + "\ntwice: " + twice);
        const TRestoreResult fromOnce = RestoreNames(once, first, rules.Dialect);
        ASSERT_EQ(fromOnce.Text, script);
        ASSERT_TRUE(fromOnce.Kept.empty());
        const TRestoreResult fromTwice = RestoreNames(twice, both, rules.Dialect);
        ASSERT_EQ(fromTwice.Text, script);
        ASSERT_TRUE(fromTwice.Kept.empty());
    }
}

// Without the table the short name is the whole name before the comment: scripts whose long
// names stand as whole words, short names that are words too, converted once or twice.
TEST(RestoreNames, UndoesTheConversionOfWholeWordsWithoutTheTable) {
    const std::vector<std::string> names = {"LongName", "OrderLine", "customer_name"};
    // No quotes: inside a string or a quoted name the comments stack after its end, and without
    // the table nothing tells which word of the piece each belongs to.
    static const char* const pieces[] = {" ", ",", "(", ")", "\n", "\r\n", ".", "\r", "*"};
    std::mt19937 random(31);
    for (int run = 0; run < 3000; ++run) {
        std::string script;
        for (size_t i = 0, count = random() % 30; i < count; ++i) {
            script += pieces[random() % std::size(pieces)];
            if (random() % 2)
                script += names[random() % names.size()];
        }
        TTable first, second;
        for (size_t i = 0; i < names.size(); ++i)
            if (random() % 4 != 0) {
                first.emplace_back(names[i], "q1" + std::string(1, char('a' + i)));
                if (random() % 2)
                    second.emplace_back(first.back().second, "q9" + std::string(1, char('a' + i)));
            }
        const std::string once = reference::ConvertNames(script, first, 0).Text;
        const std::string twice = reference::ConvertNames(once, second, 0).Text;
        SCOPED_TRACE("script: " + script + "\ntwice: " + twice);
        const TRestoreResult fromTwice = RestoreNames(twice, {}, TSqlDialect::Standard);
        ASSERT_EQ(fromTwice.Text, script);
        ASSERT_TRUE(fromTwice.Kept.empty());
    }
}

// The restore reads the text once; the reference reads it again before every comment, each by
// the dialect's rules. Converted scripts, then bytes cut out, comments of the conversion's shape
// put in, and tables that miss entries or give other short names, so that kept comments and edited
// short names come too.
TEST(RestoreNames, EqualsTheReference) {
    const std::vector<std::string> names = {"LongName", "OrderLine", "Line", "customer_name",
                                            "Ab_id"};
    static const char* const noise[] = {" /* shortened from - LongName */",
                                        " /* shortened from - q1a */",
                                        "/* shortened from - x */",
                                        " /* shortened from - ",
                                        "'",
                                        "\"",
                                        "--",
                                        "\n"};
    std::mt19937 random(32);
    for (int run = 0; run < 3000 * static_cast<int>(std::size(kDialects)); ++run) {
        TReadRules rules;
        rules.Dialect = kDialects[run % std::size(kDialects)];
        const std::string script = GeneratedScript(random, names);
        const TTable first = GeneratedTable(random, names, 1);
        std::string text = reference::ConvertNames(script, first, 0, rules).Text;
        if (random() % 2)
            text = reference::ConvertNames(text, GeneratedTable(random, {"q1a", "q1b", "Line"}, 2),
                                           0, rules)
                       .Text;
        for (size_t edits = random() % 4; edits > 0 && !text.empty(); --edits) {
            const size_t at = random() % text.size();
            if (random() % 2)
                text.erase(at, random() % 4);
            else
                text.insert(at, noise[random() % std::size(noise)]);
        }
        const TTable table = random() % 3 == 0 ? TTable{} : GeneratedTable(random, names, 1);
        SCOPED_TRACE(std::string(DialectName(rules.Dialect)) + " text: " + text);
        const TRestoreResult fast = RestoreNames(text, table, rules.Dialect);
        const TRestoreResult plain = reference::RestoreNames(text, table, rules.Dialect);
        ASSERT_EQ(fast.Text, plain.Text);
        ASSERT_EQ(fast.Restored, plain.Restored);
        ASSERT_EQ(RestoreReportLines(fast), RestoreReportLines(plain));
    }
}

} // namespace
