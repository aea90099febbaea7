#pragma once

// Drawing surfaces of the window system: device contexts with a mapping mode, pens, brushes,
// raster operations (copy and XOR), lines, polygons, rectangles and pixels. The mapping
// arithmetic is shared by both implementations (devicemapping.h); what a context draws on is
// theirs.

#include "platform/windowsystem.h"

#include <cstdint>
#include <memory>

namespace kestrix::ws {

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Point&) const = default;
};

struct Colour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const Colour&) const = default;
};

enum class PenStyle : int16_t { Solid, Dot, Null };

struct Pen {
    Colour colour;
    PenStyle style = PenStyle::Solid;
    bool operator==(const Pen&) const = default;
};

struct Brush {
    Colour colour;
    bool hollow = false;
    bool operator==(const Brush&) const = default;
};

inline constexpr int MM_TEXT = 1;
inline constexpr int MM_ISOTROPIC = 7;
inline constexpr int R2_XORPEN = 7;
inline constexpr int R2_COPYPEN = 13;
inline constexpr int ALTERNATE = 1;
inline constexpr int WINDING = 2;

// A device context. Coordinates are logical units of the current mapping.
class DC {
public:
    virtual ~DC() = default;
    virtual void SetMapMode(int mode) = 0;
    virtual void SetWindowOrg(int x, int y) = 0;
    virtual void SetWindowExt(int width, int height) = 0;
    virtual void SetViewportOrg(int x, int y) = 0;
    virtual void SetViewportExt(int width, int height) = 0;
    virtual void SetROP2(int mode) = 0;
    virtual void SelectPen(const Pen& pen) = 0;
    virtual void SelectBrush(const Brush& brush) = 0;
    virtual void SetPolyFillMode(int mode) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    // The segments from ends[2i] to ends[2i + 1], given in device pixels whatever the mapping,
    // each drawn as MoveTo and LineTo draw one (its end point left out, a dotted pen's pattern
    // starting afresh) in the pen and raster operation in force. The current position stays.
    virtual void DrawSegments(const Point* ends, int segments) = 0;
    virtual void Polygon(const Point* points, int count) = 0;
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    virtual void SetPixel(int x, int y, Colour colour) = 0;
    virtual Colour GetPixel(int x, int y) = 0;
    // Copies a picture of width x height RGB pixels (row by row, top row first) onto the
    // destination rectangle in device pixels, stretched.
    virtual void StretchPicture(const uint8_t* rgb, int width, int height, int destX, int destY,
                                int destWidth, int destHeight) = 0;
};

// A context for drawing into the window outside a repaint; released when destroyed.
std::unique_ptr<DC> GetDC(Window window);
// The context of a repaint, inside WM_PAINT only.
std::unique_ptr<DC> BeginPaint(Window window);

}  // namespace kestrix::ws
