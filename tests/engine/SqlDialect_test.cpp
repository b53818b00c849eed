/*
 * Checks how a dialect is settled and what it means for names. DetectDialect finds it from marks
 * in the script, while ParseDialectSetting reads a chosen one or leaves the choice empty so that
 * the script decides. IsValidBareName then shows that the same name can be valid in one dialect
 * and not in another.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/SqlDialect.h"

namespace {

// The heads of real exports, each with the marks its tool writes, and scripts with marks of two
// dialects or none.
TEST(DetectDialect, FollowsTheScriptsOwnMarks) {
    using enum TSqlDialect;
    struct {
        const char* name;
        std::string script;
        // Marks of several dialects are weighed by their kinds: a backtick speaks for MySQL, but
        // search_path, $$ and :: together outweigh it for PostgreSQL. Without marks the answer is
        // Standard.
        TSqlDialect expected;
    } cases[] = {
        {"mysqldump", "/*!40101 SET NAMES utf8 */;\nCREATE TABLE `t` (a int) ENGINE=InnoDB;",
         MySql},
        {"backticks alone", "SELECT `a` FROM t", MySql},
        {"SQL Server's tools",
         "SET ANSI_NULLS ON\r\nGO\r\nSET QUOTED_IDENTIFIER ON\r\nGO\r\nCREATE TABLE [dbo].[t]",
         SqlServer},
        {"marks in lower case", "set ansi_nulls on\ngo\n", SqlServer},
        {"pg_dump",
         "SET search_path = public, pg_catalog;\nCREATE FUNCTION f() RETURNS int AS $$ x $$;",
         PostgreSql},
        {"a cast", "SELECT a::text FROM t", PostgreSql},
        {"Firebird's isql",
         "SET SQL DIALECT 3;\nSET TERM ^ ;\nRECREATE TABLE t (b BLOB SUB_TYPE 1)", Firebird},
        {"Oracle", "CREATE TABLE t (a VARCHAR2(10), b NUMBER(5));", Oracle},
        {"more kinds of marks win", "-- `x`\nSET search_path = a;\nSELECT $$ $$::text", PostgreSql},
        {"no marks", "CREATE TABLE t (a INTEGER);\nINSERT INTO t VALUES (1);", Standard},
        {"empty", "", Standard},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DetectDialect(c.script), c.expected);
    }
}

TEST(ParseDialectSetting, NamesEachDialectOrLeavesItToTheScript) {
    // Starts with a value so that the first check fails if "Auto" is accepted but the old choice
    // is left standing.
    std::optional<TSqlDialect> chosen = TSqlDialect::Oracle;
    EXPECT_TRUE(ParseDialectSetting(" Auto ", chosen));
    EXPECT_FALSE(chosen);
    EXPECT_TRUE(ParseDialectSetting("", chosen));
    EXPECT_FALSE(chosen);
    for (const TSqlDialect dialect :
         {TSqlDialect::Standard, TSqlDialect::MySql, TSqlDialect::PostgreSql,
          TSqlDialect::SqlServer, TSqlDialect::Firebird, TSqlDialect::Oracle}) {
        SCOPED_TRACE(DialectName(dialect));
        // Cleared each time, so a value left from the dialect before cannot pass for a parsed one.
        chosen.reset();
        EXPECT_TRUE(ParseDialectSetting("\t" + std::string(DialectName(dialect)) + " ", chosen));
        EXPECT_EQ(chosen, dialect);
    }
    // An unknown name is refused by the return value, which tells it apart from "Auto" and the
    // empty setting: those succeed without a dialect.
    EXPECT_FALSE(ParseDialectSetting("mssql", chosen));
}

// The dialect decides two of the cases: a leading underscore and letters beyond ASCII are valid in
// PostgreSQL, while Standard refuses the first and Firebird the second.
TEST(IsValidBareName, ALetterFirstThenLettersDigitsUnderscoresAndDollars) {
    using enum TSqlDialect;
    struct {
        const char* name;
        TSqlDialect dialect;
        bool valid;
    } cases[] = {
        {"CstOrd", Standard, true},
        {"cst_ord$2", Firebird, true},
        {"1st", Standard, false},
        {"_x", Standard, false},
        {"_x", PostgreSql, true},
        {"a b", SqlServer, false},
        {"a-b", MySql, false},
        {"", Standard, false},
        {"caf\xc3\xa9", PostgreSql, true},
        {"caf\xc3\xa9", Firebird, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsValidBareName(c.name, c.dialect), c.valid);
    }
}

} // namespace
