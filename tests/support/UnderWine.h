// Whether the tests run under Wine rather than on Windows itself.
#pragma once

// True under Wine. There every thread start and every wait between threads goes through the
// Wine server: measured here 0.6 to 16 ms a thread start and 0.7 ms a hand-over, where Windows
// and Linux take microseconds.
bool UnderWine();

// Why a test of thousands of threaded conversions is skipped under Wine.
inline constexpr const char* kThreadsTooSlowUnderWine =
    "thousands of conversions that each hand blocks between two threads: under Wine every "
    "hand-over goes through the Wine server, which takes this test from seconds to hours; the "
    "Linux suite runs it, and the other conversion tests run here";
