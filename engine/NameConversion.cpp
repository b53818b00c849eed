#include "engine/NameConversion.h"

#include <algorithm>
#include <cstdint>

#include "engine/internal/ChunkedConversion.h"
#include "engine/internal/ConversionComments.h"
#include "engine/internal/ConversionOutput.h"
#include "engine/internal/LargeBuffer.h"
#include "engine/internal/SpeedTricks.h"
#include "engine/internal/TKeyMatcher.h"
#include "engine/internal/TLocalConversion.h"
#include "engine/internal/TNameKeys.h"
#include "engine/internal/TPieceCursor.h"
#include "engine/internal/TSearchAhead.h"

// Replaying the key-by-key rewrite literally costs a pass over the whole text per key. Instead one
// pass of a multi-key matcher finds every occurrence in the original text, and the text is cut
// into windows around them. A window is converted on its own, key by key, and that is exact as
// long as nothing can match across its edges: every occurrence the rewrite ever meets either
// stands in the original text (and so inside a window), or lies inside one inserted value or
// comment, or spans a join the rewrite created between two pieces. A join whose two characters
// occur side by side in no key cannot be spanned at all; any other join must lie far enough
// inside its window for every match across it to be seen there. A window also never replaces its
// own first character and holds the character after every name it replaces, so the joins at its
// edges are its own to check. When a window breaks one of these rules it grows (taking in its
// neighbours) and is converted again. Most windows hold one name with harmless joins around it and
// are written straight into the output without a local copy.
//
// Conversion comments already in the text are never searched: an occurrence overlapping one makes
// no window, and a window that touches one takes it in whole, so that a local conversion sees
// every comment it could meet, as the whole text would show it.
//
// A comment whose place lies inside a string literal, a quoted name or a block comment goes after
// that piece, so a window that reaches into such a piece takes it in whole (and starts where the
// script can be read from); one cursor reads the pieces of the whole text as the windows come.
// That a window can be converted on its own rests on replacements that leave every piece as it
// is; a table whose keys or values hold a quote or a comment's delimiter, or an empty value that
// joins two such bytes, can change how all of the text after it reads, and then the text is
// converted as one window.
//
// The text is searched a block at a time, a few blocks ahead of the conversion, and a window is
// converted only once the search has passed its end, so it meets exactly the neighbours it would
// meet if the whole text had been searched first. Handed to a sink, converted text is written once
// it is well behind the windows still to convert, so memory stays bounded.

