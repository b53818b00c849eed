/*
 * Tests the check of a translate table against the scripts it is to shorten, together with the
 * report lines made from its result. A typical test passes a script and a table to CheckTable,
 * turns the result into text with ReportLines and compares whole lines, so a change to a message's
 * wording, position or order shows here. Table-driven tests look at one kind of problem per case
 * through ExpectKind, while others compare the complete report including its dialect and count
 * lines. The parser of the max_len setting, the shortening of shown names and the reading of a
 * position back out of a report line are tested directly. The tests share helpers but no changing
 * state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/NameConversion.h"
#include "engine/TableCheck.h"

namespace {

// The default limit for Report. It is inclusive: Exactly10c, with 10 characters, is accepted both
// as a short name and as a name left in the script, while VeryLongColumn, with 14, is reported.
constexpr int kMaxLen = 10;

// Passes neither table source nor read rules, so the script is read as standard SQL and the last
// two lines are "dialect standard" and the counts. Tests that index into the result or compare it
// whole have to allow for those two lines.
std::vector<std::string> Report(std::string_view script, const TTranslateTable& table,
                                int maxLen = kMaxLen) {
    return ReportLines(CheckTable(script, table, maxLen));
}

// Looks for lines of a kind whatever their position or message. It expects the kind at the very
// start, so it suits reports made without script names; a line such as "b.sql: clash 2:14 ..."
// would not match "clash".
bool HasKind(const std::vector<std::string>& lines, std::string_view kind) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        // The added blank makes the kind match as a whole word, so a kind that is merely the
        // beginning of another one is not taken for it.
        return line.starts_with(std::string(kind) + " ");
    });
}

// Makes input for the cases about a second run: the text comes from the real conversion, so it
// carries the short names together with the conversion comments that the check recognises. Writing
// such text by hand would tie the cases to the comments' exact form.
std::string Converted(std::string_view script, const TTranslateTable& table) {
    return ConvertNames(script, table, 0).Text;
}

// Puts a whole report into one string for failure messages, so that a missing or unwanted line can
// be judged beside the lines that did come.
std::string Joined(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines)
        joined += line + "\n";
    return joined;
}

// expected: the whole report line of the kind, or empty when the report must have none.
void ExpectKind(const std::vector<std::string>& lines, std::string_view kind,
                const std::string& expected) {
    // The kind matters in the first branch alone. With an expected line the whole text must be
    // found, which already includes its kind. Lines of other kinds are ignored in both branches,
    // so a case may cause further problems without failing.
    if (expected.empty())
        EXPECT_FALSE(HasKind(lines, kind)) << Joined(lines);
    else
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << Joined(lines);
}

// Each kind: scripts that show the problem (expected names the whole report line) and neighbours
// that do not (expected empty).
TEST(CheckTable, EachKindShowsWhereItAppliesAndNowhereElse) {
    // Shared by the cases that differ in where the name stands. The key is in upper case while the
    // scripts write LongName or xlongname, so these cases also depend on keys being matched
    // without regard to case.
    const TTranslateTable longName{{"LONGNAME", "LN"}};
    // VeryLongColumn has 14 characters against the limit of 10, and it begins at column 8, after
    // the seven characters of "SELECT ". The same script is used with no entry, with a placeholder
    // entry and with a real one, so the table alone decides the result.
    const std::string placeholderScript = "SELECT VeryLongColumn FROM t";
    struct {
        const char* name;
        // Lines and columns count from 1. A quoted name's position is that of its first letter,
        // not of the quote: in "SELECT CustomerName, CustNm" the name is at 1:22, and with a
        // bracket before it at 1:23. An empty script is used where the problem lies in the table
        // itself; the line then has no position.
        std::string script;
        // The order of entries is part of a case. LINEITEMS before ORDERLINEITEMS is a key-in-key
        // problem, because the shorter key would rewrite part of the longer one first; the same
        // two entries the other way round give no such line. An entry whose short name is its own
        // long name, or empty, is a placeholder and causes neither key-in-key nor duplicate-short.
        TTranslateTable table;
        std::string_view kind;
        // Counts and positions in the text are worked out from the script. In "INSERT INTO t
        // VALUES ('it''s LongName here')" the string opens at column 23, the doubled quote at 26
        // and 27 leaves it open, and the key begins at 30, hence "inside-string 1:30". When a key
        // occurs more than once inside longer names, one line gives the first place and the number
        // of times.
        std::string expected;
    } cases[] = {
        {"short name over the limit",
         "SELECT LongColumnName FROM t",
         {{"LONGCOLUMNNAME", "AVeryLongShort"}},
         "too-long",
         "too-long 1:8 short name AVeryLongShort for LONGCOLUMNNAME has 14 characters, more "
         "than max_len 10"},
        {"short name of the limit's length",
         "SELECT LongColumnName FROM t",
         {{"LONGCOLUMNNAME", "Exactly10c"}},
         "too-long",
         ""},
        {"too long and not in the script",
         "",
         {{"LONGCOLUMNNAME", "AVeryLongShort"}},
         "too-long",
         "too-long short name AVeryLongShort for LONGCOLUMNNAME has 14 characters, more than "
         "max_len 10"},

        {"two long names, one short name in another case",
         "SELECT FirstLongName, SecondLongName",
         {{"FIRSTLONGNAME", "Nm"}, {"SECONDLONGNAME", "NM"}, {"THIRDLONGNAME", "nm"}},
         "duplicate-short",
         "duplicate-short short name Nm is given to FIRSTLONGNAME, SECONDLONGNAME and "
         "THIRDLONGNAME"},
        {"different short names",
         "SELECT FirstLongName, SecondLongName",
         {{"FIRSTLONGNAME", "Nm1"}, {"SECONDLONGNAME", "Nm2"}},
         "duplicate-short",
         ""},
        {"placeholder entries share nothing",
         "",
         {{"FIRSTLONGNAME", "FirstLongName"}, {"SECONDLONGNAME", ""}, {"THIRDLONGNAME", ""}},
         "duplicate-short",
         ""},

        {"short name already a name",
         "SELECT CustomerName, CustNm FROM t",
         {{"CUSTOMERNAME", "custnm"}},
         "clash",
         "clash 1:22 short name custnm for CUSTOMERNAME is already the name CustNm in the "
         "script"},
        {"short name already a quoted name",
         "SELECT CustomerName, [CustNm] FROM t",
         {{"CUSTOMERNAME", "custnm"}},
         "clash",
         "clash 1:23 short name custnm for CUSTOMERNAME is already the name CustNm in the "
         "script"},
        {"short name only inside a string",
         "SELECT CustomerName, 'CustNm' FROM t",
         {{"CUSTOMERNAME", "custnm"}},
         "clash",
         ""},
        {"short name only inside a longer name",
         "SELECT CustomerName, CustNmX FROM t",
         {{"CUSTOMERNAME", "custnm"}},
         "clash",
         ""},
        {"short name written by an earlier run",
         Converted("SELECT CustomerName FROM t\r\nSELECT \"CustomerName\"\r\n",
                   {{"CUSTOMERNAME", "CustNm"}}),
         {{"CUSTOMERNAME", "CustNm"}},
         "clash",
         ""},

        {"a key inside a later key",
         "",
         {{"LINEITEMS", "LI"}, {"ORDERLINEITEMS", "OLI"}},
         "key-in-key",
         "key-in-key LINEITEMS occurs inside the later key ORDERLINEITEMS, so it rewrites that "
         "key's occurrences first"},
        {"a key inside an earlier key",
         "",
         {{"ORDERLINEITEMS", "OLI"}, {"LINEITEMS", "LI"}},
         "key-in-key",
         ""},
        {"a placeholder inside a later key",
         "",
         {{"LINEITEMS", "LineItems"}, {"ORDERLINEITEMS", "OLI"}},
         "key-in-key",
         ""},

        {"long name without an entry",
         placeholderScript,
         {},
         "untranslated",
         "untranslated 1:8 VeryLongColumn is longer than max_len 10 and no entry shortens it"},
        {"long name with only a placeholder entry",
         placeholderScript,
         {{"VERYLONGCOLUMN", "VeryLongColumn"}},
         "untranslated",
         "untranslated 1:8 VeryLongColumn is longer than max_len 10 and no entry shortens it"},
        {"long quoted name with blanks",
         "SELECT \"Very Long Column\"",
         {},
         "untranslated",
         "untranslated 1:9 Very Long Column is longer than max_len 10 and no entry shortens it"},
        {"long name with an entry",
         placeholderScript,
         {{"VERYLONGCOLUMN", "VLC"}},
         "untranslated",
         ""},
        {"long name shortened by a qualified key",
         "SELECT dbo.VeryLongColumn FROM t",
         {{"DBO.VERYLONGCOLUMN", "VLC"}},
         "untranslated",
         ""},
        {"long name shortened by a key with its comma",
         "INSERT INTO t (VeryLongColumn, b)",
         {{"VERYLONGCOLUMN,", "VLC,"}},
         "untranslated",
         ""},
        {"long name of the limit's length", "SELECT Exactly10c", {}, "untranslated", ""},
        {"long text in a string or a comment",
         "SELECT 'VeryLongColumn' -- VeryLongColumn",
         {},
         "untranslated",
         ""},
        {"long number", "SELECT 123456789012345", {}, "untranslated", ""},

        {"key inside a longer name", "SELECT LongNameExtra FROM LongName", longName, "inside-name",
         "inside-name 1:8 LONGNAME occurs inside the longer name LongNameExtra (once), which the "
         "conversion cuts"},
        {"key after a letter in a quoted name", "SELECT \"xLongName\", xlongname", longName,
         "inside-name",
         "inside-name 1:10 LONGNAME occurs inside the longer name xLongName (2 times), which "
         "the conversion cuts"},
        {"key at word boundaries", "SELECT LongName.Extra, [LongName] FROM LongName", longName,
         "inside-name", ""},
        {"key inside a longer key that comes first",
         "SELECT LongNameExtra",
         {{"LONGNAMEEXTRA", "LNE"}, {"LONGNAME", "LN"}},
         "inside-name",
         ""},

        {"key inside a string literal", "INSERT INTO t VALUES ('it''s LongName here')", longName,
         "inside-string",
         "inside-string 1:30 LONGNAME occurs inside a string literal (once), so the conversion "
         "changes data"},
        {"key in a comment and in code", "-- LongName here\r\nSELECT LongName /* LongName */",
         longName, "inside-string", ""},

        {"entry whose key is not in the script",
         "SELECT LongName",
         {{"LONGNAME", "LN"}, {"OTHERLONGNAME", "OLN"}},
         "unused",
         "unused OTHERLONGNAME does not occur in the script"},
        {"key only in a comment is still rewritten", "-- LongName", longName, "unused", ""},
        {"key with its comma, found across names",
         "SELECT a.LongName, b",
         {{"A.LONGNAME,", "LN"}, {"+-", "plus minus"}},
         "unused",
         "unused +- does not occur in the script"},

        {"empty short name",
         "SELECT LongColumnName",
         {{"LONGCOLUMNNAME", ""}},
         "empty-short",
         "empty-short LONGCOLUMNNAME has an empty short name: the conversion would delete it"},
        {"empty key", "SELECT LongColumnName", {{"", ""}}, "empty-short", ""},

        {"short name with blanks and a control byte",
         "",
         {{"LONGCOLUMNNAME", "L C\tN"}},
         "bad-short",
         "bad-short short name L C\\x09N for LONGCOLUMNNAME holds a space and a control "
         "character (\\x09)"},
        {"short name of name bytes", "", {{"LONGCOLUMNNAME", "L_C$N#1"}}, "bad-short", ""},

        {"short name that a later entry shortens",
         "SELECT LongColumnName",
         {{"LONGCOLUMNNAME", "ColName"}, {"COLNAME", "CN"}},
         "chain",
         "chain short name ColName for LONGCOLUMNNAME is itself shortened by the entry COLNAME "
         "= CN, so the name is replaced twice or left long"},
        {"chain's middle is not unused",
         "SELECT LongColumnName",
         {{"LONGCOLUMNNAME", "ColName"}, {"COLNAME", "CN"}},
         "unused",
         ""},
        {"short name that is a placeholder entry's key",
         "SELECT LongColumnName",
         {{"LONGCOLUMNNAME", "ColName"}, {"COLNAME", "ColName"}},
         "chain",
         ""},

        {"script converted before", Converted("SELECT\r\nLongName FROM t", longName), longName,
         "converted-before",
         "converted-before 2:5 the script already holds 1 conversion comment from an earlier "
         "run"},
        {"ordinary comments", "SELECT LongName /* shortened by hand */", longName,
         "converted-before", ""},
    };
    for (const auto& c : cases) {
        // Adds the case's name to a failure, since the assertions stand in ExpectKind and their
        // own line would be the same for every case.
        SCOPED_TRACE(c.name);
        ExpectKind(Report(c.script, c.table), c.kind, c.expected);
    }
}

