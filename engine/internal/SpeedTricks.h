// Internal to the engine; elsewhere include engine/NameConversion.h or engine/ScriptSurvey.h.
// The engine's speed tricks, each on unless switched off. Only the benchmark switches them, before
// any work starts, so that the gain each comment names can be measured again
// (bench/run.sh --no-line-heads, --heads-always, --one-stretch, --no-search-ahead, --no-chunks,
// --no-straight-pieces);
// every result is the same either way.
#pragma once

struct TSpeedTricks {
    bool LineHeads = true;   // the survey passes over repeated line heads (TLineHeads)
    bool HeadsPause = true;  // and stops looking heads up for a while where few lines repeat one
    bool Stretches = true;   // the survey reads a large script in stretches, a thread each
    bool SearchAhead = true; // the conversion and the scan search on a second thread
    bool Chunks = true;      // a large script is converted in chunks, on several threads at once
    // A lone name inside a string literal, quoted name or block comment is replaced straight, its
    // comment written after the piece, instead of converting the piece as a window of its own.
    bool StraightPieces = true;
};

inline TSpeedTricks& SpeedTricks() {
    static TSpeedTricks tricks;
    return tricks;
}
