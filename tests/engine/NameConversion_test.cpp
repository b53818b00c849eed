/*
 * Checks a conversion that replaces the names of a table in SQL text and leaves the old name
 * behind in a comment. The same conversion is run in several ways: returned whole, written to a
 * sink under tiny limits so that windows and restarts occur, and cut into chunks at line feeds.
 * The first tests hold both the engine and a reference conversion to results written out by hand.
 * The generated tests then take the reference as their measure, with texts and tables drawn from a
 * seed, so a reported seed is enough to build a failing case again.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/NameConversion.h"
#include "engine/NameConversion_reference.h"
#include "support/UnderWine.h"

namespace {

using TTable = std::vector<std::pair<std::string, std::string>>;

// Gathers what the conversion writes, so that Text at the end can be compared with a result
// returned whole. It counts the restarts as well, because the text alone does not show whether the
// conversion went straight through or began again.
class TCollectingSink : public TTextSink {
public:
    void Write(std::string_view piece) override { Text.append(piece); }
    // A restart takes back everything written so far, and the conversion then writes from the
    // beginning. Without the clear, Text would hold the abandoned start followed by the whole
    // result.
    void Restart() override {
        Text.clear();
        ++Restarts;
    }
    std::string Text;
    int Restarts = 0;
};

// The conversion handed to a sink, gathered back into one result.
TConversionResult ConvertThroughSink(std::string_view text, const TTable& table, size_t caret,
                                     const TStreamLimits& limits = {}, int* restarts = nullptr,
                                     const TReadRules& rules = {}) {
    TCollectingSink sink;
    TConversionResult result = ConvertNames(text, table, caret, sink, rules, limits);
    // Through a sink the text arrives in pieces only and the result's own Text stays empty. This
    // is checked before the gathered text is moved in, which would cover up a text delivered
    // twice.
    EXPECT_TRUE(result.Text.empty());
    result.Text = std::move(sink.Text);
    // The count is added to the caller's number, not stored over it, so one variable can sum the
    // restarts of a whole run of seeds.
    if (restarts)
        *restarts += sink.Restarts;
    return result;
}

// Blocks of a few bytes, text written as soon as a window is converted, and little or no room
// for a later window to reach back: every seam and every start-over happens on small texts.
TStreamLimits TinyLimits(uint32_t seed) {
    // The first limit runs from 1 to 7. The second is 0 for every third seed and otherwise 1 to 5.
    // Seed 3, which the hand-written cases use, gives 4, 0, 1, 0, and seed 8 gives 2, 4, 1, 0.
    return {1 + seed % 7, seed % 3 == 0 ? 0 : 1 + seed % 5, 1, 0};
}

// Chunks of a few bytes, each ending at the first line feed after them.
TStreamLimits TinyChunks(uint32_t seed) {
    TStreamLimits limits;
    // The division comes before the remainder. The caller passes only multiples of seven, so seed
    // / 7 goes up by one each time and the sizes run through 1 to 11: seed 7 gives 2, seed 70
    // gives 11 and seed 77 gives 1.
    limits.Chunk = 1 + seed / 7 % 11;
    return limits;
}

using reference::Comment;

TEST(ConvertNames, HandCheckedCases) {
    const TTable longName{{"LONGNAME", "LN"}};
    // The comment's usual place is one character after the name, or directly after it at a line
    // break or the end of the text. That character is passed over along with the comment: in
    // "AAAAA" with AA to b, the first two letters become b, the third stands before the comment
    // and can no longer start a match, and the last two become the second b. Keys run in table
    // order over the text the earlier ones left, which is why NAME before LONGNAME leaves "LONGN."
    // with nothing for the longer key.
    struct {
        const char* name;
        std::string text;
        TTable table;
        std::string expected;
    } cases[] = {
        {"no table", "a LongName b", {}, "a LongName b"},
        {"no occurrence", "a LongNam b", longName, "a LongNam b"},
        {"quoted name keeps its quotes", "CREATE TABLE \"LongName\" (", longName,
         "CREATE TABLE \"LN\"" + Comment("LongName") + " ("},
        {"every case, each comment as written", "a longname, LongName.", longName,
         "a LN," + Comment("longname") + " LN." + Comment("LongName")},
        {"at the end of the text", "x LONGNAME", longName, "x LN" + Comment("LONGNAME")},
        {"empty value deletes the name",
         "(LONGNAME)",
         {{"LONGNAME", ""}},
         "()" + Comment("LONGNAME")},
        {"value equal to the key in another case: skipped",
         "LongName;",
         {{"LONGNAME", "longName"}},
         "LongName;"},
        {"value one letter longer than the key",
         "LongName;",
         {{"LONGNAME", "LongNames"}},
         "LongNames;" + Comment("LongName")},
        {"inside a longer word", "XLONGNAMEYZ", longName, "XLNY" + Comment("LONGNAME") + "Z"},
        {"before CR LF", "LONGNAME\r\nx", longName, "LN" + Comment("LONGNAME") + "\r\nx"},
        {"before LF", "LONGNAME\nx", longName, "LN" + Comment("LONGNAME") + "\nx"},
        {"before CR", "LONGNAME\rx", longName, "LN" + Comment("LONGNAME") + "\rx"},
        {"overlapping occurrences of one key",
         "AAAAA",
         {{"AA", "b"}},
         "bA" + Comment("AA") + "b" + Comment("AA")},
        {"a later key inside an earlier key's comment is not searched",
         "LONGNAME.",
         {{"LONGNAME", "LN"}, {"NAME", "N"}},
         "LN." + Comment("LONGNAME")},
        {"a name inside a comment of an earlier run", "\"LN\" /* shortened from - LongName */,",
         longName, "\"LN\" /* shortened from - LongName */,"},
        {"a name after a comment of an earlier run", "/* shortened from - x */ LongName", longName,
         "/* shortened from - x */ LN" + Comment("LongName")},
        {"a comment without its end runs to the end of the text", "/* shortened from - x LongName",
         longName, "/* shortened from - x LongName"},
        {"a comment of other words is searched", "/* LongName */", longName,
         "/* LN */" + Comment("LongName")},
        {"a name overlapping a comment's start is passed over",
         "LongName/* shortened from - x */ name/",
         {{"NAME/", "n"}},
         "LongName/* shortened from - x */ n" + Comment("name/")},
        {"a name right before an open comment is converted, its comment at the end of the text",
         "LongName/* shortened from - x", longName,
         "LN/* shortened from - x" + Comment("LongName")},
        {"an earlier key spoils a later one",
         "LONGNAME.",
         {{"NAME", "N"}, {"LONGNAME", "LN"}},
         "LONGN." + Comment("NAME")},
        {"an empty key is skipped", "ab", {{"", "x"}, {"A", "c"}}, "cb" + Comment("a")},
        {"a value that completes a comment's start hides the later names inside it",
         "-- /* shortenedLONGNAME- x\n",
         {{"LONGNAME", " from "}, {"SHORT", "S"}},
         "-- /* shortened from -" + Comment("LONGNAME") + " x\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The caret 3 may lie beyond a short text such as "ab". That does no harm here, as such a
        // text is changed and the caret is then set from the last comment written.
        TConversionResult result = ConvertNames(c.text, c.table, 3);
        EXPECT_EQ(result.Text, c.expected);
        EXPECT_EQ(result.Changed, c.expected != c.text);
        EXPECT_EQ(result.Caret, result.Changed ? result.Text.rfind(" */") + 3 : 3);
        // The reference must meet the same hand-written strings, since the generated tests further
        // down trust it to say what is right.
        TConversionResult literal = reference::ConvertNames(c.text, c.table, 3);
        EXPECT_EQ(literal.Text, c.expected);
        EXPECT_EQ(literal.Caret, result.Caret);
    }
}

