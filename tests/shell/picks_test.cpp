#include "shellfixture.h"

#include "shell/actions.h"

#include "model/modelstate.h"
#include "resources/controlids.h"
#include "resources/texts.h"
#include "ui/controls.h"
#include "ui/uistate.h"
#include "views/slice.h"

#include <tuple>

namespace kestrix::testing {
namespace {

class PicksTest : public ShellTest {
protected:
    // The messages sent to a window since the test began.
    static std::vector<std::tuple<uint16_t, uint16_t, int32_t>> sentTo(ws::Window window)
    {
        std::vector<std::tuple<uint16_t, uint16_t, int32_t>> out;
        for (const auto& [w, message, wParam, lParam] : testWindowSystem().sent) {
            if (w == window)
                out.emplace_back(message, wParam, lParam);
        }
        return out;
    }

    // W_MAPPING asks for the position pick of entry 0 on `figure`, of the kind of the radio
    // button (MAP_KIND_PART, MAP_KIND_WHOLE).
    static void pickForMapping(int figure, int kindButton)
    {
        answer([=](ScriptedDialog& d) {
            d.scroll(MAP_FIGURE_SCROLL, ws::SB_THUMBTRACK, figure);
            d.click(kindButton);
            d.click(MAP_POSITION);
        });
        command(Command::MappingSetting);
    }

    // A surface of two closed rows of four points (three distinct) in `slot`.
    static void addRing(int slot)
    {
        Figure& f = model.store.figures[slot];
        const ModelPoint row[4] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 0}};
        for (int k = 0; k < 4; ++k) {
            f.setEntry(k, row[k]);
            f.setEntry(5 + k, {row[k].x, row[k].y, 10});
        }
        f.setMarker(4, ROW_MARK);
        f.setMarker(9, END_MARK);
        f.lastIndex = 10;
        f.kind = FIGURE_SURFACE;
        ++model.store.figureCount;
    }
};

TEST_F(PicksTest, StepButtonsWalkTheFacesOfAMappingPick)
{
    struct Case {
        int button;
        int16_t from;
        int16_t to;
    };
    model.PickMode = PICK_MAPPING_FACE;
    ui.flags.faceCount = 5;
    for (Case c : {Case{BUTTON_UP, 0, 5}, Case{BUTTON_UP, 3, 2}, Case{BUTTON_DOWN, 4, 0},
                   Case{BUTTON_DOWN, 5, 6}, Case{BUTTON_DOWN, 1, 2}}) {
        ui.flags.pickedFace = c.from;
        command(c.button);
        EXPECT_EQ(ui.flags.pickedFace, c.to) << c.button << " from " << c.from;
    }
    model.PickMode = 0;
    ui.flags.pickedFace = 2;
    command(Command::ButtonUp);
    EXPECT_EQ(ui.flags.pickedFace, 2);
}

// A light pick given up (the cancel button, or Ctrl + right click in a view) reopens the light
// dialog as it was before the pick: a light just switched on in it stays on.
TEST_F(PicksTest, LightPickGivenUpReopensTheDialogWithItsEdits)
{
    for (const bool fromTheView : {false, true}) {
        SCOPED_TRACE(fromTheView);
        SetUp();
        answer([](ScriptedDialog& d) {
            d.click(LIGHT_SWITCH + 2);
            d.click(LIGHT_POSITION + 2);
        });
        command(Command::LightSetting);
        ASSERT_EQ(model.PickMode, PICK_LIGHT_WAIT);
        int16_t shownOn = 0;
        answer([&shownOn](ScriptedDialog& d) {
            shownOn = shell.working.lights.on[2];
            d.click(ID_OK);
        });
        if (fromTheView) {
            ws::SendMessage(ws::Window::Top, ws::WM_RBUTTONDOWN, ws::MK_RBUTTON | ws::MK_CONTROL,
                            ws::MAKELPARAM(5, 5));
        } else {
            command(Command::ButtonCancel);
        }
        EXPECT_EQ(shownOn, 1);
        EXPECT_EQ(model.PickMode, 0);
        EXPECT_EQ(model.scene.lights.on[2], 1);
        EXPECT_EQ(model.scene.lights.position[2].x, 0);  // the pick itself came to nothing
        EXPECT_FALSE(visible(BUTTON_CANCEL));
        EXPECT_EQ(ws::GetMenuTitleState(TITLE_SETTINGS), ws::MF_ENABLED);
    }
}

