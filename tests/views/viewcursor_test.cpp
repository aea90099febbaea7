// The cursor of the editing views: the status line, pointerPoint and the coordinate cross
// follow a drag; each view sets the two coordinates it shows.

#include "../shell/programfixture.h"
#include "viewpixels.h"

#include "ui/controls.h"
#include "ui/refresh.h"
#include "ui/uistate.h"
#include "views/drawing.h"
#include "views/viewcursor.h"
#include "views/viewgeometry.h"

namespace kestrix::testing {
namespace {

class ViewCursorTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // One model unit per pixel; pixel (px, py) is X or Y = px - 231, the other = 230 - py.
        for (ws::Window view : {ws::Window::Top, ws::Window::Front, ws::Window::Side})
            tws().window(view).client = {460, 460};
    }
    static std::string statusLine() { return ws::GetControlText(CONTROL_STATUS); }
};

TEST_F(ViewCursorTest, EachViewSetsTheTwoCoordinatesItShows)
{
    updateCursor(VIEW_FRONT, 330, 200);  // X 99, Z 30
    EXPECT_EQ(ui.pointerPoint, (ModelPoint{99, 0, 30}));
    updateCursor(VIEW_TOP, 100, 130);  // X -131, Y 100; Z stays
    EXPECT_EQ(ui.pointerPoint, (ModelPoint{-131, 100, 30}));
    updateCursor(VIEW_SIDE, 236, 240);  // Y 5, Z -10; X stays
    EXPECT_EQ(ui.pointerPoint, (ModelPoint{-131, 5, -10}));
    EXPECT_EQ(ui.statusCoords.x, -131);
    EXPECT_EQ(ui.statusCoords.y, 5);
    EXPECT_EQ(ui.statusCoords.z, -10);
    EXPECT_EQ(views.crossAt, ui.pointerPoint);
    EXPECT_EQ(views.crossWas, ui.pointerPoint);
}

TEST_F(ViewCursorTest, StatusLineShowsSixPlacesAndTheFigureCount)
{
    writeProfile(0, {{0, 0, 0}, {1, 0, 0}});
    writeProfile(1, {{0, 0, 0}, {1, 0, 0}});
    updateCursor(VIEW_TOP, 226, 218);  // X -5, Y 12
    EXPECT_EQ(statusLine(), "X = -00005 Y = 000012 Z = 000000  Objects:002");
}

// The crosses the repaints of the three views draw at crossAt.
void drawCrossesAsRepaintsDo()
{
    for (ws::Window view : {ws::Window::Top, ws::Window::Front, ws::Window::Side})
        drawCoordinateCross(*ws::BeginPaint(view), static_cast<ViewKind>(viewKindOf(view)));
}

TEST_F(ViewCursorTest, CrossFollowsTheCursorInTheThreeViewsWhenShown)
{
    updateCursor(VIEW_TOP, 300, 300);
    EXPECT_TRUE(tws().drawing.empty());  // no cross while the display is off

    ui.flags.coordDisplayOn = 1;
    drawCrossesAsRepaintsDo();
    updateCursor(VIEW_TOP, 331, 130);    // (100, 100, 0)
    updateCursor(VIEW_FRONT, 331, 180);  // (100, 100, 50)
    const size_t moved = tws().drawing.size();
    ASSERT_EQ(views.crossAt, (ModelPoint{100, 100, 50}));

    // What the views show is one cross at the last position, as a repaint would draw it.
    drawCrossesAsRepaintsDo();
    for (ws::Window view : {ws::Window::Top, ws::Window::Front, ws::Window::Side}) {
        const ViewPixels expected(view, moved);
        EXPECT_TRUE(ViewPixels(view, 0, moved).sameAs(expected)) << view;
        EXPECT_GT(expected.drawnCount(), 0) << view;
    }
    // In the top view the cross is centred on X 100, Y 100 (pixel (330, 130)), its arms 20
    // units each way.
    const ViewPixels top(ws::Window::Top, moved);
    EXPECT_TRUE(top.drawn(310, 130));
    EXPECT_TRUE(top.drawn(330, 150));
    EXPECT_FALSE(top.drawn(310, 131));
}

}  // namespace
}  // namespace kestrix::testing
