#pragma once

// The pixels a view shows, rebuilt from the drawing calls the headless window system recorded:
// lines (without their last pixel, alone or many in one call), polygon outlines, rectangles and
// single pixels, in the copy or the XOR raster operation, on a white window. Positions are device
// pixels of each call's mapping. A dotted pen draws three pixels in its colour and three in the
// white background, so a black dotted band drawn with XOR shows as its inverted gaps.

#include "platform/surface.h"
#include "platform/testing/testwindowsystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <ostream>
#include <utility>
#include <vector>

namespace kestrix::ws {

inline std::ostream& operator<<(std::ostream& os, const Colour& c)
{
    return os << "rgb(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ")";
}

}  // namespace kestrix::ws

namespace kestrix::testing {

// The segments a drawing call draws: one for LineTo, one for each pair of points of
// DrawSegments, none for the others.
inline int segmentsOf(const ws::testing::DrawRecord& r)
{
    if (r.op == "LineTo")
        return 1;
    return r.op == "DrawSegments" ? static_cast<int>(r.points.size() / 2) : 0;
}

class ViewPixels {
public:
    static constexpr ws::Colour kWhite{255, 255, 255};

    // Replays the records of one window from index `from` up to (not including) `to`.
    explicit ViewPixels(ws::Window window, size_t from = 0, size_t to = SIZE_MAX)
    {
        const std::vector<ws::testing::DrawRecord>& records =
            ws::testing::testWindowSystem().drawing;
        for (size_t i = from; i < records.size() && i < to; ++i) {
            if (records[i].window == window)
                replay(records[i]);
        }
    }

    ws::Colour at(int x, int y) const
    {
        const auto it = pixels_.find({x, y});
        return it == pixels_.end() ? kWhite : it->second;
    }
    bool drawn(int x, int y) const { return !(at(x, y) == kWhite); }
    // The pixels that are not white.
    int drawnCount() const
    {
        int count = 0;
        for (const auto& [position, colour] : pixels_)
            count += colour == kWhite ? 0 : 1;
        return count;
    }
    const std::map<std::pair<int, int>, ws::Colour>& pixels() const { return pixels_; }
    // The two pictures differ nowhere.
    bool sameAs(const ViewPixels& other) const
    {
        for (const auto& [position, colour] : pixels_) {
            if (!(other.at(position.first, position.second) == colour))
                return false;
        }
        for (const auto& [position, colour] : other.pixels_) {
            if (!(at(position.first, position.second) == colour))
                return false;
        }
        return true;
    }

    // The pixels of the client area [0, width) x [0, height) in which the pictures differ.
    int differencesWithin(const ViewPixels& other, ws::Size client) const
    {
        int count = 0;
        for (int y = 0; y < client.height; ++y) {
            for (int x = 0; x < client.width; ++x)
                count += at(x, y) == other.at(x, y) ? 0 : 1;
        }
        return count;
    }
    // The pixels drawn inside the client area.
    int drawnWithin(ws::Size client) const
    {
        int count = 0;
        for (const auto& [position, colour] : pixels_) {
            const bool inside = position.first >= 0 && position.second >= 0 &&
                                position.first < client.width && position.second < client.height;
            count += inside && !(colour == kWhite) ? 1 : 0;
        }
        return count;
    }

private:
    void plot(int x, int y, ws::Colour colour, int rop)
    {
        ws::Colour& pixel = pixels_.try_emplace({x, y}, kWhite).first->second;
        if (rop == ws::R2_XORPEN) {
            pixel = {static_cast<uint8_t>(pixel.red ^ colour.red),
                     static_cast<uint8_t>(pixel.green ^ colour.green),
                     static_cast<uint8_t>(pixel.blue ^ colour.blue)};
        } else {
            pixel = colour;
        }
    }

    // Every pixel from a up to but not including b, stepping along the longer axis.
    void line(ws::Point a, ws::Point b, const ws::Pen& pen, int rop)
    {
        const int dx = b.x - a.x;
        const int dy = b.y - a.y;
        const int steps = std::max(std::abs(dx), std::abs(dy));
        for (int i = 0; i < steps; ++i) {
            const int x = a.x + static_cast<int>(std::lround(double(dx) * i / steps));
            const int y = a.y + static_cast<int>(std::lround(double(dy) * i / steps));
            const bool gap = pen.style == ws::PenStyle::Dot && (i / 3) % 2 == 1;
            plot(x, y, gap ? kWhite : pen.colour, rop);
        }
    }

    // The outline in the pen and the inside in the brush, right and bottom edges excluded.
    void rectangle(ws::Point a, ws::Point b, const ws::Pen& pen, const ws::Brush& brush, int rop)
    {
        const int left = std::min(a.x, b.x);
        const int right = std::max(a.x, b.x);
        const int top = std::min(a.y, b.y);
        const int bottom = std::max(a.y, b.y);
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const bool edge = x == left || x == right - 1 || y == top || y == bottom - 1;
                if (edge && pen.style != ws::PenStyle::Null)
                    plot(x, y, pen.colour, rop);
                else if (!edge && !brush.hollow)
                    plot(x, y, brush.colour, rop);
            }
        }
    }

    void replay(const ws::testing::DrawRecord& r)
    {
        const auto device = [&](ws::Point p) { return ws::testing::toDevice(r.mapping, p); };
        if (r.op == "LineTo" && r.points.size() == 2 && r.pen.style != ws::PenStyle::Null) {
            line(device(r.points[0]), device(r.points[1]), r.pen, r.rop);
        } else if (r.op == "DrawSegments" && r.pen.style != ws::PenStyle::Null) {
            // Already in device pixels.
            for (size_t k = 0; k + 1 < r.points.size(); k += 2)
                line(r.points[k], r.points[k + 1], r.pen, r.rop);
        } else if (r.op == "Polygon" && r.points.size() > 1) {
            for (size_t k = 0; k < r.points.size(); ++k)
                line(device(r.points[k]), device(r.points[(k + 1) % r.points.size()]), r.pen,
                     r.rop);
        } else if (r.op == "Rectangle" && r.points.size() == 2) {
            rectangle(device(r.points[0]), device(r.points[1]), r.pen, r.brush, r.rop);
        } else if (r.op == "SetPixel" && r.points.size() == 1) {
            const ws::Point p = device(r.points[0]);
            plot(p.x, p.y, r.colour, r.rop);
        }
    }

    std::map<std::pair<int, int>, ws::Colour> pixels_;
};

}  // namespace kestrix::testing