namespace {

constexpr size_t kCommentExtra = kCommentOpen.size() + kCommentClose.size();
constexpr uint32_t kNoKey = TNameKeys::kNoKey;

// A stretch [Begin, End) of the original text converted on its own: a simple window holds one
// occurrence of Key at Begin + NameOffset, whose comment goes at End when CommentAtEnd (the
// window is the string literal, quoted name or block comment the name lies in); any other window
// (Key is kNoKey) was converted locally into Results[Result].
struct TWindow {
    size_t Begin;
    size_t End;
    uint32_t Key;
    uint32_t NameOffset;
    uint32_t Result;
    bool CommentAtEnd;
};

struct TLocalResult {
    size_t ArenaBegin;
    size_t Length;
    size_t Caret; // after the window's last comment, relative to the window
    uint32_t LastKey;
};

// Thrown when a window would reach back into text already handed to the sink.
struct TStartOver {};
// Thrown when a replacement changed how the text after its window reads.
struct TWholeText {};

// What the search finds in a block: the windows of its occurrences, and the comments that start in
// it.
struct TBlockFinds {
    std::vector<TWindow> Windows;
    std::vector<TCommentSpan> Comments;
    void clear() {
        Windows.clear();
        Comments.clear();
    }
};

// The comment of a list (in text order) that holds the position, or nullptr.
const TCommentSpan* CommentHolding(const std::vector<TCommentSpan>& comments, size_t position) {
    auto after =
        std::upper_bound(comments.begin(), comments.end(), position,
                         [](size_t p, const TCommentSpan& comment) { return p < comment.Begin; });
    if (after == comments.begin() || std::prev(after)->End <= position)
        return nullptr;
    return &*std::prev(after);
}

// Widens [begin, end) to hold whole every comment it touches; true when it had to.
bool TakeInComments(const std::vector<TCommentSpan>& comments, size_t& begin, size_t& end) {
    bool widened = false;
    if (const TCommentSpan* comment = CommentHolding(comments, begin);
        comment && comment->Begin < begin) {
        begin = comment->Begin;
        widened = true;
    }
    if (const TCommentSpan* comment = CommentHolding(comments, end - 1);
        comment && comment->End > end) {
        end = comment->End;
        widened = true;
    }
    return widened;
}

// The comments the search meets, found as it goes: the last one found, and the next one.
// The comments are looked for block by block, with the block's search: a script without any would
// otherwise be read through once before the search could start.
struct TCommentCursor {
    TCommentSpan Last{std::string_view::npos, 0, false};
    TCommentSpan Next{std::string_view::npos, 0, false}; // Begin is npos until one is found
    size_t Searched = 0;            // every comment that starts before this one is found
    std::vector<TCommentSpan> Near; // those that may touch the windows of the current block
};

// What one pass over the text builds; a pass that starts over begins with a fresh one.
struct TPass {
    // [0, Done) are converted, [Done, Next) were taken into others, [Next, size) wait.
    std::vector<TWindow> Windows;
    size_t Done = 0;
    size_t Next = 0;
    size_t Frontier = 0; // the text is searched up to here, and it ends there or at a free byte
    size_t Written = 0;  // the original text up to here is written
    std::vector<TCommentSpan> Comments; // those found, from the first not wholly written on
    std::vector<TLocalResult> Results;
    std::string Arena; // the texts of the local results
};

// What the writer carries from one batch of windows to the next.
struct TWriteState {
    TConversionResult Result;
    size_t Copied = 0; // the original text is written up to here
    uint32_t LastKey = kNoKey;
};

class TConverter {
public:
    // searchAhead: false where the text is one of several chunks converted at once.
    TConverter(std::string_view text, const TNameKeys& keys, const TReadRules& rules,
               bool searchAhead = true)
        : text_(text), rules_(rules), keys_(keys), matcher_(keys_.Matcher()), local_(keys_, rules),
          pieces_(text, rules.Dialect), searchAhead_(searchAhead) {}

    // After a run: whether the text was converted as one window.
    bool WentWhole() const { return wentWhole_; }
    // Whether the text's last byte lies in code, as the text reads.
    bool EndsInCode() {
        return text_.empty() || pieces_.Holding(text_.size() - 1).Kind == TSqlPieceKind::Code;
    }

    TConversionResult Run(size_t caret) {
        std::string converted;
        TConversionResult result = RunInto(caret, converted);
        result.Text = std::move(converted);
        return result;
    }

    // As Run, the text written into `output` (its room reused) instead of the result's Text;
    // lastKey: the key whose comment the caret follows, or kNoKey.
    TConversionResult RunInto(size_t caret, std::string& output, uint32_t* lastKey = nullptr) {
        output.clear();
        if (!keys_.Empty()) {
            try {
                if (!keys_.Neutral())
                    throw TWholeText();
                ConvertAll();
            } catch (const TWholeText&) {
                TConversionResult result = ConvertWhole(caret);
                output = std::move(result.Text);
                result.Text = std::string();
                if (lastKey)
                    *lastKey = local_.LastKey();
                return result;
            }
        }
        ReserveLarge(output, OutputSize());
        TStringOut out{output};
        TWriteState state{{std::string(), caret, false}};
        TConversionResult result = WriteRest(out, state);
        if (lastKey)
            *lastKey = state.LastKey;
        return result;
    }

    TConversionResult Run(size_t caret, TTextSink& sink, const TStreamLimits& limits) {
        if (!keys_.Empty()) {
            try {
                if (!keys_.Neutral())
                    throw TWholeText();
                try {
                    TSinkOut out(sink);
                    TWriteState state{{std::string(), caret, false}};
                    Convert(limits, &out, &state);
                    return WriteRest(out, state);
                } catch (const TStartOver&) {
                    sink.Restart();
                }
                pass_ = TPass{};
                ConvertAll();
            } catch (const TWholeText&) {
                sink.Restart();
                TConversionResult result = ConvertWhole(caret);
                TSinkOut out(sink);
                out.Put(result.Text);
                out.Finish();
                result.Text = std::string();
                return result;
            }
        }
        TSinkOut out(sink);
        TWriteState state{{std::string(), caret, false}};
        return WriteRest(out, state);
    }

private:
    // The text converted as one window, read again after every replacement that changes its
    // pieces.
    TConversionResult ConvertWhole(size_t caret) {
        wentWhole_ = true;
        local_.Convert(text_, 0, text_.size());
        TConversionResult result{local_.Text(), caret, false};
        if (local_.LastKey() != kNoKey) {
            result.Caret = local_.Caret();
            result.Changed = true;
        }
        return result;
    }

