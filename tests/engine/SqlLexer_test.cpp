#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/SqlLexer.h"

namespace {

// The pieces as "kind:text", with "(open)" for a piece the text ends inside.
std::vector<std::string> Pieces(std::string_view text) {
    static const char* const kKinds[] = {"code", "string", "name", "line", "block"};
    std::vector<std::string> pieces;
    TSqlLexer lexer(text);
    TSqlPiece piece{};
    while (lexer.Next(piece))
        pieces.push_back(std::string(kKinds[static_cast<int>(piece.Kind)]) + ":" +
                         std::string(text.substr(piece.Begin, piece.End - piece.Begin)) +
                         (piece.Closed ? "" : "(open)"));
    return pieces;
}

TEST(SqlLexer, CutsCodeStringsNamesAndComments) {
    struct {
        const char* name;
        std::string text;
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

TEST(SqlLexer, PieceContentDropsTheDelimiters) {
    const std::string text = "'a''b' [c] \"d";
    TSqlLexer lexer(text);
    std::vector<std::string> contents;
    TSqlPiece piece{};
    while (lexer.Next(piece))
        contents.emplace_back(PieceContent(text, piece));
    EXPECT_EQ(contents, (std::vector<std::string>{"a''b", " ", "c", " ", "d"}));
}

} // namespace
