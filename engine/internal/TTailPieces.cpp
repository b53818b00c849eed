#include "engine/internal/TTailPieces.h"

#include <algorithm>

#include "engine/internal/NameRuns.h"
#include "engine/internal/TPieceCursor.h"

namespace {

constexpr size_t kNone = std::string::npos;

bool AnyLexicalByte(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), IsLexicalByte);
}

} // namespace

void TTailPieces::StartAt(size_t from) {
    origin_ = from;
    from_ = from;
    pieces_.clear();
    lexedSize_ = from;
    changed_ = kNone;
}

// Whether putting `with` in place of text[at, at + removed), inside `holding`, leaves every piece
// as it was, only moved: bytes that neither open, close nor break a piece, put in place of such
// bytes.
bool TTailPieces::KeepsPieces(size_t at, size_t removed, std::string_view with,
                              const TSqlPiece& holding) const {
    // Taking bytes out brings their neighbours together: "'a' 'b'" would read as one string, and
    // a backslash would escape what followed the bytes.
    if (removed == 0 || with.empty() ||
        AnyLexicalByte(std::string_view(text_).substr(at, removed)) || AnyLexicalByte(with))
        return false;
    // Name bytes between two "$" may make or unmake a dollar quote's opening or closing.
    if (syntax_.DollarQuotes) {
        const size_t before = NameRunStartBefore(text_, at);
        const size_t after = NameRunEndFrom(text_, at + removed);
        if ((before > 0 && text_[before - 1] == '$') ||
            (after < text_.size() && text_[after] == '$'))
            return false;
    }
    // "E'" takes backslash escapes when no name byte stands before the E.
    if (syntax_.EscapeStrings)
        for (size_t quote = at + removed; quote < at + removed + 2 && quote < text_.size(); ++quote)
            if (text_[quote] == '\'')
                return false;
    // The byte after "/*" tells an executable comment.
    return !(syntax_.ExecutableComments && holding.Kind == TSqlPieceKind::BlockComment &&
             at <= holding.Begin + 2);
}

void TTailPieces::Replace(size_t at, size_t removed, std::string_view with) {
    // A change where the pieces kept begin, or before: they are read again from the start.
    if (at <= from_ && from_ > origin_)
        StartAt(origin_);
    const size_t unread = std::min(changed_, lexedSize_);
    auto holding = pieces_.end();
    while (holding != pieces_.begin() && std::prev(holding)->End > at)
        --holding;
    const bool inPlace = at + removed <= unread && holding != pieces_.end() &&
                         holding->Begin <= at && at + removed <= holding->End &&
                         KeepsPieces(at, removed, with, *holding);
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
        // It ends where "--", "/*", a quote or "#" opens the next piece. That piece is read again
        // when it changed: a dollar quote's opening changed in its tag leaves code that reads on
        // from here.
        return piece.End + 2 <= changed;
    case TSqlPieceKind::String:
    case TSqlPieceKind::QuotedName:
        // A closing delimiter doubled stands for one inside; a dollar quote's never is.
        return piece.Closed && piece.End + (piece.Delimiter > 1 ? 0 : 1) <= changed;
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
    if (piece.Kind != TSqlPieceKind::Code)
        return ReadOnInside(piece, changed);
    // Each byte of code short of the two before a change is still no piece's opening, but for a
    // "$" whose tag runs on to the change.
    size_t kept = changed >= 2 ? changed - 2 : 0;
    if (syntax_.DollarQuotes) {
        const size_t tag = std::max(piece.Begin, NameRunStartBefore(text_, changed));
        if (tag > piece.Begin && text_[tag - 1] == '$')
            kept = std::min(kept, tag - 1);
    }
    if (kept <= piece.Begin)
        return piece.Begin;
    Add({TSqlPieceKind::Code, piece.Begin, kept});
    return kept;
}

// A piece left open at the old end, with nothing changed inside: its inside goes on as it was,
// read after a copy of its opening delimiter (a line comment that has found no line break yet
// counts as closed), from a little before the old end where a delimiter or an escape may have
// begun there.
size_t TTailPieces::ReadOnInside(const TSqlPiece& piece, size_t changed) {
    const bool open = !piece.Closed || piece.Kind == TSqlPieceKind::LineComment;
    if (!open || piece.End != changed)
        return piece.Begin;
    size_t opening = piece.Delimiter;
    size_t goOn = changed;
    if (piece.Kind == TSqlPieceKind::BlockComment) {
        // The copy of "/*" would lose a nested comment's depth.
        if (syntax_.NestedComments)
            return piece.Begin;
        opening = 2;
        // "*/" may begin with the byte before the old end, but never inside "/*".
        goOn = std::max(piece.Begin + opening, changed - 1);
    } else if (piece.Delimiter > 1 && piece.Kind != TSqlPieceKind::LineComment) {
        // All but the last byte of the closing "$tag$" may stand before the old end.
        goOn = std::max(piece.Begin + opening, changed - (opening - 1));
    } else if (TQuoting quoting; piece.Kind != TSqlPieceKind::LineComment &&
                                 QuotingAt(text_, piece.Begin, syntax_, quoting) &&
                                 quoting.Backslash) {
        // Backslashes pair up from the first of their run: one left over escapes the next byte.
        while (goOn > piece.Begin + opening && text_[goOn - 1] == '\\')
            --goOn;
    }
    // With the two bytes before the piece: whether "'" takes escapes ("E'") or "$" opens a dollar
    // quote looks back.
    const size_t before = std::min<size_t>(piece.Begin, 2);
    const std::string rest =
        text_.substr(piece.Begin - before, before + opening) + text_.substr(goOn);
    TSqlLexer lexer(rest, before, dialect_);
    TSqlPiece read;
    lexer.Next(read);
    TSqlPiece onward = read;
    onward.Begin = piece.Begin;
    onward.End = read.End - before - opening + goOn;
    // The copy holds the byte after "/*" only when the reading goes on right after it.
    if (goOn != piece.Begin + opening)
        onward.Executable = piece.Executable;
    Add(onward);
    return onward.End;
}

void TTailPieces::Add(const TSqlPiece& piece) {
    if (!pieces_.empty() && piece.Kind == TSqlPieceKind::Code &&
        pieces_.back().Kind == TSqlPieceKind::Code && pieces_.back().End == piece.Begin)
        pieces_.back().End = piece.End;
    else
        pieces_.push_back(piece);
}

void TTailPieces::ReadFrom(size_t at) {
    TSqlLexer lexer(text_, at, dialect_);
    for (TSqlPiece piece; lexer.Next(piece);)
        Add(piece);
    lexedSize_ = text_.size();
    changed_ = kNone;
    if (pieces_.size() > 2 * kKeptPieces) {
        pieces_.erase(pieces_.begin(), pieces_.end() - static_cast<std::ptrdiff_t>(kKeptPieces));
        from_ = pieces_.front().Begin;
    }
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