    // Converts every window and keeps them all, for a result written in one go.
    void ConvertAll() {
        // Room for a name every 128 bytes or so: the pages stay untouched until used, and the
        // list is not copied as it grows on a large script.
        std::vector<TWindow>& windows = pass_.Windows;
        windows.reserve(text_.size() / 128 + 16);
        AdviseHugePages(windows.data(), windows.capacity() * sizeof(TWindow));
        Convert(TStreamLimits{}, nullptr, nullptr);
    }

    // Every occurrence with the character before it and the one after it (the character the
    // comment follows) makes a window, overlapping ones merged; the search runs a few blocks ahead
    // of the conversion. Given an output, windows far enough behind are written as the conversion
    // goes.
    void Convert(const TStreamLimits& limits, TSinkOut* out, TWriteState* state) {
        const size_t blockSize = std::max<size_t>(limits.Block, 1);
        TCommentCursor comments;
        TSearchAhead<TBlockFinds> ahead(
            text_.size(),
            [&](size_t from) {
                return text_.size() - from <= blockSize
                           ? text_.size()
                           : std::min(text_.size(), matcher_.FreeByteFrom(text_, from + blockSize));
            },
            [&](size_t from, size_t to, TBlockFinds& found) {
                FindCommentsIn(from, to, comments, found.Comments);
                FindWindowsIn(from, to, comments.Near, found.Windows);
            },
            4, searchAhead_);
        ahead_ = &ahead;
        for (;;) {
            if (pass_.Next == pass_.Windows.size()) {
                if (pass_.Frontier == text_.size())
                    break;
                SearchBlock();
                continue;
            }
            ConvertNext();
            if (out && pass_.Done >= limits.Batch)
                WriteBehind(*out, *state, limits.HoldBack);
        }
        ahead_ = nullptr;
        pass_.Windows.resize(pass_.Done);
    }

    // Takes in the windows of the next block the search ahead has finished. A block ends at a byte
    // no key holds, so no occurrence spans the end of a block.
    void SearchBlock() {
        const TSearchAhead<TBlockFinds>::TBlock* block = ahead_->Take();
        for (const TCommentSpan& comment : block->Found.Comments)
            if (!ReadsAsComment(comment))
                throw TWholeText();
        pass_.Comments.insert(pass_.Comments.end(), block->Found.Comments.begin(),
                              block->Found.Comments.end());
        for (const TWindow& window : block->Found.Windows)
            AddWindow(pass_.Windows, window, pass_.Next);
        pass_.Frontier = block->To;
    }

    // Whether a conversion comment of the text is a block comment as the script reads. One that
    // starts inside a string literal or a quoted name, or whose "*/" the script reads otherwise,
    // lets a comment moved into it end it early: windows cannot see that.
    bool ReadsAsComment(const TCommentSpan& comment) {
        const TSqlPiece& piece = pieces_.Holding(comment.Begin);
        return piece.Kind == TSqlPieceKind::BlockComment && piece.Begin == comment.Begin &&
               piece.End == comment.End;
    }

    // Whether every window that could overlap [.., end) has been found: the search has passed
    // the byte after `end` (a later occurrence starts after a free byte there, and a window
    // reaching back from it takes in only comments that start there or later).
    bool SearchedPast(size_t end) const {
        return pass_.Frontier > end || pass_.Frontier == text_.size();
    }

