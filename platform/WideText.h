// File names and the command line cross the Windows API as UTF-16; inside the program they are
// UTF-8 bytes like every other name.
#pragma once

#include <string>
#include <string_view>

// UTF-8 to UTF-16; bytes that are not UTF-8 become U+FFFD.
std::wstring WideFromUtf8(std::string_view text);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view text);

// How many bytes from the start of `text` hold whole characters: a UTF-8 sequence cut at the
// end is left for the bytes that follow it.
size_t CompleteUtf8Length(std::string_view text);
