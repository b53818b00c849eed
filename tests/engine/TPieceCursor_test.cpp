#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/SqlLexer.h"
#include "engine/internal/TPieceCursor.h"

namespace {

// Statements with strings, quoted names and comments, and now and then a string longer than the
// distance between the cursor's marks, so that a question far back lands inside a long piece.
std::string MixedScript() {
    std::mt19937 random(7);
    std::string text;
    while (text.size() < 600000) {
        switch (random() % 6) {
        case 0:
            text += "SELECT \"CustomerAddress\", 'it''s' FROM t; -- note\n";
            break;
        case 1:
            text += "/* block\n comment */ INSERT INTO x VALUES ('a', \"b\");\n";
            break;
        case 2:
            text += "'" + std::string(random() % 3 == 0 ? 70000 : 40, 'v') + "'\n";
            break;
        default:
            text += "UPDATE y SET z = 1 WHERE w = 2;\n";
        }
    }
    return text + "\"left open";
}

// Every answer equals the piece a whole reading of the text gives, whatever order the questions
// come in: forward, backward, and back and forth between two places far apart.
TEST(TPieceCursor, AnswersAsAWholeReadingDoesForQuestionsInAnyOrder) {
    const std::string text = MixedScript();
    std::vector<TSqlPiece> all;
    TSqlLexer lexer(text, 0, TSqlDialect::Standard);
    for (TSqlPiece piece; lexer.Next(piece);)
        all.push_back(piece);
    const auto expected = [&](size_t at) {
        return *std::prev(std::upper_bound(all.begin(), all.end(), at,
                                           [](size_t at, const auto& p) { return at < p.Begin; }));
    };
    std::mt19937 random(11);
    const struct {
        const char* name;
        std::function<size_t(size_t)> question;
    } orders[] = {
        {"forward", [&](size_t i) { return i * 97 % text.size(); }},
        {"backward", [&](size_t i) { return text.size() - 1 - i * 89 % text.size(); }},
        {"back and forth", [&](size_t i) { return i % 2 ? i * 31 : text.size() - 1 - i * 7; }},
        {"anywhere", [&](size_t) { return size_t(random() % text.size()); }},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        TPieceCursor cursor(text, TSqlDialect::Standard);
        for (size_t i = 0; i < 6000; ++i) {
            const size_t at = std::min(order.question(i), text.size() - 1);
            const TSqlPiece& got = cursor.Holding(at);
            const TSqlPiece want = expected(at);
            ASSERT_EQ(got.Begin, want.Begin) << "at " << at;
            ASSERT_EQ(got.End, want.End) << "at " << at;
            ASSERT_EQ(got.Kind, want.Kind) << "at " << at;
        }
    }
}

} // namespace