    // Records the comments that start in [from, to), and gathers those that may touch a window of
    // the block: one reaching in from before, the block's own, one starting just at its end.
    void FindCommentsIn(size_t from, size_t to, TCommentCursor& cursor,
                        std::vector<TCommentSpan>& found) const {
        cursor.Near.clear();
        if (cursor.Last.Begin != std::string_view::npos && cursor.Last.End >= from)
            cursor.Near.push_back(cursor.Last);
        // Up to the byte after the block: a comment that starts there touches its last window.
        const size_t until = std::min(text_.size(), to + 1);
        for (;;) {
            if (cursor.Next.Begin == std::string_view::npos) {
                if (cursor.Searched >= until)
                    break;
                cursor.Next = NextComment(text_, cursor.Searched, until);
                if (cursor.Next.Begin == std::string_view::npos) {
                    cursor.Searched = until;
                    break;
                }
            }
            if (cursor.Next.Begin >= to)
                break;
            found.push_back(cursor.Next);
            cursor.Near.push_back(cursor.Next);
            cursor.Last = cursor.Next;
            cursor.Searched = cursor.Next.End;
            cursor.Next.Begin = std::string_view::npos;
        }
        if (cursor.Next.Begin == to)
            cursor.Near.push_back(cursor.Next);
    }

    // Appends the windows of the occurrences in [from, to) that overlap no comment.
    void FindWindowsIn(size_t from, size_t to, const std::vector<TCommentSpan>& comments,
                       std::vector<TWindow>& windows) const {
        matcher_.ScanEnds(text_.substr(from, to - from), [&](size_t end, uint32_t state) {
            end += from;
            const size_t start = end - matcher_.LongestAt(state);
            if (const TCommentSpan* comment = CommentHolding(comments, end - 1);
                comment && comment->End > start)
                return;
            TWindow window{
                start > 0 ? start - 1 : 0, std::min(text_.size(), end + 1), kNoKey, 0, 0, false};
            const uint32_t pattern = matcher_.SingleAt(state);
            if (pattern != TKeyMatcher::kNoPattern && keys_.SoleKey(pattern) != kNoKey) {
                window.Key = keys_.SoleKey(pattern);
                window.NameOffset = uint32_t(start - window.Begin);
            }
            if (TakeInComments(comments, window.Begin, window.End))
                window.Key = kNoKey;
            AddWindow(windows, window, 0);
        });
    }

    // Appends a window; only windows from index `floor` on are still open to merging. The fields
    // are stored one by one: a window put together on the stack and copied as a whole is read
    // back before its last field is written, which stalls the search on every name.
    static void AddWindow(std::vector<TWindow>& windows, const TWindow& window, size_t floor) {
        size_t begin = window.Begin, end = window.End;
        uint32_t key = window.Key;
        while (windows.size() > floor && windows.back().End > begin) {
            key = kNoKey;
            begin = std::min(begin, windows.back().Begin);
            end = std::max(end, windows.back().End);
            windows.pop_back();
        }
        TWindow& added = windows.emplace_back();
        added.Begin = begin;
        added.End = end;
        added.Key = key;
        added.NameOffset = window.NameOffset;
        added.Result = window.Result;
        added.CommentAtEnd = window.CommentAtEnd;
    }

    // Converts Windows[Next] into Windows[Done], growing it until nothing can match across its
    // edges.
    void ConvertNext() {
        TWindow window = pass_.Windows[pass_.Next++];
        if (window.Begin < pass_.Written)
            throw TStartOver();
        for (;;) {
            TakeInOverlaps(window);
            if (TakeInPieces(window))
                continue;
            if (window.Key != kNoKey && IsSimple(window))
                break;
            window.Key = kNoKey;
            const TReach reach = local_.Convert(text_, window.Begin, window.End);
            if (local_.Rereads())
                throw TWholeText();
            if (!reach.Any()) {
                window.Result = KeepLocalResult();
                break;
            }
            Grow(window, reach);
        }
        pass_.Windows[pass_.Done++] = window;
    }

    // Merges into the window every waiting window it overlaps and the rest of a comment it ends
    // in, once the search has passed its end, so that whatever could overlap it has been found.
    void TakeInOverlaps(TWindow& window) {
        std::vector<TWindow>& windows = pass_.Windows;
        for (;;) {
            if (!SearchedPast(window.End)) {
                SearchBlock();
                continue;
            }
            const size_t end = window.End;
            while (pass_.Next < windows.size() && windows[pass_.Next].Begin < window.End) {
                window.Key = kNoKey;
                window.End = std::max(window.End, windows[pass_.Next++].End);
            }
            size_t begin = window.Begin;
            if (TakeInComments(pass_.Comments, begin, window.End))
                window.Key = kNoKey;
            if (window.End == end)
                break;
        }
    }

