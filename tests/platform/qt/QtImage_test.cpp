/*
 * Loads, saves and clears pictures through the TPicture that a QtImage hands out. The fixture
 * writes a small PNG into a temporary folder, and the tests load it from the real disk. Saves go
 * to a StringFileWriter, whose path only names the wanted format, so the result is decoded from
 * memory.
 */
#include "platform/qt/QtImage.h"

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/Exceptions.h"
#include "support/StringFileWriter.h"
#include "support/TempFolder.h"

namespace {

// Members are initialised in the order they are declared, before the constructor body draws and
// saves the sample. picture_ refers into image_, so it has to stay below it.
class QtImageTest : public ::testing::Test {
protected:
    QtImageTest() {
        // A new QImage has undefined pixels, so the fill must come before the single pixel is set.
        sample_.fill(Qt::white);
        // One red pixel off the centre shows a turned picture: upside down it would be at (1, 0),
        // mirrored at (2, 2).
        sample_.setPixelColor(1, 2, Qt::red);
        sample_.save(dir_.path() + "/sample.png");
    }
    std::string path(const char* name) const { return (dir_.path() + "/" + name).toStdString(); }

    QTemporaryDir dir_;
    QImage sample_{4, 3, QImage::Format_RGB32};
    QtImage image_{nullptr, DiskFileSystem()};
    TPicture& picture_ = image_.Picture();
};

TEST_F(QtImageTest, LoadsShowsAndSavesInTheTargetsFormat) {
    picture_.LoadFromFile(path("sample.png"));
    ASSERT_TRUE(picture_.HasGraphic());
    EXPECT_FALSE(picture_.GraphicModified());
    EXPECT_FALSE(image_.widget()->pixmap().isNull());

    StringFileWriter saved(path("copy.bmp"));
    picture_.SaveToFile(saved);
    QImage copy;
    ASSERT_TRUE(copy.loadFromData(QByteArray::fromStdString(saved.Data()), "bmp"));
    // Images of different pixel formats don't compare equal, and the BMP decoder may choose
    // another one than the sample has.
    EXPECT_EQ(copy.convertToFormat(QImage::Format_RGB32), sample_);
}

// The writer's extension names no format, so the save falls back to PNG, the format the picture
// was loaded from.
TEST_F(QtImageTest, TargetWithoutAFormatGetsTheGraphicsOwn) {
    picture_.LoadFromFile(path("sample.png"));
    StringFileWriter saved(path("picture.unknown"));
    picture_.SaveToFile(saved);
    QImage copy;
    EXPECT_TRUE(copy.loadFromData(QByteArray::fromStdString(saved.Data()), "png"));
}

// Covers an unknown extension, no extension, broken data, and a real PNG named .jpg, which fails
// because the extension decides how the data is read. After each failure the picture loaded first
// is still there.
TEST_F(QtImageTest, UnknownExtensionOrBadDataIsAnInvalidGraphic) {
    picture_.LoadFromFile(path("sample.png"));
    WriteFile(path("sample.xyz"), "whatever");
    WriteFile(path("noext"), "whatever");
    WriteFile(path("bad.png"), "not a png at all");
    QFile::copy(dir_.path() + "/sample.png", dir_.path() + "/png-inside.jpg");
    for (const char* name : {"sample.xyz", "noext", "bad.png", "png-inside.jpg"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(picture_.LoadFromFile(path(name)), EInvalidGraphic);
        EXPECT_TRUE(picture_.HasGraphic());
    }
    // A file that can't be opened is told apart from one with unusable content.
    EXPECT_THROW(picture_.LoadFromFile(path("missing.png")), EFOpenError);
}

// Without a graphic, setting the flag has no effect. Clearing the graphic drops the flag with it,
// and saving then throws instead of writing an empty file.
TEST_F(QtImageTest, ModifiedFlagBelongsToTheGraphic) {
    picture_.SetGraphicModified(true);
    EXPECT_FALSE(picture_.GraphicModified());
    picture_.LoadFromFile(path("sample.png"));
    picture_.SetGraphicModified(true);
    EXPECT_TRUE(picture_.GraphicModified());
    picture_.ClearGraphic();
    EXPECT_FALSE(picture_.HasGraphic());
    EXPECT_FALSE(picture_.GraphicModified());
    StringFileWriter saved(path("none.png"));
    EXPECT_THROW(picture_.SaveToFile(saved), EInvalidGraphic);
}

TEST_F(QtImageTest, FilterListsEveryReadableFormat) {
    const std::string filter = picture_.GraphicFilter();
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(filter.rfind("All pictures (", 0), 0u) << filter;
    EXPECT_NE(filter.find("|PNG image (*.png)|*.png"), std::string::npos) << filter;
    EXPECT_NE(filter.find("|BMP image (*.bmp)|*.bmp"), std::string::npos) << filter;
}

} // namespace
