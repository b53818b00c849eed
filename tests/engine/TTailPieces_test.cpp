#include "engine/internal/TTailPieces.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The last piece as a lexer reading the whole text from `from` gives it.
TSqlPiece LastReadFrom(const std::string& text, size_t from) {
    TSqlPiece last{TSqlPieceKind::Code, from, from};
    TSqlLexer lexer(text, from);
    for (TSqlPiece piece; lexer.Next(piece);)
        last = piece;
    return last;
}

// Texts written at their end and changed near it, with every delimiter the standard rules know
// and bytes that take part in none; after each step the tracker must answer as a reading from
// the start does.
TEST(TTailPieces, AnswersAsAReadingFromTheStart) {
    static const char* const chunks[] = {"'", "''", "\"", "[",  "]",  "-",   "--", "/",
                                         "*", "/*", "*/", "\n", "\r", "ab ", "x",  " ",
                                         "$", "\\", "`",  "#",  "'q", "-x",  "*x", "a'b'c"};
    std::mt19937 random(7);
    for (int run = 0; run < 2000; ++run) {
        std::string text;
        TTailPieces pieces(text);
        size_t from = 0;
        for (int step = 0; step < 60; ++step) {
            const unsigned what = random() % 8;
            if (what < 4) {
                text += chunks[random() % std::size(chunks)];
            } else if (what < 7 && !text.empty()) {
                // A change within the last few bytes, as the restore makes them.
                const size_t back = std::min<size_t>(text.size() - from, random() % 12);
                const size_t at = text.size() - back;
                const size_t removed = std::min<size_t>(back, random() % 4);
                const std::string with =
                    random() % 2 ? "LongName" : chunks[random() % std::size(chunks)];
                pieces.Replace(at, removed, with);
            } else if (random() % 4 == 0) {
                from = text.size();
                pieces.StartAt(from);
            }
            if (random() % 3 == 0)
                continue; // several steps between two questions
            SCOPED_TRACE("text: " + text + "\nfrom: " + std::to_string(from));
            const TSqlPiece expected = LastReadFrom(text, from);
            const TSqlPiece& got = pieces.Last();
            ASSERT_EQ(static_cast<int>(got.Kind), static_cast<int>(expected.Kind));
            ASSERT_EQ(got.Begin, expected.Begin);
            ASSERT_EQ(got.End, expected.End);
            ASSERT_EQ(got.Closed, expected.Closed);
        }
    }
}

} // namespace
