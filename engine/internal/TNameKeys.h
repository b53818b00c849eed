// Internal to the engine; elsewhere include engine/NameConversion.h.
// The translate table made ready for the conversion: the keys upper-cased in table order, one
// matcher over their distinct spellings, and what the re-check around a replaced name needs to
// know about them.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/internal/TKeyMatcher.h"

struct TNameKey {
    std::string Upper;
    std::string_view Value; // into the table, which must outlive the keys
    // Later keys that occur inside this key's value or comment.
    std::vector<uint32_t> Inner;
    // Neither the key nor its value holds a "/" or "*", so a replacement can neither start nor end
    // a conversion comment of its own accord.
    bool Plain = true;
    // Neither the key nor its value holds a byte that cuts a script into pieces (a quote, a
    // comment's delimiter, a line break), so a replacement leaves every piece as it is, unless an
    // empty value joins two such bytes.
    bool Neutral = true;
};

class TNameKeys {
public:
    static constexpr uint32_t kNoKey = UINT32_MAX;

    // Empty keys and keys of blanks alone are left out, and so are keys whose value equals them
    // without regard to case: they would shorten nothing.
    explicit TNameKeys(const std::vector<std::pair<std::string, std::string>>& table);

    bool Empty() const { return keys_.empty(); }
    size_t Size() const { return keys_.size(); }
    const TNameKey& operator[](uint32_t key) const { return keys_[key]; }
    const TKeyMatcher& Matcher() const { return *matcher_; }
    // The keys, in table order, that spell one of the matcher's patterns.
    const std::vector<uint32_t>& KeysOf(uint32_t pattern) const { return patternKeys_[pattern]; }
    // The pattern's key when only one spells it, else kNoKey.
    uint32_t SoleKey(uint32_t pattern) const { return soleKeys_[pattern]; }
    size_t MaxLength() const { return maxLength_; }
    // Whether every key is Neutral.
    bool Neutral() const { return neutral_; }
    // Whether the two characters stand side by side in some key, so that a match could span a
    // join between them.
    bool Joinable(char a, char b) const { return bigrams_.test(Bigram(a, b)); }

private:
    static size_t Bigram(char a, char b);

    std::vector<TNameKey> keys_;
    std::vector<std::vector<uint32_t>> patternKeys_;
    std::vector<uint32_t> soleKeys_;
    std::unique_ptr<TKeyMatcher> matcher_;
    std::bitset<65536> bigrams_;
    size_t maxLength_ = 0;
    bool neutral_ = true;
};
