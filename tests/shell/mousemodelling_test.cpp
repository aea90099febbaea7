// Modelling with the mouse: every operation done with drags and right clicks in the editing
// views gives the same figures, entry by entry, as the same operation run through the
// dispatcher with the views' part set by hand.

#include "editviewfixture.h"

#include "../clicksetup.h"

#include "model/editops.h"
#include "model/modelstate.h"
#include "model/polygon.h"
#include "resources/controlids.h"
#include "ui/focus.h"
#include "views/slice.h"

#include <cstring>
#include <string>
#include <vector>

namespace kestrix::testing {
namespace {

// Sends mouse messages to the editing views and checks that they lead to the same model as the
// dispatcher commands do. The comparing tests run an operation with the mouse, keep a copy of the
// result, call restart(), and run it again with the points and mode written by hand before the two
// results are compared. The copy must be taken before restart(), which starts the model over.
// Other tests check only the state that clicks leave: the modes, the menu lock, the OK and Cancel
// buttons, and what stepping back takes away.
class MouseModellingTest : public EditingViewTest {};

TEST_F(MouseModellingTest, LineOfThreeClicksIsCommittedByOk)
{
    const std::vector<ModelPoint> points = {{0, 0, 0}, {50, 0, 10}, {50, 40, 10}};
    command(Command::Line);
    for (ModelPoint p : points)
        clickAt(p);
    EXPECT_EQ(model.AppMode, MODE_LINE_POINTS);
    EXPECT_TRUE(visible(BUTTON_OK));
    EXPECT_TRUE(menusLocked());
    // With the mouse a line has no fixed number of points, so the button ends it. The second run
    // sends Commit directly instead.
    command(Command::ButtonOk);
    EXPECT_EQ(model.AppMode, MODE_LINE_WAIT);
    EXPECT_FALSE(visible(BUTTON_OK));
    EXPECT_FALSE(menusLocked());
    ASSERT_EQ(model.store.figureCount, 1);
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(model.store.figures[0].entry(static_cast<int>(i)), points[i]);
    // Kept apart from the global model, because the second run builds its own figure 0 there.
    const auto viaViews = figures();

    restart();
    command(Command::Line);
    setEnteredPoints(MODE_LINE_POINTS, points);
    command(Command::Commit);
    expectSameFigures(model.store, viaViews->store);
}

TEST_F(MouseModellingTest, SplineOfFourClicksIsCommittedByOk)
{
    const std::vector<ModelPoint> points = {{0, 0, 0}, {40, 10, 0}, {80, -10, 20}, {120, 0, 20}};
    okDialog();
    command(Command::Spline);
    for (ModelPoint p : points)
        clickAt(p);
    command(Command::ButtonOk);
    EXPECT_EQ(model.AppMode, MODE_SPLINE_WAIT);
    ASSERT_EQ(model.store.figureCount, 1);
    const auto viaViews = figures();

    restart();
    // Each run opens the dialog again, so each needs its own reply, given before the command that
    // leads to it.
    okDialog();
    command(Command::Spline);
    setEnteredPoints(MODE_SPLINE_POINTS, points);
    command(Command::Commit);
    expectSameFigures(model.store, viaViews->store);
}

TEST_F(MouseModellingTest, PolygonTakesTheCentreThenTheCorner)
{
    const ModelPoint centre{10, 10, 4};
    const ModelPoint corner{40, 30, 4};
    okDialog();
    command(Command::Polygon);
    clickAt(centre);
    EXPECT_EQ(model.AppMode, MODE_POLYGON_CORNER);
    EXPECT_TRUE(menusLocked());
    clickAt(corner);  // the second click commits
    // A polygon has exactly two clicks, so no button is needed, and the mode goes back to the
    // centre for the next polygon.
    EXPECT_EQ(model.AppMode, MODE_POLYGON_CENTRE);
    EXPECT_FALSE(menusLocked());
    ASSERT_EQ(model.store.figureCount, 1);
    const auto viaViews = figures();

    restart();
    okDialog();
    command(Command::Polygon);
    model.anchorPoint = centre;
    model.cursorPoint = corner;
    model.AppMode = MODE_POLYGON_CORNER;
    command(Command::Commit);
    expectSameFigures(model.store, viaViews->store);
}

struct SolidCase {
    // Not owned. The text has to outlive the test run, which is why solidCases() keeps its strings
    // in a static vector.
    const char* name;
    Command command;
    int16_t readyMode;
    bool dialog;
    ws::Window view;
};

// GoogleTest finds this by argument lookup when it prints a parameter; without it the case would
// be shown as raw bytes.
void PrintTo(const SolidCase& c, std::ostream* os)
{
    *os << c.name;
}

class SolidPlacedInAView : public MouseModellingTest,
                           public ::testing::WithParamInterface<SolidCase> {
protected:
    // The model point of the view's coordinates (h, v), the third coordinate 0.
    static ModelPoint inView(ws::Window view, int16_t h, int16_t v)
    {
        // Front shows x and z, Side y and z, and Top x and y. For (10, 20) that gives (10, 0, 20),
        // (0, 10, 20) and (10, 20, 0).
        switch (view) {
            case ws::Window::Front:
                return {h, 0, v};
            case ws::Window::Side:
                return {0, h, v};
            default:
                return {h, v, 0};
        }
    }
};

TEST_P(SolidPlacedInAView, AtItsCentreWithTheSecondClicksSize)
{
    const SolidCase c = GetParam();
    if (c.dialog)
        okDialog();
    command(c.command);
    // The drag only moves the cursor; the right click after it enters the point. Both drags stay
    // in one view, so the coordinate that view does not show remains 0, as inView assumes for the
    // second run.
    drag(c.view, 10, 20);
    rightClick(c.view);
    EXPECT_EQ(model.EditMode, c.readyMode);
    EXPECT_TRUE(visible(BUTTON_CANCEL));
    drag(c.view, 60, 35);
    rightClick(c.view);
    // The waiting mode is one less than the ready mode, so the right click has built the solid and
    // the same command is still active.
    EXPECT_EQ(model.EditMode, c.readyMode - 1);  // waiting for the next solid
    EXPECT_FALSE(menusLocked());
    EXPECT_FALSE(visible(BUTTON_CANCEL));
    ASSERT_EQ(model.store.figureCount, 1);
    const auto viaViews = figures();

    restart();
    if (c.dialog)
        okDialog();
    command(c.command);
    setTwoClicks(c.readyMode, inView(c.view, 10, 20), inView(c.view, 60, 35));
    command(Command::Execute);
    expectSameFigures(model.store, viaViews->store);
}

std::vector<SolidCase> solidCases()
{
    struct Solid {
        const char* name;
        Command command;
        int16_t readyMode;
        bool dialog;
    };
    const Solid solids[] = {
        {"Sphere", Command::Sphere, EDIT_SPHERE_READY, false},
        {"Cone", Command::Cone, EDIT_CONE_READY, true},
        {"Cylinder", Command::Cylinder, EDIT_CYLINDER_READY, true},
        {"Tetrahedron", Command::Tetrahedron, EDIT_TETRAHEDRON_READY, false},
        {"Hexahedron", Command::Hexahedron, EDIT_HEXAHEDRON_READY, false},
        {"Octahedron", Command::Octahedron, EDIT_OCTAHEDRON_READY, false},
        {"Dodecahedron", Command::Dodecahedron, EDIT_DODECAHEDRON_READY, false},
        {"Icosahedron", Command::Icosahedron, EDIT_ICOSAHEDRON_READY, false},
    };
    // Static, because the cases hold bare pointers into these strings and are used long after this
    // function has returned.
    static std::vector<std::string> names;
    std::vector<SolidCase> cases;
    // Room for all 8 * 3 = 24 names is reserved before the first pointer is taken. If the vector
    // grew while it was being filled, its strings would move and the pointers from c_str() of
    // short names would dangle. Another view in the loop below needs a larger factor here.
    names.reserve(std::size(solids) * 3);
    for (const Solid& s : solids) {
        for (auto [view, viewName] :
             {std::pair{ws::Window::Top, "InTop"}, std::pair{ws::Window::Front, "InFront"},
              std::pair{ws::Window::Side, "InSide"}}) {
            names.push_back(std::string(s.name) + viewName);
            cases.push_back({names.back().c_str(), s.command, s.readyMode, s.dialog, view});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Views, SolidPlacedInAView, ::testing::ValuesIn(solidCases()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(MouseModellingTest, SweepStartsOnTheLeftButtonAndRunsOnTheRightClick)
{
    const std::vector<ModelPoint> profile = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
    putProfile(0, profile);
    okDialog();
    command(Command::Sweep);
    ASSERT_EQ(model.EditMode, EDIT_SWEEP_WAIT);
    // Sent as a bare button press, not through clickAt, because pressing alone has to start the
    // sweep: it copies the profile into the sketch and moves the mode from waiting to ready.
    ws::SendMessage(ws::Window::Front, ws::WM_LBUTTONDOWN, ws::MK_LBUTTON, pixelOf(0, 0));
    EXPECT_EQ(model.EditMode, EDIT_SWEEP_READY);
    EXPECT_EQ(model.sketch.entry(3).x, END_MARK);  // the profile with its end mark
    // In Front the vertical coordinate is z, so this leaves the cursor at (0, 0, 50), the point
    // the second run writes by hand.
    drag(ws::Window::Front, 0, 50);
    rightClick(ws::Window::Front);
    // Unlike a solid, a sweep ends its mode when it has run, and does not wait for another.
    EXPECT_EQ(model.EditMode, 0);
    EXPECT_EQ(model.store.figures[0].kind, FIGURE_SURFACE);
    EXPECT_FALSE(menusLocked());
    const auto viaViews = figures();

    restart();
    putProfile(0, profile);
    okDialog();
    command(Command::Sweep);
    for (int i = 0; i <= 3; ++i)
        model.sketch.setEntry(i, model.store.figures[0].entry(i));
    model.anchorPoint = model.sketch.entry(0);
    model.cursorPoint = {0, 0, 50};
    model.EditMode = EDIT_SWEEP_READY;
    command(Command::Execute);
    expectSameFigures(model.store, viaViews->store);
}

TEST_F(MouseModellingTest, RevolveTurnsAboutTheAxisOfTheViewClickedIn)
{
    const std::vector<ModelPoint> profile = {{10, 0, 0}, {20, 0, 10}, {10, 0, 20}, {0, 0, 30}};
    putProfile(0, profile);
    okDialog();
    command(Command::Revolve);
    // The axis comes from the focused view, so the focus is set in both runs; a run left with
    // another focus would turn the profile about another axis.
    ws::SetFocus(ws::Window::Front);
    drag(ws::Window::Front, 5, 0);
    rightClick(ws::Window::Front);
    EXPECT_EQ(model.EditMode, 0);
    EXPECT_EQ(model.store.figures[0].kind, FIGURE_SURFACE);
    const auto viaViews = figures();

    restart();
    putProfile(0, profile);
    okDialog();
    command(Command::Revolve);
    ws::SetFocus(ws::Window::Front);
    // The drag to (5, 0) in Front is this model point, the centre of the turn.
    model.cursorPoint = {5, 0, 0};
    command(Command::Execute);
    expectSameFigures(model.store, viaViews->store);
}

TEST_F(MouseModellingTest, SliceOfTwoRowsBecomesASurfaceOnOk)
{
    const std::vector<ModelPoint> profile = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
    // The middle point is off the straight line by y = 5, so the rows differ from the profile in
    // shape and not just in height.
    const auto row = [](int16_t z) {
        return std::vector<ModelPoint>{{0, 0, z}, {10, 5, z}, {20, 0, z}};
    };
    putProfile(0, profile);
    command(Command::Slice);
    for (int16_t z : {5, 9}) {
        for (ModelPoint p : row(z))
            clickAt(p);
    }
    // The profile has three points, so each third click finishes a row: six clicks make two rows,
    // with no command between them.
    EXPECT_EQ(views.sliceRows, 2);
    command(Command::ButtonOk);
    EXPECT_EQ(model.EditMode, 0);
    EXPECT_EQ(model.store.figures[0].kind, FIGURE_SURFACE);
    EXPECT_FALSE(menusLocked());
    const auto viaViews = figures();

    restart();
    putProfile(0, profile);
    command(Command::Slice);
    for (int16_t z : {5, 9}) {
        for (ModelPoint p : row(z)) {
            // slicePlacePoint is what a right click in a view leads to, so the second run leaves
            // out only the mouse messages.
            model.cursorPoint = p;
            slicePlacePoint();
        }
    }
    command(Command::Execute);
    expectSameFigures(model.store, viaViews->store);
}

TEST_F(MouseModellingTest, SliceStepsBackPointsAndRowsFromTheView)
{
    putProfile(0, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    command(Command::Slice);
    for (ModelPoint p :
         {ModelPoint{0, 0, 5}, ModelPoint{10, 0, 5}, ModelPoint{20, 0, 5}, ModelPoint{0, 0, 9}})
        clickAt(p);
    // Four clicks on a profile of three points: the first three made a row and the fourth is the
    // only point in the sketch.
    ASSERT_EQ(views.sliceRows, 1);
    ASSERT_EQ(model.sketch.sketchCount, 1);
    controlClick();  // the point of the second row
    EXPECT_EQ(model.sketch.sketchCount, 0);
    EXPECT_EQ(views.sliceRows, 1);
    controlClick();  // the row, back into the sketch without its last point
    EXPECT_EQ(views.sliceRows, 0);
    EXPECT_EQ(model.sketch.sketchCount, 2);
    // The finished row had been written to the store, so taking it back must also return the end
    // mark to entry 3, right after the three profile points.
    EXPECT_EQ(model.store.figures[0].kind, FIGURE_PROFILE);
    EXPECT_EQ(model.store.figures[0].x[3], END_MARK);
    EXPECT_EQ(model.EditMode, EDIT_SLICE);
    EXPECT_TRUE(menusLocked());
}

struct EditCase {
    const char* name;
    Command command;
    // The mode in which the last click runs the edit; one less is the mode that waits for the
    // next.
    int16_t readyMode;
    // Two points for move and copy, three for rotate and scale.
    std::vector<ModelPoint> clicks;
};

void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

class EditByClicks : public MouseModellingTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditByClicks, GivesTheDispatchersFigures)
{
    const EditCase c = GetParam();
    const std::vector<ModelPoint> profile = {{100, 0, 0}, {0, 0, 0}, {30, 40, 5}};
    putProfile(0, profile);
    model.store.singleSelect = 1;
    const auto before = figures();
    command(c.command);
    for (ModelPoint p : c.clicks)
        clickAt(p);
    EXPECT_EQ(model.EditMode, c.readyMode - 1);  // ready for the next one
    EXPECT_FALSE(menusLocked());
    EXPECT_FALSE(visible(BUTTON_OK));
    const auto viaViews = figures();
    // Guards against an empty success: if the clicks did nothing and the second run did nothing
    // either, the two stores would still be equal. Here the figures must differ from those before
    // the edit.
    EXPECT_NE(
        std::memcmp(static_cast<const void*>(viaViews->store.figures),
                    static_cast<const void*>(before->store.figures), sizeof model.store.figures),
        0);

    restart();
    putProfile(0, profile);
    model.store.singleSelect = 1;
    command(c.command);
    // The number of clicks picks the helper. Any count but two is read as three points, so a new
    // case must supply at least that many.
    if (c.clicks.size() == 2)
        setTwoClicks(c.readyMode, c.clicks[0], c.clicks[1]);
    else
        setThreeClicks(c.readyMode, c.clicks[0], c.clicks[1], c.clicks[2]);
    command(Command::Execute);
    expectSameFigures(model.store, viaViews->store);
}

// The last two cases have known results: the rotation is a quarter turn about the second click,
// taking (100, 0, 0) to (0, 100, 0), and the scaling doubles y, since the clicks are 10 and then
// 20 from the first.
INSTANTIATE_TEST_SUITE_P(
    Views, EditByClicks,
    ::testing::Values(
        EditCase{"Move", Command::MoveFigure, EDIT_MOVE_READY, {{0, 0, 0}, {5, 7, 3}}},
        EditCase{"Copy", Command::Copy, EDIT_COPY_READY, {{0, 0, 0}, {-20, 7, 3}}},
        EditCase{
            "Rotate", Command::Rotate, EDIT_ROTATE_READY, {{100, 0, 0}, {0, 0, 0}, {0, 100, 0}}},
        EditCase{"Scale", Command::Scale, EDIT_SCALE_READY, {{0, 0, 0}, {0, 10, 0}, {0, 20, 0}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(MouseModellingTest, PointMoveTakesTheChosenPointToTheClick)
{
    const std::vector<ModelPoint> profile = {{0, 0, 0}, {10, 0, 0}, {20, 5, 0}};
    putProfile(0, profile);
    command(Command::MovePoint);
    command(Command::ButtonDown);
    // The command starts with point 0 chosen, and one step down goes to point 1.
    ASSERT_EQ(model.pointIndex, 1);
    // A click on the point where it is moves nothing.
    testWindowSystem().sent.clear();
    clickAt(profile[1]);
    // Looks at the messages and not the figure, because a move to the same place would leave the
    // figure looking unchanged. Clearing the list before the click limits the search to what that
    // click sent.
    for (const auto& [window, message, wParam, lParam] : testWindowSystem().sent)
        EXPECT_FALSE(window == ws::Window::Main && wParam == commandId(Command::Execute));
    clickAt({10, 30, 7});
    EXPECT_EQ(model.store.figures[0].entry(1), (ModelPoint{10, 30, 7}));
    EXPECT_EQ(model.EditMode, EDIT_MOVE_POINT);  // the next point may move
    command(Command::ButtonOk);
    EXPECT_EQ(model.EditMode, 0);
    EXPECT_FALSE(menusLocked());
    const auto viaViews = figures();

    restart();
    putProfile(0, profile);
    command(Command::MovePoint);
    command(Command::ButtonDown);
    model.cursorPoint = {10, 30, 7};
    command(Command::Execute);
    command(Command::ButtonOk);
    expectSameFigures(model.store, viaViews->store);
}

TEST_F(MouseModellingTest, LightPickClickPlacesTheLightAndTheDragAimsIt)
{
    answer([](ScriptedDialog& d) { d.click(LIGHT_POSITION); });  // position of light 0
    command(Command::LightSetting);
    ASSERT_EQ(model.PickMode, PICK_LIGHT_WAIT);
    clickAt({10, 20, 30});
    EXPECT_EQ(model.PickMode, PICK_LIGHT_DRAG);
    EXPECT_TRUE(menusLocked());
    moveTo({-5, 0, 40});
    // Registered before the right click, because that click opens the dialog and the reply must be
    // waiting.
    okDialog();  // the dialog opens again with the pick
    rightClick();
    EXPECT_TRUE(modesClear());
    EXPECT_FALSE(menusLocked());
    EXPECT_FALSE(visible(BUTTON_OK));
    // A copy by value, so that it survives restart() and the second run.
    const Lights viaViews = model.scene.lights;
    EXPECT_EQ(viaViews.position[0].x, 10);
    EXPECT_EQ(viaViews.position[0].y, 20);
    EXPECT_EQ(viaViews.position[0].z, 30);

    restart();
    answer([](ScriptedDialog& d) { d.click(LIGHT_POSITION); });
    command(Command::LightSetting);
    model.anchorPoint = {10, 20, 30};
    model.cursorPoint = {-5, 0, 40};
    // With the pick marked as done, sending the command again takes anchorPoint as the position
    // and cursorPoint as the target.
    model.PickMode = PICK_LIGHT_DONE;
    okDialog();
    command(Command::LightSetting);
    // Goes over all lights, not just light 0, so a pick that disturbed another light in one run
    // only would show up.
    for (int light = 0; light < LIGHT_COUNT; ++light) {
        EXPECT_EQ(model.scene.lights.position[light].x, viaViews.position[light].x);
        EXPECT_EQ(model.scene.lights.position[light].y, viaViews.position[light].y);
        EXPECT_EQ(model.scene.lights.position[light].z, viaViews.position[light].z);
        EXPECT_EQ(model.scene.lights.target[light].x, viaViews.target[light].x);
        EXPECT_EQ(model.scene.lights.target[light].y, viaViews.target[light].y);
        EXPECT_EQ(model.scene.lights.target[light].z, viaViews.target[light].z);
    }
}

TEST_F(MouseModellingTest, ViewpointPickClickPlacesTheEyeAndTheDragTheLookAtPoint)
{
    command(Command::ViewpointSetting);
    clickAt({-80, -60, 90});
    EXPECT_EQ(model.PickMode, PICK_VIEWPOINT_DRAG);
    EXPECT_TRUE(visible(BUTTON_CANCEL));
    clickAt({5, 5, 0});
    // The second point ends the pick by itself; no button is pressed and no dialog is answered.
    EXPECT_TRUE(modesClear());
    EXPECT_FALSE(menusLocked());
    EXPECT_FALSE(visible(BUTTON_CANCEL));
    // Whole numbers of this size are exact in floating point, so no tolerance is needed.
    EXPECT_EQ(model.scene.viewPoint.eye.x, -80.0);
    EXPECT_EQ(model.scene.viewPoint.eye.y, -60.0);
    EXPECT_EQ(model.scene.viewPoint.eye.z, 90.0);
    EXPECT_EQ(model.scene.viewPoint.lookAt.x, 5.0);
    EXPECT_EQ(model.scene.viewPoint.lookAt.y, 5.0);
    EXPECT_EQ(model.scene.viewPoint.lookAt.z, 0.0);
}

TEST_F(MouseModellingTest, StepBackTakesTheLastPointWhichAPlainClickEntersAgain)
{
    const std::vector<ModelPoint> points = {{0, 0, 0}, {30, 0, 0}, {30, 30, 0}};
    command(Command::Line);
    for (ModelPoint p : points)
        clickAt(p);
    controlClick();
    EXPECT_EQ(model.sketch.sketchCount, 2);
    // The point taken back stays under the cursor and the one before it becomes the anchor. That
    // is why a right click without any movement enters the same point again.
    EXPECT_EQ(model.cursorPoint, points[2]);
    EXPECT_EQ(model.anchorPoint, points[1]);
    EXPECT_TRUE(menusLocked());
    rightClick();
    EXPECT_EQ(model.sketch.sketchCount, 3);
    EXPECT_EQ(model.sketch.entry(2), points[2]);
    command(Command::ButtonOk);
    ASSERT_EQ(model.store.figureCount, 1);
    EXPECT_EQ(model.store.figures[0].entry(2), points[2]);
    EXPECT_EQ(model.store.figures[0].x[3], END_MARK);

    // Back to the first point and beyond: the line mode waits, then ends.
    clickAt({1, 1, 0});
    // The committed line left the mode waiting, so the click before this entered a new first
    // point. Taking it back returns to waiting, and one more step ends the mode.
    controlClick();
    EXPECT_EQ(model.AppMode, MODE_LINE_WAIT);
    EXPECT_FALSE(visible(BUTTON_OK));
    EXPECT_FALSE(menusLocked());
    controlClick();
    EXPECT_TRUE(modesClear());
}

TEST_F(MouseModellingTest, StepBackOfTheFirstClickOfASolidOrAPolygon)
{
    command(Command::Sphere);
    clickAt({10, 10, 10});
    controlClick();
    // Only the first click is undone: the command stays active and waits for its first point
    // again.
    EXPECT_EQ(model.EditMode, EDIT_SPHERE_WAIT);
    EXPECT_FALSE(visible(BUTTON_OK));
    EXPECT_FALSE(menusLocked());

    okDialog();
    command(Command::Polygon);
    clickAt({10, 10, 10});
    controlClick();
    EXPECT_EQ(model.AppMode, MODE_POLYGON_CENTRE);
    EXPECT_FALSE(visible(BUTTON_OK));
    EXPECT_FALSE(menusLocked());
    EXPECT_EQ(model.store.figureCount, 0);
}

TEST_F(MouseModellingTest, ClicksAreIgnoredWhileALoadedPictureIsShown)
{
    command(Command::Line);
    ui.flags.perspectiveContent = CONTENT_LOADED_PICTURE;
    clickAt({20, 20, 0});
    EXPECT_EQ(model.AppMode, MODE_LINE_WAIT);
    // With no picture shown, this would end the waiting line mode, so an unchanged mode proves
    // that stepping back is ignored too.
    controlClick();
    EXPECT_EQ(model.AppMode, MODE_LINE_WAIT);
    // The cursor still follows the mouse.
    EXPECT_EQ(model.cursorPoint, (ModelPoint{20, 20, 0}));
}

TEST_F(MouseModellingTest, MovingWithoutTheLeftButtonMovesNothing)
{
    const std::string status = ws::GetControlText(CONTROL_STATUS);
    // The third argument carries the buttons held during the move. Neither no button nor the right
    // button alone may change the pointer, the cursor or the status text.
    ws::SendMessage(ws::Window::Top, ws::WM_MOUSEMOVE, 0, pixelOf(50, 50));
    ws::SendMessage(ws::Window::Top, ws::WM_MOUSEMOVE, ws::MK_RBUTTON, pixelOf(50, 50));
    EXPECT_EQ(ui.pointerPoint, (ModelPoint{}));
    EXPECT_EQ(model.cursorPoint, (ModelPoint{}));
    EXPECT_EQ(ws::GetControlText(CONTROL_STATUS), status);
}

}  // namespace
}  // namespace kestrix::testing
