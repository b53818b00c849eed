#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "engine/internal/KeyCase.h"

namespace {

// A word is read straight from the text, a short tail from two overlapping loads: every length
// must give the bytes zero-filled, as a plain copy would, or two different names could compare
// equal.
TEST(KeyCase, WordHoldsTheBytesZeroFilledAtEveryLength) {
    std::mt19937 random(7);
    std::string bytes(24, '\0');
    for (int round = 0; round < 200; ++round) {
        for (char& c : bytes)
            c = static_cast<char>(random());
        for (size_t length = 0; length <= 16; ++length) {
            uint64_t expected = 0;
            std::memcpy(&expected, bytes.data(), length < 8 ? length : 8);
            ASSERT_EQ(Word(bytes.data(), length), expected) << "length " << length;
        }
    }
}

TEST(KeyCase, EqualIgnoringCaseFoldsOnlyAToZ) {
    struct Case {
        std::string_view a, b;
        bool equal;
    } cases[] = {
        {"", "", true},
        {"a", "A", true},
        {"ab", "Ab", true},
        {"abcde", "ABCDF", false},
        {"Customer_Name", "CUSTOMER_NAME", true},
        {"customer_namex", "CUSTOMER_NAMEY", false},
        {"OrderLineDetailsHistory", "ORDERLINEDETAILSHISTORY", true},
        {"OrderLineDetailsHistorx", "ORDERLINEDETAILSHISTORY", false},
        {"[x]", "{X}", false},           // only letters are folded, not the bytes 32 apart
        {"\xc3\xa9", "\xc3\x89", false}, // nor any byte beyond ASCII
        {"abc", "abcd", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EqualIgnoringCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        if (c.equal) {
            EXPECT_EQ(HashIgnoringCase(c.a.data(), c.a.size()),
                      HashIgnoringCase(c.b.data(), c.b.size()))
                << c.a;
        }
    }
}

} // namespace
