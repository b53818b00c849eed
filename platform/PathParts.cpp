/*
 * Takes paths apart as text, by their last delimiter or dot, without asking the disk whether
 * anything exists. ExtensionPart works on what NamePart returns, and ChangeExtension cuts as many
 * bytes as ExtensionPart found. Strings enter std::filesystem through PathFromUtf8 and come back
 * through Utf8Of or GenericUtf8Of, so they are UTF-8 on both sides.
 */
#include "platform/PathParts.h"

#include <system_error>

std::string FolderPart(std::string_view path) {
    const size_t delimiter = path.find_last_of(kPathDelimiters);
    return delimiter == std::string_view::npos ? std::string()
                                               : std::string(path.substr(0, delimiter + 1));
}

std::string NamePart(std::string_view path) {
    const size_t delimiter = path.find_last_of(kPathDelimiters);
    return std::string(delimiter == std::string_view::npos ? path : path.substr(delimiter + 1));
}

std::filesystem::path PathFromUtf8(std::string_view text) {
    return std::filesystem::path(
        std::u8string_view(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

namespace {

std::string Narrow(const std::u8string& text) {
    return std::string(text.begin(), text.end());
}

} // namespace

std::string Utf8Of(const std::filesystem::path& path) {
    return Narrow(path.u8string());
}

std::string GenericUtf8Of(const std::filesystem::path& path) {
    return Narrow(path.generic_u8string());
}

std::string AbsoluteNormalPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(PathFromUtf8(path), error);
    // The text alone is normalized: "/a/link/../b" becomes "/a/b" even where link is a symbolic
    // link to another folder.
    return error ? path : Utf8Of(full.lexically_normal());
}

std::string ExtensionPart(std::string_view path) {
    // Searching the name alone keeps a folder's dot out: "a.b/c" has no extension. A leading dot
    // counts, so ".profile" is all extension.
    const std::string name = NamePart(path);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ChangeExtension(std::string_view path, std::string_view extension) {
    // For "dir/a.txt" and ".bak", 9 - 4 = 5 bytes stay, "dir/a", and the result is "dir/a.bak".
    std::string changed(path.substr(0, path.size() - ExtensionPart(path).size()));
    changed += extension;
    return changed;
}

namespace {

#ifdef _WIN32
constexpr std::string_view kUnits = " characters";
// The system counts UTF-16 units; a UTF-8 character's bytes after its first are not counted.
size_t LengthOf(std::string_view text) {
    size_t length = 0;
    for (const char c : text)
        length += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return length;
}
#else
constexpr std::string_view kUnits = " bytes";
size_t LengthOf(std::string_view text) {
    return text.size();
}
#endif

std::string TooLong(std::string_view what, size_t length, size_t limit) {
    return std::string("a ") + std::string(what) + " of " + std::to_string(length) +
           std::string(kUnits) + ", over the " + std::to_string(limit) + " a " + std::string(what) +
           " may have";
}

} // namespace

// A name over its limit is named before the path it makes too long: it is the part to change.
std::string NameLengthProblem(std::string_view path) {
    size_t start = 0;
    // Goes one step past the end, so that the last name, which no delimiter closes, is measured
    // too. Doubled delimiters give names of length 0, which pass.
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !IsPathDelimiter(path[i]))
            continue;
        if (const size_t length = LengthOf(path.substr(start, i - start));
            length > kLongestFileName)
            return TooLong("name", length, kLongestFileName);
        start = i + 1;
    }
    if (const size_t length = LengthOf(path); length > kLongestFilePath)
        return TooLong("path", length, kLongestFilePath);
    return {};
}
