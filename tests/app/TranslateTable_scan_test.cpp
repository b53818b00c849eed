/*
 * Tests ScanLongNames, which takes SQL text and an INI model, returns a "name = name" line for
 * each token longer than max_len that has no translation, and records those names in the model.
 * Configure builds the model's settings from text lines. The small cases compare the result with
 * lists written out by hand. The mixed-character text and the large script are instead checked
 * against LinesOfSplitByChars, a plain reference that splits the whole text and uses TSqlLexer to
 * drop tokens inside literals and comments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/TableCommands.h"
#include "app/TranslateTable.h"
#include "components/kxCommon.h"
#include "components/kxINI_File.h"
#include "engine/SqlLexer.h"
#include "platform/AsciiText.h"
#include "support/QuietPlatform.h"

using namespace std::string_literals;

namespace {

// A model with [General] max_len and (unless empty) spacing, then the given [LongStrings] lines.
void Configure(TkxINI_File& model, int limit, const std::string& spacing,
               const std::vector<std::string>& translations = {}) {
    TStringList lines({"[General]", "max_len = " + std::to_string(limit)});
    // An empty spacing leaves the key out altogether, which is how a case gets a missing width
    // instead of an empty one.
    if (!spacing.empty())
        lines.Add("spacing = " + spacing);
    // The header comes last because every translation line added after it must fall into this
    // section; without translations the section is simply empty.
    lines.Add("[LongStrings]");
    for (const std::string& line : translations)
        lines.Add(line);
    model.ParseStrings(lines);
}

} // namespace

TEST(LongNameScan, ListsUntranslatedTokensLongerThanTheLimit) {
    struct {
        const char* name;
        int limit;
        // Text rather than a number, so that a case can also give a missing or non-numeric width.
        std::string spacing;
        std::vector<std::string> translations;
        std::string text;
        std::vector<std::string> expect;
    } cases[] = {
        {"exactly the limit is not listed", 3, "0", {}, "abc abcd", {"abcd = abcd"}},
        {"repeats in any case give one line, spelled as first met",
         3,
         "0",
         {},
         "LongOne x longone\r\nLONGONE",
         {"LongOne = LongOne"}},
        {"translated name", 3, "0", {"longone = L1"}, "LongOne", {}},
        {"key present with an empty value",
         3,
         "0",
         {"longone ="},
         "LongOne",
         {"LongOne = LongOne"}},
        {"padded to the width", 3, "8", {}, "abcd", {"abcd     = abcd"}},
        {"no padding for a name as long as the width", 3, "4", {}, "abcd", {"abcd = abcd"}},
        {"no padding for a name longer than the width", 3, "2", {}, "abcd", {"abcd = abcd"}},
        {"negative width", 3, "-5", {}, "abcd", {"abcd = abcd"}},
        {"missing width", 3, "", {}, "abcd", {"abcd = abcd"}},
        {"width that is not a number", 3, "wide", {}, "abcd", {"abcd = abcd"}},
        {"quotes delimit; a comma after a quote is a token, after a name it stays",
         6,
         "0",
         {},
         "CREATE TABLE \"LongName\", LongOther,\r\n[Bracketed].Column;",
         {"LongName = LongName", "LongOther, = LongOther,",
          "[Bracketed].Column; = [Bracketed].Column;"}},
        {"empty text", 0, "0", {}, "", {}},
        {"delimiters only", 0, "0", {}, "\"() \t\r\n\r\n)(", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own model, since a scan adds names that would hide the same names
        // from a later scan.
        TkxINI_File model(nullptr, QuietPlatform());
        Configure(model, c.limit, c.spacing, c.translations);
        EXPECT_EQ(ScanLongNames(c.text, model), c.expect);
        // Every listed name must now be its own translation in the model, including one whose key
        // was there with an empty value. Names hold no spaces, so cutting at the first space drops
        // both the padding and the " = name" part.
        for (const std::string& line : c.expect) {
            const std::string name = line.substr(0, line.find(' '));
            EXPECT_EQ(model.ReadString("LongStrings", name), name);
        }
    }
}

TEST(LongNameScan, SecondRunListsNothingAndTheModelStaysUnmodified) {
    TkxINI_File model(nullptr, QuietPlatform());
    Configure(model, 31, "42");
    const std::string name = "[A_Table_Name_Longer_Than_Thirty_One]"; // 37 characters
    const std::string text = "SELECT " + name + " FROM t;";
    EXPECT_EQ(ScanLongNames(text, model),
              std::vector<std::string>{name + std::string(42 - 37, ' ') + " = " + name});
    // The first run stored the name as a key with a value, so it now counts as translated; even
    // so, that write must not set the modified flag.
    EXPECT_TRUE(ScanLongNames(text, model).empty());
    EXPECT_FALSE(model.GetModified());
}

// The lines SplitByChars' tokens longer than the limit give, each name once, first spelling;
// tokens wholly inside a string literal or a comment are data or prose and left out.
std::vector<std::string> LinesOfSplitByChars(const std::string& text, size_t limit) {
    std::vector<TSqlPiece> pieces;
    TSqlLexer lexer(text);
    for (TSqlPiece piece{}; lexer.Next(piece);)
        pieces.push_back(piece);
    auto insideDataOrProse = [&](size_t begin, size_t end) {
        // Finds the last piece that begins at or before the token. This relies on the pieces being
        // in text order and on the first one starting no later than the token, or the step back
        // would leave the vector.
        const auto piece =
            std::upper_bound(pieces.begin(), pieces.end(), begin,
                             [](size_t at, const TSqlPiece& p) { return at < p.Begin; }) -
            1;
        // A token that starts in a literal but runs past its end is kept: in 'x y', the token 'x
        // is dropped, while y', stays because its comma lies outside.
        return piece->Kind != TSqlPieceKind::Code && piece->Kind != TSqlPieceKind::QuotedName &&
               end <= piece->End;
    };
    std::vector<std::string> lines;
    std::set<std::string> seen;
    size_t from = 0;
    for (const std::string& token : SplitByChars(text, "\"() \t\r\n")) {
        // Searching from the end of the previous token finds this token's own place, not an
        // earlier equal or longer one that contains it.
        const size_t at = text.find(token, from);
        from = at + token.size();
        // The insert must come last: a name met first in a comment would otherwise be marked as
        // seen and its later use in code lost.
        if (token.size() > limit && !insideDataOrProse(at, from) &&
            seen.insert(AsciiUpperCase(token)).second)
            lines.push_back(token + " = " + token);
    }
    return lines;
}

TEST(LongNameScan, SeesTheTokensOfSplitByCharsOutsideStringsAndComments) {
    TkxINI_File model(nullptr, QuietPlatform());
    Configure(model, 0, "0");
    // The s suffix keeps the text whole past the embedded \0, where a plain C string would end.
    const std::string text = "INSERT INTO \"Tbl\"(a,b)\tVALUES\r\n(1, 'x y', 'z'w);\n"
                             "select TBL.a -- note\rfrom tbl;\x01odd\0byte\xe9 \"\"()"s;
    EXPECT_EQ(ScanLongNames(text, model), LinesOfSplitByChars(text, 0));
}

// A script of several blocks: the names that meet the blocks' ends are cut as SplitByChars cuts
// them, and each is listed once, as first spelled, whichever block it stands in.
TEST(LongNameScan, SeesTheTokensOfSplitByCharsInALargeScript) {
    TkxINI_File model(nullptr, QuietPlatform());
    Configure(model, 12, "0");
    std::string text;
    for (size_t line = 0; text.size() < (size_t{5} << 19); ++line) {
        const std::string name = "Name_" + std::to_string(line % 3001 * 7919);
        text += "INSERT INTO \"" + name + "_Table\" (" + name + "_Column, ID) VALUES (" +
                std::to_string(line) + ", 'x');" + (line % 2 ? "\r\n" : "\n");
        if (line % 1000 == 0)
            text += "SELECT " + AsciiUpperCase(name) + "_COLUMN FROM T;\t";
    }
    EXPECT_EQ(ScanLongNames(text, model), LinesOfSplitByChars(text, 12));
}

// No table can hold a key of megabytes (the reader leaves such lines out): the scan passes over
// the token instead of copying it into the model and the list.
TEST(LongNameScan, PassesOverOneHugeToken) {
    TkxINI_File model(nullptr, QuietPlatform());
    Configure(model, 31, "42");
    const std::string token(10 << 20, 'n');
    // The 40-character name is padded to the width of 42 by turning the last two of 42 letters
    // into spaces.
    EXPECT_EQ(ScanLongNames("(" + token + ") " + std::string(40, 'm'), model),
              std::vector<std::string>{std::string(42, 'm').replace(40, 2, "  ") + " = " +
                                       std::string(40, 'm')});
    TStringList keys;
    model.ReadSectionKeys("LongStrings", keys);
    // The single key is the 40-character name, so the huge token left nothing in the model either.
    EXPECT_EQ(keys.Count(), 1);
}
