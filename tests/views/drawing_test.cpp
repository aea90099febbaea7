// What the views draw, checked by the pixels the drawing calls cover: the wire frames of
// profiles and surfaces in each kind, the pens of selected and other figures, the point marker,
// the eye and look-at marks, the coordinate cross and the face fill.

#include "../shell/programfixture.h"
#include "../wireframes.h"
#include "viewpixels.h"

#include "model/modelstate.h"
#include "model/scene.h"
#include "raytrace/renderimage.h"
#include "ui/picture.h"
#include "ui/uistate.h"
#include "views/drawing.h"
#include "views/perceview.h"
#include "views/viewcursor.h"
#include "views/viewgeometry.h"

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace kestrix::testing {
namespace {

constexpr ws::Window kFourViews[] = {ws::Window::Top, ws::Window::Front, ws::Window::Side,
                                     ws::Window::Perspective};

// Top, front and side views of 460 x 460 pixels with S = 230: one model unit is one pixel and
// the model origin is at pixel (230, 230), values growing right and up.
class ViewDrawingTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        for (ws::Window view : {ws::Window::Top, ws::Window::Front, ws::Window::Side})
            tws().window(view).client = {460, 460};
        // The perspective picture plane shown one unit per pixel, its centre at (240, 207).
        tws().window(ws::Window::Perspective).client = {480, 414};
        updateCamera(0, 0);
    }

    static ws::Point pixelOf(int horizontal, int vertical)
    {
        return {230 + horizontal, 230 - vertical};
    }
    static ws::Point pixelOf(ModelPoint p, ViewKind kind)
    {
        const ws::Point v = viewPointOf(p, kind);
        return pixelOf(v.x, v.y);
    }
    static ws::Point perspectivePixelOf(ModelPoint p)
    {
        const PicturePoint s = projectPoint(p.x, p.y, p.z);
        return {240 + s.sx, 207 - s.sy};
    }

    static ViewPixels paintFigures(ViewKind kind)
    {
        const size_t from = tws().drawing.size();
        const ws::Window window = windowOfView(kind);
        drawFigures(*ws::BeginPaint(window), kind);
        return ViewPixels(window, from);
    }
    static int lineCount(ws::Window window)
    {
        int count = 0;
        for (const auto& r : tws().drawingOf(window))
            count += segmentsOf(r);
        return count;
    }
};

struct ProfileCase {
    ViewKind kind;
    // Midpoints of the segments the kind shows (view coordinates), and the pixels in all.
    std::vector<ws::Point> midpoints;
    int pixels;
};

class ProfileInEachKind : public ViewDrawingTest,
                          public ::testing::WithParamInterface<ProfileCase> {};

// A path along X, then Y, then Z: each kind shows two of its legs, the third is a point.
TEST_P(ProfileInEachKind, JoinsConsecutivePointsInTheCurrentFiguresPen)
{
    const ProfileCase c = GetParam();
    putProfile(0, {{0, 0, 0}, {40, 0, 0}, {40, 30, 0}, {40, 30, 20}});
    model.store.singleSelect = 1;
    const ViewPixels shown = paintFigures(c.kind);
    for (ws::Point m : c.midpoints) {
        const ws::Point pixel = pixelOf(m.x, m.y);
        EXPECT_EQ(shown.at(pixel.x, pixel.y), selectedPen.colour) << "midpoint " << m;
    }
    EXPECT_EQ(shown.drawnCount(), c.pixels);
    EXPECT_FALSE(shown.drawn(pixelOf(20, 15).x, pixelOf(20, 15).y));
}

INSTANTIATE_TEST_SUITE_P(DrawFigures, ProfileInEachKind,
                         ::testing::Values(ProfileCase{VIEW_TOP, {{20, 0}, {40, 15}}, 70},
                                           ProfileCase{VIEW_FRONT, {{20, 0}, {40, 10}}, 60},
                                           ProfileCase{VIEW_SIDE, {{15, 0}, {30, 10}}, 50}));

