/*
 * Checks the writing of 8-bit BMP files, the reading of 1, 4, 8 and 24-bit ones, the stretching of
 * a picture and its loading into a render image with its palette. The writer's output is compared
 * byte by byte at fixed offsets and is also read back. Other input is built by bitmapFile, whose
 * palette entry i has the colour entry(i), so the colour of a pixel tells which index was read.
 * The refusal cases spoil one sound file in different ways. The stretch and load tests get their
 * pictures from readBitmap, so a fault in the reader can show up there too.
 */
#include "raytrace/bmp.h"

#include "../testbitmaps.h"
#include "../testfiles.h"
#include "resources/texts.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestrix {
namespace {

using testing::le32;
using testing::put32;

// The three channels differ from one another at every index, so a writer or reader that swaps two
// of them fails. Entry 7, for example, is red 7, green 248, blue 93.
struct Palette256 {
    uint8_t red[256];
    uint8_t green[256];
    uint8_t blue[256];
    Palette256()
    {
        for (int i = 0; i < 256; ++i) {
            red[i] = static_cast<uint8_t>(i);
            green[i] = static_cast<uint8_t>(255 - i);
            blue[i] = static_cast<uint8_t>(i ^ 0x5A);
        }
    }
};

TEST(BitmapWriter, SmallPictureBytes)
{
    const Palette256 p;
    // 3 x 2, top row 1 2 3, bottom row 4 5 6: rows of 3 bytes padded to 4, bottom row first.
    const std::vector<uint8_t> file =
        writeBitmap8(3, 2, {1, 2, 3, 4, 5, 6}, p.red, p.green, p.blue);
    // 1078 is the 14-byte file header, the 40-byte info header and 256 table entries of 4 bytes.
    // The pixels add 2 rows of 4 bytes, which makes the 1086 expected in the size field at offset
    // 2.
    ASSERT_EQ(file.size(), 1078u + 8u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(le32(file, 2), 1086u);
    EXPECT_EQ(le32(file, 6), 0u);
    EXPECT_EQ(le32(file, 10), 1078u);
    EXPECT_EQ(le32(file, 14), 40u);
    EXPECT_EQ(le32(file, 18), 3u);
    EXPECT_EQ(le32(file, 22), 2u);
    // Planes and bits per pixel are 16-bit little-endian fields, so they are put together by hand
    // where le32 would take in the neighbouring field too.
    EXPECT_EQ(file[26] | (file[27] << 8), 1);
    EXPECT_EQ(file[28] | (file[29] << 8), 8);
    EXPECT_EQ(le32(file, 30), 0u);
    // The image size field counts the padding: 2 rows of 4 bytes, not the 6 pixels.
    EXPECT_EQ(le32(file, 34), 8u);
    // The resolution is held in pixels per metre, across and then down; 1968 is about 50 per inch.
    EXPECT_EQ(le32(file, 38), 1968u);
    EXPECT_EQ(le32(file, 42), 1968u);
    EXPECT_EQ(le32(file, 46), 256u);
    EXPECT_EQ(le32(file, 50), 256u);
    // Colour table entries: blue, green, red, 0.
    EXPECT_EQ(file[54 + 4 * 7], 7 ^ 0x5A);
    EXPECT_EQ(file[54 + 4 * 7 + 1], 248);
    EXPECT_EQ(file[54 + 4 * 7 + 2], 7);
    EXPECT_EQ(file[54 + 4 * 7 + 3], 0);
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 1078, file.end()),
              (std::vector<uint8_t>{4, 5, 6, 0, 1, 2, 3, 0}));
}

// The row length is already a multiple of 4 here, so a writer that always adds padding, up to 4
// bytes a row, fails.
TEST(BitmapWriter, WidthOfEightNeedsNoPadding)
{
    const Palette256 p;
    const std::vector<uint8_t> file =
        writeBitmap8(8, 3, std::vector<uint8_t>(24, 9), p.red, p.green, p.blue);
    EXPECT_EQ(file.size(), 8u * 3u + 1078u);
    EXPECT_EQ(le32(file, 34), 24u);
    // A picture of width 0: the headers and the colour table only.
    EXPECT_EQ(writeBitmap8(0, 5, {}, p.red, p.green, p.blue).size(), 1078u);
}

