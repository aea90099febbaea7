#include "views/drawing.h"

#include "model/modelstate.h"
#include "model/scene.h"
#include "raytrace/camera.h"
#include "raytrace/tessellate.h"
#include "ui/picture.h"
#include "ui/uistate.h"
#include "views/viewgeometry.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace kestrix {

namespace {

constexpr ws::Window kEditingViews[] = {ws::Window::Top, ws::Window::Front, ws::Window::Side};

// Draws the segment on dc in the mapping of the kind, for the kind's window size.
void drawMapped(ws::DC& dc, ViewKind kind, ws::Point a, ws::Point b, const ws::Pen& pen,
                bool xorMode)
{
    // Size and mapping are set for each segment, so callers need no preparation and a resized
    // window is picked up.
    const ws::Size size = ws::GetClientSize(windowOfView(kind));
    setViewMapping(dc, kind, size.width, size.height);
    if (xorMode)
        dc.SetROP2(ws::R2_XORPEN);
    dc.SelectPen(pen);
    dc.MoveTo(a.x, a.y);
    dc.LineTo(b.x, b.y);
    // Later drawing on the same context expects the copy operation. The pen stays selected.
    if (xorMode)
        dc.SetROP2(ws::R2_COPYPEN);
}

void drawInWindow(ModelPoint p, ModelPoint q, ws::Window window, const ws::Pen& pen)
{
    // The perspective is turned away because viewPointOf would treat it like the top view. The
    // check for 0 also comes before the cast to ViewKind.
    const int16_t kind = viewKindOf(window);
    if (kind == 0 || kind == VIEW_PERSPECTIVE)
        return;
    std::unique_ptr<ws::DC> dc = ws::GetDC(window);
    if (!dc)
        return;
    drawMapped(*dc, static_cast<ViewKind>(kind), viewPointOf(p, static_cast<ViewKind>(kind)),
               viewPointOf(q, static_cast<ViewKind>(kind)), pen, true);
}

// The five rows of the point mark around the centre (h, v).
template <typename DrawRow>
void markRows(ws::Point centre, DrawRow drawRow)
{
    // A centre of (10, 20) gives rows from x 8 to 12 at y 18, 19, 20, 21 and 22. LineTo leaves out
    // the end pixel.
    for (int i = 0; i < 5; ++i)
        drawRow(ws::Point{centre.x - 2, centre.y - 2 + i},
                ws::Point{centre.x + 2, centre.y - 2 + i});
}

ws::Point projected(ModelPoint p)
{
    const PicturePoint s = projectPoint(p.x, p.y, p.z);
    return {s.sx, s.sy};
}

Vec3 asVec3(ModelPoint p)
{
    return {static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z)};
}

// A stored point of doubles as a model point, each coordinate truncated toward zero.
ModelPoint truncated(const StoredDoubles& p)
{
    // NaN passes through clamp unchanged and has no defined integer value, so it becomes 0 first.
    // Clamping before the cast keeps the rest in range: -3.7 gives -3 and 40000.0 gives 32767.
    const auto coordinate = [](double v) {
        return std::isnan(v) ? int16_t{0}
                             : static_cast<int16_t>(std::clamp(std::trunc(v), -32768.0, 32767.0));
    };
    return {coordinate(p.x), coordinate(p.y), coordinate(p.z)};
}

// Where a model point lies in the kind's own coordinates.
ws::Point inKind(ModelPoint p, ViewKind kind)
{
    return kind == VIEW_PERSPECTIVE ? projected(p) : viewPointOf(p, kind);
}

// The three rows of a viewpoint mark around (h, v), in the copy raster operation.
void viewpointMark(ws::DC& dc, ViewKind kind, ws::Point centre, int figure)
{
    for (int i = 0; i < 3; ++i) {
        drawMapped(dc, kind, {centre.x - 1, centre.y - 1 + i}, {centre.x + 1, centre.y - 1 + i},
                   penFor(figure), false);
    }
}