TEST_F(ViewDrawingTest, SurfaceDrawsEveryCellWithItsFourEdges)
{
    // Three rows of four points, 10 apart, in the X-Y plane.
    Figure& f = model.store.figures[0];
    int entry = 0;
    for (int row = 0; row < 3; ++row) {
        for (int k = 0; k < 4; ++k)
            f.setEntry(entry++, {static_cast<int16_t>(10 * k), static_cast<int16_t>(10 * row), 0});
        if (row == 0)
            f.setMarker(entry++, ROW_MARK);
    }
    ASSERT_EQ(entry, 13);
    f.setMarker(13, END_MARK);
    f.lastIndex = 14;
    f.kind = FIGURE_SURFACE;
    model.store.figureCount = 1;

    const ViewPixels shown = paintFigures(VIEW_TOP);
    // Two strips of three cells, four edges each; an edge two cells share is drawn once.
    EXPECT_EQ(lineCount(ws::Window::Top), 3 * 3 + 2 * 4);
    for (int row = 0; row < 3; ++row) {
        for (int k = 0; k < 3; ++k) {
            const ws::Point along = pixelOf(10 * k + 5, 10 * row);
            EXPECT_TRUE(shown.drawn(along.x, along.y)) << "row " << row << " edge " << k;
        }
    }
    for (int row = 0; row < 2; ++row) {
        for (int k = 0; k < 4; ++k) {
            const ws::Point across = pixelOf(10 * k, 10 * row + 5);
            EXPECT_TRUE(shown.drawn(across.x, across.y)) << "strip " << row << " edge " << k;
            if (k < 3) {
                const ws::Point inside = pixelOf(10 * k + 5, 10 * row + 5);
                EXPECT_FALSE(shown.drawn(inside.x, inside.y)) << "cell " << row << ", " << k;
            }
        }
    }
}

struct PenCase {
    const char* name;
    int16_t singleSelect;
    int16_t currentFigure;
    int16_t selected0, selected1;
    ws::Colour colour0, colour1;
};

class FigurePens : public ViewDrawingTest, public ::testing::WithParamInterface<PenCase> {};

TEST_P(FigurePens, MarkTheCurrentOrTheSelectedFiguresRed)
{
    const PenCase c = GetParam();
    writeProfile(0, {{0, 0, 0}, {20, 0, 0}});
    writeProfile(1, {{0, 40, 0}, {20, 40, 0}});
    model.store.singleSelect = c.singleSelect;
    model.store.currentFigure = c.currentFigure;
    model.store.figures[0].selected = c.selected0;
    model.store.figures[1].selected = c.selected1;
    const ViewPixels shown = paintFigures(VIEW_TOP);
    EXPECT_EQ(shown.at(pixelOf(10, 0).x, pixelOf(10, 0).y), c.colour0);
    EXPECT_EQ(shown.at(pixelOf(10, 40).x, pixelOf(10, 40).y), c.colour1);
}

constexpr ws::Colour kRed = selectedPen.colour;
constexpr ws::Colour kBlue = figurePen.colour;

