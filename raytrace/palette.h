#pragma once

// The 256-colour palettes of the picture: the default ramps every render starts with, the
// palette optimised for a finished picture, and the nearest-colour search that turns a colour
// into a palette index.

#include "raytrace/renderimage.h"

#include <cstdint>
#include <vector>

namespace kestrix {

class WorkerPool;

struct PaletteTables {
    int16_t defaultRed[256] = {};
    int16_t defaultGreen[256] = {};
    int16_t defaultBlue[256] = {};
    int16_t optimisedRed[256] = {};
    int16_t optimisedGreen[256] = {};
    int16_t optimisedBlue[256] = {};
    // Colours collected by the last optimisation (or the colours of a loaded picture).
    int16_t optimisedCount = 0;
};

// Fills the default tables (seven ramps of 32 and 32 blacks) and makes them the picture's
// palette.
void BuildDefaultPalette(PaletteTables& tables, RenderImage& image);

// The first of the `count` entries nearest to (r, g, b) by squared distance.
uint8_t GetNearestPaletteIndex(const uint8_t* red, const uint8_t* green, const uint8_t* blue,
                               int count, int r, int g, int b);
// The same over the picture's whole palette.
uint8_t GetNearestPaletteIndex(const RenderImage& image, int r, int g, int b);

// The colour shown for a traced colour: channels above 255 scale the colour down so that the
// largest is 255, then every channel is clamped to 0 ... 255.
void clampShownColour(int colour[3]);

// Collects the picture's colours, W x H bytes per channel in row order, with the smallest
// tolerance at which at most 256 colours remain; returns that tolerance. Pixel by pixel on one
// thread, as the tables are defined.
int OptimisePalette(const std::vector<uint8_t>& red, const std::vector<uint8_t>& green,
                    const std::vector<uint8_t>& blue, PaletteTables& tables);
// The same tables and tolerance on the pool's threads: the picture's distinct colours in the
// order they are first seen (a pixel whose colour was seen before never adds one), then the
// attempts of several tolerances side by side.
int OptimisePalette(const std::vector<uint8_t>& red, const std::vector<uint8_t>& green,
                    const std::vector<uint8_t>& blue, PaletteTables& tables, WorkerPool& pool);

}  // namespace kestrix
