// Internal to the engine; elsewhere include engine/ScriptSurvey.h or engine/SqlLexer.h.
// Finds the runs of name bytes in a script 16 bytes at a time: the table check reads every name of
// a script, and most bytes of an exported script belong to names, numbers or blanks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/ScriptSurvey.h"
#include "engine/SqlLexer.h"

// Bit i set where text[from + i] is a name byte, for the `count` (at most 16) bytes from `from`.
inline uint32_t NameByteMask(std::string_view text, size_t from, size_t count) {
#ifdef __SSE2__
    // The 16 bytes are read wherever the text has them, past `count` too: pieces of code are often
    // shorter than 16 bytes.
    if (from + 16 <= text.size()) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
        // A byte lies in [low, high] when it is below high - low + 1 counted from low, with the
        // bytes taken as unsigned: shifted by 0x80, the signed compare does that.
        auto between = [](__m128i v, int low, int high) {
            const __m128i shifted = _mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(0x80 - low)));
            return _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(high - low + 1 - 0x80)));
        };
        // Bytes from 0x80 on are negative as signed chars.
        const __m128i nonAscii = _mm_cmplt_epi8(bytes, _mm_setzero_si128());
        const __m128i letter = between(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), 'a', 'z');
        const __m128i digit = between(bytes, '0', '9');
        const __m128i underscore = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('_'));
        const auto mask = static_cast<uint32_t>(_mm_movemask_epi8(
            _mm_or_si128(_mm_or_si128(nonAscii, letter), _mm_or_si128(digit, underscore))));
        return count >= 16 ? mask : mask & ((uint32_t{1} << count) - 1);
    }
#endif
    uint32_t mask = 0;
    for (size_t i = 0; i < count && i < 16; ++i)
        mask |= static_cast<uint32_t>(IsNameByte(text[from + i])) << i;
    return mask;
}

// Where the run of name bytes that reaches `at` from before starts: `at` when text[at - 1] is no
// name byte. Read 16 bytes at a time: the runs worth extending are long names.
inline size_t NameRunStartBefore(std::string_view text, size_t at) {
    while (at > 0) {
        const size_t count = at < 16 ? at : 16;
        const uint32_t all = count == 16 ? 0xFFFF : (uint32_t{1} << count) - 1;
        const uint32_t others = ~NameByteMask(text, at - count, count) & all;
        if (others != 0)
            return at - count + static_cast<size_t>(32 - __builtin_clz(others));
        at -= count;
    }
    return 0;
}

// Where the run of name bytes that goes on from `at` ends: `at` when text[at] is no name byte.
inline size_t NameRunEndFrom(std::string_view text, size_t at) {
    while (at < text.size()) {
        const size_t count = text.size() - at < 16 ? text.size() - at : 16;
        const uint32_t all = count == 16 ? 0xFFFF : (uint32_t{1} << count) - 1;
        const uint32_t others = ~NameByteMask(text, at, count) & all;
        if (others != 0)
            return at + static_cast<size_t>(__builtin_ctz(others));
        at += count;
    }
    return text.size();
}

// Follows the runs of name bytes through consecutive masks of 16 bytes (or fewer).
class TRunTracker {
public:
    // Bits of `mask` below `count` are the bytes from `at`.
    template <class TVisit> void Feed(uint32_t mask, size_t at, size_t count, TVisit& visit) {
        const uint32_t before = mask << 1 | static_cast<uint32_t>(inRun_);
        // Where a run starts or ends: the bits that differ from the byte before.
        for (uint32_t changes = (mask ^ before) & ((uint32_t{1} << count) - 1); changes != 0;
             changes &= changes - 1) {
            const size_t position = at + static_cast<size_t>(__builtin_ctz(changes));
            if (inRun_)
                visit(runStart_, position);
            else
                runStart_ = position;
            inRun_ = !inRun_;
        }
    }
    template <class TVisit> void Finish(size_t end, TVisit& visit) {
        if (inRun_)
            visit(runStart_, end);
        inRun_ = false;
    }

private:
    bool inRun_ = false;
    size_t runStart_ = 0;
};

// The visitor of a reading that wants only where a piece ends (the lexer): the runs of name bytes
// are then not followed at all. It took 1.6 % of the instructions off the conversion of the 20 MB
// extended script (1,335 to 1,314 million; valgrind --tool=callgrind tersify_bench_convert on
// bench/run.sh's script of that shape).
struct TNoRuns {
    void operator()(size_t, size_t) const {}
};

template <class TVisit>
inline constexpr bool kFollowsRuns = !std::is_same_v<std::remove_cvref_t<TVisit>, TNoRuns>;

// Calls visit(start, end) for every run of name bytes in text[begin, end), in order.
template <class TVisit>
void ForEachNameRun(std::string_view text, size_t begin, size_t end, TVisit&& visit) {
    TRunTracker runs;
    for (size_t at = begin; at < end;) {
        const size_t count = end - at < 16 ? end - at : 16;
        runs.Feed(NameByteMask(text, at, count), at, count, visit);
        at += count;
    }
    runs.Finish(end, visit);
}

// Bit i set where text[from + i] is `c`, for the `count` (at most 16) bytes from `from`.
inline uint32_t ByteMask(std::string_view text, size_t from, size_t count, char c) {
#ifdef __SSE2__
    if (from + 16 <= text.size()) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
        const auto mask =
            static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
        return count >= 16 ? mask : mask & ((uint32_t{1} << count) - 1);
    }
#endif
    uint32_t mask = 0;
    for (size_t i = 0; i < count && i < 16; ++i)
        mask |= static_cast<uint32_t>(text[from + i] == c) << i;
    return mask;
}