// Where the comment goes when its place lies inside a piece of the script, and what strings = keep
// leaves alone. Each result converts again to itself.
TEST(ConvertNames, CommentsNeverNestNorEnterData) {
    const TTable longName{{"LONGNAME", "LN"}};
    const TTable twoKeys{{"LONGNAME", "LN"}, {"OTHERNAME", "ON"}};
    const TTable twoKeysReversed{{"OTHERNAME", "ON"}, {"LONGNAME", "LN"}};
    const std::string c = Comment("LongName"), o = Comment("OtherName");
    // A comment whose place would fall inside a string, quoted name or block comment moves behind
    // the end of that piece. Those moved to one spot stand in table order, and within one key in
    // text order. In 'LongName OtherName' the first comment is moved behind the closing quote, but
    // that spot is the second name's own place, one character after it, so the second comment goes
    // in front of the first. With a full stop before the quote both are moved, and the table's
    // order holds.
    struct {
        const char* name;
        std::string text;
        TTable table;
        // When set, a name in a single-quoted string is left as it is and gets no comment, while
        // names in code, in double quotes and in comments are still converted.
        bool keepStrings;
        std::string expected;
    } cases[] = {
        {"string: name in the middle", "('V183__LongName.sql')", longName, false,
         "('V183__LN.sql'" + c + ")"},
        {"string: name before its closing quote", "('LongName')", longName, false,
         "('LN'" + c + ")"},
        {"string: name at a line end inside it", "'x LongName\r\ny';", longName, false,
         "'x LN\r\ny'" + c + ";"},
        {"string: a doubled quote inside", "'it''s LongName.'", longName, false, "'it''s LN.'" + c},
        {"string left open: the comment ends the text", "'LongName.x", longName, false,
         "'LN.x" + c},
        {"string left open: comments at the end keep the names' order", "'LongName LongName",
         longName, false, "'LN LN" + c + c},
        {"quoted name: name in the middle", "\"LongName_id\" INT", longName, false,
         "\"LN_id\"" + c + " INT"},
        {"quoted name: name before its closing quote", "\"LongName\" INT", longName, false,
         "\"LN\"" + c + " INT"},
        {"bracketed name", "[dbo].[LongName_x] INT", longName, false, "[dbo].[LN_x]" + c + " INT"},
        {"block comment: an export's object header",
         "/****** Object:  Table [dbo].[LongName]    Script Date: ******/\r\nGO", longName, false,
         "/****** Object:  Table [dbo].[LN]    Script Date: ******/" + c + "\r\nGO"},
        {"block comment: name before its end", "/* LongName*/x", longName, false,
         "/* LN*/" + c + "x"},
        {"block comment: name at a line end inside it", "/* LongName\r\n*/", longName, false,
         "/* LN\r\n*/" + c},
        {"line comment: the specified place stays", "-- LongName.x\r\n", longName, false,
         "-- LN." + c + "x\r\n"},
        {"line comment: name at its end", "-- LongName\r\nx", longName, false,
         "-- LN" + c + "\r\nx"},
        {"code: name before a string", "LongName'abc' x", longName, false, "LN'abc'" + c + " x"},
        {"code: name before a line comment's dashes", "LongName--c\r\n", longName, false,
         "LN" + c + "--c\r\n"},
        {"code: name before a block comment", "LongName/*c*/x", longName, false,
         "LN/*c*/" + c + "x"},
        {"one key twice in a piece: comments in text order", "'LongName LONGNAME.'", longName,
         false, "'LN LN.'" + c + Comment("LONGNAME")},
        {"two keys in a piece: comments in table order", "'LongName OtherName.'", twoKeys, false,
         "'LN ON.'" + c + o},
        {"two keys in a piece, the table reversed", "'LongName OtherName.'", twoKeysReversed, false,
         "'LN ON.'" + o + c},
        {"a comment at its own place goes before those moved there", "'LongName OtherName'",
         twoKeys, false, "'LN ON'" + o + c},
        {"strings kept: a string literal stays, code is converted", "'LongName.sql', LongName",
         longName, true, "'LongName.sql', LN" + c},
        {"strings kept: quoted names and comments are converted", "\"LongName\" /* LongName. */",
         longName, true, "\"LN\"" + c + " /* LN. */" + c},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        TReadRules rules;
        rules.KeepStrings = t.keepStrings;
        const TConversionResult literal = reference::ConvertNames(t.text, t.table, 0, rules);
        EXPECT_EQ(literal.Text, t.expected);
        const TConversionResult result = ConvertNames(t.text, t.table, 0, rules);
        EXPECT_EQ(result.Text, t.expected);
        // The expected caret is not written out in the table. It comes from the reference, whose
        // text has just been compared with the expected string.
        EXPECT_EQ(result.Caret, literal.Caret);
        EXPECT_EQ(ConvertThroughSink(t.text, t.table, 0, TinyLimits(3), nullptr, rules).Text,
                  t.expected);
        // The comments hold the old names, and moved comments stand next to other pieces. A second
        // run over the expected text shows that neither gives a further match.
        const TConversionResult again = ConvertNames(t.expected, t.table, 0, rules);
        EXPECT_FALSE(again.Changed);
        EXPECT_EQ(again.Text, t.expected);
    }
}

