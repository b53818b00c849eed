#include "engine/internal/TLineHeads.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

#include "engine/ScriptSurvey.h"
#include "engine/internal/KeyCase.h"

namespace {

// How many bytes from a and b are the same, at most `limit`.
size_t CommonPrefix(const char* a, const char* b, size_t limit) {
    size_t same = 0;
    for (; same + 8 <= limit; same += 8) {
        uint64_t wordA, wordB;
        std::memcpy(&wordA, a + same, 8);
        std::memcpy(&wordB, b + same, 8);
        if (const uint64_t differ = wordA ^ wordB)
            return same + static_cast<size_t>(std::countr_zero(differ) / 8);
    }
    while (same < limit && a[same] == b[same])
        ++same;
    return same;
}

} // namespace

// Where few lines repeat a head (every INSERT naming its own table and columns, the rows of COPY
// blocks), each look-up costs a hash of the line's start and a miss in the table of heads, and a
// line seen twice records a head that no later line repeats. In a map of 64K heads the look-ups
// were 40 % of the check on the 100 MB copy script (0.77 s of processor time); with the flat
// table of slots it takes 0.53 s, and 0.36 s with the pause (bench/run.sh --only-checks --shape
// copy --sizes 100, against --heads-always). The back-off keeps the pause from reaching far into
// the rows after a script's DDL: a pause of 31 rounds at once doubled the 20 MB standard check's
// instructions.
bool TLineHeads::Paused(size_t lineBytes) {
    if (pausedLines_ > 0) {
        --pausedLines_;
        return true;
    }
    if (++lookedUp_ > round_) {
        // A round that records many heads is still learning the script's heads.
        if (!pause_ || passed_ * kPaysOff >= lineBytes_ || recorded_ * 32 >= round_) {
            pausedRounds_ = 1;
        } else {
            pausedLines_ = pausedRounds_ * round_;
            pausedRounds_ = std::min(2 * pausedRounds_, kMostPausedRounds);
        }
        lookedUp_ = 1;
        lineBytes_ = passed_ = recorded_ = 0;
    }
    lineBytes_ += lineBytes;
    return false;
}

TLineHeads::TLookUp TLineHeads::LookUp(std::string_view script, size_t at, size_t lineEnd,
                                       size_t end) {
    if (lineEnd - at < kKeyLength || Paused(lineEnd - at))
        return {};
    const uint64_t key = HashIgnoringCase(script.data() + at, kKeyLength);
    TSeen& seen = (*seen_)[key % kSeenSlots];
    if (seen.Head == kUnused || seen.Key != key) {
        seen = {key, kNone};
        return {};
    }
    if (seen.Head == kNone) {
        if (heads_.size() >= kMostHeads)
            return {};
        seen.Head = static_cast<uint32_t>(heads_.size());
        heads_.push_back({at, {}, {}, {}});
        ++recorded_;
        return {seen.Head, 0, 0, true};
    }
    const THead& head = heads_[seen.Head];
    if (head.Restarts.empty())
        return {};
    // What the reader made of a piece depends on its bytes and the two after it.
    const size_t limit = std::min({head.Restarts.back().first + 2, script.size() - at});
    const size_t same = CommonPrefix(script.data() + head.Start, script.data() + at, limit);
    if (same < 2)
        return {};
    const size_t reach = std::min(same - 2, end - at);
    const auto after = std::upper_bound(
        head.Restarts.begin(), head.Restarts.end(), reach,
        [](size_t offset, const std::pair<size_t, size_t>& piece) { return offset < piece.first; });
    if (after == head.Restarts.begin())
        return {};
    passed_ += std::prev(after)->first;
    return {seen.Head, std::prev(after)->first, std::prev(after)->second, false};
}

void TLineHeads::CountAgain(uint32_t head, size_t words) const {
    if (words == 0)
        return;
    const THead& recorded = heads_[head];
    for (size_t k = 0; k < recorded.FindingsAfterWord[words - 1]; ++k)
        ++recorded.Findings[k]->Count;
}
