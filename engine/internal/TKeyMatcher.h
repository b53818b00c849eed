// Finds every occurrence of a fixed set of keys in a text in one pass, comparing the letters a to z
// without regard to case (an Aho-Corasick automaton over upper-cased bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TKeyMatcher {
public:
    static constexpr uint32_t NoPattern = UINT32_MAX;
    // Room for the complete transition rows of the states nearest the start: small enough to stay
    // in the processor's cache while a script streams past.
    static constexpr size_t DefaultRowBytes = size_t{192} << 10;

    // patterns: non-empty, distinct, already upper-cased; a pattern's id is its index.
    // rowBytes: how much memory may hold complete transition rows (at least the start's row gets
    // one); the states beyond keep only their own edges and a failure link.
    explicit TKeyMatcher(const std::vector<std::string>& patterns,
                         size_t rowBytes = DefaultRowBytes);

    // Calls onEnd(end, state) for every position where at least one pattern ends (end is the
    // offset just past it); LongestAt and SingleAt tell what ends there.
    template <class OnEnd> void ScanEnds(std::string_view text, OnEnd&& onEnd) const {
        // A match holds no byte of class 0, so only runs of other bytes at least as long as the
        // shortest pattern need the automaton. Reading the next MinLength bytes from their end
        // back, the first class 0 byte met rules out every run starting before it; when there is
        // none, a run of at least MinLength starts at `start`.
        const size_t n = text.size();
        const char* bytes = text.data();
        size_t start = 0; // text[start - 1], when there is one, is of class 0
        while (MinLength <= n - start) {
            size_t back = start + MinLength;
            while (back > start && ClassOf(bytes[back - 1]) != 0)
                --back;
            if (back > start) {
                start = back;
                continue;
            }
            start = ScanRun(bytes, n, start, onEnd) + 1;
            if (start > n)
                break;
        }
    }

    // The offset of the first byte at or after `from` that no pattern holds, or npos.
    size_t FreeByteFrom(std::string_view text, size_t from) const {
        const size_t free = FirstFree(text.data(), from, text.size());
        return free < text.size() ? free : std::string_view::npos;
    }

    // Calls onMatch(pattern, end) for every occurrence of every pattern.
    template <class OnMatch> void ScanAll(std::string_view text, OnMatch&& onMatch) const {
        ScanEnds(text, [&](size_t end, uint32_t state) {
            for (uint32_t s = Info[state].Output; s != NoState; s = Info[s].NextOutput)
                onMatch(Info[s].Pattern, end);
        });
    }

    // The length of the longest pattern ending at a state ScanEnds reported.
    size_t LongestAt(uint32_t state) const { return EndsAt[state].Longest; }
    // The one pattern ending there, or NoPattern when several end there.
    uint32_t SingleAt(uint32_t state) const { return EndsAt[state].Single; }

private:
    // Set in a transition's target when some pattern ends in that state.
    static constexpr uint32_t EndsHere = 0x80000000u;
    static constexpr uint32_t NoState = UINT32_MAX;

    struct TStateInfo {
        uint32_t Pattern = NoPattern;  // the pattern spelled by this state, if any
        uint32_t Output = NoState;     // this state or its nearest suffix state that spells one
        uint32_t NextOutput = NoState; // the Output of the next shorter suffix
        uint32_t Length = 0;           // depth
    };

    // A state without a complete row: its own edges, Edges[EdgeBegin, EdgeEnd), and where to go
    // for any other byte.
    struct TSparseState {
        uint32_t Fail;
        uint32_t EdgeBegin;
        uint32_t EdgeEnd;
    };

    struct TEdge {
        uint32_t Class;
        uint32_t Target; // with EndsHere
    };

    uint8_t ClassOf(char c) const { return Class[static_cast<unsigned char>(c)]; }

    // The offset of the first byte of class 0 in [from, n), or n.
    size_t FirstFree(const char* bytes, size_t from, size_t n) const {
        while (from < n && ClassOf(bytes[from]) != 0)
            ++from;
        return from;
    }

    uint32_t Step(uint32_t state, uint32_t cls) const {
        for (;;) {
            if (state < RowCount)
                return Rows[size_t{state} * ClassCount + cls];
            const TSparseState& sparse = Sparse[state - RowCount];
            for (uint32_t e = sparse.EdgeBegin; e < sparse.EdgeEnd; ++e)
                if (Edges[e].Class == cls)
                    return Edges[e].Target;
            state = sparse.Fail;
        }
    }

    // Handles the run that starts at `begin` (its first MinLength bytes are known to be of other
    // classes than 0) and returns the offset of the byte of class 0 that ends it, or n.
    template <class OnEnd>
    size_t ScanRun(const char* bytes, size_t n, size_t begin, OnEnd& onEnd) const {
        const size_t end = FirstFree(bytes, begin + MinLength, n);
        const uint32_t whole = WholeKey(bytes + begin, end - begin);
        if (whole != NoPattern) {
            for (uint32_t e = WholeKeyEnds[whole]; e < WholeKeyEnds[whole + 1]; ++e)
                onEnd(begin + KnownEnds[e].Offset, KnownEnds[e].State);
            return end;
        }
        RunAutomaton(bytes, begin, end, onEnd);
        return end;
    }

    template <class OnEnd>
    void RunAutomaton(const char* bytes, size_t begin, size_t end, OnEnd&& onEnd) const {
        uint32_t state = 0;
        for (size_t i = begin; i < end; ++i) {
            state = Step(state, ClassOf(bytes[i]));
            if (state & EndsHere) {
                state &= ~EndsHere;
                onEnd(i + 1, state);
            }
        }
    }

    // The pattern the bytes spell, or NoPattern.
    uint32_t WholeKey(const char* bytes, size_t length) const;

    uint32_t ClassCount = 1;
    size_t MinLength = SIZE_MAX;
    uint8_t Class[256] = {};
    // States are numbered breadth first for the ones with rows (RowCount of them, the start
    // first), then key by key, so that following one key walks through neighbouring entries.
    uint32_t RowCount = 0;
    std::vector<uint32_t> Rows; // [state * ClassCount + class]: the next state, with EndsHere
    std::vector<TSparseState> Sparse;
    std::vector<TEdge> Edges;
    std::vector<TStateInfo> Info;

    // LongestAt and SingleAt side by side, for the states where a pattern ends.
    struct TEndsAt {
        uint32_t Longest = 0;
        uint32_t Single = NoPattern;
    };
    std::vector<TEndsAt> EndsAt;

    // Most long runs in a script spell one whole key, a name on its own: what the automaton would
    // report over it is known in advance, KnownEnds[WholeKeyEnds[p], WholeKeyEnds[p + 1]) for
    // pattern p, and one hash lookup finds it.
    struct TKnownEnd {
        uint32_t Offset;
        uint32_t State;
    };
    std::vector<TKnownEnd> KnownEnds;
    std::vector<uint32_t> WholeKeyEnds;
    std::vector<uint32_t> WholeKeySlots; // open addressing by hash: pattern + 1, or 0 when free
    std::vector<std::string> Patterns;
};
