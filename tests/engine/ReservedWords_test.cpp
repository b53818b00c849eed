#include <gtest/gtest.h>

#include "engine/ReservedWords.h"

TEST(ReservedWords, FindsWordsOfStandardSqlAndTheServersInAnyCase) {
    struct {
        const char* word;
        bool reserved;
    } cases[] = {
        {"SELECT", true},    {"select", true},       {"Order", true},     {"user", true},
        {"LIMIT", true},     {"Top", true},          {"ROWNUM", true},    {"ilike", true},
        {"VARCHAR2", true},  {"current_date", true}, {"", false},         {"SELECTS", false},
        {"SELEC", false},    {"Customer", false},    {"CstOrdDt", false}, {"ZZZZ", false},
        {"ORDER_ID", false}, {"_", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(IsReservedWord(c.word), c.reserved);
    }
}
