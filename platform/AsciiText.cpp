/*
 * Comparison and conversion go byte by byte through AsciiUpper, so the locale plays no part and
 * the bytes of UTF-8 characters pass unchanged.
 */
#include "platform/AsciiText.h"

std::string AsciiUpperCase(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = AsciiUpper(c);
    return result;
}

bool AsciiEqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
    return true;
}

std::string_view TrimmedView(std::string_view text) {
    size_t first = 0;
    size_t last = text.size();
    // Where char is signed, bytes of 128 and up are negative; without the cast they would be
    // trimmed.
    while (first < last && static_cast<unsigned char>(text[first]) <= 32)
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32)
        --last;
    return text.substr(first, last - first);
}

std::string Trim(std::string_view text) {
    return std::string(TrimmedView(text));
}
