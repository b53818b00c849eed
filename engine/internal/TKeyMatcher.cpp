#include "engine/internal/TKeyMatcher.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "engine/internal/KeyCase.h"

namespace {

struct TTrieEdge {
    uint32_t Class;
    uint32_t Child;
};

// Up to eight bytes as one word, zero-filled.
uint64_t Word(const char* bytes, size_t length) {
    uint64_t word = 0;
    std::memcpy(&word, bytes, length < 8 ? length : 8);
    return word;
}

// Each byte a to z of the word made upper-case, eight at a time.
uint64_t UpperWord(uint64_t word) {
    constexpr uint64_t ones = 0x0101010101010101ull;
    const uint64_t low = word & (0x7F * ones);
    const uint64_t fromA = low + (0x80 - 'a') * ones;  // bit 7 set where the byte is 'a' or more
    const uint64_t aboveZ = low + (0x7F - 'z') * ones; // bit 7 set where it is above 'z'
    const uint64_t lower = fromA & ~aboveZ & ~word & (0x80 * ones);
    return word - (lower >> 2);
}

uint64_t HashIgnoringCase(const char* bytes, size_t length) {
    uint64_t hash = length;
    for (size_t i = 0; i < length; i += 8) {
        hash = (hash ^ UpperWord(Word(bytes + i, length - i))) * 0x9E3779B97F4A7C15ull;
        hash ^= hash >> 29;
    }
    return hash;
}

uint32_t ChildOf(const std::vector<TTrieEdge>& edges, uint32_t cls) {
    for (const TTrieEdge& edge : edges)
        if (edge.Class == cls)
            return edge.Child;
    return UINT32_MAX;
}

} // namespace

