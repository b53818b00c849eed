// Internal to the engine; elsewhere include engine/NameConversion.h.
// Finds every occurrence of a fixed set of keys in a text in one pass, comparing the letters a to z
// without regard to case (an Aho-Corasick automaton over upper-cased bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/internal/NameRuns.h"

class TKeyMatcher {
public:
    static constexpr uint32_t kNoPattern = UINT32_MAX;
    // Room for the complete transition rows of the states nearest the start: small enough to stay
    // in the processor's cache while a script streams past.
    static constexpr size_t kDefaultRowBytes = size_t{192} << 10;

    // patterns: non-empty, distinct, already upper-cased; a pattern's id is its index.
    // rowBytes: how much memory may hold complete transition rows (at least the start's row gets
    // one); the states beyond keep only their own edges and a failure link.
    explicit TKeyMatcher(const std::vector<std::string>& patterns,
                         size_t rowBytes = kDefaultRowBytes);

    // Calls onEnd(end, state) for every position where at least one pattern ends (end is the
    // offset just past it); LongestAt and SingleAt tell what ends there.
    template <class OnEnd> void ScanEnds(std::string_view text, OnEnd&& onEnd) const {
        if (longNamesOnly_)
            ScanLongNameRuns(text, onEnd);
        else
            ScanRange(text.data(), 0, text.size(), onEnd);
    }

    // The offset of the first byte at or after `from` that no pattern holds, or npos.
    size_t FreeByteFrom(std::string_view text, size_t from) const {
        const size_t free = FirstFree(text.data(), from, text.size());
        return free < text.size() ? free : std::string_view::npos;
    }

    // Calls onMatch(pattern, end) for every occurrence of every pattern.
    template <class OnMatch> void ScanAll(std::string_view text, OnMatch&& onMatch) const {
        ScanEnds(text, [&](size_t end, uint32_t state) {
            for (uint32_t s = info_[state].Output; s != kNoState; s = info_[s].NextOutput)
                onMatch(info_[s].Pattern, end);
        });
    }

    // The length of the longest pattern ending at a state ScanEnds reported.
    size_t LongestAt(uint32_t state) const { return endsAt_[state].Longest; }
    // The one pattern ending there, or kNoPattern when several end there.
    uint32_t SingleAt(uint32_t state) const { return endsAt_[state].Single; }

private:
    // Set in a transition's target when some pattern ends in that state.
    static constexpr uint32_t kEndsHere = 0x80000000u;
    static constexpr uint32_t kNoState = UINT32_MAX;

    struct TStateInfo {
        uint32_t Pattern = kNoPattern;  // the pattern spelled by this state, if any
        uint32_t Output = kNoState;     // this state or its nearest suffix state that spells one
        uint32_t NextOutput = kNoState; // the Output of the next shorter suffix
        uint32_t Length = 0;            // depth
    };

    // A state without a complete row: its own edges, edges_[EdgeBegin, EdgeEnd), and where to go
    // for any other byte.
    struct TSparseState {
        uint32_t Fail;
        uint32_t EdgeBegin;
        uint32_t EdgeEnd;
    };

    struct TEdge {
        uint32_t Class;
        uint32_t Target; // with kEndsHere
    };

    uint8_t ClassOf(char c) const { return class_[static_cast<unsigned char>(c)]; }

    // The offset of the first byte of class 0 in [from, n), or n.
    size_t FirstFree(const char* bytes, size_t from, size_t n) const {
        while (from < n && ClassOf(bytes[from]) != 0)
            ++from;
        return from;
    }

    uint32_t Step(uint32_t state, uint32_t cls) const {
        for (;;) {
            if (state < rowCount_)
                return rows_[size_t{state} * classCount_ + cls];
            const TSparseState& sparse = sparse_[state - rowCount_];
            for (uint32_t e = sparse.EdgeBegin; e < sparse.EdgeEnd; ++e)
                if (edges_[e].Class == cls)
                    return edges_[e].Target;
            state = sparse.Fail;
        }
    }

    // Reports the ends in bytes[from, to), where bytes[to] is of class 0 or the text's end.
    template <class OnEnd>
    void ScanRange(const char* bytes, size_t from, size_t to, OnEnd& onEnd) const {
        // A match holds no byte of class 0, so only runs of other bytes at least as long as the
        // shortest pattern need the automaton. Reading as many bytes as the shortest pattern has
        // from their end back, the first class 0 byte met rules out every run starting before it;
        // when there is none, a run at least that long starts at `start`.
        size_t start = from; // bytes[start - 1], when start > from, is of class 0
        while (minLength_ <= to - start) {
            size_t back = start + minLength_;
            while (back > start && ClassOf(bytes[back - 1]) != 0)
                --back;
            if (back > start) {
                start = back;
                continue;
            }
            start = ScanRun(bytes, to, start, onEnd) + 1;
            if (start > to)
                break;
        }
    }

