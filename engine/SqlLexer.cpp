#include "engine/SqlLexer.h"

#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The bytes that may open a piece other than code; '-' and '/' only with their second byte.
constexpr bool MayOpenPiece(char c) {
    return c == '\'' || c == '"' || c == '[' || c == '-' || c == '/';
}

#ifdef __SSE2__
// Bit i set where p[i] may open a piece, for 16 bytes.
uint32_t OpenerMask(const char* p) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    auto is = [&](char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(
        _mm_or_si128(_mm_or_si128(is('\''), is('"')), _mm_or_si128(is('['), is('-'))), is('/'))));
}
#endif

} // namespace

bool TSqlLexer::Next(TSqlPiece& piece) {
    const size_t begin = position_;
    if (begin >= text_.size())
        return false;
    bool closed = true;
    const char first = text_[begin];
    const char second = begin + 1 < text_.size() ? text_[begin + 1] : '\0';
    if (first == '\'') {
        piece.Kind = TSqlPieceKind::String;
        position_ = QuotedEnd(begin + 1, '\'', closed);
    } else if (first == '"' || first == '[') {
        piece.Kind = TSqlPieceKind::QuotedName;
        position_ = QuotedEnd(begin + 1, first == '"' ? '"' : ']', closed);
    } else if (first == '-' && second == '-') {
        piece.Kind = TSqlPieceKind::LineComment;
        position_ = LineCommentEnd(begin + 2);
    } else if (first == '/' && second == '*') {
        piece.Kind = TSqlPieceKind::BlockComment;
        position_ = BlockCommentEnd(begin + 2, closed);
    } else {
        piece.Kind = TSqlPieceKind::Code;
        position_ = CodeEnd(begin + 1);
    }
    piece.Begin = begin;
    piece.End = position_;
    piece.Closed = closed;
    return true;
}

size_t TSqlLexer::CodeEnd(size_t from) const {
    const size_t size = text_.size();
    auto opensPiece = [&](size_t i) {
        const char c = text_[i];
        return c == '\'' || c == '"' || c == '[' ||
               (i + 1 < size && text_[i + 1] == (c == '-' ? '-' : '*'));
    };
    size_t i = from;
#ifdef __SSE2__
    for (; i + 16 <= size; i += 16)
        for (uint32_t mask = OpenerMask(text_.data() + i); mask != 0; mask &= mask - 1) {
            const size_t at = i + static_cast<size_t>(__builtin_ctz(mask));
            if (opensPiece(at))
                return at;
        }
#endif
    for (; i < size; ++i)
        if (MayOpenPiece(text_[i]) && opensPiece(i))
            return i;
    return size;
}

size_t TSqlLexer::QuotedEnd(size_t from, char close, bool& closed) const {
    for (size_t i = from;;) {
        const size_t found = text_.find(close, i);
        if (found == std::string_view::npos) {
            closed = false;
            return text_.size();
        }
        if (found + 1 < text_.size() && text_[found + 1] == close) {
            i = found + 2; // a doubled delimiter stands for one inside the piece
            continue;
        }
        return found + 1;
    }
}

size_t TSqlLexer::LineCommentEnd(size_t from) const {
    const size_t found = text_.find_first_of("\r\n", from);
    return found == std::string_view::npos ? text_.size() : found;
}

size_t TSqlLexer::BlockCommentEnd(size_t from, bool& closed) const {
    const size_t found = text_.find("*/", from);
    if (found == std::string_view::npos) {
        closed = false;
        return text_.size();
    }
    return found + 2;
}

std::string_view PieceContent(std::string_view text, const TSqlPiece& piece) {
    std::string_view whole = text.substr(piece.Begin, piece.End - piece.Begin);
    if (piece.Kind != TSqlPieceKind::String && piece.Kind != TSqlPieceKind::QuotedName)
        return whole;
    whole.remove_prefix(1);
    if (piece.Closed)
        whole.remove_suffix(1);
    return whole;
}
