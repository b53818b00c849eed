// The conversion done the slow, obvious way: an editor buffer driven step by step, one search per
// replacement, with the mended rules: an entry whose value equals its key without regard to case,
// or whose key is empty or blanks alone, is skipped; an occurrence overlapping a conversion comment
// of the current text is passed over; with strings kept, so is one overlapping a string literal;
// and the comment never lands inside a string literal, a quoted name or a block comment (nor
// between the two dashes that open a line comment): the whole current text is read again before
// every comment is placed. The fast ConvertNames must give the same bytes and caret.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/NameConversion.h"
#include "engine/SqlLexer.h"
#include "platform/AsciiText.h"

namespace reference {

// The few editor operations the conversion uses, on a plain string.
class TBuffer {
public:
    explicit TBuffer(std::string text) : text_(std::move(text)) {}

    const std::string& WholeText() const { return text_; }
    // First occurrence of s starting at or after from, letters compared without case.
    long Find(const std::string& s, size_t from) const {
        for (size_t i = from; i + s.size() <= text_.size(); ++i)
            if (AsciiEqualsIgnoreCase(std::string_view(text_).substr(i, s.size()), s))
                return long(i);
        return -1;
    }
    void SetSelStart(size_t p) {
        selStart_ = p;
        selLength_ = 0;
    }
    void SetSelLength(size_t n) { selLength_ = std::min(n, text_.size() - selStart_); }
    size_t GetSelStart() const { return selStart_; }
    std::string SelText() const { return text_.substr(selStart_, selLength_); }
    void ReplaceSel(const std::string& s) {
        text_.replace(selStart_, selLength_, s);
        selStart_ += s.size();
        selLength_ = 0;
    }

private:
    std::string text_;
    size_t selStart_ = 0;
    size_t selLength_ = 0;
};

inline const std::string kCommentOpen = " /* shortened from - ";

// The comment the conversion leaves after a name it replaced.
inline std::string Comment(const std::string& replaced) {
    return kCommentOpen + replaced + " */";
}

// Where the conversion comment that opens at `open` ends: after the next "*/", or the end of the
// text.
inline size_t CommentEndFrom(const std::string& text, size_t open) {
    const size_t close = text.find("*/", open + 3);
    return close == std::string::npos ? text.size() : close + 2;
}

// Whether text[b, b + n) overlaps a conversion comment: from "/* shortened from - " up to and
// including the next "*/", or to the end of the text.
inline bool OverlapsComment(const std::string& text, size_t b, size_t n) {
    const std::string start = kCommentOpen.substr(1);
    for (size_t open = text.find(start); open != std::string::npos && open < b + n;) {
        const size_t end = CommentEndFrom(text, open);
        if (end > b)
            return true;
        open = text.find(start, end);
    }
    return false;
}

// Whether text[b, b + n) overlaps a string literal, the text read from its start.
inline bool OverlapsString(const std::string& text, size_t b, size_t n, TSqlDialect dialect) {
    TSqlLexer lexer(text, 0, dialect);
    for (TSqlPiece piece; lexer.Next(piece) && piece.Begin < b + n;)
        if (piece.Kind == TSqlPieceKind::String && piece.End > b)
            return true;
    return false;
}

// Where a comment meant for `place` goes: `place` itself when it lies in code or inside a line
// comment (after MySQL's "#" too); one byte before it when it would split the dashes that open a
// line comment (the comment then goes before the dashes, as it goes before a line break);
// otherwise after the piece that holds it, and after the conversion comments that stand right
// there already.
inline size_t CommentPlace(const std::string& text, size_t place, TSqlDialect dialect) {
    TSqlLexer lexer(text, 0, dialect);
    TSqlPiece piece{TSqlPieceKind::Code, 0, 0};
    for (TSqlPiece next; lexer.Next(next);)
        if (next.End > place) {
            piece = next;
            break;
        }
    if (piece.Begin >= place || piece.End <= place)
        return place;
    if (piece.Kind == TSqlPieceKind::LineComment)
        return place == piece.Begin + 1 && text.compare(piece.Begin, 2, "--") == 0 ? place - 1
                                                                                   : place;
    const bool moves = piece.Kind == TSqlPieceKind::String ||
                       piece.Kind == TSqlPieceKind::QuotedName ||
                       piece.Kind == TSqlPieceKind::BlockComment;
    if (!moves)
        return place;
    size_t at = piece.End;
    while (text.compare(at, kCommentOpen.size(), kCommentOpen) == 0)
        at = CommentEndFrom(text, at + 1);
    return at;
}

inline TConversionResult ConvertNames(const std::string& text,
                                      const std::vector<std::pair<std::string, std::string>>& table,
                                      size_t caret, const TReadRules& rules = {}) {
    TBuffer buffer(text);
    bool changed = false;
    for (const auto& [key, value] : table) {
        // A key of blanks alone (which an INI file cannot hold) would meet the blank that opens
        // each comment moved past the search, without end.
        if (key.find_first_not_of(' ') == std::string::npos || AsciiEqualsIgnoreCase(key, value))
            continue;
        size_t p = 0;
        for (;;) {
            long found = buffer.Find(key, p);
            if (found < 0)
                break;
            if (OverlapsComment(buffer.WholeText(), size_t(found), key.size()) ||
                (rules.KeepStrings &&
                 OverlapsString(buffer.WholeText(), size_t(found), key.size(), rules.Dialect))) {
                p = size_t(found) + 1;
                continue;
            }
            buffer.SetSelStart(size_t(found));
            buffer.SetSelLength(key.size());
            std::string replaced = buffer.SelText();
            std::string comment = Comment(replaced);
            buffer.ReplaceSel(value);
            buffer.SetSelLength(1);
            std::string next = buffer.SelText();
            const size_t afterValue = buffer.GetSelStart();
            const bool lineBreak = next == "\r" || next == "\n";
            // The specified place: after the next character, or before it when it breaks the line.
            const size_t place = lineBreak ? afterValue : afterValue + next.size();
            // A comment that holds "*/" ends early; moved ahead of the search, its rest would be
            // searched again without end: it stays at its specified place.
            const size_t at = key.find("*/") != std::string::npos
                                  ? place
                                  : CommentPlace(buffer.WholeText(), place, rules.Dialect);
            if (at == afterValue && !next.empty()) {
                buffer.ReplaceSel(comment + next);
                caret = buffer.GetSelStart() - 1;
            } else if (at == place) {
                buffer.ReplaceSel(next + comment);
                caret = buffer.GetSelStart();
            } else {
                buffer.SetSelStart(at);
                buffer.ReplaceSel(comment);
                caret = buffer.GetSelStart();
                // The search goes on after the name's next character, as it would have.
                buffer.SetSelStart(afterValue + next.size());
            }
            changed = true;
            p = buffer.GetSelStart();
        }
    }
    return {buffer.WholeText(), caret, changed};
}

} // namespace reference
