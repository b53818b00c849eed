#include "engine/NameConversion.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "engine/internal/ConversionOutput.h"
#include "engine/internal/KeyCase.h"
#include "engine/internal/LargeBuffer.h"
#include "engine/internal/TKeyMatcher.h"
#include "engine/internal/TNameKeys.h"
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
// The text is searched a block at a time, a few blocks ahead of the conversion, and a window is
// converted only once the search has passed its end, so it meets exactly the neighbours it would
// meet if the whole text had been searched first. Handed to a sink, converted text is written once
// it is well behind the windows still to convert, so memory stays bounded.

namespace {

constexpr size_t CommentExtra = CommentOpen.size() + CommentClose.size();
constexpr uint32_t NoKey = TNameKeys::NoKey;

bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

size_t FindIgnoringCase(std::string_view text, std::string_view upper, size_t from) {
    for (size_t i = from; i + upper.size() <= text.size(); ++i) {
        if (KeyUpper(text[i]) != upper[0])
            continue;
        size_t j = 1;
        while (j < upper.size() && KeyUpper(text[i + j]) == upper[j])
            ++j;
        if (j == upper.size())
            return i;
    }
    return std::string_view::npos;
}

// A stretch [Begin, End) of the original text converted on its own. A simple window holds one
// occurrence of one key at Begin + Offset; any other window's converted text is a TLocalResult.
struct TWindow {
    size_t Begin;
    size_t End;
    uint32_t Key;    // the simple window's key, NoKey otherwise
    uint32_t Offset; // simple: where the occurrence starts; otherwise: index of its result
};

struct TLocalResult {
    size_t ArenaBegin;
    size_t Length;
    size_t Caret; // after the window's last comment, relative to the window
    uint32_t LastKey;
};

// Thrown when a window would reach back into text already handed to the sink.
struct TStartOver {};

// What the writer carries from one batch of windows to the next.
struct TWriteState {
    TConversionResult Result;
    size_t Copied = 0; // the original text is written up to here
    uint32_t LastKey = NoKey;
};

class TConverter {
public:
    TConverter(std::string_view text, const std::vector<std::pair<std::string, std::string>>& table)
        : Text(text), Keys(table), Matcher(Keys.Matcher()) {}

    TConversionResult Run(size_t caret) {
        if (!Keys.Empty())
            ConvertAll();
        std::string converted;
        ReserveLarge(converted, OutputSize());
        TStringOut out{converted};
        TWriteState state{{std::string(), caret, false}};
        TConversionResult result = WriteRest(out, state);
        result.Text = std::move(converted);
        return result;
    }

    TConversionResult Run(size_t caret, TTextSink& sink, const TStreamLimits& limits) {
        if (!Keys.Empty()) {
            try {
                TSinkOut out(sink);
                TWriteState state{{std::string(), caret, false}};
                Convert(limits, &out, &state);
                return WriteRest(out, state);
            } catch (const TStartOver&) {
                sink.Restart();
            }
            Windows.clear();
            Results.clear();
            Arena.clear();
            Done = Next = Frontier = Written = 0;
            ConvertAll();
        }
        TSinkOut out(sink);
        TWriteState state{{std::string(), caret, false}};
        return WriteRest(out, state);
    }

private:
    // Converts every window and keeps them all, for a result written in one go.
    void ConvertAll() {
        // Room for a name every 128 bytes or so: the pages stay untouched until used, and the
        // list is not copied as it grows on a large script.
        Windows.reserve(Text.size() / 128 + 16);
        AdviseHugePages(Windows.data(), Windows.capacity() * sizeof(TWindow));
        Convert(TStreamLimits{}, nullptr, nullptr);
    }

    // Every occurrence with the character before it and the one after it (the character the
    // comment follows) makes a window, overlapping ones merged; the search runs a few blocks ahead
    // of the conversion on a second thread. Given an output, windows far enough behind are written
    // as the conversion goes.
    void Convert(const TStreamLimits& limits, TSinkOut* out, TWriteState* state) {
        const size_t blockSize = std::max<size_t>(limits.Block, 1);
        TSearchAhead<TWindow> ahead(
            Text.size(),
            [&](size_t from) {
                return Text.size() - from <= blockSize
                           ? Text.size()
                           : std::min(Text.size(), Matcher.FreeByteFrom(Text, from + blockSize));
            },
            [&](size_t from, size_t to, std::vector<TWindow>& found) {
                FindWindowsIn(from, to, found, 0);
            });
        Ahead = &ahead;
        for (;;) {
            if (Next == Windows.size()) {
                if (Frontier == Text.size())
                    break;
                SearchBlock();
                continue;
            }
            ConvertNext();
            if (out && Done >= limits.Batch)
                WriteBehind(*out, *state, limits.HoldBack);
        }
        Ahead = nullptr;
        Windows.resize(Done);
    }

