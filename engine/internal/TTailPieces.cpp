#include "engine/internal/TTailPieces.h"

#include <algorithm>

#include "engine/internal/TPieceCursor.h"

namespace {

constexpr size_t kNone = std::string::npos;

bool AnyLexicalByte(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), IsLexicalByte);
}

} // namespace

void TTailPieces::StartAt(size_t from) {
    from_ = from;
    pieces_.clear();
    lexedSize_ = from;
    changed_ = kNone;
}

void TTailPieces::Replace(size_t at, size_t removed, std::string_view with) {
    const size_t unread = std::min(changed_, lexedSize_);
    // Bytes that neither open, close nor break a piece, put in place of such bytes inside one
    // piece, leave every piece as it was, only moved.
    auto holding = pieces_.end();
    while (holding != pieces_.begin() && std::prev(holding)->End > at)
        --holding;
    const bool inPlace = removed > 0 && at + removed <= unread && holding != pieces_.end() &&
                         holding->Begin <= at && at + removed <= holding->End &&
                         !AnyLexicalByte(std::string_view(text_).substr(at, removed)) &&
                         !AnyLexicalByte(with);
    text_.replace(at, removed, with);
    if (!inPlace) {
        changed_ = std::min(changed_, at);
        return;
    }
    const auto moved = [&](size_t offset) { return offset - removed + with.size(); };
    holding->End = moved(holding->End);
    for (auto later = std::next(holding); later != pieces_.end(); ++later) {
        later->Begin = moved(later->Begin);
        later->End = moved(later->End);
    }
    lexedSize_ = moved(lexedSize_);
    if (changed_ != kNone)
        changed_ = moved(changed_);
}

// Whether `piece` reads the same when every byte from `changed` on may differ.
bool TTailPieces::Settled(const TSqlPiece& piece, size_t changed) const {
    switch (piece.Kind) {
    case TSqlPieceKind::Code:
        // It ends where "--", "/*" or a quote opens the next piece.
        return piece.End + 2 <= changed;
    case TSqlPieceKind::String:
    case TSqlPieceKind::QuotedName:
        // A closing delimiter doubled stands for one inside.
        return piece.Closed && piece.End + 1 <= changed;
    case TSqlPieceKind::LineComment:
        return piece.End + 1 <= changed;
    case TSqlPieceKind::BlockComment:
        return piece.Closed && piece.End <= changed;
    }
    return false;
}

// Reads `piece`, which no longer reads as it did from `changed` on, again as far as it can be
// taken on from where it stood, and returns where the reading goes on; `from_` when it cannot.
size_t TTailPieces::ReadOnFrom(const TSqlPiece& piece, size_t changed) {
    if (piece.Kind == TSqlPieceKind::Code) {
        // Each byte of code short of the two before a change is still no piece's opening.
        if (changed >= piece.Begin + 3) {
            Add({TSqlPieceKind::Code, piece.Begin, changed - 2});
            return changed - 2;
        }
        return piece.Begin;
    }
    // A piece left open at the old end, with nothing changed inside: its inside goes on as it
    // was, read after a copy of its opening delimiter.
    // (a line comment that has found no line break yet counts as closed).
    if ((piece.Closed && piece.Kind != TSqlPieceKind::LineComment) || piece.End != changed)
        return piece.Begin;
    const size_t opening =
        piece.Kind == TSqlPieceKind::LineComment || piece.Kind == TSqlPieceKind::BlockComment ? 2
                                                                                              : 1;
    // "*/" may begin with the byte before the old end, but never inside "/*".
    const size_t goOn = piece.Kind == TSqlPieceKind::BlockComment
                            ? std::max(piece.Begin + opening, changed - 1)
                            : changed;
    const std::string rest = text_.substr(piece.Begin, opening) + text_.substr(goOn);
    TSqlLexer lexer(rest);
    TSqlPiece read;
    lexer.Next(read);
    const size_t end = read.End - opening + goOn;
    Add({piece.Kind, piece.Begin, end, read.Closed});
    return end;
}

void TTailPieces::Add(const TSqlPiece& piece) {
    if (!pieces_.empty() && piece.Kind == TSqlPieceKind::Code &&
        pieces_.back().Kind == TSqlPieceKind::Code && pieces_.back().End == piece.Begin)
        pieces_.back().End = piece.End;
    else
        pieces_.push_back(piece);
}

void TTailPieces::ReadFrom(size_t at) {
    TSqlLexer lexer(text_, at);
    for (TSqlPiece piece; lexer.Next(piece);)
        Add(piece);
    lexedSize_ = text_.size();
    changed_ = kNone;
}

const TSqlPiece& TTailPieces::Last() {
    if (changed_ != kNone || lexedSize_ != text_.size()) {
        const size_t changed = std::min(changed_, lexedSize_);
        // A piece that reads the same has only such pieces before it.
        size_t at = from_;
        bool unsettled = false;
        TSqlPiece first{};
        while (!pieces_.empty() && !Settled(pieces_.back(), changed)) {
            first = pieces_.back();
            unsettled = true;
            pieces_.pop_back();
        }
        if (unsettled)
            at = ReadOnFrom(first, changed);
        else if (!pieces_.empty())
            at = pieces_.back().End;
        ReadFrom(at);
    }
    if (pieces_.empty()) {
        empty_ = {TSqlPieceKind::Code, from_, from_};
        return empty_;
    }
    return pieces_.back();
}
