// The PNG writer: libpng's own reader gives the pixels back, the file says its colours are
// sRGB, and a picture with runs of one colour is compressed.

#include "exchange/png.h"

#include <png.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace kestrix {
namespace {

uint32_t be32(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
           static_cast<uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

// The chunk types of the file in order, walked by their lengths.
std::vector<std::string> chunksOf(const std::vector<uint8_t>& file)
{
    std::vector<std::string> types;
    for (size_t at = 8; at + 12 <= file.size(); at += 12 + be32(file, at))
        types.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           file.begin() + static_cast<std::ptrdiff_t>(at + 8));
    return types;
}

// A sky of one blue over a ground of two greens in stripes, with a red square.
std::vector<uint8_t> scene(int w, int h)
{
    std::vector<uint8_t> rgb;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (x > 40 && x < 60 && y > 40 && y < 60)
                rgb.insert(rgb.end(), {230, 20, 20});
            else if (y < h / 2)
                rgb.insert(rgb.end(), {90, 140, 250});
            else
                rgb.insert(rgb.end(), {20, static_cast<uint8_t>(x % 8 < 4 ? 160 : 120), 30});
        }
    }
    return rgb;
}

TEST(Png, ReadsBackAsWrittenWithItsColourSpace)
{
    const int w = 301;
    const int h = 113;
    const std::vector<uint8_t> rgb = scene(w, h);
    const std::vector<uint8_t> file = writePngRgb(w, h, rgb);
    ASSERT_GE(file.size(), 8u);
    ASSERT_EQ(std::memcmp(file.data(), "\x89PNG\r\n\x1a\n", 8), 0);
    const std::vector<std::string> chunks = chunksOf(file);
    ASSERT_GE(chunks.size(), 4u);
    EXPECT_EQ(chunks.front(), "IHDR");
    EXPECT_EQ(chunks[1], "sRGB");
    EXPECT_EQ(chunks.back(), "IEND");

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_memory(&image, file.data(), file.size()), 0)
        << image.message;
    EXPECT_EQ(image.width, static_cast<png_uint_32>(w));
    EXPECT_EQ(image.height, static_cast<png_uint_32>(h));
    EXPECT_EQ(image.format, static_cast<png_uint_32>(PNG_FORMAT_RGB));
    EXPECT_EQ(image.flags & PNG_IMAGE_FLAG_COLORSPACE_NOT_sRGB, 0u);
    std::vector<uint8_t> read(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, read.data(), 0, nullptr), 0) << image.message;
    EXPECT_EQ(read, rgb);
    // Deflated: far below the raw bytes.
    EXPECT_LT(file.size(), rgb.size() / 20);
}

TEST(Png, NothingForAPictureItCannotHold)
{
    EXPECT_TRUE(writePngRgb(0, 5, {}).empty());
    EXPECT_TRUE(writePngRgb(4, 4, std::vector<uint8_t>(47, 0)).empty());
    EXPECT_FALSE(writePngRgb(4, 4, std::vector<uint8_t>(48, 0)).empty());
}

}  // namespace
}  // namespace kestrix
