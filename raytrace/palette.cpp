#include "raytrace/palette.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

#if defined(__SSE2__)
// The first of entries 0 ... 8 groups - 1 nearest to a colour of channels 0 ... 255, eight
// entries at a time: differences in 16 bits, squares summed in 32 (at most 3 * 255^2). Each
// lane keeps its least distance and the first entry that has it; the lanes are then compared,
// least distance first, then entry.
int nearestByEights(const uint8_t* red, const uint8_t* green, const uint8_t* blue, int groups,
                    int r, int g, int b, long& distance)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i wanted[3] = {_mm_set1_epi16(static_cast<int16_t>(r)),
                               _mm_set1_epi16(static_cast<int16_t>(g)),
                               _mm_set1_epi16(static_cast<int16_t>(b))};
    const uint8_t* channels[3] = {red, green, blue};
    __m128i least[2] = {_mm_set1_epi32(INT32_MAX), _mm_set1_epi32(INT32_MAX)};
    __m128i entry[2] = {zero, zero};
    __m128i at[2] = {_mm_setr_epi32(0, 1, 2, 3), _mm_setr_epi32(4, 5, 6, 7)};
    const __m128i eight = _mm_set1_epi32(8);
    for (int k = 0; k < groups; ++k) {
        __m128i d[3];
        for (int c = 0; c < 3; ++c) {
            const __m128i bytes =
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(channels[c] + 8 * k));
            d[c] = _mm_sub_epi16(_mm_unpacklo_epi8(bytes, zero), wanted[c]);
        }
        const __m128i redGreen[2] = {_mm_unpacklo_epi16(d[0], d[1]),
                                     _mm_unpackhi_epi16(d[0], d[1])};
        const __m128i blueOnly[2] = {_mm_unpacklo_epi16(d[2], zero),
                                     _mm_unpackhi_epi16(d[2], zero)};
        for (int h = 0; h < 2; ++h) {
            const __m128i square = _mm_add_epi32(_mm_madd_epi16(redGreen[h], redGreen[h]),
                                                 _mm_madd_epi16(blueOnly[h], blueOnly[h]));
            const __m128i nearer = _mm_cmplt_epi32(square, least[h]);
            least[h] =
                _mm_or_si128(_mm_and_si128(nearer, square), _mm_andnot_si128(nearer, least[h]));
            entry[h] =
                _mm_or_si128(_mm_and_si128(nearer, at[h]), _mm_andnot_si128(nearer, entry[h]));
            at[h] = _mm_add_epi32(at[h], eight);
        }
    }
    alignas(16) int32_t lanes[8];
    alignas(16) int32_t entries[8];
    for (int h = 0; h < 2; ++h) {
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes + 4 * h), least[h]);
        _mm_store_si128(reinterpret_cast<__m128i*>(entries + 4 * h), entry[h]);
    }
    int best = 0;
    for (int lane = 1; lane < 8; ++lane) {
        if (lanes[lane] < lanes[best] ||
            (lanes[lane] == lanes[best] && entries[lane] < entries[best])) {
            best = lane;
        }
    }
    distance = lanes[best];
    return entries[best];
}
#endif

}  // namespace

uint8_t GetNearestPaletteIndex(const uint8_t* red, const uint8_t* green, const uint8_t* blue,
                               int count, int r, int g, int b)
{
    int best = 0;
    long bestDistance = -1;
    int i = 0;
#if defined(__SSE2__)
    auto channel = [](int v) { return v >= 0 && v <= 255; };
    if (count >= 8 && channel(r) && channel(g) && channel(b)) {
        best = nearestByEights(red, green, blue, count / 8, r, g, b, bestDistance);
        i = count / 8 * 8;
    }
#endif
    for (; i < count; ++i) {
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
