// Internal to the engine; elsewhere include engine/ScriptSurvey.h.
// The translate table prepared for the survey of a script: keys and short names by their upper
// case, and the lengths of the keys.
#pragma once

#include <algorithm>
#include <bitset>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ScriptSurvey.h"
#include "engine/internal/KeyCase.h"

struct TViewHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

template <class Value>
using TUpperMap = std::unordered_map<std::string, Value, TViewHash, std::equal_to<>>;

// Reuses the target's room: the survey upper-cases many names.
inline void AssignUpper(std::string& target, std::string_view text) {
    target.assign(text);
    for (char& c : target)
        c = KeyUpper(c);
}

inline bool IsNameText(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsNameByte);
}

inline bool StartsWithIgnoringCase(std::string_view text, std::string_view upperPrefix) {
    if (text.size() < upperPrefix.size())
        return false;
    for (size_t i = 0; i < upperPrefix.size(); ++i)
        if (KeyUpper(text[i]) != upperPrefix[i])
            return false;
    return true;
}

// A key found inside some text: which entry, and where in that text.
struct TKeyAt {
    size_t Entry;
    size_t Offset;
};

// The keys that occur inside a text, found once per distinct text.
struct TTextKeys {
    std::vector<TKeyAt> Keys;
    bool IsEffectiveKey = false;    // the whole text is a key that shortens something
    bool HoldsEffectiveKey = false; // some key that shortens something occurs in it
};

// The table prepared for lookups: keys and short names by their upper case, and the lengths of
// the keys, so that the keys inside a text are found by looking up its pieces of those lengths
// instead of searching for every key.
class TPreparedTable {
public:
    explicit TPreparedTable(const TTranslateTable& table) : table_(table) {
        for (size_t i = 0; i < table.size(); ++i) {
            const std::string& key = table[i].first;
            const bool effective = IsEffectiveEntry(table[i]);
            effective_.push_back(effective);
            nameOnly_.push_back(IsNameText(key));
            upperKeys_.push_back(KeyUpperCase(key));
            if (key.empty())
                continue;
            if (keys_.emplace(upperKeys_.back(), i).second) {
                keyLengths_.push_back(key.size());
                const std::string& upper = upperKeys_.back();
                if (upper.size() == 1)
                    keyStarts_.set(static_cast<unsigned char>(upper[0]) << 8);
                else
                    keyStarts_.set(PairIndex(upper[0], upper[1]));
                if (nameOnly_.back())
                    shortestNameKey_ = std::min(shortestNameKey_, key.size());
            }
            if (effective && !table[i].second.empty()) {
                values_[KeyUpperCase(table[i].second)].push_back(i);
                shortNameSketch_.set(SketchIndex(table[i].second));
                longestValue_ = std::max(longestValue_, table[i].second.size());
            }
        }
        std::sort(keyLengths_.begin(), keyLengths_.end());
        keyLengths_.erase(std::unique(keyLengths_.begin(), keyLengths_.end()), keyLengths_.end());
    }

    size_t Size() const { return table_.size(); }
    bool Effective(size_t entry) const { return effective_[entry]; }
    bool NameOnly(size_t entry) const { return nameOnly_[entry]; }
    const std::string& Key(size_t entry) const { return table_[entry].first; }
    const std::string& UpperKey(size_t entry) const { return upperKeys_[entry]; }
    size_t ShortestNameKey() const { return shortestNameKey_; }

    // Every occurrence of every key inside the upper-case text.
    TTextKeys KeysInside(std::string_view upper) const {
        TTextKeys found;
        ForEachKeyInside(upper, [&](size_t entry, size_t start, size_t length) {
            found.Keys.push_back({entry, start});
            if (effective_[entry]) {
                found.HoldsEffectiveKey = true;
                found.IsEffectiveKey |= length == upper.size();
            }
        });
        return found;
    }

    // Calls visit(entry, start, length) for every occurrence of every key inside the upper-case
    // text, by start and then by length.
    template <typename TVisit>
    void ForEachKeyInside(std::string_view upper, const TVisit& visit) const {
        const bool singleBytes = !keyLengths_.empty() && keyLengths_.front() == 1;
        for (size_t start = 0; start < upper.size(); ++start) {
            // Most places start no key: two bytes tell them, where a lookup would hash a whole
            // piece of text.
            const bool pair =
                start + 1 < upper.size() && keyStarts_[PairIndex(upper[start], upper[start + 1])];
            const bool single =
                singleBytes && keyStarts_[static_cast<unsigned char>(upper[start]) << 8];
            if (!pair && !single)
                continue;
            for (size_t length : keyLengths_) {
                if (length > 1 && !pair)
                    break;
                if (start + length > upper.size())
                    break;
                const auto key = keys_.find(upper.substr(start, length));
                if (key != keys_.end())
                    visit(key->second, start, length);
            }
        }
    }

    // The longest key's length; 0 for a table without keys.
    size_t LongestKey() const { return keyLengths_.empty() ? 0 : keyLengths_.back(); }
    // The first entry whose key is the upper-case text, or Size().
    size_t EntryOf(std::string_view upper) const {
        const auto key = keys_.find(upper);
        return key == keys_.end() ? Size() : key->second;
    }
    // Whether a short name of the table is as long as the name or longer.
    bool MayBeAsLong(std::string_view name) const { return name.size() <= longestValue_; }

    // False when the name is surely no short name of the table; a cheap test that spares most
    // names of a script the upper-casing and the lookup.
    bool MayBeShortName(std::string_view name) const { return shortNameSketch_[SketchIndex(name)]; }

    // The entries whose short name is the upper-case name.
    const std::vector<size_t>* EntriesShortenedTo(std::string_view upper) const {
        if (upper.size() > longestValue_)
            return nullptr;
        const auto found = values_.find(upper);
        return found == values_.end() ? nullptr : &found->second;
    }

private:
    // Two bytes of upper-case text. A key of one byte is marked with a second byte of 0: a key
    // with a NUL byte there costs only needless lookups.
    static size_t PairIndex(char first, char second) {
        return static_cast<size_t>(static_cast<unsigned char>(first)) << 8 |
               static_cast<unsigned char>(second);
    }

    // The length and the first and last letters, without regard to case.
    static size_t SketchIndex(std::string_view name) {
        if (name.empty())
            return 0;
        return (name.size() & 63) << 12 | (KeyUpper(name.front()) & 63) << 6 |
               (KeyUpper(name.back()) & 63);
    }

    const TTranslateTable& table_;
    std::bitset<size_t{1} << 18> shortNameSketch_;
    std::vector<bool> effective_;
    std::vector<bool> nameOnly_;
    std::vector<std::string> upperKeys_;
    TUpperMap<size_t> keys_; // the first entry of each key
    TUpperMap<std::vector<size_t>> values_;
    std::vector<size_t> keyLengths_;
    std::bitset<size_t{1} << 16> keyStarts_; // PairIndex of every key's first two bytes
    size_t shortestNameKey_ = std::string_view::npos;
    size_t longestValue_ = 0;
};
