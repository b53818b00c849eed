// Internal to the engine; elsewhere include engine/ScriptSurvey.h.
// The heads of the lines a stretch of a script has read. An exported script repeats one statement
// head on every row of a table ("INSERT INTO t (a, b, c) VALUES ("), so most of the survey's work
// would go into reading the same bytes again and finding the same keys in them. The reader records
// the pieces of a head it meets for the second time, and the survey records what it found in them;
// a later line that starts with the same bytes is passed over up to the last restart the two share,
// and what the survey found there counts once more.
//
// Only the counts change: the recorded line came first, so every finding the passed-over pieces
// make was already made there, with its first position and example. This holds while what the
// reader and the survey make of a piece depends only on its own bytes and the two after it, so a
// head stops before a comment (a conversion comment counts where it stands) and before a name that
// may be a short name of the table (a clash looks past the name), and the reader records nothing
// while keys that span names are about.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

struct TFinding;

class TLineHeads {
public:
    static constexpr uint32_t kNone = UINT32_MAX;
    // A head is recorded no further than this many bytes from its line's start.
    static constexpr size_t kMostBytes = size_t{16} << 10;

    struct THead {
        size_t Start; // where the recorded line starts in the script
        // Where the reader could start a piece afresh and read on as it did (each piece start and
        // each end of a name in code, after the first byte): the offset from Start, and how many
        // words the reader kept before it.
        std::vector<std::pair<size_t, size_t>> Restarts;
        // What the survey found in the recorded words, a finding per time it was found, and how
        // many of those the first k + 1 words found.
        std::vector<TFinding*> Findings;
        std::vector<size_t> FindingsAfterWord;
    };

    // What the line that starts at a piece start `at` repeats: the head it repeats, how many of
    // its bytes the reader passes over (0 when none) and how many recorded words they hold; or
    // the head to record from there.
    struct TLookUp {
        uint32_t Head = kNone;
        size_t Skip = 0;
        size_t Words = 0;
        bool Record = false;
    };

    // Lines are looked up in rounds of `round` lines; after a round that recorded few heads and
    // passed over less than a kPaysOff-th of its lines' bytes, the next rounds are read without a
    // look-up when `pause` is on: one, then twice as many after each such round up to
    // kMostPausedRounds, and one again after a round that paid off. Lines shorter than the bytes
    // that tell heads apart are never looked up.
    static constexpr size_t kRound = 1024;
    explicit TLineHeads(bool pause = true, size_t round = kRound) : pause_(pause), round_(round) {}

    // `lineEnd`: where the line ends; `end`: where the stretch ends, nothing is passed over beyond
    // it.
    TLookUp LookUp(std::string_view script, size_t at, size_t lineEnd, size_t end);

    THead& Head(uint32_t head) { return heads_[head]; }

    // Counts again what the first `words` recorded words of the head found.
    void CountAgain(uint32_t head, size_t words) const;

private:
    // The bytes from a line start that tell heads apart, and bounds on what the heads may cost.
    static constexpr size_t kKeyLength = 32;
    static constexpr size_t kSeenSlots = size_t{1} << 14;
    static constexpr size_t kMostHeads = 4096;
    static constexpr size_t kPaysOff = 8;
    static constexpr size_t kMostPausedRounds = 32;
    static constexpr uint32_t kUnused = kNone - 1;

    // Whether the line of `lineBytes` is to be read without a look-up; counts the rounds.
    bool Paused(size_t lineBytes);

    // A line's first bytes, by their hash, in the slot the hash picks: the head recorded for them,
    // or kNone when they were seen once. A line whose slot holds other bytes takes it over: a
    // head whose lines stop coming gives way to the newer ones.
    struct TSeen {
        uint64_t Key = 0;
        uint32_t Head = kUnused;
    };
    std::unique_ptr<std::array<TSeen, kSeenSlots>> seen_ =
        std::make_unique<std::array<TSeen, kSeenSlots>>();
    std::vector<THead> heads_;
    bool pause_;
    size_t round_;
    size_t pausedLines_ = 0;
    size_t pausedRounds_ = 1; // the next pause
    size_t lookedUp_ = 0;     // lines of this round
    size_t lineBytes_ = 0;    // their bytes
    size_t passed_ = 0;       // and the bytes passed over
    size_t recorded_ = 0;     // the heads recorded
};
