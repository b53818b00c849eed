/*
 * Converts between UTF-8 and UTF-16 by asking the system for the length first and then filling a
 * string of that size, and finds where UTF-8 bytes can be cut without splitting a character.
 */
#include "platform/WideText.h"

#include <windows.h>

std::wstring WideFromUtf8(std::string_view text) {
    // The system call fails on a length of 0, so empty text is answered here.
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

size_t CompleteUtf8Length(std::string_view text) {
    size_t start = text.size();
    // Back over up to three continuation bytes to the byte that leads them.
    while (start > 0 && text.size() - start < 3 &&
           (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80)
        --start;
    // Without a byte that could lead a sequence there is nothing to hold back.
    if (start == 0)
        return text.size();
    const unsigned char lead = static_cast<unsigned char>(text[start - 1]);
    // For "a" followed by E2 82, the lead E2 asks for 3 bytes but only 2 are there, so the result
    // is 1.
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return text.size() - (start - 1) < length ? start - 1 : text.size();
}