    // Takes in the windows of the next block the search ahead has finished. A block ends at a byte
    // no key holds, so no occurrence spans the end of a block.
    void SearchBlock() {
        const TSearchAhead<TWindow>::TBlock* block = Ahead->Take();
        for (const TWindow& window : block->Found)
            AddWindow(Windows, window, Next);
        Frontier = block->To;
    }

    // Appends the windows in [from, to); only windows from index `floor` on are still open to
    // merging.
    void FindWindowsIn(size_t from, size_t to, std::vector<TWindow>& windows, size_t floor) const {
        Matcher.ScanEnds(Text.substr(from, to - from), [&](size_t end, uint32_t state) {
            end += from;
            size_t start = end - Matcher.LongestAt(state);
            TWindow window{start > 0 ? start - 1 : 0, std::min(Text.size(), end + 1), NoKey, 0};
            uint32_t pattern = Matcher.SingleAt(state);
            if (pattern != TKeyMatcher::NoPattern && Keys.SoleKey(pattern) != NoKey) {
                window.Key = Keys.SoleKey(pattern);
                window.Offset = uint32_t(start - window.Begin);
            }
            AddWindow(windows, window, floor);
        });
    }

    static void AddWindow(std::vector<TWindow>& windows, TWindow window, size_t floor) {
        while (windows.size() > floor && windows.back().End > window.Begin) {
            window.Key = NoKey;
            window.Begin = std::min(window.Begin, windows.back().Begin);
            window.End = std::max(window.End, windows.back().End);
            windows.pop_back();
        }
        windows.push_back(window);
    }

    // Converts Windows[Next] into Windows[Done]. Windows [0, Done) are converted, [Done, Next)
    // were taken into others, [Next, size) wait.
    void ConvertNext() {
        TWindow window = Windows[Next++];
        for (;;) {
            // Whatever could overlap the window must have been found first.
            while (Frontier < window.End)
                SearchBlock();
            while (Next < Windows.size() && Windows[Next].Begin < window.End) {
                window.Key = NoKey;
                window.End = std::max(window.End, Windows[Next++].End);
            }
            if (Frontier < window.End)
                continue;
            if (window.Key != NoKey && IsSimple(window))
                break;
            window.Key = NoKey;
            if (ConvertLocally(window)) {
                window.Offset = uint32_t(Results.size() - 1);
                break;
            }
            size_t grow = std::max(Keys.MaxLength() + 1, window.End - window.Begin);
            if (GrowLeft)
                window.Begin = window.Begin > grow ? window.Begin - grow : 0;
            if (GrowRight)
                window.End = std::min(Text.size(), window.End + grow);
            if (window.Begin < Written)
                throw TStartOver();
            while (Done > 0 && Windows[Done - 1].End > window.Begin) {
                const TWindow& previous = Windows[--Done];
                if (previous.Key == NoKey) {
                    Arena.resize(Results.back().ArenaBegin);
                    Results.pop_back();
                }
                window.Begin = std::min(window.Begin, previous.Begin);
            }
        }
        Windows[Done++] = window;
    }

    // Writes the converted windows that end HoldBack bytes before the next window to convert, and
    // drops them from the list.
    void WriteBehind(TSinkOut& out, TWriteState& state, size_t holdBack) {
        const size_t ahead = Next < Windows.size() ? Windows[Next].Begin : Frontier;
        const size_t limit = ahead > holdBack ? ahead - holdBack : 0;
        size_t count = 0;
        while (count < Done && Windows[count].End <= limit)
            ++count;
        if (count == 0)
            return;
        WriteWindows(out, state, count);
        Written = state.Copied;
        auto kept = std::move(Windows.begin() + count, Windows.begin() + Done, Windows.begin());
        kept = std::move(Windows.begin() + Next, Windows.end(), kept);
        Windows.erase(kept, Windows.end());
        Done -= count;
        Next = Done;
        if (std::none_of(Windows.begin(), Windows.begin() + Done,
                         [](const TWindow& window) { return window.Key == NoKey; })) {
            Results.clear();
            Arena.clear();
        }
    }

