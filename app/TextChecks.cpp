/*
 * Stateless scans and edits over text passed in by the caller; the scans work on views, so they
 * copy nothing and trust the view's length, not a terminator.
 */
#include "app/TextChecks.h"

#include <algorithm>
#include <functional>

bool HoldsNulByte(std::string_view text) {
    return text.find('\0') != std::string_view::npos;
}

bool HasSectionLine(std::string_view text) {
    // Blanks leave this flag set, any other character clears it until the next break: "  [a]"
    // counts, "x [a]" does not.
    bool lineStart = true;
    for (const char c : text) {
        if (c == '\n' || c == '\r') {
            lineStart = true;
        } else if (lineStart && c == '[') {
            return true;
        } else if (c != ' ' && c != '\t') {
            lineStart = false;
        }
    }
    return false;
}

size_t CountOccurrences(std::string_view text, std::string_view piece) {
    // The piece starts with a blank, which a plain find would stop at on every word.
    const std::boyer_moore_horspool_searcher searcher(piece.begin(), piece.end());
    size_t count = 0;
    // Stepping past the whole match keeps matches apart: "aa" in "aaaa" gives 2. An empty piece
    // would never move `at`, hence the precondition.
    for (auto at = text.begin();; ++count) {
        at = std::search(at, text.end(), searcher);
        if (at == text.end())
            return count;
        at += static_cast<std::ptrdiff_t>(piece.size());
    }
}

std::string LinesText(const std::vector<std::string>& lines, std::string_view lineBreak) {
    std::string text;
    for (const std::string& line : lines)
        (text += line) += lineBreak;
    return text;
}

std::string FillIn(std::string_view pattern, std::string_view mark, std::string_view value) {
    std::string text(pattern);
    const size_t at = text.find(mark);
    if (at != std::string::npos)
        text.replace(at, mark.size(), value);
    return text;
}
