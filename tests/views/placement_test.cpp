/*
 * Tests the window in which a direction is set on a picked face by dragging a line from the
 * window's centre. The fixture's show picks the face, disables the views and paints the window,
 * and has to come before a drag or a release. Mouse messages then go to the window procedure, and
 * the release leaves a unit vector in the plane of the face in the working mapping, where the
 * tests read it. What the window draws is checked through the test window system's drawing
 * records, and the way it closes through the messages it sends.
 */
#include "../shell/programfixture.h"
#include "../testfigures.h"

#include "model/modelstate.h"
#include "model/scene.h"
#include "platform/testing/testwindowsystem.h"
#include "raytrace/tessellate.h"
#include "resources/commands.h"
#include "ui/menustate.h"
#include "ui/uistate.h"
#include "views/facepick.h"
#include "views/placement.h"
#include "views/viewstate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kestrix::testing {
namespace {

// The client area is square, so a line from its centre (145, 145) to a corner runs at exactly 45
// degrees.
constexpr ws::Window kWindow = ws::Window::Mapping;
constexpr int kClient = 290;

// Face 0 of the box is the bottom, face 1 the wall in the plane Y = 0.
Figure box()
{
    return testing::squareBox();
}

class Placement : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ws::testing::testWindowSystem().window(kWindow).client = {kClient, kClient};
        ws::SetWindowProc(kWindow, MAPPINGWNDPROC);
        model.store.figures[0] = box();
        model.store.currentFigure = 0;
    }
    // Picks face p, shows the window as the OK button does and paints it.
    static void show(int p)
    {
        highlightFace(static_cast<int16_t>(p), FaceStage::Start);
        setViewsEnabled(0);
        ws::ShowWindow(kWindow, true);
        ws::InvalidateRect(kWindow, true);
        // Forces the paint at once, so the outline is already among the drawing records when show
        // returns.
        ws::UpdateWindow(kWindow);
    }
    static void dragTo(int x, int y)
    {
        ws::SendMessage(kWindow, ws::WM_MOUSEMOVE, ws::MK_LBUTTON, ws::MAKELPARAM(x, y));
    }
    static Vec3 release()
    {
        // The release point (1, 1) differs from the drag's last point on purpose: the expected
        // directions follow the last move, so the position in this message must not count.
        ws::SendMessage(kWindow, ws::WM_LBUTTONUP, 0, ws::MAKELPARAM(1, 1));
        const StoredDoubles& p = ui.workingMapping[0].placement;
        return {p.x, p.y, p.z};
    }
    static void expectNear(Vec3 actual, Vec3 expected)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-9);
        EXPECT_NEAR(actual.y, expected.y, 1e-9);
        EXPECT_NEAR(actual.z, expected.z, 1e-9);
    }
    // The device points of the outline drawn in the last repaint: each segment's move, then
    // its line.
    static std::vector<ws::Point> outline()
    {
        std::vector<ws::Point> points;
        for (const ws::testing::DrawRecord& r : ws::testing::testWindowSystem().drawing) {
            // Lines drawn by a drag are not part of a paint and are left out. The records hold
            // logical points, so each goes through the mapping it was drawn with to give client
            // pixels.
            if (r.window == kWindow && r.inPaint && (r.op == "MoveTo" || r.op == "LineTo"))
                points.push_back(ws::testing::toDevice(r.mapping, r.points.back()));
        }
        return points;
    }
};

TEST_F(Placement, AWallTakesUpRightAndDownAlongItsPlane)
{
    struct Case {
        const char* name;
        int x;
        int y;
        Vec3 expected;
    };
    // Each part of a unit vector at 45 degrees, about 0.707.
    const double h = std::sqrt(0.5);
    for (const Case& c :
         {Case{"up", kClient / 2, 0, {0, 0, 1}}, Case{"right", kClient, kClient / 2, {1, 0, 0}},
          Case{"down", kClient / 2, kClient, {0, 0, -1}}, Case{"left", 0, kClient / 2, {-1, 0, 0}},
          Case{"up and right", kClient, 0, {h, 0, h}}}) {
        SCOPED_TRACE(c.name);
        show(1);
        EXPECT_EQ(ui.workingMapping[0].face, 1);
        // The first move points elsewhere: for "right" it goes to (145, 72), straight up from the
        // centre. A direction kept from the first move would fail here.
        dragTo(c.x / 2, c.y / 2);
        dragTo(c.x, c.y);
        expectNear(release(), c.expected);
    }
}

