// Bitmap files of the perspective window: the saved rectangle, its size rules and its pixels
// as the window shows them, the name's extension, and loading a file (or refusing one) into
// the picture.

#include "../shell/programfixture.h"
#include "../testdirectory.h"
#include "../testfiles.h"

#include "dialogs/dialogsstate.h"
#include "dialogs/filedialogs.h"
#include "model/modelstate.h"
#include "model/patternfile.h"
#include "platform/surface.h"
#include "raytrace/bmp.h"
#include "raytrace/palette.h"
#include "raytrace/renderimage.h"
#include "resources/texts.h"
#include "ui/picture.h"
#include "ui/uistate.h"
#include "views/imagefile.h"
#include "views/viewstate.h"

#include <filesystem>
#include <fstream>

namespace kestrix::testing {
namespace {

namespace fs = std::filesystem;

// Releases the picture before and after each test, so that one loaded or put together by hand does
// not reach the next test. The reference size of 400 by 300 is the size the loading test expects
// its picture to take.
class ImageFileTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // The closing slash is needed because the tests join a file name straight onto this
        // string.
        dialogs.fileSelection.fileDirectory = dir_.string() + "/";
        dialogs.fileSelection.fileName = "PIC";
        releasePicture();
        // The saving tests look up their expected bytes in this palette, so it has to be built
        // before they paint and save.
        BuildDefaultPalette(ui.paletteTables, ui.renderImage);
        views.referenceWidth = 400;
        views.referenceHeight = 300;
    }
    void TearDown() override { releasePicture(); }

    // Stores two opposite corners as the first two sketch points, from which the save takes its
    // rectangle. They may come in either order.
    static void rectangle(int xa, int ya, int xb, int yb)
    {
        model.sketch.sketchX[0] = static_cast<int16_t>(xa);
        model.sketch.sketchY[0] = static_cast<int16_t>(ya);
        model.sketch.sketchX[1] = static_cast<int16_t>(xb);
        model.sketch.sketchY[1] = static_cast<int16_t>(yb);
    }
    static void paint(int x, int y, ws::Colour c)
    {
        ws::GetDC(ws::Window::Perspective)->SetPixel(x, y, c);
    }

    const TestDirectory dir_{"imagefile"};
};

TEST_F(ImageFileTest, WholeWindowSaveCutsTheWidthToEightAndDropsTheLeftAndTopEdge)
{
    // Between the corners lie 458 columns (1 ... 458) and 299 rows. The width is cut to 57 x 8 =
    // 456, while the height stays as it is.
    rectangle(0, 0, 459, 300);
    EXPECT_TRUE(saveBitmapFile());
    const std::vector<uint8_t> file = fileBytes(dir_ / "PIC.BMP");
    ASSERT_EQ(file.size(), 137422u);  // 456 x 299 + 1078
    // Fields of the BMP headers by byte offset: 2 the file size, 10 the start of the pixels, 18
    // and 22 the width and height, 34 the size of the pixels, 46 the number of colours. The pixels
    // start at 14 + 40 bytes of headers plus 256 colours of 4 bytes, which makes 1078.
    EXPECT_EQ(le32(file, 2), 137422u);
    EXPECT_EQ(le32(file, 10), 1078u);
    EXPECT_EQ(le32(file, 18), 456u);
    EXPECT_EQ(le32(file, 22), 299u);
    EXPECT_EQ(le32(file, 34), 456u * 299u);
    EXPECT_EQ(le32(file, 38), 1968u);
    EXPECT_EQ(le32(file, 46), 256u);
    EXPECT_TRUE(tws().messageBoxes.empty());
}

TEST_F(ImageFileTest, PartialSaveTakesThePixelsInsideTheNormalisedRectangleBottomRowFirst)
{
    // Dragged from (100, 50) to (20, 10): x = 21 ... 92, y = 49 down to 11.
    rectangle(100, 50, 20, 10);
    // 79 columns lie between x = 20 and x = 100; the cut to a multiple of eight keeps 72 of them,
    // so columns 93 ... 99 are lost on the right.
    paint(21, 49, {255, 0, 0});  // first pixel of the file: bottom-left
    paint(92, 11, {0, 255, 0});  // last pixel: top-right
    paint(20, 49, {0, 0, 255});  // on the left edge: not saved
    saveBitmapFile();
    const std::vector<uint8_t> file = fileBytes(dir_ / "PIC.BMP");
    ASSERT_EQ(le32(file, 18), 72u);
    ASSERT_EQ(le32(file, 22), 39u);
    ASSERT_EQ(file.size(), 1078u + 72u * 39u);
    const uint8_t white = GetNearestPaletteIndex(ui.renderImage, 255, 255, 255);
    EXPECT_EQ(file[1078], GetNearestPaletteIndex(ui.renderImage, 255, 0, 0));
    // A row of 72 bytes is a multiple of four and needs no padding, so the last byte of the file
    // is a pixel.
    EXPECT_EQ(file.back(), GetNearestPaletteIndex(ui.renderImage, 0, 255, 0));
    EXPECT_EQ(file[1079], white);
    size_t blue = 0;
    for (size_t i = 1078; i < file.size(); ++i)
        blue += file[i] == GetNearestPaletteIndex(ui.renderImage, 0, 0, 255);
    EXPECT_EQ(blue, 0u);
}

