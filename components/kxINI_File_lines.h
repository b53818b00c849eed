// How one line of INI text reads, shared by the parser and the save's writers so that both
// see the same comments, headers and keys.
#pragma once

#include <string>
#include <string_view>

// The section of the keys met before the first header.
inline constexpr std::string_view kStartOfFile = "__StartOfFile";

// The first character, after trimming, of a line that is ignored.
inline bool StartsComment(char c) {
    return c == '/' || c == ';' || c == ':' || c == '\'';
}

// The name a trimmed header line makes current: everything between its first and its last
// character, whatever the last one is, so "[" alone names the empty section.
inline std::string HeaderName(std::string_view trimmed) {
    return trimmed.size() < 2 ? std::string() : std::string(trimmed.substr(1, trimmed.size() - 2));
}
