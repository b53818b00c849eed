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
    // The last byte first: compared whole at every length, the start was 7 % of the conversion's
    // time on the 20 MB extended script; its instructions went from 1,520 million to 1,336
    // (bench/run.sh --shape extended --sizes 20).
    for (size_t length = std::min(end, kCommentStart.size() - 1); length > 0; --length)
        if (text[end - 1] == kCommentStart[length - 1] &&
            text.compare(end - length, length, kCommentStart, 0, length) == 0)
            return length;
    return 0;
}

bool HoldsCommentOpening(std::string_view text, size_t from, size_t to) {
    for (size_t i = from; i + 1 < to; ++i)
        if (text[i] == '/' && text[i + 1] == '*')
            return true;
    return false;
}
