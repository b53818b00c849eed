#include "engine/internal/TTailPieces.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr TSqlDialect kDialects[] = {TSqlDialect::Standard,   TSqlDialect::MySql,
                                     TSqlDialect::PostgreSql, TSqlDialect::SqlServer,
                                     TSqlDialect::Firebird,   TSqlDialect::Oracle};

// The last piece as a lexer reading the whole text from `from` gives it.
TSqlPiece LastReadFrom(const std::string& text, size_t from, TSqlDialect dialect) {
    TSqlPiece last{TSqlPieceKind::Code, from, from};
    TSqlLexer lexer(text, from, dialect);
    for (TSqlPiece piece; lexer.Next(piece);)
        last = piece;
    return last;
}

void ExpectSamePiece(const TSqlPiece& got, const TSqlPiece& expected) {
    ASSERT_EQ(static_cast<int>(got.Kind), static_cast<int>(expected.Kind));
    ASSERT_EQ(got.Begin, expected.Begin);
    ASSERT_EQ(got.End, expected.End);
    ASSERT_EQ(got.Closed, expected.Closed);
    ASSERT_EQ(got.Delimiter, expected.Delimiter);
    ASSERT_EQ(got.Executable, expected.Executable);
}

// Texts written at their end and changed near it, with every delimiter a dialect knows and bytes
// that take part in none; after each step the tracker must answer as a reading from the start
// does.
TEST(TTailPieces, AnswersAsAReadingFromTheStart) {
    static const char* const chunks[] = {
        "'",  "''",  "\"",  "[",   "]",  "-",   "--",  "/",    "*",  "/*", "*/", "\n",
        "\r", "ab ", "x",   " ",   "$",  "\\",  "`",   "#",    "'q", "-x", "*x", "a'b'c",
        "E'", "$$",  "$a$", "$ab", "a$", "/*!", "\\'", "\\\\", "e",  "9"};
    for (const TSqlDialect dialect : kDialects) {
        SCOPED_TRACE(std::string(DialectName(dialect)));
        std::mt19937 random(7);
        for (int run = 0; run < 1000; ++run) {
            std::string text;
            TTailPieces pieces(text, dialect);
            size_t from = 0;
            for (int step = 0; step < 60; ++step) {
                const unsigned what = random() % 8;
                if (what < 4) {
                    pieces.Replace(text.size(), 0, chunks[random() % std::size(chunks)]);
                } else if (what < 7 && !text.empty()) {
                    // A change within the last few bytes, as the restore makes them.
                    const size_t back = std::min<size_t>(text.size() - from, random() % 12);
                    const size_t at = text.size() - back;
                    const size_t removed = std::min<size_t>(back, random() % 4);
                    const unsigned with = random() % 3;
                    pieces.Replace(at, removed,
                                   with == 0   ? "LongName"
                                   : with == 1 ? chunks[random() % std::size(chunks)]
                                               : "");
                } else if (random() % 4 == 0) {
                    from = text.size();
                    pieces.StartAt(from);
                }
                if (random() % 3 == 0)
                    continue; // several steps between two questions
                SCOPED_TRACE("text: " + text + "\nfrom: " + std::to_string(from));
                ExpectSamePiece(pieces.Last(), LastReadFrom(text, from, dialect));
                if (HasFatalFailure())
                    return;
            }
        }
    }
}

// A text of many pieces, asked about as it grows: the tracker keeps only the last pieces, and a
// change before them, or at their start, is read again from the start as well.
TEST(TTailPieces, AnswersAsAReadingFromTheStartOverManyPieces) {
    for (const TSqlDialect dialect : kDialects) {
        SCOPED_TRACE(std::string(DialectName(dialect)));
        std::string text = "x";
        TTailPieces pieces(text, dialect);
        pieces.StartAt(1);
        for (int k = 0; k < 30000; ++k) {
            pieces.Replace(text.size(), 0, k % 3 == 0 ? "'s' " : k % 3 == 1 ? "/* c */" : "n ");
            if (k % 997 == 0)
                ExpectSamePiece(pieces.Last(), LastReadFrom(text, 1, dialect));
        }
        ExpectSamePiece(pieces.Last(), LastReadFrom(text, 1, dialect));
        // A quote far back makes every later piece read the other way round.
        pieces.Replace(7, 0, "'");
        ExpectSamePiece(pieces.Last(), LastReadFrom(text, 1, dialect));
        // The text cut back to a few pieces.
        pieces.Replace(40, text.size() - 40, "");
        ExpectSamePiece(pieces.Last(), LastReadFrom(text, 1, dialect));
    }
}