    // A lone occurrence whose value and comment hold no later key and whose new joins no key can
    // span: its conversion is the single replacement.
    bool IsSimple(const TWindow& window) const {
        const TNameKey& key = Keys[window.Key];
        if (!key.Inner.empty())
            return false;
        size_t start = window.Begin + window.Offset;
        size_t after = start + key.Upper.size();
        // The pieces around the replacement in their new order, as (first, last) characters.
        std::pair<char, char> pieces[5];
        size_t count = 0;
        if (start > 0)
            pieces[count++] = {Text[start - 1], Text[start - 1]};
        if (!key.Value.empty())
            pieces[count++] = {key.Value.front(), key.Value.back()};
        const std::pair<char, char> comment{CommentOpen.front(), CommentClose.back()};
        if (after < Text.size()) {
            char next = Text[after];
            if (IsLineBreak(next)) {
                pieces[count++] = comment;
                pieces[count++] = {next, next};
            } else {
                pieces[count++] = {next, next};
                pieces[count++] = comment;
                if (after + 1 < Text.size())
                    pieces[count++] = {Text[after + 1], Text[after + 1]};
            }
        } else {
            pieces[count++] = comment;
        }
        for (size_t i = 0; i + 1 < count; ++i)
            if (Keys.Joinable(pieces[i].second, pieces[i + 1].first))
                return false;
        return true;
    }

    // Converts the window on its own; false (with GrowLeft/GrowRight) when something could match
    // across its edges, so that it has to grow.
    bool ConvertLocally(const TWindow& window) {
        GrowLeft = GrowRight = false;
        const bool hasLeft = window.Begin > 0;
        const bool hasRight = window.End < Text.size();
        std::string& text = Local;
        text.assign(Text.substr(window.Begin, window.End - window.Begin));

        std::vector<uint32_t> pending; // a min-heap of the keys that may occur here
        auto addKey = [&](uint32_t key) {
            pending.push_back(key);
            std::push_heap(pending.begin(), pending.end(), std::greater<>());
        };
        Matcher.ScanAll(text, [&](uint32_t pattern, size_t) {
            for (uint32_t key : Keys.KeysOf(pattern))
                addKey(key);
        });

        TLocalResult result{Arena.size(), 0, 0, NoKey};
        std::vector<size_t> starts;
        std::vector<size_t> joins;
        std::string rewritten;
        uint32_t previousKey = NoKey;
        while (!pending.empty()) {
            std::pop_heap(pending.begin(), pending.end(), std::greater<>());
            uint32_t k = pending.back();
            pending.pop_back();
            if (k == previousKey)
                continue;
            previousKey = k;
            const TNameKey& key = Keys[k];
            const size_t length = key.Upper.size();

            starts.clear();
            for (size_t p = 0, b;
                 (b = FindIgnoringCase(text, key.Upper, p)) != std::string::npos;) {
                if (hasLeft && b == 0)
                    GrowLeft = true;
                if (hasRight && b + length >= text.size())
                    GrowRight = true;
                starts.push_back(b);
                p = b + length + 1;
            }
            if (GrowLeft || GrowRight)
                return false;
            if (starts.empty())
                continue;

            rewritten.clear();
            joins.clear();
            size_t from = 0;
            for (size_t b : starts) {
                rewritten.append(text, from, b - from);
                std::string_view replaced(text.data() + b, length);
                joins.push_back(rewritten.size());
                rewritten.append(key.Value);
                joins.push_back(rewritten.size());
                from = b + length;
                if (from < text.size() && IsLineBreak(text[from])) {
                    AppendComment(rewritten, replaced);
                    result.Caret = rewritten.size();
                    joins.push_back(rewritten.size());
                    rewritten += text[from++];
                } else {
                    if (from < text.size()) {
                        rewritten += text[from++];
                        joins.push_back(rewritten.size());
                    }
                    AppendComment(rewritten, replaced);
                    result.Caret = rewritten.size();
                    joins.push_back(rewritten.size());
                }
            }
            rewritten.append(text, from);
            text.swap(rewritten);
            result.LastKey = k;

            for (size_t q : joins) {
                if (q == 0 || q > text.size())
                    continue;
                if (q == text.size()) {
                    if (hasRight && Keys.Joinable(text.back(), Text[window.End]))
                        GrowRight = true;
                    continue;
                }
                if (!Keys.Joinable(text[q - 1], text[q]))
                    continue;
                if (hasLeft && q + 1 < Keys.MaxLength())
                    GrowLeft = true;
                if (hasRight && q + Keys.MaxLength() - 1 > text.size())
                    GrowRight = true;
                if (GrowLeft || GrowRight)
                    return false;
                size_t from = q - std::min(q, Keys.MaxLength() - 1);
                size_t to = std::min(text.size(), q + Keys.MaxLength() - 1);
                Matcher.ScanAll(std::string_view(text).substr(from, to - from),
                                [&](uint32_t pattern, size_t) {
                                    for (uint32_t later : Keys.KeysOf(pattern))
                                        if (later > k)
                                            addKey(later);
                                });
            }
            if (GrowRight)
                return false;
            for (uint32_t later : key.Inner)
                addKey(later);
        }
        result.Length = text.size();
        Arena.append(text);
        Results.push_back(result);
        return true;
    }

