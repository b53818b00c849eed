// Any script and translate table: the survey behind the table check finds the same when lines
// that repeat an earlier line's head are passed over (the heads looked up in rounds of a few
// lines, pausing where they do not pay off, or always) as when every line is read, in one stretch
// and in two cut at a line start.
//
// Input: three bytes (the names' limit and, in its sixths of the byte's range, the dialect; where
// to cut; the heads' round and whether they pause), the table as key and value fields separated by
// 0x1F, then 0x1E and the script. The seeds hold a small script of each shape the benchmark
// generates.
#include "engine/SurveyText.h"
#include "engine/internal/SpeedTricks.h"
#include "engine/internal/SurveyStretches.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input = AsText(data, size);
    const size_t limitAndDialect = TakeByte(input, 256);
    const size_t maxLen = limitAndDialect % 48;
    const auto dialect = static_cast<TSqlDialect>(limitAndDialect / 48 % 6);
    const size_t cutAt = TakeByte(input, 256);
    const size_t heads = TakeByte(input, 256);
    const size_t round = 1 + heads % 64;
    SpeedTricks().HeadsPause = heads / 64 % 2 == 0;
    TTranslateTable table;
    std::string_view script;
    if (!TakeTableAndText(input, table, script))
        return 0;

    // A cut after the line feed nearest the chosen share of the script.
    std::vector<size_t> cuts{0, script.size()};
    const size_t lineFeed = script.find('\n', script.size() * cutAt / 256);
    if (lineFeed != std::string_view::npos && lineFeed + 1 < script.size())
        cuts.insert(cuts.begin() + 1, lineFeed + 1);

    for (const bool collectShortNames : {false, true}) {
        const std::string read = SurveyText(SurveyStretches(
            script, table, maxLen, collectShortNames, {0, script.size()}, false, dialect));
        if (SurveyText(SurveyStretches(script, table, maxLen, collectShortNames, {0, script.size()},
                                       true, dialect, round)) != read)
            FailProperty("passing over repeated heads changed what one stretch found");
        if (SurveyText(SurveyStretches(script, table, maxLen, collectShortNames, cuts, true,
                                       dialect, round)) != read)
            FailProperty("passing over repeated heads changed what two stretches found");
    }
    return 0;
}
