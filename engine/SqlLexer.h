// A small SQL lexer: cuts a script into code, string literals, quoted names and comments, so that
// the table check and the suggestions see names where the server sees them.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/SqlDialect.h"

enum class TSqlPieceKind {
    Code,         // everything outside the pieces below
    String,       // '...', with '' standing for one quote inside
    QuotedName,   // "..." or [...], with "" or ]] standing for one closing delimiter inside
    LineComment,  // -- up to the line break (which belongs to the code after it)
    BlockComment, // /* up to and including the next */
};

struct TSqlPiece {
    TSqlPieceKind Kind;
    size_t Begin; // the first byte, opening delimiter included
    size_t End;   // one past the last byte, closing delimiter included
    // False when the text ends before the closing delimiter; the piece then runs to the end.
    bool Closed = true;
};

// Gives the pieces of a text in order; together they cover every byte once.
// Example: "a 'b' -- c" gives Code "a ", String "'b'", Code " ", LineComment "-- c".
class TSqlLexer {
public:
    // Starts at `from`, where a piece must start; reads by the rules of `dialect`.
    explicit TSqlLexer(std::string_view text, size_t from = 0,
                       TSqlDialect dialect = TSqlDialect::Standard)
        : text_(text), position_(from), dialect_(dialect) {}
    // Sets piece to the next piece; false at the end of the text.
    bool Next(TSqlPiece& piece);

private:
    size_t CodeEnd(size_t from) const;
    size_t QuotedEnd(size_t from, char close, bool& closed) const;
    size_t LineCommentEnd(size_t from) const;
    size_t BlockCommentEnd(size_t from, bool& closed) const;

    std::string_view text_;
    size_t position_;
    [[maybe_unused]] TSqlDialect dialect_;
};

// Whether a piece other than code starts at text[at]: a quote, a "[", "--" or "/*". Inline: the
// check asks it at every piece of a script.
inline bool OpensPiece(std::string_view text, size_t at) {
    const char c = text[at];
    if (c == '\'' || c == '"' || c == '[')
        return true;
    return (c == '-' || c == '/') && at + 1 < text.size() && text[at + 1] == (c == '-' ? '-' : '*');
}

// The text between the delimiters of a String or QuotedName piece (doubled delimiters kept as
// they are written); for other kinds the whole piece.
std::string_view PieceContent(std::string_view text, const TSqlPiece& piece);