// MySQL's "#" opens a line comment there and nowhere else: a quote after it is prose, and the
// comment's specified place right after the "#" stays, as it is inside the line comment.
TEST(ConvertNames, HashCommentsAreLineCommentsInMySqlOnly) {
    using enum TSqlDialect;
    const TTable longName{{"LONGNAME", "LN"}};
    const std::string c = Comment("LongName");
    // The same text can differ by dialect. In "# it's LongName" followed by a line with 'x', MySQL
    // sees a line comment and puts the new comment at the line's end. Elsewhere the quote in
    // "it's" opens a string that ends at the quote before x, so the comment goes behind that
    // quote. Before "--" the usual place would lie between the two dashes and break the line
    // comment's start, so the comment goes in front of them; a single "#" cannot be split that
    // way.
    struct {
        const char* name;
        TSqlDialect dialect;
        std::string text;
        std::string expected;
    } cases[] = {
        {"a name in a # comment", MySql, "# LongName.x\r\n", "# LN." + c + "x\r\n"},
        {"a quote in a # comment is prose", MySql, "# it's LongName\r\n'x'",
         "# it's LN" + c + "\r\n'x'"},
        {"elsewhere the quote opens a string", Standard, "# it's LongName\r\n'x'",
         "# it's LN\r\n'" + c + "x'"},
        {"code after a # comment with a quote", MySql, "# don't\nLongName x",
         "# don't\nLN " + c + "x"},
        {"elsewhere that code is inside an open string", Standard, "# don't\nLongName x",
         "# don't\nLN x" + c},
        {"a name right before #: the place after it is inside the comment", MySql, "LongName#c\r\n",
         "LN#" + c + "c\r\n"},
        {"a name right before --: the comment goes before the dashes", MySql, "LongName--c\r\n",
         "LN" + c + "--c\r\n"},
        {"a # inside a string is data", MySql, "'#LongName' x", "'#LN'" + c + " x"},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        TReadRules rules;
        rules.Dialect = t.dialect;
        EXPECT_EQ(reference::ConvertNames(t.text, longName, 0, rules).Text, t.expected);
        const TConversionResult result = ConvertNames(t.text, longName, 0, rules);
        EXPECT_EQ(result.Text, t.expected);
        EXPECT_EQ(ConvertThroughSink(t.text, longName, 0, TinyLimits(3), nullptr, rules).Text,
                  t.expected);
        EXPECT_FALSE(ConvertNames(t.expected, longName, 0, rules).Changed);
    }
}

