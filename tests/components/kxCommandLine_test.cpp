/*
 * Feeds command lines in two forms, one raw string and a list of separate arguments, through the
 * cutting functions and compares the resulting entries. Both paths go through Entries, which
 * builds CommandLineEntries from the cut pieces and reads back its lines, so a case fails whether
 * the cut or the normalising step changes. The two forms follow different rules for a slash: in
 * the raw string it starts a new option even inside a path, while in the argument list it counts
 * just at the start of an argument.
 */
#include <gtest/gtest.h>

#include "components/kxCommandLine.h"

namespace {

std::vector<std::string> Entries(const std::vector<std::string>& pieces) {
    return CommandLineEntries(pieces).Lines();
}

} // namespace

TEST(CutRawCommandLine, GivesTheEntriesOfTheWorkedExamples) {
    // An option without a value gets NullValue_xx, whereas "/q=" gives "Q=" with an empty value,
    // so the two stay distinguishable. In "/i C:/data/in.sql" the slashes cut the path into three
    // entries: I=C:, DATA and IN.SQL.
    struct {
        const char* arguments;
        std::vector<std::string> entries;
    } cases[] = {
        {"/ini my settings.ini /q", {"INI=my settings.ini", "Q=NullValue_xx"}},
        {"/ini=C:\\data\\a.ini", {"INI=C:\\data\\a.ini"}},
        {"/ini = a.ini", {"INI=a.ini"}},
        {"/x a=b", {"X=a=b"}},
        {"/x ==y", {"X==y"}},
        {"/Ini A.ini /INI b.ini", {"INI=A.ini", "INI=b.ini"}},
        {"/o out.sql/q", {"O=out.sql", "Q=NullValue_xx"}},
        {"/i C:/data/in.sql", {"I=C:", "DATA=NullValue_xx", "IN.SQL=NullValue_xx"}},
        {"/ini x.ini extra words", {"INI=x.ini extra words"}},
        {"/i\tin.sql", {"I=in.sql"}},
        {"/q=", {"Q="}},
        {"//q", {"/Q=NullValue_xx", "Q=NullValue_xx"}},
        {"/=x", {"="}},
        {"C:\\data\\in.sql", {}},
        {"/ini \"C:\\my files\\a.ini\"", {"INI=C:\\my files\\a.ini"}},
        {"/ini=\" a \"\"b\"\" \"", {"INI=a \"b\""}},
        {"/ini \"x/y.ini\"", {"INI=\"x", "Y.INI\"=NullValue_xx"}},
        {"/", {}},
        {"/\"", {"\"=NullValue_xx"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        // The raw line starts with the program's own path, as a process receives it. Text before
        // the first slash yields no entry, which the case "C:\data\in.sql" with its empty result
        // also shows.
        const std::string raw = std::string("C:\\Programs\\tersify.exe ") + c.arguments;
        EXPECT_EQ(Entries(CutRawCommandLine(raw)), c.entries);
    }
}

TEST(CutArgumentList, KeepsSlashesInsideValuesAndJoinsWords) {
    struct {
        std::vector<std::string> arguments;
        std::vector<std::string> entries;
    } cases[] = {
        {{"/i", "/home/u/in.sql"}, {"I=/home/u/in.sql"}},
        {{"/o", "out/x.sql"}, {"O=out/x.sql"}},
        {{"/ini=/home/u/my dir/a.ini", "/Q"}, {"INI=/home/u/my dir/a.ini", "Q=NullValue_xx"}},
        {{"/ini", "my", "settings.ini", "/q"}, {"INI=my settings.ini", "Q=NullValue_xx"}},
        {{"/InI", "\"quoted\""}, {"INI=quoted"}},
        {{"ignored", "before", "/i", "a.sql"}, {"I=a.sql"}},
        {{"/", "/q"}, {"Q=NullValue_xx"}},
        {{"/", "x"}, {"X=NullValue_xx"}},
        {{"/q="}, {"Q="}},
        {{"/x", "a=b"}, {"X=a=b"}},
        {{"/="}, {"="}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        EXPECT_EQ(Entries(CutArgumentList(c.arguments)), c.entries);
    }
}

TEST(CutArgumentList, ABareFileOptionTakesTheNextArgumentUnlessItNamesAnAllowedOption) {
    // The first list holds the allowed options, the second those that take a file. After a bare
    // "/o", "/q" is allowed and so starts its own entry, while "/x" is in neither list and becomes
    // the value: O=/x. With "/o=" the value is already given as empty, so "/x" stays an option.
    const TOptionNames options{"/ini;/i;/o;/q", "/ini;/i;/o"};
    struct {
        std::vector<std::string> arguments;
        std::vector<std::string> entries;
    } cases[] = {
        {{"/o", "/out.sql", "/q"}, {"O=/out.sql", "Q=NullValue_xx"}},
        {{"/O", "/tmp", "/i", "/in.sql"}, {"O=/tmp", "I=/in.sql"}},
        {{"/ini", "/etc/t.ini"}, {"INI=/etc/t.ini"}},
        {{"/o", "/q"}, {"O=NullValue_xx", "Q=NullValue_xx"}},
        {{"/o", "/Q=1"}, {"O=NullValue_xx", "Q=1"}},
        {{"/o", "/?"}, {"O=NullValue_xx", "?=NullValue_xx"}},
        {{"/o", "/i", "/in.sql"}, {"O=NullValue_xx", "I=/in.sql"}},
        {{"/o=", "/x"}, {"O=", "X=NullValue_xx"}},
        {{"/o", "a.sql", "/x"}, {"O=a.sql", "X=NullValue_xx"}},
        {{"/q", "/x"}, {"Q=NullValue_xx", "X=NullValue_xx"}},
        {{"/o", "/x", "/y"}, {"O=/x", "Y=NullValue_xx"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        EXPECT_EQ(Entries(CutArgumentList(c.arguments, options)), c.entries);
    }
}

TEST(CommandLineEntry, SurvivesHostileInput) {
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    std::vector<std::string> many(10000, "/");
    // Even positions become "/o0", "/o2" and so on, odd ones stay a lone "/". A lone slash adds no
    // entry, so 10000 arguments give 5000.
    for (size_t i = 0; i < many.size(); i += 2)
        many[i] = "/o" + std::to_string(i);
    EXPECT_NO_THROW(CommandLineEntries(CutRawCommandLine(bytes)));
    EXPECT_NO_THROW(CommandLineEntries(CutArgumentList({bytes, "/\"", "\"\"\"", "="})));
    EXPECT_EQ(CommandLineEntries(CutArgumentList(many)).Count(), 5000);
}