// The two arms of the coordinate cross at p, XOR.
void crossArms(ws::DC& dc, ViewKind kind, ModelPoint p)
{
    // A centre of (100, 50) gives arms (80, 50) to (120, 50) and (100, 30) to (100, 70), in view
    // units.
    const ws::Point c = viewPointOf(p, kind);
    drawMapped(dc, kind, {c.x - 20, c.y}, {c.x + 20, c.y}, figurePen, true);
    drawMapped(dc, kind, {c.x, c.y - 20}, {c.x, c.y + 20}, figurePen, true);
}

// The face polygon in one view's context.
void facePolygon(ws::DC& dc, ViewKind kind)
{
    const int count = std::clamp<int>(views.faceVertexCount, 0, MAX_SKETCH_POINTS);
    if (count == 0)
        return;
    std::vector<ws::Point> points;
    points.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        points.push_back(inKind(model.sketch.entry(i), kind));
    const ws::Size size = ws::GetClientSize(windowOfView(kind));
    setViewMapping(dc, kind, size.width, size.height);
    dc.SelectPen(eyePen);
    dc.SelectBrush(faceBrush);
    dc.SetROP2(ws::R2_XORPEN);
    dc.SetPolyFillMode(ws::WINDING);
    dc.Polygon(points.data(), count);
    dc.SetROP2(ws::R2_COPYPEN);
}

}  // namespace

ws::Pen penFor(int figure)
{
    switch (figure) {
        case FIGURE_NUMBER_EXTRA:
            return extraPen;
        case FIGURE_NUMBER_LOOK_AT:
            return lookAtPen;
        case FIGURE_NUMBER_EYE:
            return eyePen;
        default:
            break;
    }
    if (model.store.singleSelect == 1)
        return figure == model.store.currentFigure ? selectedPen : figurePen;
    const bool selected =
        figure >= 0 && figure < MAX_FIGURES && model.store.figures[figure].selected == 1;
    return selected ? selectedPen : figurePen;
}

ws::Point viewPointOf(ModelPoint p, ViewKind kind)
{
    // The point (10, 20, 30) becomes (10, 30) in front, (20, 30) from the side and (10, 20)
    // otherwise. The perspective would fall into the default too, so callers project it instead.
    switch (kind) {
        case VIEW_FRONT:
            return {p.x, p.z};
        case VIEW_SIDE:
            return {p.y, p.z};
        default:
            return {p.x, p.y};
    }
}

void drawSegmentInWindow(ws::Point a, ws::Point b, ws::Window window, bool xorMode, int figure)
{
    const int16_t kind = viewKindOf(window);
    if (kind == 0)
        return;
    std::unique_ptr<ws::DC> dc = ws::GetDC(window);
    if (!dc)
        return;
    // The points are already in view coordinates, which is why the perspective is allowed here.
    drawMapped(*dc, static_cast<ViewKind>(kind), a, b, penFor(figure), xorMode);
}

void drawRubberSegment(ModelPoint p, ModelPoint q, ws::DC& dc, const ws::Pen& pen, ViewKind kind)
{
    if (kind == VIEW_PERSPECTIVE)
        return;
    drawMapped(dc, kind, viewPointOf(p, kind), viewPointOf(q, kind), pen, true);
}

void drawRubberLine(ModelPoint p, ModelPoint q, ws::Window window)
{
    drawInWindow(p, q, window, rubberPen);
}

void drawEnteredSegment(ModelPoint p, ModelPoint q, ws::Window window)
{
    drawInWindow(p, q, window, selectedPen);
}

void drawRubberLineInEditingViews(ModelPoint p, ModelPoint q)
{
    for (ws::Window view : kEditingViews)
        drawRubberLine(p, q, view);
}

FrameLayout frameLayout(const Figure& f)
{
    // The row length (the last row marker's index) and where the points end.
    const int limit = std::clamp<int>(f.lastIndex + 1, 0, MAX_ENTRIES);
    FrameLayout layout;
    while (layout.end < limit && f.x[layout.end] != END_MARK) {
        if (f.x[layout.end] == ROW_MARK)
            layout.rowLength = layout.end;
        ++layout.end;
    }
    // Whole rows only: a last row cut short (no end mark) is not drawn.
    if (layout.rowLength != 0)
        layout.strips = FigureShape{layout.end, layout.rowLength}.strips();
    return layout;
}

