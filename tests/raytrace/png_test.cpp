/*
 * Checks the PNG writer by taking its output apart again: the file is split into chunks, the
 * stored zlib blocks are joined, and the result is compared with the picture that went in. The
 * checksum functions are first tested against fixed values, because the walk through the file then
 * uses them as its own reference. The reader here handles stored blocks only and does not
 * decompress.
 */
#include "raytrace/png.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace kestrix {
namespace {

// Reads four bytes, highest first, as PNG lengths and CRCs and the closing Adler-32 are stored.
// The caller must make sure that at + 3 lies inside the vector, since nothing is checked here.
uint32_t be32(const std::vector<uint8_t>& b, size_t at)
{
    // The casts come before the shifts because a byte of 0x80 or more, promoted to int and shifted
    // by 24, would not fit a signed int.
    return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
           static_cast<uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

TEST(Png, ChecksumsOfKnownInputs)
{
    const std::string digits = "123456789";
    EXPECT_EQ(crc32(reinterpret_cast<const uint8_t*>(digits.data()), digits.size()), 0xCBF43926u);
    const std::string word = "Wikipedia";
    EXPECT_EQ(adler32(reinterpret_cast<const uint8_t*>(word.data()), word.size()), 0x11E60398u);
}

// Walks the chunks, checking each CRC, and takes the image data out of its stored blocks.
TEST(Png, ChunksAndStoredImageData)
{
    // Wide enough that the rows need two stored blocks.
    const int w = 300;
    // Each row takes w + 1 bytes with its filter byte, so the raw data is 230 * 301 = 69230 bytes;
    // a stored block holds at most 65535.
    const int h = 230;
    std::vector<uint8_t> indices(static_cast<size_t>(w * h));
    for (size_t i = 0; i < indices.size(); ++i) {
        // From one row to the next the values shift by 300 * 7 + 1 = 2101, which is 53 modulo 256,
        // so a swapped or repeated neighbouring row would show.
        indices[i] = static_cast<uint8_t>(i * 7 + i / 300);
    }
    uint8_t red[256], green[256], blue[256];
    for (int i = 0; i < 256; ++i) {
        red[i] = static_cast<uint8_t>(i);
        green[i] = static_cast<uint8_t>(255 - i);
        blue[i] = static_cast<uint8_t>(i / 2);
    }
    const std::vector<uint8_t> file = writePng8(w, h, indices, red, green, blue);
    ASSERT_EQ(std::memcmp(file.data(), "\x89PNG\r\n\x1a\n", 8), 0);

    std::vector<std::string> types;
    std::vector<uint8_t> zlib;
    size_t at = 8;
    // A chunk is 12 bytes plus its data: length, type and CRC of four bytes each. The length
    // counts the data alone.
    while (at + 12 <= file.size()) {
        const uint32_t length = be32(file, at);
        ASSERT_LE(at + 12 + length, file.size());
        const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               file.begin() + static_cast<std::ptrdiff_t>(at + 8));
        // The CRC covers the type and the data but not the length field, hence the start at + 4
        // and the size length + 4.
        EXPECT_EQ(crc32(file.data() + at + 4, length + 4), be32(file, at + 8 + length)) << type;
        types.push_back(type);
        if (type == "IHDR") {
            EXPECT_EQ(be32(file, at + 8), 300u);
            EXPECT_EQ(be32(file, at + 12), 230u);
            EXPECT_EQ(file[at + 16], 8);  // bits
            EXPECT_EQ(file[at + 17], 3);  // indexed colour
        } else if (type == "PLTE") {
            ASSERT_EQ(length, 768u);
            EXPECT_EQ(file[at + 8 + 3 * 200], 200);
            EXPECT_EQ(file[at + 8 + 3 * 200 + 1], 55);
            EXPECT_EQ(file[at + 8 + 3 * 200 + 2], 100);
        } else if (type == "IDAT") {
            zlib.insert(zlib.end(), file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                        file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        }
        at += 12 + length;
    }
    // Nothing may follow the last chunk, and the list of types also demands a single IDAT.
    EXPECT_EQ(at, file.size());
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}));

    // zlib header, then stored blocks whose lengths and complements agree.
    ASSERT_GE(zlib.size(), 6u);
    EXPECT_EQ((zlib[0] * 256 + zlib[1]) % 31, 0);
    std::vector<uint8_t> raw;
    size_t p = 2;
    int blocks = 0;
    bool last = false;
    while (!last) {
        ASSERT_LE(p + 5, zlib.size());
        last = (zlib[p] & 1) != 0;
        EXPECT_EQ(zlib[p] >> 1, 0);  // stored
        // Block lengths are stored low byte first, unlike the chunk lengths that be32 reads.
        const unsigned size = zlib[p + 1] | zlib[p + 2] << 8;
        const unsigned check = zlib[p + 3] | zlib[p + 4] << 8;
        EXPECT_EQ(size ^ 0xFFFFu, check);
        raw.insert(raw.end(), zlib.begin() + static_cast<std::ptrdiff_t>(p + 5),
                   zlib.begin() + static_cast<std::ptrdiff_t>(p + 5 + size));
        p += 5 + size;
        ++blocks;
    }
    EXPECT_EQ(blocks, 2);
    ASSERT_EQ(raw.size(), static_cast<size_t>(h * (w + 1)));
    // After the last block p stands on the Adler-32, which is taken over the unpacked rows, filter
    // bytes included.
    EXPECT_EQ(be32(zlib, p), adler32(raw.data(), raw.size()));
    for (int y = 0; y < h; ++y) {
        ASSERT_EQ(raw[static_cast<size_t>(y * (w + 1))], 0) << "filter of row " << y;
        for (int x = 0; x < w; ++x) {
            ASSERT_EQ(raw[static_cast<size_t>(y * (w + 1) + 1 + x)],
                      indices[static_cast<size_t>(y * w + x)]);
        }
    }
}

}  // namespace
}  // namespace kestrix
