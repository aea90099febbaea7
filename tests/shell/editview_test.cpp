// The editing views' own rules: the automatic commit at a view's limits, the full sketch
// buffer, scrolling with shared origins and clamps, a repaint that shows exactly what the
// mouse drew, the band kept across focus changes, the grid, and a way back from every mode.

#include "../views/viewpixels.h"
#include "editviewfixture.h"

#include "model/modelstate.h"
#include "resources/controlids.h"
#include "views/drawing.h"
#include "views/viewgeometry.h"
#include "views/viewstate.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace kestrix::testing {
namespace {

class EditingViewRulesTest : public EditingViewTest {
protected:
    // Right clicks at n distinct points along the view's horizontal axis.
    static void clickPoints(ws::Window view, int n)
    {
        // Points step by 2 across and alternate between 0 and 10 in height: (-120, 0), (-118, 10),
        // (-116, 0). Neighbours therefore differ, which matters for splines, where a repeated
        // click counts once. A further call starts at -120 again.
        for (int i = 0; i < n; ++i) {
            drag(view, 2 * i - 120, (i % 2) * 10);
            rightClick(view);
        }
    }
};

// One combination of command, view and Connect setting, with the number of clicks at which the
// view must store the figure without being told to.
struct LimitCase {
    const char* name;
    Command command;
    ws::Window view;
    int16_t connect;
    int commitAt;  // the click that commits by itself
};

// googletest finds this by argument-dependent lookup and prints the name for a failing case
// instead of the bytes of the struct, so it has to stay in the struct's namespace.
void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.name;
}

class AutomaticCommit : public EditingViewRulesTest,
                        public ::testing::WithParamInterface<LimitCase> {};

// Approaches the limit from below: commitAt - 1 clicks must store nothing and keep every point in
// the sketch, and the next click alone must commit. Together the two halves pin the limit to one
// exact value.
TEST_P(AutomaticCommit, KeepsTheFigureWithinTheViewsLimit)
{
    const LimitCase c = GetParam();
    // Set before the first click, since an open and a connected figure have different limits.
    ui.flags.connectOn = c.connect;
    if (c.command == Command::Spline)
        okDialog();  // SPLINE_DATA 10
    command(c.command);
    clickPoints(c.view, c.commitAt - 1);
    EXPECT_EQ(model.store.figureCount, 0);
    EXPECT_EQ(model.sketch.sketchCount, c.commitAt - 1);
    clickPoints(c.view, 1);
    EXPECT_EQ(model.store.figureCount, 1);
    // The automatic commit must end as one by the OK button does: back in the waiting mode, menus
    // unlocked and button hidden.
    EXPECT_EQ(model.AppMode, c.command == Command::Line ? MODE_LINE_WAIT : MODE_SPLINE_WAIT);
    EXPECT_FALSE(menusLocked());
    EXPECT_FALSE(visible(BUTTON_OK));
}

