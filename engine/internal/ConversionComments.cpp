#include "engine/internal/ConversionComments.h"

#include <algorithm>
#include <cstring>

TCommentSpan NextComment(std::string_view text, size_t from, size_t before) {
    const char* data = text.data();
    const size_t size = text.size();
    if (size < kCommentStart.size())
        return {std::string_view::npos, std::string_view::npos, false};
    const size_t startsEnd = std::min(before, size - kCommentStart.size() + 1);
    while (from < startsEnd) {
        const void* slash = std::memchr(data + from, '/', startsEnd - from);
        if (!slash)
            break;
        const size_t begin = static_cast<size_t>(static_cast<const char*>(slash) - data);
        if (text.compare(begin, kCommentStart.size(), kCommentStart) != 0) {
            from = begin + 1;
            continue;
        }
        const size_t close = text.find(kCommentEnd, begin + kCommentStart.size());
        if (close == std::string_view::npos)
            return {begin, size, false};
        return {begin, close + kCommentEnd.size(), true};
    }
    return {std::string_view::npos, std::string_view::npos, false};
}

size_t CommentStartBefore(std::string_view text, size_t end) {
    // Every beginning starts with the "/": most texts have none in the bytes looked at, and
    // memchr tells so at once. Asked before every simple name, the loop over every length took
    // 4 % of the conversion's instructions on the 20 MB procedures script (975 to 939 million;
    // valgrind --tool=callgrind tersify_bench_convert on bench/run.sh's script of that shape).
    const char* const stop = text.data() + end;
    for (const char* slash = stop - std::min(end, kCommentStart.size() - 1);
         slash < stop && (slash = static_cast<const char*>(
                              std::memchr(slash, '/', static_cast<size_t>(stop - slash))));
         ++slash) {
        const size_t length = static_cast<size_t>(stop - slash);
        if (text.compare(end - length, length, kCommentStart, 0, length) == 0)
            return length;
    }
    return 0;
}

bool HoldsCommentOpening(std::string_view text, size_t from, size_t to) {
    for (size_t i = from; i + 1 < to; ++i)
        if (text[i] == '/' && text[i + 1] == '*')
            return true;
    return false;
}