    // Widens the window to whole pieces where its edges lie inside a string literal, a quoted
    // name or a comment; true when it had to. A simple window stays simple while it holds no
    // other window.
    bool TakeInPieces(TWindow& window) {
        const size_t start = window.Begin + window.NameOffset;
        bool widened = false;
        if (const TSqlPiece* piece = pieces_.Inside(window.Begin)) {
            window.Begin = piece->Begin;
            widened = true;
        }
        if (const TSqlPiece* piece = pieces_.Inside(window.End)) {
            window.End = piece->End;
            widened = true;
        }
        if (widened && (TakeInConverted(window) || start - window.Begin > UINT32_MAX))
            window.Key = kNoKey;
        window.NameOffset = uint32_t(start - window.Begin);
        return widened;
    }

    // Widens the window across the edges reached, taking in the converted windows it now
    // overlaps; they are converted again as part of it.
    void Grow(TWindow& window, const TReach& reach) {
        const size_t grow = std::max(keys_.MaxLength() + 1, window.End - window.Begin);
        if (reach.Left)
            window.Begin = window.Begin > grow ? window.Begin - grow : 0;
        if (reach.Right)
            window.End = std::min(text_.size(), window.End + grow);
        size_t end = window.End;
        TakeInComments(pass_.Comments, window.Begin, end);
        TakeInConverted(window);
    }

    // Takes into the window the converted windows it overlaps; true when there were some.
    bool TakeInConverted(TWindow& window) {
        if (window.Begin < pass_.Written)
            throw TStartOver();
        bool took = false;
        while (pass_.Done > 0 && pass_.Windows[pass_.Done - 1].End > window.Begin) {
            const TWindow& previous = pass_.Windows[--pass_.Done];
            if (previous.Key == kNoKey) {
                pass_.Arena.resize(pass_.Results.back().ArenaBegin);
                pass_.Results.pop_back();
            }
            window.Begin = std::min(window.Begin, previous.Begin);
            took = true;
        }
        return took;
    }

    uint32_t KeepLocalResult() {
        pass_.Results.push_back(
            {pass_.Arena.size(), local_.Text().size(), local_.Caret(), local_.LastKey()});
        pass_.Arena.append(local_.Text());
        return uint32_t(pass_.Results.size() - 1);
    }

    // Writes the converted windows that end HoldBack bytes before the next window to convert, and
    // drops them from the list.
    void WriteBehind(TSinkOut& out, TWriteState& state, size_t holdBack) {
        std::vector<TWindow>& windows = pass_.Windows;
        const size_t ahead =
            pass_.Next < windows.size() ? windows[pass_.Next].Begin : pass_.Frontier;
        const size_t limit = ahead > holdBack ? ahead - holdBack : 0;
        size_t count = 0;
        while (count < pass_.Done && windows[count].End <= limit)
            ++count;
        if (count == 0)
            return;
        WriteWindows(out, state, count);
        pass_.Written = state.Copied;
        std::vector<TCommentSpan>& comments = pass_.Comments;
        comments.erase(comments.begin(),
                       std::find_if(comments.begin(), comments.end(),
                                    [&](const TCommentSpan& c) { return c.End > pass_.Written; }));
        auto kept =
            std::move(windows.begin() + count, windows.begin() + pass_.Done, windows.begin());
        kept = std::move(windows.begin() + pass_.Next, windows.end(), kept);
        windows.erase(kept, windows.end());
        pass_.Done -= count;
        pass_.Next = pass_.Done;
        DropWrittenResults();
    }

    // Drops the local results of the windows written. On a script where every batch still holds
    // a local window (names in strings on every line), keeping them made the arena grow with the
    // output and be copied at every growth: on the 100 MB extended script ConvertNames took 1.72 s
    // of processor time and the batch run 228 MB at its peak, now 0.97 s and 116 MB (varied:
    // 1.26 s, 0.73 s; bench/run.sh --shape extended --sizes 100).
    void DropWrittenResults() {
        const auto firstLocal =
            std::find_if(pass_.Windows.begin(), pass_.Windows.begin() + pass_.Done,
                         [](const TWindow& window) { return window.Key == kNoKey; });
        if (firstLocal == pass_.Windows.begin() + pass_.Done) {
            pass_.Results.clear();
            pass_.Arena.clear();
            return;
        }
        const uint32_t dropped = firstLocal->Result;
        if (dropped == 0)
            return;
        const size_t arenaDropped = pass_.Results[dropped].ArenaBegin;
        pass_.Arena.erase(0, arenaDropped);
        pass_.Results.erase(pass_.Results.begin(), pass_.Results.begin() + dropped);
        for (TLocalResult& result : pass_.Results)
            result.ArenaBegin -= arenaDropped;
        for (auto window = firstLocal; window != pass_.Windows.begin() + pass_.Done; ++window)
            if (window->Key == kNoKey)
                window->Result -= dropped;
    }

