#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/internal/TWordCache.h"

namespace {

TEST(TWordCache, FindsWhatWasAddedUntilItStartsOverWhenItSaysItWill) {
    constexpr size_t kMostSlots = size_t{1} << 13;
    TWordCache<size_t> cache(kMostSlots);
    std::vector<std::string> words;
    for (size_t i = 0; i < 3 * kMostSlots; ++i)
        words.push_back("Word" + std::to_string(i));
    size_t since = 0; // the first word added since the cache last started over
    for (size_t i = 0; i < words.size(); ++i) {
        const uint64_t hash = TWordCache<size_t>::Hash(words[i]);
        ASSERT_EQ(cache.Find(words[i], hash), nullptr) << words[i];
        const size_t before = i - since;
        const bool toldStartsOver = cache.StartsOverOnAdd();
        cache.Add(words[i], hash, i);
        const bool startedOver =
            cache.Find(words[since], TWordCache<size_t>::Hash(words[since])) == nullptr;
        // The survey drops what the cached values point to only when it is told.
        EXPECT_EQ(toldStartsOver, startedOver) << words[i];
        if (startedOver) {
            // Half of the most slots were taken: it started over with this word.
            EXPECT_EQ(before, kMostSlots / 2) << words[i];
            since = i;
        }
    }
    EXPECT_GT(since, 0u);
    for (size_t i = since; i < words.size(); ++i) {
        const size_t* found = cache.Find(words[i], TWordCache<size_t>::Hash(words[i]));
        ASSERT_NE(found, nullptr) << words[i];
        EXPECT_EQ(*found, i);
    }
}

TEST(TWordCache, TellsWordsOfOneHashApart) {
    TWordCache<int> cache(size_t{1} << 12);
    // The same hash for all: the words themselves tell the slots apart.
    const std::vector<std::string> words{"LongName", "LONGNAME", "LongNam", "LongNameX", ""};
    for (size_t i = 0; i < words.size(); ++i)
        cache.Add(words[i], 42, static_cast<int>(i));
    for (size_t i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(words[i]);
        const int* found = cache.Find(words[i], 42);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, static_cast<int>(i));
    }
    EXPECT_EQ(cache.Find("Other", 42), nullptr);
}

} // namespace