TKeyMatcher::TKeyMatcher(const std::vector<std::string>& patterns, size_t rowBytes) {
    // Bytes that occur in no pattern share class 0, so a row is as wide as the keys' alphabet
    // rather than 256 entries.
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
        Class[b] = classOfUpper[static_cast<unsigned char>(KeyUpper(static_cast<char>(b)))];

    // The trie, its states numbered in the order the keys create them.
    std::vector<std::vector<TTrieEdge>> trie(1);
    std::vector<TStateInfo> info(1);
    for (uint32_t id = 0; id < patterns.size(); ++id) {
        uint32_t state = 0;
        for (char c : patterns[id]) {
            const uint32_t cls = Class[static_cast<unsigned char>(c)];
            uint32_t next = ChildOf(trie[state], cls);
            if (next == NoState) {
                next = static_cast<uint32_t>(trie.size());
                trie[state].push_back({cls, next});
                trie.emplace_back();
                TStateInfo added;
                added.Length = info[state].Length + 1;
                info.push_back(added);
            }
            state = next;
        }
        info[state].Pattern = id;
    }
    const size_t states = trie.size();
    if (states >= EndsHere)
        throw std::length_error("too many long names to search at once");

    // Failure links breadth first, so that a state's failure state is complete before the state.
    std::vector<uint32_t> order{0};
    std::vector<uint32_t> fail(states, 0);
    order.reserve(states);
    for (size_t k = 0; k < order.size(); ++k) {
        const uint32_t state = order[k];
        TStateInfo& here = info[state];
        if (state != 0) {
            const TStateInfo& failInfo = info[fail[state]];
            here.NextOutput = failInfo.Pattern != NoPattern ? fail[state] : failInfo.Output;
            here.Output = here.Pattern != NoPattern ? state : here.NextOutput;
        }
        for (const TTrieEdge& edge : trie[state]) {
            order.push_back(edge.Child);
            if (state == 0)
                continue;
            uint32_t f = fail[state];
            uint32_t target = ChildOf(trie[f], edge.Class);
            while (target == NoState && f != 0) {
                f = fail[f];
                target = ChildOf(trie[f], edge.Class);
            }
            fail[edge.Child] = target == NoState ? 0 : target;
        }
    }

    // The first states breadth first get complete rows; the rest follow key by key.
    RowCount = static_cast<uint32_t>(
        std::clamp<size_t>(rowBytes / (sizeof(uint32_t) * ClassCount), 1, states));
    std::vector<uint32_t> renamed(states, NoState);
    std::vector<uint32_t> original(states);
    for (uint32_t k = 0; k < RowCount; ++k)
        renamed[order[k]] = k;
    for (uint32_t state = 0, next = RowCount; state < states; ++state)
        if (renamed[state] == NoState)
            renamed[state] = next++;
    for (uint32_t state = 0; state < states; ++state)
        original[renamed[state]] = state;
    auto target = [&](uint32_t state) {
        return renamed[state] | (info[state].Output != NoState ? EndsHere : 0);
    };

    Rows.assign(size_t{RowCount} * ClassCount, 0);
    for (uint32_t row = 0; row < RowCount; ++row) {
        const uint32_t state = original[row];
        for (uint32_t cls = 0; cls < ClassCount; ++cls) {
            const uint32_t child = ChildOf(trie[state], cls);
            if (child != NoState)
                Rows[size_t{row} * ClassCount + cls] = target(child);
            else if (row != 0) // the failure state is breadth first before this one
                Rows[size_t{row} * ClassCount + cls] =
                    Rows[size_t{renamed[fail[state]]} * ClassCount + cls];
        }
    }
    Sparse.reserve(states - RowCount);
    for (uint32_t id = RowCount; id < states; ++id) {
        const uint32_t state = original[id];
        TSparseState sparse{renamed[fail[state]], static_cast<uint32_t>(Edges.size()), 0};
        for (const TTrieEdge& edge : trie[state])
            Edges.push_back({edge.Class, target(edge.Child)});
        sparse.EdgeEnd = static_cast<uint32_t>(Edges.size());
        Sparse.push_back(sparse);
    }

    Info.resize(states);
    for (uint32_t state = 0; state < states; ++state) {
        TStateInfo moved = info[state];
        if (moved.Output != NoState)
            moved.Output = renamed[moved.Output];
        if (moved.NextOutput != NoState)
            moved.NextOutput = renamed[moved.NextOutput];
        Info[renamed[state]] = moved;
    }
    EndsAt.resize(states);
    for (uint32_t state = 0; state < states; ++state) {
        if (Info[state].Output == NoState)
            continue;
        const TStateInfo& first = Info[Info[state].Output];
        EndsAt[state] = {first.Length, first.NextOutput == NoState ? first.Pattern : NoPattern};
    }

    Patterns = patterns;
    size_t slots = 4;
    while (slots < 2 * patterns.size())
        slots *= 2;
    WholeKeySlots.assign(slots, 0);
    WholeKeyEnds.reserve(patterns.size() + 1);
    for (uint32_t id = 0; id < patterns.size(); ++id) {
        const std::string& pattern = patterns[id];
        WholeKeyEnds.push_back(static_cast<uint32_t>(KnownEnds.size()));
        RunAutomaton(pattern.data(), 0, pattern.size(), [&](size_t end, uint32_t state) {
            KnownEnds.push_back({static_cast<uint32_t>(end), state});
        });
        size_t slot = HashIgnoringCase(pattern.data(), pattern.size()) & (slots - 1);
        while (WholeKeySlots[slot] != 0)
            slot = (slot + 1) & (slots - 1);
        WholeKeySlots[slot] = id + 1;
    }
    WholeKeyEnds.push_back(static_cast<uint32_t>(KnownEnds.size()));
}

uint32_t TKeyMatcher::WholeKey(const char* bytes, size_t length) const {
    const size_t mask = WholeKeySlots.size() - 1;
    for (size_t slot = HashIgnoringCase(bytes, length) & mask; WholeKeySlots[slot] != 0;
         slot = (slot + 1) & mask) {
        const std::string& pattern = Patterns[WholeKeySlots[slot] - 1];
        if (pattern.size() != length)
            continue;
        size_t i = 0;
        while (i < length &&
               UpperWord(Word(bytes + i, length - i)) == Word(pattern.data() + i, length - i))
            i += 8;
        if (i >= length)
            return WholeKeySlots[slot] - 1;
    }
    return NoPattern;
}
