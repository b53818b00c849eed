#include "engine/internal/TNameKeys.h"

#include <algorithm>
#include <unordered_map>

#include "engine/internal/ConversionOutput.h"
#include "engine/internal/KeyCase.h"

TNameKeys::TNameKeys(const std::vector<std::pair<std::string, std::string>>& table) {
    std::unordered_map<std::string, uint32_t> patternOf;
    std::vector<std::string> patterns;
    for (const auto& [name, value] : table) {
        if (name.empty())
            continue;
        TNameKey key{KeyUpperCase(name), value, {}};
        auto [it, added] = patternOf.try_emplace(key.Upper, uint32_t(patterns.size()));
        if (added) {
            patterns.push_back(key.Upper);
            PatternKeys.emplace_back();
        }
        PatternKeys[it->second].push_back(uint32_t(Keys.size()));
        MaxKeyLength = std::max(MaxKeyLength, key.Upper.size());
        for (size_t i = 0; i + 1 < key.Upper.size(); ++i)
            KeyBigrams.set(Bigram(key.Upper[i], key.Upper[i + 1]));
        Keys.push_back(std::move(key));
    }
    KeyMatcher = std::make_unique<TKeyMatcher>(patterns);
    for (const auto& keys : PatternKeys)
        SoleKeys.push_back(keys.size() == 1 ? keys[0] : NoKey);
    std::string comment;
    for (uint32_t k = 0; k < Keys.size(); ++k) {
        comment.clear();
        AppendComment(comment, Keys[k].Upper);
        auto collect = [&](uint32_t pattern, size_t) {
            for (uint32_t j : PatternKeys[pattern])
                if (j > k)
                    Keys[k].Inner.push_back(j);
        };
        KeyMatcher->ScanAll(KeyUpperCase(Keys[k].Value), collect);
        KeyMatcher->ScanAll(KeyUpperCase(comment), collect);
        auto& inner = Keys[k].Inner;
        std::sort(inner.begin(), inner.end());
        inner.erase(std::unique(inner.begin(), inner.end()), inner.end());
    }
}

size_t TNameKeys::Bigram(char a, char b) {
    return size_t(static_cast<unsigned char>(KeyUpper(a))) << 8 |
           static_cast<unsigned char>(KeyUpper(b));
}