INSTANTIATE_TEST_SUITE_P(DrawFigures, FigurePens,
                         ::testing::Values(PenCase{"SingleCurrentFirst", 1, 0, 0, 1, kRed, kBlue},
                                           PenCase{"SingleCurrentSecond", 1, 1, 1, 0, kBlue, kRed},
                                           PenCase{"MultipleUnselectedCurrent", 0, 0, 0, 1, kBlue,
                                                   kRed},
                                           PenCase{"MultipleBothSelected", 0, 1, 1, 1, kRed, kRed}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ViewDrawingTest, AFigureWithoutPointsDrawsNothing)
{
    Figure& f = model.store.figures[3];
    f.setMarker(0, END_MARK);
    f.lastIndex = 1;
    f.kind = FIGURE_PROFILE;
    model.store.figureCount = 1;
    for (ViewKind kind : {VIEW_TOP, VIEW_FRONT, VIEW_SIDE, VIEW_PERSPECTIVE})
        EXPECT_EQ(paintFigures(kind).drawnCount(), 0) << "kind " << kind;
    EXPECT_EQ(tws().drawing.size(), 0U);
}

// A surface whose rows fill the figure without an end mark (a pattern file may hold one): the
// last row, cut short at the arrays' end, is not drawn, and nothing is read past the figure.
TEST_F(ViewDrawingTest, ASurfaceWithoutAnEndMarkStaysInsideItsFigure)
{
    Figure& f = model.store.figures[0];
    constexpr int r = 7;
    for (int i = 0; i < MAX_ENTRIES; ++i)
        f.setEntry(i, {static_cast<int16_t>(i % r), static_cast<int16_t>(i / r), 0});
    f.setMarker(r, ROW_MARK);
    f.lastIndex = MAX_ENTRIES - 1;
    f.kind = FIGURE_SURFACE;
    model.store.figureCount = 1;
    const int strips = (MAX_ENTRIES - 1) / r - 1;
    int visited = 0;
    forEachFigureSegment(f, [&](ModelPoint, ModelPoint) { ++visited; });
    EXPECT_EQ(visited, strips * (r - 1) * 4);
    // Tall enough for every row, one unit a pixel: each edge of the whole strips once.
    tws().window(ws::Window::Top).client = {460, 800};
    paintFigures(VIEW_TOP);
    EXPECT_EQ(lineCount(ws::Window::Top), (strips + 1) * (r - 1) + strips * r);
}

// Each model of wireframes.h in each kind, at the default zoom and zoomed in about a point off
// the centre: drawn in bulk, the client area shows the pixels that drawing every segment of
// forEachFigureSegment with drawModelSegment shows, and the projection's last result is the
// same.
using BulkCase = std::tuple<wireframes::Scene, ViewKind, int16_t>;

class BulkDrawing : public ViewDrawingTest, public ::testing::WithParamInterface<BulkCase> {};

TEST_P(BulkDrawing, GivesThePixelsOfSegmentBySegmentDrawing)
{
    const auto [scene, kind, halfExtent] = GetParam();
    scene.build();
    views.viewHalfExtent = halfExtent;
    views.originX = halfExtent < 230 ? 37 : 0;
    views.originZ = halfExtent < 230 ? -21 : 0;
    const ws::Window window = windowOfView(kind);
    const ws::Size client = tws().window(window).client;
    const PicturePoint before{3, -4};

    ui.lastProjected = before;
    const size_t from = tws().drawing.size();
    {
        const std::unique_ptr<ws::DC> dc = ws::BeginPaint(window);
        for (int i = 0; i < MAX_FIGURES; ++i) {
            const Figure& f = model.store.figures[i];
            if (f.kind != FIGURE_EMPTY)
                forEachFigureSegment(
                    f, [&](ModelPoint p, ModelPoint q) { drawModelSegment(p, q, *dc, kind, i); });
        }
    }
    const PicturePoint lastBySegment = ui.lastProjected;
    const size_t between = tws().drawing.size();
    ui.lastProjected = before;
    drawFigures(*ws::BeginPaint(window), kind);

    const ViewPixels bySegment(window, from, between);
    const ViewPixels bulk(window, between);
    EXPECT_GT(bySegment.drawnWithin(client), 0);
    EXPECT_EQ(bulk.differencesWithin(bySegment, client), 0);
    EXPECT_EQ(ui.lastProjected, lastBySegment);
}

INSTANTIATE_TEST_SUITE_P(DrawFigures, BulkDrawing,
                         ::testing::Combine(::testing::ValuesIn(wireframes::kScenes),
                                            ::testing::Values(VIEW_TOP, VIEW_FRONT, VIEW_SIDE,
                                                              VIEW_PERSPECTIVE),
                                            ::testing::Values(int16_t{230}, int16_t{40})),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).name) + "Kind" +
                                    std::to_string(std::get<1>(param.param)) + "Zoom" +
                                    std::to_string(std::get<2>(param.param));
                         });

