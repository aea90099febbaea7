/*
 * Turns colours into indices of a 256-entry palette and builds such palettes: a fixed one of
 * ramps, and one collected from a picture's own colours. The collection is greedy: it walks the
 * colours in picture order, keeps each one that no kept colour matches within a tolerance, and
 * starts again one tolerance higher when the table fills too early. One version works pixel by
 * pixel; the other first reduces the picture to its distinct colours, then tries several
 * tolerances at once. Both must leave identical tables, so their matching and failing rules have
 * to change together.
 */
#include "raytrace/palette.h"

#include "raytrace/sidebyside.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>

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
            // The 32nd step would be 8 * 32 = 256, one more than a byte holds, so it is 255. The
            // red ramp (ramp 2) thus runs from 8 at entry 64 to 255 at entry 95.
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
    // The cast to 16 bits keeps the value only for channels in range, which the caller checks
    // before coming here.
    const __m128i wanted[3] = {_mm_set1_epi16(static_cast<int16_t>(r)),
                               _mm_set1_epi16(static_cast<int16_t>(g)),
                               _mm_set1_epi16(static_cast<int16_t>(b))};
    const uint8_t* channels[3] = {red, green, blue};
    // Any real distance is below this start value, so the first group fills every lane.
    __m128i least[2] = {_mm_set1_epi32(INT32_MAX), _mm_set1_epi32(INT32_MAX)};
    __m128i entry[2] = {zero, zero};
    __m128i at[2] = {_mm_setr_epi32(0, 1, 2, 3), _mm_setr_epi32(4, 5, 6, 7)};
    const __m128i eight = _mm_set1_epi32(8);
    for (int k = 0; k < groups; ++k) {
        __m128i d[3];
        for (int c = 0; c < 3; ++c) {
            const __m128i bytes =
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(channels[c] + 8 * k));
            // Zero-extended bytes less the wanted channel give -255 ... 255, which needs the sign
            // that 16-bit lanes have.
            d[c] = _mm_sub_epi16(_mm_unpacklo_epi8(bytes, zero), wanted[c]);
        }
        // Interleaving red and green lets one multiply-add give dr * dr + dg * dg per entry in 32
        // bits; blue is paired with zero for the same instruction. The low halves carry entries 0
        // ... 3 of the group, the high halves 4 ... 7.
        const __m128i redGreen[2] = {_mm_unpacklo_epi16(d[0], d[1]),
                                     _mm_unpackhi_epi16(d[0], d[1])};
        const __m128i blueOnly[2] = {_mm_unpacklo_epi16(d[2], zero),
                                     _mm_unpackhi_epi16(d[2], zero)};
        for (int h = 0; h < 2; ++h) {
            const __m128i square = _mm_add_epi32(_mm_madd_epi16(redGreen[h], redGreen[h]),
                                                 _mm_madd_epi16(blueOnly[h], blueOnly[h]));
            // Strictly less, so an equal distance later in the same lane doesn't displace the
            // earlier entry. The mask is all ones or all zeros per lane, and the and/andnot pairs
            // below use it to choose between new and old.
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
    // Lane order isn't entry order across groups: lane 0 may hold entry 16 and lane 3 entry 3 at
    // the same distance. Ties therefore go to the smaller entry, which keeps the result the same
    // as that of a plain scan.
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

// The result is a byte, so count must not exceed 256; with a count of 0 the answer is 0. The
// vector search takes the whole groups of eight and the plain loop the rest: of 20 entries, 0 ...
// 15 go by eights and 16 ... 19 one by one. A colour with a channel outside 0 ... 255 is searched
// by the plain loop alone.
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
        // A negative distance means nothing has been compared yet. After the vector search it
        // already holds that result, and a later entry must be strictly nearer to replace it.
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

// Scaling all three channels by one factor keeps their proportions, where clamping alone would
// shift the hue. For example (510, 100, -20) has the maximum 510 and becomes (255, 50, -10), then
// (255, 50, 0). Negative channels don't affect the maximum unless all are negative, and the final
// clamp brings them to 0.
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
    // Ends at tolerance 255 at the latest, where every colour matches the first one collected.
    // Each attempt starts from cleared tables, so unused entries stay 0; an empty picture gives
    // tolerance 0 and no colours.
    for (int tolerance = 0;; ++tolerance) {
        std::fill(std::begin(tables.optimisedRed), std::end(tables.optimisedRed), int16_t{0});
        std::fill(std::begin(tables.optimisedGreen), std::end(tables.optimisedGreen), int16_t{0});
        std::fill(std::begin(tables.optimisedBlue), std::end(tables.optimisedBlue), int16_t{0});
        int count = 0;
        int lastMatch = 0;
        bool failed = false;
        for (size_t p = 0; p < pixels && !failed; ++p) {
            // The test comes before the pixel is looked at, so a full table fails on any further
            // pixel, even one that would match. 256 colours are accepted only when the last pixel
            // brings the 256th.
            if (count == 256) {
                failed = true;
                break;
            }
            const int r = red[p];
            const int g = green[p];
            const int b = blue[p];
            // The tolerance applies to each channel by itself: at tolerance 2, (10, 10, 10)
            // matches (12, 8, 12) but not (13, 10, 10).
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

namespace {

// Lies above every 24-bit colour, so it can mark an empty slot and a missing last colour without
// being taken for a real one.
constexpr uint32_t kNoColour = 0xFFFFFFFFu;

// The distinct colours of a picture as 0xRRGGBB, in the order they are first seen, with the
// pixel where each is first seen.
struct FirstSeen {
    std::vector<uint32_t> colour;
    std::vector<uint32_t> at;
};

// The first sightings within pixels [begin, end), through a table of the colours seen.
void firstSeenIn(const uint8_t* red, const uint8_t* green, const uint8_t* blue, size_t begin,
                 size_t end, FirstSeen& out)
{
    // Must stay a power of two, because the slot is found by masking with capacity - 1.
    size_t capacity = 1 << 12;
    std::vector<uint32_t> table(capacity, kNoColour);
    size_t held = 0;
    uint32_t last = kNoColour;
    auto slotOf = [&](uint32_t key) {
        size_t slot = (key * 2654435761u) & (capacity - 1);
        // Linear probing ends because the growth below keeps at least half of the slots empty.
        while (table[slot] != kNoColour && table[slot] != key) {
            slot = (slot + 1) & (capacity - 1);
        }
        return slot;
    };
    for (size_t p = begin; p < end; ++p) {
        const uint32_t key =
            static_cast<uint32_t>(red[p]) << 16 | static_cast<uint32_t>(green[p]) << 8 | blue[p];
        // Runs of one colour are common in pictures and skip the table altogether.
        if (key == last) {
            continue;
        }
        last = key;
        const size_t slot = slotOf(key);
        if (table[slot] == key) {
            continue;
        }
        table[slot] = key;
        out.colour.push_back(key);
        out.at.push_back(static_cast<uint32_t>(p));
        // With 4096 slots the 2049th colour triggers the doubling. The capacity has to change
        // before the old keys are filed again, as slotOf masks with it; the order in `out` isn't
        // touched by the move.
        if (2 * ++held > capacity) {
            std::vector<uint32_t> old(2 * capacity, kNoColour);
            old.swap(table);
            capacity *= 2;
            for (uint32_t k : old) {
                if (k != kNoColour) {
                    table[slotOf(k)] = k;
                }
            }
        }
    }
}

FirstSeen firstSeenColours(const std::vector<uint8_t>& red, const std::vector<uint8_t>& green,
                           const std::vector<uint8_t>& blue, size_t pixels, WorkerPool& pool)
{
    // Stretches of the picture side by side, then joined in order: a colour counts where its
    // stretch is the first to see it.
    const size_t pieces =
        std::clamp<size_t>(pixels / 16384, 1, static_cast<size_t>(pool.threads()) * 2);
    std::vector<FirstSeen> parts(pieces);
    sideBySide(pool, pieces, [&](size_t k) {
        firstSeenIn(red.data(), green.data(), blue.data(), pixels * k / pieces,
                    pixels * (k + 1) / pieces, parts[k]);
    });
    if (pieces == 1) {
        return std::move(parts[0]);
    }
    FirstSeen all;
    // One bit for each possible 24-bit colour, 2 MiB in all. Colour 65 is bit 1 of word 1.
    std::vector<uint64_t> seen((1u << 24) / 64, 0);
    // Going through the parts in picture order keeps the first sighting overall; `at` already
    // counts from the start of the picture.
    for (const FirstSeen& part : parts) {
        for (size_t i = 0; i < part.colour.size(); ++i) {
            const uint32_t key = part.colour[i];
            uint64_t& word = seen[key >> 6];
            const uint64_t bit = uint64_t{1} << (key & 63);
            if ((word & bit) == 0) {
                word |= bit;
                all.colour.push_back(key);
                all.at.push_back(part.at[i]);
            }
        }
    }
    return all;
}

// One attempt at a tolerance over the distinct colours: the colours it collects, or failed.
struct Attempt {
    // Zeroed like the tables of the pixel-by-pixel version, so that the entries past the count
    // agree as well.
    int16_t red[256] = {};
    int16_t green[256] = {};
    int16_t blue[256] = {};
    int count = 0;
    bool failed = false;
};

// The collected colours are filed by cells of 16 levels or more per channel, at least twice the
// tolerance across, so that a colour is compared with those of the few cells near it only;
// where the cells to look at outnumber the colours, with every colour.
void attempt(const FirstSeen& seen, size_t pixels, int tolerance, Attempt& out)
{
    // Tolerance 7 spans 15 levels and fits cells of 16; tolerance 8 spans 17 and needs 32. The
    // shift stops at 7, where only two cells per channel remain, so a search never visits more
    // than 8 cells.
    int shift = 4;
    while (shift < 7 && (1 << shift) < 2 * tolerance + 1) {
        ++shift;
    }
    const int side = 256 >> shift;
    // Each cell heads a linked list of the collected colours in it, newest first, chained through
    // `next` and ended by -1. The size is that of the finest division, 16 cells a channel.
    int16_t head[16 * 16 * 16];
    std::fill(head, head + side * side * side, int16_t{-1});
    int16_t next[256];
    int lastMatch = 0;
    auto matches = [&](int k, int r, int g, int b) {
        return std::abs(out.red[k] - r) <= tolerance && std::abs(out.green[k] - g) <= tolerance &&
               std::abs(out.blue[k] - b) <= tolerance;
    };
    for (size_t i = 0; i < seen.colour.size(); ++i) {
        // Every colour after the 256th collected is seen after it: the attempt fails there.
        if (out.count == 256) {
            out.failed = true;
            return;
        }
        const int r = static_cast<int>(seen.colour[i] >> 16);
        const int g = static_cast<int>(seen.colour[i] >> 8 & 0xFF);
        const int b = static_cast<int>(seen.colour[i] & 0xFF);
        bool found = out.count > 0 && matches(lastMatch, r, g, b);
        if (!found) {
            // The cells that a match could lie in. At tolerance 10 the cells are 32 wide, and red
            // 100 looks from 90 >> 5 = 2 to 110 >> 5 = 3. Clamping first keeps the cell numbers
            // within the table.
            const int lo[3] = {std::max(r - tolerance, 0) >> shift,
                               std::max(g - tolerance, 0) >> shift,
                               std::max(b - tolerance, 0) >> shift};
            const int hi[3] = {std::min(r + tolerance, 255) >> shift,
                               std::min(g + tolerance, 255) >> shift,
                               std::min(b + tolerance, 255) >> shift};
            const long cells =
                static_cast<long>(hi[0] - lo[0] + 1) * (hi[1] - lo[1] + 1) * (hi[2] - lo[2] + 1);
            if (cells > out.count) {
                for (int k = 0; k < out.count && !found; ++k) {
                    if (matches(k, r, g, b)) {
                        found = true;
                        lastMatch = k;
                    }
                }
            } else {
                for (int cr = lo[0]; cr <= hi[0] && !found; ++cr) {
                    for (int cg = lo[1]; cg <= hi[1] && !found; ++cg) {
                        for (int cb = lo[2]; cb <= hi[2] && !found; ++cb) {
                            // The lists may turn up another match than a scan in order would. That
                            // doesn't matter, since only whether a match exists decides what is
                            // collected.
                            for (int k = head[(cr * side + cg) * side + cb]; k >= 0 && !found;
                                 k = next[k]) {
                                if (matches(k, r, g, b)) {
                                    found = true;
                                    lastMatch = k;
                                }
                            }
                        }
                    }
                }
            }
        }
        if (!found) {
            const int k = out.count++;
            out.red[k] = static_cast<int16_t>(r);
            out.green[k] = static_cast<int16_t>(g);
            out.blue[k] = static_cast<int16_t>(b);
            const int cell = ((r >> shift) * side + (g >> shift)) * side + (b >> shift);
            next[k] = head[cell];
            head[cell] = static_cast<int16_t>(k);
            // A pixel after the 256th colour's first, whatever its colour, fails the attempt.
            if (out.count == 256 && seen.at[i] + size_t{1} < pixels) {
                out.failed = true;
                return;
            }
        }
    }
}

}  // namespace

// Working on distinct colours is enough because collected colours are never removed: once a colour
// has matched or been collected, its repeats find a match too. Their only other effect, failing a
// full table, is covered by the pixel positions kept with the colours.
int OptimisePalette(const std::vector<uint8_t>& red, const std::vector<uint8_t>& green,
                    const std::vector<uint8_t>& blue, PaletteTables& tables, WorkerPool& pool)
{
    const size_t pixels = std::min({red.size(), green.size(), blue.size()});
    const FirstSeen seen = firstSeenColours(red, green, blue, pixels, pool);
    // Tolerances a round at a time, one attempt each side by side; the least that succeeds
    // wins.
    const int round = pool.threads();
    std::unique_ptr<Attempt[]> attempts(new Attempt[static_cast<size_t>(round)]);
    for (int from = 0;; from += round) {
        sideBySide(pool, static_cast<size_t>(round), [&](size_t k) {
            // The attempts are used again every round, and attempt() appends to what it is given.
            attempts[k] = Attempt{};
            attempt(seen, pixels, from + static_cast<int>(k), attempts[k]);
        });
        // Scanned from the least tolerance up, so the order in which threads finish has no
        // influence. With 4 threads and 6 the least that succeeds, the second round starts at 4
        // and k = 2 wins, even if 7 succeeded too.
        for (int k = 0; k < round; ++k) {
            const Attempt& a = attempts[static_cast<size_t>(k)];
            if (a.failed) {
                continue;
            }
            std::copy(std::begin(a.red), std::end(a.red), std::begin(tables.optimisedRed));
            std::copy(std::begin(a.green), std::end(a.green), std::begin(tables.optimisedGreen));
            std::copy(std::begin(a.blue), std::end(a.blue), std::begin(tables.optimisedBlue));
            tables.optimisedCount = static_cast<int16_t>(a.count);
            return from + k;
        }
    }
}

}  // namespace kestrix
