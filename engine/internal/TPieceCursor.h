// Internal to the engine; elsewhere include engine/NameConversion.h.
// Where the conversion puts a comment, read from the pieces of the text (code, string literals,
// quoted names, comments): never inside a string literal, a quoted name or a block comment, but
// right after that piece and after the conversion comments that already stand there; never
// between the two dashes that open a line comment, but before them.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/SqlLexer.h"

// The pieces of a text, asked for at positions that mostly grow: it reads on from the last answer
// and keeps the last few pieces for a question a little behind. A question further back is read
// by a second reader from a mark the first one passed, so that questions that go back and forth
// between two places (a window's edges far apart) never make either reader start again.
class TPieceCursor {
public:
    TPieceCursor(std::string_view text, TSqlDialect dialect);

    // The piece that holds text[at]; at < text size.
    const TSqlPiece& Holding(size_t at);
    // The piece other than code that holds `at` past its first byte, or nullptr.
    const TSqlPiece* Inside(size_t at);

private:
    // One lexer and the last pieces it read.
    struct TReader {
        explicit TReader(TSqlLexer lexer) : Lexer(lexer) {}
        TSqlLexer Lexer;
        static constexpr size_t kKept = 16;
        TSqlPiece Recent[kKept]; // Recent[Count % kKept] the newest
        size_t Count = 0;

        const TSqlPiece& Newest() const { return Recent[Count % kKept]; }
        // The kept piece that holds `at`; nullptr when `at` lies before the oldest kept piece.
        const TSqlPiece* Find(size_t at) const;
    };
    const TSqlPiece& ReadOn(TReader& reader, size_t at, bool marking);

    std::string_view text_;
    TSqlDialect dialect_;
    TReader front_;             // never goes back
    TReader back_;              // for questions behind what the front keeps
    std::vector<size_t> marks_; // piece starts, one every kMarkDistance bytes or so
};

// The specified place of the comment for a name that ends at `nameEnd`: after the character that
// follows it, or before that character when it breaks the line.
size_t SpecifiedCommentPlace(std::string_view text, size_t nameEnd);

// Whether a comment meant for `place` (within `piece`, or at the end of the text after a piece
// left open) must move: past the piece, or for a line comment before its dashes.
bool MovesComment(const TSqlPiece& piece, size_t place);

// Where a conversion comment starting at `at` ends, or npos when `at` holds none.
size_t ConversionCommentEndAt(std::string_view text, size_t at);

// Whether the byte takes part in how a script is cut into pieces (a quote, a comment's or a
// piece's delimiter, a line break): a replacement made of other bytes keeps every piece as it is.
bool IsLexicalByte(char c);
