#pragma once

// PNG files as other programs write them, through libpng: deflate with its adaptive row
// filters, and an sRGB chunk, since the colours are meant for a screen as they are.

#include <cstdint>
#include <vector>

namespace kestrix {

// The file of a width x height picture of 8-bit red, green and blue bytes, top row first;
// empty when it cannot be made (a size of 0, too few bytes, no memory).
std::vector<uint8_t> writePngRgb(int width, int height, const std::vector<uint8_t>& rgb);

}  // namespace kestrix
