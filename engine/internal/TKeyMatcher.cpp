#include "engine/internal/TKeyMatcher.h"

#include <algorithm>
#include <stdexcept>

#include "engine/internal/KeyCase.h"

// The trie of the patterns over their classes, states numbered in the order the keys create them,
// with each state's failure link and the breadth-first order once linked. The edges of all states
// lie in one list, each state's chained from its first: a trie of a thousand keys has tens of
// thousands of states, and a list of its own for each made building it cost more than a search.
struct TKeyMatcher::TTrie {
    struct TEdge {
        uint32_t Class;
        uint32_t Child;
        uint32_t Next; // the state's next edge, or kNoState
    };
    std::vector<TEdge> Edges;
    std::vector<uint32_t> FirstEdge; // per state, or kNoState
    std::vector<TStateInfo> Info;
    std::vector<uint32_t> Fail;
    std::vector<uint32_t> BreadthFirst;

    size_t States() const { return FirstEdge.size(); }

    uint32_t ChildOf(uint32_t state, uint32_t cls) const {
        for (uint32_t e = FirstEdge[state]; e != kNoState; e = Edges[e].Next)
            if (Edges[e].Class == cls)
                return Edges[e].Child;
        return kNoState;
    }

    template <class Visit> void ForEachEdge(uint32_t state, Visit&& visit) const {
        for (uint32_t e = FirstEdge[state]; e != kNoState; e = Edges[e].Next)
            visit(Edges[e].Class, Edges[e].Child);
    }
};

TKeyMatcher::TKeyMatcher(const std::vector<std::string>& patterns, size_t rowBytes) {
    AssignClasses(patterns);
    TTrie trie = BuildTrie(patterns);
    if (trie.States() >= kEndsHere)
        throw std::length_error("too many long names to search at once");
    LinkFailures(trie);
    LayOutRows(trie, rowBytes);
    IndexWholeKeys(patterns);
}

// Bytes that occur in no pattern share class 0, so a row is as wide as the keys' alphabet rather
// than 256 entries.
void TKeyMatcher::AssignClasses(const std::vector<std::string>& patterns) {
    longNamesOnly_ = !patterns.empty();
    uint8_t classOfUpper[256] = {};
    for (const std::string& pattern : patterns) {
        minLength_ = std::min(minLength_, pattern.size());
        longNamesOnly_ = longNamesOnly_ && pattern.size() >= kLongRun &&
                         std::all_of(pattern.begin(), pattern.end(), IsNameByte);
        for (char c : pattern) {
            auto& cls = classOfUpper[static_cast<unsigned char>(c)];
            if (cls == 0)
                cls = static_cast<uint8_t>(classCount_++);
        }
    }
    for (int b = 0; b < 256; ++b)
        class_[b] = classOfUpper[static_cast<unsigned char>(KeyUpper(static_cast<char>(b)))];
}

TKeyMatcher::TTrie TKeyMatcher::BuildTrie(const std::vector<std::string>& patterns) const {
    TTrie trie;
    size_t bytes = 1;
    for (const std::string& pattern : patterns)
        bytes += pattern.size();
    trie.Edges.reserve(bytes);
    trie.FirstEdge.reserve(bytes);
    trie.Info.reserve(bytes);
    trie.FirstEdge.push_back(kNoState);
    trie.Info.emplace_back();
    for (uint32_t id = 0; id < patterns.size(); ++id) {
        uint32_t state = 0;
        for (char c : patterns[id]) {
            const uint32_t cls = ClassOf(c);
            uint32_t next = trie.ChildOf(state, cls);
            if (next == kNoState) {
                next = static_cast<uint32_t>(trie.States());
                trie.Edges.push_back({cls, next, trie.FirstEdge[state]});
                trie.FirstEdge[state] = static_cast<uint32_t>(trie.Edges.size() - 1);
                trie.FirstEdge.push_back(kNoState);
                TStateInfo added;
                added.Length = trie.Info[state].Length + 1;
                trie.Info.push_back(added);
            }
            state = next;
        }
        trie.Info[state].Pattern = id;
    }
    return trie;
}

// Failure links breadth first, so that a state's failure state is complete before the state; each
// state's outputs follow from its failure state's.
void TKeyMatcher::LinkFailures(TTrie& trie) {
    std::vector<uint32_t>& order = trie.BreadthFirst;
    std::vector<uint32_t>& fail = trie.Fail;
    order.assign(1, 0);
    order.reserve(trie.States());
    fail.assign(trie.States(), 0);
    for (size_t k = 0; k < order.size(); ++k) {
        const uint32_t state = order[k];
        TStateInfo& here = trie.Info[state];
        if (state != 0) {
            const TStateInfo& failInfo = trie.Info[fail[state]];
            here.NextOutput = failInfo.Pattern != kNoPattern ? fail[state] : failInfo.Output;
            here.Output = here.Pattern != kNoPattern ? state : here.NextOutput;
        }
        trie.ForEachEdge(state, [&](uint32_t cls, uint32_t child) {
            order.push_back(child);
            if (state == 0)
                return;
            uint32_t f = fail[state];
            uint32_t target = trie.ChildOf(f, cls);
            while (target == kNoState && f != 0) {
                f = fail[f];
                target = trie.ChildOf(f, cls);
            }
            fail[child] = target == kNoState ? 0 : target;
        });
    }
}