TEST_F(ViewDrawingTest, PerspectiveDrawsProjectedSegmentsInViewOnly)
{
    // Default viewpoint: the eye at (-50, -40, 60) looks at the origin.
    putProfile(0, {{-20, 0, 0}, {20, 0, 0}});
    // Beyond the eye, seen from the look-at point: out of view.
    writeProfile(1, {{-100, -80, 120}, {-110, -80, 120}});
    model.store.singleSelect = 1;
    const ViewPixels shown = paintFigures(VIEW_PERSPECTIVE);
    EXPECT_EQ(lineCount(ws::Window::Perspective), 1);
    const ws::Point start = perspectivePixelOf({-20, 0, 0});
    EXPECT_EQ(shown.at(start.x, start.y), selectedPen.colour) << "at " << start;
    // The look-at point projects onto the centre of the picture, on the segment.
    EXPECT_EQ(perspectivePixelOf({0, 0, 0}), (ws::Point{240, 207}));
}

TEST_F(ViewDrawingTest, PerspectiveRepaintShowsTheWireFrameOnlyWithoutAPicture)
{
    ws::SetWindowProc(ws::Window::Perspective, PERCEWNDPROC);
    putProfile(0, {{-20, 0, 0}, {20, 0, 0}});
    ws::SendMessage(ws::Window::Perspective, ws::WM_PAINT, 0, 0);
    EXPECT_EQ(lineCount(ws::Window::Perspective), 1);

    tws().drawing.clear();
    ui.renderImage.held = true;
    ui.renderImage.imageWidth = 2;
    ui.renderImage.imageHeight = 2;
    ui.renderImage.pixels.assign(4, 0);
    ws::SendMessage(ws::Window::Perspective, ws::WM_PAINT, 0, 0);
    EXPECT_EQ(lineCount(ws::Window::Perspective), 0);
    ASSERT_FALSE(tws().drawing.empty());
    EXPECT_EQ(tws().drawing.back().op, "StretchPicture");
}

TEST_F(ViewDrawingTest, PointMarkerToggledInAllFourViews)
{
    const ModelPoint p{30, -20, 50};
    drawPointMarker(p);
    for (ViewKind kind : {VIEW_TOP, VIEW_FRONT, VIEW_SIDE}) {
        const ViewPixels shown(windowOfView(kind));
        const ws::Point centre = pixelOf(p, kind);
        // Five rows of four pixels (a line leaves out its last pixel).
        EXPECT_EQ(shown.drawnCount(), 20) << "kind " << kind;
        EXPECT_TRUE(shown.drawn(centre.x, centre.y)) << "kind " << kind;
        EXPECT_TRUE(shown.drawn(centre.x - 2, centre.y + 2)) << "kind " << kind;
        EXPECT_FALSE(shown.drawn(centre.x + 3, centre.y)) << "kind " << kind;
    }
    const ViewPixels perspective(ws::Window::Perspective);
    const ws::Point centre = perspectivePixelOf(p);
    EXPECT_TRUE(perspective.drawn(centre.x, centre.y));

    drawPointMarker(p);
    for (ws::Window view : kFourViews)
        EXPECT_EQ(ViewPixels(view).drawnCount(), 0) << "view " << view;
}

TEST_F(ViewDrawingTest, ViewpointMarksShowTheEyeAndTheLookAtPoint)
{
    model.scene.viewPoint.lookAt = {10.7, 5.0, -20.9};  // X, Z, Y: truncated to (10, -20, 5)
    const size_t from = tws().drawing.size();
    drawViewpointMarkers(*ws::BeginPaint(ws::Window::Top), VIEW_TOP);
    const ViewPixels shown(ws::Window::Top, from);
    const ws::Point eye = pixelOf(-50, -40);
    const ws::Point lookAt = pixelOf(10, -20);
    EXPECT_EQ(shown.at(eye.x, eye.y), eyePen.colour);
    EXPECT_EQ(shown.at(lookAt.x, lookAt.y), lookAtPen.colour);
    // Three rows of two pixels each.
    EXPECT_EQ(shown.drawnCount(), 12);
}

