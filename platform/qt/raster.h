#pragma once

// Pixel rasterisation of the device context's primitives on a 32-bit RGB buffer, the way
// the program expects them: a line leaves out its last pixel, rectangles and polygon fills
// leave out their right and bottom edges, every pixel of one primitive is touched once, and
// the XOR mode flips the pen's bits so drawing the same thing twice restores the pixels.

#include "platform/surface.h"

#include <cstdint>

namespace kestrix::ws::qt {

// A view of 0xffRRGGBB pixels, `stride` pixels per row.
struct PixelBuffer {
    uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

inline uint32_t packRgb(Colour c)
{
    return (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | uint32_t{c.blue};
}
inline Colour unpackRgb(uint32_t p)
{
    return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)};
}

class Rasterizer {
public:
    Rasterizer(PixelBuffer buffer, int rop) : buffer_(buffer), rop_(rop) {}

    // One pixel in device coordinates; outside the buffer nothing happens.
    void plot(int64_t x, int64_t y, uint32_t rgb);
    // The segment from a to b without b. A dotted pen draws its gaps in the background colour
    // (white); `styleStep` carries the dot pattern from segment to segment of one polyline.
    void line(Point a, Point b, uint32_t rgb, PenStyle style, int& styleStep);
    // The inside of the polygon (device vertices), by the alternate or the winding rule.
    void fillPolygon(const Point* points, int count, int fillMode, uint32_t rgb);
    // The pixels [left, right) x [top, bottom).
    void fillRect(int64_t left, int64_t top, int64_t right, int64_t bottom, uint32_t rgb);

private:
    PixelBuffer buffer_;
    int rop_;
};

}  // namespace kestrix::ws::qt