// Connect lowers a limit by two: 80 to 78 and 126 to 124 for lines. An open spline commits at
// click k + 1, so 8 + 1 = 9 in the top view and 12 + 1 = 13 in the front view, and the connected
// one at 9 - 2 = 7. The lambda turns the name into the test's suffix, so names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Views, AutomaticCommit,
    ::testing::Values(LimitCase{"LineTop", Command::Line, ws::Window::Top, 0, 80},
                      LimitCase{"LineTopConnected", Command::Line, ws::Window::Top, 1, 78},
                      LimitCase{"LineFront", Command::Line, ws::Window::Front, 0, 126},
                      LimitCase{"LineSideConnected", Command::Line, ws::Window::Side, 1, 124},
                      // k = 80 / 10 = 8 in the top view, 126 / 10 = 12 in the others.
                      LimitCase{"SplineTop", Command::Spline, ws::Window::Top, 0, 9},
                      LimitCase{"SplineTopConnected", Command::Spline, ws::Window::Top, 1, 7},
                      LimitCase{"SplineFront", Command::Spline, ws::Window::Front, 0, 13}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(EditingViewRulesTest, AFullSketchBufferRefusesThePointWithTheBeep)
{
    // Connect switched off during a front-view line: the limit check comes too late.
    command(Command::Line);
    // One real click takes the line into MODE_LINE_POINTS. Only the count is then raised by hand,
    // which spares the remaining clicks and steps over the automatic commit.
    clickPoints(ws::Window::Front, 1);
    model.sketch.sketchCount = MAX_SKETCH_POINTS;
    // Taken after the count was changed, so that it holds the full buffer and the refused click is
    // the only thing compared.
    const StoreSnapshot before;
    const int beepsBefore = beeps();
    drag(ws::Window::Front, 99, 99);
    rightClick(ws::Window::Front);
    EXPECT_EQ(beeps(), beepsBefore + 1);
    EXPECT_TRUE(before.sketchUnchanged());
    EXPECT_TRUE(before.storeUnchanged());
    // The refusal does not end the line. The points already entered stay and can still be
    // committed or cancelled.
    EXPECT_EQ(model.AppMode, MODE_LINE_POINTS);
}

// One scroll message with the state before it and the origin expected after it.
struct ScrollCase {
    const char* name;
    ws::Window view;
    bool vertical;
    uint16_t code;
    int thumb;
    int16_t halfExtent;
    int16_t startOrigin;
    // A pointer to member, so that one test body can check whichever of the three origins the view
    // and direction use. Two views share an origin: the top and the front view both scroll
    // originX.
    int16_t ViewsState::*origin;
    int16_t expectedOrigin;
};

void PrintTo(const ScrollCase& c, std::ostream* os)
{
    *os << c.name;
}

class Scrolling : public EditingViewRulesTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(Scrolling, MovesTheSharedOriginWithinItsLimitAndSetsTheThumb)
{
    const ScrollCase c = GetParam();
    // Set before the message, because both the page step and the limit depend on the extent.
    views.viewHalfExtent = c.halfExtent;
    views.*c.origin = c.startOrigin;
    // The scroll code travels as wParam and the thumb position in the low word of lParam. The
    // codes that do not use a position get 0.
    ws::SendMessage(c.view, c.vertical ? ws::WM_VSCROLL : ws::WM_HSCROLL, c.code,
                    ws::MAKELPARAM(c.thumb, 0));
    EXPECT_EQ(views.*c.origin, c.expectedOrigin);
    // The vertical bar grows downwards, the model upwards.
    EXPECT_EQ(ws::GetScrollPos(c.view, c.vertical ? 1 : 0),
              c.vertical ? -c.expectedOrigin : c.expectedOrigin);
}

// The expected values fit a page of a tenth of the half extent (230 gives 23, 1000 gives 100) and
// a limit of (30000 - half extent) / 2. For 230 that is 14885, where the thumb at 20000 is held;
// for 10000 it is 10000, which pulls 12000 back; for 30000 it is 0, so the widest view cannot
// scroll. A vertical thumb at 300 means an origin of -300.
INSTANTIATE_TEST_SUITE_P(
    Views, Scrolling,
    ::testing::Values(ScrollCase{"LineDown", ws::Window::Top, false, ws::SB_LINEDOWN, 0, 230, 5,
                                 &ViewsState::originX, 6},
                      ScrollCase{"PageUpVertical", ws::Window::Front, true, ws::SB_PAGEUP, 0, 230,
                                 0, &ViewsState::originZ, 23},
                      ScrollCase{"PageDownSide", ws::Window::Side, false, ws::SB_PAGEDOWN, 0, 1000,
                                 0, &ViewsState::originY, 100},
                      ScrollCase{"TopVertical", ws::Window::Top, true, ws::SB_TOP, 0, 230, 0,
                                 &ViewsState::originY, 230},
                      ScrollCase{"BottomHorizontal", ws::Window::Front, false, ws::SB_BOTTOM, 0,
                                 230, 0, &ViewsState::originX, 230},
                      ScrollCase{"ThumbClamped", ws::Window::Top, false, ws::SB_THUMBPOSITION,
                                 20000, 230, 0, &ViewsState::originX, 14885},
                      ScrollCase{"ThumbVertical", ws::Window::Side, true, ws::SB_THUMBTRACK, 300,
                                 230, 0, &ViewsState::originZ, -300},
                      ScrollCase{"WidestViewHeldAtZero", ws::Window::Top, false, ws::SB_LINEDOWN, 0,
                                 30000, 0, &ViewsState::originX, 0},
                      ScrollCase{"UnknownCodeOnlyClamps", ws::Window::Top, true, 9, 0, 10000, 12000,
                                 &ViewsState::originY, 10000}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(EditingViewRulesTest, ScrollingTheTopViewMovesTheFrontViewWhenItEnds)
{
    // While the thumb is dragged only the origin changes for the other view. Its repaint is asked
    // for by SB_ENDSCROLL, so that message must not be dropped.
    ws::SendMessage(ws::Window::Top, ws::WM_HSCROLL, ws::SB_THUMBTRACK, ws::MAKELPARAM(40, 0));
    EXPECT_FALSE(testWindowSystem().window(ws::Window::Front).invalid);
    ws::SendMessage(ws::Window::Top, ws::WM_HSCROLL, ws::SB_ENDSCROLL, 0);
    EXPECT_EQ(views.originX, 40);
    EXPECT_TRUE(testWindowSystem().window(ws::Window::Front).invalid);
    // The front view's centre now shows X = 40.
    drag(ws::Window::Front, 0, 0);
    EXPECT_EQ(ui.pointerPoint.x, 40);
}

TEST_F(EditingViewRulesTest, RepaintDrawsTheGridFirstThenTheFigures)
{
    putProfile(0, {{-40, 0, 0}, {40, 0, 0}});
    command(Command::Grid10);
    // Emptied after the command and before pump(), so the records hold the repaint alone and the
    // first and last of them show its order.
    testWindowSystem().drawing.clear();
    testWindowSystem().pump();
    const std::vector<ws::testing::DrawRecord> records =
        testWindowSystem().drawingOf(ws::Window::Top);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().op, "SetPixel");
    EXPECT_EQ(records.back().op, "DrawSegments");
    const ViewPixels shown(ws::Window::Top);
    // Dots 10 pixels apart from the centre; the profile drawn over them.
    EXPECT_TRUE(shown.drawn(250, 250));
    EXPECT_FALSE(shown.drawn(255, 250));
    // (200, 230) is a dot position too, 50 and 20 pixels from the dot at (250, 250). Finding the
    // figure's colour there proves that the profile was drawn after the grid.
    EXPECT_EQ(shown.at(200, 230), figurePen.colour);
}

// Each state of input in progress, reached with the mouse.
struct InputCase {
    const char* name;
    // Gets the fixture by reference and leaves the input half done. Each test runs it first and
    // then compares what the views show.
    std::function<void(EditingViewTest&)> reach;
};

void PrintTo(const InputCase& c, std::ostream* os)
{
    *os << c.name;
}

class InputInProgress : public EditingViewRulesTest,
                        public ::testing::WithParamInterface<InputCase> {
protected:
    // The base class sets up first and the figure follows. Rotate, Sweep, Slice and MovePoint need
    // a selected profile to work on; the other cases simply have it in the background.
    void SetUp() override
    {
        EditingViewRulesTest::SetUp();
        putProfile(0, {{0, 0, 0}, {40, 0, 10}, {40, 40, 20}});
        model.store.singleSelect = 1;
    }
    // Invalidating only marks the views. pump() delivers the paint messages, so without it nothing
    // would be drawn or recorded.
    static void repaintAll()
    {
        for (ws::Window view : kViews)
            ws::InvalidateRect(view, true);
        testWindowSystem().pump();
    }
};

TEST_P(InputInProgress, RepaintShowsExactlyWhatTheMouseDrew)
{
    GetParam().reach(*this);
    // Positions in the drawing log split it into two stretches. From painted to moved lie a full
    // repaint and the movement drawn over it; from moved on lies a second full repaint. Replayed
    // into pixels, both must give the same picture.
    const size_t painted = testWindowSystem().drawing.size();
    repaintAll();
    // More movement after the repaint, drawn straight into the views.
    moveTo({-30, 25, 15});
    // A second move, so that the band of the first one has to be taken away again. A leftover
    // would be missing from the clean repaint and break the comparison.
    moveTo({-20, 35, 5});
    const size_t moved = testWindowSystem().drawing.size();
    repaintAll();
    for (ws::Window view : kViews) {
        const ViewPixels shown(view, painted, moved);
        const ViewPixels repainted(view, moved);
        EXPECT_TRUE(repainted.sameAs(shown)) << view;
    }
}

TEST_P(InputInProgress, LosingAndRegainingTheFocusLeavesTheBandAsItWas)
{
    GetParam().reach(*this);
    const size_t painted = testWindowSystem().drawing.size();
    repaintAll();
    moveTo({-30, 25, 15});
    const size_t moved = testWindowSystem().drawing.size();
    // Whatever the view draws on losing and regaining the focus must cancel out. The log up to its
    // end is compared with the same log cut off at moved, just before these two messages.
    ws::SendMessage(ws::Window::Top, ws::WM_KILLFOCUS, 0, 0);
    ws::SendMessage(ws::Window::Top, ws::WM_SETFOCUS, 0, 0);
    for (ws::Window view : kViews)
        EXPECT_TRUE(ViewPixels(view, painted).sameAs(ViewPixels(view, painted, moved))) << view;
}

// Each case stops in the middle of an operation, where a band or a half-made figure is on the
// screen. Where the command opens a dialog, the answer is registered before the command is sent.
std::vector<InputCase> inputCases()
{
    return {InputCase{"LinePoints",
                      [](EditingViewTest& t) {
                          t.command(Command::Line);
                          t.clickAt({0, 10, 0});
                          t.clickAt({50, 10, 0});
                          t.clickAt({50, 60, 30});
                      }},
            InputCase{"HexahedronPlaced",
                      [](EditingViewTest& t) {
                          t.command(Command::Hexahedron);
                          t.clickAt({10, 10, 10});
                      }},
            InputCase{"PolygonCorner",
                      [](EditingViewTest& t) {
                          t.answer([](ScriptedDialog& d) { d.click(ID_OK); });
                          t.command(Command::Polygon);
                          t.clickAt({10, 10, 10});
                          t.moveTo({30, 20, 10});
                      }},
            InputCase{"RotateAboutTwoPoints",
                      [](EditingViewTest& t) {
                          t.command(Command::Rotate);
                          t.clickAt({0, 0, 0});
                          t.clickAt({20, 0, 0});
                      }},
            InputCase{"SweepVector",
                      [](EditingViewTest& t) {
                          t.answer([](ScriptedDialog& d) { d.click(ID_OK); });
                          t.command(Command::Sweep);
                          // The button press is sent directly, since the vector of a sweep starts
                          // with the left button and not with the right click of clickAt().
                          ws::SendMessage(ws::Window::Top, ws::WM_LBUTTONDOWN, ws::MK_LBUTTON, 0);
                          t.moveTo({0, 0, 30});
                      }},
            InputCase{"MovePoint",
                      [](EditingViewTest& t) {
                          t.command(Command::MovePoint);
                          t.command(Command::ButtonDown);
                          t.moveTo({20, 20, 20});
                      }},
            InputCase{"SliceRow",
                      [](EditingViewTest& t) {
                          t.command(Command::Slice);
                          t.clickAt({0, 0, 30});
                          t.moveTo({10, 10, 30});
                      }},
            InputCase{"LightPick", [](EditingViewTest& t) {
                          // This button, and not OK, sends the user from the dialog to the views
                          // to pick the light's position.
                          t.answer([](ScriptedDialog& d) { d.click(LIGHT_POSITION); });
                          t.command(Command::LightSetting);
                          t.clickAt({-50, -50, 50});
                      }}};
}

INSTANTIATE_TEST_SUITE_P(Views, InputInProgress, ::testing::ValuesIn(inputCases()),
                         [](const auto& param) { return std::string(param.param.name); });

// The no-dead-end rule: every command that starts a mode, cancelled with the cancel button or
// with Ctrl + right click, leaves no mode, unlocked menus, the status line and the figures as
// they were.
struct DeadEndCase {
    const char* name;
    // Brings the command into the mode to be cancelled, with or without some points already
    // entered.
    std::function<void(EditingViewTest&)> start;
    bool reopensDialog;  // a mapping pick's cancel opens its dialog again
};

void PrintTo(const DeadEndCase& c, std::ostream* os)
{
    *os << c.name;
}

enum class CancelWay { Button, ControlClick };

// Each parameter pairs a way into a mode with a way out of it, so both cancels are tried on every
// case of the list.
class NoDeadEnds : public EditingViewRulesTest,
                   public ::testing::WithParamInterface<std::tuple<DeadEndCase, CancelWay>> {
protected:
    void SetUp() override
    {
        EditingViewRulesTest::SetUp();
        putProfile(0, {{0, 0, 0}, {40, 0, 10}, {40, 40, 20}});
        // A surface of two closed rows for the mapping picks.
        Figure& ring = model.store.figures[1];
        // The fourth point repeats the first, which closes the row.
        const ModelPoint row[4] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 0}};
        for (int k = 0; k < 4; ++k) {
            ring.setEntry(k, row[k]);
            // Five entries further on, the same row at Z 10. The lower row fills 0 to 3 with its
            // mark at 4, the upper one 5 to 8 with the end mark at 9, and lastIndex is 10, one
            // past that mark.
            ring.setEntry(5 + k, {row[k].x, row[k].y, 10});
        }
        ring.setMarker(4, ROW_MARK);
        ring.setMarker(9, END_MARK);
        ring.lastIndex = 10;
        ring.kind = FIGURE_SURFACE;
        // The ring is written straight into the store, so the count has to be raised by hand.
        ++model.store.figureCount;
        // Keeps the profile current while the mapping picks work on figure 1, so that a pick which
        // fails to give the current figure back can be noticed.
        model.store.currentFigure = 0;
        model.store.singleSelect = 1;
    }
};