// The kinds that depend on how the dialect reads the script, and the survey's reading of each
// dialect's pieces.
TEST(CheckTable, DialectKindsShowWhereTheServerWouldBreak) {
    using enum TSqlDialect;
    // The short name is in lower case on purpose. In a dialect that folds bare names to upper
    // case, a bare cst_ord means CST_ORD while a quoted "cst_ord" keeps its case, and that
    // difference is what quoted-case reports.
    const TTranslateTable orders{{"CUSTOMER_ORDERS", "cst_ord"}};
    // Quoted in upper case and bare in lower case. Where bare names fold to upper case both mean
    // CUSTOMER_ORDERS, one object that the short name would split in two. In PostgreSQL the bare
    // one folds to customer_orders, so they are two objects already and nothing is reported. The
    // quoted name begins at column 15, after "CREATE TABLE " and the quote.
    const std::string quotedAndBare = "CREATE TABLE \"CUSTOMER_ORDERS\" (a INT);\n"
                                      "SELECT a FROM customer_orders;";
    struct {
        const char* name;
        // Often the one thing that differs between neighbouring cases. The short name Top is
        // reported for SQL Server and for the standard dialect, but not for MySQL; a # starts a
        // comment in MySQL and is ordinary text in standard SQL.
        TSqlDialect dialect;
        // Several scripts go wrong at a later place if one byte is misread. In "('it\'s',
        // VeryLong..." the backslash keeps the quote at column 27 from closing the string. If it
        // did close there, the quote at 29 would open a new string, and the long name at column 32
        // would be swallowed as data instead of being reported.
        std::string script;
        TTranslateTable table;
        std::string_view kind;
        std::string expected;
    } cases[] = {
        {"quoted upper, bare, lower short name, upper-case dialect", Firebird, quotedAndBare,
         orders, "quoted-case",
         "quoted-case 1:15 CUSTOMER_ORDERS stands quoted as \"CUSTOMER_ORDERS\" and bare "
         "elsewhere; firebird reads a bare name in upper case, so the short name cst_ord would "
         "name two objects: write it CST_ORD"},
        {"the same in standard SQL", Standard, quotedAndBare, orders, "quoted-case",
         "quoted-case 1:15 CUSTOMER_ORDERS stands quoted as \"CUSTOMER_ORDERS\" and bare "
         "elsewhere; standard reads a bare name in upper case, so the short name cst_ord would "
         "name two objects: write it CST_ORD"},
        {"an upper-case short name",
         Oracle,
         quotedAndBare,
         {{"CUSTOMER_ORDERS", "CST_ORD"}},
         "quoted-case",
         ""},
        {"PostgreSQL folds to lower case",
         PostgreSql,
         "CREATE TABLE \"customer_orders\" ();\nSELECT * FROM customer_orders;",
         {{"CUSTOMER_ORDERS", "CstOrd"}},
         "quoted-case",
         "quoted-case 1:15 CUSTOMER_ORDERS stands quoted as \"customer_orders\" and bare "
         "elsewhere; postgresql reads a bare name in lower case, so the short name CstOrd would "
         "name two objects: write it cstord"},
        {"a lower-case short name in PostgreSQL", PostgreSql, quotedAndBare, orders, "quoted-case",
         ""},
        {"MySQL keeps the case it is given", MySql, quotedAndBare, orders, "quoted-case", ""},
        {"quoted in another case than the fold: two objects before and after", Firebird,
         "CREATE TABLE \"Customer_Orders\" ();\nSELECT * FROM customer_orders;", orders,
         "quoted-case", ""},
        {"quoted only", Firebird, "SELECT \"CUSTOMER_ORDERS\", \"CUSTOMER_ORDERS\"", orders,
         "quoted-case", ""},
        {"inside a longer quoted name", Firebird, "SELECT \"CUSTOMER_ORDERS x\", customer_orders",
         orders, "quoted-case", ""},

        {"a short name that starts with a digit",
         Standard,
         "SELECT customer_orders",
         {{"CUSTOMER_ORDERS", "1st_ord"}},
         "not-bare",
         "not-bare 1:8 short name 1st_ord for CUSTOMER_ORDERS cannot stand bare, as the long "
         "name does: a name must start with a letter and hold only letters, digits, _ and $"},
        {"a short name with a blank",
         SqlServer,
         "SELECT customer_orders",
         {{"CUSTOMER_ORDERS", "cst ord"}},
         "not-bare",
         "not-bare 1:8 short name cst ord for CUSTOMER_ORDERS cannot stand bare, as the long "
         "name does: a name must start with a letter and hold only letters, digits, _ and $"},
        {"letters, digits, _ and $",
         Oracle,
         "SELECT customer_orders",
         {{"CUSTOMER_ORDERS", "cst$ord_2"}},
         "not-bare",
         ""},
        {"a name that is only quoted may be anything",
         Standard,
         "SELECT \"customer_orders\"",
         {{"CUSTOMER_ORDERS", "1 st"}},
         "not-bare",
         ""},
        {"a name in backticks is quoted",
         MySql,
         "SELECT `customer_orders`",
         {{"CUSTOMER_ORDERS", "1st"}},
         "not-bare",
         ""},

        {"a reserved short name",
         Standard,
         "SELECT customer_orders",
         {{"CUSTOMER_ORDERS", "Order"}},
         "reserved",
         "reserved 1:8 short name Order for CUSTOMER_ORDERS is a reserved word, which fails "
         "where it stands bare"},
        {"a reserved short name not in the script",
         Standard,
         "",
         {{"CUSTOMER_ORDERS", "select"}},
         "reserved",
         "reserved short name select for CUSTOMER_ORDERS is a reserved word, which fails where "
         "it stands bare"},
        {"a word that is not reserved", Standard, "SELECT customer_orders", orders, "reserved", ""},
        {"reserved by the dialect's server",
         SqlServer,
         "SELECT customer_orders",
         {{"CUSTOMER_ORDERS", "Top"}},
         "reserved",
         "reserved 1:8 short name Top for CUSTOMER_ORDERS is a reserved word, which fails "
         "where it stands bare"},
        {"reserved only by another server",
         MySql,
         "SELECT customer_orders",
         {{"CUSTOMER_ORDERS", "Top"}},
         "reserved",
         ""},
        {"a script without marks may go to any server",
         Standard,
         "SELECT customer_orders",
         {{"CUSTOMER_ORDERS", "Top"}},
         "reserved",
         "reserved 1:8 short name Top for CUSTOMER_ORDERS is a reserved word, which fails "
         "where it stands bare"},

        {"a long name in a block comment", SqlServer,
         "/****** Object:  Table [dbo].[customer_orders] ******/\nSELECT 1", orders,
         "inside-comment",
         "inside-comment 1:31 CUSTOMER_ORDERS occurs inside a block comment (once), where the "
         "conversion shortens it too"},
        {"in a nested comment", PostgreSql, "/* a /* b */ customer_orders */", orders,
         "inside-comment",
         "inside-comment 1:14 CUSTOMER_ORDERS occurs inside a block comment (once), where the "
         "conversion shortens it too"},
        {"in a line comment", Standard, "-- customer_orders\n", orders, "inside-comment", ""},
        {"in an executable comment, which is code", MySql,
         "/*!40000 ALTER TABLE `customer_orders` DISABLE KEYS */;", orders, "inside-comment", ""},
        {"after a nested comment PostgreSQL closes", PostgreSql,
         "/* a /* b */ c */ customer_orders", orders, "inside-comment", ""},

        {"a backslash escape keeps the string closed",
         MySql,
         "INSERT INTO t VALUES ('it\\'s', VeryLongColumnNameOverThirtyOneBytes)",
         {},
         "untranslated",
         "untranslated 1:32 VeryLongColumnNameOverThirtyOneBytes is longer than max_len 31 and no "
         "entry shortens "
         "it"},
        {"names in an executable comment are names",
         MySql,
         "/*!40101 SET VeryLongColumnNameOverThirtyOneBytes */",
         {},
         "untranslated",
         "untranslated 1:14 VeryLongColumnNameOverThirtyOneBytes is longer than max_len 31 and no "
         "entry shortens "
         "it"},
        {"a dollar-quoted body is a string",
         PostgreSql,
         "AS $$ SELECT VeryLongColumnNameOverThirtyOneBytes $$",
         {},
         "untranslated",
         ""},
        {"a # comment is prose in MySQL",
         MySql,
         "SELECT 1; # VeryLongColumnNameOverThirtyOneBytes isn't used\nSELECT 2",
         {},
         "untranslated",
         ""},
        {"a quote in a # comment opens no string",
         MySql,
         "# it's\nSELECT VeryLongColumnNameOverThirtyOneBytes",
         {},
         "untranslated",
         "untranslated 2:8 VeryLongColumnNameOverThirtyOneBytes is longer than max_len 31 and no "
         "entry shortens it"},
        {"# opens no comment elsewhere",
         Standard,
         "SELECT 1 # VeryLongColumnNameOverThirtyOneBytes",
         {},
         "untranslated",
         "untranslated 1:12 VeryLongColumnNameOverThirtyOneBytes is longer than max_len 31 and no "
         "entry shortens it"},
        {"a short name in a # comment is no clash", MySql, "SELECT customer_orders # CST_ORD\n",
         orders, "clash", ""},
        {"a short name in backticks clashes", MySql, "SELECT customer_orders, `CST_ORD`", orders,
         "clash",
         "clash 1:26 short name cst_ord for CUSTOMER_ORDERS is already the name CST_ORD in the "
         "script"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit is 31 here, not kMaxLen. VeryLongColumnNameOverThirtyOneBytes has 36
        // characters and exceeds it, while customer_orders with 15 does not, so the shared name
        // brings no untranslated line into the other cases. Of the read rules just the dialect is
        // given.
        ExpectKind(ReportLines(CheckTable(c.script, c.table, 31, {c.dialect})), c.kind, c.expected);
    }
}

TEST(CheckTable, ReportNamesTheDialectBeforeTheCounts) {
    TReadRules rules;
    rules.Dialect = TSqlDialect::MySql;
    // This flag adds "(auto)" to the dialect line. The reports of the other tests, which leave it
    // alone, show the bare dialect name.
    rules.DialectDetected = true;
    const std::vector<std::string> lines = ReportLines(CheckTable("SELECT 1", {}, 10, rules));
    // A script without problems still gives two lines, the dialect and then the counts, and the
    // zeros are written out.
    EXPECT_EQ(lines, (std::vector<std::string>{"dialect mysql (auto)", "0 errors, 0 warnings"}));
}

TEST(CheckTable, ReportListsErrorsThenWarningsByKindAndEndsWithTheCounts) {
    // The second entry's name is at column 21: LongNameOne takes columns 8 to 18, then come a
    // comma and a blank. The quoted LongNameOne starts at 35, one past its quote. Tab stands at
    // 2:6 and meets the first entry's short name.
    const std::string script = "SELECT LongNameOne, LongNameTwo, 'LongNameOne'\nFROM Tab\r\n";
    // The first entry causes a clash and the second a too-long line, yet too-long is expected
    // first. The order therefore comes from the kinds, neither from the table nor from the script.
    const TTranslateTable table{
        {"LONGNAMEONE", "Tab"}, {"LONGNAMETWO", "TooLongShortName"}, {"UNUSEDNAME", "U"}};
    const std::vector<std::string> expected{
        "too-long 1:21 short name TooLongShortName for LONGNAMETWO has 16 characters, more than "
        "max_len 10",
        "clash 2:6 short name Tab for LONGNAMEONE is already the name Tab in the script",
        "inside-string 1:35 LONGNAMEONE occurs inside a string literal (once), so the conversion "
        "changes data",
        "unused UNUSEDNAME does not occur in the script",
        "dialect standard",
        "2 errors, 2 warnings",
    };
    // Compares the complete report, so an extra line, a missing one or a changed order fails. The
    // two errors are too-long and clash, the two warnings inside-string and unused.
    EXPECT_EQ(Report(script, table), expected);
}

TEST(CheckTable, PositionsCountLinesEndedByCrLfCrOrLf) {
    const std::vector<std::string> lines = Report("a\r\nb\nc\rd\r\n  VeryLongColumn", {});
    // The problem, the dialect and the counts. It has to be an ASSERT, since the next checks index
    // into the vector and would read past its end if lines were missing.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].starts_with("untranslated 5:3 ")) << lines[0];
    EXPECT_EQ(lines[2], "1 error, 0 warnings");
}

TEST(CheckTable, KeptStringsNameTheLongNamesLeftInThem) {
    // The name stands once as code, at column 13, and once as data, at column 31. The code one has
    // an entry and causes no line; the expected report speaks of the string alone.
    const std::string script = "INSERT INTO LongName VALUES ('LongName')";
    TReadRules keep;
    // With this set, the name in the string is reported as kept-in-string, because it stays long
    // there. Without it the same place gives an inside-string line, which says that the conversion
    // changes data.
    keep.KeepStrings = true;
    const std::vector<std::string> lines =
        ReportLines(CheckTable(script, {{"LONGNAME", "LngNm"}}, kMaxLen, keep));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "kept-in-string 1:31 LONGNAME occurs inside a string literal (once), "
                         "which strings = keep leaves long there",
                         "dialect standard", "0 errors, 1 warning"}));
}

