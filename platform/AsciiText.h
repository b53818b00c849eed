// Byte-string basics shared by every layer: upper-casing touches a to z only, trimming drops
// every byte of code 32 or below.
#pragma once

#include <string>
#include <string_view>

inline char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

std::string AsciiUpperCase(std::string_view text);
bool AsciiEqualsIgnoreCase(std::string_view a, std::string_view b);
std::string Trim(std::string_view text);
// The same part of the text, without a copy.
std::string_view TrimmedView(std::string_view text);
