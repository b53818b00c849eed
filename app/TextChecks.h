// Quick looks at a loaded text that tell the user when a file is not what it should be, the
// counts the window reports after a command, and the lines a command shows joined into a text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// True when the text holds a NUL byte, which no script or INI file does.
bool HoldsNulByte(std::string_view text);
// True when some line starts, after blanks, with "[": the INI text names at least one section.
bool HasSectionLine(std::string_view text);
// How often `piece` (not empty) occurs in `text`, occurrences not overlapping.
size_t CountOccurrences(std::string_view text, std::string_view piece);
// The lines, each followed by the line break.
std::string LinesText(const std::vector<std::string>& lines, std::string_view lineBreak);

// `pattern` with its first `mark` replaced by `value`.
std::string FillIn(std::string_view pattern, std::string_view mark, std::string_view value);
