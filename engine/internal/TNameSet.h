// Internal to the engine; elsewhere include engine/LongNameScan.h.
// A set of names compared with the letters a to z without regard to case, as the translate table
// compares them. It holds views: the text the names stand in must outlive it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/internal/KeyCase.h"

class TNameSet {
public:
    // Adds the name; false when an equal one is there already.
    bool Insert(std::string_view name) {
        if (2 * (count_ + 1) > slots_.size())
            Grow();
        const uint64_t hash = HashIgnoringCase(name.data(), name.size());
        const size_t mask = slots_.size() - 1;
        for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            TSlot& here = slots_[slot];
            if (here.Name.data() == nullptr) {
                here = {hash, name};
                ++count_;
                return true;
            }
            if (here.Hash == hash && (here.Name == name || EqualIgnoringCase(here.Name, name)))
                return false;
        }
    }

private:
    struct TSlot {
        uint64_t Hash = 0;
        std::string_view Name; // no data while the slot is free
    };

    void Grow() {
        std::vector<TSlot> old(std::max<size_t>(64, 2 * slots_.size()));
        old.swap(slots_);
        const size_t mask = slots_.size() - 1;
        for (const TSlot& moved : old) {
            if (moved.Name.data() == nullptr)
                continue;
            size_t slot = moved.Hash & mask;
            while (slots_[slot].Name.data() != nullptr)
                slot = (slot + 1) & mask;
            slots_[slot] = moved;
        }
    }

    std::vector<TSlot> slots_;
    size_t count_ = 0;
};
