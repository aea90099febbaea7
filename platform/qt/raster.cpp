#include "platform/qt/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace kestrix::ws::qt {

namespace {

// Dots of a dotted pen: three pixels on, three off.
constexpr int kDotRun = 3;

// A context's background is opaque white: the gaps of a dotted pen are drawn in it, with the
// same raster operation, so a black dotted pen in XOR mode shows as its inverted gaps.
constexpr uint32_t kBackground = 0xffffffu;

// Lines longer than this are clipped to the buffer first, so a far-off segment cannot make the
// stepping loop run for millions of pixels.
constexpr int64_t kLongLine = int64_t{1} << 16;

}  // namespace

void Rasterizer::plot(int64_t x, int64_t y, uint32_t rgb)
{
    if (x < 0 || y < 0 || x >= buffer_.width || y >= buffer_.height) {
        return;
    }
    uint32_t& pixel = buffer_.bits[y * buffer_.stride + x];
    if (rop_ == R2_XORPEN) {
        pixel = 0xff000000u | ((pixel ^ rgb) & 0x00ffffffu);
    } else {
        pixel = 0xff000000u | (rgb & 0x00ffffffu);
    }
}

void Rasterizer::line(Point a, Point b, uint32_t rgb, PenStyle style, int& styleStep)
{
    if (style == PenStyle::Null) {
        return;
    }
    // The line steps one pixel at a time along its longer (major) axis; index 0 is x, 1 is y.
    const int64_t delta[2] = {std::llabs(int64_t{b.x} - a.x), std::llabs(int64_t{b.y} - a.y)};
    const int64_t sign[2] = {b.x > a.x ? 1 : -1, b.y > a.y ? 1 : -1};
    const int major = delta[0] >= delta[1] ? 0 : 1;
    const int minor = 1 - major;
    const int64_t steps = delta[major];
    const int64_t rise = delta[minor];
    int64_t at[2] = {a.x, a.y};
    int64_t first = 0;
    int64_t last = steps;  // exclusive: the end point is not drawn
    if (steps > kLongLine) {
        // Only the steps whose major coordinate lies inside the buffer can touch it.
        const int64_t start = at[major];
        const int64_t limit = major == 0 ? buffer_.width : buffer_.height;
        const int64_t lo = sign[major] > 0 ? -start : start - (limit - 1);
        const int64_t hi = sign[major] > 0 ? limit - 1 - start : start;
        first = std::clamp<int64_t>(lo, 0, steps);
        last = std::clamp<int64_t>(hi + 1, 0, steps);
    }
    // Bresenham: the minor steps taken and the error term after `first` steps, computed
    // directly.
    const int64_t minorSteps = steps == 0 ? 0 : (first * 2 * rise + steps - 1) / (2 * steps);
    at[major] += sign[major] * first;
    at[minor] += sign[minor] * minorSteps;
    int64_t err = 2 * rise * (first + 1) - steps - 2 * steps * minorSteps;
    for (int64_t i = first; i < last; ++i) {
        const bool on = style == PenStyle::Solid || (styleStep / kDotRun) % 2 == 0;
        plot(at[0], at[1], on ? rgb : kBackground);
        ++styleStep;
        if (err > 0) {
            at[minor] += sign[minor];
            err -= 2 * steps;
        }
        err += 2 * rise;
        at[major] += sign[major];
    }
    styleStep %= 2 * kDotRun;
}

void Rasterizer::fillPolygon(const Point* points, int count, int fillMode, uint32_t rgb)
{
    if (count < 3) {
        return;
    }
    int64_t top = points[0].y;
    int64_t bottom = points[0].y;
    for (int i = 1; i < count; ++i) {
        top = std::min<int64_t>(top, points[i].y);
        bottom = std::max<int64_t>(bottom, points[i].y);
    }
    top = std::max<int64_t>(top, 0);
    bottom = std::min<int64_t>(bottom, buffer_.height);
    struct Crossing {
        double x;
        int direction;
    };
    std::vector<Crossing> crossings;
    for (int64_t y = top; y < bottom; ++y) {
        // Pixel centres lie half a pixel inside; a pixel is filled when its centre is inside.
        double centre = static_cast<double>(y) + 0.5;
        crossings.clear();
        for (int i = 0; i < count; ++i) {
            const Point& p = points[i];
            const Point& q = points[(i + 1) % count];
            if (p.y == q.y) {
                continue;
            }
            double y0 = p.y;
            double y1 = q.y;
            if (centre < std::min(y0, y1) || centre >= std::max(y0, y1)) {
                continue;
            }
            double x = p.x + (centre - y0) * (static_cast<double>(q.x) - p.x) / (y1 - y0);
            crossings.push_back({x, q.y > p.y ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        int winding = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].direction;
            bool inside = fillMode == WINDING ? winding != 0 : (i % 2) == 0;
            if (!inside) {
                continue;
            }
            double from = std::ceil(crossings[i].x - 0.5);
            double to = std::ceil(crossings[i + 1].x - 0.5);
            from = std::max(from, 0.0);
            to = std::min(to, static_cast<double>(buffer_.width));
            for (auto x = static_cast<int64_t>(from); x < static_cast<int64_t>(to); ++x) {
                plot(x, y, rgb);
            }
        }
    }
}

void Rasterizer::fillRect(int64_t left, int64_t top, int64_t right, int64_t bottom, uint32_t rgb)
{
    left = std::max<int64_t>(left, 0);
    top = std::max<int64_t>(top, 0);
    right = std::min<int64_t>(right, buffer_.width);
    bottom = std::min<int64_t>(bottom, buffer_.height);
    for (int64_t y = top; y < bottom; ++y) {
        for (int64_t x = left; x < right; ++x) {
            plot(x, y, rgb);
        }
    }
}

}  // namespace kestrix::ws::qt
