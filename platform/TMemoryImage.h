// The image control without a widget: the batch mode's and the tests'. Its picture knows one
// format of its own, "Memory image" (*.mimg): the line "MIMG" followed by the graphic's bytes.
#pragma once

#include <optional>
#include <string>

#include "platform/TFileSystem.h"
#include "platform/TImage.h"

class TMemoryPicture : public TPicture {
public:
    explicit TMemoryPicture(TFileSystem& fileSystem) : fileSystem_(fileSystem) {}

    static constexpr const char* kExtension = ".mimg";
    static constexpr const char* kSignature = "MIMG\n";

    bool HasGraphic() const override { return graphic_.has_value(); }
    bool GraphicModified() const override { return graphic_ && graphic_->modified; }
    void SetGraphicModified(bool value) override;
    // Raises EInvalidGraphic for another extension or a file without the signature, and the
    // file system's errors when the file cannot be read.
    void LoadFromFile(const std::string& path) override;
    // Raises Exception without a graphic, and the file's errors.
    void SaveToFile(TFileWriter& file) override;
    void ClearGraphic() override { graphic_.reset(); }
    std::string GraphicFilter() const override { return "Memory image (*.mimg)|*.mimg"; }

    // The graphic's bytes; empty without a graphic.
    std::string Data() const { return graphic_ ? graphic_->data : std::string(); }
    // Replaces the graphic as an edit would: the graphic is then modified.
    void SetData(std::string data);

private:
    struct Graphic {
        std::string data;
        bool modified = false;
    };
    TFileSystem& fileSystem_;
    std::optional<Graphic> graphic_;
};

class TMemoryImage : public TImage {
public:
    TMemoryImage(TComponent* owner, TFileSystem& fileSystem)
        : TImage(owner), picture_(fileSystem) {}
    TMemoryPicture& Picture() override { return picture_; }

private:
    TMemoryPicture picture_;
};