// Of the `count` bytes from `at` inside quoted content closed by `close`, how many belong to the
// content: all of them, or those before the first `close` not doubled (nor escaped by a backslash
// where `backslash`), which sets `closed`. `passedUntil` carries a doubled delimiter or an escape
// from one call to the next.
inline size_t QuotedStep(std::string_view text, size_t at, size_t count, char close, bool backslash,
                         size_t& passedUntil, bool& closed) {
    uint32_t marks = ByteMask(text, at, count, close);
    if (backslash)
        marks |= ByteMask(text, at, count, '\\');
    for (; marks != 0; marks &= marks - 1) {
        const size_t position = at + static_cast<size_t>(__builtin_ctz(marks));
        if (position < passedUntil)
            continue;
        if (text[position] != close ||
            (position + 1 < text.size() && text[position + 1] == close)) {
            passedUntil = position + 2;
            continue;
        }
        closed = true;
        return position - at;
    }
    return count;
}

// The content of a string literal or quoted name that starts at `from`, after its opening
// delimiter, runs up to the first `close` that is not doubled (nor escaped, where `backslash`):
// calls visit(start, end) for each of
// its runs of name bytes and returns where it ends, at that delimiter or at the text's end when
// none follows. One reading of the bytes finds both.
template <class TVisit>
size_t ForEachNameRunInQuoted(std::string_view text, size_t from, char close, bool backslash,
                              TVisit&& visit) {
    TRunTracker runs;
    const size_t size = text.size();
    size_t passedUntil = from;
    for (size_t at = from; at < size;) {
        bool closed = false;
        const size_t count = QuotedStep(text, at, size - at < 16 ? size - at : 16, close, backslash,
                                        passedUntil, closed);
        if constexpr (kFollowsRuns<TVisit>)
            runs.Feed(NameByteMask(text, at, count), at, count, visit);
        at += count;
        if (closed) {
            runs.Finish(at, visit);
            return at;
        }
    }
    runs.Finish(size, visit);
    return size;
}

// The runs of a quoted content that one step of 16 bytes cannot hold.
inline constexpr size_t kLongRun = 31;

// As ForEachNameRunInQuoted, for the runs of at least kLongRun name bytes only: such a run covers
// one of the steps of 16 bytes whole, so the others are passed over without following their runs,
// most of a string literal's words being short.
template <class TVisit>
size_t ForEachLongNameRunInQuoted(std::string_view text, size_t from, char close, bool backslash,
                                  TVisit&& visit) {
    const size_t size = text.size();
    size_t passedUntil = from;
    size_t visitedTo = from; // the run last visited ends here
    for (size_t at = from; at < size;) {
        bool closed = false;
        const size_t count = QuotedStep(text, at, size - at < 16 ? size - at : 16, close, backslash,
                                        passedUntil, closed);
        if (count == 16 && at >= visitedTo && NameByteMask(text, at, 16) == 0xFFFF) {
            // A delimiter is no name byte: the run stops before the content's end.
            const size_t start = std::max(from, NameRunStartBefore(text, at));
            const size_t stop = NameRunEndFrom(text, at + 16);
            if (stop - start >= kLongRun)
                visit(start, stop);
            visitedTo = stop;
        }
        at += count;
        if (closed)
            return at;
    }
    return size;
}

// Bit i set where text[from + i] may open a piece other than code, for the `count` (at most 16)
// bytes from `from`: a quote, "[", "`", "$", "-", "/" or "#" (OpensPiece tells).
inline uint32_t OpenerMask(std::string_view text, size_t from, size_t count) {
#ifdef __SSE2__
    if (from + 16 <= text.size()) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
        auto is = [&](char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
        const __m128i quotes =
            _mm_or_si128(_mm_or_si128(is('\''), is('"')), _mm_or_si128(is('['), is('`')));
        const __m128i others =
            _mm_or_si128(_mm_or_si128(is('-'), is('/')), _mm_or_si128(is('$'), is('#')));
        const auto mask = static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(quotes, others)));
        return count >= 16 ? mask : mask & ((uint32_t{1} << count) - 1);
    }
#endif
    uint32_t mask = 0;
    for (size_t i = 0; i < count && i < 16; ++i) {
        const char c = text[from + i];
        mask |= static_cast<uint32_t>(c == '\'' || c == '"' || c == '[' || c == '`' || c == '$' ||
                                      c == '-' || c == '/' || c == '#')
                << i;
    }
    return mask;
}

// The code that starts at `from` runs up to the next piece that OpensPiece, or to `limit`: calls
// visit(start, end) for each of its runs of name bytes, as ForEachNameRun does, and returns where
// it ends. One reading of the bytes finds both.
template <class TVisit>
size_t ForEachNameRunInCode(std::string_view text, size_t from, size_t limit,
                            const TSqlSyntax& syntax, TVisit&& visit) {
    TRunTracker runs;
    for (size_t at = from; at < limit;) {
        size_t count = limit - at < 16 ? limit - at : 16;
        for (uint32_t openers = OpenerMask(text, at, count); openers != 0; openers &= openers - 1) {
            const auto offset = static_cast<size_t>(__builtin_ctz(openers));
            if (OpensPiece(text, at + offset, syntax)) {
                count = offset;
                limit = at + offset;
                break;
            }
        }
        if constexpr (kFollowsRuns<TVisit>)
            runs.Feed(NameByteMask(text, at, count), at, count, visit);
        at += count;
    }
    runs.Finish(limit, visit);
    return limit;
}
