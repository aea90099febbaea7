#pragma once

// The program's own cursors "proj1" ... "proj5" and its icon "ICON", as rows of characters.

#include <cstdint>
#include <span>

namespace kestrix::resources {

// A cursor: each row has `width` characters, '.' transparent, '#' black, 'o' white.
struct CursorImage {
    const char* name;
    int16_t width;
    int16_t height;
    int16_t hotX;
    int16_t hotY;
    const char* const* rows;
};

struct PaletteEntry {
    char key;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

// A picture whose characters are looked up in its palette; '.' is transparent.
struct IconImage {
    const char* name;
    int16_t width;
    int16_t height;
    const char* const* rows;
    std::span<const PaletteEntry> palette;
};

// "proj1" ... "proj5", in that order.
std::span<const CursorImage> programCursors();
const IconImage& programIcon();

}  // namespace kestrix::resources
