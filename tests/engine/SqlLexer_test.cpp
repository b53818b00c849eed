/*
 * Checks how the lexer cuts a text into code, strings, quoted names and comments. Pieces calls
 * Next until the text is used up and writes each piece as a string, which the two tables compare,
 * first for standard SQL and then for the marks of each dialect. The last two tests go inside a
 * piece, to the code of an executable comment and to the content between delimiters. A piece holds
 * offsets, so the text is needed again to read it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/SqlLexer.h"

namespace {

// The pieces as "kind:text", with "(open)" for a piece the text ends inside.
// An executable comment shows as "exec".
std::vector<std::string> Pieces(std::string_view text,
                                TSqlDialect dialect = TSqlDialect::Standard) {
    // Indexed by the number of the piece's kind, so these words must stand in the order of
    // TSqlPieceKind.
    static const char* const kKinds[] = {"code", "string", "name", "line", "block"};
    std::vector<std::string> pieces;
    TSqlLexer lexer(text, 0, dialect);
    TSqlPiece piece{};
    // One piece is filled again by each call of Next, so its text is copied out before the next
    // call.
    while (lexer.Next(piece))
        pieces.push_back(
            std::string(piece.Executable ? "exec" : kKinds[static_cast<int>(piece.Kind)]) + ":" +
            std::string(text.substr(piece.Begin, piece.End - piece.Begin)) +
            (piece.Closed ? "" : "(open)"));
    return pieces;
}

TEST(SqlLexer, CutsCodeStringsNamesAndComments) {
    // The expected pieces, joined, give the whole text back, without the added labels. That is why
    // the \r\n after a line comment appears at the head of the next code piece, and why delimiters
    // stay in their pieces.
    struct {
        const char* name;
        std::string text;
        // The last case shows how a doubled quote is read: in 'a'' the quotes at offsets 2 and 3
        // are a pair that stands for one quote, so the text ends at 4 with the string still open.
        std::vector<std::string> expected;
    } cases[] = {
        {"empty", "", {}},
        {"code only", "SELECT a FROM b", {"code:SELECT a FROM b"}},
        {"string with a doubled quote",
         "x = 'it''s' + y",
         {"code:x = ", "string:'it''s'", "code: + y"}},
        {"empty string", "''", {"string:''"}},
        {"quoted names",
         "\"Long \"\"Name\"\"\".[Other]]Name]",
         {"name:\"Long \"\"Name\"\"\"", "code:.", "name:[Other]]Name]"}},
        {"line comment ends before the line break",
         "a -- note 'x'\r\nb",
         {"code:a ", "line:-- note 'x'", "code:\r\nb"}},
        {"line comment at the end", "a --", {"code:a ", "line:--"}},
        {"block comment over lines",
         "a /* x\r\n'y' */b",
         {"code:a ", "block:/* x\r\n'y' */", "code:b"}},
        {"a comment opener inside a string is data",
         "'--' '/*'",
         {"string:'--'", "code: ", "string:'/*'"}},
        {"quotes inside a comment are not strings",
         "/* it's */'a'",
         {"block:/* it's */", "string:'a'"}},
        {"single minus and slash are code", "a - b / c", {"code:a - b / c"}},
        {"unclosed string", "a 'bc", {"code:a ", "string:'bc(open)"}},
        {"unclosed name", "[abc", {"name:[abc(open)"}},
        {"unclosed block comment", "/* a *", {"block:/* a *(open)"}},
        {"doubled quote at the very end", "'a''", {"string:'a''(open)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Pieces(c.text), c.expected);
    }
}