void forEachFigureSegment(const Figure& f, const std::function<void(ModelPoint, ModelPoint)>& visit)
{
    const FrameLayout layout = frameLayout(f);
    if (layout.rowLength == 0) {
        for (int k = 0; k + 1 < layout.end; ++k)
            visit(f.entry(k), f.entry(k + 1));
        return;
    }
    for (int k = 0; k < layout.strips; ++k) {
        for (int l = 0; l + 1 < layout.rowLength; ++l) {
            const int d = layout.upperIndex(k, l);
            const int e = layout.lowerIndex(k, l);
            visit(f.entry(d), f.entry(d + 1));
            visit(f.entry(e), f.entry(e + 1));
            visit(f.entry(d + 1), f.entry(e + 1));
            visit(f.entry(d), f.entry(e));
        }
    }
}

namespace {

// The wire frames of one repaint in bulk. The mapping is worked out once; each figure's points
// are mapped (and in the perspective kind projected and tested) once, not once for every segment
// they end; and a figure's segments go to the context in one call, in device pixels. What is
// left out draws no pixel the segment-by-segment drawing would have drawn in the figure's pen:
// an edge two cells share, drawn again with the same ends; a segment of no length; one wholly
// on one side outside the client area. The context is left with the mapping and the pen that
// segment-by-segment drawing leaves.
class FrameDrawing {
public:
    FrameDrawing(ws::DC& dc, ViewKind kind)
        : dc_(dc),
          kind_(kind),
          size_(ws::GetClientSize(windowOfView(kind))),
          mapping_(viewMapping(kind, size_.width, size_.height)),
          projection_(currentCameraView())
    {
    }

    void figure(const Figure& f, int number)
    {
        const FrameLayout layout = frameLayout(f);
        if (layout.end < 2)
            return;
        mapPoints(f, layout.end);
        ends_.clear();
        issued_ = false;
        if (layout.rowLength == 0) {
            for (int k = 0; k + 1 < layout.end; ++k) {
                Segment s;
                place(k, k + 1, s);
                emit(s);
            }
        } else {
            surface(layout);
        }
        if (!issued_)
            return;
        if (!mapped_) {
            setViewMapping(dc_, kind_, size_.width, size_.height);
            mapped_ = true;
        }
        dc_.SelectPen(penFor(number));
        if (!ends_.empty())
            dc_.DrawSegments(ends_.data(), static_cast<int>(ends_.size() / 2));
    }

    // The projection's last result, as segment-by-segment drawing leaves it.
    ~FrameDrawing()
    {
        if (kind_ == VIEW_PERSPECTIVE)
            ui.lastProjected = previous_;
    }

private:
    // A segment as segment-by-segment drawing would draw it: whether it is drawn at all (in the
    // perspective kind, whether it is in view) and its ends in device pixels.
    struct Segment {
        bool issued = false;
        ws::Point a;
        ws::Point b;
        bool sameAs(const Segment& other) const
        {
            return issued && other.issued && a == other.a && b == other.b;
        }
    };