TEST_F(ViewDrawingTest, CoordinateCrossMovesFromItsLastPlace)
{
    views.crossAt = {10, 20, 30};
    for (ws::Window view : {ws::Window::Top, ws::Window::Front, ws::Window::Side}) {
        const auto kind = static_cast<ViewKind>(viewKindOf(view));
        drawCoordinateCross(*ws::GetDC(view), kind);
    }
    views.crossWas = views.crossAt;
    views.crossAt = {-60, 40, -10};
    moveCoordinateCross();
    for (ViewKind kind : {VIEW_TOP, VIEW_FRONT, VIEW_SIDE}) {
        const ViewPixels shown(windowOfView(kind));
        const ws::Point now = pixelOf(views.crossAt, kind);
        const ws::Point was = pixelOf(views.crossWas, kind);
        // Arms of 20 model units each way, in the figure pen over white.
        EXPECT_TRUE(shown.drawn(now.x - 20, now.y)) << "kind " << kind;
        EXPECT_TRUE(shown.drawn(now.x, now.y + 19)) << "kind " << kind;
        EXPECT_EQ(shown.at(now.x + 10, now.y).blue, 0) << "kind " << kind;  // white ^ blue
        EXPECT_FALSE(shown.drawn(was.x - 20, was.y)) << "kind " << kind;
        // The arms cross at the centre, which the second arm turns back to white.
        EXPECT_FALSE(shown.drawn(now.x, now.y)) << "kind " << kind;
        EXPECT_EQ(shown.drawnCount(), 78) << "kind " << kind;
    }
}

TEST_F(ViewDrawingTest, FaceFillIsAWindingPolygonThatGoesWhenDrawnAgain)
{
    const ModelPoint corners[] = {{0, 0, 0}, {20, 0, 0}, {20, 20, 10}, {0, 20, 10}};
    for (int i = 0; i < 4; ++i)
        model.sketch.setEntry(i, corners[i]);
    views.faceVertexCount = 4;
    fillFace();
    for (ws::Window view : kFourViews) {
        const std::vector<ws::testing::DrawRecord> records = tws().drawingOf(view);
        ASSERT_EQ(records.size(), 1U) << "view " << view;
        EXPECT_EQ(records[0].op, "Polygon");
        EXPECT_EQ(records[0].points.size(), 4U);
        EXPECT_EQ(records[0].fillMode, ws::WINDING);
        EXPECT_EQ(records[0].brush, faceBrush);
        EXPECT_EQ(records[0].rop, ws::R2_XORPEN);
    }
    const ViewPixels top(ws::Window::Top);
    EXPECT_TRUE(top.drawn(pixelOf(10, 0).x, pixelOf(10, 0).y));
    fillFace();
    for (ws::Window view : kFourViews)
        EXPECT_EQ(ViewPixels(view).drawnCount(), 0) << "view " << view;
}

TEST_F(ViewDrawingTest, SketchSegmentsJoinTheEnteredPoints)
{
    model.sketch.setEntry(0, {0, 0, 0});
    model.sketch.setEntry(1, {30, 0, 0});
    model.sketch.setEntry(2, {30, 30, 0});
    model.sketch.setEntry(3, {99, 99, 0});  // not entered
    model.sketch.sketchCount = 3;
    const size_t from = tws().drawing.size();
    drawSketchSegments(*ws::BeginPaint(ws::Window::Top), VIEW_TOP);
    const ViewPixels shown(ws::Window::Top, from);
    EXPECT_EQ(shown.drawnCount(), 60);
    EXPECT_TRUE(shown.drawn(pixelOf(15, 0).x, pixelOf(15, 0).y));
    EXPECT_TRUE(shown.drawn(pixelOf(30, 15).x, pixelOf(30, 15).y));
}

}  // namespace
}  // namespace kestrix::testing
