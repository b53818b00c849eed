#include "app/NameConversion.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "app/TKeyMatcher.h"
#include "platform/AsciiText.h"
#include "platform/LargeBuffer.h"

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

namespace {

constexpr std::string_view CommentOpen = " /* shortened from - ";
constexpr std::string_view CommentClose = " */";
constexpr size_t CommentExtra = CommentOpen.size() + CommentClose.size();
constexpr uint32_t NoKey = UINT32_MAX;

bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

size_t FindIgnoringCase(std::string_view text, std::string_view upper, size_t from) {
    for (size_t i = from; i + upper.size() <= text.size(); ++i) {
        if (AsciiUpper(text[i]) != upper[0])
            continue;
        size_t j = 1;
        while (j < upper.size() && AsciiUpper(text[i + j]) == upper[j])
            ++j;
        if (j == upper.size())
            return i;
    }
    return std::string_view::npos;
}

class TStringOut {
public:
    explicit TStringOut(std::string& text) : Text(text) {}
    void Put(std::string_view piece) { Text.append(piece); }
    size_t Size() const { return Text.size(); }
    void Finish() {}

private:
    std::string& Text;
};

// Gathers the small pieces of the output into blocks of about a megabyte for the sink; a long
// unchanged stretch goes to it as it stands.
class TSinkOut {
public:
    static constexpr size_t BlockSize = size_t{1} << 20;

    explicit TSinkOut(TTextSink& sink) : Sink(sink) { Block.reserve(BlockSize); }
    void Put(std::string_view piece) {
        if (Block.size() + piece.size() > BlockSize) {
            Flush();
            if (piece.size() >= BlockSize) {
                Sink.Write(piece);
                Written += piece.size();
                return;
            }
        }
        Block.append(piece);
    }
    size_t Size() const { return Written + Block.size(); }
    void Finish() { Flush(); }

private:
    void Flush() {
        if (Block.empty())
            return;
        Sink.Write(Block);
        Written += Block.size();
        Block.clear();
    }

    TTextSink& Sink;
    std::string Block;
    size_t Written = 0;
};

template <class Out> void PutComment(Out& out, std::string_view replaced) {
    out.Put(CommentOpen);
    out.Put(replaced);
    out.Put(CommentClose);
}

void AppendComment(std::string& text, std::string_view replaced) {
    TStringOut out(text);
    PutComment(out, replaced);
}

struct TKey {
    std::string Upper;
    std::string_view Value;
    // Later keys that occur inside this key's value or comment.
    std::vector<uint32_t> Inner;
};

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

class TConverter {
public:
    TConverter(std::string_view text, const std::vector<std::pair<std::string, std::string>>& table)
        : Text(text) {
        std::unordered_map<std::string, uint32_t> patternOf;
        std::vector<std::string> patterns;
        for (const auto& [name, value] : table) {
            if (name.empty())
                continue;
            TKey key{AsciiUpperCase(name), value, {}};
            auto [it, added] = patternOf.try_emplace(key.Upper, uint32_t(patterns.size()));
            if (added) {
                patterns.push_back(key.Upper);
                PatternKeys.emplace_back();
            }
            PatternKeys[it->second].push_back(uint32_t(Keys.size()));
            MaxKeyLength = std::max(MaxKeyLength, key.Upper.size());
            for (size_t i = 0; i + 1 < key.Upper.size(); ++i)
                KeyBigrams.set(Bigram(key.Upper[i], key.Upper[i + 1]));
            Keys.push_back(std::move(key));
        }
        Matcher = std::make_unique<TKeyMatcher>(patterns);
        for (const auto& keys : PatternKeys)
            SoleKey.push_back(keys.size() == 1 ? keys[0] : NoKey);
        std::string comment;
        for (uint32_t k = 0; k < Keys.size(); ++k) {
            comment.clear();
            AppendComment(comment, Keys[k].Upper);
            auto collect = [&](uint32_t pattern, size_t) {
                for (uint32_t j : PatternKeys[pattern])
                    if (j > k)
                        Keys[k].Inner.push_back(j);
            };
            Matcher->ScanAll(AsciiUpperCase(Keys[k].Value), collect);
            Matcher->ScanAll(AsciiUpperCase(comment), collect);
            auto& inner = Keys[k].Inner;
            std::sort(inner.begin(), inner.end());
            inner.erase(std::unique(inner.begin(), inner.end()), inner.end());
        }
    }

    TConversionResult Run(size_t caret) {
        if (Keys.empty())
            return {std::string(Text), caret, false};
        FindWindows();
        ConvertWindows();
        std::string converted;
        ReserveLarge(converted, OutputSize());
        TStringOut out{converted};
        TConversionResult result = WriteOutput(out, caret);
        result.Text = std::move(converted);
        return result;
    }

    TConversionResult Run(size_t caret, TTextSink& sink) {
        if (!Keys.empty()) {
            FindWindows();
            ConvertWindows();
        }
        TSinkOut out(sink);
        return WriteOutput(out, caret);
    }

private:
    static size_t Bigram(char a, char b) {
        return size_t(static_cast<unsigned char>(AsciiUpper(a))) << 8 |
               static_cast<unsigned char>(AsciiUpper(b));
    }
    bool Joinable(char a, char b) const { return KeyBigrams.test(Bigram(a, b)); }

