/*
 * Checks the search for runs of name bytes against plainer ways to the same answer. The mask that
 * covers up to sixteen bytes at once is held against IsNameByte, and the scan of code against the
 * lexer, which must agree on where the code ends. The scan of quoted content has fixed cases
 * first. Its variant for long runs is then compared with the full scan, filtered by length, on
 * random texts.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/SqlLexer.h"
#include "engine/internal/NameRuns.h"

namespace {

// Sixteen bytes at a time and one at a time (the last bytes of a text) must agree with IsNameByte
// for every byte value.
TEST(NameRuns, EveryByteIsClassifiedAsIsNameByteDoes) {
    for (int value = 0; value < 256; ++value) {
        const char byte = static_cast<char>(value);
        const std::string text(20, byte);
        // The mask has one bit per byte: sixteen name bytes give 0xFFFF. The second call reads the
        // twelve bytes from offset 8 to the end of the 20, so just the low twelve bits, 0xFFF, may
        // be set.
        const uint32_t expected = IsNameByte(byte) ? 0xFFFF : 0;
        EXPECT_EQ(NameByteMask(text, 0, 16), expected) << "byte " << value << ", 16 at once";
        EXPECT_EQ(NameByteMask(text, 8, 12), expected & 0xFFF) << "byte " << value << ", the tail";
    }
}

std::vector<std::pair<size_t, size_t>> Runs(std::string_view text, size_t& codeEnd) {
    std::vector<std::pair<size_t, size_t>> runs;
    codeEnd =
        ForEachNameRunInCode(text, 0, text.size(), SyntaxOf(TSqlDialect::Standard),
                             [&](size_t start, size_t end) { runs.emplace_back(start, end); });
    return runs;
}

TEST(NameRuns, CodeEndsWhereTheLexerEndsItAndItsRunsAreTheNames) {
    const struct {
        std::string text;
        // Runs are half-open pairs of byte offsets. In "a-b / c" a single minus or slash parts
        // names but stays code, so the runs begin at 0, 2 and 6; in "a--b" the comment ends the
        // code and b is no run.
        std::vector<std::pair<size_t, size_t>> runs;
    } cases[] = {
        {"", {}},
        {"ab cd", {{0, 2}, {3, 5}}},
        {"ab, 'x'", {{0, 2}}},
        {"a-b / c", {{0, 1}, {2, 3}, {6, 7}}},
        {"a--b", {{0, 1}}},
        {"name/*c*/", {{0, 4}}},
        {"x[y]", {{0, 1}}},
        {"LongNameThatRunsOverSixteenBytes\"q\"", {{0, 32}}},
        {"caf\xc3\xa9 12_3", {{0, 5}, {6, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        size_t codeEnd = 0;
        EXPECT_EQ(Runs(c.text, codeEnd), c.runs);
        TSqlLexer lexer(c.text);
        TSqlPiece piece{};
        // End is read after Next has given a code piece. The empty text has no piece at all, so
        // the end is 0, as the scan must return too.
        const size_t lexerEnd =
            lexer.Next(piece) && piece.Kind == TSqlPieceKind::Code ? piece.End : 0;
        EXPECT_EQ(codeEnd, lexerEnd);
    }
}

TEST(NameRuns, QuotedContentEndsAtTheFirstDelimiterNotDoubledAndItsRunsAreFound) {
    const struct {
        std::string text; // after the opening delimiter
        char close;
        // Offset of the closing delimiter itself, or the text's size if nothing closes it, as 13
        // for "unclosed name". A doubled delimiter does not end the content but parts the runs:
        // a""b" gives 0 to 1 and 3 to 4, and ends at 4.
        size_t end;
        std::vector<std::pair<size_t, size_t>> runs;
    } cases[] = {
        {"ab\" x", '"', 2, {{0, 2}}},
        {"a\"\"b\" x", '"', 4, {{0, 1}, {3, 4}}},
        {"it''s' x", '\'', 5, {{0, 2}, {4, 5}}},
        {"a]]b]", ']', 4, {{0, 1}, {3, 4}}},
        {"unclosed name", '"', 13, {{0, 8}, {9, 13}}},
        {"LongNameThatRunsOverSixteen\"\"AndOnAcrossTheChunks\"", '"', 49, {{0, 27}, {29, 49}}},
        {"\"", '"', 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::pair<size_t, size_t>> runs;
        EXPECT_EQ(ForEachNameRunInQuoted(
                      c.text, 0, c.close, false,
                      [&](size_t start, size_t end) { runs.emplace_back(start, end); }),
                  c.end);
        EXPECT_EQ(runs, c.runs);
    }
}

// The long runs alone, found by passing over the steps that hold a byte of no name, are the long
// ones of all runs, wherever they start and end against the steps and the delimiters.
TEST(NameRuns, TheLongRunsOfQuotedContentAreThoseOfAllItsRuns) {
    // The fixed seed repeats the same rounds on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    const std::string pieces[] = {"'", "''", " ", "a", "_9", "\xc3\xa9", "-"};
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        while (text.size() < 120) {
            const size_t pick = random() % (std::size(pieces) + 1);
            text += pick < std::size(pieces) ? pieces[pick] : std::string(random() % 48, 'x');
        }
        // Starting at 0 to 7 shifts the steps against the text. The start may fall on the second
        // quote of a doubled one, which both scans must then read alike.
        const size_t from = random() % 8;
        std::vector<std::pair<size_t, size_t>> all, expected, longRuns;
        const size_t end =
            ForEachNameRunInQuoted(text, from, '\'', false, [&](size_t start, size_t stop) {
                all.emplace_back(start, stop);
            });
        for (const auto& run : all)
            if (run.second - run.first >= kLongRun)
                expected.push_back(run);
        EXPECT_EQ(ForEachLongNameRunInQuoted(
                      text, from, '\'', false,
                      [&](size_t start, size_t stop) { longRuns.emplace_back(start, stop); }),
                  end)
            << text;
        EXPECT_EQ(longRuns, expected) << text;
    }
}

} // namespace
