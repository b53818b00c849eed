#include "app/HelpPage.h"

#include "app/ShippedFiles.h"

namespace {

bool IsPlainURLByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

// The start of a file:// address for `path`, which it shortens by what the start stands for. An
// address names folders with "/"; a Windows drive (C:) follows one more "/", and a Windows
// server name (\\server\share) takes the host's place.
std::string FileURLStart([[maybe_unused]] std::string& path) {
#ifdef _WIN32
    for (char& c : path)
        if (c == '\\')
            c = '/';
    if (path.starts_with("//")) {
        path.erase(0, 2);
        return "file://";
    }
    if (path.size() >= 2 && path[1] == ':') {
        std::string start = "file:///" + path.substr(0, 2);
        path.erase(0, 2);
        return start;
    }
#endif
    return "file://";
}

std::string FileURL(std::string path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = FileURLStart(path);
    for (const char byte : path) {
        const auto c = static_cast<unsigned char>(byte);
        if (IsPlainURLByte(c)) {
            url += byte;
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

} // namespace

std::string HelpPageURL(std::string_view configuredURL, std::string_view exeName,
                        std::string_view installedDocs, const TFileSystem& files) {
    if (!configuredURL.empty())
        return std::string(configuredURL);
    return FileURL(ShippedFilePath(exeName, "docs/help.html",
                                   std::string(installedDocs) + "/help.html", files));
}