// A script converted in chunks, cut at every line feed in turn: where a string literal, a quoted
// name or a comment runs over the cut, the chunk before reads on to where it ends; where a chunk
// must be read as one window, the whole text is.
TEST(ConvertNames, ChunksCutAnywhereGiveTheWholeConversion) {
    // Every chunk size but under Wine, where each conversion's threads start slowly: a few there.
    const size_t sizeStep = UnderWine() ? 97 : 1;
    const TTable table{{"LONGNAME", "LN"}, {"OTHERNAME", "ON"}};
    // Nearly every kind of piece here has a line feed inside it, often right beside a name, so a
    // cut at that line feed would separate the name from the end of the piece its comment must
    // follow.
    const std::string lines =
        "CREATE TABLE LongName (\n"
        "  a INT, -- LongName\n"
        "  b VARCHAR(9) DEFAULT 'x LongName\n"
        "y LongName' /* LongName\n"
        "OtherName */, OtherName INT,\n"
        "  \"Long\nName\" INT, \"OtherName\n\" INT, [LongName\n] INT,\n"
        "  `LongName\n` INT, $$ LongName\n$$, $t$\nOtherName $t$\n"
        "  c TEXT DEFAULT E'\\'\nLongName', d TEXT DEFAULT 'it\\'s\nLongName'\n"
        "); # OtherName\nINSERT INTO LongName VALUES ('OtherName\n";
    struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"pieces over line feeds", lines},
        {"a string left open at the end", lines + "LongName 'LongName\nx\n"},
        {"a conversion comment inside a string: read as one window",
         lines + "'/* shortened from - LongName */\nLongName'\n" + lines},
    };
    // The dialects disagree about where the pieces in this one text begin and end, for instance at
    // "#", at "$$" and at a backslash before a quote, so the same line feed can be inside a piece
    // in one and in plain code in another.
    for (const auto& t : cases)
        for (const TSqlDialect dialect : {TSqlDialect::Standard, TSqlDialect::MySql,
                                          TSqlDialect::PostgreSql, TSqlDialect::SqlServer}) {
            SCOPED_TRACE(std::string(t.name) + ", " + std::string(DialectName(dialect)));
            TReadRules rules;
            rules.Dialect = dialect;
            const TConversionResult expected = reference::ConvertNames(t.text, table, 7, rules);
            TStreamLimits limits;
            for (limits.Chunk = 1; limits.Chunk <= t.text.size() / 2; limits.Chunk += sizeStep) {
                const TConversionResult chunked =
                    ConvertThroughSink(t.text, table, 7, limits, nullptr, rules);
                // The first mismatch ends the test, since neighbouring chunk sizes would mostly
                // repeat the same large output. The size is printed because it is not part of the
                // trace.
                ASSERT_EQ(chunked.Text, expected.Text) << "chunks of " << limits.Chunk;
                ASSERT_EQ(chunked.Caret, expected.Caret) << "chunks of " << limits.Chunk;
                ASSERT_EQ(chunked.Changed, expected.Changed) << "chunks of " << limits.Chunk;
            }
        }
}

