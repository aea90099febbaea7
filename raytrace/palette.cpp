#include "raytrace/palette.h"

#include <algorithm>
#include <cstdlib>

namespace kestrix {

void BuildDefaultPalette(PaletteTables& tables, RenderImage& image)
{
    // Which channels each ramp of 32 entries lights: blue, magenta, red, yellow, green,
    // cyan, grey, then black.
    static constexpr bool kRamps[8][3] = {
        {false, false, true}, {true, false, true}, {true, false, false}, {true, true, false},
        {false, true, false}, {false, true, true}, {true, true, true},   {false, false, false}};
    for (int ramp = 0; ramp < 8; ++ramp) {
        for (int i = 1; i <= 32; ++i) {
            const int16_t v = static_cast<int16_t>(i == 32 ? 255 : 8 * i);
            const int entry = ramp * 32 + i - 1;
            tables.defaultRed[entry] = kRamps[ramp][0] ? v : 0;
            tables.defaultGreen[entry] = kRamps[ramp][1] ? v : 0;
            tables.defaultBlue[entry] = kRamps[ramp][2] ? v : 0;
        }
    }
    for (int i = 0; i < 256; ++i) {
        image.paletteRed[i] = static_cast<uint8_t>(tables.defaultRed[i]);
        image.paletteGreen[i] = static_cast<uint8_t>(tables.defaultGreen[i]);
        image.paletteBlue[i] = static_cast<uint8_t>(tables.defaultBlue[i]);
    }
}

uint8_t GetNearestPaletteIndex(const uint8_t* red, const uint8_t* green, const uint8_t* blue,
                               int count, int r, int g, int b)
{
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < count; ++i) {
        const long dr = red[i] - r;
        const long dg = green[i] - g;
        const long db = blue[i] - b;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return static_cast<uint8_t>(best);
}

uint8_t GetNearestPaletteIndex(const RenderImage& image, int r, int g, int b)
{
    return GetNearestPaletteIndex(image.paletteRed, image.paletteGreen, image.paletteBlue, 256, r,
                                  g, b);
}

void clampShownColour(int colour[3])
{
    const int m = std::max({colour[0], colour[1], colour[2]});
    if (m > 255) {
        for (int c = 0; c < 3; ++c) {
            colour[c] = colour[c] * 255 / m;
        }
    }
    for (int c = 0; c < 3; ++c) {
        colour[c] = std::clamp(colour[c], 0, 255);
    }
}

int OptimisePalette(const std::vector<uint8_t>& red, const std::vector<uint8_t>& green,
                    const std::vector<uint8_t>& blue, PaletteTables& tables)
{
    const size_t pixels = std::min({red.size(), green.size(), blue.size()});
    for (int tolerance = 0;; ++tolerance) {
        std::fill(std::begin(tables.optimisedRed), std::end(tables.optimisedRed), int16_t{0});
        std::fill(std::begin(tables.optimisedGreen), std::end(tables.optimisedGreen), int16_t{0});
        std::fill(std::begin(tables.optimisedBlue), std::end(tables.optimisedBlue), int16_t{0});
        int count = 0;
        int lastMatch = 0;
        bool failed = false;
        for (size_t p = 0; p < pixels && !failed; ++p) {
            if (count == 256) {
                failed = true;
                break;
            }
            const int r = red[p];
            const int g = green[p];
            const int b = blue[p];
            auto matches = [&](int k) {
                return std::abs(tables.optimisedRed[k] - r) <= tolerance &&
                       std::abs(tables.optimisedGreen[k] - g) <= tolerance &&
                       std::abs(tables.optimisedBlue[k] - b) <= tolerance;
            };
            // Any matching colour will do; the last one matched is the likeliest.
            bool found = count > 0 && matches(lastMatch);
            for (int k = 0; k < count && !found; ++k) {
                if (matches(k)) {
                    found = true;
                    lastMatch = k;
                }
            }
            if (!found) {
                tables.optimisedRed[count] = static_cast<int16_t>(r);
                tables.optimisedGreen[count] = static_cast<int16_t>(g);
                tables.optimisedBlue[count] = static_cast<int16_t>(b);
                ++count;
            }
        }
        if (!failed) {
            tables.optimisedCount = static_cast<int16_t>(count);
            return tolerance;
        }
    }
}

}  // namespace kestrix
