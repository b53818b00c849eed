#include "engine/NameRestore.h"

#include <algorithm>
#include <unordered_map>

#include "engine/SqlLexer.h"
#include "engine/internal/TTailPieces.h"

namespace {

constexpr std::string_view kCommentStart = "/* shortened from - ";
constexpr size_t kNone = std::string_view::npos;

using TShorts = std::vector<std::string>;

bool IsNameByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
           u == '$' || u >= 128;
}

bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

std::string Plural(size_t n, std::string_view word) {
    return std::to_string(n) + " " + std::string(word) + (n == 1 ? "" : "s");
}

// A text for a report line: at most 60 bytes of it.
std::string Shown(std::string_view text) {
    return text.size() <= 60 ? std::string(text) : std::string(text.substr(0, 57)) + "...";
}

// The conversion puts the comment after the one character that follows the short name, or right
// after the short name when a line break or the end of the text follows; `text` is the restored
// text so far without the comment's blank, `after` tells what follows the comment.
struct TShortEnds {
    size_t BeforeBreak = kNone; // the short name ends the text
    size_t BeforeNext = kNone;  // one character follows the short name
};

TShortEnds PossibleEnds(const std::string& text, size_t floor, bool breakFollows) {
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
bool EndingPiece(const std::string& text, TTailPieces& pieces, bool atTextEnd, TSqlPiece& found) {
    const TSqlPiece& piece = pieces.Last();
    const bool moves = piece.Kind == TSqlPieceKind::String ||
                       piece.Kind == TSqlPieceKind::QuotedName ||
                       piece.Kind == TSqlPieceKind::BlockComment;
    if (!moves || piece.End != text.size() || (!piece.Closed && !atTextEnd))
        return false;
    found = piece;
    return true;
}

// Whether text[at, at + size) lies inside an occurrence of a longer one of `hiding`.
bool Hidden(const std::string& text, size_t at, size_t size,
            const std::vector<std::string_view>& hiding) {
    for (const std::string_view longer : hiding)
        if (longer.size() > size)
            for (size_t from = at + size >= longer.size() ? at + size - longer.size() : 0;
                 from <= at; ++from)
                if (text.compare(from, longer.size(), longer) == 0)
                    return true;
    return false;
}

// Where the last occurrence of `value` (not empty) in `text` begins, or kNone; rfind would call a
// comparison of the whole value at every byte on the way back.
size_t LastOccurrence(std::string_view text, std::string_view value) {
    if (value.size() > text.size())
        return kNone;
    const char first = value.front();
    for (size_t at = text.size() - value.size() + 1; at-- > 0;)
        if (text[at] == first && text.compare(at, value.size(), value) == 0)
            return at;
    return kNone;
}

// Where the last occurrence of the first of `shorts` (in the table's order) that has one ending
// inside `piece` (or right before it) begins, or kNone; an occurrence inside one of the short
// names `hiding` (of comments not undone yet) is not it.
size_t LastInPiece(const std::string& text, size_t floor, const TSqlPiece& piece,
                   const TShorts& shorts, const std::vector<std::string_view>& hiding,
                   size_t& end) {
    for (const std::string_view value : shorts) {
        if (value.empty() || value.size() > piece.End)
            continue;
        const size_t from =
            std::max(floor, piece.Begin >= value.size() ? piece.Begin - value.size() : 0);
        const std::string_view near = std::string_view(text).substr(from, piece.End - from);
        for (size_t at = LastOccurrence(near, value); at != kNone;
             at = LastOccurrence(near.substr(0, at + value.size() - 1), value))
            if (!Hidden(text, from + at, value.size(), hiding)) {
                end = from + at + value.size();
                return from + at;
            }
    }
    return kNone;
}

// Where the last run of name bytes that ends inside `piece` (or right before it) begins, or kNone.
size_t LastWordInPiece(const std::string& text, size_t floor, const TSqlPiece& piece, size_t& end) {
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
size_t TableStart(const std::string& text, size_t floor, const TShortEnds& ends,
                  const TShorts& shorts, size_t& end) {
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
size_t WordStart(const std::string& text, size_t floor, const TShortEnds& ends, size_t& end) {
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
std::vector<std::pair<size_t, size_t>> Positions(std::string_view text,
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

// The short names of each long name, in the order they were added; names compared without regard
// to case.
class TShortNames {
public:
    void Add(std::string_view name, std::string_view value) {
        if (name.empty() || EqualsIgnoringCase(name, value))
            return;
        TShorts& shorts = byName_[Lowered(name)];
        if (std::find(shorts.begin(), shorts.end(), value) == shorts.end())
            shorts.emplace_back(value);
    }
    const TShorts& Of(std::string_view name) const {
        static const TShorts none;
        const auto found = byName_.find(Lowered(name));
        return found == byName_.end() ? none : found->second;
    }

    static std::string Lowered(std::string_view name) {
        std::string lowered(name);
        std::transform(lowered.begin(), lowered.end(), lowered.begin(), Lower);
        return lowered;
    }

private:
    std::unordered_map<std::string, TShorts> byName_;
};

// The comments of a stack not undone yet below a place that moves down the stack, counted by
// name without regard to case: their short names may hide the one sought.
class TOpenBelow {
public:
    explicit TOpenBelow(const std::vector<std::pair<size_t, std::string_view>>& stack) {
        std::unordered_map<std::string, size_t> groups;
        for (const auto& [at, name] : stack) {
            const auto [group, added] =
                groups.try_emplace(TShortNames::Lowered(name), names_.size());
            if (added)
                names_.push_back(name);
            groupOf_.push_back(group->second);
        }
        counts_.resize(names_.size());
    }
    // Every comment not undone counts.
    void CountOpen(const std::vector<bool>& restored) {
        std::fill(counts_.begin(), counts_.end(), 0);
        for (size_t i = 0; i < groupOf_.size(); ++i)
            if (!restored[i])
                ++counts_[groupOf_[i]];
    }
    void Remove(size_t index) { --counts_[groupOf_[index]]; }
    std::vector<std::string_view> ShortNames(const TShortNames& table,
                                             const TShortNames& learned) const {
        std::vector<std::string_view> shorts;
        for (size_t group = 0; group < names_.size(); ++group)
            if (counts_[group] > 0)
                for (const TShortNames* known : {&table, &learned})
                    for (const std::string_view value : known->Of(names_[group]))
                        shorts.push_back(value);
        return shorts;
    }

private:
    std::vector<std::string_view> names_; // one per group, as first written
    std::vector<size_t> groupOf_;         // each comment's group
    std::vector<size_t> counts_;
};

// What the restore of one text works on: the text restored so far, read into pieces as it grows
// from the last comment kept (`floor`: nothing before it belongs to a short name), and the short
// names the table gives and the text has shown.
struct TRestoring {
    TRestoring(std::string& out, TSqlDialect dialect) : Out(out), Pieces(out, dialect) {}
    std::string& Out;
    TTailPieces Pieces;
    size_t Floor = 0;
    TShortNames Table;
    TShortNames Learned;
};

// Puts `name` back in place of the short name a comment for it stands for at the end of `out`
// (with `inPiece`, inside the piece that ends there too); false, with the reason, when no short
// name stands there.
bool RestoreOne(TRestoring& state, std::string_view name, bool breakFollows, bool inPiece,
                bool atTextEnd, const std::vector<std::string_view>& hiding, std::string& why) {
    const std::string& out = state.Out;
    const size_t floor = state.Floor;
    const TShortEnds ends = PossibleEnds(out, floor, breakFollows);
    const TShorts& shorts = state.Table.Of(name);
    size_t shortEnd = kNone;
    TSqlPiece piece;
    const bool afterPiece = EndingPiece(out, state.Pieces, atTextEnd, piece);
    size_t start = kNone;
    // Every comment of a name inside a piece left open goes to the end of the text, in order.
    if (!afterPiece || piece.Closed)
        start = shorts.empty() ? WordStart(out, floor, ends, shortEnd)
                               : TableStart(out, floor, ends, shorts, shortEnd);
    if (start == kNone && inPiece && afterPiece) {
        const TShorts& seen = state.Learned.Of(name);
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
            state.Learned.Add(name, out.substr(start, shortEnd - start));
        state.Pieces.Replace(start, shortEnd - start, name);
        return true;
    }
    why = shorts.empty() ? "no short name before the comment for " + Shown(name)
                         : "the table's short name " + Shown(shorts.front()) + " for " +
                               Shown(name) + " is not before the comment: edited since?";
    return false;
}

// A conversion comment of this program's form in `text` that opens at `open` ("/*"): its end and
// its name, or false.
bool ReadComment(std::string_view text, size_t open, size_t& end, std::string_view& name) {
    const size_t close = text.find("*/", open + kCommentStart.size());
    end = close == kNone ? text.size() : close + 2;
    const size_t nameBegin = open + kCommentStart.size();
    if (close == kNone || close <= nameBegin || text[close - 1] != ' ')
        return false;
    name = text.substr(nameBegin, close - 1 - nameBegin);
    return true;
}

} // namespace

TRestoreResult RestoreNames(std::string_view text,
                            const std::vector<std::pair<std::string, std::string>>& table,
                            TSqlDialect dialect) {
    TRestoreResult result;
    std::string& out = result.Text;
    out.reserve(text.size());
    std::vector<size_t> keptAt;
    std::vector<std::string> keptWhy;
    TRestoring state(out, dialect);
    for (const auto& [key, value] : table)
        state.Table.Add(key, value);
    const auto keep = [&](std::string_view comment) {
        out.append(comment);
        state.Floor = out.size();
        state.Pieces.StartAt(state.Floor);
    };
    size_t pos = 0;
    for (size_t open; (open = text.find(kCommentStart, pos)) != kNone;) {
        out.append(text.substr(pos, open - pos));
        size_t end = kNone;
        std::string_view name;
        if (!ReadComment(text, open, end, name) || out.size() <= state.Floor || out.back() != ' ') {
            pos = end;
            keptAt.push_back(out.size());
            keptWhy.push_back("is no comment this program writes: " +
                              Shown(text.substr(open, end - open)));
            keep(text.substr(open, end - open));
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
        state.Pieces.Replace(out.size() - 1, 1, {});
        const bool breakFollows =
            pos == text.size() || IsLineBreak(text[pos]) || text.compare(pos, 2, "--") == 0;
        std::vector<std::string> why(stack.size());
        std::vector<bool> restored(stack.size());
        // A name that ends right before a piece's closing delimiter has its comment after that
        // delimiter, in front of the comments stacked there already (a second conversion's in
        // front of the first one's). Its short name may still be hidden behind a later comment's:
        // it is tried again after each comment undone.
        TOpenBelow below(stack);
        size_t firstOpen = 0;
        const auto undoFront = [&](size_t current) {
            while (firstOpen < stack.size() && restored[firstOpen])
                ++firstOpen;
            for (size_t i = firstOpen; i + 1 < stack.size(); ++i) {
                if (restored[i])
                    continue;
                if (!RestoreOne(state, stack[i].second, false, false, pos == text.size(), {},
                                why[i]))
                    break;
                restored[i] = true;
                ++result.Restored;
                if (i < current)
                    below.Remove(i);
            }
        };
        undoFront(stack.size());
        for (bool progress = true; progress;) {
            progress = false;
            below.CountOpen(restored);
            for (size_t i = stack.size(); i-- > 0;) {
                if (restored[i])
                    continue;
                below.Remove(i);
                if (RestoreOne(state, stack[i].second, breakFollows, true, pos == text.size(),
                               below.ShortNames(state.Table, state.Learned), why[i])) {
                    restored[i] = true;
                    progress = true;
                    ++result.Restored;
                    undoFront(i);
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
            keep(text.substr(stack[i].first, commentEnd - stack[i].first));
        }
    }
    out.append(text.substr(pos));
    const auto positions = Positions(out, keptAt);
    for (size_t i = 0; i < keptAt.size(); ++i)
        result.Kept.push_back({positions[i].first, positions[i].second, std::move(keptWhy[i])});
    return result;
}

std::vector<std::string> RestoreReportLines(const TRestoreResult& result) {
    std::vector<std::string> lines;
    for (const TKeptComment& kept : result.Kept)
        lines.push_back("kept " + std::to_string(kept.Line) + ":" + std::to_string(kept.Column) +
                        " " + kept.Message);
    lines.push_back(Plural(result.Restored, "name") + " restored, " +
                    Plural(result.Kept.size(), "comment") + " kept");
    return lines;
}
