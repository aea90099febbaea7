/*
 * Builds the bytes of an 8-bit palette bitmap, and turns bitmap bytes into a picture the renderer
 * can hold. On the way in, the header is checked before any row is copied, and the rows then stay
 * packed as stored; colours are decoded when the picture is stretched. Loading finally maps each
 * stretched colour to a palette index. The pixel decoder tests no bounds, so it relies on the size
 * checks made during reading and on coordinates inside the picture.
 */
#include "raytrace/bmp.h"

#include "resources/texts.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace kestrix {

namespace {

// Stores the low 16 bits, low byte first, and drops the rest: 1078 (0x0436) becomes 0x36, 0x04.
// The buffer must already reach at + 1, since nothing is appended.
void put16(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

uint32_t get16(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8);
}

uint32_t get32(const std::vector<uint8_t>& b, size_t at)
{
    return get16(b, at) | (get16(b, at + 2) << 16);
}

BitmapResult refuse(const char* message, const char* detail)
{
    BitmapResult r;
    r.message = message;
    r.detail = detail;
    return r;
}

}  // namespace

std::vector<uint8_t> writeBitmap8(int width, int height, const std::vector<uint8_t>& indices,
                                  const uint8_t red[256], const uint8_t green[256],
                                  const uint8_t blue[256])
{
    const size_t w = static_cast<size_t>(std::max(width, 0));
    const size_t h = static_cast<size_t>(std::max(height, 0));
    const size_t rowSize = (w + 3) / 4 * 4;
    // 1078 is 54 header bytes plus 256 palette entries of 4 bytes. The zero fill also supplies the
    // row padding and the fourth byte of each palette entry, which are not written later.
    std::vector<uint8_t> b(1078 + rowSize * h, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<uint32_t>(b.size()));
    put32(b, 10, 1078);
    put32(b, 14, 40);
    put32(b, 18, static_cast<uint32_t>(w));
    put32(b, 22, static_cast<uint32_t>(h));
    put16(b, 26, 1);
    put16(b, 28, 8);
    put32(b, 30, 0);
    put32(b, 34, static_cast<uint32_t>(rowSize * h));
    put32(b, 38, 1968);
    put32(b, 42, 1968);
    put32(b, 46, 256);
    put32(b, 50, 256);
    for (int i = 0; i < 256; ++i) {
        b[54 + 4 * i] = blue[i];
        b[54 + 4 * i + 1] = green[i];
        b[54 + 4 * i + 2] = red[i];
    }
    for (size_t y = 0; y < h; ++y) {
        // The file starts with the bottom row, so with h = 3 the first file row comes from 2 * w.
        // A row that indices does not fully hold is left at index 0.
        const size_t from = (h - 1 - y) * w;
        if (from + w <= indices.size()) {
            std::copy_n(indices.begin() + static_cast<std::ptrdiff_t>(from), w,
                        b.begin() + static_cast<std::ptrdiff_t>(1078 + y * rowSize));
        }
    }
    return b;
}

Rgb BitmapPicture::pixel(int32_t x, int32_t y) const
{
    const size_t row = static_cast<size_t>(height - 1 - y);
    const uint8_t* line = rows.data() + row * rowSize;
    const size_t col = static_cast<size_t>(x);
    switch (bitCount) {
        case 1:
            // The leftmost pixel is in the highest bit: x = 10 reads byte 1 shifted right by 5.
            return palette[(line[col / 8] >> (7 - col % 8)) & 1];
        case 4:
            return palette[(line[col / 2] >> (col % 2 == 0 ? 4 : 0)) & 0x0F];
        case 8:
            return palette[line[col]];
        default:
            return {line[3 * col + 2], line[3 * col + 1], line[3 * col]};
    }
}

BitmapResult readBitmap(const std::vector<uint8_t>& bytes)
{
    const uint64_t size = bytes.size();
    // 54 bytes cover the 14-byte file header and the 40-byte information header, so every fixed
    // offset read below is in range.
    if (size < 54 || bytes[0] != 'B' || bytes[1] != 'M') {
        return refuse(texts::kBitmapBroken, "not a bitmap file");
    }
    const uint64_t offBits = get32(bytes, 10);
    const uint64_t headerSize = get32(bytes, 14);
    const int32_t width = static_cast<int32_t>(get32(bytes, 18));
    const int32_t height = static_cast<int32_t>(get32(bytes, 22));
    const int bitCount = static_cast<int>(get16(bytes, 28));
    const uint32_t compression = get32(bytes, 30);
    const uint32_t coloursUsed = get32(bytes, 46);
    if (headerSize < 40 || 14 + headerSize > size) {
        return refuse(texts::kBitmapFormatUnsupported, "unsupported information header");
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) {
        return refuse(texts::kBitmapFormatUnsupported, "unsupported bits per pixel");
    }
    if (compression != 0) {
        return refuse(texts::kBitmapFormatUnsupported, "compressed bitmaps are not read");
    }
    if (height < 0) {
        return refuse(texts::kBitmapFormatUnsupported, "top-down bitmaps are not read");
    }
    if (width <= 0 || height == 0) {
        return refuse(texts::kBitmapBroken, "empty picture");
    }
    int colours = 0;
    if (bitCount != 24) {
        colours = 1 << bitCount;
        // A count of 0 or one too large means the full table, so colours never exceeds the 256
        // entries of palette. With 4 bits, 10 gives 10 entries, while 0 and 20 both give 16.
        if (coloursUsed != 0 && coloursUsed < static_cast<uint32_t>(colours)) {
            colours = static_cast<int>(coloursUsed);
        }
    }
    const uint64_t tableAt = 14 + headerSize;
    const uint64_t tableEnd = tableAt + 4 * static_cast<uint64_t>(colours);
    // Pads each row to whole 32-bit words: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 = 8
    // words, 32 bytes.
    const uint64_t rowSize = (static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4;
    const uint64_t pixelBytes = rowSize * static_cast<uint64_t>(height);
    // offBits > size is tested before size - offBits is formed, because the unsigned difference
    // would otherwise wrap to a huge number and let the test pass.
    if (tableEnd > size || offBits < tableEnd || offBits > size || pixelBytes > size - offBits) {
        return refuse(texts::kBitmapBroken, "sizes or offsets do not fit the file");
    }

    BitmapResult r;
    r.ok = true;
    BitmapPicture& p = r.picture;
    p.width = width;
    p.height = height;
    p.bitCount = bitCount;
    p.colours = colours;
    // Entries beyond colours keep their default black, which is what a pixel with such an index
    // shows.
    for (int i = 0; i < colours; ++i) {
        const size_t at = static_cast<size_t>(tableAt) + 4 * static_cast<size_t>(i);
        p.palette[i] = {bytes[at + 2], bytes[at + 1], bytes[at]};
    }
    p.rowSize = static_cast<size_t>(rowSize);
    p.rows.assign(bytes.begin() + static_cast<std::ptrdiff_t>(offBits),
                  bytes.begin() + static_cast<std::ptrdiff_t>(offBits + pixelBytes));
    return r;
}

BitmapResult readBitmapFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return refuse(texts::kFileCannotOpen, "cannot open the file");
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    return readBitmap(bytes);
}