TEST_F(PicksTest, LightPickRoundTripKeepsThePickedPositionUntilOk)
{
    answer([](ScriptedDialog& d) { d.click(LIGHT_POSITION); });
    command(Command::LightSetting);
    EXPECT_EQ(model.PickMode, PICK_LIGHT_WAIT);
    EXPECT_EQ(ui.flags.lightPickIndex, 0);

    // The views: a click at the position and a drag to the target, then 141.
    model.anchorPoint = {1, 2, 3};
    model.cursorPoint = {4, 5, 6};
    model.PickMode = PICK_LIGHT_DONE;
    ws::ShowControl(BUTTON_OK, true);
    lockMenus();
    int16_t shownX = 0;
    answer([&shownX](ScriptedDialog& d) {
        shownX = shell.working.lights.position[0].x;
        d.click(ID_CANCEL);
    });
    command(Command::LightSetting);
    EXPECT_EQ(shownX, 1);
    EXPECT_EQ(model.PickMode, 0);
    EXPECT_EQ(model.scene.lights.position[0].x, 50);  // cancel discards the pick
    EXPECT_FALSE(visible(BUTTON_OK));
    EXPECT_EQ(ws::GetMenuTitleState(TITLE_SETTINGS), ws::MF_ENABLED);

    answer([](ScriptedDialog& d) { d.click(LIGHT_POSITION); });
    command(Command::LightSetting);
    model.PickMode = PICK_LIGHT_DONE;
    answer([](ScriptedDialog& d) { d.click(ID_OK); });
    command(Command::LightSetting);
    EXPECT_EQ(model.scene.lights.position[0].x, 1);
    EXPECT_EQ(model.scene.lights.position[0].z, 3);
    EXPECT_EQ(model.scene.lights.position[0].y, 2);
    EXPECT_EQ(model.scene.lights.target[0].x, 4);
    EXPECT_EQ(model.scene.lights.target[0].z, 6);
    EXPECT_EQ(model.scene.lights.target[0].y, 5);
}

TEST_F(PicksTest, ViewpointIsTakenOnlyFromAFinishedPick)
{
    model.anchorPoint = {-10, 20, 30};
    model.cursorPoint = {1, 2, 3};
    command(Command::ViewpointPicked);
    EXPECT_EQ(model.scene.viewPoint.eye.x, -50.0);

    command(Command::ViewpointSetting);
    EXPECT_EQ(model.PickMode, PICK_VIEWPOINT_WAIT);
    // The views: the first click shows the buttons and locks the menus; the drag ends.
    ws::ShowControl(BUTTON_OK, true);
    ws::ShowControl(BUTTON_CANCEL, true);
    lockMenus();
    model.PickMode = PICK_VIEWPOINT_DONE;
    command(Command::ViewpointPicked);
    EXPECT_EQ(model.PickMode, 0);
    EXPECT_FALSE(visible(BUTTON_OK));
    EXPECT_FALSE(visible(BUTTON_CANCEL));
    EXPECT_EQ(ws::GetMenuItemState(commandId(Command::SelectForCreate)), ws::MF_ENABLED);
    EXPECT_EQ(model.scene.viewPoint.eye.x, -10.0);
    EXPECT_EQ(model.scene.viewPoint.eye.y, 20.0);
    EXPECT_EQ(model.scene.viewPoint.eye.z, 30.0);
    EXPECT_EQ(model.scene.viewPoint.lookAt.z, 3.0);
}

