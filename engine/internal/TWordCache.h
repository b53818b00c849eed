// Internal to the engine; elsewhere include engine/ScriptSurvey.h.
// What the survey made of the words it met, by the word as written. A script names the same
// things over and over, so nearly every word is met before; a slot holds a view of the word in
// the script, which outlives the cache, so that no word is copied or allocated for, and the
// slots lie side by side, so that a look-up touches one of them and the word it views. Against a
// map of owned strings it took the check of the 100 MB varied script from 0.49 s to 0.42 s of
// processor time (0.31 s to 0.26 s wall, best of 5 runs of
// tersify_bench_convert --check on bench/run.sh's script of that shape).
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

template <class Value> class TWordCache {
public:
    // It takes at most `mostSlots` slots (a power of two) and starts over when they are half
    // full.
    explicit TWordCache(size_t mostSlots) : mostSlots_(mostSlots) { slots_.resize(kFirstSlots); }

    static uint64_t Hash(std::string_view word) { return std::hash<std::string_view>{}(word); }

    // What is cached for `word` (its Hash is `hash`), or nullptr.
    Value* Find(std::string_view word, uint64_t hash) {
        for (size_t at = hash & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
            TSlot& slot = slots_[at];
            if (slot.Data == nullptr)
                return nullptr;
            if (slot.Hash == hash && slot.Size == word.size() &&
                std::memcmp(slot.Data, word.data(), word.size()) == 0)
                return &slot.Cached;
        }
    }

    // Caches `value` for `word`, which Find did not find; the reference holds until the next Add
    // or Clear.
    Value& Add(std::string_view word, uint64_t hash, const Value& value) {
        if (StartsOverOnAdd())
            Clear();
        else if (Full())
            Grow();
        ++used_;
        TSlot& slot = FreeSlot(hash);
        slot = {word.data(), hash, word.size(), value};
        return slot.Cached;
    }

    // Whether the next Add starts over instead of growing.
    bool StartsOverOnAdd() const { return Full() && slots_.size() >= mostSlots_; }

    void Clear() {
        slots_.assign(kFirstSlots, TSlot{});
        used_ = 0;
    }

private:
    static constexpr size_t kFirstSlots = size_t{1} << 12;

    struct TSlot {
        const char* Data = nullptr; // no word yet
        uint64_t Hash = 0;
        size_t Size = 0;
        Value Cached{};
    };

    // Whether one more word would take over half of the slots.
    bool Full() const { return 2 * (used_ + 1) > slots_.size(); }

    TSlot& FreeSlot(uint64_t hash) {
        size_t at = hash & (slots_.size() - 1);
        while (slots_[at].Data != nullptr)
            at = (at + 1) & (slots_.size() - 1);
        return slots_[at];
    }

    void Grow() {
        std::vector<TSlot> old(2 * slots_.size());
        old.swap(slots_);
        for (const TSlot& slot : old)
            if (slot.Data != nullptr)
                FreeSlot(slot.Hash) = slot;
    }

    std::vector<TSlot> slots_;
    size_t mostSlots_;
    size_t used_ = 0;
};