TEST(ConvertNames, CaretFollowsTheLastCommentNotTheRightmost) {
    // The second key replaces only the first name, after the first key's comment was written.
    TConversionResult result = ConvertNames("AB CD", {{"CD", "x"}, {"AB", "y"}}, 0);
    EXPECT_EQ(result.Text, "y " + Comment("AB") + "x" + Comment("CD"));
    EXPECT_EQ(result.Caret, std::string("y ").size() + Comment("AB").size());
}

TEST(ConvertNames, ConvertingAConvertedScriptAgainChangesOnlyNewNames) {
    // NAME stands inside LongName, which stands inside the first run's comment.
    const TTable table{{"LONGNAME", "LN"}, {"NAME", "N"}};
    const std::string text = "\"LongName\", OtherThing\r\n";
    TConversionResult first = ConvertNames(text, table, 0);
    ASSERT_EQ(first.Text, "\"LN\"" + Comment("LongName") + ", OtherThing\r\n");

    // Caret 5 is neither the start nor the end of a comment, so getting it back shows that an
    // unchanged text leaves the caret alone, even with an earlier run's comment in it.
    TConversionResult second = ConvertNames(first.Text, table, 5);
    EXPECT_FALSE(second.Changed);
    EXPECT_EQ(second.Text, first.Text);
    EXPECT_EQ(second.Caret, 5u);

    // The new key goes at the end and the old ones stay in place. Only OtherThing is then left to
    // find, and its comment goes before the CR LF.
    TTable extended = table;
    extended.emplace_back("OTHERTHING", "OT");
    TConversionResult third = ConvertNames(first.Text, extended, 0);
    EXPECT_EQ(third.Text, "\"LN\"" + Comment("LongName") + ", OT" + Comment("OtherThing") + "\r\n");
}

TEST(ConvertNames, NamesListedAsTheirOwnTranslationChangeNothing) {
    const std::string text = "CREATE TABLE \"OrderLineItems\" (\"CustomerAddress\" INT);";
    // Each value equals its key apart from case, so the pair is passed over. Otherwise every such
    // name would gain a comment naming itself.
    const TTable table{{"ORDERLINEITEMS", "OrderLineItems"},
                       {"CUSTOMERADDRESS", "CustomerAddress"}};
    TConversionResult result = ConvertNames(text, table, 2);
    EXPECT_EQ(result.Text, text);
    EXPECT_FALSE(result.Changed);
    EXPECT_EQ(result.Caret, 2u);
}

// Texts and tables made to collide: short keys over a small alphabet that also meets the
// comment's own letters, keys inside keys, values holding keys, every kind of line break.
class TCaseGenerator {
public:
    explicit TCaseGenerator(uint32_t seed) : Random(seed) {}

    // Gives 0 to n - 1. n must not be 0, so callers check for an empty table or key before they
    // draw an index. Each call takes the next number of the one generator, so adding or moving a
    // call changes everything drawn after it for that seed.
    size_t Below(size_t n) { return Random() % n; }

    // The length is 0 to maxLength, both included, so the result can be empty. A caller that needs
    // a character has to handle that itself.
    std::string Piece(std::string_view alphabet, size_t maxLength) {
        std::string s;
        for (size_t n = Below(maxLength + 1); n > 0; --n)
            s += alphabet[Below(alphabet.size())];
        return s;
    }

    std::string MixCase(std::string s) {
        // Only lowers letters, each with an even chance, so a text in capitals comes out mixed.
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF.
        for (char& c : s)
            if (Below(2) != 0)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }

