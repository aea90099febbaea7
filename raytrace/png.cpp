/*
 * Builds an indexed-colour PNG in memory without a compressor. The picture becomes rows with a
 * leading filter byte, which are wrapped in stored deflate blocks inside a zlib stream and then in
 * chunks, each closed by its CRC. Header, palette, data and end chunk must be appended in this
 * order.
 */
#include "raytrace/png.h"

#include <algorithm>
#include <array>

namespace kestrix {

namespace {

// The remainder of each byte value for the bit-reversed CRC-32 polynomial, so that crc32() can
// take a byte per step instead of a bit.
std::array<uint32_t, 256> crcTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

// Most significant byte first, as PNG's numbers and the Adler-32 at the end of a zlib stream are
// stored.
void put32(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// Length, type, data, and the CRC of type and data.
void chunk(std::vector<uint8_t>& out, const char type[5], const std::vector<uint8_t>& data)
{
    put32(out, static_cast<uint32_t>(data.size()));
    // Taken after the length, which the CRC doesn't cover.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc32(out.data() + start, out.size() - start));
}

}  // namespace

// Passing an earlier result as `crc` continues it, since the inversion on entry undoes the one on
// return: the CRC of A followed by B is crc32(B, nB, crc32(A, nA)).
uint32_t crc32(const uint8_t* bytes, size_t count, uint32_t crc)
{
    static const std::array<uint32_t, 256> table = crcTable();
    uint32_t c = crc ^ 0xFFFFFFFFu;
    for (size_t i = 0; i < count; ++i) {
        c = table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

uint32_t adler32(const uint8_t* bytes, size_t count)
{
    uint32_t a = 1;
    uint32_t b = 0;
    for (size_t i = 0; i < count; ++i) {
        // Reducing at every step keeps both sums below 65521, so each fits its 16 bits. The single
        // byte 97 gives a = b = 98, or 0x00620062; no bytes give 1.
        a = (a + bytes[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

std::vector<uint8_t> writePng8(int width, int height, const std::vector<uint8_t>& indices,
                               const uint8_t red[256], const uint8_t green[256],
                               const uint8_t blue[256])
{
    const size_t w = static_cast<size_t>(std::max(width, 0));
    const size_t h = static_cast<size_t>(std::max(height, 0));
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(w));
    put32(header, static_cast<uint32_t>(h));
    // 8 bits, indexed colour, deflate, adaptive filtering, no interlace.
    header.insert(header.end(), {8, 3, 0, 0, 0});
    chunk(out, "IHDR", header);

    std::vector<uint8_t> palette;
    for (int i = 0; i < 256; ++i) {
        palette.insert(palette.end(), {red[i], green[i], blue[i]});
    }
    chunk(out, "PLTE", palette);

    // Every row starts with filter type 0; missing indices read as 0.
    std::vector<uint8_t> raw;
    raw.reserve(h * (w + 1));
    for (size_t y = 0; y < h; ++y) {
        raw.push_back(0);
        for (size_t x = 0; x < w; ++x) {
            const size_t at = y * w + x;
            raw.push_back(at < indices.size() ? indices[at] : 0);
        }
    }
    // A zlib stream of stored blocks of at most 65535 bytes.
    std::vector<uint8_t> data = {0x78, 0x01};
    size_t at = 0;
    // Runs at least once, so an empty picture still gets its final block. 70000 bytes make a block
    // of 65535 and a last one of 4465.
    do {
        const size_t size = std::min<size_t>(raw.size() - at, 65535);
        const bool last = at + size == raw.size();
        data.push_back(last ? 1 : 0);
        // Deflate wants the size low byte first, unlike put32(), and then its complement as a
        // check.
        data.push_back(static_cast<uint8_t>(size));
        data.push_back(static_cast<uint8_t>(size >> 8));
        data.push_back(static_cast<uint8_t>(~size));
        data.push_back(static_cast<uint8_t>(~size >> 8));
        data.insert(data.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                    raw.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    } while (at < raw.size());
    // The checksum covers the rows themselves, not the block headers between them.
    put32(data, adler32(raw.data(), raw.size()));
    chunk(out, "IDAT", data);
    chunk(out, "IEND", {});
    return out;
}

}  // namespace kestrix
