// The mapping of the views, the grid dots and the model point under the pointer; the point
// marker drawn through the mapping.

#include "../shell/programfixture.h"

#include "model/modelstate.h"
#include "raytrace/camera.h"
#include "ui/picture.h"
#include "views/drawing.h"
#include "views/viewgeometry.h"

namespace kestrix::testing {
namespace {

class ViewGeometryTest : public ProgramTest {
protected:
    void SetUp() override { ProgramTest::SetUp(); }
    static void clientSize(ws::Window window, int width, int height)
    {
        tws().window(window).client = {static_cast<int16_t>(width), static_cast<int16_t>(height)};
    }
};

// One row of the mapping test: in a client of width x height with half extent S, the point logical
// must land on the pixel device. gtest appends name to the test's name, so names must be unique
// and hold just letters, digits or underscores.
struct MappingCase {
    const char* name;
    ViewKind kind;
    int width, height, halfExtent;
    int16_t originX, originY, originZ;
    ws::Point logical;
    ws::Point device;
};

const char* kindName(ViewKind kind)
{
    switch (kind) {
        case VIEW_TOP:
            return "top";
        case VIEW_FRONT:
            return "front";
        case VIEW_SIDE:
            return "side";
        case VIEW_PERSPECTIVE:
            return "perspective";
    }
    return "?";
}

// gtest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// MappingCase; without it a failing case would be shown as raw bytes.
void PrintTo(const MappingCase& c, std::ostream* os)
{
    *os << kindName(c.kind) << " " << c.width << " x " << c.height << ", S " << c.halfExtent
        << ", origins " << ModelPoint{c.originX, c.originY, c.originZ} << ": " << c.logical
        << " at pixel " << c.device;
}

// ModellingTest already brings in ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would add a second Test base.
class ViewMapping : public ViewGeometryTest, public ::testing::WithParamInterface<MappingCase> {};

TEST_P(ViewMapping, PutsTheOriginAtTheCentreAndTheShorterSideAcrossTwoS)
{
    const MappingCase c = GetParam();
    views.viewHalfExtent = static_cast<int16_t>(c.halfExtent);
    views.originX = c.originX;
    views.originY = c.originY;
    views.originZ = c.originZ;
    std::unique_ptr<ws::DC> dc = ws::GetDC(windowOfView(c.kind));
    setViewMapping(*dc, c.kind, c.width, c.height);
    dc->MoveTo(c.logical.x, c.logical.y);
    const ws::testing::DrawRecord& r = tws().drawing.back();
    EXPECT_EQ(r.mapping.mode, ws::MM_ISOTROPIC);
    EXPECT_EQ(ws::testing::toDevice(r.mapping, c.logical), c.device);
}

// In SquareUp 460 pixels show 2 x 230 units, so (10, 20) lies at 230 + 10 = 240 and 230 - 20 =
// 210. ZoomedOut halves the scale: 100 units are 50 pixels, giving 280. The origin cases expect
// the view's own two origins at the centre, Y and Z for the side view. Perspective does not follow
// S: its plane puts 207 at the top edge of 414 pixels, although S is 230.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ViewMapping,
    ::testing::Values(
        // One model unit per pixel.
        MappingCase{"SquareCentre", VIEW_TOP, 460, 460, 230, 0, 0, 0, {0, 0}, {230, 230}},
        MappingCase{"SquareUp", VIEW_TOP, 460, 460, 230, 0, 0, 0, {10, 20}, {240, 210}},
        // 600 x 400: the window extent is (345, 230), so X spans +-345 and Y +-230.
        MappingCase{"WideCorner", VIEW_TOP, 600, 400, 230, 0, 0, 0, {345, 230}, {600, 0}},
        MappingCase{"WideOtherCorner", VIEW_TOP, 600, 400, 230, 0, 0, 0, {-345, -230}, {0, 400}},
        MappingCase{"TallCorner", VIEW_FRONT, 400, 600, 230, 0, 0, 0, {230, 345}, {400, 0}},
        MappingCase{"FrontOrigins", VIEW_FRONT, 460, 460, 230, 35, -20, 7, {35, 7}, {230, 230}},
        MappingCase{"SideOrigins", VIEW_SIDE, 460, 460, 230, 35, -20, 7, {-20, 7}, {230, 230}},
        MappingCase{"ZoomedOut", VIEW_TOP, 460, 460, 460, 0, 0, 0, {100, 0}, {280, 230}},
        // The picture plane of 480 x 414 fills the client.
        MappingCase{"Perspective", VIEW_PERSPECTIVE, 480, 414, 230, 0, 0, 0, {240, 207}, {480, 0}}),
    [](const auto& param) { return std::string(param.param.name); });

std::vector<ws::Point> gridDots()
{
    std::vector<ws::Point> dots;
    for (const auto& r : tws().drawing) {
        if (r.op == "SetPixel") {
            EXPECT_EQ(r.rop, ws::R2_XORPEN);
            // Paler than the figures' blue on the white ground.
            EXPECT_EQ(r.colour, GRID_DOT_XOR);
            dots.push_back(r.points[0]);
        }
    }
    return dots;
}

TEST_F(ViewGeometryTest, GridDotsLieOnTheStepFromTheCentre)
{
    views.gridStep = 10;
    std::unique_ptr<ws::DC> dc = ws::GetDC(ws::Window::Top);
    drawGridDots(*dc, 600, 400);
    const std::vector<ws::Point> dots = gridDots();
    // The dotted area is 690 x 460: x = 5, 15 ... 685 and y = 0, 10 ... 450.
    ASSERT_EQ(dots.size(), 69u * 46u);
    EXPECT_EQ(dots.front(), (ws::Point{5, 0}));
    EXPECT_EQ(dots[1], (ws::Point{15, 0}));
    EXPECT_EQ(dots.back(), (ws::Point{685, 450}));
    // Drawing goes on with the copy mode afterwards.
    dc->MoveTo(0, 0);
    EXPECT_EQ(tws().drawing.back().rop, ws::R2_COPYPEN);
}

// A grid denser than four pixels shows every n-th dot, still on the step from the centre.
TEST_F(ViewGeometryTest, GridDotsStayFourPixelsApart)
{
    struct Case {
        int16_t step;
        int16_t halfExtent;
        size_t dots;  // along each side of the 460 x 460 view
    };
    // 3 units at 1/130 pixel each: every 174th dot, 522 units apart; 15 units at 2 pixels
    // each (the small views at the start-up zoom): every other one; 20 at 4 pixels: all.
    for (const Case c : {Case{3, 30000, 115}, Case{15, 1725, 115}, Case{20, 1150, 115}}) {
        tws().drawing.clear();
        views.gridStep = c.step;
        views.viewHalfExtent = c.halfExtent;
        std::unique_ptr<ws::DC> dc = ws::GetDC(ws::Window::Top);
        drawGridDots(*dc, 460, 460);
        const std::vector<ws::Point> dots = gridDots();
        ASSERT_EQ(dots.size(), c.dots * c.dots) << c.step;
        // In the grid's own mapping the dots lie a whole number of steps from the centre
        // (halfExtent) and at least four pixels apart.
        const int spacing = dots[1].x - dots[0].x;
        EXPECT_EQ(spacing % c.step, 0) << c.step;
        EXPECT_EQ((c.halfExtent - dots[0].x) % c.step, 0) << c.step;
        EXPECT_GE(spacing * 460.0 / (2.0 * c.halfExtent), 4.0 - 1e-9) << c.step;
    }
}

struct PointerCase {
    const char* name;
    ViewKind kind;
    int px, py, width, height;
    int16_t grid, originX, originY, originZ;
    ViewCoords expected;
};

void PrintTo(const PointerCase& c, std::ostream* os)
{
    *os << kindName(c.kind) << " pixel " << ws::Point{c.px, c.py} << " of " << c.width << " x "
        << c.height << ", grid " << c.grid << ", origins "
        << ModelPoint{c.originX, c.originY, c.originZ} << ": (" << c.expected.horizontal << ", "
        << c.expected.vertical << ")";
}

class PointerToModel : public ViewGeometryTest,
                       public ::testing::WithParamInterface<PointerCase> {};

TEST_P(PointerToModel, GivesTheModelCoordinatesTheViewShows)
{
    const PointerCase c = GetParam();
    views.gridStep = c.grid;
    views.originX = c.originX;
    views.originY = c.originY;
    views.originZ = c.originZ;
    EXPECT_EQ(pointerToModel(c.kind, c.px, c.py, c.width, c.height), c.expected);
}

// At one unit per pixel X is px - 231 and the vertical 230 - py, so UpRight gives 99 and 100. The
// grid cuts toward zero before the origin is added: 106 and 107 become 100, then 100 + 35 = 135
// and 100 - 20 = 80. WideWindow has (400 - 230) x 2 - 2 = 338. In NeverTheRowMarker the sum would
// be -1 - 29999 = -30000, and the result is kept at -29999. Without a client area the origins come
// back as they are.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointerToModel,
    ::testing::Values(
        PointerCase{"Centre", VIEW_TOP, 230, 230, 460, 460, 0, 0, 0, 0, {-1, 0}},
        PointerCase{"UpRight", VIEW_TOP, 330, 130, 460, 460, 0, 0, 0, 0, {99, 100}},
        PointerCase{
            "GridSnapsTowardTheCentre", VIEW_TOP, 337, 123, 460, 460, 10, 0, 0, 0, {100, 100}},
        PointerCase{"GridNearTheCentre", VIEW_TOP, 223, 237, 460, 460, 10, 0, 0, 0, {0, 0}},
        PointerCase{"GridWithOrigins", VIEW_TOP, 337, 123, 460, 460, 10, 35, -20, 0, {135, 80}},
        PointerCase{"FrontShowsXAndZ", VIEW_FRONT, 330, 130, 460, 460, 0, 5, 6, 7, {104, 107}},
        PointerCase{"SideShowsYAndZ", VIEW_SIDE, 330, 130, 460, 460, 0, 5, 6, 7, {105, 107}},
        // Wide window: 2 model units per pixel on the 230-pixel side, and the ratio 2 is
        // subtracted from X.
        PointerCase{"WideWindow", VIEW_TOP, 400, 100, 460, 230, 0, 0, 0, 0, {338, 30}},
        // Far off the scrolled origin the result stays a storable coordinate.
        PointerCase{
            "Saturates", VIEW_TOP, 30000, -30000, 460, 460, 0, 14885, 14885, 0, {32767, 32767}},
        PointerCase{
            "NeverTheRowMarker", VIEW_TOP, 230, 230, 460, 460, 0, -29999, 0, 0, {-29999, 0}},
        PointerCase{"NoClientArea", VIEW_TOP, 10, 10, 0, 0, 0, 3, 4, 0, {3, 4}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ViewGeometryTest, PointMarkerIsFiveXorRowsInEveryView)
{
    clientSize(ws::Window::Top, 460, 460);
    const ModelPoint p{10, 20, 30};
    drawPointMarker(p);
    struct Expect {
        ws::Window window;
        ws::Point centre;
    };
    const PicturePoint projected = projectPoint(p.x, p.y, p.z);
    const Expect views[] = {{ws::Window::Top, {10, 20}},
                            {ws::Window::Front, {10, 30}},
                            {ws::Window::Side, {20, 30}},
                            {ws::Window::Perspective, {projected.sx, projected.sy}}};
    for (const Expect& view : views) {
        std::vector<std::vector<ws::Point>> rows;
        for (const auto& r : tws().drawing) {
            if (r.window == view.window && r.op == "LineTo") {
                EXPECT_EQ(r.rop, ws::R2_XORPEN);
                EXPECT_EQ(r.pen, eyePen);
                rows.push_back(r.points);
            }
        }
        ASSERT_EQ(rows.size(), 5u);
        for (int i = 0; i < 5; ++i) {
            // Rows run from y - 2 to y + 2 of the centre, each 4 units wide: in the top view the
            // first goes from (8, 18) to (12, 18).
            EXPECT_EQ(rows[i][0], (ws::Point{view.centre.x - 2, view.centre.y - 2 + i}));
            EXPECT_EQ(rows[i][1], (ws::Point{view.centre.x + 2, view.centre.y - 2 + i}));
        }
    }
}

TEST_F(ViewGeometryTest, PenForFollowsTheSelection)
{
    model.store.singleSelect = 1;
    model.store.currentFigure = 4;
    EXPECT_EQ(penFor(4), selectedPen);
    EXPECT_EQ(penFor(5), figurePen);
    EXPECT_EQ(penFor(999), eyePen);
    EXPECT_EQ(penFor(888), lookAtPen);
    EXPECT_EQ(penFor(777), extraPen);
    // Multiple selection: an unselected current figure is blue, a selected other one red.
    model.store.singleSelect = 0;
    model.store.figures[5].selected = 1;
    EXPECT_EQ(penFor(4), figurePen);
    EXPECT_EQ(penFor(5), selectedPen);
}

}  // namespace
}  // namespace kestrix::testing
