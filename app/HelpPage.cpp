#include "app/HelpPage.h"

#include "platform/PathParts.h"

namespace {

bool IsPlainURLByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

} // namespace

std::string HelpPageURL(std::string_view configuredURL, std::string_view exeName) {
    if (!configuredURL.empty())
        return std::string(configuredURL);
    const std::string path = FolderPart(exeName) + "docs/help.html";

    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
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
