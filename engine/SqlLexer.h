// A small SQL lexer: cuts a script into code, string literals, quoted names and comments, so that
// the table check and the suggestions see names where the server sees them.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/SqlDialect.h"

enum class TSqlPieceKind {
    Code,         // everything outside the pieces below
    String,       // '...' ('' for one quote inside), and what the dialect reads as a string
    QuotedName,   // "...", [...] or `...`, a doubled closing delimiter standing for one inside
    LineComment,  // -- (or MySQL's #) up to the line break (which belongs to the code after it)
    BlockComment, // /* up to and including the */ that closes it
};

struct TSqlPiece {
    TSqlPieceKind Kind;
    size_t Begin; // the first byte, opening delimiter included
    size_t End;   // one past the last byte, closing delimiter included
    // False when the text ends before the closing delimiter; the piece then runs to the end.
    bool Closed = true;
    // The length of the opening and of the closing delimiter of a string or quoted name: more
    // than 1 for a dollar-quoted string ($tag$ ... $tag$); of the opening of a line comment: 2
    // for "--", 1 for "#".
    size_t Delimiter = 1;
    // A block comment whose content the server runs as code (/*! ... */, /*!40101 ... */).
    bool Executable = false;
};

// What the reading of a script takes from its dialect.
struct TSqlSyntax {
    bool BracketNames = false;       // [name]
    bool BacktickNames = false;      // `name`
    bool DoubleQuoteStrings = false; // "text" is a string literal, not a name
    bool BackslashEscapes = false;   // \' and \\ inside every string literal
    bool EscapeStrings = false;      // E'...' strings take backslash escapes
    bool DollarQuotes = false;       // $$ ... $$ and $tag$ ... $tag$ strings
    bool NestedComments = false;     // /* /* */ */ is one comment
    bool ExecutableComments = false; // /*! ... */ holds code
    bool HashComments = false;       // # ... to the line end is a comment
};

TSqlSyntax SyntaxOf(TSqlDialect dialect);

// The length of the dollar quote "$tag$" (tag empty or a name that starts with no digit) that
// starts at text[at], or 0 when none does there: a "$" right after a name's byte belongs to the
// name.
size_t DollarQuoteLength(std::string_view text, size_t at);

// Whether a piece other than code starts at text[at]: a quote, "--", "/*", and what the dialect
// quotes with or comments with. Inline: the check asks it at every piece of a script.
inline bool OpensPiece(std::string_view text, size_t at, const TSqlSyntax& syntax) {
    switch (text[at]) {
    case '\'':
    case '"':
        return true;
    case '[':
        return syntax.BracketNames;
    case '`':
        return syntax.BacktickNames;
    case '$':
        return syntax.DollarQuotes && DollarQuoteLength(text, at) > 0;
    case '-':
        return at + 1 < text.size() && text[at + 1] == '-';
    case '/':
        return at + 1 < text.size() && text[at + 1] == '*';
    case '#':
        return syntax.HashComments;
    default:
        return false;
    }
}

// How a string literal or quoted name that opens with a one-byte quote is read.
struct TQuoting {
    TSqlPieceKind Kind;
    char Close;
    bool Backslash; // a backslash takes the byte after it into the content
};

// The quoting that the quote at text[at] opens; false when that byte opens none in the dialect
// (or is a "$").
bool QuotingAt(std::string_view text, size_t at, const TSqlSyntax& syntax, TQuoting& quoting);

// Gives the pieces of a text in order; together they cover every byte once.
// Example: "a 'b' -- c" gives Code "a ", String "'b'", Code " ", LineComment "-- c".
class TSqlLexer {
public:
    // Starts at `from`, where a piece must start; reads by the rules of `dialect`.
    explicit TSqlLexer(std::string_view text, size_t from = 0,
                       TSqlDialect dialect = TSqlDialect::Standard)
        : text_(text), position_(from), syntax_(SyntaxOf(dialect)) {}
    // Sets piece to the next piece; false at the end of the text.
    bool Next(TSqlPiece& piece);

private:
    size_t CodeEnd(size_t from) const;
    size_t QuotedEnd(size_t from, const TQuoting& quoting, bool& closed) const;
    size_t DollarQuotedEnd(size_t from, size_t length, bool& closed) const;
    size_t LineCommentEnd(size_t from) const;
    size_t BlockCommentEnd(size_t from, bool nested, bool& closed) const;

    std::string_view text_;
    size_t position_;
    TSqlSyntax syntax_;
};

// The text between the delimiters of a String or QuotedName piece (doubled delimiters and
// escapes kept as they are written); for other kinds the whole piece.
std::string_view PieceContent(std::string_view text, const TSqlPiece& piece);

// Where the code inside an executable comment starts and ends: after "/*!" and the server version
// that may follow it, up to its "*/".
void ExecutableCode(std::string_view text, const TSqlPiece& piece, size_t& begin, size_t& end);
