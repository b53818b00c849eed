/*
 * Checks a search that runs ahead of its caller: one function cuts a text into blocks, another
 * fills each block's findings, and Take hands the blocks over in text order until it returns null.
 * No real text is needed, as the search just records the range it was given, which shows a gap, an
 * overlap or a wrong order. Variables that the callbacks write to are declared before the object
 * that runs them, so they outlive it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "engine/internal/TSearchAhead.h"

namespace {

using TRange = std::pair<size_t, size_t>;
using TAhead = TSearchAhead<std::vector<TRange>>;

// Blocks of `step` bytes; each block's search finds its own range.
TAhead::TCut Steps(size_t size, size_t step) {
    // The size and step are captured by value because the function is called after Steps has
    // returned. For size 20 and step 6 the cuts are 6, 12, 18 and 20.
    return [=](size_t from) { return std::min(size, from + step); };
}

void FindRange(size_t from, size_t to, std::vector<TRange>& found) {
    found.emplace_back(from, to);
}

std::vector<TRange> TakeAll(TAhead& ahead) {
    std::vector<TRange> ranges;
    while (const TAhead::TBlock* block = ahead.Take()) {
        // Exactly one range is expected, so findings left over from another block would show as a
        // second one.
        EXPECT_EQ(block->Found.size(), 1u);
        if (!block->Found.empty()) {
            EXPECT_EQ(block->Found[0].second, block->To);
            ranges.push_back(block->Found[0]);
        }
    }
    return ranges;
}

TEST(TSearchAhead, GivesTheBlocksInTextOrder) {
    struct {
        const char* name;
        size_t size;
        size_t step;
        size_t depth;
    } cases[] = {
        {"many blocks through few slots", 1000, 7, 2},
        {"a last block shorter than the others", 20, 6, 4},
        {"blocks of one byte", 50, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TAhead ahead(c.size, Steps(c.size, c.step), FindRange, c.depth);
        const std::vector<TRange> ranges = TakeAll(ahead);
        // The division rounds up to count a shorter last block: 20 bytes in steps of 6 give 25 / 6
        // = 4 blocks.
        ASSERT_EQ(ranges.size(), (c.size + c.step - 1) / c.step);
        for (size_t i = 0; i < ranges.size(); ++i)
            EXPECT_EQ(ranges[i], TRange(i * c.step, std::min(c.size, (i + 1) * c.step)));
        // Asking again after the end must give null again.
        EXPECT_EQ(ahead.Take(), nullptr);
    }
}

TEST(TSearchAhead, SearchesATextOfOneBlockOnTheCallersThreadAndALongerOneOnAnother) {
    struct {
        const char* name;
        size_t size;
        size_t step;
        bool callersThread;
    } cases[] = {
        {"one block", 10, 10, true},
        {"one block shorter than a step", 3, 10, true},
        {"two blocks", 11, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::thread::id> searchers;
        TAhead ahead(c.size, Steps(c.size, c.step),
                     [&](size_t from, size_t to, std::vector<TRange>& found) {
                         // There is no lock, so the list is read only after TakeAll has seen the
                         // last block.
                         searchers.push_back(std::this_thread::get_id());
                         FindRange(from, to, found);
                     });
        const std::vector<TRange> ranges = TakeAll(ahead);
        // Without this check the loop below would pass when no search had run.
        ASSERT_FALSE(searchers.empty());
        EXPECT_EQ(ranges.back().second, c.size);
        for (std::thread::id searcher : searchers)
            EXPECT_EQ(searcher == std::this_thread::get_id(), c.callersThread);
    }
}

TEST(TSearchAhead, AnEmptyTextHasNoBlock) {
    bool called = false;
    TAhead ahead(
        0,
        [&](size_t) {
            // Neither function may be called for an empty text, not even to ask for the first cut.
            called = true;
            return size_t{0};
        },
        [&](size_t, size_t, std::vector<TRange>&) { called = true; });
    EXPECT_EQ(ahead.Take(), nullptr);
    EXPECT_EQ(ahead.Take(), nullptr);
    EXPECT_FALSE(called);
}

TEST(TSearchAhead, RethrowsWhatTheSearchThrewAfterTheBlocksBefore) {
    for (size_t size : {size_t{5}, size_t{100}}) {
        SCOPED_TRACE(size);
        TAhead ahead(size, Steps(size, 10), [](size_t from, size_t to, std::vector<TRange>& found) {
            // With size 5 the only block ends at 5 and throws at once, so none is taken. With size
            // 100 the blocks from 0, 10 and 20 succeed and the one from 30 throws, so three are
            // taken before the exception reaches the caller.
            if (from >= 30 || to == 5)
                throw std::runtime_error("search failed");
            FindRange(from, to, found);
        });
        size_t taken = 0;
        try {
            while (ahead.Take())
                ++taken;
            ADD_FAILURE() << "nothing thrown";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "search failed");
        }
        EXPECT_EQ(taken, size == 5 ? 0u : 3u);
    }
}

TEST(TSearchAhead, StopsWhenDestroyedBeforeTheEnd) {
    for (size_t takes : {size_t{0}, size_t{1}, size_t{5}}) {
        SCOPED_TRACE(takes);
        size_t searched = 0;
        {
            // With 2^30 blocks of one byte, the search cannot plausibly finish before the object
            // is destroyed. The inner scope ends its life before the count is read, as the count
            // is a plain number that the searching thread may write.
            TAhead ahead(size_t{1} << 30, Steps(size_t{1} << 30, 1),
                         [&](size_t from, size_t to, std::vector<TRange>& found) {
                             ++searched;
                             FindRange(from, to, found);
                         });
            for (size_t i = 0; i < takes; ++i)
                ASSERT_NE(ahead.Take(), nullptr);
        }
        // The search got no further than the slots ahead of what was taken.
        EXPECT_LE(searched, takes + 5);
    }
}

} // namespace
