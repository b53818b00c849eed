// The restore done the plain way: before each comment is undone, the whole restored text so far is
// read again by the dialect's rules from its start (or from the last comment kept) to find the
// piece that ends it, the table's and the learned short names are looked up entry by entry, and a
// short name inside a piece is searched for back to the start of the text. The fast RestoreNames
// must give the same text, count and report.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/NameRestore.h"
#include "engine/SqlLexer.h"

namespace reference {

namespace detail {

inline constexpr std::string_view kCommentStart = "/* shortened from - ";
inline constexpr std::string_view kCommentEnd = " */";
inline constexpr size_t kNone = std::string_view::npos;

using TTable = std::vector<std::pair<std::string, std::string>>;

inline bool IsNameByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
           u == '$' || u >= 128;
}

inline bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

inline char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

// A text for a report line: at most 60 bytes of it.
inline std::string Shown(std::string_view text) {
    return text.size() <= 60 ? std::string(text) : std::string(text.substr(0, 57)) + "...";
}

// The conversion puts the comment after the one character that follows the short name, or right
// after the short name when a line break or the end of the text follows; `text` is the restored
// text so far without the comment's blank, `after` tells what follows the comment.
struct TShortEnds {
    size_t BeforeBreak = kNone; // the short name ends the text
    size_t BeforeNext = kNone;  // one character follows the short name
};

inline TShortEnds PossibleEnds(const std::string& text, size_t floor, bool breakFollows) {
    TShortEnds ends;
    if (breakFollows)
        ends.BeforeBreak = text.size();
    if (text.size() > floor && !IsLineBreak(text.back()))
        ends.BeforeNext = text.size() - 1;
    return ends;
}

// The string literal, quoted name or block comment that ends the text, where the conversion puts
// the comments of the names inside it (and of a name whose next character opens it); one left
// open counts only when its comments end the text.
inline bool EndingPiece(const std::string& text, size_t floor, bool atTextEnd, TSqlDialect dialect,
                        TSqlPiece& found) {
    TSqlLexer lexer(text, floor, dialect);
    TSqlPiece piece{TSqlPieceKind::Code, floor, floor};
    for (TSqlPiece next; lexer.Next(next);)
        piece = next;
    const bool moves = piece.Kind == TSqlPieceKind::String ||
                       piece.Kind == TSqlPieceKind::QuotedName ||
                       piece.Kind == TSqlPieceKind::BlockComment;
    if (!moves || piece.End != text.size() || (!piece.Closed && !atTextEnd))
        return false;
    found = piece;
    return true;
}

// Whether text[at, at + size) lies inside an occurrence of a longer one of `hiding`.
inline bool Hidden(const std::string& text, size_t at, size_t size,
                   const std::vector<std::string_view>& hiding) {
    for (const std::string_view longer : hiding)
        if (longer.size() > size)
            for (size_t from = at + size >= longer.size() ? at + size - longer.size() : 0;
                 from <= at; ++from)
                if (text.compare(from, longer.size(), longer) == 0)
                    return true;
    return false;
}

// Where the last occurrence of the first of `shorts` (in the table's order) that has one ending
// inside `piece` (or right before it) begins, or kNone; an occurrence inside one of the short
// names `hiding` (of comments not undone yet) is not it.
inline size_t LastInPiece(const std::string& text, size_t floor, const TSqlPiece& piece,
                          const std::vector<std::string_view>& shorts,
                          const std::vector<std::string_view>& hiding, size_t& end) {
    for (const std::string_view value : shorts) {
        if (value.empty() || value.size() > piece.End)
            continue;
        for (size_t at = text.rfind(value, piece.End - value.size());
             at != kNone && at >= floor && at + value.size() >= piece.Begin;
             at = at == 0 ? kNone : text.rfind(value, at - 1))
            if (!Hidden(text, at, value.size(), hiding)) {
                end = at + value.size();
                return at;
            }
    }
    return kNone;
}

// Where the last run of name bytes that ends inside `piece` (or right before it) begins, or kNone.
inline size_t LastWordInPiece(const std::string& text, size_t floor, const TSqlPiece& piece,
                              size_t& end) {
    size_t stop = piece.End;
    while (stop > floor && stop >= piece.Begin && !IsNameByte(text[stop - 1]))
        --stop;
    if (stop == floor || stop < piece.Begin || !IsNameByte(text[stop - 1]))
        return kNone;
    size_t start = stop;
    while (start > floor && IsNameByte(text[start - 1]))
        --start;
    end = stop;
    return start;
}

// Where the short name begins, or kNone: the first of the table's short names for `name` that
// ends at one of the possible ends (the end before a line break first).
inline size_t TableStart(const std::string& text, size_t floor, const TShortEnds& ends,
                         const std::vector<std::string_view>& shorts, size_t& end) {
    for (const size_t candidate : {ends.BeforeBreak, ends.BeforeNext}) {
        if (candidate == kNone)
            continue;
        for (const std::string_view value : shorts)
            if (candidate - floor >= value.size() &&
                std::string_view(text).substr(candidate - value.size(), value.size()) == value) {
                end = candidate;
                return candidate - value.size();
            }
    }
    return kNone;
}

// Where the run of name bytes that ends at one of the possible ends begins, or kNone.
inline size_t WordStart(const std::string& text, size_t floor, const TShortEnds& ends,
                        size_t& end) {
    for (const size_t candidate : {ends.BeforeBreak, ends.BeforeNext}) {
        if (candidate == kNone || candidate == floor || !IsNameByte(text[candidate - 1]))
            continue;
        size_t start = candidate;
        while (start > floor && IsNameByte(text[start - 1]))
            --start;
        end = candidate;
        return start;
    }
    return kNone;
}

// Line and column (1-based) of each offset of `at` (ascending) in text; CR LF, CR and LF end a
// line.
inline std::vector<std::pair<size_t, size_t>> Positions(std::string_view text,
                                                        const std::vector<size_t>& at) {
    std::vector<std::pair<size_t, size_t>> positions;
    size_t line = 1, lineStart = 0, i = 0;
    for (const size_t offset : at) {
        for (; i < offset; ++i)
            if (text[i] == '\n' ||
                (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
                ++line;
                lineStart = i + 1;
            }
        positions.emplace_back(line, offset - lineStart + 1);
    }
    return positions;
}

// The table's short names for `name`.
inline std::vector<std::string_view>
ShortsOf(std::string_view name, const std::vector<std::pair<std::string, std::string>>& table) {
    std::vector<std::string_view> shorts;
    for (const auto& [key, value] : table)
        if (!key.empty() && EqualsIgnoringCase(key, name) && !EqualsIgnoringCase(key, value))
            shorts.push_back(value);
    return shorts;
}

// Puts `name` back in place of the short name a comment for it stands for at the end of `out`
// (with `inPiece`, inside the piece that ends there too); false, with the reason, when no short
// name stands there.
inline bool RestoreOne(std::string& out, size_t floor, std::string_view name, bool breakFollows,
                       bool inPiece, bool atTextEnd, TSqlDialect dialect, const TTable& table,
                       TTable& learned, const std::vector<std::string_view>& hiding,
                       std::string& why) {
    const TShortEnds ends = PossibleEnds(out, floor, breakFollows);
    const std::vector<std::string_view> shorts = ShortsOf(name, table);
    size_t shortEnd = kNone;
    TSqlPiece piece;
    const bool afterPiece = EndingPiece(out, floor, atTextEnd, dialect, piece);
    size_t start = kNone;
    // Every comment of a name inside a piece left open goes to the end of the text, in order.
    if (!afterPiece || piece.Closed)
        start = shorts.empty() ? WordStart(out, floor, ends, shortEnd)
                               : TableStart(out, floor, ends, shorts, shortEnd);
    if (start == kNone && inPiece && afterPiece) {
        const std::vector<std::string_view> seen = ShortsOf(name, learned);
        if (!shorts.empty())
            start = LastInPiece(out, floor, piece, shorts, hiding, shortEnd);
        else if (!seen.empty())
            start = LastInPiece(out, floor, piece, seen, hiding, shortEnd);
        else
            start = LastWordInPiece(out, floor, piece, shortEnd);
    }
    if (start != kNone) {
        // Without the table, the short names read where they show are the best guide to the
        // ones inside pieces.
        if (shorts.empty())
            learned.emplace_back(std::string(name), out.substr(start, shortEnd - start));
        out.replace(start, shortEnd - start, name);
        return true;
    }
    why = shorts.empty() ? "no short name before the comment for " + Shown(name)
                         : "the table's short name " + Shown(shorts.front()) + " for " +
                               Shown(name) + " is not before the comment: edited since?";
    return false;
}

// A conversion comment of this program's form in `text` that opens at `open` ("/*"): its end and
// its name, or false.
inline bool ReadComment(std::string_view text, size_t open, size_t& end, std::string_view& name) {
    const size_t close = text.find("*/", open + kCommentStart.size());
    end = close == kNone ? text.size() : close + 2;
    const size_t nameBegin = open + kCommentStart.size();
    if (close == kNone || close <= nameBegin || text[close - 1] != ' ')
        return false;
    name = text.substr(nameBegin, close - 1 - nameBegin);
    return true;
}

} // namespace detail

inline TRestoreResult RestoreNames(std::string_view text,
                                   const std::vector<std::pair<std::string, std::string>>& table,
                                   TSqlDialect dialect) {
    using namespace detail;
    TRestoreResult result;
    std::string& out = result.Text;
    out.reserve(text.size());
    std::vector<size_t> keptAt;
    std::vector<std::string> keptWhy;
    // Nothing before floor belongs to a short name: it ends a comment that was kept.
    size_t floor = 0;
    TTable learned;
    size_t pos = 0;
    for (size_t open; (open = text.find(kCommentStart, pos)) != kNone;) {
        out.append(text.substr(pos, open - pos));
        size_t end = kNone;
        std::string_view name;
        if (!ReadComment(text, open, end, name) || out.size() <= floor || out.back() != ' ') {
            pos = end;
            keptAt.push_back(out.size());
            keptWhy.push_back("is no comment this program writes: " +
                              Shown(text.substr(open, end - open)));
            out.append(text.substr(open, end - open));
            floor = out.size();
            continue;
        }
        // The comments that follow one another, each with its blank, may stand where the conversion
        // stacked them after a piece in the order it wrote them: the last one written is undone
        // first, as a later comment may record a name that an earlier one's short name became. A
        // comment whose short name a later one still hides (the second conversion wrote it in
        // front of the first one's) is tried again once that one is undone.
        std::vector<std::pair<size_t, std::string_view>> stack{{open, name}};
        pos = end;
        for (size_t next = end + 1; pos < text.size() && text[pos] == ' ' &&
                                    text.compare(next, kCommentStart.size(), kCommentStart) == 0 &&
                                    ReadComment(text, next, end, name);
             next = end + 1) {
            stack.emplace_back(next, name);
            pos = end;
        }
        out.pop_back();
        const bool breakFollows =
            pos == text.size() || IsLineBreak(text[pos]) || text.compare(pos, 2, "--") == 0;
        std::vector<std::string> why(stack.size());
        std::vector<bool> restored(stack.size());
        // A name that ends right before a piece's closing delimiter has its comment after that
        // delimiter, in front of the comments stacked there already (a second conversion's in
        // front of the first one's). Its short name may still be hidden behind a later comment's:
        // it is tried again after each comment undone.
        const auto undoFront = [&] {
            for (size_t i = 0; i + 1 < stack.size(); ++i) {
                if (restored[i])
                    continue;
                if (!RestoreOne(out, floor, stack[i].second, false, false, pos == text.size(),
                                dialect, table, learned, {}, why[i]))
                    break;
                restored[i] = true;
                ++result.Restored;
            }
        };
        undoFront();
        for (bool progress = true; progress;) {
            progress = false;
            for (size_t i = stack.size(); i-- > 0;) {
                if (restored[i])
                    continue;
                std::vector<std::string_view> hiding;
                for (size_t j = 0; j < i; ++j)
                    if (!restored[j])
                        for (const TTable* known : {&table, static_cast<const TTable*>(&learned)})
                            for (const std::string_view value : ShortsOf(stack[j].second, *known))
                                hiding.push_back(value);
                if (RestoreOne(out, floor, stack[i].second, breakFollows, true, pos == text.size(),
                               dialect, table, learned, hiding, why[i])) {
                    restored[i] = true;
                    progress = true;
                    ++result.Restored;
                    undoFront();
                }
            }
        }
        for (size_t i = 0; i < stack.size(); ++i) {
            if (restored[i])
                continue;
            out.push_back(' ');
            keptAt.push_back(out.size());
            keptWhy.push_back(std::move(why[i]));
            const size_t commentEnd = i + 1 < stack.size() ? stack[i + 1].first - 1 : pos;
            out.append(text.substr(stack[i].first, commentEnd - stack[i].first));
            floor = out.size();
        }
    }
    out.append(text.substr(pos));
    const auto positions = Positions(out, keptAt);
    for (size_t i = 0; i < keptAt.size(); ++i)
        result.Kept.push_back({positions[i].first, positions[i].second, std::move(keptWhy[i])});
    return result;
}

} // namespace reference
