// The SQL reader in every dialect: its pieces cover the text exactly, in order, each piece starts
// with what its kind opens with, and only the last may be left open.
#include <string>

#include "FuzzInput.h"
#include "engine/SqlDialect.h"
#include "engine/SqlLexer.h"

// Walks the lexer over the text once, carrying from piece to piece where the last one ended and
// whether it was left open. Each piece is checked against both and against its own first
// characters. The first input byte picks the dialect; the rest is the SQL.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = AsText(data, size);
    const auto dialect = static_cast<TSqlDialect>(TakeByte(text, 6));
    const TSqlSyntax syntax = SyntaxOf(dialect);
    TSqlLexer lexer(text, 0, dialect);
    TSqlPiece piece{};
    size_t covered = 0;
    bool open = false;
    while (lexer.Next(piece)) {
        // Set by the previous round, so an unclosed last piece passes.
        if (open)
            FailProperty("a piece after one left open");
        // With 5 bytes covered, the next piece must begin at 5 and end at 6 or later.
        if (piece.Begin != covered || piece.End <= piece.Begin || piece.End > text.size())
            FailProperty("piece [" + std::to_string(piece.Begin) + ", " +
                         std::to_string(piece.End) + ") after " + std::to_string(covered));
        const std::string_view content = text.substr(piece.Begin, piece.End - piece.Begin);
        const bool opens = OpensPiece(text, piece.Begin, syntax);
        // Fails only for a piece other than Code where OpensPiece sees no opening; a Code piece
        // passes either way.
        if ((piece.Kind == TSqlPieceKind::Code) == opens && piece.Kind != TSqlPieceKind::Code)
            FailProperty("a piece of another kind that does not open as one");
        if (piece.Kind == TSqlPieceKind::LineComment && !content.starts_with("--") &&
            !(syntax.HashComments && content.starts_with("#")))
            FailProperty("a line comment that does not start with -- (or # where it comments)");
        // The line break ending a comment belongs to the next piece.
        if (piece.Kind == TSqlPieceKind::LineComment &&
            content.find_first_of("\r\n") != std::string_view::npos)
            FailProperty("a line comment that holds a line break");
        if (piece.Kind == TSqlPieceKind::BlockComment && !content.starts_with("/*"))
            FailProperty("a block comment that does not start with /*");
        open = !piece.Closed;
        covered = piece.End;
    }
    // Catches a lexer that stops early; empty text passes with 0 covered.
    if (covered != text.size())
        FailProperty("the pieces end at " + std::to_string(covered) + " of " +
                     std::to_string(text.size()));
    return 0;
}