    TTable Table() {
        static constexpr std::string_view keyAlphabets[] = {"AB",    "ABC",   "ABN\"", "EDOM",
                                                            "SHORT", "A /*-", "AB1_"};
        // One alphabet serves the whole table, which makes its keys likely to overlap, contain or
        // repeat one another. Some alphabets share characters with the conversion comment, so a
        // key can match the comment's own words or signs.
        std::string_view alphabet = keyAlphabets[Below(std::size(keyAlphabets))];
        TTable table;
        for (size_t n = 1 + Below(5); n > 0; --n) {
            std::string key;
            // The three special kinds get one draw in six each and the plain key gets the other
            // three. Keys are not checked for duplicates.
            switch (Below(6)) {
            case 0: // a key inside an earlier one
                key = table.empty() ? Piece(alphabet, 4) : Inside(table[Below(table.size())].first);
                break;
            case 1: // an earlier key inside this one
                key = table.empty() ? Piece(alphabet, 4)
                                    : Piece(alphabet, 2) + table[Below(table.size())].first +
                                          Piece(alphabet, 2);
                break;
            case 2:
                // Empty keys come up on purpose here, directly or from a piece of length 0; the
                // conversion has to skip them.
                key = Below(4) == 0 ? "" : Piece(alphabet, 3);
                break;
            default:
                key = Piece(alphabet, 6);
                if (key.empty())
                    key = "A";
            }
            // One key in three is stored in mixed case, so matching must ignore the case of the
            // table as well as that of the text.
            table.emplace_back(Below(3) == 0 ? MixCase(key) : key, Value(key, alphabet));
        }
        return table;
    }

    std::string Text(const TTable& table, size_t maxPieces) {
        // CR LF and the space are listed twice and so come up twice as often. Quotes, brackets and
        // backticks are drawn singly, which leaves many pieces open to the end of the text or
        // closed in unexpected places.
        static constexpr std::string_view fill[] = {"\r\n", "\r", "\n", "\"",   " ", ",", "x",
                                                    "ab",   "(",  "e",  "\r\n", " ", "'", "--",
                                                    "[",    "]",  "#",  "`",    "\\"};
        // Whole and broken conversion comments, for the text they hide and the edges around it.
        static constexpr std::string_view comments[] = {
            " /* shortened from - ", "/* shortened from - ",     "*/", " */", "/*",
            "/* shortened f",        "/* shortened from - ab */"};
        std::string text;
        // Half the pieces are keys in mixed case, one in sixteen is a whole or broken conversion
        // comment, and the rest is fill. Nothing separates the pieces, so matches also arise
        // across their joins.
        for (size_t n = Below(maxPieces + 1); n > 0; --n) {
            if (Below(2) == 0 && !table.empty())
                text += MixCase(table[Below(table.size())].first);
            else if (Below(8) == 0)
                text += comments[Below(std::size(comments))];
            else
                text += fill[Below(std::size(fill))];
        }
        return text;
    }

private:
    std::string Inside(const std::string& key) {
        if (key.empty())
            return "B";
        // The start is drawn first and the length from what remains, so the part is never empty
        // and never runs past the end. For "ABC" a start of 1 allows "B" or "BC", and a start of 0
        // can give the whole key.
        size_t from = Below(key.size());
        return key.substr(from, 1 + Below(key.size() - from));
    }

    std::string Value(const std::string& key, std::string_view alphabet) {
        // Covers deletion, a value equal to its key, a value in the key's own alphabet that may
        // form another key, and the key in another case, with or without one more letter. The
        // remaining draws use x, y and z, which occur in none of the key alphabets.
        switch (Below(6)) {
        case 0:
            return "";
        case 1:
            return key;
        case 2:
            return Piece(alphabet, 3);
        case 3:
            return MixCase(key) + (Below(2) == 0 ? "" : "x");
        default:
            return MixCase(Piece("xyz", 3));
        }
    }

    std::mt19937 Random;
};

