// Device contexts on the retained pictures of the windows.
#include "platform/qt/qtsurface.h"

#include "platform/devicemapping.h"
#include "platform/qt/qtwindows.h"
#include "platform/qt/raster.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace kestrix::ws::qt {

namespace {

// Draws the program's lines, shapes, pixels and pictures into the QImage a window retains. Most
// primitives map logical points to device pixels and pass them to a Rasterizer made for that one
// call, which also sets the window's dirty flag; DrawSegments and StretchPicture take device
// coordinates as they are. Pens, brushes, mapping and raster operation belong to the context and
// start afresh with each one. GetDC and BeginPaint fit the picture to the client area before they
// hand out a context, and releasing it asks the widget to repaint.
class ImageDC : public DC {
public:
    explicit ImageDC(DrawTarget target) : target_(target) {}
    ~ImageDC() override
    {
        if (target_.owner) {
            target_.owner->update();
        }
    }

    void SetMapMode(int mode) override { mapping_.setMapMode(mode); }
    void SetWindowOrg(int x, int y) override { mapping_.setWindowOrg(x, y); }
    void SetWindowExt(int width, int height) override { mapping_.setWindowExt(width, height); }
    void SetViewportOrg(int x, int y) override { mapping_.setViewportOrg(x, y); }
    void SetViewportExt(int width, int height) override { mapping_.setViewportExt(width, height); }
    // Any mode other than XOR counts as copy; SetPolyFillMode likewise falls back to ALTERNATE.
    void SetROP2(int mode) override { rop_ = mode == R2_XORPEN ? R2_XORPEN : R2_COPYPEN; }
    void SelectPen(const Pen& pen) override { pen_ = pen; }
    void SelectBrush(const Brush& brush) override { brush_ = brush; }
    void SetPolyFillMode(int mode) override { fillMode_ = mode == WINDING ? WINDING : ALTERNATE; }

    // Starts a new path, so the dots of a dotted pen begin again; the position stays logical and
    // is mapped only when a line is drawn.
    void MoveTo(int x, int y) override
    {
        position_ = {x, y};
        styleStep_ = 0;
    }

    // Leaves out the end point, so in XOR mode the joint of two lines is not drawn twice and
    // cancelled. styleStep_ carries the dots across joints: after 4 pixels of three on, three off,
    // the next line opens with two gap pixels. The position moves even if nothing can be drawn.
    void LineTo(int x, int y) override
    {
        if (auto r = rasterizer()) {
            r->line(device(position_.x, position_.y), device(x, y), packRgb(pen_.colour),
                    pen_.style, styleStep_);
        }
        position_ = {x, y};
    }

    // Expects two device points per segment. Each segment starts its own dots, and the current
    // position stays as it was.
    void DrawSegments(const Point* ends, int segments) override
    {
        auto r = rasterizer();
        if (!r || ends == nullptr) {
            return;
        }
        const uint32_t colour = packRgb(pen_.colour);
        for (int i = 0; i < segments; ++i) {
            int step = 0;
            r->line(ends[2 * i], ends[2 * i + 1], colour, pen_.style, step);
        }
    }

    void Polygon(const Point* points, int count) override
    {
        auto r = rasterizer();
        if (!r || points == nullptr || count < 2) {
            return;
        }
        std::vector<Point> corners(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            corners[i] = device(points[i].x, points[i].y);
        }
        // The fill comes first so that the outline goes on top of it; in XOR mode the two combine
        // where they overlap.
        if (!brush_.hollow) {
            r->fillPolygon(corners.data(), count, fillMode_, packRgb(brush_.colour));
        }
        // One counter for all sides lets the dots run on round the corners; the modulo closes the
        // outline back to the first point.
        int step = 0;
        for (int i = 0; i < count; ++i) {
            r->line(corners[i], corners[(i + 1) % count], packRgb(pen_.colour), pen_.style, step);
        }
    }

    void Rectangle(int left, int top, int right, int bottom) override
    {
        auto r = rasterizer();
        if (!r) {
            return;
        }
        Point a = device(left, top);
        Point b = device(right, bottom);
        // The mapping may flip an axis, so the corners are sorted. 64 bits keep the differences
        // below from overflowing for far-off corners.
        int64_t x0 = std::min(a.x, b.x);
        int64_t x1 = std::max(a.x, b.x);
        int64_t y0 = std::min(a.y, b.y);
        int64_t y1 = std::max(a.y, b.y);
        if (x1 <= x0 || y1 <= y0) {
            return;
        }
        uint32_t pen = packRgb(pen_.colour);
        uint32_t brush = packRgb(brush_.colour);
        if (pen_.style == PenStyle::Null) {
            // Without a frame the brush covers the whole area, outermost pixels included.
            if (!brush_.hollow) {
                r->fillRect(x0, y0, x1, y1, brush);
            }
            return;
        }
        // The frame lies on the outermost pixels inside [x0, x1) x [y0, y1), each pixel once.
        if (x1 - x0 == 1 || y1 - y0 == 1) {
            // With a width or height of one pixel, walking the four sides would pass over the same
            // pixels twice and XOR would undo them, so a single run is drawn instead.
            if (pen_.style == PenStyle::Solid) {
                r->fillRect(x0, y0, x1, y1, pen);
            } else {
                int step = 0;
                r->line(point(x0, y0), point(x1 - 1, y1 - 1), pen, pen_.style, step);
                // line() stops short of its end point, so the last pixel is added here; for a 1 by
                // 1 rectangle it is the only one drawn.
                r->plot(x1 - 1, y1 - 1, pen);
            }
            return;
        }
        if (!brush_.hollow) {
            // Inset by one so that fill and frame share no pixel: for x from 0 to 10 the frame
            // takes columns 0 and 9, the fill 1 to 8.
            r->fillRect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, brush);
        }
        int step = 0;
        Point corners[] = {point(x0, y0), point(x1 - 1, y0), point(x1 - 1, y1 - 1),
                           point(x0, y1 - 1)};
        for (int i = 0; i < 4; ++i) {
            r->line(corners[i], corners[(i + 1) % 4], pen, pen_.style, step);
        }
    }