    // The converted length, known before anything is written.
    size_t OutputSize() const {
        size_t size = Text.size();
        for (size_t w = 0; w < Done; ++w) {
            const TWindow& window = Windows[w];
            size += window.Key != NoKey
                        ? Keys[window.Key].Value.size() + CommentExtra
                        : Results[window.Offset].Length - (window.End - window.Begin);
        }
        return size;
    }

    // Writes the first `count` converted windows and the original text before each.
    template <class Out> void WriteWindows(Out& out, TWriteState& state, size_t count) const {
        for (size_t w = 0; w < count; ++w) {
            const TWindow& window = Windows[w];
            out.Put(Text.substr(state.Copied, window.Begin - state.Copied));
            size_t base = out.Size();
            uint32_t windowKey;
            size_t windowCaret;
            if (window.Key != NoKey) {
                const TNameKey& key = Keys[window.Key];
                size_t start = window.Begin + window.Offset;
                size_t after = start + key.Upper.size();
                std::string_view replaced = Text.substr(start, key.Upper.size());
                out.Put(Text.substr(window.Begin, window.Offset));
                out.Put(key.Value);
                if (after < window.End && IsLineBreak(Text[after])) {
                    PutComment(out, replaced);
                    windowCaret = out.Size() - base;
                    out.Put(Text.substr(after++, 1));
                } else {
                    if (after < window.End)
                        out.Put(Text.substr(after++, 1));
                    PutComment(out, replaced);
                    windowCaret = out.Size() - base;
                }
                out.Put(Text.substr(after, window.End - after));
                windowKey = window.Key;
            } else {
                const TLocalResult& local = Results[window.Offset];
                out.Put(std::string_view(Arena).substr(local.ArenaBegin, local.Length));
                windowKey = local.LastKey;
                windowCaret = local.Caret;
            }
            // The last comment written is the last one of the latest key that replaced anything.
            if (windowKey != NoKey && (state.LastKey == NoKey || windowKey >= state.LastKey)) {
                state.LastKey = windowKey;
                state.Result.Caret = base + windowCaret;
                state.Result.Changed = true;
            }
            state.Copied = window.End;
        }
    }

    // Writes the converted windows still held and the text after them.
    template <class Out> TConversionResult WriteRest(Out& out, TWriteState& state) const {
        WriteWindows(out, state, Done);
        out.Put(Text.substr(state.Copied));
        state.Copied = Text.size();
        out.Finish();
        return std::move(state.Result);
    }

    std::string_view Text;
    const TNameKeys Keys;
    const TKeyMatcher& Matcher;
    std::vector<TWindow> Windows;
    size_t Done = 0;
    size_t Next = 0;
    size_t Frontier = 0; // the text is searched up to here, and it ends there or at a free byte
    size_t Written = 0;  // the original text up to here is written
    TSearchAhead<TWindow>* Ahead = nullptr; // while converting
    std::vector<TLocalResult> Results;
    std::string Arena;
    std::string Local;
    bool GrowLeft = false;
    bool GrowRight = false;
};

} // namespace

TConversionResult ConvertNames(std::string_view text,
                               const std::vector<std::pair<std::string, std::string>>& table,
                               size_t caret) {
    return TConverter(text, table).Run(caret);
}

TConversionResult ConvertNames(std::string_view text,
                               const std::vector<std::pair<std::string, std::string>>& table,
                               size_t caret, TTextSink& sink, const TStreamLimits& limits) {
    return TConverter(text, table).Run(caret, sink, limits);
}