// Width 5 gives rows of 8 bytes in the file, so the reader has to skip 3 bytes of padding and undo
// the bottom-up order for pixel(x, y) to match the indices, which run from the top row down.
TEST(BitmapReader, ReadsBackWhatWasWritten)
{
    const Palette256 p;
    const std::vector<uint8_t> indices = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    const BitmapResult r = readBitmap(writeBitmap8(5, 2, indices, p.red, p.green, p.blue));
    ASSERT_TRUE(r.ok) << r.detail;
    EXPECT_EQ(r.picture.width, 5);
    EXPECT_EQ(r.picture.height, 2);
    EXPECT_EQ(r.picture.colours, 256);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 5; ++x) {
            const int i = indices[static_cast<size_t>(y * 5 + x)];
            EXPECT_EQ(r.picture.pixel(x, y), (Rgb{p.red[i], p.green[i], p.blue[i]}));
        }
    }
}

// A file of the given depth with a palette of `colours` entries (entry i = (i, 0, 255 - i))
// and rows given top row first, each padded as the format pads them.
std::vector<uint8_t> bitmapFile(int bits, int width, const std::vector<std::vector<uint8_t>>& rows,
                                int colours)
{
    testing::BitmapFile file;
    file.bits = bits;
    file.width = width;
    file.height = static_cast<int>(rows.size());
    for (int i = 0; i < colours; ++i) {
        file.palette.push_back({static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i)});
    }
    // A 24-bit file has no table and says 0 here. The other depths state their count, which lets a
    // table be shorter than the depth allows, such as 5 colours at 4 bits.
    file.coloursUsed = bits == 24 ? 0 : static_cast<uint32_t>(colours);
    file.pixels = testing::bottomUpRows(bits, width, rows);
    return file.bytes();
}

// The colour bitmapFile puts at palette index i; the two formulas must stay the same.
Rgb entry(int i)
{
    return {static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i)};
}

TEST(BitmapReader, EveryDepthWithOddWidths)
{
    // 1 bit, width 11: 10110000 111xxxxx.
    {
        const BitmapResult r = readBitmap(bitmapFile(1, 11, {{0xB0, 0xE0}, {0x00, 0x20}}, 2));
        ASSERT_TRUE(r.ok) << r.detail;
        EXPECT_EQ(r.picture.pixel(0, 0), entry(1));
        EXPECT_EQ(r.picture.pixel(1, 0), entry(0));
        EXPECT_EQ(r.picture.pixel(10, 0), entry(1));
        // The second row is 00000000 001xxxxx: only x = 10 is set, the last pixel before the
        // unused bits. With x = 9 clear, a shift by one bit is noticed.
        EXPECT_EQ(r.picture.pixel(10, 1), entry(1));
        EXPECT_EQ(r.picture.pixel(9, 1), entry(0));
    }
    // 4 bits, width 3, a table of only 5 colours.
    {
        // The high half of a byte is the left pixel: 0x12 0x40 gives 1, 2, 4, and the last half
        // byte is unused.
        const BitmapResult r = readBitmap(bitmapFile(4, 3, {{0x12, 0x40}}, 5));
        ASSERT_TRUE(r.ok) << r.detail;
        EXPECT_EQ(r.picture.colours, 5);
        EXPECT_EQ(r.picture.pixel(0, 0), entry(1));
        EXPECT_EQ(r.picture.pixel(1, 0), entry(2));
        EXPECT_EQ(r.picture.pixel(2, 0), entry(4));
    }
    // 8 bits, width 5.
    {
        const BitmapResult r =
            readBitmap(bitmapFile(8, 5, {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}}, 256));
        ASSERT_TRUE(r.ok) << r.detail;
        // Index 5 is the last pixel before the 3 padding bytes, and index 6 starts the next row,
        // so a wrong row length shows in one of the two.
        EXPECT_EQ(r.picture.pixel(4, 0), entry(5));
        EXPECT_EQ(r.picture.pixel(0, 1), entry(6));
    }
    // 24 bits, width 2 (rows of 6 bytes padded to 8): blue, green, red.
    {
        const BitmapResult r = readBitmap(bitmapFile(24, 2, {{1, 2, 3, 4, 5, 6}}, 0));
        ASSERT_TRUE(r.ok) << r.detail;
        EXPECT_EQ(r.picture.colours, 0);
        EXPECT_EQ(r.picture.pixel(0, 0), (Rgb{3, 2, 1}));
        EXPECT_EQ(r.picture.pixel(1, 0), (Rgb{6, 5, 4}));
    }
}

