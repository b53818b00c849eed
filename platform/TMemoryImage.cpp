/*
 * Holds at most one graphic as raw bytes; loading strips the signature and saving puts it back, so
 * the bytes in memory never carry it.
 */
#include "platform/TMemoryImage.h"

#include <cstring>

#include "platform/AsciiText.h"
#include "platform/Exceptions.h"
#include "platform/PathParts.h"

void TMemoryPicture::SetGraphicModified(bool value) {
    if (graphic_)
        graphic_->modified = value;
}

void TMemoryPicture::LoadFromFile(const std::string& path) {
    const std::string extension = ExtensionPart(path);
    if (!AsciiEqualsIgnoreCase(extension, kExtension))
        throw EInvalidGraphic("Unknown picture file extension (" + extension + ") of \"" + path +
                              "\"");
    std::string content = fileSystem_.ReadAll(path);
    const size_t signatureSize = std::strlen(kSignature);
    // A file shorter than the signature, even an empty one, compares unequal and is refused here.
    if (content.compare(0, signatureSize, kSignature) != 0)
        throw EInvalidGraphic("\"" + path + "\" is not a valid memory image");
    // Reached only after both checks, so a failed load keeps the previous graphic and its modified
    // flag.
    graphic_ = Graphic{content.substr(signatureSize), false};
}

void TMemoryPicture::SaveToFile(TFileWriter& file) {
    if (!graphic_)
        throw Exception("There is no picture to save to \"" + file.Path() + "\"");
    file.Write(kSignature + graphic_->data);
}

void TMemoryPicture::SetData(std::string data) {
    graphic_ = Graphic{std::move(data), true};
}
