/*
 * Splits text into lines at three kinds of break but joins them with CR LF alone, so SetText
 * followed by Text evens out the breaks and ends the last line.
 */
#include "platform/TStringList.h"

#include "platform/AsciiText.h"

std::string TStringList::Text() const {
    size_t size = 0;
    for (const auto& line : lines_)
        size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const auto& line : lines_) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void TStringList::SetText(std::string_view text) {
    lines_.clear();
    size_t start = 0;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines_.emplace_back(text.substr(start, i - start));
            // For "a\r\n\nb" the CR LF is passed as one break and the LF after it ends an empty
            // line, giving "a", "" and "b".
            i += (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n)
        lines_.emplace_back(text.substr(start));
}

std::string TStringList::Values(std::string_view name) const {
    for (const auto& line : lines_) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        // The name must match whole, spaces included; from "a=b=c" the name "a" yields "b=c".
        if (AsciiEqualsIgnoreCase(std::string_view(line).substr(0, eq), name))
            return line.substr(eq + 1);
    }
    return {};
}
