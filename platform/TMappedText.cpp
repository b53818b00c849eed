#include "platform/TFileSystem.h"

namespace {

// A file system that cannot map a file still lends its text: read whole and held.
class HeldText : public TMappedText {
public:
    explicit HeldText(std::string text) : text_(std::move(text)) {}
    std::string_view Text() const override { return text_; }

private:
    std::string text_;
};

} // namespace

std::unique_ptr<TMappedText> TFileSystem::MapText(const std::string& path) const {
    return std::make_unique<HeldText>(ReadAll(path));
}

Exception NotEnoughMemoryToRead(const std::string& path, std::uint64_t size) {
    const std::uint64_t megabytes = (size + (1 << 20) - 1) >> 20;
    return Exception("not enough memory to read " + path + " (" + std::to_string(megabytes) +
                     " MB)");
}