TEST_P(NoDeadEnds, CancelLeavesNoModeAndUnlockedMenus)
{
    const auto& [c, way] = GetParam();
    // The whole array is compared byte by byte, which covers points, markers, kinds and selection
    // marks in every slot without naming them.
    std::vector<unsigned char> figuresBefore(sizeof model.store.figures);
    std::memcpy(figuresBefore.data(), static_cast<const void*>(model.store.figures),
                sizeof model.store.figures);
    const int16_t countBefore = model.store.figureCount;
    c.start(*this);
    // Without this check a command that was refused would pass, since the loop below would not run
    // and nothing would have changed.
    ASSERT_FALSE(modesClear()) << "the command started no mode";

    // A step back comes first where points were entered; a few presses end any mode.
    for (int press = 0; press < 3 && !modesClear(); ++press) {
        // The dialog opens inside the cancel itself, so its answer is registered before each
        // press. Cancelling it too keeps it from starting the pick again.
        if (c.reopensDialog)
            answer([](ScriptedDialog& d) { d.click(ID_CANCEL); });
        if (way == CancelWay::Button)
            command(Command::ButtonCancel);
        else
            controlClick();
    }
    EXPECT_TRUE(modesClear()) << model.AppMode << " " << model.EditMode << " " << model.PickMode;
    EXPECT_FALSE(menusLocked());
    EXPECT_FALSE(visible(BUTTON_OK));
    EXPECT_FALSE(visible(BUTTON_CANCEL));
    EXPECT_FALSE(visible(BUTTON_UP));
    EXPECT_TRUE(visible(CONTROL_STATUS));
    EXPECT_EQ(model.store.figureCount, countBefore);
    EXPECT_EQ(std::memcmp(figuresBefore.data(), static_cast<const void*>(model.store.figures),
                          sizeof model.store.figures),
              0);
    // The dialog chose figure 1 for the pick, and after the cancel the profile in slot 0 must be
    // current again.
    if (c.reopensDialog) {
        EXPECT_EQ(model.store.currentFigure, 0);  // the pick's figure was only borrowed
    }
}