    // A lone occurrence whose value and comment hold no later key, whose new joins no key can
    // span, and whose replacement leaves the comments around it as they are: its conversion is
    // the single replacement, its comment where the name's next character puts it or, for a name
    // inside a string literal, quoted name or block comment that the window is, right after that
    // piece.
    bool IsSimple(TWindow& window) {
        const TNameKey& key = keys_[window.Key];
        if (!key.Inner.empty() || !key.Plain)
            return false;
        const size_t start = window.Begin + window.NameOffset;
        const size_t after = start + key.Upper.size();
        const std::string_view next = text_.substr(after, 1);
        // An empty value that joins two bytes of a piece's delimiters may change the pieces.
        if (key.Value.empty() && ((start > 0 && IsLexicalByte(text_[start - 1])) ||
                                  (!next.empty() && IsLexicalByte(next.front()))))
            return false;
        if (rules_.KeepStrings && pieces_.Holding(start).Kind == TSqlPieceKind::String)
            return false;
        const size_t place = SpecifiedCommentPlace(text_, after);
        window.CommentAtEnd = false;
        if (const TSqlPiece* piece = pieces_.Inside(place); piece && MovesComment(*piece, place)) {
            if (!SpeedTricks().StraightPieces || !CommentGoesAtEnd(window, *piece))
                return false;
            window.CommentAtEnd = true;
        }
        // A value can complete the start of a conversion comment that the text before it begins.
        if (next == "/" || CommentStartBefore(text_, start) >= 2)
            return false;
        // The pieces around the replacement in their new order, as (first, last) characters.
        std::pair<char, char> pieces[5];
        size_t count = 0;
        if (start > 0)
            pieces[count++] = {text_[start - 1], text_[start - 1]};
        if (!key.Value.empty())
            pieces[count++] = {key.Value.front(), key.Value.back()};
        if (window.CommentAtEnd) {
            // The name's next character follows the value. The comment, after the piece, stands
            // between the piece's closing delimiter and its own "*/": bytes that cut a script into
            // pieces, which no key of a text converted in windows holds.
            pieces[count++] = {next.front(), next.front()};
        } else {
            bool commentLast = false;
            PlaceComment(
                next,
                [&] {
                    if (!next.empty())
                        pieces[count++] = {next.front(), next.front()};
                    commentLast = false;
                },
                [&] {
                    pieces[count++] = {kCommentOpen.front(), kCommentClose.back()};
                    commentLast = true;
                });
            // The comment meets the text after the name's next character.
            const size_t rest = after + next.size();
            if (commentLast && rest < text_.size())
                pieces[count++] = {text_[rest], text_[rest]};
        }
        for (size_t i = 0; i + 1 < count; ++i)
            if (keys_.Joinable(pieces[i].second, pieces[i + 1].first))
                return false;
        return true;
    }

    // Whether the comment of the window's name, whose place lies inside `piece`, goes at the
    // window's end: the window is that piece, a closed string literal, quoted name or block
    // comment, and no conversion comment stands right after it for the comment to follow too.
    // Such a name was converted as a window of its own, its piece read again key by key: written
    // straight, the 100 MB extended script converts in 0.28 s instead of 0.43 s, varied in 0.32 s
    // instead of 0.37 s, procedures in 0.33 s instead of 0.36 s (medians of 5,
    // tersify_bench_convert with and without --no-straight-pieces on bench/run.sh's scripts of
    // those shapes).
    bool CommentGoesAtEnd(const TWindow& window, const TSqlPiece& piece) const {
        return piece.Kind != TSqlPieceKind::LineComment && piece.Kind != TSqlPieceKind::Code &&
               piece.Closed && piece.Begin == window.Begin && piece.End == window.End &&
               text_.compare(window.End, kCommentOpen.size(), kCommentOpen) != 0;
    }