TEST_F(ImageFileTest, TheExtensionIsAlwaysBmpAndANarrowRectangleWritesOnlyTheHeaders)
{
    dialogs.fileSelection.fileName = "SHOT.TXT";
    rectangle(10, 10, 18, 40);  // 7 pixels inside: width 0
    saveBitmapFile();
    EXPECT_FALSE(fs::exists(dir_ / "SHOT.TXT"));
    EXPECT_EQ(fileBytes(dir_ / "SHOT.BMP").size(), 1078u);
}

TEST_F(ImageFileTest, ADirectoryThatCannotBeWrittenShowsTheMessage)
{
    dialogs.fileSelection.fileDirectory = (dir_ / "missing" / "deeper").string() + "/";
    // 16 columns and 4 rows lie inside, so the save has pixels to write and fails because of the
    // directory, not because of an empty rectangle.
    rectangle(0, 0, 17, 5);
    EXPECT_FALSE(saveBitmapFile());
    ASSERT_EQ(tws().messageBoxes.size(), 1u);
    EXPECT_EQ(tws().messageBoxes[0].text, texts::kFileCannotOpen);
}

TEST_F(ImageFileTest, LoadStretchesTheFileOntoThePicturePlaneAndTakesItsPalette)
{
    uint8_t red[256] = {}, green[256] = {}, blue[256] = {};
    red[1] = 200;
    green[2] = 100;
    std::vector<uint8_t> indices(100 * 100, 1);
    for (int x = 0; x < 100; ++x)
        indices[static_cast<size_t>(x)] = 2;  // the top row
    writeBytes(dir_ / "small.bmp", writeBitmap8(100, 100, indices, red, green, blue));

    EXPECT_TRUE(loadBitmapFile(dialogs.fileSelection.fileDirectory + "SMALL.BMP"));  // any case
    ASSERT_TRUE(ui.renderImage.held);
    // The 100 x 100 file is stretched by 4 across and by 3 down. Index 0 of the picture is its
    // top-left pixel, so the row of 2s must come first although a BMP file stores its bottom row
    // first.
    EXPECT_EQ(ui.renderImage.imageWidth, 400);
    EXPECT_EQ(ui.renderImage.imageHeight, 300);
    EXPECT_EQ(ui.renderImage.paletteRed[1], 200);
    EXPECT_EQ(ui.renderImage.pixels[0], 2);                // top row
    EXPECT_EQ(ui.renderImage.pixels[400 * 299 + 399], 1);  // bottom-right
    EXPECT_TRUE(tws().messageBoxes.empty());
}

TEST_F(ImageFileTest, ABrokenOrMissingFileKeepsTheEarlierPicture)
{
    // A picture of two pixels made by hand stands for the earlier one. A load that changed the
    // picture before it had accepted the file would show up in these values.
    ui.renderImage.held = true;
    ui.renderImage.imageWidth = 2;
    ui.renderImage.imageHeight = 1;
    ui.renderImage.pixels = {7, 9};
    const uint8_t before = ui.renderImage.paletteRed[100];

    // The text begins with the BMP signature but is only 15 bytes long, too short for the headers,
    // so a check of the signature alone would not refuse it.
    std::ofstream(dir_ / "BROKEN.BMP", std::ios::binary) << "BM not a bitmap";
    EXPECT_FALSE(loadBitmapFile(dialogs.fileSelection.fileDirectory + "BROKEN.BMP"));
    EXPECT_FALSE(loadBitmapFile(dialogs.fileSelection.fileDirectory + "NOWHERE.BMP"));

    ASSERT_EQ(tws().messageBoxes.size(), 2u);
    EXPECT_EQ(tws().messageBoxes[1].text, texts::kFileCannotOpen);
    EXPECT_TRUE(ui.renderImage.held);
    EXPECT_EQ(ui.renderImage.pixels, (std::vector<uint8_t>{7, 9}));
    EXPECT_EQ(ui.renderImage.paletteRed[100], before);
}

}  // namespace
}  // namespace kestrix::testing
