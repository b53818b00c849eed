// Lines added to one section of an INI text as the user sees it in the editor, leaving every
// other line as it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The text with `lines` after the last non-blank line of the first section named `section`
// (without regard to case), or, without such a section, a new one with them at the end. Lines
// end as the text's first line ends (CR LF or LF). `caret` gets the offset after the lines added.
std::string AddToSection(std::string_view text, std::string_view section,
                         const std::vector<std::string>& lines, size_t& caret);
