/*
 * Checks that a string list breaks text into lines, writes them back with CRLF and looks up values
 * by name.
 */
#include <gtest/gtest.h>

#include "platform/TStringList.h"

TEST(TStringList, SplitsAtEveryLineEndAndJoinsWithCrLf) {
    struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        // clang-format off
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},
        {"\r\n\r\n", {"", ""}},
        {"a\n\rb", {"a", "", "b"}},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TStringList list;
        list.SetText(c.text);
        EXPECT_EQ(list.Lines(), c.lines);
    }
    TStringList list({"x", ""});
    // A break follows the last line too, so the empty second entry adds a CRLF of its own.
    EXPECT_EQ(list.Text(), "x\r\n\r\n");
}

TEST(TStringList, ValuesFindsFirstNameIgnoringCase) {
    TStringList list({"novalue", "INI=a.ini", "ini=b.ini", "X==y"});
    EXPECT_EQ(list.Values("ini"), "a.ini");
    // The name ends at the first equals sign, so "X==y" keeps the second one in its value.
    EXPECT_EQ(list.Values("x"), "=y");
    EXPECT_EQ(list.Values("missing"), "");
    EXPECT_EQ(list.Values("novalue"), "");
}
