/*
 * Looks up words with and without a dialect, in capitals, small letters and mixed case. The first
 * test asks about the word alone, the second asks the same question for each of six dialects from
 * a table with one column per dialect.
 */
#include <gtest/gtest.h>

#include "engine/ReservedWords.h"

// The words not found include near misses: a lookup that took a prefix for a match would fail on
// SELEC, SELECTS or ORDER_ID, and the empty word must be answered too.
TEST(ReservedWords, FindsWordsOfStandardSqlAndTheServersInAnyCase) {
    struct {
        const char* word;
        bool reserved;
    } cases[] = {
        {"SELECT", true},   {"select", true},       {"Order", true},     {"user", true},
        {"LIMIT", true},    {"Top", true},          {"ROWNUM", true},    {"ilike", true},
        {"VARCHAR2", true}, {"current_date", true}, {"recreate", true},  {"", false},
        {"SELECTS", false}, {"SELEC", false},       {"Customer", false}, {"CstOrdDt", false},
        {"ZZZZ", false},    {"ORDER_ID", false},    {"_", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(IsReservedWord(c.word), c.reserved);
    }
}

// A word is reserved in a dialect when that server reserves it; standard, which a script without
// marks is read as too, takes every server's words.
TEST(ReservedWords, EachDialectReservesItsOwnWords) {
    using enum TSqlDialect;
    // In the order of TSqlDialect: standard, mysql, postgresql, sqlserver, firebird, oracle.
    struct {
        const char* word;
        // The standard column is more than the union of the other five: auto_increment is reserved
        // there and in no other column.
        bool reserved[6];
    } cases[] = {
        {"order", {true, true, true, true, true, true}},
        {"LIMIT", {true, true, true, false, false, false}},
        {"Top", {true, false, false, true, false, false}},
        {"ilike", {true, false, true, false, false, false}},
        {"ROWNUM", {true, false, false, false, false, true}},
        {"varchar2", {true, false, false, false, false, true}},
        {"RECREATE", {true, false, false, false, true, false}},
        {"user", {true, false, true, true, true, true}},
        {"KEY", {true, true, false, true, false, false}},
        {"auto_increment", {true, false, false, false, false, false}},
        {"Customer", {false, false, false, false, false, false}},
    };
    for (const auto& c : cases)
        for (int d = 0; d < 6; ++d) {
            // The enum's number is the column's index, so reordering TSqlDialect without the table
            // would check words against the wrong server.
            const auto dialect = static_cast<TSqlDialect>(d);
            SCOPED_TRACE(std::string(c.word) + " in " + std::string(DialectName(dialect)));
            EXPECT_EQ(IsReservedWord(c.word, dialect), c.reserved[d]);
        }
}
