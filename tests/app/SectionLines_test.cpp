/*
 * Checks how lines are added to a named section of an INI text: they go after the section's last
 * line that is not blank, and a missing section is made at the end. The text's own line breaks are
 * kept.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/SectionLines.h"

namespace {

TEST(AddToSection, PutsTheLinesAfterTheSectionsLastLine) {
    const std::vector<std::string> lines{"; a comment", "LongName = Short"};
    struct {
        const char* name;
        const char* text;
        const char* expected;
    } cases[] = {
        {"before the next section, blank lines kept",
         "[LongStrings]\r\nA = B\r\n\r\n[Other]\r\nx = 1\r\n",
         "[LongStrings]\r\nA = B\r\n; a comment\r\nLongName = Short\r\n\r\n[Other]\r\nx = 1\r\n"},
        {"the last section, header in another case",
         "[General]\nmax_len = 31\n[longstrings]\nA = B\n",
         "[General]\nmax_len = 31\n[longstrings]\nA = B\n; a comment\nLongName = Short\n"},
        {"a last line without its break", "[LongStrings]\r\nA = B",
         "[LongStrings]\r\nA = B\r\n; a comment\r\nLongName = Short\r\n"},
        {"no such section: made at the end", "[General]\r\nmax_len = 31\r\n",
         "[General]\r\nmax_len = 31\r\n\r\n[LongStrings]\r\n; a comment\r\nLongName = Short\r\n"},
        {"an empty text", "", "[LongStrings]\n; a comment\nLongName = Short\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        size_t caret = 0;
        const std::string added = AddToSection(c.text, "LongStrings", lines, caret);
        EXPECT_EQ(added, c.expected);
        // An empty text has no line break to copy and gets plain \n, so the style is read from the
        // expected text.
        const bool crlf = std::string_view(c.expected).find('\r') != std::string_view::npos;
        // The caret must stand just behind the last added line, its break included, even when
        // another section follows.
        EXPECT_TRUE(added.substr(0, caret).ends_with(lines.back() + (crlf ? "\r\n" : "\n")));
    }
}

} // namespace