    // Device pixels of the first `count` entries; in the perspective kind also their projection
    // (or its refusal) and what the visibility test asks of them.
    void mapPoints(const Figure& f, int count)
    {
        const size_t n = static_cast<size_t>(count);
        device_.resize(n);
        if (kind_ != VIEW_PERSPECTIVE) {
            for (size_t i = 0; i < n; ++i) {
                const ws::Point v = viewPointOf(f.entry(static_cast<int>(i)), kind_);
                device_[i] = mapping_.toDevice(v.x, v.y);
            }
            return;
        }
        refused_.resize(n);
        ends3_.resize(n);
        projected_.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const ModelPoint p = f.entry(static_cast<int>(i));
            PicturePoint s;
            refused_[i] =
                projection_.projectAndTest(
                    {static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z)},
                    s, ends3_[i])
                    ? 0
                    : 1;
            projected_[i] = s;
            if (refused_[i] == 0)
                device_[i] = mapping_.toDevice(s.sx, s.sy);
        }
    }

    // The ends of entry i as the next projection in drawing order gives it: a refused point
    // takes the last result.
    ws::Point perspectiveEnd(size_t i)
    {
        if (refused_[i] == 0) {
            previous_ = projected_[i];
            previousDevice_ = device_[i];
            havePreviousDevice_ = true;
        } else if (!havePreviousDevice_) {
            previousDevice_ = mapping_.toDevice(previous_.sx, previous_.sy);
            havePreviousDevice_ = true;
        }
        return previousDevice_;
    }

    void place(int from, int to, Segment& s)
    {
        const auto i = static_cast<size_t>(from);
        const auto j = static_cast<size_t>(to);
        if (kind_ != VIEW_PERSPECTIVE) {
            s = {true, device_[i], device_[j]};
            return;
        }
        s.issued = segmentInView(ends3_[i], ends3_[j]) == 0;
        if (!s.issued)
            return;
        s.a = perspectiveEnd(i);
        s.b = perspectiveEnd(j);
    }

    void emit(const Segment& s)
    {
        if (!s.issued)
            return;
        issued_ = true;
        if (s.a == s.b)
            return;
        const bool outside = (s.a.x < 0 && s.b.x < 0) || (s.a.y < 0 && s.b.y < 0) ||
                             (s.a.x >= size_.width && s.b.x >= size_.width) ||
                             (s.a.y >= size_.height && s.b.y >= size_.height);
        if (outside)
            return;
        ends_.push_back(s.a);
        ends_.push_back(s.b);
    }

    // The cells strip by strip, each by its upper, lower, right and left edge, as
    // forEachFigureSegment visits them; an upper edge the strip above drew as its lower one and
    // a left edge the cell before drew as its right one are not drawn again.
    void surface(const FrameLayout& layout)
    {
        const auto cells = static_cast<size_t>(layout.rowLength - 1);
        lowerBefore_.assign(cells, Segment{});
        for (int k = 0; k < layout.strips; ++k) {
            Segment rightBefore;
            for (int l = 0; l + 1 < layout.rowLength; ++l) {
                const int d = layout.upperIndex(k, l);
                const int e = layout.lowerIndex(k, l);
                Segment upper;
                Segment lower;
                Segment right;
                Segment left;
                place(d, d + 1, upper);
                place(e, e + 1, lower);
                place(d + 1, e + 1, right);
                place(d, e, left);
                Segment& lowerAbove = lowerBefore_[static_cast<size_t>(l)];
                if (!(k > 0 && upper.sameAs(lowerAbove)))
                    emit(upper);
                emit(lower);
                emit(right);
                if (!(l > 0 && left.sameAs(rightBefore)))
                    emit(left);
                // The skipped copies were drawn by segment-by-segment drawing too.
                issued_ = issued_ || upper.issued || left.issued;
                lowerAbove = lower;
                rightBefore = right;
            }
        }
    }

    ws::DC& dc_;
    ViewKind kind_;
    ws::Size size_;
    ws::PreparedMapping mapping_;
    PointProjection projection_;
    PicturePoint previous_ = ui.lastProjected;
    ws::Point previousDevice_;
    bool havePreviousDevice_ = false;
    bool mapped_ = false;
    bool issued_ = false;
    std::vector<ws::Point> device_;
    std::vector<uint8_t> refused_;
    std::vector<SegmentEnd> ends3_;
    std::vector<PicturePoint> projected_;
    std::vector<Segment> lowerBefore_;
    std::vector<ws::Point> ends_;
};

}  // namespace

