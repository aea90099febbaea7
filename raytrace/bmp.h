#pragma once

// Bitmap files: the 8-bit palette file the program writes, the 1-, 4-, 8- and 24-bit
// uncompressed bottom-up files it reads, stretched onto the picture plane, and the pictures of
// every common kind that a mapping reads, converted to its 8-bit form.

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
// Reads the file at path (the message is texts::kFileCannotOpen when it cannot be opened or
// is not a regular file, texts::kBitmapTooLarge above kMaxPictureFileBytes).
BitmapResult readBitmapFile(const std::string& path);

// Reads a bitmap of any common kind: besides those readBitmap reads, 16 and 32 bits (with or
// without colour masks), 4- and 8-bit run-length compression and rows stored top-down. The
// picture comes back in one of readBitmap's forms (1, 4, 8 or 24 bits, bottom-up, its rows
// padded to 4 bytes), the colours as they were.
BitmapResult readAnyBitmap(const std::vector<uint8_t>& bytes);

// The largest picture file read: larger than any picture a mapping can use well, far below
// what a hostile file could make the reader hold.
inline constexpr size_t kMaxPictureFileBytes = size_t{16} << 20;

// The whole regular file at path, at most maxBytes of it. A directory, a FIFO or a device is
// never opened for reading; NotRegular is told apart so that the message can say it.
enum class FileRead { Read, CannotOpen, NotRegular, TooLarge };
FileRead readRegularFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes);

// A picture as the mapping reads it: the texels are read from `bytes` at the offsets of the
// 4- and 8-bit form (raytrace/texture.h). A file of that form, bottom-up and uncompressed, is
// taken as it is; a bitmap of any other kind is converted to an 8-bit file of that form with
// its own palette (its colours, or 256 chosen by median cut when it has more), so that it maps
// as it looks; anything else cannot be read (ok false, with the message for the user).
struct MappingPicture {
    bool ok = false;
    bool converted = false;
    std::vector<uint8_t> bytes;
    std::string message;
    std::string detail;
};
MappingPicture mappingPictureOf(std::vector<uint8_t> file);
// The same from the file at path (regular files of at most kMaxPictureFileBytes).
MappingPicture readMappingPicture(const std::string& path);
// True when the first bytes of a file (as many as it has, up to 54) say it is read as it is.
bool readAsItIs(const uint8_t* header, size_t size);
// The picture as an 8-bit file of the mapping's form, with its own palette.
std::vector<uint8_t> mappingFileOf(const BitmapPicture& picture);

// The picture stretched onto width x height pixels, top row first: each pixel takes the
// nearest source pixel; a two-colour picture that shrinks ORs the pixels it drops into the
// ones it keeps, so thin white lines on black survive.
std::vector<Rgb> stretchBitmap(const BitmapPicture& picture, int width, int height);

// Makes the picture the held picture: stretched onto the picture plane, its colour table as
// the palette (a 24-bit picture keeps the current palette), every pixel the nearest index.
void loadBitmapPicture(const BitmapPicture& picture, int referenceWidth, int referenceHeight,
                       RenderImage& image, PaletteTables& tables);

}  // namespace kestrix
