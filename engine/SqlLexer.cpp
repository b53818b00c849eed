#include "engine/SqlLexer.h"

#include <cstdint>

#include "engine/internal/NameRuns.h"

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
    return ForEachNameRunInCode(text_, from, text_.size(), [](size_t, size_t) {});
}

size_t TSqlLexer::QuotedEnd(size_t from, char close, bool& closed) const {
    // A doubled delimiter stands for one inside the piece.
    const size_t end = ForEachNameRunInQuoted(text_, from, close, [](size_t, size_t) {});
    closed = end < text_.size();
    return closed ? end + 1 : end;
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
