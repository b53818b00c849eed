#include "app/TKeyMatcher.h"

#include <algorithm>
#include <deque>
#include <stdexcept>

#include "platform/AsciiText.h"

TKeyMatcher::TKeyMatcher(const std::vector<std::string>& patterns) {
    // Bytes that occur in no pattern share class 0, so a row is as wide as the keys' alphabet
    // rather than 256 entries; the table then stays small enough to live in cache.
    uint8_t classOfUpper[256] = {};
    for (const std::string& pattern : patterns) {
        MinLength = std::min(MinLength, pattern.size());
        for (char c : pattern) {
            auto& cls = classOfUpper[static_cast<unsigned char>(c)];
            if (cls == 0)
                cls = static_cast<uint8_t>(ClassCount++);
        }
    }
    for (int b = 0; b < 256; ++b)
        Class[b] = classOfUpper[static_cast<unsigned char>(AsciiUpper(static_cast<char>(b)))];

    // The trie, one row of children per state; states are numbered in insertion order so that
    // following one key walks through neighbouring rows.
    std::vector<uint32_t> child(ClassCount, NoState);
    Info.emplace_back();
    for (uint32_t id = 0; id < patterns.size(); ++id) {
        uint32_t state = 0;
        for (char c : patterns[id]) {
            size_t slot = state * ClassCount + Class[static_cast<unsigned char>(c)];
            if (child[slot] == NoState) {
                child[slot] = static_cast<uint32_t>(Info.size());
                TStateInfo info;
                info.Length = Info[state].Length + 1;
                Info.push_back(info);
                child.resize(child.size() + ClassCount, NoState);
            }
            state = child[slot];
        }
        Info[state].Pattern = id;
    }
    if (Info.size() * ClassCount >= EndsHere)
        throw std::length_error("too many long names to search at once");

    // Breadth first, so that a state's failure state is complete before the state itself.
    std::vector<uint32_t> fail(Info.size(), 0);
    std::deque<uint32_t> queue;
    for (uint32_t c = 0; c < ClassCount; ++c) {
        uint32_t& slot = child[c];
        if (slot == NoState)
            slot = 0;
        else
            queue.push_back(slot);
    }
    while (!queue.empty()) {
        uint32_t state = queue.front();
        queue.pop_front();
        TStateInfo& info = Info[state];
        const TStateInfo& failInfo = Info[fail[state]];
        info.NextOutput = failInfo.Pattern != NoPattern ? fail[state] : failInfo.Output;
        info.Output = info.Pattern != NoPattern ? state : info.NextOutput;
        for (uint32_t c = 0; c < ClassCount; ++c) {
            uint32_t& slot = child[state * ClassCount + c];
            uint32_t viaFail = child[fail[state] * ClassCount + c];
            if (slot == NoState) {
                slot = viaFail;
            } else {
                fail[slot] = viaFail;
                queue.push_back(slot);
            }
        }
    }

    Next.resize(child.size());
    for (size_t i = 0; i < child.size(); ++i)
        Next[i] = child[i] * ClassCount | (Info[child[i]].Output != NoState ? EndsHere : 0);
}

uint32_t TKeyMatcher::SingleAt(uint32_t state) const {
    const TStateInfo& first = Info[Info[Row(state)].Output];
    return first.NextOutput == NoState ? first.Pattern : NoPattern;
}
