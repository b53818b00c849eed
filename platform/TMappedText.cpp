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
