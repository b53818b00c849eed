#include "platform/PathParts.h"

std::string FolderPart(std::string_view path) {
    const size_t delimiter = path.find_last_of(kPathDelimiters);
    return delimiter == std::string_view::npos ? std::string()
                                               : std::string(path.substr(0, delimiter + 1));
}

std::string NamePart(std::string_view path) {
    const size_t delimiter = path.find_last_of(kPathDelimiters);
    return std::string(delimiter == std::string_view::npos ? path : path.substr(delimiter + 1));
}

std::string ExtensionPart(std::string_view path) {
    const std::string name = NamePart(path);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ChangeExtension(std::string_view path, std::string_view extension) {
    std::string changed(path.substr(0, path.size() - ExtensionPart(path).size()));
    changed += extension;
    return changed;
}
