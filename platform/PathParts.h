// Splitting a path into folder, name and extension by the platform's path delimiter: "/" on
// POSIX; "\" on Windows, where "/" is accepted on input as well and ":" ends a drive name.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#ifdef _WIN32
inline constexpr char kPathDelimiter = '\\';
inline constexpr std::string_view kPathDelimiters = "\\/:";
#else
inline constexpr char kPathDelimiter = '/';
inline constexpr std::string_view kPathDelimiters = "/";
#endif

// True for a character that ends a folder in a path.
inline bool IsPathDelimiter(char c) {
    return kPathDelimiters.find(c) != std::string_view::npos;
}

// Up to and including the last delimiter; empty without one.
std::string FolderPart(std::string_view path);
// After the last delimiter; the whole path without one.
std::string NamePart(std::string_view path);

// A path of UTF-8 text, and a path's text in UTF-8 (with the system's separators, or generic with
// "/"). The program's paths are UTF-8 on every system; std::filesystem takes a narrow string for
// the ANSI code page on Windows, where a name outside it would be lost.
std::filesystem::path PathFromUtf8(std::string_view text);
std::string Utf8Of(const std::filesystem::path& path);
std::string GenericUtf8Of(const std::filesystem::path& path);

// `path` made absolute against the current folder and lexically normal; `path` itself when the
// current folder cannot be told.
std::string AbsoluteNormalPath(const std::string& path);
// From the last dot of the name part, dot included; empty when the name has none.
std::string ExtensionPart(std::string_view path);
// The path with its extension replaced by `extension` (which carries its dot), or with it
// appended when the name has none.
std::string ChangeExtension(std::string_view path, std::string_view extension);

// The longest name (a path's part between delimiters) and the longest path that the system
// takes: bytes on POSIX, characters on Windows (without the long-path prefix).
inline constexpr size_t kLongestFileName = 255;
#ifdef _WIN32
inline constexpr size_t kLongestFilePath = 259;
#else
inline constexpr size_t kLongestFilePath = 4095;
#endif
// What makes `path` too long for the system ("a name of 300 bytes, over the 255 a name may
// have"); empty when it is not.
std::string NameLengthProblem(std::string_view path);
