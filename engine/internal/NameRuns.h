// Finds the runs of name bytes in a script 16 bytes at a time: the table check reads every name of
// a script, and most bytes of an exported script belong to names, numbers or blanks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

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

// Calls visit(start, end) for every run of name bytes in text[begin, end), in order.
template <class TVisit>
void ForEachNameRun(std::string_view text, size_t begin, size_t end, TVisit&& visit) {
    bool inRun = false;
    size_t runStart = 0;
    for (size_t at = begin; at < end;) {
        const size_t count = end - at < 16 ? end - at : 16;
        const uint32_t mask = NameByteMask(text, at, count);
        const uint32_t before = mask << 1 | static_cast<uint32_t>(inRun);
        // Where a run starts or ends: the bits that differ from the byte before.
        for (uint32_t changes = (mask ^ before) & ((uint32_t{1} << count) - 1); changes != 0;
             changes &= changes - 1) {
            const size_t position = at + static_cast<size_t>(__builtin_ctz(changes));
            if (inRun)
                visit(runStart, position);
            else
                runStart = position;
            inRun = !inRun;
        }
        at += count;
    }
    if (inRun)
        visit(runStart, end);
}

// Bit i set where text[from + i] may open a piece other than code, for the `count` (at most 16)
// bytes from `from`: a quote, "[", "-" or "/" (OpensPiece tells).
inline uint32_t OpenerMask(std::string_view text, size_t from, size_t count) {
#ifdef __SSE2__
    if (from + 16 <= text.size()) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
        auto is = [&](char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
        const auto mask = static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(
            _mm_or_si128(_mm_or_si128(is('\''), is('"')), _mm_or_si128(is('['), is('-'))),
            is('/'))));
        return count >= 16 ? mask : mask & ((uint32_t{1} << count) - 1);
    }
#endif
    uint32_t mask = 0;
    for (size_t i = 0; i < count && i < 16; ++i) {
        const char c = text[from + i];
        mask |= static_cast<uint32_t>(c == '\'' || c == '"' || c == '[' || c == '-' || c == '/')
                << i;
    }
    return mask;
}

// The code that starts at `from` runs up to the next piece that OpensPiece, or to `limit`: calls
// visit(start, end) for each of its runs of name bytes, as ForEachNameRun does, and returns where
// it ends. One reading of the bytes finds both.
template <class TVisit>
size_t ForEachNameRunInCode(std::string_view text, size_t from, size_t limit, TVisit&& visit) {
    bool inRun = false;
    size_t runStart = 0;
    for (size_t at = from; at < limit;) {
        size_t count = limit - at < 16 ? limit - at : 16;
        for (uint32_t openers = OpenerMask(text, at, count); openers != 0; openers &= openers - 1) {
            const auto offset = static_cast<size_t>(__builtin_ctz(openers));
            if (OpensPiece(text, at + offset)) {
                count = offset;
                limit = at + offset;
                break;
            }
        }
        const uint32_t mask = NameByteMask(text, at, count);
        const uint32_t before = mask << 1 | static_cast<uint32_t>(inRun);
        for (uint32_t changes = (mask ^ before) & ((uint32_t{1} << count) - 1); changes != 0;
             changes &= changes - 1) {
            const size_t position = at + static_cast<size_t>(__builtin_ctz(changes));
            if (inRun)
                visit(runStart, position);
            else
                runStart = position;
            inRun = !inRun;
        }
        at += count;
    }
    if (inRun)
        visit(runStart, limit);
    return limit;
}
