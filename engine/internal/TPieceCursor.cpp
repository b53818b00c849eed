#include "engine/internal/TPieceCursor.h"

#include <algorithm>

#include "engine/internal/ConversionOutput.h"

namespace {

// A question this far behind the newest piece is rare (a window that grew back): reading again
// from the last mark before it costs at most this much.
constexpr size_t kMarkDistance = size_t{64} << 10;

} // namespace

TPieceCursor::TPieceCursor(std::string_view text, TSqlDialect dialect)
    : text_(text), dialect_(dialect), front_(TSqlLexer(text, 0, dialect)),
      back_(TSqlLexer(text, 0, dialect)) {}

const TSqlPiece* TPieceCursor::TReader::Find(size_t at) const {
    if (Count == 0)
        return nullptr;
    const size_t oldest = Count > kKept - 1 ? Count - (kKept - 1) : 1;
    if (at < Recent[oldest % kKept].Begin)
        return nullptr;
    for (size_t i = Count; i >= oldest; --i)
        if (Recent[i % kKept].Begin <= at)
            return at < Recent[i % kKept].End ? &Recent[i % kKept] : nullptr;
    return nullptr;
}

// Reads on until the newest piece holds `at` (or the text ends).
const TSqlPiece& TPieceCursor::ReadOn(TReader& reader, size_t at, bool marking) {
    while (reader.Count == 0 || reader.Newest().End <= at) {
        TSqlPiece piece;
        if (!reader.Lexer.Next(piece))
            break;
        if (marking && (marks_.empty() || piece.Begin >= marks_.back() + kMarkDistance))
            marks_.push_back(piece.Begin);
        reader.Recent[++reader.Count % TReader::kKept] = piece;
    }
    return reader.Newest();
}

const TSqlPiece& TPieceCursor::Holding(size_t at) {
    if (const TSqlPiece* kept = front_.Find(at))
        return *kept;
    const bool behind = front_.Count > 0 && at < front_.Newest().Begin;
    if (!behind)
        return ReadOn(front_, at, true);
    if (const TSqlPiece* kept = back_.Find(at))
        return *kept;
    // The back reader reads on while it is short of `at` by less than a mark's distance.
    if (back_.Count == 0 || at < back_.Newest().Begin || at >= back_.Newest().End + kMarkDistance) {
        auto mark = std::upper_bound(marks_.begin(), marks_.end(), at);
        back_.Lexer = TSqlLexer(text_, mark == marks_.begin() ? 0 : *std::prev(mark), dialect_);
        back_.Count = 0;
    }
    return ReadOn(back_, at, false);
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