    // Every occurrence with the character before it and the one after it (the character the
    // comment follows), overlapping ones merged.
    void FindWindows() {
        // Room for a name every 128 bytes or so: the pages stay untouched until used, and the
        // list is not copied as it grows on a large script.
        Windows.reserve(Text.size() / 128 + 16);
        AdviseHugePages(Windows.data(), Windows.capacity() * sizeof(TWindow));
        Matcher->ScanEnds(Text, [&](size_t end, uint32_t state) {
            size_t start = end - Matcher->LongestAt(state);
            TWindow window{start > 0 ? start - 1 : 0, std::min(Text.size(), end + 1), NoKey, 0};
            uint32_t pattern = Matcher->SingleAt(state);
            if (pattern != TKeyMatcher::NoPattern && SoleKey[pattern] != NoKey) {
                window.Key = SoleKey[pattern];
                window.Offset = uint32_t(start - window.Begin);
            }
            if (!Windows.empty() && Windows.back().End > window.Begin) {
                window.Key = NoKey;
                while (!Windows.empty() && Windows.back().End > window.Begin) {
                    window.Begin = std::min(window.Begin, Windows.back().Begin);
                    window.End = std::max(window.End, Windows.back().End);
                    Windows.pop_back();
                }
            }
            Windows.push_back(window);
        });
    }

    void ConvertWindows() {
        size_t done = 0;
        for (size_t next = 0; next < Windows.size();) {
            TWindow window = Windows[next++];
            for (;;) {
                if (window.Key != NoKey && IsSimple(window))
                    break;
                window.Key = NoKey;
                if (ConvertLocally(window)) {
                    window.Offset = uint32_t(Results.size() - 1);
                    break;
                }
                size_t grow = std::max(MaxKeyLength + 1, window.End - window.Begin);
                if (GrowLeft)
                    window.Begin = window.Begin > grow ? window.Begin - grow : 0;
                if (GrowRight)
                    window.End = std::min(Text.size(), window.End + grow);
                while (done > 0 && Windows[done - 1].End > window.Begin) {
                    const TWindow& previous = Windows[--done];
                    if (previous.Key == NoKey) {
                        Arena.resize(Results.back().ArenaBegin);
                        Results.pop_back();
                    }
                    window.Begin = std::min(window.Begin, previous.Begin);
                }
                while (next < Windows.size() && Windows[next].Begin < window.End)
                    window.End = std::max(window.End, Windows[next++].End);
            }
            Windows[done++] = window;
        }
        Windows.resize(done);
    }

    // A lone occurrence whose value and comment hold no later key and whose new joins no key can
    // span: its conversion is the single replacement.
    bool IsSimple(const TWindow& window) const {
        const TKey& key = Keys[window.Key];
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
            if (Joinable(pieces[i].second, pieces[i + 1].first))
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
        Matcher->ScanAll(text, [&](uint32_t pattern, size_t) {
            for (uint32_t key : PatternKeys[pattern])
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
            const TKey& key = Keys[k];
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
                    if (hasRight && Joinable(text.back(), Text[window.End]))
                        GrowRight = true;
                    continue;
                }
                if (!Joinable(text[q - 1], text[q]))
                    continue;
                if (hasLeft && q + 1 < MaxKeyLength)
                    GrowLeft = true;
                if (hasRight && q + MaxKeyLength - 1 > text.size())
                    GrowRight = true;
                if (GrowLeft || GrowRight)
                    return false;
                size_t from = q - std::min(q, MaxKeyLength - 1);
                size_t to = std::min(text.size(), q + MaxKeyLength - 1);
                Matcher->ScanAll(std::string_view(text).substr(from, to - from),
                                 [&](uint32_t pattern, size_t) {
                                     for (uint32_t later : PatternKeys[pattern])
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
        for (const TWindow& window : Windows)
            size += window.Key != NoKey
                        ? Keys[window.Key].Value.size() + CommentExtra
                        : Results[window.Offset].Length - (window.End - window.Begin);
        return size;
    }

    template <class Out> TConversionResult WriteOutput(Out& out, size_t caret) {
        TConversionResult result{std::string(), caret, false};
        uint32_t lastKey = NoKey;
        size_t copied = 0;
        for (const TWindow& window : Windows) {
            out.Put(Text.substr(copied, window.Begin - copied));
            size_t base = out.Size();
            uint32_t windowKey;
            size_t windowCaret;
            if (window.Key != NoKey) {
                const TKey& key = Keys[window.Key];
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
            if (windowKey != NoKey && (lastKey == NoKey || windowKey >= lastKey)) {
                lastKey = windowKey;
                result.Caret = base + windowCaret;
                result.Changed = true;
            }
            copied = window.End;
        }
        out.Put(Text.substr(copied));
        out.Finish();
        return result;
    }

    std::string_view Text;
    std::vector<TKey> Keys;
    std::vector<std::vector<uint32_t>> PatternKeys; // the keys (table order) that spell a pattern
    std::vector<uint32_t> SoleKey; // a pattern's key when only one spells it, else NoKey
    std::unique_ptr<TKeyMatcher> Matcher;
    std::bitset<65536> KeyBigrams;
    size_t MaxKeyLength = 0;
    std::vector<TWindow> Windows;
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
                               size_t caret, TTextSink& sink) {
    return TConverter(text, table).Run(caret, sink);
}
