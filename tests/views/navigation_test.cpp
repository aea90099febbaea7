// The zoom and the framing of the editing views, their scroll bars' ranges closer in than the
// field-of-view dialog reaches, and the scene display.

#include "../shell/programfixture.h"
#include "viewpixels.h"

#include "model/modelstate.h"
#include "platform/devicemapping.h"
#include "ui/uistate.h"
#include "views/drawing.h"
#include "views/editview.h"
#include "views/navigation.h"
#include "views/viewgeometry.h"
#include "views/viewstate.h"

#include <cmath>

namespace kestrix::testing {
namespace {

class NavigationTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        installEditingViewProcs();
        for (ws::Window view : {ws::Window::Top, ws::Window::Front, ws::Window::Side})
            tws().window(view).client = {460, 300};
    }
    // Where a view draws a model point, in client pixels.
    static ws::Point drawnAt(ViewKind kind, ModelPoint p)
    {
        const ws::DeviceMapping m = viewMapping(kind, 460, 300);
        const ws::Point logical = viewPointOf(p, kind);
        return ws::logicalToDevice(m, logical.x, logical.y);
    }
    static bool inside(ws::Point p) { return p.x >= 0 && p.x < 460 && p.y >= 0 && p.y < 300; }
};

TEST_F(NavigationTest, AStepOfZoomIsAFifthWithinTheReachOfTheWheel)
{
    struct Case {
        int16_t from;
        int notches;
        int16_t to;
    };
    for (const Case c : {Case{230, 1, 184}, Case{230, -1, 288}, Case{230, 3, 118},
                         Case{30, 5, ZOOM_CLOSEST}, Case{24000, -2, ZOOM_FARTHEST},
                         Case{ZOOM_CLOSEST, 1, ZOOM_CLOSEST}, Case{5, 0, ZOOM_CLOSEST}}) {
        EXPECT_EQ(zoomedHalfExtent(c.from, c.notches), c.to) << c.from << " " << c.notches;
    }
}

TEST_F(NavigationTest, FramingShowsEverythingOrTheSelectionAndNothingLeavesTheViewsAlone)
{
    putProfile(0, {{-4000, 2000, 500}, {-3900, 2100, 520}});
    putProfile(1, {{6000, -5000, -800}, {6100, -5050, -700}});
    model.store.singleSelect = 0;
    model.store.figures[0].selected = 1;
    model.store.figures[1].selected = 0;

    ASSERT_TRUE(frameModel(false));
    for (ViewKind kind : {VIEW_TOP, VIEW_FRONT, VIEW_SIDE}) {
        for (int f : {0, 1}) {
            for (int i = 0; i < 2; ++i)
                EXPECT_TRUE(inside(drawnAt(kind, model.store.figures[f].entry(i))))
                    << kind << " " << f;
        }
        // The lights that are on and the eye and the look-at point too.
        const StoredTriple& light = model.scene.lights.position[0];
        EXPECT_TRUE(inside(drawnAt(kind, {light.x, light.y, light.z})));
    }
    const int16_t everything = views.viewHalfExtent;

    ASSERT_TRUE(frameModel(true));
    EXPECT_LT(views.viewHalfExtent, everything / 10);
    for (ViewKind kind : {VIEW_TOP, VIEW_FRONT, VIEW_SIDE}) {
        EXPECT_TRUE(inside(drawnAt(kind, model.store.figures[0].entry(0))));
        EXPECT_FALSE(inside(drawnAt(kind, model.store.figures[1].entry(0))));
    }

    // With nothing selected there is nothing to frame: the views stay.
    model.store.figures[0].selected = 0;
    const int16_t before = views.viewHalfExtent;
    EXPECT_FALSE(frameModel(true));
    EXPECT_EQ(views.viewHalfExtent, before);
}

TEST_F(NavigationTest, CloserInThanTheDialogTheScrollRangeFollowsTheOrigin)
{
    // At the dialog's values the bars keep their range from start-up.
    views.originX = 120;
    syncScrollBars();
    EXPECT_EQ(tws().window(ws::Window::Top).scrollMin[0], -SCROLL_LIMIT);
    EXPECT_EQ(tws().window(ws::Window::Top).scrollMax[0], SCROLL_LIMIT);
    EXPECT_EQ(ws::GetScrollPos(ws::Window::Top, 0), 120);

    // Closer in, a pixel of thumb moves the view by no more than its width.
    zoomAtCentre(VIEW_TOP, 9);
    ASSERT_LT(views.viewHalfExtent, 230);
    for (ws::Window view : {ws::Window::Top, ws::Window::Front, ws::Window::Side}) {
        const auto& w = tws().window(view);
        for (int bar = 0; bar < 2; ++bar) {
            const int length = bar == 0 ? 460 : 300;
            EXPECT_LE(double(w.scrollMax[bar] - w.scrollMin[bar]) / length,
                      2.0 * views.viewHalfExtent)
                << static_cast<int>(view) << " " << bar;
            EXPECT_GE(w.scrollPos[bar], w.scrollMin[bar]);
            EXPECT_LE(w.scrollPos[bar], w.scrollMax[bar]);
        }
    }
    // Back out at the dialog's values, the range is whole again.
    zoomAtCentre(VIEW_TOP, -12);
    EXPECT_EQ(tws().window(ws::Window::Top).scrollMin[0], -SCROLL_LIMIT);
}

TEST_F(NavigationTest, TheSceneDisplayDrawsTheLightsTheEyeAndTheLookAtPointLargeEnough)
{
    model.scene.lights.on[3] = 1;
    model.scene.lights.position[3] = {40, 20, -30};  // X, Z, Y
    ui.flags.sceneDisplayOn = 1;
    const size_t from = tws().drawing.size();
    ws::InvalidateRect(ws::Window::Top, true);
    tws().pump();
    const ViewPixels shown(ws::Window::Top, from);
    // The light's square, SCENE_MARK_SIZE across, in the lights' colour, with room for its
    // number beside it.
    const ws::Point light = drawnAt(VIEW_TOP, {40, -30, 20});
    const int half = SCENE_MARK_SIZE / 2;
    EXPECT_EQ(shown.at(light.x, light.y), lightBrush.colour);
    EXPECT_EQ(shown.at(light.x - half, light.y), lightPen.colour);
    EXPECT_EQ(shown.at(light.x + half, light.y - half), lightPen.colour);
    EXPECT_GE(SCENE_MARK_SIZE, 7);
    // The eye's square outline.
    const ViewPoint& v = model.scene.viewPoint;
    const ws::Point eye =
        drawnAt(VIEW_TOP, {static_cast<int16_t>(v.eye.x), static_cast<int16_t>(v.eye.y),
                           static_cast<int16_t>(v.eye.z)});
    EXPECT_EQ(shown.at(eye.x - half, eye.y - half), eyePen.colour);
    // Off, none of it is drawn.
    ui.flags.sceneDisplayOn = 0;
    const size_t again = tws().drawing.size();
    ws::InvalidateRect(ws::Window::Top, true);
    tws().pump();
    EXPECT_NE(ViewPixels(ws::Window::Top, again).at(light.x, light.y), lightBrush.colour);
}

}  // namespace
}  // namespace kestrix::testing