// The answer comes first, because the dialog runs inside the command. A free function can call
// both, as they are static members of the fixture.
void okAndRun(Command id)
{
    EditingViewTest::answer([](ScriptedDialog& d) { d.click(ID_OK); });
    EditingViewTest::command(id);
}

std::vector<DeadEndCase> deadEndCases()
{
    using T = EditingViewTest;
    // Makes a starter for a command. The inner lambda copies id, since the parameter is gone by
    // the time the test calls it; a reference would dangle.
    const auto run = [](Command id) { return [id](EditingViewTest&) { T::command(id); }; };
    const auto runAndClick = [](Command id) {
        return [id](EditingViewTest&) {
            T::command(id);
            T::clickAt({5, 5, 5});
        };
    };
    // For commands that ask for values first. OK accepts the dialog as it opens, and only then
    // does the mode begin.
    const auto withDialog = [](Command id) { return [id](EditingViewTest&) { okAndRun(id); }; };
    return {
        {"Line", run(Command::Line), false},
        {"LineAfterTwoPoints",
         [](EditingViewTest&) {
             T::command(Command::Line);
             T::clickAt({5, 5, 5});
             T::clickAt({25, 5, 5});
         },
         false},
        {"Spline", withDialog(Command::Spline), false},
        {"Polygon", withDialog(Command::Polygon), false},
        {"PolygonAfterCentre",
         [](EditingViewTest&) {
             okAndRun(Command::Polygon);
             T::clickAt({5, 5, 5});
         },
         false},
        {"Sweep", withDialog(Command::Sweep), false},
        {"SweepAfterTheLeftButton",
         [](EditingViewTest&) {
             okAndRun(Command::Sweep);
             // The button goes down and is not released, so the cancel arrives while the sweep
             // vector is being drawn.
             ws::SendMessage(ws::Window::Top, ws::WM_LBUTTONDOWN, ws::MK_LBUTTON, 0);
         },
         false},
        {"Revolve", withDialog(Command::Revolve), false},
        {"Slice", run(Command::Slice), false},
        {"SliceAfterAPoint", runAndClick(Command::Slice), false},
        {"MoveFigure", run(Command::MoveFigure), false},
        {"MoveFigureAfterAClick", runAndClick(Command::MoveFigure), false},
        {"MovePoint", run(Command::MovePoint), false},
        {"MovePointAfterAMove",
         [](EditingViewTest&) {
             T::command(Command::MovePoint);
             // This click already changes the figure in the store, so the byte comparison passes
             // only if the cancel brings the old point back.
             T::clickAt({70, 70, 70});
         },
         false},
        {"Copy", run(Command::Copy), false},
        {"Rotate", run(Command::Rotate), false},
        {"RotateAfterTwoClicks",
         [](EditingViewTest&) {
             T::command(Command::Rotate);
             T::clickAt({5, 5, 5});
             T::clickAt({25, 5, 5});
         },
         false},
        {"Scale", run(Command::Scale), false},
        {"Sphere", run(Command::Sphere), false},
        {"SphereAfterAClick", runAndClick(Command::Sphere), false},
        {"Cone", withDialog(Command::Cone), false},
        {"Cylinder", withDialog(Command::Cylinder), false},
        {"Tetrahedron", run(Command::Tetrahedron), false},
        {"Hexahedron", run(Command::Hexahedron), false},
        {"Octahedron", run(Command::Octahedron), false},
        {"Dodecahedron", run(Command::Dodecahedron), false},
        {"Icosahedron", run(Command::Icosahedron), false},
        {"ViewpointPick", run(Command::ViewpointSetting), false},
        {"ViewpointPickAfterAClick", runAndClick(Command::ViewpointSetting), false},
        {"LightPick",
         [](EditingViewTest&) {
             T::answer([](ScriptedDialog& d) { d.click(LIGHT_POSITION); });
             T::command(Command::LightSetting);
         },
         false},
        {"LightPickAfterAClick",
         [](EditingViewTest&) {
             T::answer([](ScriptedDialog& d) { d.click(LIGHT_POSITION); });
             T::command(Command::LightSetting);
             T::clickAt({5, 5, 5});
         },
         false},
        {"MappingFacePick",
         [](EditingViewTest&) {
             T::answer([](ScriptedDialog& d) {
                 // Selects figure 1, the ring, since the picks need a surface and the current
                 // figure is a profile. The scroll comes before the position button, which leaves
                 // the dialog for the views.
                 d.scroll(MAP_FIGURE_SCROLL, ws::SB_THUMBTRACK, 1);
                 d.click(MAP_KIND_PART);
                 d.click(MAP_POSITION);
             });
             T::command(Command::MappingSetting);
         },
         true},
        {"MappingOriginPick",
         [](EditingViewTest&) {
             T::answer([](ScriptedDialog& d) {
                 d.scroll(MAP_FIGURE_SCROLL, ws::SB_THUMBTRACK, 1);
                 // The whole mapping asks for an origin where the part mapping asks for a face, so
                 // the same button starts a different pick.
                 d.click(MAP_KIND_WHOLE);
                 d.click(MAP_POSITION);
             });
             T::command(Command::MappingSetting);
             T::moveTo({3, 3, 3});
         },
         true},
    };
}

