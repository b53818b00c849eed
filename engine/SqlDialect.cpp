/*
 * Turns dialects into setting names and back, guesses a script's dialect from typical marks, and
 * answers how a dialect treats names written without quotes. A setting that leaves the choice open
 * comes back as an empty optional, and DetectDialect can then make the choice from the text. The
 * name table and the mark counts are both indexed by the numeric value of TSqlDialect, which ties
 * them to the order of that enum. Nothing here keeps state between calls.
 */
#include "engine/SqlDialect.h"

#include <array>
#include <string>

#include "engine/internal/KeyCase.h"

namespace {

// Must stay in the order of TSqlDialect: DialectName indexes it by the enum value, and
// ParseDialectSetting casts the index back to the enum.
constexpr std::array<std::string_view, 6> kDialectNames = {"standard",  "mysql",    "postgresql",
                                                           "sqlserver", "firebird", "oracle"};

std::string_view TrimBlanks(std::string_view value) {
    // The cast keeps bytes from 0x80 up from comparing as negative where char is signed, which
    // would trim them as blanks. Tabs and line breaks go as well as spaces.
    while (!value.empty() && static_cast<unsigned char>(value.front()) <= ' ')
        value.remove_prefix(1);
    while (!value.empty() && static_cast<unsigned char>(value.back()) <= ' ')
        value.remove_suffix(1);
    return value;
}

} // namespace

std::string_view DialectName(TSqlDialect dialect) {
    return kDialectNames[static_cast<size_t>(dialect)];
}

// On false, `chosen` keeps the value it had before the call, so the result has to be checked
// first.
bool ParseDialectSetting(std::string_view value, std::optional<TSqlDialect>& chosen) {
    value = TrimBlanks(value);
    if (value.empty() || EqualIgnoringCase(value, "auto")) {
        chosen.reset();
        return true;
    }
    for (size_t i = 0; i < kDialectNames.size(); ++i)
        if (EqualIgnoringCase(value, kDialectNames[i])) {
            chosen = static_cast<TSqlDialect>(i);
            return true;
        }
    return false;
}

namespace {

struct TDialectMark {
    TSqlDialect Dialect;
    std::string_view Text; // compared without regard to case
};

constexpr std::array<TDialectMark, 27> kDialectMarks = {{
    {TSqlDialect::MySql, "`"},
    {TSqlDialect::MySql, "/*!"},
    {TSqlDialect::MySql, "ENGINE="},
    {TSqlDialect::MySql, "LOCK TABLES"},
    {TSqlDialect::MySql, "AUTO_INCREMENT"},
    {TSqlDialect::MySql, "\\'"},
    {TSqlDialect::SqlServer, "SET ANSI_NULLS"},
    {TSqlDialect::SqlServer, "SET QUOTED_IDENTIFIER"},
    {TSqlDialect::SqlServer, "[dbo]"},
    {TSqlDialect::SqlServer, "\nGO\r\n"},
    {TSqlDialect::SqlServer, "\nGO\n"},
    {TSqlDialect::SqlServer, "NVARCHAR("},
    {TSqlDialect::PostgreSql, "$$"},
    {TSqlDialect::PostgreSql, "pg_catalog"},
    {TSqlDialect::PostgreSql, "search_path"},
    {TSqlDialect::PostgreSql, "OWNER TO"},
    {TSqlDialect::PostgreSql, "FROM stdin;"},
    {TSqlDialect::PostgreSql, "::"},
    {TSqlDialect::Firebird, "SET TERM"},
    {TSqlDialect::Firebird, "SET SQL DIALECT"},
    {TSqlDialect::Firebird, "RECREATE "},
    {TSqlDialect::Firebird, "BLOB SUB_TYPE"},
    {TSqlDialect::Firebird, "GENERATOR "},
    {TSqlDialect::Oracle, "VARCHAR2"},
    {TSqlDialect::Oracle, "NUMBER("},
    {TSqlDialect::Oracle, "SYSDATE"},
    {TSqlDialect::Oracle, "NVL("},
}};

// Jumps from one occurrence of the mark's first byte to the next and compares the whole mark only
// there, first for the byte as written, then for its other case. The mark must not be empty, since
// mark[0] is read at once.
bool ContainsIgnoringCase(std::string_view text, std::string_view mark) {
    for (size_t at = text.find(mark[0]); at != std::string_view::npos;
         at = text.find(mark[0], at + 1))
        if (EqualIgnoringCase(text.substr(at, mark.size()), mark))
            return true;
    // The first byte in the other case.
    const char other = static_cast<char>(mark[0] ^ 0x20);
    // Flipping bit 0x20 changes the case of ASCII letters only: "[" would become "{". A mark that
    // starts with another byte is done after the first pass.
    if ((mark[0] | 0x20) < 'a' || (mark[0] | 0x20) > 'z')
        return false;
    for (size_t at = text.find(other); at != std::string_view::npos; at = text.find(other, at + 1))
        if (EqualIgnoringCase(text.substr(at, mark.size()), mark))
            return true;
    return false;
}

} // namespace

TSqlDialect DetectDialect(std::string_view script) {
    // Only the marks an export writes near its top are looked for, so the guess costs nothing on
    // a large script.
    const std::string_view head = script.substr(0, 64 << 10);
    // Counts kinds of marks, not occurrences: a hundred backticks add 1. A script with a backtick,
    // "ENGINE=" and "::" scores MySql 2 and PostgreSql 1, so MySql wins.
    std::array<size_t, kDialectNames.size()> kinds{};
    for (const TDialectMark& mark : kDialectMarks)
        if (ContainsIgnoringCase(head, mark.Text))
            ++kinds[static_cast<size_t>(mark.Dialect)];
    // Ties go to the dialect named first in TSqlDialect.
    size_t best = 0;
    // No mark belongs to Standard, so its count stays 0, and the strict comparison leaves it
    // chosen when nothing was found.
    for (size_t k = 1; k < kinds.size(); ++k)
        if (kinds[k] > kinds[best])
            best = k;
    return static_cast<TSqlDialect>(best);
}

std::optional<bool> FoldsBareNamesToUpper(TSqlDialect dialect) {
    switch (dialect) {
    case TSqlDialect::Standard:
    case TSqlDialect::Firebird:
    case TSqlDialect::Oracle:
        return true;
    case TSqlDialect::PostgreSql:
        return false;
    case TSqlDialect::MySql:
    case TSqlDialect::SqlServer:
        break;
    }
    // Empty is a third answer beside true and false: SuggestShortNames then leaves the case of its
    // proposal alone.
    return std::nullopt;
}

bool IsValidBareName(std::string_view name, TSqlDialect dialect) {
    const bool wideLetters = dialect == TSqlDialect::MySql || dialect == TSqlDialect::PostgreSql ||
                             dialect == TSqlDialect::SqlServer;
    auto letter = [&](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (wideLetters && c >= 0x80);
    };
    // Those servers take a "_" first too.
    if (name.empty() ||
        !(letter(static_cast<unsigned char>(name[0])) || (wideLetters && name[0] == '_')))
        return false;
    // Runs over the first byte again, which already passed the stricter test above. So "_id"
    // passes for MySql but not for Oracle, while "1a" and "$a" fail in every dialect.
    for (const char byte : name) {
        const auto c = static_cast<unsigned char>(byte);
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_' && c != '$')
            return false;
    }
    return true;
}
