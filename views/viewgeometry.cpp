/*
 * Converts between model units and client pixels for the four views. Both viewMapping and
 * setViewMapping take their numbers from mappingCalls, so points computed through a DeviceMapping
 * agree with what is drawn on a DC. pointerToModel goes the other way with its own arithmetic, and
 * drawGridDots sets up a separate mapping with its origin at the client corner. Zoom, grid step
 * and origins are read from views on each call, so a mapping kept across a change of these is
 * stale.
 */
#include "views/viewgeometry.h"

#include "model/figurestore.h"

#include <algorithm>
#include <cmath>

namespace kestrix {

namespace {

// A double truncated toward zero into an int that a mapping can take.
int truncToInt(double value)
{
    // The NaN test comes first because std::clamp would hand a NaN through, and converting that to
    // int is undefined; the bound of 1e9 keeps the result within a 32-bit int.
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(value), -1.0e9, 1.0e9));
}

// The two origins a kind shows (horizontal, vertical).
void viewOrigins(ViewKind kind, int& horizontal, int& vertical)
{
    switch (kind) {
        case VIEW_FRONT:
            horizontal = views.originX;
            vertical = views.originZ;
            break;
        case VIEW_SIDE:
            horizontal = views.originY;
            vertical = views.originZ;
            break;
        default:
            horizontal = views.originX;
            vertical = views.originY;
            break;
    }
}

// A model coordinate a point can hold: within -32767 ... 32767, NaN giving 0.
int16_t toCoordinate(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int16_t>(std::clamp(value, -32767.0, 32767.0));
}

}  // namespace

ws::Window windowOfView(ViewKind kind)
{
    switch (kind) {
        case VIEW_TOP:
            return ws::Window::Top;
        case VIEW_FRONT:
            return ws::Window::Front;
        case VIEW_SIDE:
            return ws::Window::Side;
        case VIEW_PERSPECTIVE:
            return ws::Window::Perspective;
    }
    return ws::Window::None;
}

int16_t viewKindOf(ws::Window window)
{
    switch (window) {
        case ws::Window::Top:
            return VIEW_TOP;
        case ws::Window::Front:
            return VIEW_FRONT;
        case ws::Window::Side:
            return VIEW_SIDE;
        case ws::Window::Perspective:
            return VIEW_PERSPECTIVE;
        default:
            return 0;
    }
}

namespace {

// The mapping calls of a view, with their values as computed: applied to a device context and
// to a mapping alike, so that both refuse the same values.
struct MappingCalls {
    int windowOrgX = 0;
    int windowOrgY = 0;
    int windowExtX = 0;
    int windowExtY = 0;
    int viewportOrgX = 0;
    int viewportOrgY = 0;
    int viewportExtX = 0;
    int viewportExtY = 0;

    // The window extent goes before the viewport extent, since an isotropic mapping fits the
    // viewport to the window extent already set.
    template <typename Target>
    void applyTo(Target& target, void (Target::*mode)(int), void (Target::*org)(int, int),
                 void (Target::*ext)(int, int), void (Target::*vorg)(int, int),
                 void (Target::*vext)(int, int)) const
    {
        (target.*mode)(ws::MM_ISOTROPIC);
        (target.*org)(windowOrgX, windowOrgY);
        (target.*ext)(windowExtX, windowExtY);
        (target.*vorg)(viewportOrgX, viewportOrgY);
        (target.*vext)(viewportExtX, viewportExtY);
    }
};

MappingCalls mappingCalls(ViewKind kind, int width, int height)
{
    // At least one pixel each way, so that the divisions below cannot meet a zero.
    const int w = std::max(width, 1);
    const int h = std::max(height, 1);
    MappingCalls c;
    if (kind == VIEW_PERSPECTIVE) {
        c.windowExtX = views.referenceWidth / 2;
        c.windowExtY = views.referenceHeight / 2;
    } else {
        viewOrigins(kind, c.windowOrgX, c.windowOrgY);
        const double s = views.viewHalfExtent;
        // The shorter side shows the half extent S and the longer one proportionally more: with S
        // = 230, 800 x 400 pixels give extents 460 x 230, and 400/460 equals 200/230, one scale on
        // both axes.
        if (h < w) {
            c.windowExtX = truncToInt(s * w / h);
            c.windowExtY = views.viewHalfExtent;
        } else {
            c.windowExtX = views.viewHalfExtent;
            c.windowExtY = truncToInt(s * h / w);
        }
    }
    c.viewportOrgX = w / 2;
    c.viewportOrgY = h / 2;
    c.viewportExtX = w / 2;
    // Negative, because client y grows downward while model values grow upward.
    c.viewportExtY = -(h / 2);
    return c;
}

}  // namespace

