/*
 * Loads, keeps and saves the picture that a QLabel shows. QtPicture holds the decoded image
 * together with its format and modified flag; loading and clearing set all three and then refresh
 * the label. Qt decodes and encodes in memory only, while the bytes travel through TFileSystem and
 * TFileWriter. QtImage owns both the label and the picture that draws on it.
 */
#include "platform/qt/QtImage.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QPixmap>

#include "platform/Exceptions.h"
#include "platform/qt/QtText.h"

namespace {

// "Photo.PNG" gives "png", the lower case in which Qt lists its formats; a name without a dot
// gives an empty result.
QByteArray extensionOf(const std::string& path) {
    return QFileInfo(pathToQString(path)).suffix().toLower().toUtf8();
}

} // namespace

QtPicture::QtPicture(TFileSystem& fileSystem, QLabel* label)
    : fileSystem_(fileSystem), label_(label) {}

// Without a picture there is nothing to mark, so the call is ignored.
void QtPicture::SetGraphicModified(bool value) {
    if (HasGraphic())
        modified_ = value;
}

void QtPicture::LoadFromFile(const std::string& path) {
    const QByteArray extension = extensionOf(path);
    // Checked before the file is read, so a file with an unsupported extension is not opened.
    if (extension.isEmpty() || !QImageReader::supportedImageFormats().contains(extension))
        throw EInvalidGraphic("Cannot load \"" + path +
                              "\": no picture format claims the extension \"." +
                              extension.toStdString() + "\"");
    QByteArray bytes = QByteArray::fromStdString(fileSystem_.ReadAll(path));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, extension);
    // The extension alone decides the format: JPEG data in a file named .png is refused, not
    // quietly decoded.
    reader.setAutoDetectImageFormat(false);
    // Decoded into a local image, so that a failure leaves the current picture, format and flag as
    // they were.
    QImage image = reader.read();
    if (image.isNull())
        throw EInvalidGraphic("Cannot load \"" + path +
                              "\": " + reader.errorString().toStdString());
    image_ = std::move(image);
    format_ = extension;
    modified_ = false;
    show();
}

void QtPicture::SaveToFile(TFileWriter& file) {
    const std::string& path = file.Path();
    if (!HasGraphic())
        throw EInvalidGraphic("Cannot save \"" + path + "\": there is no picture");
    QByteArray format = extensionOf(path);
    // A picture read from a .bmp file and saved as "copy.dat" is written as BMP. A format that Qt
    // reads but cannot write fails in the writer below.
    if (!QImageWriter::supportedImageFormats().contains(format))
        format = format_.isEmpty() ? QByteArray("png") : format_;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // Encoding finishes in memory first, so a failure here has written nothing to the file.
    if (!writer.write(image_))
        throw EInvalidGraphic("Cannot save \"" + path +
                              "\": " + writer.errorString().toStdString());
    // The length is passed along because picture data can contain zero bytes. The modified flag
    // stays as it is; the caller resets it.
    file.Write(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

void QtPicture::ClearGraphic() {
    image_ = QImage();
    format_.clear();
    modified_ = false;
    show();
}

std::string QtPicture::GraphicFilter() const {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    QString filter =
        QStringLiteral("All pictures (%1)|%2").arg(patterns.join(u';'), patterns.join(u';'));
    // mid(2) cuts off the "*.", so "*.png" adds "|PNG image (*.png)|*.png".
    for (const QString& pattern : patterns)
        filter += QStringLiteral("|%1 image (%2)|%2").arg(pattern.mid(2).toUpper(), pattern);
    return filter.toStdString();
}

void QtPicture::show() {
    // The window may have deleted the label; the picture can still be loaded and saved without it.
    if (label_.isNull())
        return;
    if (image_.isNull())
        label_->clear();
    else
        label_->setPixmap(QPixmap::fromImage(image_));
}

// label_ is declared before picture_ and so exists when the picture receives its pointer.
QtImage::QtImage(TComponent* owner, TFileSystem& fileSystem, QWidget* parent)
    : TImage(owner), label_(new QLabel(parent)),
      picture_(std::make_unique<QtPicture>(fileSystem, label_.data())) {}

QtImage::~QtImage() {
    // The picture refers to the label, so it goes first. The label's pointer is null if its parent
    // already deleted it.
    picture_.reset();
    delete label_.data();
}
