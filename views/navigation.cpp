/*
 * Zooms, pans and frames the three editing views by changing one shared half-extent and three
 * shared origins in views. Pixel distances become model units through unitsPerPixel, and axesOf
 * picks the two origins that a view moves. New origins are rounded and clamped to the limit for
 * the half-extent in force, then the scroll bars are synchronized and the views repainted. A drag
 * needs startPan first, as dragPan works from the pointer and origins recorded there until endPan.
 */
#include "views/navigation.h"

#include "model/modelstate.h"
#include "ui/refresh.h"
#include "views/viewgeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestrix {

namespace {

constexpr ws::Window kEditingViews[] = {ws::Window::Top, ws::Window::Front, ws::Window::Side};

// A step of zoom: the half-extent shrinks or grows by this ratio.
constexpr double kZoomStep = 1.25;
// The field-of-view dialog's smallest value: below it the scroll bars narrow their range.
constexpr int16_t kDialogSmallest = 230;

// The origins a view's two axes move (top X, Y; front X, Z; side Y, Z).
struct ViewAxes {
    // These point into the shared view state: writing through them also moves the other view that
    // shows the same axis.
    int16_t* horizontal;
    int16_t* vertical;
};

ViewAxes axesOf(ViewKind kind)
{
    switch (kind) {
        case VIEW_FRONT:
            return {&views.originX, &views.originZ};
        case VIEW_SIDE:
            return {&views.originY, &views.originZ};
        default:
            return {&views.originX, &views.originY};
    }
}

// How far an origin may go: the scroll bars' clamp for the half-extent.
int originLimit(int halfExtent)
{
    // The limit shrinks as the view widens: a half-extent of 1000 allows origins up to 14500
    // either way, and 30000 allows only 0.
    return (30000 - std::clamp(halfExtent, 0, 30000)) / 2;
}

int16_t clampedOrigin(double origin, int halfExtent)
{
    const int limit = originLimit(halfExtent);
    // Clamped while still a double, so the value fits int16_t whatever came in; the limit is at
    // most 15000.
    return static_cast<int16_t>(std::clamp<double>(std::round(origin), -limit, limit));
}

// Model units per client pixel of a view of the given size: the shorter side spans twice the
// half-extent.
double unitsPerPixel(ws::Size client, int halfExtent)
{
    // A client area without width or height counts as one pixel, which avoids a division by zero.
    // For 800 x 600 pixels and a half-extent of 300, one pixel is 2 * 300 / 600 = 1 unit.
    const int shorter = std::max(1, std::min<int>(client.width, client.height));
    return 2.0 * halfExtent / shorter;
}

ws::Size clientOf(ViewKind kind)
{
    return ws::GetClientSize(windowOfView(kind));
}

}  // namespace

int16_t zoomedHalfExtent(int16_t halfExtent, int notches)
{
    double s = std::clamp<int>(halfExtent, ZOOM_CLOSEST, ZOOM_FARTHEST);
    // The exponent is negated so that positive notches shrink the half-extent: from 1000, one
    // notch gives 800 and minus one gives 1250.
    const double factor = std::pow(kZoomStep, -std::clamp(notches, -64, 64));
    s *= factor;
    return static_cast<int16_t>(std::clamp<double>(std::round(s), ZOOM_CLOSEST, ZOOM_FARTHEST));
}

void zoomAt(ViewKind kind, int px, int py, int notches)
{
    if (kind != VIEW_TOP && kind != VIEW_FRONT && kind != VIEW_SIDE)
        return;
    const int16_t before = views.viewHalfExtent;
    const int16_t after = zoomedHalfExtent(before, notches);
    // At either end of the zoom range further notches leave the origins alone too.
    if (after == before)
        return;
    // The model point under the pointer, before and after, at the same offset from the centre.
    const ws::Size client = clientOf(kind);
    const double dx = px - client.width / 2;
    // Client pixels count downwards while the view's vertical axis grows upwards.
    const double dy = -(py - client.height / 2);
    const double oldScale = unitsPerPixel(client, before);
    const double newScale = unitsPerPixel(client, after);
    const ViewAxes axes = axesOf(kind);
    // In a 600 x 600 view with half-extent 300 and origin 0, a pointer 100 pixels right of the
    // centre is over unit 100. One notch gives half-extent 240 and 0.8 units per pixel, so the
    // origin becomes 100 - 80 = 20, and 20 + 80 is again 100.
    const double h = *axes.horizontal + dx * oldScale;
    const double v = *axes.vertical + dy * oldScale;
    views.viewHalfExtent = after;
    *axes.horizontal = clampedOrigin(h - dx * newScale, after);
    *axes.vertical = clampedOrigin(v - dy * newScale, after);
    // The third axis keeps its origin, within the clamp of the new half-extent.
    views.originX = clampedOrigin(views.originX, after);
    views.originY = clampedOrigin(views.originY, after);
    views.originZ = clampedOrigin(views.originZ, after);
    syncScrollBars();
    repaintEditingViews();
}