TEST(ConvertNames, MatchesTheStepByStepConversion) {
    if (UnderWine())
        GTEST_SKIP() << kThreadsTooSlowUnderWine;
    int restarts = 0;
    for (uint32_t seed = 1; seed <= 20000; ++seed) {
        TCaseGenerator generate(seed);
        TTable table = generate.Table();
        // Every fifth seed may have up to 150 pieces, enough for many windows. The others stay at
        // 12 or fewer, so that a failure is short enough to read.
        std::string text = generate.Text(table, seed % 5 == 0 ? 150 : 12);
        // The added one lets the caret also stand at the end of the text, and keeps the bound
        // above 0 for an empty text.
        size_t caret = generate.Below(text.size() + 1);
        TReadRules rules;
        rules.KeepStrings = seed % 3 == 0;
        // MySQL reads "#", backticks and backslashes as pieces and escapes.
        rules.Dialect = seed % 2 == 0 ? TSqlDialect::MySql : TSqlDialect::Standard;
        TConversionResult expected = reference::ConvertNames(text, table, caret, rules);
        TConversionResult actual = ConvertNames(text, table, caret, rules);
        TConversionResult streamed =
            ConvertThroughSink(text, table, caret, TinyLimits(seed), &restarts, rules);
        // Chunks start threads, which sanitized builds make slow: one case in seven.
        TConversionResult chunked =
            seed % 7 == 0 ? ConvertThroughSink(text, table, caret, TinyChunks(seed), nullptr, rules)
                          : expected;
        // All ways are compared at once so that a failure shows their results side by side. For
        // six seeds in seven, chunked is a copy of expected and agrees by itself.
        if (actual.Text != expected.Text || actual.Caret != expected.Caret ||
            actual.Changed != expected.Changed || streamed.Text != expected.Text ||
            streamed.Caret != expected.Caret || streamed.Changed != expected.Changed ||
            chunked.Text != expected.Text || chunked.Caret != expected.Caret ||
            chunked.Changed != expected.Changed) {
            std::string keys;
            for (const auto& [k, v] : table)
                keys += "[" + k + "=" + v + "] ";
            ADD_FAILURE() << "seed " << seed << (rules.KeepStrings ? " (strings kept)" : "") << " "
                          << DialectName(rules.Dialect) << "\ntable " << keys << "\ntext   ["
                          << text << "]\nwanted [" << expected.Text << "] caret " << expected.Caret
                          << "\ngot    [" << actual.Text << "] caret " << actual.Caret
                          << "\nsink   [" << streamed.Text << "] caret " << streamed.Caret
                          << "\nchunks [" << chunked.Text << "] caret " << chunked.Caret;
            // Stops at the first failing seed, before the restart counts are checked, as those
            // mean something only after the full run.
            return;
        }
    }
    // Both ways through a sink were taken: written as it went, and started over.
    EXPECT_GT(restarts, 0);
    // Fewer restarts than seeds means that at least one text went through without any.
    EXPECT_LT(restarts, 20000);
}

TEST(ConvertNames, MatchesTheStepByStepConversionOnScriptLikeText) {
    if (UnderWine())
        GTEST_SKIP() << kThreadsTooSlowUnderWine;
    // Long names in an exported script, some of them prefixes of others, so that most windows
    // stay simple and a few have to grow into their neighbours. Names inside string literals,
    // quoted names and block comments have their comments after the piece: right after a name in
    // code, followed by text a later key makes with the value, and (converted again) before an
    // earlier comment.
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        TCaseGenerator generate(seed);
        std::vector<std::string> names;
        for (size_t n = 2 + generate.Below(6); n > 0; --n) {
            std::string name = generate.Piece("ABCDEFGHIJ_", 12) + "NAME";
            // One name in three, after the first, is an earlier name with up to three letters
            // added. With none added it is a duplicate key. The shorter name stands earlier in the
            // table, so it is replaced first and the longer one may then no longer be found.
            if (!names.empty() && generate.Below(3) == 0)
                name = names[generate.Below(names.size())] + generate.Piece("XYZ", 3);
            names.push_back(name);
        }
        TTable table;
        for (const std::string& name : names)
            table.emplace_back(name, generate.Below(4) == 0 ? "" : generate.Piece("SHRT", 5));
        // A later key that a value makes with the text after its name.
        if (const std::string& value = table[generate.Below(table.size())].second; !value.empty())
            table.emplace_back(value + "NAME", generate.Piece("SHRT", 5));
        // This name appears in the text but is not added to the table until the second conversion
        // at the end of the loop, where it serves as the new name.
        const std::string spare = generate.Piece("ABCDEFGHIJ_", 4) + "NAME";
        auto name = [&] {
            return generate.MixCase(generate.Below(8) == 0 ? spare
                                                           : names[generate.Below(names.size())]);
        };
        // The tail "NAME" lets a value form the key added above. If ABNAME becomes SH, then
        // ABNAMENAME in a string turns into SHNAME, whole, because the comment moves behind the
        // string. In code the comment would come after the N and split it.
        static constexpr std::string_view tails[] = {"", " x", "NAME", "x"};
        std::string text;
        for (size_t line = 0; line < 40; ++line) {
            text += "INSERT INTO \"" + name() + "\" (";
            for (size_t column = generate.Below(4); column > 0; --column)
                text += name() + (generate.Below(2) == 0 ? ", " : ",");
            text += name() + ")";
            if (generate.Below(2) == 0) {
                text += " VALUES (";
                for (size_t value = 1 + generate.Below(3); value > 0; --value) {
                    // Each kind puts the comment in a different spot. A name directly before a
                    // quote has its usual place just inside the string, so its comment moves
                    // behind it and meets those of names in the string. In name'v'name the moved
                    // comment ends up directly before the next name.
                    switch (generate.Below(6)) {
                    case 0:
                        text += "'see " + name() + std::string(tails[generate.Below(4)]) + "'";
                        break;
                    case 1:
                        text +=
                            name() + "'" + (generate.Below(2) == 0 ? "see " : "") + name() + " y'";
                        break;
                    case 2:
                        text += name() + "'v'" + name();
                        break;
                    case 3:
                        text += "'" + name() + "'";
                        break;
                    case 4:
                        text +=
                            "0 /* keeps " + name() + std::string(tails[generate.Below(4)]) + "*/";
                        break;
                    default:
                        text += "\"q " + name() + "\r\nz\"";
                    }
                    text += value > 1 ? ", " : ")";
                }
            }
            text += "\r\n";
        }
        TConversionResult expected = reference::ConvertNames(text, table, 0);
        TConversionResult actual = ConvertNames(text, table, 0);
        ASSERT_EQ(actual.Text, expected.Text) << "seed " << seed;
        ASSERT_EQ(actual.Caret, expected.Caret) << "seed " << seed;
        TConversionResult streamed = ConvertThroughSink(text, table, 0, TinyLimits(seed));
        ASSERT_EQ(streamed.Text, expected.Text) << "seed " << seed;
        ASSERT_EQ(streamed.Caret, expected.Caret) << "seed " << seed;
        TStreamLimits lines;
        // Chunks of 40 to 239 bytes, each read on to the next line feed: seed 1 gives 41 and seed
        // 200 gives 40 again.
        lines.Chunk = 40 + seed % 200;
        TConversionResult chunked = ConvertThroughSink(text, table, 0, lines);
        ASSERT_EQ(chunked.Text, expected.Text) << "seed " << seed;
        ASSERT_EQ(chunked.Caret, expected.Caret) << "seed " << seed;

        // Again over the converted script, with a name added: only the new name's occurrences
        // outside the comments change.
        TTable extended = table;
        extended.emplace_back(spare, generate.Piece("SHRT", 5));
        // The input now holds the first run's comments, many of them next to names or behind
        // strings, so the windows have to deal with text they must not search.
        const TConversionResult again = reference::ConvertNames(expected.Text, extended, 0);
        ASSERT_EQ(ConvertNames(expected.Text, extended, 0).Text, again.Text) << "seed " << seed;
        ASSERT_EQ(ConvertThroughSink(expected.Text, extended, 0, TinyLimits(seed)).Text, again.Text)
            << "seed " << seed;
    }
}