TEST_F(Placement, AFloorShowsXToTheRightAndYDownAndAReleaseWithoutDragTakesTheCorner)
{
    show(0);
    const Vec3 n = views.placementFrame.faceNormal;
    expectNear(n, {0, 0, 1});
    // Corners (0, 0), (40, 0), (40, 40), (0, 40) of the floor, as the window shows them.
    const std::vector<ws::Point> drawn = outline();
    ASSERT_EQ(drawn.size(), 8u);
    const ws::Point origin = drawn[0];
    const ws::Point alongX = drawn[1];
    // Each segment adds two points, so index 5 is the end of the third one, from (40, 40) to (0,
    // 40).
    const ws::Point alongY = drawn[5];
    // Each flat coordinate is truncated to a whole model unit, 145 / 40 pixels here.
    EXPECT_GT(alongX.x - origin.x, 100);
    // One model unit is 145 / 40 = 3.6 pixels, so a truncated coordinate may be up to 4 pixels
    // off.
    EXPECT_NEAR(alongX.y, origin.y, 4);
    EXPECT_GT(alongY.y - origin.y, 100);
    EXPECT_NEAR(alongY.x, origin.x, 4);
    // The box's longer side takes half the client size, centred.
    const auto [left, right] = std::minmax_element(
        drawn.begin(), drawn.end(), [](ws::Point a, ws::Point b) { return a.x < b.x; });
    const auto [top, bottom] = std::minmax_element(
        drawn.begin(), drawn.end(), [](ws::Point a, ws::Point b) { return a.y < b.y; });
    EXPECT_NEAR(std::max(right->x - left->x, bottom->y - top->y), kClient / 2, 1);
    EXPECT_NEAR((right->x + left->x) / 2, kClient / 2, 1);
    EXPECT_NEAR((bottom->y + top->y) / 2, kClient / 2, 1);

    // The line's end is the top-left corner after a repaint: about -45 degrees, (v - w).
    const double h = std::sqrt(0.5);
    expectNear(release(), {-h, h, 0});
    show(0);
    dragTo(kClient / 2, 10);
    expectNear(release(), {0, 1, 0});
}

TEST_F(Placement, TheLineIsDrawnWithXorAndRemovedBeforeItMoves)
{
    show(1);
    // Drops what the paint drew, so that the lines of the two drags are left.
    ws::testing::testWindowSystem().drawing.clear();
    dragTo(200, 40);
    dragTo(220, 60);
    std::vector<ws::Point> ends;
    for (const ws::testing::DrawRecord& r : ws::testing::testWindowSystem().drawing) {
        if (r.window == kWindow && r.op == "LineTo") {
            EXPECT_EQ(r.rop, ws::R2_XORPEN);
            ends.push_back(r.points.back());
        }
    }
    // After the paint the line ends at (0, 0). Each move draws the old line again, which with XOR
    // restores the pixels below it, and then draws the new one; hence (200, 40) comes twice.
    EXPECT_EQ(ends, (std::vector<ws::Point>{{0, 0}, {200, 40}, {200, 40}, {220, 60}}));
}

TEST_F(Placement, TheReleaseAndTheCancelHandTheViewsBack)
{
    for (const uint16_t message : {ws::WM_LBUTTONUP, ws::WM_RBUTTONDOWN, ws::WM_KEYDOWN}) {
        SCOPED_TRACE(message);
        // Each message closes the window and enables the views again, so the next one needs a
        // fresh start.
        SetUp();
        show(1);
        // Cleared after show, so that the last entry comes from closing the window.
        ws::testing::testWindowSystem().sent.clear();
        ws::SendMessage(kWindow, message, message == ws::WM_KEYDOWN ? 27 : 0, ws::MAKELPARAM(3, 4));
        EXPECT_FALSE(ws::IsWindowVisible(kWindow));
        for (ws::Window view :
             {ws::Window::Top, ws::Window::Front, ws::Window::Side, ws::Window::Perspective})
            EXPECT_TRUE(ws::IsWindowEnabled(view));
        const Command expected =
            message == ws::WM_LBUTTONUP ? Command::ButtonOk : Command::ButtonCancel;
        const auto& sent = ws::testing::testWindowSystem().sent;
        // Checked first because back() on an empty vector is undefined.
        ASSERT_FALSE(sent.empty());
        // Element 0 of an entry is the receiving window and element 2 the command's number.
        EXPECT_EQ(std::get<0>(sent.back()), ws::Window::Main);
        EXPECT_EQ(std::get<2>(sent.back()), commandId(expected));
    }
}

}  // namespace
}  // namespace kestrix::testing
