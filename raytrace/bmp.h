#pragma once

// Bitmap files: the 8-bit palette file the program writes, and the 1-, 4-, 8- and 24-bit
// uncompressed bottom-up files it reads, stretched onto the picture plane.

#include "raytrace/palette.h"
#include "raytrace/renderimage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kestrix {

// The file of a width x height picture of palette indices (top row first) with a 256-entry
// palette: 8 bits per pixel, rows bottom-up and padded to 4 bytes.
std::vector<uint8_t> writeBitmap8(int width, int height, const std::vector<uint8_t>& indices,
                                  const uint8_t red[256], const uint8_t green[256],
                                  const uint8_t blue[256]);

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

// A bitmap as read: its colour table and its stored rows, kept as the file holds them.
struct BitmapPicture {
    int32_t width = 0;
    int32_t height = 0;
    int bitCount = 0;
    // Entries of the colour table; 0 for 24 bits.
    int colours = 0;
    Rgb palette[256];
    // height rows of rowSize bytes, the bottom row first.
    std::vector<uint8_t> rows;
    size_t rowSize = 0;

    // The colour of pixel (x, y), y counted from the top.
    Rgb pixel(int32_t x, int32_t y) const;
};

struct BitmapResult {
    bool ok = false;
    // The message for the user when not ok, and a short English reason.
    std::string message;
    std::string detail;
    BitmapPicture picture;
};

// Reads a bitmap file's bytes. Anything but an uncompressed bottom-up file of 1, 4, 8 or 24
// bits whose header sizes and offsets fit the file is refused.
BitmapResult readBitmap(const std::vector<uint8_t>& bytes);
// Reads the file at path (the message is texts::kFileCannotOpen when it cannot be opened).
BitmapResult readBitmapFile(const std::string& path);

// The picture stretched onto width x height pixels, top row first: each pixel takes the
// nearest source pixel; a two-colour picture that shrinks ORs the pixels it drops into the
// ones it keeps, so thin white lines on black survive.
std::vector<Rgb> stretchBitmap(const BitmapPicture& picture, int width, int height);

// Makes the picture the held picture: stretched onto the picture plane, its colour table as
// the palette (a 24-bit picture keeps the current palette), every pixel the nearest index.
void loadBitmapPicture(const BitmapPicture& picture, int referenceWidth, int referenceHeight,
                       RenderImage& image, PaletteTables& tables);

}  // namespace kestrix