INSTANTIATE_TEST_SUITE_P(
    Views, NoDeadEnds,
    ::testing::Combine(::testing::ValuesIn(deadEndCases()),
                       ::testing::Values(CancelWay::Button, CancelWay::ControlClick)),
    [](const auto& param) {
        // The suffix keeps names unique, as Combine runs each case once for either way of
        // cancelling.
        return std::string(std::get<0>(param.param).name) +
               (std::get<1>(param.param) == CancelWay::Button ? "ByButton" : "ByControlClick");
    });

TEST_F(EditingViewRulesTest, CancelOfAPointMoveGivesTheFigureBack)
{
    const std::vector<ModelPoint> profile = {{0, 0, 0}, {10, 0, 0}, {20, 5, 0}};
    putProfile(0, profile);
    command(Command::MovePoint);
    clickAt({-30, 30, 30});
    // Shows that the move is written to the store at once and not held back until OK. Otherwise
    // the cancel would have nothing to restore and the test would prove little.
    ASSERT_EQ(model.store.figures[0].entry(0), (ModelPoint{-30, 30, 30}));
    command(Command::ButtonCancel);
    // Compares all the points and not just the moved one, since the figure as a whole has to be
    // back.
    for (size_t i = 0; i < profile.size(); ++i)
        EXPECT_EQ(model.store.figures[0].entry(static_cast<int>(i)), profile[i]);
    EXPECT_EQ(model.EditMode, 0);
    EXPECT_TRUE(visible(CONTROL_STATUS));
    EXPECT_FALSE(visible(BUTTON_DOWN));
}

