// The image control on a QLabel. Files are read and written through TFileSystem; the format
// comes from the file's extension as Qt's image plugins claim it.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <memory>

#include "platform/TFileSystem.h"
#include "platform/TImage.h"

class QLabel;
class QWidget;

class QtPicture : public TPicture {
public:
    QtPicture(TFileSystem& fileSystem, QLabel* label);

    bool HasGraphic() const override { return !image_.isNull(); }
    bool GraphicModified() const override { return HasGraphic() && modified_; }
    void SetGraphicModified(bool value) override;
    // Raises EInvalidGraphic for an extension no reader claims or data it cannot decode, and
    // EFOpenError or EInOutError when the file cannot be read; the graphic is then unchanged.
    void LoadFromFile(const std::string& path) override;
    // Writes the format the target's extension names, or else the format the graphic was read
    // in. Raises EInvalidGraphic without a graphic or when encoding fails.
    void SaveToFile(TFileWriter& file) override;
    void ClearGraphic() override;
    // "All pictures (*.bmp;*.png;...)|*.bmp;*.png;...|BMP image (*.bmp)|*.bmp|..." over every
    // format Qt can read.
    std::string GraphicFilter() const override;

    const QImage& image() const { return image_; }

private:
    void show();

    TFileSystem& fileSystem_;
    QPointer<QLabel> label_;
    QImage image_;
    QByteArray format_;
    bool modified_ = false;
};

class QtImage : public TImage {
public:
    QtImage(TComponent* owner, TFileSystem& fileSystem, QWidget* parent = nullptr);
    // Deletes the label unless its window already did.
    ~QtImage() override;

    TPicture& Picture() override { return *picture_; }
    // The label to place in the window; owned by this control.
    QLabel* widget() const { return label_; }

private:
    QPointer<QLabel> label_;
    std::unique_ptr<QtPicture> picture_;
};