TEST(CheckTable, ConvertingWithACleanTableLeavesNoErrors) {
    // Built to give no problem of any kind: CustomerOrderHeaders is quoted both times it occurs,
    // so no bare spelling can differ from it, and the string holds no long name.
    const std::string script = "CREATE TABLE \"CustomerOrderHeaders\" (\r\n"
                               "\t\"CustomerOrderIdentifier\" INTEGER,\r\n"
                               "\tShippingAddressLine VARCHAR(50)\r\n);\r\n"
                               "INSERT INTO \"CustomerOrderHeaders\" VALUES (1, 'x');\r\n";
    // The short names have 9, 8 and 9 characters, within kMaxLen, and differ from each other and
    // from the names in the script.
    const TTranslateTable table{{"CUSTOMERORDERHEADERS", "CstOrdHdr"},
                                {"CUSTOMERORDERIDENTIFIER", "CstOrdId"},
                                {"SHIPPINGADDRESSLINE", "ShpAddrLn"}};
    const TCheckReport before = CheckTable(script, table, kMaxLen);
    // Warnings have to be zero as well, so that whatever the second check reports comes from the
    // conversion and not from the script or the table.
    EXPECT_EQ(before.Errors + before.Warnings, 0u) << Joined(ReportLines(before));
    // Checks the converted text with the same table. The short names now stand in the script,
    // which would be a clash if they were names of its own; the check must see that an earlier run
    // wrote them. Warnings are allowed this time, since converted-before is one that must come.
    const TCheckReport after = CheckTable(Converted(script, table), table, kMaxLen);
    EXPECT_EQ(after.Errors, 0u) << Joined(ReportLines(after));
    EXPECT_TRUE(HasKind(ReportLines(after), "converted-before"));
}