    void SetPixel(int x, int y, Colour colour) override
    {
        if (auto r = rasterizer()) {
            Point p = device(x, y);
            r->plot(p.x, p.y, packRgb(colour));
        }
    }

    // Gives a default Colour outside the picture or once the widget is gone. Reading does not mark
    // the window dirty.
    Colour GetPixel(int x, int y) override
    {
        if (!target_.owner || target_.image == nullptr) {
            return {};
        }
        Point p = device(x, y);
        const QImage& image = *target_.image;
        if (p.x < 0 || p.y < 0 || p.x >= image.width() || p.y >= image.height()) {
            return {};
        }
        return unpackRgb(image.pixel(p.x, p.y));
    }

    // Copies with the nearest source pixel and ignores the mapping and the raster operation. The
    // source is rows of three bytes, red, green, blue, with no padding between rows.
    void StretchPicture(const uint8_t* rgb, int width, int height, int destX, int destY,
                        int destWidth, int destHeight) override
    {
        if (rgb == nullptr || width <= 0 || height <= 0 || destWidth <= 0 || destHeight <= 0 ||
            !target_.owner || target_.image == nullptr) {
            return;
        }
        QImage& image = *target_.image;
        // Only the visible part is walked, but the source position still counts from destX and
        // destY, so a picture partly off the edge is cropped, not squeezed.
        int fromX = std::max(destX, 0);
        int toX = std::min<int64_t>(int64_t{destX} + destWidth, image.width());
        int fromY = std::max(destY, 0);
        int toY = std::min<int64_t>(int64_t{destY} + destHeight, image.height());
        for (int y = fromY; y < toY; ++y) {
            int64_t sy = (int64_t{y} - destY) * height / destHeight;
            auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
            for (int x = fromX; x < toX; ++x) {
                // Two source pixels stretched to 6 at destX 10: x = 13 gives 3 * 2 / 6 = 1, the
                // second pixel. The result stays below width because x stays below destX +
                // destWidth.
                int64_t sx = (int64_t{x} - destX) * width / destWidth;
                const uint8_t* p = rgb + (sy * width + sx) * 3;
                line[x] = 0xff000000u | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
            }
        }
        touched();
    }

private:
    static Point point(int64_t x, int64_t y)
    {
        return {static_cast<int32_t>(x), static_cast<int32_t>(y)};
    }

    Point device(int x, int y) const { return logicalToDevice(mapping_, x, y); }

    void touched()
    {
        if (target_.owner && target_.dirty != nullptr) {
            *target_.dirty = true;
        }
    }

    // The rasterizer on the picture as it is now (a resize may have replaced its pixels).
    std::optional<Rasterizer> rasterizer()
    {
        // owner is tested before the plain pointers, which carry no sign of their own that the
        // window is gone.
        if (!target_.owner || target_.image == nullptr || target_.image->isNull()) {
            return std::nullopt;
        }
        QImage& image = *target_.image;
        touched();
        // The stride is in pixels, not bytes, since the rasterizer indexes 32-bit pixels.
        PixelBuffer buffer{reinterpret_cast<uint32_t*>(image.bits()), image.width(), image.height(),
                           static_cast<int>(image.bytesPerLine() / 4)};
        return Rasterizer(buffer, rop_);
    }

    DrawTarget target_;
    DeviceMapping mapping_;
    int rop_ = R2_COPYPEN;
    Pen pen_;
    Brush brush_{{255, 255, 255}, false};
    int fillMode_ = ALTERNATE;
    Point position_;
    int styleStep_ = 0;
};

// An unknown window gives an empty target; a context on it accepts calls and draws nothing.
DrawTarget windowTarget(Window window)
{
    ProgramWindow* pw = programWindow(window);
    if (pw == nullptr) {
        return {};
    }
    pw->syncClient(false);
    return {pw->canvasWidget(), &pw->surface(), &pw->dirty};
}

}  // namespace

std::unique_ptr<DC> makeImageDC(DrawTarget target)
{
    return std::make_unique<ImageDC>(target);
}

}  // namespace kestrix::ws::qt

namespace kestrix::ws {

std::unique_ptr<DC> GetDC(Window window)
{
    return qt::makeImageDC(qt::windowTarget(window));
}

// The picture is fitted first, since a size change itself asks for a paint and the erase must
// cover the new picture. The pending erase is used up here, so a second BeginPaint keeps what was
// drawn unless another erase was requested.
std::unique_ptr<DC> BeginPaint(Window window)
{
    if (qt::ProgramWindow* pw = qt::programWindow(window)) {
        pw->syncClient(false);
        pw->invalid = false;
        if (pw->erasePending) {
            pw->erasePending = false;
            pw->surface().fill(Qt::white);
        }
    }
    return qt::makeImageDC(qt::windowTarget(window));
}

}  // namespace kestrix::ws
