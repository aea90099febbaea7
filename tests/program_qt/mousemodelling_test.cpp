// The program on the Qt backend modelled with real mouse input: each operation done with drags
// and right clicks in the view widgets and clicks on the strip's buttons leaves the same
// figures, entry by entry, the same lights and viewpoint, modes, menus and buttons as the same
// operation sent to the dispatcher with the views' part set by hand.

#include "programfixture.h"

#include "../clicksetup.h"

#include "model/editops.h"
#include "model/modelstate.h"
#include "views/slice.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace kestrix::testing {
namespace {

// What an operation leaves that the user can see or build on.
struct Outcome {
    FigureStore store;
    Lights lights;
    ViewPoint viewPoint;
    int16_t appMode = 0;
    int16_t editMode = 0;
    int16_t pickMode = 0;
    bool locked = false;
    bool okShown = false;
    bool cancelShown = false;
};

// The test holds several of these at once: the state before the operation, the state the mouse
// left and the state the dispatcher left. The lock and the buttons are read from the program
// itself, the rest from the model.
std::unique_ptr<Outcome> outcome()
{
    auto kept = std::make_unique<Outcome>();
    kept->store = model.store;
    kept->lights = model.scene.lights;
    kept->viewPoint = model.scene.viewPoint;
    kept->appMode = model.AppMode;
    kept->editMode = model.EditMode;
    kept->pickMode = model.PickMode;
    kept->locked = menusLocked();
    kept->okShown = ws::IsControlVisible(BUTTON_OK);
    kept->cancelShown = ws::IsControlVisible(BUTTON_CANCEL);
    return kept;
}

// Every slot holds the same figure, entry by entry up to its last index; a message names the
// first that differs, empty when none does.
std::string figureDifference(const FigureStore& a, const FigureStore& b)
{
    if (a.figureCount != b.figureCount)
        return "figure count " + std::to_string(a.figureCount) + " and " +
               std::to_string(b.figureCount);
    for (int f = 0; f < MAX_FIGURES; ++f) {
        const Figure& fa = a.figures[f];
        const Figure& fb = b.figures[f];
        // Kind and length are compared first, so that one bound, the last index of fa, serves for
        // the entries of both figures below.
        if (fa.kind != fb.kind || fa.lastIndex != fb.lastIndex)
            return "figure " + std::to_string(f) + " kind or length";
        // For an empty slot the kind and last index have to agree, but whatever its entries still
        // hold is not compared.
        if (fa.kind == FIGURE_EMPTY)
            continue;
        // The last index is inclusive: 3 compares entries 0 to 3. The second condition keeps the
        // loop within the figure's entries even if the last index is too large.
        for (int i = 0; i <= fa.lastIndex && i < MAX_ENTRIES; ++i) {
            if (!(fa.entry(i) == fb.entry(i)))
                return "figure " + std::to_string(f) + " entry " + std::to_string(i);
        }
    }
    // The empty text means equal. Callers compare it with "" so that a failing test prints which
    // figure and entry differ.
    return {};
}

bool sameTriple(const StoredTriple& a, const StoredTriple& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Compares the position and target of each light, and the eye and look-at point of the viewpoint,
// exactly and without a tolerance. Other members of the lights or the viewpoint would not be
// noticed here.
bool sameScene(const Outcome& a, const Outcome& b)
{
    for (int light = 0; light < LIGHT_COUNT; ++light) {
        if (!sameTriple(a.lights.position[light], b.lights.position[light]) ||
            !sameTriple(a.lights.target[light], b.lights.target[light]))
            return false;
    }
    return a.viewPoint.eye.x == b.viewPoint.eye.x && a.viewPoint.eye.y == b.viewPoint.eye.y &&
           a.viewPoint.eye.z == b.viewPoint.eye.z && a.viewPoint.lookAt.x == b.viewPoint.lookAt.x &&
           a.viewPoint.lookAt.y == b.viewPoint.lookAt.y &&
           a.viewPoint.lookAt.z == b.viewPoint.lookAt.z;
}

// These are expectations and not assertions, so one run reports each part that differs and not
// just the first.
void expectSameOutcome(const Outcome& byMouse, const Outcome& byDispatcher)
{
    EXPECT_EQ(figureDifference(byMouse.store, byDispatcher.store), "");
    EXPECT_TRUE(sameScene(byMouse, byDispatcher)) << "lights or viewpoint";
    EXPECT_EQ(byMouse.appMode, byDispatcher.appMode);
    EXPECT_EQ(byMouse.editMode, byDispatcher.editMode);
    EXPECT_EQ(byMouse.pickMode, byDispatcher.pickMode);
    EXPECT_EQ(byMouse.locked, byDispatcher.locked);
    EXPECT_EQ(byMouse.okShown, byDispatcher.okShown);
    EXPECT_EQ(byMouse.cancelShown, byDispatcher.cancelShown);
}

// Writes a profile (points, then the end mark) into slot 0 and makes it the current figure.
void putProfile(const std::vector<ModelPoint>& points)
{
    // The count is set to 1 outright and the other slots are left alone, so the store has to be
    // empty before the call. The cases meet this by calling it as their first step.
    Figure& figure = model.store.figures[0];
    int i = 0;
    for (ModelPoint p : points)
        figure.setEntry(i++, p);
    // After the loop i is the number of points, which is also the index of the end mark. Three
    // points fill entries 0 to 2, the mark goes to entry 3 and the last index becomes 3, so the
    // length counts the mark.
    figure.setMarker(i, END_MARK);
    figure.lastIndex = static_cast<int16_t>(i);
    figure.kind = FIGURE_PROFILE;
    model.store.figureCount = 1;
    model.store.currentFigure = 0;
    // The figure was written straight into the store and not by a command, so the views are told
    // to draw it here.
    refreshAllViews();
}

// Points of a line or a spline entered as the views enter them, with the buttons they show.
void setEnteredPointsShown(int16_t mode, const std::vector<ModelPoint>& points)
{
    // Stands in for the clicks on the dispatcher's way. Setting the points does not by itself
    // stand for what the clicks do to the strip and the menus, so OK, Cancel and the menu lock are
    // set here as well, and the commit then starts from the state a user would have reached.
    setEnteredPoints(mode, points);
    ws::ShowControl(BUTTON_OK, true);
    ws::ShowControl(BUTTON_CANCEL, true);
    lockMenus();
}

// The model point of a view's coordinates (h, v), the third coordinate 0.
ModelPoint inView(ws::Window view, int16_t h, int16_t v)
{
    // With h = 10 and v = 20 the front view gives {10, 0, 20}, the side view {0, 10, 20} and the
    // top view {10, 20, 0}.
    switch (view) {
        case ws::Window::Front:
            return {h, 0, v};
        case ws::Window::Side:
            return {0, h, v};
        default:
            return {h, v, 0};
    }
}

// What an operation is expected to change against the state before it.
enum class Changes { Figures, Scene, Nothing };

using Steps = std::function<void(ProgramOnQt&)>;

// One operation described twice. The preparation may be null and is then skipped; the two ways
// must both be set, since they are called without a check.
struct Case {
    std::string name;
    Steps before;  // the same on both ways: figures, selection
    Steps byMouse;
    Steps byDispatcher;
    Changes changes;
};

// Lets the test library print a case by its name in messages, as the struct has no other printable
// form.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class ProgramModelling : public ProgramOnQt, public ::testing::WithParamInterface<Case> {};

// Runs the operation by mouse, keeps what it left, starts the program again, runs the same
// operation through the dispatcher and compares the two. The preparation runs before each way, so
// both work from the same figures and selection.
TEST_P(ProgramModelling, ByMouseAsByTheDispatcher)
{
    const Case& c = GetParam();
    if (c.before)
        c.before(*this);
    // Taken after the preparation, so that figures put there by the case itself do not count as a
    // change made by the operation.
    const auto initial = outcome();
    c.byMouse(*this);
    // A failed ASSERT inside a step returns only from that step's lambda, so the test has to look
    // for it here. Otherwise it would go on and compare a half-done operation.
    if (HasFatalFailure())
        return;
    const auto byMouse = outcome();
    // Every case ends its input: never a dead end with the menus locked.
    EXPECT_FALSE(byMouse->locked);
    // Both ways could agree simply because neither did anything. This checks the mouse's result
    // against the initial state, so that agreement between the two means something.
    switch (c.changes) {
        case Changes::Figures:
            EXPECT_NE(figureDifference(initial->store, byMouse->store), "");
            break;
        case Changes::Scene:
            EXPECT_FALSE(sameScene(*initial, *byMouse));
            break;
        case Changes::Nothing:
            // The way back out leaves no button of the input.
            EXPECT_EQ(figureDifference(initial->store, byMouse->store), "");
            EXPECT_TRUE(sameScene(*initial, *byMouse));
            EXPECT_FALSE(byMouse->okShown);
            EXPECT_FALSE(byMouse->cancelShown);
            break;
    }

    // Starts again between the two ways, so that the dispatcher's operation does not build on the
    // figures, modes or buttons the mouse left.
    start();
    if (c.before)
        c.before(*this);
    c.byDispatcher(*this);
    // The second outcome is taken only now, after the dispatcher's steps, while the first was kept
    // from before the restart.
    expectSameOutcome(*byMouse, *outcome());
}

const std::vector<ModelPoint> kLine = {{0, 0, 0}, {50, 0, 10}, {50, 40, 10}};
const std::vector<ModelPoint> kSpline = {{0, 0, 0}, {40, 10, 0}, {80, -10, 20}, {120, 0, 20}};
// The third point lies off every axis, so a turn about the wrong one shows in the entries. A half
// turn through the origin takes {30, 40, 5} to {30, -40, -5} about X, to {-30, 40, -5} about Y and
// to {-30, -40, 5} about Z.
const std::vector<ModelPoint> kEdited = {{100, 0, 0}, {0, 0, 0}, {30, 40, 5}};

// Lines, splines and polygons, which end with the Commit command on the dispatcher's way. The
// other operations on figures end with Execute.
std::vector<Case> drawingCases()
{
    std::vector<Case> cases;
    cases.push_back({"LineCommittedByOk", nullptr,
                     [](ProgramOnQt& t) {
                         t.command(Command::Line);
                         for (ModelPoint p : kLine)
                             t.clickAt(p);
                         t.pressButton(BUTTON_OK);
                     },
                     [](ProgramOnQt& t) {
                         t.command(Command::Line);
                         setEnteredPointsShown(MODE_LINE_POINTS, kLine);
                         t.command(Command::Commit);
                     },
                     Changes::Figures});
    cases.push_back({"SplineCommittedByOk", nullptr,
                     [](ProgramOnQt& t) {
                         // The answer to the dialog is arranged before the command that opens it,
                         // because a modal dialog keeps the command from returning until it is
                         // closed. The same order holds wherever a dialog is answered in these
                         // cases.
                         t.okDialog();
                         t.command(Command::Spline);
                         for (ModelPoint p : kSpline)
                             t.clickAt(p);
                         t.pressButton(BUTTON_OK);
                     },
                     [](ProgramOnQt& t) {
                         t.okDialog();
                         t.command(Command::Spline);
                         setEnteredPointsShown(MODE_SPLINE_POINTS, kSpline);
                         t.command(Command::Commit);
                     },
                     Changes::Figures});
    cases.push_back({"PolygonFromCentreAndCorner", nullptr,
                     [](ProgramOnQt& t) {
                         t.okDialog();
                         t.command(Command::Polygon);
                         t.clickAt({10, 10, 10});
                         t.clickAt({40, 30, 10});
                     },
                     [](ProgramOnQt& t) {
                         t.okDialog();
                         t.command(Command::Polygon);
                         // The first click is the anchor and the second the cursor: centre {10,
                         // 10, 10} and corner {40, 30, 10}. With the mode set to the corner step,
                         // the commit finds what two clicks would have left.
                         model.anchorPoint = {10, 10, 10};
                         model.cursorPoint = {40, 30, 10};
                         model.AppMode = MODE_POLYGON_CORNER;
                         t.command(Command::Commit);
                     },
                     Changes::Figures});
    // A step back takes the last point, which the next click enters again.
    cases.push_back({"LineStepsBackAndEntersAgain", nullptr,
                     [](ProgramOnQt& t) {
                         t.command(Command::Line);
                         for (ModelPoint p : kLine)
                             t.clickAt(p);
                         // Takes the sketch from three points to two.
                         t.controlClick();
                         ASSERT_EQ(model.sketch.sketchCount, 2);
                         // Without a point given, the click falls where the mouse already is,
                         // which is still the last point of kLine. The line must therefore come
                         // out the same as one entered without stepping back, which is what the
                         // dispatcher's way does.
                         t.rightClick();
                         t.pressButton(BUTTON_OK);
                     },
                     [](ProgramOnQt& t) {
                         t.command(Command::Line);
                         setEnteredPointsShown(MODE_LINE_POINTS, kLine);
                         t.command(Command::Commit);
                     },
                     Changes::Figures});
    return cases;
}

// Eight solids in three views make 24 cases, all with the same two points in the view's own
// coordinates. The view matters because the same drag lands on different model axes in each.
std::vector<Case> solidCases()
{
    struct Solid {
        const char* name;
        Command command;
        int16_t readyMode;
        // True where the command opens a dialog that has to be answered before the points can be
        // placed.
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
    std::vector<Case> cases;
    for (const Solid& s : solids) {
        for (auto [view, viewName] :
             {std::pair{ws::Window::Top, "InTop"}, std::pair{ws::Window::Front, "InFront"},
              std::pair{ws::Window::Side, "InSide"}}) {
            // The steps run long after this function has returned, so they take copies of the
            // solid and the view; a reference into the local table would dangle.
            cases.push_back({std::string(s.name) + viewName, nullptr,
                             [s, view](ProgramOnQt& t) {
                                 if (s.dialog)
                                     t.okDialog();
                                 t.command(s.command);
                                 // Each drag moves the mouse to a place in the view, and the right
                                 // click enters it: first (10, 20), then (60, 40).
                                 t.drag(view, 10, 20);
                                 t.rightClick(view);
                                 t.drag(view, 60, 40);
                                 t.rightClick(view);
                             },
                             [s, view](ProgramOnQt& t) {
                                 if (s.dialog)
                                     t.okDialog();
                                 t.command(s.command);
                                 // The same two places as model points. In the front view they are
                                 // {10, 0, 20} and {60, 0, 40}; the coordinate the view does not
                                 // show is taken as 0.
                                 setTwoClicks(s.readyMode, inView(view, 10, 20),
                                              inView(view, 60, 40));
                                 // The two points were set by hand, so the buttons and the menu
                                 // lock that go with entered points are set by hand too before the
                                 // command runs.
                                 ws::ShowControl(BUTTON_OK, true);
                                 ws::ShowControl(BUTTON_CANCEL, true);
                                 lockMenus();
                                 t.command(Command::Execute);
                             },
                             Changes::Figures});
        }
    }
    return cases;
}

std::vector<Case> surfaceCases()
{
    std::vector<Case> cases;
    // Three points on the X axis, which with the end mark make entries 0 to 3.
    const auto straight = [](ProgramOnQt&) { putProfile({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}); };
    // The left button in the front view starts the vector at the profile's first point.
    cases.push_back({"SweepAlongTheDrag", straight,
                     [](ProgramOnQt& t) {
                         t.okDialog();
                         t.command(Command::Sweep);
                         ASSERT_EQ(model.EditMode, EDIT_SWEEP_WAIT);
                         // The drag ends at h = 0, v = 50 in the front view, which is {0, 0, 50}
                         // in the model. This is the cursor point the dispatcher's way sets.
                         t.drag(ws::Window::Front, 0, 50);
                         ASSERT_EQ(model.EditMode, EDIT_SWEEP_READY);
                         t.rightClick(ws::Window::Front);
                     },
                     [](ProgramOnQt& t) {
                         t.okDialog();
                         t.command(Command::Sweep);
                         // Copies the whole profile into the sketch: three points at 0 to 2 and
                         // the end mark at 3. The bound depends on the length of the profile above
                         // and has to change with it.
                         for (int i = 0; i <= 3; ++i)
                             model.sketch.setEntry(i, model.store.figures[0].entry(i));
                         // The sweep vector runs from the profile's first point, {0, 0, 0}, to the
                         // cursor, 50 along Z.
                         model.anchorPoint = model.sketch.entry(0);
                         model.cursorPoint = {0, 0, 50};
                         model.EditMode = EDIT_SWEEP_READY;
                         t.command(Command::Execute);
                     },
                     Changes::Figures});
    // The axis runs through the point placed, across the view that has the focus.
    struct Axis {
        const char* name;
        ws::Window view;
        ModelPoint point;
    };
    // The first two cases place the same point and differ only in the view, so they would notice
    // if the focus were not taken into account.
    for (const Axis& a : {Axis{"RevolveInTheTopView", ws::Window::Top, {-10, 0, 0}},
                          Axis{"RevolveInTheFrontView", ws::Window::Front, {-10, 0, 0}},
                          Axis{"RevolveInTheSideView", ws::Window::Side, {0, 0, -10}}}) {
        cases.push_back({a.name,
                         [](ProgramOnQt&) {
                             putProfile({{20, 0, 0}, {30, 0, 10}, {20, 0, 20}, {10, 0, 30}});
                         },
                         [a](ProgramOnQt& t) {
                             t.okDialog();
                             t.command(Command::Revolve);
                             t.enterIn(a.view, a.point);
                         },
                         [a](ProgramOnQt& t) {
                             t.okDialog();
                             t.command(Command::Revolve);
                             // The focus has to be set before Execute, since the view that has it
                             // decides the direction of the axis.
                             ws::SetFocus(a.view);
                             model.cursorPoint = a.point;
                             t.command(Command::Execute);
                         },
                         Changes::Figures});
    }
    // A row has three points, as many as the profile it is added to; z sets its height.
    const auto row = [](int16_t z) {
        return std::vector<ModelPoint>{{0, 0, z}, {10, 10, z}, {20, 0, z}};
    };
    cases.push_back({"SliceOfTwoRows", straight,
                     [row](ProgramOnQt& t) {
                         t.command(Command::Slice);
                         for (int16_t z : {10, 20}) {
                             for (ModelPoint p : row(z))
                                 t.clickAt(p);
                         }
                         // Six clicks of three points each row must have made two complete rows
                         // before OK ends the slice.
                         ASSERT_EQ(views.sliceRows, 2);
                         t.pressButton(BUTTON_OK);
                     },
                     [row](ProgramOnQt& t) {
                         t.command(Command::Slice);
                         for (int16_t z : {10, 20}) {
                             for (ModelPoint p : row(z)) {
                                 // slicePlacePoint takes no argument, so the point goes in through
                                 // the cursor first, once for each of the six points.
                                 model.cursorPoint = p;
                                 slicePlacePoint();
                             }
                         }
                         t.command(Command::Execute);
                     },
                     Changes::Figures});
    return cases;
}

std::vector<Case> editCases()
{
    // Each click entered in one view; the turns go about that view's axis.
    struct Edit {
        const char* name;
        Command command;
        int16_t readyMode;
        ws::Window view;
        // Two clicks or three; the number decides below how the dispatcher's way sets them.
        std::vector<ModelPoint> clicks;
    };
    const ws::Window top = ws::Window::Top;
    const ws::Window front = ws::Window::Front;
    const ws::Window side = ws::Window::Side;
    // The clicks carry simple proportions. In the quarter turn and the half turns the second click
    // is the vertex between the other two. In the scalings the later clicks lie 10 and 20, or 10
    // and 30, from the first, which are ratios of 2 and 3.
    const Edit edits[] = {
        {"Move", Command::MoveFigure, EDIT_MOVE_READY, top, {{0, 0, 0}, {10, 20, 30}}},
        {"Copy", Command::Copy, EDIT_COPY_READY, top, {{0, 0, 0}, {-20, 10, 30}}},
        {"CopyInTheSideView", Command::Copy, EDIT_COPY_READY, side, {{0, 0, 0}, {0, -20, 10}}},
        {"Rotate", Command::Rotate, EDIT_ROTATE_READY, top, {{100, 0, 0}, {0, 0, 0}, {0, 100, 0}}},
        // Half turns: only the view the clicks were made in gives their axis.
        {"HalfTurnInTheFrontView",
         Command::Rotate,
         EDIT_ROTATE_READY,
         front,
         {{100, 0, 0}, {0, 0, 0}, {-100, 0, 0}}},
        {"HalfTurnInTheSideView",
         Command::Rotate,
         EDIT_ROTATE_READY,
         side,
         {{0, 100, 0}, {0, 0, 0}, {0, -100, 0}}},
        {"Scale", Command::Scale, EDIT_SCALE_READY, top, {{0, 0, 0}, {0, 10, 0}, {0, 20, 0}}},
        {"ScaleInTheFrontView",
         Command::Scale,
         EDIT_SCALE_READY,
         front,
         {{0, 0, 0}, {10, 0, 0}, {30, 0, 0}}},
    };
    // The edits work on a selected figure, so the profile is put in place first and the selection
    // is set after it.
    const auto selected = [](ProgramOnQt&) {
        putProfile(kEdited);
        model.store.singleSelect = 1;
    };
    std::vector<Case> cases;
    for (const Edit& e : edits) {
        // Each step keeps its own copy of the table row, clicks included, because the table is
        // gone when the tests run.
        cases.push_back({e.name, selected,
                         [e](ProgramOnQt& t) {
                             t.command(e.command);
                             for (ModelPoint p : e.clicks)
                                 t.enterIn(e.view, p);
                         },
                         [e](ProgramOnQt& t) {
                             t.command(e.command);
                             // Entering clicks in a view by mouse gives it the focus; here it is
                             // set by hand, before Execute, so that turns get the right axis.
                             ws::SetFocus(e.view);
                             // With any number other than two, three clicks are read, so a new row
                             // in the table needs exactly two or three.
                             if (e.clicks.size() == 2)
                                 setTwoClicks(e.readyMode, e.clicks[0], e.clicks[1]);
                             else
                                 setThreeClicks(e.readyMode, e.clicks[0], e.clicks[1], e.clicks[2]);
                             ws::ShowControl(BUTTON_OK, true);
                             ws::ShowControl(BUTTON_CANCEL, true);
                             lockMenus();
                             t.command(Command::Execute);
                         },
                         Changes::Figures});
    }
    const auto profile = [](ProgramOnQt&) { putProfile({{0, 0, 0}, {10, 0, 0}, {20, 5, 0}}); };
    // The down button chooses the second point; the click takes it there.
    cases.push_back({"PointMove", profile,
                     [](ProgramOnQt& t) {
                         t.command(Command::MovePoint);
                         t.pressButton(BUTTON_DOWN);
                         // The choice starts at point 0, so one press of the down button gives 1.
                         ASSERT_EQ(model.pointIndex, 1);
                         t.clickAt({10, 30, 20});
                         t.pressButton(BUTTON_OK);
                     },
                     [](ProgramOnQt& t) {
                         t.command(Command::MovePoint);
                         t.command(Command::ButtonDown);
                         model.cursorPoint = {10, 30, 20};
                         // Execute moves the chosen point to the cursor, and the OK command after
                         // it ends the mode. The mouse does the same with its click and the OK
                         // button.
                         t.command(Command::Execute);
                         t.command(Command::ButtonOk);
                     },
                     Changes::Figures});
    return cases;
}

std::vector<Case> pickCases()
{
    std::vector<Case> cases;
    // The dialog's position button starts the pick; the click places light 0 and the drag
    // aims it, and the dialog opens again with what was picked.
    cases.push_back({"LightPlacedAndAimed", nullptr,
                     [](ProgramOnQt& t) {
                         t.answerDialog(LIGHT_POSITION);
                         t.command(Command::LightSetting);
                         ASSERT_EQ(model.PickMode, PICK_LIGHT_WAIT);
                         t.clickAt({10, 20, 30});
                         ASSERT_EQ(model.PickMode, PICK_LIGHT_DRAG);
                         t.moveTo({-10, 0, 40});
                         // The answer for the second dialog has to be ready before the click,
                         // because that click finishes the pick and opens the dialog again.
                         t.okDialog();
                         t.rightClick();
                     },
                     [](ProgramOnQt& t) {
                         t.answerDialog(LIGHT_POSITION);
                         t.command(Command::LightSetting);
                         model.anchorPoint = {10, 20, 30};
                         model.cursorPoint = {-10, 0, 40};
                         // With the mode set to done, the second LightSetting command takes up the
                         // pick from the anchor and cursor, as position {10, 20, 30} and aim {-10,
                         // 0, 40}, and does not start a new one.
                         model.PickMode = PICK_LIGHT_DONE;
                         t.okDialog();
                         t.command(Command::LightSetting);
                     },
                     Changes::Scene});
    cases.push_back({"ViewpointEyeAndLookAt", nullptr,
                     [](ProgramOnQt& t) {
                         t.command(Command::ViewpointSetting);
                         // The first click sets the eye and the second, below, the point looked
                         // at; the dispatcher's way puts them in the anchor and the cursor.
                         t.clickAt({-80, -60, 90});
                         ASSERT_EQ(model.PickMode, PICK_VIEWPOINT_DRAG);
                         t.clickAt({10, 10, 0});
                     },
                     [](ProgramOnQt& t) {
                         t.command(Command::ViewpointSetting);
                         // The clicks would have shown the buttons and locked the menus. Setting
                         // both here lets the case check that ViewpointPicked clears them as the
                         // mouse's way does.
                         ws::ShowControl(BUTTON_OK, true);
                         ws::ShowControl(BUTTON_CANCEL, true);
                         lockMenus();
                         model.anchorPoint = {-80, -60, 90};
                         model.cursorPoint = {10, 10, 0};
                         model.PickMode = PICK_VIEWPOINT_DONE;
                         t.command(Command::ViewpointPicked);
                     },
                     Changes::Scene});
    return cases;
}

// Every way back out of a started input leaves the store as it was and the menus unlocked.
std::vector<Case> cancelCases()
{
    std::vector<Case> cases;
    // Used only by the mouse's steps; the dispatcher's way sets the same two points directly.
    const auto twoLinePoints = [](ProgramOnQt& t) {
        t.command(Command::Line);
        t.clickAt({0, 0, 0});
        t.clickAt({30, 30, 0});
    };
    // The button steps back as Ctrl + right click does: twice, and the line waits again.
    cases.push_back({"LineCancelledByTheButton", nullptr,
                     [twoLinePoints](ProgramOnQt& t) {
                         twoLinePoints(t);
                         t.pressButton(BUTTON_CANCEL);
                         ASSERT_EQ(model.sketch.sketchCount, 1);
                         t.pressButton(BUTTON_CANCEL);
                         // The second press removes the last point but keeps the line command
                         // active, so both ways are expected to end in the waiting mode and not in
                         // mode 0.
                         ASSERT_EQ(model.AppMode, MODE_LINE_WAIT);
                     },
                     [](ProgramOnQt& t) {
                         t.command(Command::Line);
                         setEnteredPointsShown(MODE_LINE_POINTS, {{0, 0, 0}, {30, 30, 0}});
                         t.command(Command::ButtonCancel);
                         t.command(Command::ButtonCancel);
                     },
                     Changes::Nothing});
    // Stepping back past the first point leaves the line mode waiting; once more ends it.
    cases.push_back({"LineSteppedBackToTheEnd", nullptr,
                     [twoLinePoints](ProgramOnQt& t) {
                         twoLinePoints(t);
                         // Two steps back for two points; the menus are already unlocked while the
                         // line waits for a start. A third step, below, leaves the mode.
                         for (int i = 0; i < 2; ++i)
                             t.controlClick();
                         ASSERT_EQ(model.AppMode, MODE_LINE_WAIT);
                         ASSERT_FALSE(menusLocked());
                         t.controlClick();
                         ASSERT_EQ(model.AppMode, 0);
                     },
                     [](ProgramOnQt& t) {
                         t.command(Command::Line);
                         // A line that never had a point needs only one cancel. Comparing it with
                         // the long way back shows that the removed points left nothing behind.
                         t.command(Command::ButtonCancel);
                     },
                     Changes::Nothing});
    // Ctrl + right click drops the polygon's centre; the polygon waits for the next one.
    cases.push_back({"PolygonCentreDropped", nullptr,
                     [](ProgramOnQt& t) {
                         t.okDialog();
                         t.command(Command::Polygon);
                         t.clickAt({10, 10, 10});
                         ASSERT_EQ(model.AppMode, MODE_POLYGON_CORNER);
                         // Made in another view than the one the centre was entered in, since
                         // stepping back is not tied to a view.
                         t.controlClick(ws::Window::Side);
                         ASSERT_EQ(model.AppMode, MODE_POLYGON_CENTRE);
                     },
                     [](ProgramOnQt& t) {
                         t.okDialog();
                         t.command(Command::Polygon);
                         model.anchorPoint = {10, 10, 10};
                         // No corner has been chosen yet, so the cursor still rests on the centre.
                         model.cursorPoint = {10, 10, 10};
                         model.AppMode = MODE_POLYGON_CORNER;
                         ws::ShowControl(BUTTON_OK, true);
                         ws::ShowControl(BUTTON_CANCEL, true);
                         lockMenus();
                         t.command(Command::ButtonCancel);
                     },
                     Changes::Nothing});
    cases.push_back({"SphereCancelledInTheFrontView", nullptr,
                     [](ProgramOnQt& t) {
                         t.command(Command::Sphere);
                         t.controlClick(ws::Window::Front);
                         ASSERT_EQ(model.EditMode, 0);
                     },
                     [](ProgramOnQt& t) {
                         t.command(Command::Sphere);
                         t.command(Command::ButtonCancel);
                     },
                     Changes::Nothing});
    // Cancelling move point puts back the points it had already moved.
    cases.push_back({"PointMoveCancelledInTheSideView",
                     [](ProgramOnQt&) {
                         putProfile({{0, 0, 0}, {10, 0, 0}, {20, 5, 0}});
                     },
                     [](ProgramOnQt& t) {
                         t.command(Command::MovePoint);
                         t.pressButton(BUTTON_DOWN);
                         t.clickAt({10, 30, 20});
                         // Makes sure the point really moved. If it had not, the store would be
                         // unchanged for the wrong reason and the case would pass without testing
                         // the way back.
                         ASSERT_EQ(model.store.figures[0].entry(1), (ModelPoint{10, 30, 20}));
                         t.controlClick(ws::Window::Side);
                         ASSERT_EQ(model.EditMode, 0);
                     },
                     [](ProgramOnQt& t) {
                         t.command(Command::MovePoint);
                         t.command(Command::ButtonDown);
                         model.cursorPoint = {10, 30, 20};
                         t.command(Command::Execute);
                         t.command(Command::ButtonCancel);
                     },
                     Changes::Nothing});
    cases.push_back({"ViewpointPickCancelledByTheButton", nullptr,
                     [](ProgramOnQt& t) {
                         t.command(Command::ViewpointSetting);
                         t.clickAt({-80, -60, 90});
                         t.pressButton(BUTTON_CANCEL);
                         ASSERT_EQ(model.PickMode, 0);
                     },
                     [](ProgramOnQt& t) {
                         t.command(Command::ViewpointSetting);
                         // Cancelled before an eye is placed, while the mouse cancels after it.
                         // Both must end in the same state, so the eye already picked may not
                         // reach the scene.
                         t.command(Command::ButtonCancel);
                     },
                     Changes::Nothing});
    return cases;
}

// Joins the six groups into 50 cases. The builders only store steps and do not touch the program,
// since the list is made before a fixture has started it.
std::vector<Case> allCases()
{
    std::vector<Case> cases;
    for (auto part : {drawingCases, solidCases, surfaceCases, editCases, pickCases, cancelCases}) {
        std::vector<Case> more = part();
        cases.insert(cases.end(), more.begin(), more.end());
    }
    return cases;
}

// The case names become part of the test names, so they must be unique across all six groups and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Operations, ProgramModelling, ::testing::ValuesIn(allCases()),
                         [](const auto& param) { return param.param.name; });

}  // namespace
}  // namespace kestrix::testing