namespace {

// The source range a destination pixel takes along one axis: the nearest source pixel, or,
// when it shrinks and `block` is asked for, every source pixel that falls on it.
void sourceRange(int64_t d, int64_t destination, int64_t source, bool block, int64_t& first,
                 int64_t& last)
{
    if (block && source > destination) {
        // Shrinking 10 pixels to 4 gives the ranges 0-1, 2-4, 5-6 and 7-9: each begins where the
        // one before it ended, so no source pixel is skipped or taken twice.
        first = d * source / destination;
        last = std::max(first, (d + 1) * source / destination - 1);
        return;
    }
    // Samples at the middle of the destination pixel: 10 to 4 takes 1, 3, 6 and 8, and 2 to 4
    // takes 0, 0, 1 and 1.
    first = last = (2 * d + 1) * source / (2 * destination);
}

}  // namespace

std::vector<Rgb> stretchBitmap(const BitmapPicture& picture, int width, int height)
{
    std::vector<Rgb> out;
    if (width <= 0 || height <= 0 || picture.width <= 0 || picture.height <= 0) {
        return out;
    }
    out.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    const bool orDropped = picture.colours == 2;
    for (int y = 0; y < height; ++y) {
        int64_t y0 = 0;
        int64_t y1 = 0;
        sourceRange(y, height, picture.height, orDropped, y0, y1);
        for (int x = 0; x < width; ++x) {
            int64_t x0 = 0;
            int64_t x1 = 0;
            sourceRange(x, width, picture.width, orDropped, x0, x1);
            // Starts black, so a range of a single pixel gives just that pixel's colour. ORing two
            // colours can give one that is in neither palette entry; loading then settles it by
            // the nearest index.
            Rgb c;
            for (int64_t sy = y0; sy <= y1; ++sy) {
                for (int64_t sx = x0; sx <= x1; ++sx) {
                    const Rgb s = picture.pixel(static_cast<int32_t>(sx), static_cast<int32_t>(sy));
                    c.red |= s.red;
                    c.green |= s.green;
                    c.blue |= s.blue;
                }
            }
            out[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = c;
        }
    }
    return out;
}

void loadBitmapPicture(const BitmapPicture& picture, int referenceWidth, int referenceHeight,
                       RenderImage& image, PaletteTables& tables)
{
    int count = 256;
    // Only the first count entries are replaced, in the image and the tables alike. A 24-bit
    // picture has no table, so its colours are matched with a count of 256 against the current
    // palette.
    if (picture.colours > 0) {
        count = picture.colours;
        for (int i = 0; i < count; ++i) {
            image.paletteRed[i] = picture.palette[i].red;
            image.paletteGreen[i] = picture.palette[i].green;
            image.paletteBlue[i] = picture.palette[i].blue;
            tables.optimisedRed[i] = picture.palette[i].red;
            tables.optimisedGreen[i] = picture.palette[i].green;
            tables.optimisedBlue[i] = picture.palette[i].blue;
        }
        tables.optimisedCount = static_cast<int16_t>(count);
    }
    // A reference size of zero or less yields no pixels, and that size is clamped to 0 below, yet
    // the image still counts as held.
    const std::vector<Rgb> stretched = stretchBitmap(picture, referenceWidth, referenceHeight);
    image.pixels.resize(stretched.size());
    for (size_t i = 0; i < stretched.size(); ++i) {
        const Rgb c = stretched[i];
        image.pixels[i] = GetNearestPaletteIndex(image.paletteRed, image.paletteGreen,
                                                 image.paletteBlue, count, c.red, c.green, c.blue);
    }
    image.imageWidth = static_cast<int16_t>(std::max(referenceWidth, 0));
    image.imageHeight = static_cast<int16_t>(std::max(referenceHeight, 0));
    image.held = true;
}

}  // namespace kestrix