TEST(CheckTable, TheTablesFileShowsKeysGivenTwiceCutValuesAndItsEncoding) {
    TTableSource source;
    // The limits decide which of the lines below are reported. A long name of 100 bytes is over
    // 64, so its line counts as left out; a short name of 12 bytes is over 8, so it counts as cut.
    source.KeyLimit = 64;
    source.ValueLimit = 8;
    // The setting is given as text, as it would stand in the table's file, and CheckTable judges
    // it as well as using it.
    source.MaxLen = "10";
    source.Lines = {{"LongName", "LN", 2, 8, 3},
                    {"longname", "LN", 3, 8, 3},
                    {"LONGNAME", "LNm", 7, 8, 4},
                    {"CutName", "CN123456", 8, 7, 12},
                    {std::string(64, 'K'), "K", 9, 100, 2}};
    source.Utf16 = true;
    const std::vector<std::string> expected{
        "encoding the table is UTF-16 text, which is read as no entries: save it as UTF-8 or "
        "ANSI",
        "duplicate-key LONGNAME is given on line 3 (= LN) and again on line 7 (= LNm): the later "
        "line counts",
        "value-cut the short name for CutName on line 8 has 12 bytes, over the reader's limit of "
        "8 bytes: only CN123456 is read",
        "bad-short the long name " + std::string(64, 'K') +
            " on line 9 has 100 bytes, over the reader's limit of 64 bytes: the line is left out",
        "dialect standard",
        "2 errors, 2 warnings",
    };
    // Script and table are both empty, so each problem listed must come from the source's
    // description of its file.
    EXPECT_EQ(ReportLines(CheckTable("", {}, source)), expected);
}