// A look-at point beyond every figure would cut all of them away (the view shows only what is
// farther from the eye than the look-at point): the pick is refused and says why.
TEST_F(PicksTest, ViewpointPickRefusesALookAtPointThatCutsAwayEveryFigure)
{
    putProfile(0, {{-10, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    struct Case {
        ModelPoint eye;
        ModelPoint lookAt;
        bool taken;
    };
    for (const Case c :
         {Case{{-300, 0, 0}, {1000, 0, 0}, false}, Case{{-300, 0, 0}, {0, 0, 0}, true},
          Case{{-300, 0, 0}, {12, 5, 0}, true}}) {
        SCOPED_TRACE(c.lookAt.x);
        model.scene.viewPoint = ViewPoint{};
        tws().messageBoxes.clear();
        command(Command::ViewpointSetting);
        model.anchorPoint = c.eye;
        model.cursorPoint = c.lookAt;
        model.PickMode = PICK_VIEWPOINT_DONE;
        command(Command::ViewpointPicked);
        EXPECT_EQ(model.PickMode, 0);
        EXPECT_EQ(model.scene.viewPoint.lookAt.x, c.taken ? c.lookAt.x : 0.0);
        EXPECT_EQ(model.scene.viewPoint.eye.x, c.taken ? c.eye.x : -50.0);
        EXPECT_EQ(lastMessage() == texts::kLookAtCutsAway, !c.taken);
    }
}

TEST_F(PicksTest, CancelButtonMakesTheMainEditingViewCancel)
{
    const int32_t lParam = ws::MAKELPARAM(12, 34);
    struct Case {
        int16_t screen;
        ws::Window view;
    };
    for (Case c : {Case{152, ws::Window::Top}, Case{153, ws::Window::Front},
                   Case{154, ws::Window::Side}, Case{199, ws::Window::Side}}) {
        SCOPED_TRACE(c.screen);
        testWindowSystem().sent.clear();
        ui.flags.currentScreen = c.screen;
        command(Command::ButtonCancel, lParam);
        const auto sent = sentTo(c.view);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], std::make_tuple(ws::WM_RBUTTONDOWN,
                                           uint16_t{ws::MK_RBUTTON | ws::MK_CONTROL}, lParam));
    }
    // With the perspective view alone on the screen, the editing view used last cancels.
    testWindowSystem().sent.clear();
    testWindowSystem().window(ws::Window::Top).invalid = false;
    ui.flags.currentScreen = 155;
    command(Command::ButtonCancel, lParam);
    EXPECT_TRUE(sentTo(ws::Window::Top).empty());
    EXPECT_TRUE(sentTo(ws::Window::Front).empty());
    ASSERT_EQ(sentTo(ws::Window::Side).size(), 1u);
    EXPECT_TRUE(testWindowSystem().window(ws::Window::Top).invalid);
}

// A line being drawn with only the perspective view on the screen ends with cancel, and the
// menus come back.
TEST_F(PicksTest, CancelEndsAnOperationWithThePerspectiveViewAloneOnTheScreen)
{
    command(Command::ScreenPerspective);
    command(Command::Line);
    ws::SendMessage(ws::Window::Top, ws::WM_RBUTTONDOWN, ws::MK_RBUTTON, ws::MAKELPARAM(10, 10));
    ASSERT_EQ(model.AppMode, MODE_LINE_POINTS);
    ASSERT_TRUE(menusLocked());
    command(Command::ButtonCancel);
    // The first press steps the one point back, the second ends the line.
    command(Command::ButtonCancel);
    EXPECT_EQ(model.AppMode, 0);
    EXPECT_FALSE(menusLocked());
}

// The right-click rules of an editing view that exist so far: a plain click places a slice
// point or executes the point move, a Ctrl + click steps the slice back or cancels the move.
int32_t editingViewRightClick(ws::Window, uint16_t message, uint16_t wParam, int32_t lParam)
{
    if (message != ws::WM_RBUTTONDOWN)
        return 0;
    const bool ctrl = (wParam & ws::MK_CONTROL) != 0;
    if (model.EditMode == EDIT_SLICE) {
        if (ctrl)
            sliceStepBack();
        else
            slicePlacePoint();
    } else if (model.EditMode == EDIT_MOVE_POINT) {
        if (ctrl) {
            restoreBackupFigure(model.store, model.backupFigure);
            model.EditMode = 0;
        } else {
            sendCommand(Command::Execute, lParam);
        }
    }
    return 0;
}

TEST_F(PicksTest, CancelButtonStepsBackOrCancelsWhereAPlainClickWouldGoOn)
{
    ws::SetWindowProc(ws::Window::Top, editingViewRightClick);
    writeProfile(0, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    model.store.currentFigure = 0;

    // A slice with one point placed: the cancel takes it back instead of placing another.
    command(Command::Slice);
    model.cursorPoint = {0, 0, 5};
    slicePlacePoint();
    ASSERT_EQ(model.sketch.sketchCount, 1);
    command(Command::ButtonCancel);
    EXPECT_EQ(model.sketch.sketchCount, 0);
    EXPECT_EQ(model.EditMode, EDIT_SLICE);
    command(Command::ButtonCancel);  // nothing left to take back: the slice ends
    EXPECT_EQ(model.EditMode, 0);
    EXPECT_FALSE(menusLocked());

    // A point move: the cancel leaves the figure as it was instead of moving the point.
    command(Command::MovePoint);
    model.cursorPoint = {50, 50, 50};
    command(Command::ButtonCancel);
    EXPECT_EQ(model.EditMode, 0);
    EXPECT_EQ(model.store.figures[0].entry(0), (ModelPoint{0, 0, 0}));
}

TEST_F(PicksTest, CancelDuringASliceDoesNotRepaint)
{
    model.EditMode = EDIT_SLICE;
    // The button's own part: what the view then does with the click is the slice's step back.
    ws::SetWindowProc(ws::Window::Top, nullptr);
    command(Command::ButtonCancel);
    EXPECT_FALSE(testWindowSystem().window(ws::Window::Top).invalid);
    EXPECT_EQ(sentTo(ws::Window::Top).size(), 1u);
}

TEST_F(PicksTest, PartialMappingPickStepsFacesAndReopensTheDialog)
{
    writeProfile(0, {{1, 1, 1}});
    addRing(3);
    model.store.currentFigure = 0;
    model.store.singleSelect = 0;
    answer([](ScriptedDialog& d) {
        d.scroll(MAP_ENTRY_SCROLL, ws::SB_THUMBTRACK, 4);   // entry 4
        d.scroll(MAP_FIGURE_SCROLL, ws::SB_THUMBTRACK, 3);  // of figure 3
        d.click(MAP_KIND_PART);                             // partial
        d.click(MAP_POSITION);
    });
    command(Command::MappingSetting);
    EXPECT_EQ(model.PickMode, PICK_MAPPING_FACE);
    EXPECT_EQ(ui.flags.mappingIndex, 4);
    EXPECT_EQ(model.store.currentFigure, 3);
    EXPECT_EQ(model.store.singleSelect, 1);
    EXPECT_EQ(ui.flags.faceCount, 1 + 1 * 4);
    EXPECT_EQ(ui.flags.pickedFace, 0);
    EXPECT_FALSE(visible(CONTROL_STATUS));
    for (int id : {BUTTON_UP, BUTTON_DOWN, BUTTON_OK, BUTTON_CANCEL})
        EXPECT_TRUE(visible(id));
    EXPECT_EQ(ws::GetMenuTitleState(TITLE_SETTINGS), ws::MF_GRAYED | ws::MF_DISABLED);

    command(Command::ButtonOk);
    EXPECT_EQ(model.PickMode, PICK_MAPPING_PLACE);
    EXPECT_TRUE(ws::IsWindowVisible(ws::Window::Mapping));
    EXPECT_FALSE(ws::IsWindowEnabled(ws::Window::Top));
    EXPECT_TRUE(visible(CONTROL_STATUS));
    EXPECT_FALSE(visible(BUTTON_UP));

    // The placement window hides itself, enables the views and sends 302.
    ws::ShowWindow(ws::Window::Mapping, false);
    setViewsEnabled(1);
    int shownEntry = -1;
    answer([&shownEntry](ScriptedDialog& d) {
        shownEntry = convertDialogNumber(d.text(MAP_ENTRY_EDIT));
        d.click(MAP_OK);
    });
    command(Command::ButtonOk);
    EXPECT_EQ(shownEntry, 5);
    EXPECT_EQ(model.PickMode, 0);
    EXPECT_EQ(model.store.currentFigure, 0);
    EXPECT_EQ(model.store.singleSelect, 0);
    EXPECT_EQ(model.scene.mapping[4].figure, 3);
    EXPECT_EQ(model.scene.mapping[4].kind, 4);
    EXPECT_EQ(ws::GetMenuTitleState(TITLE_SETTINGS), ws::MF_ENABLED);
}

TEST_F(PicksTest, WholeMappingPickStoresThePointerAsOrigin)
{
    addRing(0);
    pickForMapping(0, MAP_KIND_WHOLE);
    EXPECT_EQ(model.PickMode, PICK_MAPPING_ORIGIN);
    EXPECT_TRUE(visible(CONTROL_STATUS));
    EXPECT_FALSE(visible(BUTTON_UP));
    EXPECT_TRUE(visible(BUTTON_OK));
    EXPECT_EQ(model.anchorPoint, (ModelPoint{3, 3, 5}));  // 40 / 12, 40 / 12, 60 / 12

    ui.pointerPoint = {7, 8, 9};
    answer([](ScriptedDialog& d) { d.click(ID_CANCEL); });  // reopened; cancel discards
    command(Command::ButtonOk);
    EXPECT_EQ(model.scene.mapping[0].placement.x, 0.0);
    EXPECT_FALSE(visible(BUTTON_OK));

    pickForMapping(0, MAP_KIND_WHOLE);
    answer([](ScriptedDialog& d) { d.click(MAP_OK); });
    command(Command::ButtonOk);
    EXPECT_EQ(model.scene.mapping[0].placement.x, 7.0);
    EXPECT_EQ(model.scene.mapping[0].placement.z, 9.0);
    EXPECT_EQ(model.scene.mapping[0].placement.y, 8.0);
}

TEST_F(PicksTest, WholeMappingPickOfAFigureWithoutPointsStartsAtTheOrigin)
{
    // A spline of two clicks holds only its end mark: it has no centre.
    writeProfile(4, {});
    model.anchorPoint = {9, 9, 9};
    pickForMapping(4, MAP_KIND_WHOLE);
    ASSERT_EQ(model.PickMode, PICK_MAPPING_ORIGIN);
    EXPECT_EQ(model.anchorPoint, (ModelPoint{0, 0, 0}));
}

TEST_F(PicksTest, CancelOfAnOriginPickGivesBackTheSelection)
{
    addRing(2);
    model.store.currentFigure = 5;
    model.store.singleSelect = 0;
    pickForMapping(2, MAP_KIND_WHOLE);
    ASSERT_EQ(model.PickMode, PICK_MAPPING_ORIGIN);
    ASSERT_EQ(model.store.currentFigure, 2);
    int16_t keptKind = -1;
    answer([&keptKind](ScriptedDialog& d) {
        keptKind = ui.workingMapping[0].kind;  // the edits before the pick are kept
        d.click(ID_CANCEL);
    });
    command(Command::ButtonCancel);
    EXPECT_EQ(keptKind, 8);
    EXPECT_EQ(model.store.currentFigure, 5);
    EXPECT_EQ(model.store.singleSelect, 0);
    EXPECT_FALSE(visible(BUTTON_OK));
    EXPECT_EQ(ws::GetMenuTitleState(TITLE_SETTINGS), ws::MF_ENABLED);
}

TEST_F(PicksTest, CancelOfAFacePickReopensTheDialog)
{
    addRing(2);
    model.store.currentFigure = 5;
    pickForMapping(2, MAP_KIND_PART);
    ASSERT_EQ(model.PickMode, PICK_MAPPING_FACE);
    answer([](ScriptedDialog& d) { d.click(ID_CANCEL); });
    command(Command::ButtonCancel);
    EXPECT_EQ(testWindowSystem().dialogsRun.size(), 2u);
    EXPECT_EQ(model.PickMode, 0);
    EXPECT_EQ(model.store.currentFigure, 5);
    for (int id : {BUTTON_UP, BUTTON_DOWN, BUTTON_OK, BUTTON_CANCEL})
        EXPECT_FALSE(visible(id));
    EXPECT_TRUE(visible(CONTROL_STATUS));
    EXPECT_EQ(model.scene.mapping[0].kind, 0);  // cancelled: nothing kept
}

}  // namespace
}  // namespace kestrix::testing
