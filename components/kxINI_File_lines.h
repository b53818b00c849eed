// How one line of INI text reads, shared by the parser and the save's writers so that both
// see the same comments, headers and keys.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/AsciiText.h"

// The section of the keys met before the first header.
inline constexpr std::string_view kStartOfFile = "__StartOfFile";

// The reader keeps at most this many bytes after a line's "=".
inline constexpr size_t kMaxValueLength = 500;

// A key longer than this is no name anyone wrote: the reader leaves its line out rather than
// carry megabytes through every lookup.
inline constexpr size_t kMaxKeyLength = 65536;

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

// What one line of INI text is to the reader: nothing (blank, comment, no "="), a section header
// (Name: the section, everything between the first and the last character of the trimmed line,
// so "[" alone names the empty section) or an entry (Name: the key, trimmed; Value: everything
// after the first "=" of the trimmed line, neither trimmed nor cut yet).
struct TkxIniLineParts {
    enum class TKind { None, Header, Entry } Kind = TKind::None;
    std::string_view Name;
    std::string_view Value;
};

inline TkxIniLineParts SplitIniLine(std::string_view line) {
    const std::string_view trimmed = TrimmedView(line);
    if (trimmed.empty() || StartsComment(trimmed.front()))
        return {};
    if (trimmed.front() == '[')
        return {TkxIniLineParts::TKind::Header,
                trimmed.size() < 2 ? std::string_view() : trimmed.substr(1, trimmed.size() - 2),
                {}};
    const size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos)
        return {};
    return {TkxIniLineParts::TKind::Entry, TrimmedView(trimmed.substr(0, equals)),
            trimmed.substr(equals + 1)};
}
