// The image control: a picture that may hold a graphic. Loading picks the format from the
// file's extension; an unknown extension or bad data raises EInvalidGraphic.
#pragma once

#include <string>

#include "platform/TControl.h"
#include "platform/TFileSystem.h"

class TPicture {
public:
    virtual ~TPicture() = default;
    virtual bool HasGraphic() const = 0;
    // The current graphic's modified flag; false without a graphic.
    virtual bool GraphicModified() const = 0;
    // Does nothing without a graphic.
    virtual void SetGraphicModified(bool value) = 0;
    virtual void LoadFromFile(const std::string& path) = 0;
    // Writes the graphic in the format the extension of the file's Path() names (else its own).
    virtual void SaveToFile(TFileWriter& file) = 0;
    // Drops the graphic ("set the picture's graphic to none").
    virtual void ClearGraphic() = 0;
    // The filter of every graphic format the registry knows, in file-dialog filter syntax.
    virtual std::string GraphicFilter() const = 0;
};

class TImage : public TControl {
public:
    using TControl::TControl;
    virtual TPicture& Picture() = 0;
};