// Each dialect's marks, and the same text read by a dialect that does not know them.
TEST(SqlLexer, ReadsEachDialectsQuotesAndComments) {
    using enum TSqlDialect;
    // Many marks appear twice, once in a dialect that knows them and once in one that does not.
    // With backslash escapes 'it\'s' is one string; without them the string ends after the
    // backslash, s is code and the last quote opens a string that stays open.
    struct {
        const char* name;
        TSqlDialect dialect;
        // C++ escapes lie on top of the SQL ones: the literal "'a\\\\' x" is the text 'a\\' x. Its
        // first backslash escapes the second, so the quote after them closes the string.
        std::string text;
        // The prefix of E'...' or N'...' stays in the code piece before the string, although E
        // changes how the string is read. It must be a word of its own: in date'a\' x' the e
        // belongs to date, so the backslash is plain and the string closes right after it.
        std::vector<std::string> expected;
    } cases[] = {
        {"backslash escape in a MySQL string", MySql, "'it\\'s' x", {"string:'it\\'s'", "code: x"}},
        {"an escaped backslash before the closing quote",
         MySql,
         "'a\\\\' x",
         {"string:'a\\\\'", "code: x"}},
        {"a doubled quote in a MySQL string", MySql, "'a''b'", {"string:'a''b'"}},
        {"a backslash at the end of an unclosed string", MySql, "'a\\", {"string:'a\\(open)"}},
        {"no backslash escape in standard SQL",
         Standard,
         "'it\\'s' x",
         {"string:'it\\'", "code:s", "string:' x(open)"}},
        {"double quotes are a MySQL string",
         MySql,
         "\"a\\\"b\" x",
         {"string:\"a\\\"b\"", "code: x"}},
        {"backticks quote a MySQL name",
         MySql,
         "`a``b`.`c`",
         {"name:`a``b`", "code:.", "name:`c`"}},
        {"backticks are code elsewhere", Standard, "`a` b", {"code:`a` b"}},
        {"MySQL executable comment",
         MySql,
         "/*!40000 ALTER TABLE `t` */;",
         {"exec:/*!40000 ALTER TABLE `t` */", "code:;"}},
        {"an executable comment elsewhere is a comment",
         PostgreSql,
         "/*!40000 x */",
         {"block:/*!40000 x */"}},
        {"brackets quote a SQL Server name",
         SqlServer,
         "[dbo].[t]]x]",
         {"name:[dbo]", "code:.", "name:[t]]x]"}},
        {"brackets are code in MySQL", MySql, "[a] b", {"code:[a] b"}},
        {"brackets are array bounds in PostgreSQL", PostgreSql, "a int[3]", {"code:a int[3]"}},
        {"brackets are code in Firebird", Firebird, "a[1]", {"code:a[1]"}},
        {"N'...' is a string after the N",
         SqlServer,
         "N'x''y' z",
         {"code:N", "string:'x''y'", "code: z"}},
        {"E'...' takes backslash escapes in PostgreSQL",
         PostgreSql,
         "E'it\\'s' x",
         {"code:E", "string:'it\\'s'", "code: x"}},
        {"a word ending in e before a quote is no E string",
         PostgreSql,
         "date'a\\' x'",
         {"code:date", "string:'a\\'", "code: x", "string:'(open)"}},
        {"dollar-quoted body",
         PostgreSql,
         "AS $$ it's -- x $$;",
         {"code:AS ", "string:$$ it's -- x $$", "code:;"}},
        {"tagged dollar quote holds other tags",
         PostgreSql,
         "$fn$ $$ x $$ $fn$ y",
         {"string:$fn$ $$ x $$ $fn$", "code: y"}},
        {"a dollar after a name and a parameter are code",
         PostgreSql,
         "a$b$ + $1",
         {"code:a$b$ + $1"}},
        {"unclosed dollar quote", PostgreSql, "$q$ abc", {"string:$q$ abc(open)"}},
        {"dollar quotes are code elsewhere",
         Standard,
         "$$ 'a' $$",
         {"code:$$ ", "string:'a'", "code: $$"}},
        {"nested block comments in PostgreSQL",
         PostgreSql,
         "/* a /* b */ c */ d",
         {"block:/* a /* b */ c */", "code: d"}},
        {"block comments do not nest elsewhere",
         Standard,
         "/* a /* b */ c */ d",
         {"block:/* a /* b */", "code: c */ d"}},
        {"unclosed nested comment", PostgreSql, "/* /* */", {"block:/* /* */(open)"}},
        {"# comments a MySQL line up to its break",
         MySql,
         "a # it's `b`\r\nc#d",
         {"code:a ", "line:# it's `b`", "code:\r\nc", "line:#d"}},
        {"a # inside a MySQL string, name or comment opens nothing",
         MySql,
         "'#1' `#2` /* #3 */ -- #4",
         {"string:'#1'", "code: ", "name:`#2`", "code: ", "block:/* #3 */",
          "code: ", "line:-- #4"}},
        {"# at the end of a MySQL text", MySql, "a #", {"code:a ", "line:#"}},
        {"# is code elsewhere", Standard, "a # 'b'", {"code:a # ", "string:'b'"}},
        {"# is code in PostgreSQL", PostgreSql, "a # b", {"code:a # b"}},
        {"# is code in SQL Server names", SqlServer, "#tmp x", {"code:#tmp x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Pieces(c.text, c.dialect), c.expected);
    }
}

TEST(SqlLexer, ExecutableCodeLiesBetweenTheVersionAndTheClose) {
    const std::string text = "/*!40101 SET x */ /*!y*/";
    TSqlLexer lexer(text, 0, TSqlDialect::MySql);
    std::vector<std::string> code;
    TSqlPiece piece{};
    while (lexer.Next(piece))
        if (piece.Executable) {
            // ExecutableCode sets both offsets, counted from the start of the whole text and not
            // of the piece, so the cut below is made from text.
            size_t begin = 0, end = 0;
            ExecutableCode(text, piece, begin, end);
            code.push_back(text.substr(begin, end - begin));
        }
    EXPECT_EQ(code, (std::vector<std::string>{" SET x ", "y"}));
}

// Content is cut out, not unescaped: 'a''b' gives a''b with both quotes. Code has no delimiters
// and comes back whole, as the two blanks show, and the unclosed name at the end loses just its
// opening quote.
TEST(SqlLexer, PieceContentDropsTheDelimiters) {
    const std::string text = "'a''b' [c] \"d";
    TSqlLexer lexer(text);
    std::vector<std::string> contents;
    TSqlPiece piece{};
    while (lexer.Next(piece))
        contents.emplace_back(PieceContent(text, piece));
    EXPECT_EQ(contents, (std::vector<std::string>{"a''b", " ", "c", " ", "d"}));
    // The delimiter here is the whole $tag$, five bytes at each end. The blanks around body are
    // content and stay.
    const std::string dollar = "$tag$ body $tag$";
    TSqlLexer dollarLexer(dollar, 0, TSqlDialect::PostgreSql);
    // Ends the test if there is no piece, as piece was last used for the other text and its
    // offsets would mean nothing in this one.
    ASSERT_TRUE(dollarLexer.Next(piece));
    EXPECT_EQ(PieceContent(dollar, piece), " body ");
}

} // namespace