void zoomAtCentre(ViewKind kind, int notches)
{
    // Uses the same halving as zoomAt, so both offsets come out as 0 and the origins move only if
    // the new clamp forces them.
    const ws::Size client = clientOf(kind);
    zoomAt(kind, client.width / 2, client.height / 2, notches);
}

void panByPixels(ViewKind kind, int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    // The content follows the pixels, so the origin goes the opposite way horizontally; vertically
    // the downward pixel axis turns the sign round once more.
    const double scale = unitsPerPixel(clientOf(kind), views.viewHalfExtent);
    const ViewAxes axes = axesOf(kind);
    *axes.horizontal = clampedOrigin(*axes.horizontal - dx * scale, views.viewHalfExtent);
    *axes.vertical = clampedOrigin(*axes.vertical + dy * scale, views.viewHalfExtent);
    syncScrollBars();
    repaintEditingViews();
}

void panByPages(ViewKind kind, bool vertical, int steps)
{
    // The division drops the fraction, so a half-extent of 23 gives pages of 2 units; the lower
    // bound keeps a page from becoming 0.
    const int page = std::max(1, views.viewHalfExtent / 10);
    const ViewAxes axes = axesOf(kind);
    int16_t& origin = vertical ? *axes.vertical : *axes.horizontal;
    origin = clampedOrigin(double(origin) + double(steps) * page, views.viewHalfExtent);
    syncScrollBars();
    repaintEditingViews();
}

void startPan(ViewKind kind, int px, int py)
{
    // Both the pointer and the origins are recorded, because dragPan computes each position from
    // the press and not from the previous move.
    const ViewAxes axes = axesOf(kind);
    views.panning = true;
    views.panFrom = {static_cast<int16_t>(px), static_cast<int16_t>(py)};
    views.panOriginH = *axes.horizontal;
    views.panOriginV = *axes.vertical;
}

void dragPan(ViewKind kind, int px, int py)
{
    if (!views.panning)
        return;
    const double scale = unitsPerPixel(clientOf(kind), views.viewHalfExtent);
    const ViewAxes axes = axesOf(kind);
    // Measured from the press, so rounding to whole units does not add up over many small moves,
    // and returning the pointer to its start restores the origins if the zoom is unchanged.
    const int16_t h =
        clampedOrigin(views.panOriginH - (px - views.panFrom.x) * scale, views.viewHalfExtent);
    const int16_t v =
        clampedOrigin(views.panOriginV + (py - views.panFrom.y) * scale, views.viewHalfExtent);
    // Moves of less than a unit, or against the clamp, cause no repaint.
    if (h == *axes.horizontal && v == *axes.vertical)
        return;
    *axes.horizontal = h;
    *axes.vertical = v;
    syncScrollBars();
    repaintEditingViews();
}

void endPan()
{
    views.panning = false;
}

namespace {

// The box of the points to frame, in X, Y, Z.
struct Box {
    // The infinities let the first point set both bounds. An untouched box has no usable centre,
    // so empty must be checked before the bounds are used.
    double lo[3] = {std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::infinity()};
    double hi[3] = {-std::numeric_limits<double>::infinity(),
                    -std::numeric_limits<double>::infinity(),
                    -std::numeric_limits<double>::infinity()};
    bool empty = true;
    void add(double x, double y, double z)
    {
        const double p[3] = {x, y, z};
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min(lo[c], p[c]);
            hi[c] = std::max(hi[c], p[c]);
        }
        empty = false;
    }
};

void addFigure(Box& box, const Figure& figure)
{
    // A lastIndex of -1 or less yields no entries, and a larger one than the store allows stops at
    // MAX_ENTRIES - 1.
    const int last = std::clamp<int>(figure.lastIndex, -1, MAX_ENTRIES - 1);
    for (int i = 0; i <= last; ++i) {
        if (figure.x[i] == END_MARK)
            break;
        // Row marks separate entries and are no coordinates; taken as points they would stretch
        // the box.
        if (figure.x[i] != ROW_MARK)
            box.add(figure.x[i], figure.y[i], figure.z[i]);
    }
}

}  // namespace