    // When every pattern is a name at least kLongRun bytes long, a match lies in a run of name
    // bytes that covers one of the text's aligned steps of 16 bytes whole: the steps are tested
    // 16 bytes at once, and only the long runs are read byte by byte. Most of a script is short
    // words, and reading back from each possible match's end stumbled over every one of them.
    template <class OnEnd> void ScanLongNameRuns(std::string_view text, OnEnd& onEnd) const {
        const char* bytes = text.data();
        const size_t n = text.size();
        const auto alignedFrom = [bytes](size_t at) {
            return at + ((16 - (reinterpret_cast<std::uintptr_t>(bytes + at) & 15)) & 15);
        };
        for (size_t step = alignedFrom(0); step + 16 <= n;) {
            if (NameByteMask(text, step, 16) != 0xFFFF) {
                step += 16;
                continue;
            }
            const size_t runStart = NameRunStartBefore(text, step);
            const size_t runEnd = NameRunEndFrom(text, step + 16);
            // Most long runs are a key on its own: what ScanRange would come to at once.
            if (const uint32_t whole = WholeKey(bytes + runStart, runEnd - runStart);
                whole != kNoPattern)
                ReportWholeKey(whole, runStart, onEnd);
            else
                ScanRange(bytes, runStart, runEnd, onEnd);
            step = alignedFrom(runEnd);
        }
    }

    // Handles the run that starts at `begin` (its first bytes, as many as the shortest pattern has,
    // are known to be of other classes than 0) and returns the offset of the byte of class 0 that
    // ends it, or n.
    template <class OnEnd>
    size_t ScanRun(const char* bytes, size_t n, size_t begin, OnEnd& onEnd) const {
        const size_t end = FirstFree(bytes, begin + minLength_, n);
        const uint32_t whole = WholeKey(bytes + begin, end - begin);
        if (whole != kNoPattern) {
            ReportWholeKey(whole, begin, onEnd);
            return end;
        }
        RunAutomaton(bytes, begin, end, onEnd);
        return end;
    }

    // What the automaton reports over the pattern `whole` written at `begin`.
    template <class OnEnd> void ReportWholeKey(uint32_t whole, size_t begin, OnEnd& onEnd) const {
        for (uint32_t e = wholeKeyEnds_[whole]; e < wholeKeyEnds_[whole + 1]; ++e)
            onEnd(begin + knownEnds_[e].Offset, knownEnds_[e].State);
    }

    template <class OnEnd>
    void RunAutomaton(const char* bytes, size_t begin, size_t end, OnEnd&& onEnd) const {
        uint32_t state = 0;
        for (size_t i = begin; i < end; ++i) {
            state = Step(state, ClassOf(bytes[i]));
            if (state & kEndsHere) {
                state &= ~kEndsHere;
                onEnd(i + 1, state);
            }
        }
    }

    // The pattern the bytes spell, or kNoPattern.
    uint32_t WholeKey(const char* bytes, size_t length) const;

    // The phases of construction, in order.
    struct TTrie;
    void AssignClasses(const std::vector<std::string>& patterns);
    TTrie BuildTrie(const std::vector<std::string>& patterns) const;
    static void LinkFailures(TTrie& trie);
    void LayOutRows(const TTrie& trie, size_t rowBytes);
    void IndexWholeKeys(const std::vector<std::string>& patterns);

    uint32_t classCount_ = 1;
    size_t minLength_ = SIZE_MAX;
    bool longNamesOnly_ = false; // every pattern a name of at least kLongRun bytes
    uint8_t class_[256] = {};
    // States are numbered breadth first for the ones with rows (rowCount_ of them, the start
    // first), then key by key, so that following one key walks through neighbouring entries.
    uint32_t rowCount_ = 0;
    std::vector<uint32_t> rows_; // [state * classCount_ + class]: the next state, with kEndsHere
    std::vector<TSparseState> sparse_;
    std::vector<TEdge> edges_;
    std::vector<TStateInfo> info_;

    // LongestAt and SingleAt side by side, for the states where a pattern ends.
    struct TEndsAt {
        uint32_t Longest = 0;
        uint32_t Single = kNoPattern;
    };
    std::vector<TEndsAt> endsAt_;

    // Most long runs in a script spell one whole key, a name on its own: what the automaton would
    // report over it is known in advance, knownEnds_[wholeKeyEnds_[p], wholeKeyEnds_[p + 1]) for
    // pattern p, and one hash lookup finds it.
    struct TKnownEnd {
        uint32_t Offset;
        uint32_t State;
    };
    std::vector<TKnownEnd> knownEnds_;
    std::vector<uint32_t> wholeKeyEnds_;
    // Open addressing by hash. A slot holds pattern + 1 (0 when free) and the hash's high half,
    // so that a probe reads no pattern until the hashes agree; the patterns lie end to end.
    struct TWholeKeySlot {
        uint32_t Pattern;
        uint32_t Tag;
    };
    std::vector<TWholeKeySlot> wholeKeySlots_;
    std::string patternBytes_;
    std::vector<uint32_t> patternStarts_; // pattern p is [patternStarts_[p], patternStarts_[p + 1])
};
