#include "engine/SqlDialect.h"

#include <array>
#include <string>

#include "engine/internal/KeyCase.h"

namespace {

constexpr std::array<std::string_view, 6> kDialectNames = {
    "standard", "mysql", "postgresql", "sqlserver", "firebird", "oracle"};

std::string_view TrimBlanks(std::string_view value) {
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

TSqlDialect DetectDialect(std::string_view script) {
    // Only the marks an export writes near its top are looked for, so the guess costs nothing on
    // a large script.
    const std::string_view head = script.substr(0, 64 << 10);
    if (head.find('`') != std::string_view::npos || head.find("/*!") != std::string_view::npos)
        return TSqlDialect::MySql;
    if (head.find("SET ANSI_NULLS") != std::string_view::npos ||
        head.find("[dbo]") != std::string_view::npos)
        return TSqlDialect::SqlServer;
    if (head.find("$$") != std::string_view::npos ||
        head.find("pg_catalog") != std::string_view::npos)
        return TSqlDialect::PostgreSql;
    return TSqlDialect::Standard;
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
    return std::nullopt;
}