// The first states breadth first get complete rows; the rest follow key by key with their own
// edges and a failure link.
void TKeyMatcher::LayOutRows(const TTrie& trie, size_t rowBytes) {
    const size_t states = trie.States();
    rowCount_ = static_cast<uint32_t>(
        std::clamp<size_t>(rowBytes / (sizeof(uint32_t) * classCount_), 1, states));
    std::vector<uint32_t> renamed(states, kNoState);
    std::vector<uint32_t> original(states);
    for (uint32_t k = 0; k < rowCount_; ++k)
        renamed[trie.BreadthFirst[k]] = k;
    for (uint32_t state = 0, next = rowCount_; state < states; ++state)
        if (renamed[state] == kNoState)
            renamed[state] = next++;
    for (uint32_t state = 0; state < states; ++state)
        original[renamed[state]] = state;
    auto target = [&](uint32_t state) {
        return renamed[state] | (trie.Info[state].Output != kNoState ? kEndsHere : 0);
    };

    // A row is its failure state's, which lies breadth first before it, with its own edges over.
    rows_.assign(size_t{rowCount_} * classCount_, 0);
    for (uint32_t row = 0; row < rowCount_; ++row) {
        const uint32_t state = original[row];
        uint32_t* cells = rows_.data() + size_t{row} * classCount_;
        if (row != 0)
            std::copy_n(rows_.data() + size_t{renamed[trie.Fail[state]]} * classCount_, classCount_,
                        cells);
        trie.ForEachEdge(state, [&](uint32_t cls, uint32_t child) { cells[cls] = target(child); });
    }
    sparse_.reserve(states - rowCount_);
    edges_.reserve(trie.Edges.size());
    for (uint32_t id = rowCount_; id < states; ++id) {
        const uint32_t state = original[id];
        TSparseState sparse{renamed[trie.Fail[state]], static_cast<uint32_t>(edges_.size()), 0};
        trie.ForEachEdge(state, [&](uint32_t cls, uint32_t child) {
            edges_.push_back({cls, target(child)});
        });
        sparse.EdgeEnd = static_cast<uint32_t>(edges_.size());
        sparse_.push_back(sparse);
    }

    info_.resize(states);
    for (uint32_t state = 0; state < states; ++state) {
        TStateInfo moved = trie.Info[state];
        if (moved.Output != kNoState)
            moved.Output = renamed[moved.Output];
        if (moved.NextOutput != kNoState)
            moved.NextOutput = renamed[moved.NextOutput];
        info_[renamed[state]] = moved;
    }
    endsAt_.resize(states);
    for (uint32_t state = 0; state < states; ++state) {
        if (info_[state].Output == kNoState)
            continue;
        const TStateInfo& first = info_[info_[state].Output];
        endsAt_[state] = {first.Length, first.NextOutput == kNoState ? first.Pattern : kNoPattern};
    }
}

// What the automaton reports over each whole pattern, found by one hash lookup.
void TKeyMatcher::IndexWholeKeys(const std::vector<std::string>& patterns) {
    size_t slots = 4;
    while (slots < 2 * patterns.size())
        slots *= 2;
    wholeKeySlots_.assign(slots, {0, 0});
    wholeKeyEnds_.reserve(patterns.size() + 1);
    patternStarts_.reserve(patterns.size() + 1);
    for (uint32_t id = 0; id < patterns.size(); ++id) {
        const std::string& pattern = patterns[id];
        patternStarts_.push_back(static_cast<uint32_t>(patternBytes_.size()));
        patternBytes_ += pattern;
        wholeKeyEnds_.push_back(static_cast<uint32_t>(knownEnds_.size()));
        RunAutomaton(pattern.data(), 0, pattern.size(), [&](size_t end, uint32_t state) {
            knownEnds_.push_back({static_cast<uint32_t>(end), state});
        });
        const uint64_t hash = HashIgnoringCase(pattern.data(), pattern.size());
        size_t slot = hash & (slots - 1);
        while (wholeKeySlots_[slot].Pattern != 0)
            slot = (slot + 1) & (slots - 1);
        wholeKeySlots_[slot] = {id + 1, static_cast<uint32_t>(hash >> 32)};
    }
    if (patternBytes_.size() >= UINT32_MAX)
        throw std::length_error("too many long names to search at once");
    patternStarts_.push_back(static_cast<uint32_t>(patternBytes_.size()));
    wholeKeyEnds_.push_back(static_cast<uint32_t>(knownEnds_.size()));
}

uint32_t TKeyMatcher::WholeKey(const char* bytes, size_t length) const {
    const size_t mask = wholeKeySlots_.size() - 1;
    const uint64_t hash = HashIgnoringCase(bytes, length);
    const auto tag = static_cast<uint32_t>(hash >> 32);
    for (size_t slot = hash & mask; wholeKeySlots_[slot].Pattern != 0; slot = (slot + 1) & mask) {
        const TWholeKeySlot& candidate = wholeKeySlots_[slot];
        if (candidate.Tag != tag)
            continue;
        const uint32_t pattern = candidate.Pattern - 1;
        const char* upper = patternBytes_.data() + patternStarts_[pattern];
        if (patternStarts_[pattern + 1] - patternStarts_[pattern] != length)
            continue;
        size_t i = 0;
        while (i < length && UpperWord(Word(bytes + i, length - i)) == Word(upper + i, length - i))
            i += 8;
        if (i >= length)
            return pattern;
    }
    return kNoPattern;
}
