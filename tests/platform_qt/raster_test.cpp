// The rasterizer's lines, pixel by pixel, against their definition: one pixel per step along
// the longer axis, the other coordinate the exact one rounded to the nearest pixel (a tie goes
// back toward the start), the end point left out; a dotted pen draws three pixels in its colour
// and three in the white background in turn.
#include "platform/qt/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace kestrix::ws::qt {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr uint32_t kWhite = 0xffffffu;
constexpr uint32_t kGrey = 0x808080u;
constexpr uint32_t kRed = 0xff0000u;

struct Canvas {
    explicit Canvas(uint32_t colour) : pixels(kWidth * kHeight, 0xff000000u | colour) {}
    std::vector<uint32_t> pixels;
    PixelBuffer buffer() { return {pixels.data(), kWidth, kHeight, kWidth}; }
    uint32_t at(int64_t x, int64_t y) const { return pixels[y * kWidth + x] & kWhite; }
    bool marked(int64_t x, int64_t y) const { return at(x, y) != kWhite; }
};

// Integer division rounding down, also for negative numerators.
int64_t floorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The pixels of the segment a -> b by the definition, in drawing order, those outside the
// canvas included.
std::vector<Point> definedPixels(Point a, Point b)
{
    const int64_t dx = std::llabs(int64_t{b.x} - a.x);
    const int64_t dy = std::llabs(int64_t{b.y} - a.y);
    const int64_t sx = b.x > a.x ? 1 : -1;
    const int64_t sy = b.y > a.y ? 1 : -1;
    const bool xMajor = dx >= dy;
    const int64_t along = xMajor ? dx : dy;
    const int64_t across = xMajor ? dy : dx;
    std::vector<Point> result;
    for (int64_t i = 0; i < along; ++i) {
        const int64_t minor = floorDiv(2 * i * across + along - 1, 2 * along);
        const int64_t x = xMajor ? a.x + sx * i : a.x + sx * minor;
        const int64_t y = xMajor ? a.y + sy * minor : a.y + sy * i;
        result.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y)});
    }
    return result;
}

struct LineCase {
    const char* name;
    Point from;
    Point to;
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name << ": (" << c.from.x << ", " << c.from.y << ") -> (" << c.to.x << ", " << c.to.y
        << ")";
}

class Lines : public ::testing::TestWithParam<LineCase> {};

TEST_P(Lines, DrawExactlyTheDefinedPixels)
{
    const LineCase& c = GetParam();
    for (PenStyle style : {PenStyle::Solid, PenStyle::Dot}) {
        Canvas canvas(kGrey);
        Rasterizer r(canvas.buffer(), R2_COPYPEN);
        int styleStep = 0;
        r.line(c.from, c.to, kRed, style, styleStep);

        // A line too long to step through whole is stepped only where its longer axis crosses
        // the canvas, so its dots start there.
        const int64_t dx = std::llabs(int64_t{c.to.x} - c.from.x);
        const int64_t dy = std::llabs(int64_t{c.to.y} - c.from.y);
        const bool clipped = std::max(dx, dy) > (int64_t{1} << 16);
        std::vector<uint32_t> expected(kWidth * kHeight, kGrey);
        int dot = 0;
        for (const Point& p : definedPixels(c.from, c.to)) {
            const bool inside = p.x >= 0 && p.y >= 0 && p.x < kWidth && p.y < kHeight;
            const bool acrossCanvas =
                dx >= dy ? p.x >= 0 && p.x < kWidth : p.y >= 0 && p.y < kHeight;
            if (clipped && !acrossCanvas) {
                continue;
            }
            const bool on = style == PenStyle::Solid || (dot / 3) % 2 == 0;
            ++dot;
            if (inside) {
                expected[p.y * kWidth + p.x] = on ? kRed : kWhite;
            }
        }
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                ASSERT_EQ(canvas.at(x, y), expected[y * kWidth + x])
                    << "pixel (" << x << ", " << y << ")"
                    << (style == PenStyle::Dot ? " dotted" : " solid");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Lines,
    ::testing::Values(LineCase{"right", {3, 5}, {40, 5}}, LineCase{"left", {40, 5}, {3, 5}},
                      LineCase{"down", {7, 2}, {7, 44}}, LineCase{"up", {7, 44}, {7, 2}},
                      LineCase{"shallow right down", {2, 3}, {61, 20}},
                      LineCase{"shallow left up", {61, 20}, {2, 3}},
                      LineCase{"steep right up", {10, 45}, {25, 1}},
                      LineCase{"steep left down", {25, 1}, {10, 45}},
                      LineCase{"diagonal", {0, 0}, {40, 40}},
                      LineCase{"anti-diagonal", {40, 0}, {0, 40}},
                      // Every other step is a tie between two pixels.
                      LineCase{"ties across", {4, 4}, {24, 14}},
                      LineCase{"ties down", {30, 40}, {20, 0}},
                      LineCase{"one pixel", {9, 9}, {10, 10}}, LineCase{"no pixel", {9, 9}, {9, 9}},
                      LineCase{"from outside", {-30, -10}, {50, 30}},
                      LineCase{"past the edge", {50, 30}, {200, 90}},
                      LineCase{"far off across", {-100000, 3}, {100000, 40}},
                      LineCase{"far off back", {100000, 40}, {-100000, 3}},
                      LineCase{"far off steep", {20, -200000}, {30, 150000}},
                      LineCase{"far off beyond", {-300000, -5}, {-100000, 30}}),
    [](const auto& param) {
        std::string n = param.param.name;
        std::replace_if(
            n.begin(), n.end(), [](char ch) { return ch == ' ' || ch == '-'; }, '_');
        return n;
    });

TEST(Lines, DottedXorShowsTheInvertedGapsRunsOnAcrossCornersAndTwiceRestores)
{
    // The black dots leave white as it is; the white gaps turn it black.
    Canvas canvas(kWhite);
    Rasterizer r(canvas.buffer(), R2_XORPEN);
    auto polyline = [&r] {
        int step = 0;
        r.line({0, 0}, {4, 0}, 0, PenStyle::Dot, step);
        r.line({4, 0}, {4, 8}, 0, PenStyle::Dot, step);
    };
    polyline();
    std::string across;
    for (int x = 0; x < 4; ++x) {
        across += canvas.marked(x, 0) ? '#' : '.';
    }
    std::string down;
    for (int y = 0; y < 8; ++y) {
        down += canvas.marked(4, y) ? '#' : '.';
    }
    EXPECT_EQ(across, "...#");
    EXPECT_EQ(down, "##...###");

    polyline();
    EXPECT_TRUE(std::none_of(canvas.pixels.begin(), canvas.pixels.end(),
                             [](uint32_t p) { return (p & kWhite) != kWhite; }));
}

}  // namespace
}  // namespace kestrix::ws::qt
