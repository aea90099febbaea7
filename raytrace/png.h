#pragma once

// PNG files of a picture in palette indices: 8 bits per pixel with its 256-colour palette, the
// image data in stored (uncompressed) deflate blocks.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrix {

// The file of a width x height picture of palette indices, top row first.
std::vector<uint8_t> writePng8(int width, int height, const std::vector<uint8_t>& indices,
                               const uint8_t red[256], const uint8_t green[256],
                               const uint8_t blue[256]);

// The checksums the format uses: CRC-32 of the chunks, Adler-32 of the zlib stream.
uint32_t crc32(const uint8_t* bytes, size_t count, uint32_t crc = 0);
uint32_t adler32(const uint8_t* bytes, size_t count);

}  // namespace kestrix