    // The converted length, known before anything is written.
    size_t OutputSize() const {
        size_t size = text_.size();
        for (size_t w = 0; w < pass_.Done; ++w) {
            const TWindow& window = pass_.Windows[w];
            size += window.Key != kNoKey
                        ? keys_[window.Key].Value.size() + kCommentExtra
                        : pass_.Results[window.Result].Length - (window.End - window.Begin);
        }
        return size;
    }

    // Writes the first `count` converted windows and the original text before each.
    template <class Out> void WriteWindows(Out& out, TWriteState& state, size_t count) const {
        for (size_t w = 0; w < count; ++w) {
            const TWindow& window = pass_.Windows[w];
            out.Put(text_.substr(state.Copied, window.Begin - state.Copied));
            const size_t base = out.Size();
            uint32_t windowKey;
            size_t windowCaret;
            if (window.Key != kNoKey) {
                windowKey = window.Key;
                windowCaret = WriteSimple(out, window) - base;
            } else {
                const TLocalResult& local = pass_.Results[window.Result];
                out.Put(std::string_view(pass_.Arena).substr(local.ArenaBegin, local.Length));
                windowKey = local.LastKey;
                windowCaret = local.Caret;
            }
            // The last comment written is the last one of the latest key that replaced anything.
            if (windowKey != kNoKey && (state.LastKey == kNoKey || windowKey >= state.LastKey)) {
                state.LastKey = windowKey;
                state.Result.Caret = base + windowCaret;
                state.Result.Changed = true;
            }
            state.Copied = window.End;
        }
    }

    // Writes a simple window's single replacement; returns the output size after its comment.
    template <class Out> size_t WriteSimple(Out& out, const TWindow& window) const {
        const TNameKey& key = keys_[window.Key];
        const size_t start = window.Begin + window.NameOffset;
        const size_t after = start + key.Upper.size();
        out.Put(text_.substr(window.Begin, window.NameOffset));
        out.Put(key.Value);
        if (window.CommentAtEnd) {
            out.Put(text_.substr(after, window.End - after));
            PutComment(out, text_.substr(start, key.Upper.size()));
            return out.Size();
        }
        const std::string_view next = text_.substr(after, after < window.End ? 1 : 0);
        size_t caret = 0;
        PlaceComment(
            next, [&] { out.Put(next); },
            [&] {
                PutComment(out, text_.substr(start, key.Upper.size()));
                caret = out.Size();
            });
        const size_t rest = after + next.size();
        out.Put(text_.substr(rest, window.End - rest));
        return caret;
    }

    // Writes the converted windows still held and the text after them.
    template <class Out> TConversionResult WriteRest(Out& out, TWriteState& state) const {
        WriteWindows(out, state, pass_.Done);
        out.Put(text_.substr(state.Copied));
        state.Copied = text_.size();
        out.Finish();
        return std::move(state.Result);
    }

    std::string_view text_;
    const TReadRules rules_;
    const TNameKeys& keys_;
    const TKeyMatcher& matcher_;
    TLocalConversion local_;
    TPieceCursor pieces_;
    const bool searchAhead_;
    bool wentWhole_ = false;
    TPass pass_;
    TSearchAhead<TBlockFinds>* ahead_ = nullptr; // while converting
};

} // namespace

TChunkConversion ConvertChunk(std::string_view chunk, const TNameKeys& keys,
                              const TReadRules& rules, std::string& output) {
    TConverter converter(chunk, keys, rules, false);
    uint32_t lastKey = kNoKey;
    const TConversionResult result = converter.RunInto(0, output, &lastKey);
    return {result.Caret, lastKey, converter.EndsInCode(), converter.WentWhole()};
}

TConversionResult ConvertNames(std::string_view text,
                               const std::vector<std::pair<std::string, std::string>>& table,
                               size_t caret, const TReadRules& rules) {
    const TNameKeys keys(table);
    return TConverter(text, keys, rules).Run(caret);
}

TConversionResult ConvertNames(std::string_view text,
                               const std::vector<std::pair<std::string, std::string>>& table,
                               size_t caret, TTextSink& sink, const TReadRules& rules,
                               const TStreamLimits& limits) {
    const TNameKeys keys(table);
    if (auto chunked = ConvertInChunks(text, keys, rules, caret, sink, limits.Chunk))
        return *chunked;
    return TConverter(text, keys, rules).Run(caret, sink, limits);
}