void drawFigures(ws::DC& dc, ViewKind kind)
{
    FrameDrawing frames(dc, kind);
    for (int i = 0; i < MAX_FIGURES; ++i) {
        const Figure& f = model.store.figures[i];
        if (f.kind != FIGURE_EMPTY)
            frames.figure(f, i);
    }
}

void drawModelSegment(ModelPoint p, ModelPoint q, ws::DC& dc, ViewKind kind, int figure)
{
    // Rejected segments are dropped before projecting, because projectPoint repeats its previous
    // result for a point it cannot project.
    if (kind == VIEW_PERSPECTIVE && segmentInView(asVec3(p), asVec3(q)) == -1)
        return;
    const ws::Point a = inKind(p, kind);
    const ws::Point b = inKind(q, kind);
    drawMapped(dc, kind, a, b, penFor(figure), false);
}

void drawSketchSegments(ws::DC& dc, ViewKind kind)
{
    const int count = std::clamp<int>(model.sketch.sketchCount, 0, MAX_SKETCH_POINTS);
    for (int i = 0; i + 1 < count; ++i)
        drawRubberSegment(model.sketch.entry(i), model.sketch.entry(i + 1), dc, selectedPen, kind);
}

void drawViewpointMarkers(ws::DC& dc, ViewKind kind)
{
    const ModelPoint eye = truncated(model.scene.viewPoint.eye);
    const ModelPoint lookAt = truncated(model.scene.viewPoint.lookAt);
    const bool perspective = kind == VIEW_PERSPECTIVE;
    viewpointMark(dc, kind, inKind(eye, kind), FIGURE_NUMBER_EYE);
    viewpointMark(dc, kind, inKind(lookAt, kind),
                  perspective ? FIGURE_NUMBER_EYE : FIGURE_NUMBER_LOOK_AT);
}

namespace {

// The segments of a digit 4 pixels wide and 7 high whose top-left corner is (x, y), in device
// pixels: a small seven-segment face, enough for a light's number.
void drawDigit(ws::DC& dc, int x, int y, int digit)
{
    // Segments a (top), b, c (right, top to bottom), d (bottom), e, f (left, bottom to top), g.
    constexpr uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const int l = x;
    const int r = x + 3;
    const int t = y;
    const int m = y + 3;
    const int b = y + 6;
    const int lines[7][4] = {{l, t, r, t}, {r, t, r, m}, {r, m, r, b}, {l, b, r, b},
                             {l, m, l, b}, {l, t, l, m}, {l, m, r, m}};
    for (int s = 0; s < 7; ++s) {
        if ((kSegments[digit % 10] >> s) & 1) {
            dc.MoveTo(lines[s][0], lines[s][1]);
            dc.LineTo(lines[s][2], lines[s][3]);
            dc.LineTo(lines[s][2] + (lines[s][0] == lines[s][2] ? 0 : 1),
                      lines[s][3] + (lines[s][1] == lines[s][3] ? 0 : 1));
        }
    }
}

ws::Point devicePixelOf(const ws::DeviceMapping& mapping, ModelPoint p, ViewKind kind)
{
    const ws::Point logical = viewPointOf(p, kind);
    return ws::logicalToDevice(mapping, logical.x, logical.y);
}

}  // namespace