// A move without a button leaves the cursor and the status line (the views' rule) and shows
// where the pointer is beside them; placing at the pointer, the cursor follows it as well.
TEST_F(EditingViewRulesTest, APlainMoveShowsThePointerAndPlacingAtItMovesTheCursor)
{
    // The top view gives only X and Y. This drag in the front view fixes Z at 17, which then
    // appears in each later position of the test.
    drag(ws::Window::Front, 5, 17);  // the status line's Z
    const std::string status = ws::GetControlText(CONTROL_STATUS);
    const ModelPoint cursor = model.cursorPoint;
    // wParam 0 says that no button is down, which is what separates this move from a drag.
    ws::SendMessage(ws::Window::Top, ws::WM_MOUSEMOVE, 0, pixelOf(40, -12));
    EXPECT_EQ(ws::GetControlText(CONTROL_STATUS), status);
    EXPECT_EQ(model.cursorPoint, cursor);
    EXPECT_EQ(ws::GetControlText(CONTROL_HINT), "ポインタ X=40 Y=-12 Z=17");

    command(Command::PlaceAtPointer);
    ws::SendMessage(ws::Window::Top, ws::WM_MOUSEMOVE, 0, pixelOf(60, 8));
    // X and Y come from the pointer, while Z keeps the 17 from the front view.
    EXPECT_EQ(model.cursorPoint, (ModelPoint{60, 8, 17}));
    EXPECT_EQ(ws::GetControlText(CONTROL_STATUS), statusLineText(60, 8, 17, 0));
    // A right click without a move puts the point where it is clicked.
    command(Command::Line);
    // The last move ended at (60, 8), so a click that used the remembered cursor would store that
    // point. The position has to be read from the click message itself.
    ws::SendMessage(ws::Window::Top, ws::WM_RBUTTONDOWN, ws::MK_RBUTTON, pixelOf(-30, 25));
    EXPECT_EQ(model.sketch.entry(0), (ModelPoint{-30, 25, 17}));
}

}  // namespace
}  // namespace kestrix::testing
