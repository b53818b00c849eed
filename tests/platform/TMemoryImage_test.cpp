/*
 * Takes a picture through saving and loading, then through files it must refuse. SaveToFile hands
 * its bytes to a writer, while LoadFromFile reads from the disk.
 */
#include "platform/TMemoryImage.h"

#include <gtest/gtest.h>

#include "platform/Exceptions.h"
#include "support/StringFileWriter.h"
#include "support/TempFolder.h"

namespace {

TEST(TMemoryImageTest, SavesAndLoadsItsOwnFormat) {
    TempFolder folder;
    TMemoryPicture saved(DiskFileSystem());
    StringFileWriter empty(folder.File("empty.mimg"));
    // A picture without data can't be saved.
    EXPECT_THROW(saved.SaveToFile(empty), Exception);
    // The length is given because the first byte is zero, which would end a plain literal at once.
    saved.SetData(std::string("\0\xff", 2));
    EXPECT_TRUE(saved.GraphicModified());
    StringFileWriter file(folder.File("a.MIMG"));
    saved.SaveToFile(file);
    // The writer's bytes are put on the disk by hand so they can be loaded. The upper-case
    // extension must be accepted as well.
    folder.Write("a.MIMG", file.Data());

    TMemoryPicture loaded(DiskFileSystem());
    loaded.LoadFromFile(folder.File("a.MIMG"));
    EXPECT_EQ(loaded.Data(), std::string("\0\xff", 2));
    EXPECT_FALSE(loaded.GraphicModified());
}

TEST(TMemoryImageTest, RejectsOtherExtensionsAndBadData) {
    TempFolder folder;
    folder.Write("a.png", "MIMG\n");
    // Here the extension belongs to the folder, and the file itself has none.
    folder.Write("dir.mimg/a", "MIMG\n");
    folder.Write("bad.mimg", "MIM");
    TMemoryPicture picture(DiskFileSystem());
    for (const char* name : {"a.png", "dir.mimg/a", "bad.mimg"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(picture.LoadFromFile(folder.File(name)), EInvalidGraphic);
    }
    EXPECT_THROW(picture.LoadFromFile(folder.File("missing.mimg")), EFOpenError);
}

} // namespace
