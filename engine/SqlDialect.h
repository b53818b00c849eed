// The SQL dialects whose scripts the reader knows, and the [General] settings that choose how a
// script is read and what the conversion may touch.
#pragma once

#include <optional>
#include <string_view>

enum class TSqlDialect { Standard, MySql, PostgreSql, SqlServer, Firebird, Oracle };

// How a script is read and converted: the dialect (auto-detected unless the table names one) and
// whether string literals keep their text.
struct TReadRules {
    TSqlDialect Dialect = TSqlDialect::Standard;
    bool KeepStrings = false;     // [General] strings = keep
    bool DialectDetected = false; // the dialect was decided from the script's own marks
};

// The setting's spelling of each dialect: standard, mysql, postgresql, sqlserver, firebird,
// oracle.
std::string_view DialectName(TSqlDialect dialect);

// Reads a [General] dialect value, without regard to case and surrounding blanks. An empty value
// and "auto" give an empty optional in `chosen` (decide from the script); false when the value
// names no dialect.
bool ParseDialectSetting(std::string_view value, std::optional<TSqlDialect>& chosen);

// The dialect a script's own marks point to (backticks and "/*!" for MySQL, "SET ANSI_NULLS" and
// "[dbo]" for SQL Server, "$$" and "pg_catalog" for PostgreSQL, "SET TERM" for Firebird,
// "VARCHAR2" for Oracle, ...): the one with most kinds of marks near the script's top; Standard
// when none has any.
TSqlDialect DetectDialect(std::string_view script);

// The letter case the dialect gives a name written bare: true for upper case (standard SQL,
// Firebird, Oracle), false for lower case (PostgreSQL); empty where bare names keep their case or
// compare without regard to it (MySQL, SQL Server).
std::optional<bool> FoldsBareNamesToUpper(TSqlDialect dialect);

// Whether the name may be written bare (unquoted) in the dialect: a letter first, then letters,
// digits, "_" and "$"; where the server takes them (MySQL, PostgreSQL, SQL Server), bytes of
// non-ASCII letters count as letters and a "_" may come first.
bool IsValidBareName(std::string_view name, TSqlDialect dialect);
