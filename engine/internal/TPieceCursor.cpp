#include "engine/internal/TPieceCursor.h"

#include <algorithm>

#include "engine/internal/ConversionOutput.h"

namespace {

// A question this far behind the newest piece is rare (a window that grew back): reading again
// from the last mark before it costs at most this much.
constexpr size_t MarkDistance = size_t{64} << 10;

} // namespace

TPieceCursor::TPieceCursor(std::string_view text, TSqlDialect dialect)
    : text_(text), dialect_(dialect), lexer_(text, 0, dialect) {
    ReadFrom(0);
}

void TPieceCursor::ReadFrom(size_t from) {
    lexer_ = TSqlLexer(text_, from, dialect_);
    count_ = 0;
    ReadNext();
}

bool TPieceCursor::ReadNext() {
    TSqlPiece piece;
    if (!lexer_.Next(piece))
        return false;
    if (marks_.empty() || piece.Begin >= marks_.back() + MarkDistance)
        marks_.push_back(piece.Begin);
    recent_[++count_ % Kept] = piece;
    return true;
}

const TSqlPiece& TPieceCursor::Holding(size_t at) {
    if (count_ > 0) {
        const size_t oldest = count_ > Kept - 1 ? count_ - (Kept - 1) : 1;
        if (at >= recent_[oldest % Kept].Begin) {
            for (size_t i = count_; i >= oldest; --i)
                if (recent_[i % Kept].Begin <= at) {
                    if (at < recent_[i % Kept].End)
                        return recent_[i % Kept];
                    break;
                }
        } else {
            auto mark = std::upper_bound(marks_.begin(), marks_.end(), at);
            ReadFrom(mark == marks_.begin() ? 0 : *std::prev(mark));
        }
    }
    while (count_ == 0 || recent_[count_ % Kept].End <= at)
        if (!ReadNext())
            break;
    return recent_[count_ % Kept];
}

const TSqlPiece* TPieceCursor::Inside(size_t at) {
    if (at >= text_.size())
        return nullptr;
    const TSqlPiece& piece = Holding(at);
    return piece.Kind != TSqlPieceKind::Code && piece.Begin < at ? &piece : nullptr;
}

size_t SpecifiedCommentPlace(std::string_view text, size_t nameEnd) {
    return nameEnd < text.size() && !IsLineBreak(text[nameEnd]) ? nameEnd + 1 : nameEnd;
}

bool MovesComment(const TSqlPiece& piece, size_t place) {
    switch (piece.Kind) {
    case TSqlPieceKind::String:
    case TSqlPieceKind::QuotedName:
    case TSqlPieceKind::BlockComment:
        // A piece left open holds whatever is written after it too.
        return piece.Begin < place && (place < piece.End || !piece.Closed);
    case TSqlPieceKind::LineComment:
        // Between its two dashes the comment would turn the line comment into code; a "#" is
        // one byte.
        return piece.Begin < place && place < piece.Begin + piece.Delimiter && place < piece.End;
    case TSqlPieceKind::Code:
        break;
    }
    return false;
}

size_t ConversionCommentEndAt(std::string_view text, size_t at) {
    if (text.compare(at, kCommentOpen.size(), kCommentOpen) != 0)
        return std::string_view::npos;
    const size_t close = text.find(kCommentClose.substr(1), at + kCommentOpen.size());
    return close == std::string_view::npos ? text.size() : close + 2;
}

bool IsLexicalByte(char c) {
    switch (c) {
    case '\'':
    case '"':
    case '`':
    case '[':
    case ']':
    case '-':
    case '/':
    case '*':
    case '$':
    case '\\':
    case '#':
    case '\r':
    case '\n':
        return true;
    default:
        return false;
    }
}
