/*
 * Turns the translate table into indexed keys and a matcher, then runs that matcher over the keys'
 * own replacements. The first pass drops useless rows and groups keys of equal upper-case spelling
 * under one pattern, so a match leads through patternKeys_ to its keys. The second pass needs the
 * finished matcher and key list to find later keys inside each value and comment.
 */
#include "engine/internal/TNameKeys.h"

#include <algorithm>
#include <unordered_map>

#include "engine/internal/ConversionOutput.h"
#include "engine/internal/KeyCase.h"
#include "engine/internal/TPieceCursor.h"

TNameKeys::TNameKeys(const std::vector<std::pair<std::string, std::string>>& table) {
    std::unordered_map<std::string, uint32_t> patternOf;
    std::vector<std::string> patterns;
    for (const auto& [name, value] : table) {
        TNameKey key{KeyUpperCase(name), value, {}};
        // A key of blanks alone would meet the blank that opens every comment moved past it.
        if (key.Upper.find_first_not_of(' ') == std::string::npos ||
            key.Upper == KeyUpperCase(value))
            continue;
        key.Plain = (name + value).find_first_of("/*") == std::string::npos;
        key.Neutral = std::none_of(name.begin(), name.end(), IsLexicalByte) &&
                      std::none_of(value.begin(), value.end(), IsLexicalByte);
        neutral_ = neutral_ && key.Neutral;
        auto [it, added] = patternOf.try_emplace(key.Upper, uint32_t(patterns.size()));
        if (added) {
            patterns.push_back(key.Upper);
            patternKeys_.emplace_back();
        }
        // The index this key gets from the push_back below; skipped rows take none, so it can
        // differ from the table row.
        patternKeys_[it->second].push_back(uint32_t(keys_.size()));
        maxLength_ = std::max(maxLength_, key.Upper.size());
        // "ABC" marks AB and BC; a one-character key marks nothing.
        for (size_t i = 0; i + 1 < key.Upper.size(); ++i)
            bigrams_.set(Bigram(key.Upper[i], key.Upper[i + 1]));
        keys_.push_back(std::move(key));
    }
    matcher_ = std::make_unique<TKeyMatcher>(patterns);
    for (const auto& keys : patternKeys_)
        soleKeys_.push_back(keys.size() == 1 ? keys[0] : kNoKey);
    std::string comment;
    for (uint32_t k = 0; k < keys_.size(); ++k) {
        comment.clear();
        AppendComment(comment, keys_[k].Upper);
        auto collect = [&](uint32_t pattern, size_t) {
            for (uint32_t j : patternKeys_[pattern])
                if (j > k)
                    keys_[k].Inner.push_back(j);
        };
        matcher_->ScanAll(KeyUpperCase(keys_[k].Value), collect);
        matcher_->ScanAll(KeyUpperCase(comment), collect);
        auto& inner = keys_[k].Inner;
        // A key can turn up in both scans or repeatedly in one; sorting puts repeats side by side
        // for unique and leaves table order.
        std::sort(inner.begin(), inner.end());
        inner.erase(std::unique(inner.begin(), inner.end()), inner.end());
    }
}

// Unsigned bytes keep the index within 0 to 65535: 'A', 'B' gives 65 * 256 + 66 = 16706.
size_t TNameKeys::Bigram(char a, char b) {
    return size_t(static_cast<unsigned char>(KeyUpper(a))) << 8 |
           static_cast<unsigned char>(KeyUpper(b));
}
