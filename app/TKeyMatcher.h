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

    // patterns: non-empty, distinct, already upper-cased; a pattern's id is its index.
    explicit TKeyMatcher(const std::vector<std::string>& patterns);

    // Calls onEnd(end, state) for every position where at least one pattern ends (end is the
    // offset just past it); LongestAt and SingleAt tell what ends there.
    template <class OnEnd> void ScanEnds(std::string_view text, OnEnd&& onEnd) const {
        // A match holds no byte of class 0, so only runs of other bytes at least as long as the
        // shortest pattern need the automaton. To find them, probe the last byte of the next
        // window of that length: a class 0 byte there rules out every run starting before it.
        const size_t n = text.size();
        for (size_t i = 0; i < n && MinLength <= n - i;) {
            size_t probe = i + MinLength - 1;
            if (ClassOf(text[probe]) == 0) {
                i = probe + 1;
                continue;
            }
            size_t begin = probe;
            while (begin > i && ClassOf(text[begin - 1]) != 0)
                --begin;
            size_t end = probe + 1;
            while (end < n && ClassOf(text[end]) != 0)
                ++end;
            if (end - begin >= MinLength)
                ScanRun(text, begin, end, onEnd);
            i = end + 1;
        }
    }

    // Calls onMatch(pattern, end) for every occurrence of every pattern.
    template <class OnMatch> void ScanAll(std::string_view text, OnMatch&& onMatch) const {
        ScanEnds(text, [&](size_t end, uint32_t state) {
            for (uint32_t s = Info[Row(state)].Output; s != NoState; s = Info[s].NextOutput)
                onMatch(Info[s].Pattern, end);
        });
    }

    // The length of the longest pattern ending at a state ScanEnds reported.
    size_t LongestAt(uint32_t state) const { return Info[Info[Row(state)].Output].Length; }
    // The one pattern ending there, or NoPattern when several end there.
    uint32_t SingleAt(uint32_t state) const;

private:
    static constexpr uint32_t EndsHere = 0x80000000u;
    static constexpr uint32_t NoState = UINT32_MAX;

    struct TStateInfo {
        uint32_t Pattern = NoPattern;  // the pattern spelled by this state, if any
        uint32_t Output = NoState;     // this state or its nearest suffix state that spells one
        uint32_t NextOutput = NoState; // the Output of the next shorter suffix
        uint32_t Length = 0;           // depth
    };

    uint32_t Row(uint32_t state) const { return state / ClassCount; }
    uint8_t ClassOf(char c) const { return Class[static_cast<unsigned char>(c)]; }

    template <class OnEnd>
    void ScanRun(std::string_view text, size_t begin, size_t end, OnEnd& onEnd) const {
        uint32_t state = 0;
        const uint32_t* next = Next.data();
        for (size_t i = begin; i < end; ++i) {
            state = next[state + ClassOf(text[i])];
            if (state & EndsHere) {
                state &= ~EndsHere;
                onEnd(i + 1, state);
            }
        }
    }

    uint32_t ClassCount = 1;
    size_t MinLength = SIZE_MAX;
    uint8_t Class[256] = {};
    // Transitions of the complete automaton: entry [row * ClassCount + class] holds the next
    // state's row offset, with EndsHere set when some pattern ends in it.
    std::vector<uint32_t> Next;
    std::vector<TStateInfo> Info;
};