// Each shortcut at its edge: a text asked about, then one change, then asked again.
TEST(TTailPieces, AnswersAsAReadingFromTheStartAtEachShortcutsEdge) {
    struct {
        const char* name;
        TSqlDialect dialect;
        std::string text;
        size_t at; // npos: at the end
        size_t removed;
        std::string with;
    } cases[] = {
        {"a string open at a backslash, then an escaped backslash", TSqlDialect::MySql, "x 'a\\",
         std::string::npos, 0, "\\' y"},
        {"a string open at a backslash, then a quote", TSqlDialect::MySql, "x 'a\\\\\\",
         std::string::npos, 0, "' y"},
        {"a double-quoted string open at a backslash", TSqlDialect::MySql, "x \"a\\",
         std::string::npos, 0, "\\\" y"},
        {"an E string open at a backslash", TSqlDialect::PostgreSql, "x E'a\\", std::string::npos,
         0, "\\' y"},
        {"an E made by the change before the quote", TSqlDialect::PostgreSql, "x xE'a\\' b'", 2, 1,
         " "},
        {"an E unmade by the change before it", TSqlDialect::PostgreSql, "x E'a\\' b'", 1, 1, "y"},
        {"a dollar quote's closing cut in the middle", TSqlDialect::PostgreSql, "x $tag$ body $ta",
         std::string::npos, 0, "g$ y"},
        {"a dollar quote's opening cut in the middle", TSqlDialect::PostgreSql, "x $tagname",
         std::string::npos, 0, "$ body"},
        {"a dollar quote's opening long before the change", TSqlDialect::PostgreSql,
         "x $tagname$ b $tagname$ y", std::string::npos, 0, " z"},
        {"a tag changed inside a dollar quote's opening", TSqlDialect::PostgreSql,
         "x $ab$ body $ab$ y", 3, 1, "c"},
        {"a closing tag made inside a dollar quote", TSqlDialect::PostgreSql,
         "x $ab$ body $ac$ y $ab$ z", 14, 1, "b"},
        {"a dollar quote unmade by a name byte before it", TSqlDialect::PostgreSql,
         "x $ab$ body $ab$", 1, 1, "y"},
        {"a nested comment open two deep", TSqlDialect::PostgreSql, "x /* a /* b",
         std::string::npos, 0, " */ c */ y"},
        {"a nested comment open one deep, a new one opened", TSqlDialect::PostgreSql, "x /* a /",
         std::string::npos, 0, "* b */ c"},
        {"an executable comment made after its opening", TSqlDialect::MySql, "x /*",
         std::string::npos, 0, "!40000 y */"},
        {"an executable comment changed in place", TSqlDialect::MySql, "x /*!40000 y */", 4, 1,
         "q"},
        {"a hash comment of one byte", TSqlDialect::MySql, "x #", std::string::npos, 0, "\ny"},
        {"a hash comment read on", TSqlDialect::MySql, "x # a", std::string::npos, 0, "b\ny"},
        {"a closing bracket doubled", TSqlDialect::SqlServer, "x [a]", std::string::npos, 0,
         "] b] y"},
        {"a closing backtick doubled", TSqlDialect::MySql, "x `a`", std::string::npos, 0, "` b` y"},
        {"a blank taken out between two strings", TSqlDialect::Standard, "'a' 'b'", 3, 1, ""},
        {"a byte taken out after a backslash", TSqlDialect::MySql, "x 'a\\b' y'", 5, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        TTailPieces pieces(text, c.dialect);
        ExpectSamePiece(pieces.Last(), LastReadFrom(text, 0, c.dialect));
        pieces.Replace(c.at == std::string::npos ? text.size() : c.at, c.removed, c.with);
        SCOPED_TRACE(text);
        ExpectSamePiece(pieces.Last(), LastReadFrom(text, 0, c.dialect));
    }
}

} // namespace