TEST(ParseMaxLen, TakesAWholeNumberFrom1To1024AndNothingElse) {
    // The value must be the whole text: a sign, a blank after the number, a fraction or a
    // hexadecimal form refuses it. A leading zero is accepted and still read as decimal, so "031"
    // gives 31, not the 25 it would be in octal. "99999999999", which does not fit a 32-bit int,
    // has to be refused and not wrapped into the range.
    struct {
        const char* setting;
        int expected; // 0: refused
    } cases[] = {{"1", 1},    {"31", 31},  {"1024", 1024},     {"031", 31}, {"0", 0},
                 {"1025", 0}, {"-1", 0},   {"+5", 0},          {"", 0},     {"abc", 0},
                 {"0x20", 0}, {"31.5", 0}, {"99999999999", 0}, {"31 ", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        // A value that no accepted setting can give, so a write to the output shows even when the
        // setting is refused.
        int maxLen = -7;
        EXPECT_EQ(ParseMaxLen(c.setting, maxLen), c.expected != 0);
        // On refusal the caller's variable must keep what it held; a caller may therefore set a
        // default before the call.
        EXPECT_EQ(maxLen, c.expected != 0 ? c.expected : -7);
    }
}

TEST(CheckTable, ABadMaxLenIsReportedInsteadOfEveryNameBeingTooLong) {
    TTableSource source;
    // Read as a limit, 0 would make even the three-character LCN too long and LongColumnName
    // untranslated. The expected report holds one bad-setting error in place of such lines.
    source.MaxLen = "0";
    const std::vector<std::string> expected{
        "bad-setting [General] max_len is \"0\", not a whole number from 1 to 1024; nothing is "
        "converted until it is",
        "dialect standard", "1 error, 0 warnings"};
    EXPECT_EQ(ReportLines(CheckTable("SELECT LongColumnName", {{"LONGCOLUMNNAME", "LCN"}}, source)),
              expected);
}

TEST(ShownName, CutsAt200BytesOnACharacterBoundaryAndShowsControlBytes) {
    // Three bytes in UTF-8, added after the cut and not counted in the 200, so a cut name can take
    // up to 203 bytes when it holds no control bytes.
    const std::string ellipsis = "\xE2\x80\xA6";
    struct {
        const char* name;
        // In the two-byte letter case the letter takes bytes 200 and 201. A cut at 200 would leave
        // half of it, so the text ends after 199 bytes and the ellipsis follows. The control-byte
        // text is built with its length, 6, because it holds a zero byte at which a plain C string
        // would end.
        std::string text, expected;
    } cases[] = {
        {"plain", "LongName", "LongName"},
        {"exactly 200 bytes", std::string(200, 'a'), std::string(200, 'a')},
        {"201 bytes", std::string(201, 'a'), std::string(200, 'a') + ellipsis},
        {"a two-byte letter across the cut", std::string(199, 'a') + "\xC3\xA9" + "b",
         std::string(199, 'a') + ellipsis},
        {"control bytes", std::string("a\0b\r\n\x7f", 6), "a\\x00b\\x0D\\x0A\\x7F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShownName(c.text), c.expected);
    }
}

TEST(CheckTable, EachKindPrintsAtMostAThousandLinesButCountsThemAll) {
    // The line breaks in the key test that one problem stays on one report line. The part before
    // the run of X has 19 bytes, counting each break as one.
    TTranslateTable table{{"BIGNAME\nWITH\rBREAKS" + std::string(300000, 'X'), "B"}};
    // Starting at 10000 gives all these keys five digits and so one length. With plain numbers
    // UNUSEDNAME1 would occur inside UNUSEDNAME10 and bring key-in-key lines into the report.
    for (int i = 0; i < 2500; ++i)
        table.push_back({"UNUSEDNAME" + std::to_string(10000 + i), "U" + std::to_string(i)});
    const TCheckReport report = CheckTable("SELECT 1", table, kMaxLen);
    // One long key and 2,500 numbered ones. The total goes past the printing limit, since the
    // limit applies to the lines and not to the count.
    EXPECT_EQ(report.Warnings, 2501u);
    const std::vector<std::string> lines = ReportLines(report);
    // 1,000 printed problems, the line that says how many more there are, the dialect and the
    // counts.
    ASSERT_EQ(lines.size(), 1003u);
    // The name is cut at 200 of its own bytes, 19 before the run and 181 X, and the control bytes
    // are written out afterwards. The shown text is therefore longer than 200: each line break
    // becomes four characters.
    EXPECT_EQ(lines[0], "unused BIGNAME\\x0AWITH\\x0DBREAKS" + std::string(200 - 19, 'X') +
                            "\xE2\x80\xA6 does not occur in the script");
    // Index 0 is the long key, so index 1 is number 10000 and index 999 is number 10998. The
    // remaining 2,501 - 1,000 = 1,501 are covered by the next line.
    EXPECT_EQ(lines[999], "unused UNUSEDNAME10998 does not occur in the script");
    EXPECT_EQ(lines[1000], "\xE2\x80\xA6 and 1501 more unused");
    EXPECT_EQ(lines[1002], "0 errors, 2501 warnings");
    for (const std::string& line : lines)
        EXPECT_LT(line.size(), 400u);
}

// Words longer than 64 KB are read in pieces: a key across a piece's edge is found once, and
// the report shows the word cut.
TEST(CheckTable, KeysInsideAWordOfMegabytesAreFoundAcrossItsPieces) {
    // The key's last letter starts the run of Y: 300,001 of them.
    const std::string word = std::string(65530, 'x') + "LongNameKey" + std::string(300000, 'y') +
                             "LONGNAMEKEY" + std::string(70000, 'z');
    // A long name in which no key occurs. It gives the one untranslated line, while the word
    // before it, which holds both keys, is reported under inside-name.
    const std::string bare(200000, 'w');
    const std::string script = "SELECT " + word + ", " + bare + "\nFROM t";
    const std::vector<std::string> lines =
        Report(script, {{"LONGNAMEKEY", "LNK"}, {"YYYYYYYYYYYY", "Y"}}, kMaxLen);
    const std::string ellipsis = "\xE2\x80\xA6";
    // The word starts at column 8, so the key at offset 65530 is at 65538; its 11 letters reach
    // across offset 65536, the 64 KB edge. Its final Y, at column 65548, begins a run of 300,001,
    // in which a key of 12 fits at 300,001 - 12 + 1 = 299,990 places, overlapping ones included.
    // The bare name's column counts 7 characters, the word, the comma and the blank, and one more
    // to reach its first letter.
    const std::vector<std::string> expected{
        "untranslated 1:" + std::to_string(7 + word.size() + 3) + " " + std::string(200, 'w') +
            ellipsis + " is longer than max_len 10 and no entry shortens it",
        "inside-name 1:65538 LONGNAMEKEY occurs inside the longer name " + std::string(200, 'x') +
            ellipsis + " (2 times), which the conversion cuts",
        "inside-name 1:65548 YYYYYYYYYYYY occurs inside the longer name " + std::string(200, 'x') +
            ellipsis + " (299990 times), which the conversion cuts",
        "dialect standard", "1 error, 2 warnings"};
    EXPECT_EQ(lines, expected);
}

TEST(ProblemPosition, ReadsTheLineAndColumnAfterTheKind) {
    // A position is two numbers joined by a colon, straight after the kind. "unused 12 does not
    // occur" has a number without a colon, and "12:x" no column. "0:1" is refused because lines
    // count from 1.
    struct {
        const char* line;
        bool found;
        size_t row, column;
    } cases[] = {
        {"clash 12:5 short name x", true, 12, 5},
        {"untranslated 3:1 Name", true, 3, 1},
        {"key-in-key A occurs inside B", false, 0, 0},
        {"unused 12 does not occur", false, 0, 0},
        {"clash 12:x y", false, 0, 0},
        {"clash 0:1 y", false, 0, 0},
        {"2 errors, 1 warning", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        size_t row = 0, column = 0;
        EXPECT_EQ(ProblemPosition(c.line, row, column), c.found);
        // The outputs are compared for a found position alone, so these cases promise nothing
        // about row and column after a refusal.
        if (c.found) {
            EXPECT_EQ(row, c.row);
            EXPECT_EQ(column, c.column);
        }
    }
}

} // namespace

namespace {

// A set of scripts is checked as one: what one script holds counts for all, the table's own
// mistakes come once, and a position names its script and counts its lines from that script's
// start.
TEST(CheckTable, ASetOfScriptsIsCheckedAsOne) {
    // A set is checked with a table source and not a bare number, so the limit has to be given as
    // text. No file lines are listed, which leaves the table and the scripts as the causes of
    // problems.
    TTableSource source;
    source.KeyLimit = 64;
    source.ValueLimit = 64;
    source.MaxLen = "10";
    struct {
        const char* name;
        std::vector<std::string> scripts;
        TTranslateTable table;
        // A problem found in a script is headed by that script's name, and one that belongs to the
        // table by the table's, here t.ini.
        std::vector<std::string> problems; // the report's lines before the dialect lines
    } cases[] = {
        {"a short name standing in one script, made from a long name in another",
         {"CREATE TABLE T (LongName INT);\n", "\nCREATE TABLE LngNm (X INT);\n"},
         {{"LongName", "LngNm"}},
         {"b.sql: clash 2:14 short name LngNm for LongName is already the name LngNm in the "
          "script"}},
        {"an entry used in one script only is used",
         {"SELECT 1;\n", "SELECT LongName;\n"},
         {{"LongName", "LngNm"}},
         {}},
        {"an entry no script uses",
         {"SELECT 1;\n", "SELECT 2;\n"},
         {{"LongName", "LngNm"}},
         {"t.ini: unused LongName occurs in none of the scripts"}},
        {"the table's own mistakes once",
         {"SELECT LongName;\n", "SELECT OtherName;\n"},
         {{"LongName", "Nm"}, {"OtherName", "NM"}},
         {"t.ini: duplicate-short short name Nm is given to LongName and OtherName"}},
        {"a long name left long, where it first stands",
         {"SELECT 1;\n", "SELECT\r\n  VeryLongColumnName;\n", "VeryLongColumnName;\n"},
         {},
         {"b.sql: untranslated 2:3 VeryLongColumnName is longer than max_len 10 and no entry "
          "shortens it"}},
    };
    const std::vector<std::string> names{"a.sql", "b.sql", "c.sql"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TCheckedScript> scripts;
        for (const std::string& script : c.scripts)
            scripts.push_back({script, {}});
        // Cuts the names down to the number of scripts in the case, so that each script has
        // exactly one name at the same index.
        const std::vector<std::string> scriptNames(names.begin(), names.begin() + c.scripts.size());
        std::vector<std::string> lines =
            ReportLines(CheckTable(scripts, c.table, source), scriptNames, "t.ini");
        // After the problems come one dialect line for each script and one line of counts.
        // Stopping here on a wrong size keeps the index and the resize below within the lines that
        // exist.
        ASSERT_EQ(lines.size(), c.problems.size() + c.scripts.size() + 1);
        EXPECT_EQ(lines[c.problems.size()], "a.sql: dialect standard");
        // Drops the dialect lines and the counts, already covered by the size and the check above,
        // and leaves the problems to be compared in order.
        lines.resize(c.problems.size());
        EXPECT_EQ(lines, c.problems);
    }
}

// The table shortens every script of a set: a short name fails where any script's own dialect
// reserves it.
TEST(CheckTable, AShortNameIsReservedWhereAnyScriptOfASetReadsIt) {
    TTableSource source;
    source.KeyLimit = 64;
    source.ValueLimit = 64;
    source.MaxLen = "31";
    // Top is reserved in SQL Server and not in MySQL, so the answer depends on which dialects are
    // in the set.
    const TTranslateTable table{{"CUSTOMER_ORDERS", "Top"}};
    TReadRules mysql, sqlServer;
    mysql.Dialect = TSqlDialect::MySql;
    sqlServer.Dialect = TSqlDialect::SqlServer;
    // The first script uses the long name and the second does not. Giving the SQL Server rules to
    // the second shows that a dialect counts even where its script has no use for the entry.
    const std::string_view a = "SELECT customer_orders;\n", b = "SELECT 1;\n";
    struct {
        const char* name;
        // The mixed set is tried in both orders, since an answer taken from the first or the last
        // script's dialect alone would pass one of them by chance.
        std::vector<TCheckedScript> scripts;
        bool reserved;
    } cases[] = {
        {"MySQL scripts only", {{a, mysql}, {b, mysql}}, false},
        {"a SQL Server script that does not use the name", {{a, mysql}, {b, sqlServer}}, true},
        {"a SQL Server script first", {{b, sqlServer}, {a, mysql}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // ReportLines gets no script names here, so the lines start with their kind, as HasKind
        // needs.
        EXPECT_EQ(HasKind(ReportLines(CheckTable(c.scripts, table, source)), "reserved"),
                  c.reserved);
    }
}

// A set of one script gives that script's report, byte for byte.
TEST(CheckTable, ASetOfOneIsTheScriptsOwnReport) {
    TTableSource source;
    source.KeyLimit = 64;
    source.ValueLimit = 64;
    source.MaxLen = "10";
    // Mixes causes of lines with and without a position: LngNm stands in the script already,
    // VeryLongColumnName has no entry, and LongName occurs both quoted and bare.
    const std::string script = "CREATE TABLE LngNm (VeryLongColumnName INT, LongName INT);\n"
                               "SELECT \"longname\", LongName FROM x;\n";
    // Two entries share the short name LngNm, and neither Unused nor Other occurs in the script,
    // so problems of the table itself are compared too.
    const TTranslateTable table{{"LongName", "LngNm"}, {"Unused", "U"}, {"Other", "LngNm"}};
    TReadRules oracle;
    // A dialect other than the default, so a path that lost the script's rules would differ at
    // least in its dialect line.
    oracle.Dialect = TSqlDialect::Oracle;
    // The rules travel with the script in the first call and as an argument in the second. Neither
    // report is given names, because a name before each line would make the two differ.
    EXPECT_EQ(ReportLines(CheckTable(std::vector<TCheckedScript>{{script, oracle}}, table, source)),
              ReportLines(CheckTable(script, table, source, oracle)));
}

} // namespace