void drawSceneObjects(ws::DC& dc, ViewKind kind)
{
    if (kind == VIEW_PERSPECTIVE)
        return;
    const ws::Size size = ws::GetClientSize(windowOfView(kind));
    const ws::DeviceMapping mapping = viewMapping(kind, size.width, size.height);
    const ws::Point eye = devicePixelOf(mapping, truncated(model.scene.viewPoint.eye), kind);
    const ws::Point lookAt = devicePixelOf(mapping, truncated(model.scene.viewPoint.lookAt), kind);
    const int half = SCENE_MARK_SIZE / 2;
    dc.SetMapMode(ws::MM_TEXT);
    dc.SetWindowOrg(0, 0);
    dc.SetViewportOrg(0, 0);
    dc.SetROP2(ws::R2_COPYPEN);
    dc.SelectPen(sightPen);
    dc.MoveTo(eye.x, eye.y);
    dc.LineTo(lookAt.x, lookAt.y);
    // The eye: a hollow square; the look-at point: a cross.
    dc.SelectPen(eyePen);
    dc.SelectBrush({{0, 0, 0}, true});
    dc.Rectangle(eye.x - half, eye.y - half, eye.x + half + 1, eye.y + half + 1);
    dc.Rectangle(eye.x - 1, eye.y - 1, eye.x + 2, eye.y + 2);
    dc.SelectPen(lookAtPen);
    dc.MoveTo(lookAt.x - half, lookAt.y);
    dc.LineTo(lookAt.x + half + 1, lookAt.y);
    dc.MoveTo(lookAt.x, lookAt.y - half);
    dc.LineTo(lookAt.x, lookAt.y + half + 1);
    dc.MoveTo(lookAt.x - half + 2, lookAt.y - half + 2);
    dc.LineTo(lookAt.x + half - 1, lookAt.y + half - 1);
    dc.MoveTo(lookAt.x + half - 2, lookAt.y - half + 2);
    dc.LineTo(lookAt.x - half + 1, lookAt.y + half - 1);
    // The lights that are on: a filled square and the light's number beside it.
    const Lights& lights = model.scene.lights;
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        if (lights.on[i] == 0)
            continue;
        const StoredTriple& p = lights.position[i];
        const ws::Point at = devicePixelOf(mapping, {p.x, p.y, p.z}, kind);
        dc.SelectPen(lightPen);
        dc.SelectBrush(lightBrush);
        dc.Rectangle(at.x - half, at.y - half, at.x + half + 1, at.y + half + 1);
        const int number = i + 1;
        int x = at.x + half + 3;
        if (number >= 10) {
            drawDigit(dc, x, at.y - 3, number / 10);
            x += 6;
        }
        drawDigit(dc, x, at.y - 3, number % 10);
    }
}

void drawCoordinateCross(ws::DC& dc, ViewKind kind)
{
    if (kind == VIEW_PERSPECTIVE)
        return;
    crossArms(dc, kind, views.crossAt);
}

void moveCoordinateCross()
{
    for (ws::Window view : kEditingViews) {
        std::unique_ptr<ws::DC> dc = ws::GetDC(view);
        if (!dc)
            continue;
        const auto kind = static_cast<ViewKind>(viewKindOf(view));
        crossArms(*dc, kind, views.crossWas);
        crossArms(*dc, kind, views.crossAt);
    }
}

void fillFace()
{
    for (ws::Window view :
         {ws::Window::Perspective, ws::Window::Top, ws::Window::Front, ws::Window::Side}) {
        std::unique_ptr<ws::DC> dc = ws::GetDC(view);
        if (dc)
            facePolygon(*dc, static_cast<ViewKind>(viewKindOf(view)));
    }
}

void fillFaceInPaint(ws::DC& dc, ViewKind kind)
{
    facePolygon(dc, kind);
}

void drawPointMarker(ModelPoint p)
{
    for (ws::Window view : kEditingViews) {
        markRows(viewPointOf(p, static_cast<ViewKind>(viewKindOf(view))),
                 [&](ws::Point a, ws::Point b) {
                     // The figure number serves only to pick eyePen through penFor.
                     drawSegmentInWindow(a, b, view, true, FIGURE_NUMBER_EYE);
                 });
    }
    markRows(projected(p), [](ws::Point a, ws::Point b) {
        drawSegmentInWindow(a, b, ws::Window::Perspective, true, FIGURE_NUMBER_EYE);
    });
}

void drawPointMarkerInPaint(ModelPoint p, ws::DC& dc, ViewKind kind)
{
    const ws::Point centre = kind == VIEW_PERSPECTIVE ? projected(p) : viewPointOf(p, kind);
    // Rows, pen and XOR match drawPointMarker, so either function removes a mark the other has
    // drawn.
    markRows(centre, [&](ws::Point a, ws::Point b) { drawMapped(dc, kind, a, b, eyePen, true); });
}

}  // namespace kestrix