// One way to spoil a sound file: spoil changes the bytes in place, and message is the text the
// reader must then give. The name becomes part of the test's name, so it may hold only letters and
// digits.
struct BrokenCase {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> spoil;
    const char* message;
};

class BrokenBitmap : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenBitmap, IsRefused)
{
    // The sound file is 1086 bytes: pixels from offset 1078, 2 rows of 4. The offsets and sizes in
    // the cases below rely on this layout.
    std::vector<uint8_t> file = bitmapFile(8, 4, {{1, 2, 3, 4}, {5, 6, 7, 8}}, 256);
    GetParam().spoil(file);
    const BitmapResult r = readBitmap(file);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, GetParam().message);
    EXPECT_FALSE(r.detail.empty());
}

// Damaged files and sound but unsupported kinds get different messages. Cutting to 40 bytes ends
// inside the 54 bytes of headers, and to 300 inside the colour table; offset 5000 lies past the
// end and 100 before the table's end at 1078. The huge sizes would overflow a 32-bit byte count. A
// negative height means rows stored top-down, and an info header size other than 40 counts as
// unsupported even when it reaches past the end of the file.
INSTANTIATE_TEST_SUITE_P(
    Bitmap, BrokenBitmap,
    ::testing::Values(
        BrokenCase{"Empty", [](auto& f) { f.clear(); }, texts::kBitmapBroken},
        BrokenCase{"HeadersCut", [](auto& f) { f.resize(40); }, texts::kBitmapBroken},
        BrokenCase{"NotBM", [](auto& f) { f[1] = 'A'; }, texts::kBitmapBroken},
        BrokenCase{"PixelsCut", [](auto& f) { f.resize(f.size() - 1); }, texts::kBitmapBroken},
        BrokenCase{"TableCut", [](auto& f) { f.resize(300); }, texts::kBitmapBroken},
        BrokenCase{"OffsetPastTheEnd", [](auto& f) { put32(f, 10, 5000); }, texts::kBitmapBroken},
        BrokenCase{"OffsetInsideTheTable", [](auto& f) { put32(f, 10, 100); },
                   texts::kBitmapBroken},
        BrokenCase{"HugeHeight", [](auto& f) { put32(f, 22, 0x7FFFFFFF); }, texts::kBitmapBroken},
        BrokenCase{"HugeWidth", [](auto& f) { put32(f, 18, 0x7FFFFFFF); }, texts::kBitmapBroken},
        BrokenCase{"ZeroWidth", [](auto& f) { put32(f, 18, 0); }, texts::kBitmapBroken},
        BrokenCase{"TopDown", [](auto& f) { put32(f, 22, static_cast<uint32_t>(-2)); },
                   texts::kBitmapFormatUnsupported},
        BrokenCase{"Compressed", [](auto& f) { put32(f, 30, 1); }, texts::kBitmapFormatUnsupported},
        BrokenCase{"SixteenBits", [](auto& f) { f[28] = 16; }, texts::kBitmapFormatUnsupported},
        BrokenCase{"ThirtyTwoBits", [](auto& f) { f[28] = 32; }, texts::kBitmapFormatUnsupported},
        BrokenCase{"CoreHeader", [](auto& f) { put32(f, 14, 12); },
                   texts::kBitmapFormatUnsupported},
        BrokenCase{"HeaderPastTheEnd", [](auto& f) { put32(f, 14, 0x7FFFFFF0); },
                   texts::kBitmapFormatUnsupported}),
    [](const auto& param) { return param.param.name; });

// A file that cannot be opened is reported through the result, with a message of its own rather
// than the one for a broken bitmap.
TEST(BitmapReader, MissingFile)
{
    const BitmapResult r = readBitmapFile("/nonexistent/kestrix/none.bmp");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, texts::kFileCannotOpen);
}

