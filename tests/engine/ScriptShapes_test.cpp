// The fast paths against their plain references on a sample of every shape of script the
// benchmark generates: the conversion against the step-by-step conversion, the survey against one
// stretch read line by line without heads, each with its speed tricks on and off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/ScriptShapes.h"
#include "engine/NameConversion.h"
#include "engine/NameConversion_reference.h"
#include "engine/SqlDialect.h"
#include "engine/SurveyText.h"
#include "engine/internal/SpeedTricks.h"
#include "engine/internal/SurveyStretches.h"
#include "support/UnderWine.h"

namespace {

// Gives the speed tricks back as they were when the test is through.
class TTricksKept {
public:
    TTricksKept() : saved_(SpeedTricks()) {}
    ~TTricksKept() { SpeedTricks() = saved_; }

private:
    TSpeedTricks saved_;
};

class TCollectingSink : public TTextSink {
public:
    void Write(std::string_view piece) override { Text.append(piece); }
    void Restart() override { Text.clear(); }
    std::string Text;
};

std::vector<size_t> LineStarts(std::string_view script, size_t every) {
    std::vector<size_t> starts;
    for (size_t i = 0, lines = 0; i < script.size(); ++i)
        if (script[i] == '\n' && ++lines % every == 0)
            starts.push_back(i + 1);
    return starts;
}

TEST(EveryShape, TheConversionMatchesTheStepByStepConversion) {
    if (UnderWine())
        GTEST_SKIP() << kThreadsTooSlowUnderWine;
    const TTricksKept kept;
    for (const std::string& shape : ScriptShapes()) {
        SCOPED_TRACE(shape);
        const TGeneratedScript sample = GenerateScript(shape, 48 << 10, 40);
        // A long name ends the text: the last block's last byte is searched too.
        const std::string script = sample.Script + sample.Table.front().first;
        TReadRules rules;
        rules.Dialect = DetectDialect(script);
        const TConversionResult expected = reference::ConvertNames(script, sample.Table, 0, rules);
        ASSERT_NE(expected.Text, script);
        // Small blocks and batches: many blocks searched ahead, many batches written behind;
        // small chunks: many converted at once.
        const TStreamLimits limits[] = {{},
                                        {4096, 512, 8, 0},
                                        {1000, 0, 1, 0},
                                        {1 << 20, 64 << 10, 4096, 6000},
                                        {1000, 0, 1, 700}};
        for (const bool searchAhead : {true, false}) {
            SpeedTricks().SearchAhead = searchAhead;
            SCOPED_TRACE(searchAhead ? "searched ahead" : "searched as it goes");
            const TConversionResult whole = ConvertNames(script, sample.Table, 0, rules);
            EXPECT_TRUE(whole.Text == expected.Text);
            EXPECT_EQ(whole.Caret, expected.Caret);
            for (const TStreamLimits& limit : limits) {
                SCOPED_TRACE("block " + std::to_string(limit.Block) + ", chunk " +
                             std::to_string(limit.Chunk));
                TCollectingSink sink;
                const TConversionResult streamed =
                    ConvertNames(script, sample.Table, 0, sink, rules, limit);
                EXPECT_TRUE(sink.Text == expected.Text);
                EXPECT_EQ(streamed.Caret, expected.Caret);
            }
        }
    }
}

TEST(EveryShape, TheSurveyFindsWhatThePlainSurveyFinds) {
    const TTricksKept kept;
    for (const std::string& shape : ScriptShapes()) {
        SCOPED_TRACE(shape);
        const TGeneratedScript sample = GenerateScript(shape, 256 << 10, 60);
        const TSqlDialect dialect = DetectDialect(sample.Script);
        const std::string_view script = sample.Script;
        std::vector<size_t> cuts = LineStarts(script, 700);
        cuts.insert(cuts.begin(), 0);
        cuts.push_back(script.size());
        for (const bool collectShortNames : {false, true}) {
            const std::string plain = SurveyText(SurveyStretches(
                script, sample.Table, 31, collectShortNames, {0, script.size()}, false, dialect));
            // Rounds of a few lines, so that the heads pause and start again many times.
            for (const size_t round : {TLineHeads::kRound, size_t{4}, size_t{37}})
                for (const bool pause : {true, false}) {
                    SpeedTricks().HeadsPause = pause;
                    SCOPED_TRACE("round " + std::to_string(round) + (pause ? "" : ", no pause"));
                    EXPECT_EQ(
                        SurveyText(SurveyStretches(script, sample.Table, 31, collectShortNames,
                                                   {0, script.size()}, true, dialect, round)),
                        plain);
                    EXPECT_EQ(
                        SurveyText(SurveyStretches(script, sample.Table, 31, collectShortNames,
                                                   cuts, true, dialect, round)),
                        plain);
                }
        }
    }
}

} // namespace