// Megabytes of text around the names, so the pieces handed to a sink cross their block size both
// inside the gathered small pieces and with unchanged stretches longer than a block.
TEST(ConvertNames, ASinkReceivesTheSameTextInPieces) {
    // ADDR also occurs in the first key's value, so CustAddrLine is shortened again by the second
    // key. Each row therefore has two names inside one quoted name and one in a string.
    const TTable table = {{"CustomerShippingAddressLineNumber", "CustAddrLine"}, {"ADDR", "A"}};
    std::string text;
    for (size_t line = 0; line < 40000; ++line)
        text += "INSERT INTO \"CustomerShippingAddressLineNumber\" VALUES (1, 'addr');\r\n";
    // The run of x is 3 MiB without a name, followed by a name that ends the text, so its comments
    // have nothing after them.
    text += std::string(3 << 20, 'x') + "\r\ncustomerShippingAddressLineNumber";
    TConversionResult expected = ConvertNames(text, table, 0);
    TConversionResult streamed = ConvertThroughSink(text, table, 0);
    // The input is 40000 rows of 69 bytes, 3145728 bytes of x and 35 more, 5905763 in all. That is
    // below the limit of 6291456, so the check passes only if the comments have made the text
    // longer.
    ASSERT_GT(expected.Text.size(), size_t{6} << 20);
    // Compared as a plain truth value, so that a failure does not print megabytes of text.
    EXPECT_TRUE(streamed.Text == expected.Text);
    EXPECT_EQ(streamed.Caret, expected.Caret);
    EXPECT_TRUE(streamed.Changed);

    // With an empty table the text must still reach the sink in full, and the caret comes back as
    // it was given.
    TConversionResult untouched = ConvertThroughSink(text, {}, 7);
    EXPECT_TRUE(untouched.Text == text);
    EXPECT_EQ(untouched.Caret, 7u);
    EXPECT_FALSE(untouched.Changed);
}

} // namespace