TEST(BitmapStretch, NearestSourcePixel)
{
    const BitmapResult r = readBitmap(bitmapFile(8, 4, {{1, 2, 3, 4}, {5, 6, 7, 8}}, 256));
    ASSERT_TRUE(r.ok);
    // Enlarged twice: each pixel becomes a 2 x 2 block.
    const std::vector<Rgb> big = stretchBitmap(r.picture, 8, 4);
    EXPECT_EQ(big[0], entry(1));
    EXPECT_EQ(big[1], entry(1));
    EXPECT_EQ(big[2], entry(2));
    // Row 1, column 7 of the enlarged picture still comes from source row 0, column 3; index 16
    // starts row 2, the first taken from source row 1.
    EXPECT_EQ(big[8 + 7], entry(4));
    EXPECT_EQ(big[16], entry(5));
    // Halved: the second of each pair is kept.
    const std::vector<Rgb> small = stretchBitmap(r.picture, 2, 1);
    // Source columns 1 and 3 of source row 1 remain, so the second of each pair is kept downwards
    // as well as across.
    EXPECT_EQ(small, (std::vector<Rgb>{entry(6), entry(8)}));
}

TEST(BitmapStretch, TwoColourPictureKeepsWhiteOnBlack)
{
    // 1 bit, 8 x 1, black and white, white only at x = 2: halving drops it in a colour
    // picture, but in a two-colour picture it is ORed into the pixel kept.
    std::vector<uint8_t> file = bitmapFile(1, 8, {{0x20}}, 2);
    // The colour table starts at offset 54 with 4 bytes an entry. Entry 0 becomes black and entry
    // 1 white in place of the colours from bitmapFile; the fourth byte of each is left alone.
    file[54] = file[55] = file[56] = 0;
    file[58] = file[59] = file[60] = 255;
    const BitmapResult r = readBitmap(file);
    ASSERT_TRUE(r.ok);
    // Halving keeps x = 1, 3, 5 and 7. The white at x = 2 is joined to x = 3, which is output
    // pixel 1.
    EXPECT_EQ(stretchBitmap(r.picture, 4, 1),
              (std::vector<Rgb>{{0, 0, 0}, {255, 255, 255}, {0, 0, 0}, {0, 0, 0}}));
}

// Both loads use the same image and tables, in this order: the second must replace the pixels of
// the first, while the default palette built at the start shows through wherever the second
// picture brings no colour.
TEST(BitmapLoad, PaletteAndIndices)
{
    RenderImage image;
    PaletteTables tables;
    BuildDefaultPalette(tables, image);
    // A 24-bit picture keeps the palette and is shown in its nearest colours.
    const BitmapResult rgb = readBitmap(bitmapFile(24, 2, {{0, 0, 255, 0, 255, 0}}, 0));
    ASSERT_TRUE(rgb.ok);
    // The two source pixels, red and green, are stretched to 4 x 3, so columns 0 and 1 are red and
    // 2 and 3 green. The pixels held are palette indices, not colours.
    loadBitmapPicture(rgb.picture, 4, 3, image, tables);
    EXPECT_TRUE(image.held);
    EXPECT_EQ(image.imageWidth, 4);
    EXPECT_EQ(image.imageHeight, 3);
    ASSERT_EQ(image.pixels.size(), 12u);
    EXPECT_EQ(image.pixels[0], 95);   // red 255
    EXPECT_EQ(image.pixels[3], 159);  // green 255
    EXPECT_EQ(image.paletteRed[95], 255);

    // A 4-bit picture brings its 16 colours; the rest of the palette stays.
    const BitmapResult four = readBitmap(bitmapFile(4, 2, {{0x3F}}, 16));
    ASSERT_TRUE(four.ok);
    loadBitmapPicture(four.picture, 2, 1, image, tables);
    // The indices 3 and 15 are kept as they are in the file, because the picture's own colours now
    // stand at entries 0 to 15.
    EXPECT_EQ(image.pixels, (std::vector<uint8_t>{3, 15}));
    EXPECT_EQ(image.paletteRed[15], 15);
    EXPECT_EQ(image.paletteBlue[15], 240);
    // The colours have to reach the optimised palette in the tables as well as the image's
    // palette.
    EXPECT_EQ(tables.optimisedRed[3], 3);
    // Entry 95 lies beyond the 16 colours brought in and still holds the default red.
    EXPECT_EQ(image.paletteRed[95], 255);
}

}  // namespace
}  // namespace kestrix
