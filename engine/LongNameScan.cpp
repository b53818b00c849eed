#include "engine/LongNameScan.h"

#include <algorithm>
#include <array>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/SqlLexer.h"
#include "engine/internal/TNameSet.h"
#include "engine/internal/TSearchAhead.h"

// Most tokens of a script are shorter than the limit. Reading the bytes a long token would cover
// from their end back, the first delimiter met rules out every token that starts before it, so
// only a fraction of the text is read, as the conversion's matcher does for its shortest key; the
// search runs a block ahead of the caller, as the conversion's does.

namespace {

constexpr size_t kBlockSize = size_t{1} << 20;

constexpr std::array<bool, 256> kIsDelimiter = [] {
    std::array<bool, 256> isDelimiter{};
    for (char d : kSqlTokenDelimiters)
        isDelimiter[static_cast<unsigned char>(d)] = true;
    return isDelimiter;
}();

bool IsDelimiter(char c) {
    return kIsDelimiter[static_cast<unsigned char>(c)];
}

#ifdef __SSE2__
// Bit i set where p[i] is a delimiter, for 16 bytes.
uint32_t DelimiterMask(const char* p) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    auto is = [&](char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
    const __m128i parenthesis = _mm_cmpeq_epi8(_mm_or_si128(bytes, _mm_set1_epi8(1)),
                                               _mm_set1_epi8(')')); // "(" or ")"
    const __m128i any = _mm_or_si128(_mm_or_si128(_mm_or_si128(is('"'), parenthesis), is(' ')),
                                     _mm_or_si128(_mm_or_si128(is('\t'), is('\r')), is('\n')));
    return static_cast<uint32_t>(_mm_movemask_epi8(any));
}
#endif

// The offset just past the last delimiter in [from, to), or `from` when there is none.
size_t AfterLastDelimiter(std::string_view text, size_t from, size_t to) {
#ifdef __SSE2__
    for (; to >= from + 16; to -= 16)
        if (const uint32_t mask = DelimiterMask(text.data() + to - 16))
            return to - 16 + static_cast<size_t>(32 - __builtin_clz(mask));
#endif
    while (to > from && !IsDelimiter(text[to - 1]))
        --to;
    return to;
}

// The offset of the first delimiter in [from, to), or `to` when there is none.
size_t FirstDelimiter(std::string_view text, size_t from, size_t to) {
#ifdef __SSE2__
    for (; from + 16 <= to; from += 16)
        if (const uint32_t mask = DelimiterMask(text.data() + from))
            return from + static_cast<size_t>(__builtin_ctz(mask));
#endif
    while (from < to && !IsDelimiter(text[from]))
        ++from;
    return from;
}

struct TTokenAt {
    size_t Position;
    size_t Length;
};

// Where the block that starts at `from` ends: at the first delimiter a block's length on, so that
// no token spans two blocks.
size_t BlockEnd(std::string_view text, size_t from) {
    if (text.size() - from <= kBlockSize)
        return text.size();
    return FirstDelimiter(text, from + kBlockSize, text.size());
}

// Appends the tokens of text[from, to) at least minLength long; a token starts at `from` or after
// a delimiter.
void FindLongTokens(std::string_view text, size_t from, size_t to, size_t minLength,
                    std::vector<TTokenAt>& found) {
    size_t start = from; // text[start - 1] is a delimiter, unless start is the block's first byte
    while (start <= to && to - start >= minLength) {
        const size_t back = AfterLastDelimiter(text, start, start + minLength);
        if (back > start) {
            start = back;
            continue;
        }
        const size_t end = FirstDelimiter(text, start + minLength, to);
        found.push_back({start, end - start});
        start = end + 1;
    }
}

// Where the long tokens stand, read piece by piece as the tokens come, in text order.
class TTokenPlaces {
public:
    TTokenPlaces(std::string_view text, TSqlDialect dialect) : lexer_(text, 0, dialect) {}

    // Whether the token at `position` lies wholly inside a string literal or a comment, where it
    // is data or prose; the code of an executable comment is no comment.
    bool InsideDataOrProse(size_t position, size_t length) {
        while (piece_.End <= position && lexer_.Next(piece_)) {
        }
        const bool dataOrProse = piece_.Kind == TSqlPieceKind::String ||
                                 piece_.Kind == TSqlPieceKind::LineComment ||
                                 (piece_.Kind == TSqlPieceKind::BlockComment && !piece_.Executable);
        return dataOrProse && piece_.End >= position + length;
    }

private:
    TSqlLexer lexer_;
    TSqlPiece piece_{TSqlPieceKind::Code, 0, 0};
};

// Calls visit(part, position) for the parts of the token between its backticks, where the dialect
// quotes names with them as with the double quote, which cuts tokens; for the whole token
// elsewhere.
template <class TVisit>
void ForEachPart(std::string_view token, size_t position, bool backticks, TVisit&& visit) {
    if (!backticks) {
        visit(token, position);
        return;
    }
    for (size_t from = 0; from <= token.size();) {
        const size_t tick = std::min(token.find('`', from), token.size());
        if (tick > from)
            visit(token.substr(from, tick - from), position + from);
        from = tick + 1;
    }
}

} // namespace

void ForEachLongToken(std::string_view text, int limit,
                      const std::function<void(std::string_view token, size_t position)>& visit) {
    const size_t minLength = limit < 0 ? 1 : static_cast<size_t>(limit) + 1;
    TSearchAhead<std::vector<TTokenAt>> ahead(
        text.size(), [&](size_t from) { return BlockEnd(text, from); },
        [&](size_t from, size_t to, std::vector<TTokenAt>& found) {
            FindLongTokens(text, from, to, minLength, found);
        });
    while (const auto* block = ahead.Take())
        for (const TTokenAt& token : block->Found)
            visit(text.substr(token.Position, token.Length), token.Position);
}

std::vector<std::string> ScanLongNames(std::string_view sqlText, const TScanSettings& settings,
                                       TLongNameTable& table) {
    std::vector<std::string> lines;
    // A name met before was translated then or has been recorded since: the table would say it is
    // translated.
    TNameSet met;
    TTokenPlaces places(sqlText, settings.Dialect);
    const bool backticks = SyntaxOf(settings.Dialect).BacktickNames;
    const size_t minLength = settings.Limit < 0 ? 1 : static_cast<size_t>(settings.Limit) + 1;
    ForEachLongToken(sqlText, settings.Limit, [&](std::string_view found, size_t at) {
        ForEachPart(found, at, backticks, [&](std::string_view token, size_t position) {
            if (token.size() < minLength || token.size() > kLongestName ||
                places.InsideDataOrProse(position, token.size()) || !met.Insert(token) ||
                table.IsTranslated(token))
                return;
            table.RecordAsItself(token);
            lines.push_back(LongNamesLine(token, token, settings.Width));
        });
    });
    return lines;
}

std::string LongNamesLine(std::string_view name, std::string_view value, int width) {
    // Compared in a wide type: a name may be longer than any int.
    const long long padding = static_cast<long long>(width) - static_cast<long long>(name.size());
    std::string line;
    line.reserve(name.size() + value.size() + 3 + static_cast<size_t>(padding > 0 ? padding : 0));
    line += name;
    if (padding > 0)
        line.append(static_cast<size_t>(padding), ' ');
    line += " = ";
    line += value;
    return line;
}