ws::DeviceMapping viewMapping(ViewKind kind, int width, int height)
{
    ws::DeviceMapping m;
    mappingCalls(kind, width, height)
        .applyTo(m, &ws::DeviceMapping::setMapMode, &ws::DeviceMapping::setWindowOrg,
                 &ws::DeviceMapping::setWindowExt, &ws::DeviceMapping::setViewportOrg,
                 &ws::DeviceMapping::setViewportExt);
    return m;
}

void setViewMapping(ws::DC& dc, ViewKind kind, int width, int height)
{
    mappingCalls(kind, width, height)
        .applyTo(dc, &ws::DC::SetMapMode, &ws::DC::SetWindowOrg, &ws::DC::SetWindowExt,
                 &ws::DC::SetViewportOrg, &ws::DC::SetViewportExt);
}

void drawGridDots(ws::DC& dc, int width, int height)
{
    const int w = std::max(width, 1);
    const int h = std::max(height, 1);
    const int s = views.viewHalfExtent;
    if (views.gridStep <= 0 || s <= 0)
        return;
    // Dots no closer than GRID_DOT_SPACING pixels: a dense grid shows every n-th of its lines.
    // Pixels per logical unit: the shorter side spans 2S units.
    const double pixels = views.gridStep * (std::min(w, h) / (2.0 * s));
    // With S = 230, a shorter side of 400 pixels and gridStep 2, a step is 2 * 400/460 = 1.74
    // pixels; 4 / 1.74 rounds up to 3, so the dots stand 6 units apart.
    const int every =
        pixels >= GRID_DOT_SPACING ? 1 : static_cast<int>(std::ceil(GRID_DOT_SPACING / pixels));
    const int g = views.gridStep * every;

    int xr = 0;
    int yr = 0;
    dc.SetMapMode(ws::MM_ISOTROPIC);
    dc.SetWindowOrg(0, 0);
    dc.SetViewportOrg(0, 0);
    // The shorter side gets an extent of only S although 2S units are drawn across it: the
    // isotropic mode shrinks that axis to the scale of the longer side, which is already 2S units
    // per shorter side.
    if (h < w) {
        xr = truncToInt(double(w) / h * s * 2.0);
        yr = 2 * s;
        dc.SetWindowExt(xr, s);
    } else {
        xr = 2 * s;
        yr = truncToInt(double(h) / w * s * 2.0);
        dc.SetWindowExt(s, yr);
    }
    dc.SetViewportExt(w, h);
    dc.SetROP2(ws::R2_XORPEN);
    // Starting at the remainder puts a dot on the middle: 460 units with g = 6 start at 230 % 6 =
    // 2, and 2 + 38 * 6 = 230.
    for (int y = (yr / 2) % g; y < yr; y += g) {
        for (int x = (xr / 2) % g; x < xr; x += g)
            dc.SetPixel(x, y, GRID_DOT_XOR);
    }
    dc.SetROP2(ws::R2_COPYPEN);
}

ViewCoords pointerToModel(ViewKind kind, int px, int py, int width, int height)
{
    int originH = 0;
    int originV = 0;
    viewOrigins(kind, originH, originV);
    if (width <= 0 || height <= 0)
        return {toCoordinate(originH), toCoordinate(originV)};

    const double dx = px - width / 2;
    const double dy = -(py - height / 2);
    const double shorter = std::min(width, height);
    const double scale = 2.0 * views.viewHalfExtent / shorter;
    const double ratio =
        width == height ? double(height) / width : double(std::max(width, height)) / shorter;
    double mh = dx * scale;
    double mv = dy * scale;
    const int g = views.gridStep;
    // The snap comes before the origin is added, so the grid is tied to the view's centre as in
    // drawGridDots. Vertically, 100 pixels up at 1.15 units a pixel is 115, which a step of 50
    // turns into 100.
    if (g != 0) {
        mh = std::trunc(mh / g) * g + 1;
        mv = std::trunc(mv / g) * g;
    }
    ViewCoords coords{toCoordinate(std::trunc(mh) - std::trunc(ratio) + originH),
                      toCoordinate(std::trunc(mv) + originV)};
    // An X of the row marker's value could not be stored: keep the cursor one unit inside.
    if (kind != VIEW_SIDE && coords.horizontal == ROW_MARK)
        coords.horizontal = ROW_MARK + 1;
    return coords;
}

}  // namespace kestrix
