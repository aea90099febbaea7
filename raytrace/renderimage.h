#pragma once

// The picture that the perspective view shows: a rendered or loaded image in palette indices,
// with its 256-colour palette.

#include <cstdint>
#include <vector>

namespace kestrix {

struct RenderImage {
    // memoryDC of the program: false when no picture exists.
    bool held = false;
    int16_t imageWidth = 0;
    int16_t imageHeight = 0;
    // imageWidth x imageHeight palette indices, top row first.
    std::vector<uint8_t> pixels;
    // While a render runs (held still false): how many rows of pixels are finished.
    int32_t rowsShown = 0;
    uint8_t paletteRed[256] = {};
    uint8_t paletteGreen[256] = {};
    uint8_t paletteBlue[256] = {};
};

// Discards the picture (memoryDC becomes 0).
void releasePicture(RenderImage& image);

}  // namespace kestrix
