#pragma once

// Bitmap files built field by field, for the tests of the readers, and true-colour pictures
// written as bitmap files, for showing what a test saw.

#include "testfiles.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace kestrix::testing {

struct PaletteEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// An uncompressed bitmap file: the 14-byte file header, the 40-byte information header, the
// colour table right after them, then the pixel bytes exactly as given.
struct BitmapFile {
    int bits = 8;
    int width = 0;
    int height = 0;
    std::vector<PaletteEntry> palette;
    // The header's count of colours used (0: as many as the depth has).
    uint32_t coloursUsed = 0;
    std::vector<uint8_t> pixels;

    std::vector<uint8_t> bytes() const
    {
        std::vector<uint8_t> b(54 + 4 * palette.size(), 0);
        b[0] = 'B';
        b[1] = 'M';
        put32(b, 10, static_cast<uint32_t>(b.size()));
        put32(b, 14, 40);
        put32(b, 18, static_cast<uint32_t>(width));
        put32(b, 22, static_cast<uint32_t>(height));
        b[26] = 1;
        b[28] = static_cast<uint8_t>(bits);
        put32(b, 46, coloursUsed);
        for (size_t i = 0; i < palette.size(); ++i) {
            b[54 + 4 * i] = palette[i].blue;
            b[54 + 4 * i + 1] = palette[i].green;
            b[54 + 4 * i + 2] = palette[i].red;
        }
        b.insert(b.end(), pixels.begin(), pixels.end());
        put32(b, 2, static_cast<uint32_t>(b.size()));
        return b;
    }
};

// Rows given top row first, laid out as a bitmap file stores them: bottom row first, each
// padded with zeros to a multiple of four bytes.
inline std::vector<uint8_t> bottomUpRows(int bits, int width,
                                         const std::vector<std::vector<uint8_t>>& rows)
{
    const size_t rowSize = (static_cast<size_t>(width) * static_cast<size_t>(bits) + 31) / 32 * 4;
    std::vector<uint8_t> out;
    for (size_t y = rows.size(); y-- > 0;) {
        std::vector<uint8_t> row = rows[y];
        row.resize(rowSize, 0);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// A true-colour picture, row by row from the top left.
struct TruePicture {
    int width = 0;
    int height = 0;
    std::vector<PaletteEntry> pixels;

    const PaletteEntry& at(int x, int y) const
    {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// The picture as a 24-bit bitmap file, for looking at with any viewer.
inline void writeTrueColourBitmap(const std::filesystem::path& path, const TruePicture& picture)
{
    std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const PaletteEntry& p = picture.at(x, y);
            rows[static_cast<size_t>(y)].insert(rows[static_cast<size_t>(y)].end(),
                                                {p.blue, p.green, p.red});
        }
    }
    BitmapFile file;
    file.bits = 24;
    file.width = picture.width;
    file.height = picture.height;
    file.pixels = bottomUpRows(24, picture.width, rows);
    writeBytes(path, file.bytes());
}

// The expected picture in dim grey with every pixel that `differs` marks in bright magenta.
inline TruePicture differencePicture(const TruePicture& expected, const std::vector<bool>& differs)
{
    TruePicture out = expected;
    for (size_t i = 0; i < out.pixels.size(); ++i) {
        PaletteEntry& p = out.pixels[i];
        if (i < differs.size() && differs[i]) {
            p = {255, 0, 255};
        } else {
            const auto grey = static_cast<uint8_t>((p.red + p.green + p.blue) / 6);
            p = {grey, grey, grey};
        }
    }
    return out;
}

}  // namespace kestrix::testing
