// Any text and translate table: the conversion gives the literal step-by-step reference's
// result, as one string and through a sink with tiny stream limits, so that every seam between
// blocks and chunks and every start-over is crossed.
//
// Input: five bytes (block, hold-back and batch sizes, caret, read rules: the dialect, whether
// strings are kept, whether the search runs ahead on a second thread or on the caller's, and
// whether the text is converted in chunks of the block's size), the
// table as key and value fields separated by 0x1F, then 0x1E and the text. The seeds include a
// small script of each shape the benchmark generates.
#include "engine/NameConversion.h"
#include "engine/NameConversion_reference.h"
#include "engine/internal/SpeedTricks.h"
#include "fuzz/FuzzInput.h"

namespace {

using TTable = std::vector<std::pair<std::string, std::string>>;

class TCollectingSink : public TTextSink {
public:
    void Write(std::string_view piece) override { Text.append(piece); }
    void Restart() override { Text.clear(); }
    std::string Text;
};

void ExpectSame(const TConversionResult& expected, const TConversionResult& actual,
                const char* variant) {
    if (actual.Text != expected.Text)
        FailProperty(std::string(variant) + ": the text differs from the reference's");
    if (actual.Caret != expected.Caret || actual.Changed != expected.Changed)
        FailProperty(std::string(variant) + ": the caret or the changed flag differs");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input = AsText(data, size);
    TStreamLimits limits;
    limits.Block = 1 + TakeByte(input, 8);
    limits.HoldBack = TakeByte(input, 7);
    limits.Batch = 1 + TakeByte(input, 4);
    const size_t caret = TakeByte(input, 256);
    const size_t rulesByte = TakeByte(input, 256);
    TReadRules rules;
    rules.Dialect = static_cast<TSqlDialect>(rulesByte % 6);
    rules.KeepStrings = rulesByte / 6 % 2 == 1;
    SpeedTricks().SearchAhead = rulesByte / 12 % 2 == 0;
    // Chunks of a few bytes, cut at the line feeds after them, or none.
    limits.Chunk = rulesByte / 24 % 2 == 0 ? 0 : limits.Block;

    TTable table;
    std::string_view textPart;
    if (!TakeTableAndText(input, table, textPart))
        return 0;
    const std::string text(textPart);

    const TConversionResult expected = reference::ConvertNames(text, table, caret, rules);
    ExpectSame(expected, ConvertNames(text, table, caret, rules), "whole text");
    TCollectingSink sink;
    TConversionResult streamed = ConvertNames(text, table, caret, sink, rules, limits);
    if (!streamed.Text.empty())
        FailProperty("the sink variant returned text");
    streamed.Text = std::move(sink.Text);
    ExpectSame(expected, streamed, "through a sink");
    return 0;
}
