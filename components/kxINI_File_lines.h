// How one line of INI text reads, shared by the parser and the save's writers so that both
// see the same comments, headers and keys.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The section of the keys met before the first header.
inline constexpr std::string_view kStartOfFile = "__StartOfFile";

// The reader keeps at most this many bytes after a line's "=".
inline constexpr size_t kMaxValueLength = 500;

// Windows editors start UTF-8 files with it; it is not part of the first line.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The first character, after trimming, of a line that is ignored.
inline bool StartsComment(char c) {
    return c == '/' || c == ';' || c == ':' || c == '\'';
}

// True when the line, trimmed, starts with "[": the reader takes it as a section header.
inline bool IsHeaderLine(std::string_view line) {
    for (const char c : line)
        if (static_cast<unsigned char>(c) > ' ')
            return c == '[';
    return false;
}

// The name a trimmed header line makes current: everything between its first and its last
// character, whatever the last one is, so "[" alone names the empty section.
inline std::string HeaderName(std::string_view trimmed) {
    return trimmed.size() < 2 ? std::string() : std::string(trimmed.substr(1, trimmed.size() - 2));
}