bool frameModel(bool selectionOnly)
{
    Box box;
    for (int f = 0; f < MAX_FIGURES; ++f) {
        const Figure& figure = model.store.figures[f];
        if (figure.kind == FIGURE_EMPTY)
            continue;
        if (selectionOnly && !isTarget(model.store, f))
            continue;
        addFigure(box, figure);
    }
    if (!selectionOnly) {
        const Lights& lights = model.scene.lights;
        for (int i = 0; i < LIGHT_COUNT; ++i) {
            if (lights.on[i] != 0)
                box.add(lights.position[i].x, lights.position[i].y, lights.position[i].z);
        }
        const ViewPoint& vp = model.scene.viewPoint;
        // The eye and look-at point are added unconditionally, so the box can be empty only when
        // framing the selection.
        box.add(vp.eye.x, vp.eye.y, vp.eye.z);
        box.add(vp.lookAt.x, vp.lookAt.y, vp.lookAt.z);
    }
    if (box.empty)
        return false;

    // Each view needs the half-extent that fits its two axes, with a margin around them.
    struct Need {
        // The axis numbers index Box::lo and Box::hi (0 is X, 1 is Y, 2 is Z) and must agree with
        // the pairs in axesOf.
        ViewKind kind;
        int horizontal;
        int vertical;
    };
    constexpr Need kNeeds[] = {{VIEW_TOP, 0, 1}, {VIEW_FRONT, 0, 2}, {VIEW_SIDE, 1, 2}};
    double halfExtent = ZOOM_CLOSEST;
    for (const Need& need : kNeeds) {
        const ws::Size client = clientOf(need.kind);
        // A view without area has nothing to fit and would lead to a division by zero below.
        if (client.width <= 0 || client.height <= 0)
            continue;
        const double shorter = std::min<int>(client.width, client.height);
        const auto half = [&](int axis) {
            const double extent = box.hi[axis] - box.lo[axis];
            // Half the extent plus a tenth, plus 5 units: 1000 units need 555. A single point
            // needs 5, which the starting value ZOOM_CLOSEST then exceeds.
            return extent / 2.0 * 1.1 + 5.0;
        };
        // The half-extent describes the shorter side, so the longer side shows more and needs
        // less. In 800 x 600 pixels, 555 units across need 555 * 600 / 800 = 416.25, while 555
        // upwards need the full 555.
        halfExtent = std::max(halfExtent, half(need.horizontal) * shorter / client.width);
        halfExtent = std::max(halfExtent, half(need.vertical) * shorter / client.height);
    }
    // Rounded up so that the fraction does not cut into the margin.
    const int16_t s = static_cast<int16_t>(
        std::clamp<double>(std::ceil(halfExtent), ZOOM_CLOSEST, ZOOM_FARTHEST));
    views.viewHalfExtent = s;
    // The half-extent is settled first because the origins' clamp depends on it.
    views.originX = clampedOrigin((box.lo[0] + box.hi[0]) / 2.0, s);
    views.originY = clampedOrigin((box.lo[1] + box.hi[1]) / 2.0, s);
    views.originZ = clampedOrigin((box.lo[2] + box.hi[2]) / 2.0, s);
    syncScrollBars();
    repaintEditingViews();
    return true;
}

void syncScrollBars()
{
    const int s = views.viewHalfExtent;
    const int limit = originLimit(s);
    for (ws::Window window : kEditingViews) {
        const auto kind = static_cast<ViewKind>(viewKindOf(window));
        const ViewAxes axes = axesOf(kind);
        const ws::Size client = ws::GetClientSize(window);
        for (int bar = 0; bar < 2; ++bar) {
            const bool vertical = bar == 1;
            // A vertical scroll bar counts downwards, so its position is the negated origin.
            const int position = vertical ? -*axes.vertical : *axes.horizontal;
            if (s >= kDialogSmallest) {
                ws::SetScrollRange(window, bar, -SCROLL_LIMIT, SCROLL_LIMIT);
            } else {
                // A pixel of thumb moves the view by at most its width: the range is the bar's
                // length in half-extents.
                const int length = std::max<int>(1, vertical ? client.height : client.width);
                // For a bar 600 pixels long and a half-extent of 23 the reach is 13800, unless
                // SCROLL_LIMIT is lower. It is at least s, however short the bar.
                const int reach = std::clamp(length * s, s, int{SCROLL_LIMIT});
                ws::SetScrollRange(window, bar, std::max(-limit, position - reach),
                                   std::min(limit, position + reach));
            }
            // Follows the new range, since a Win32 scroll bar confines its position to the range
            // in force.
            ws::SetScrollPos(window, bar, position);
        }
    }
}

void repaintEditingViews()
{
    refreshEditingViews();
}

}  // namespace kestrix
