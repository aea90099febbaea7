/*
 * Drives the shell's menu and button commands through command() and checks what they leave in the
 * shared globals: the figure store, the sketch, the mode words, the buttons, the menus and the
 * picture. Mouse messages are not sent here. A test writes the sketch, anchor, cursor and mode
 * that the views would have left, then sends Commit for a drawn figure or Execute for an edit.
 * Dialogs and message boxes run inside the command, so their answers are queued before it. Since
 * the state is global, later steps of a test build on what the earlier ones left.
 */
#include "shellfixture.h"

#include "../testdirectory.h"
#include "../testfiles.h"

#include "model/modelstate.h"
#include "resources/controlids.h"
#include "shell/filecommands.h"
#include "ui/controls.h"
#include "ui/picture.h"
#include "ui/uistate.h"
#include "views/perceview.h"
#include "views/perspectiverender.h"
#include "views/slice.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kestrix::testing {
namespace {

// Takes the part of the views: drawn() leaves the state they hand over before a Commit, and
// selectForEditing() leaves the marks of a multiple selection. Both are static because they touch
// only globals.
class DispatcherTest : public ShellTest {
protected:
    // The views' part of drawing a line or spline: the clicked points are in the sketch.
    static void drawn(int16_t mode, std::initializer_list<ModelPoint> points)
    {
        // Counts the points as they are stored, so it ends as the sketch's count: three points
        // fill entries 0 to 2 and leave 3.
        int i = 0;
        for (ModelPoint p : points)
            model.sketch.setEntry(i++, p);
        // Written even for an empty list, as the refused polygon passes: the count becomes 0 and
        // older sketch entries no longer count as points.
        model.sketch.sketchCount = static_cast<int16_t>(i);
        // Commit goes by this word, so filling the sketch alone is not enough: in a waiting mode
        // the same command stores nothing.
        model.AppMode = mode;
        // The buttons are shown and the menus locked here, so that later checks for hidden buttons
        // and enabled titles prove that the command itself undid them.
        ws::ShowControl(BUTTON_OK, true);
        ws::ShowControl(BUTTON_CANCEL, true);
        lockMenus();
    }

    // Only adds marks. Those from earlier calls stay, and an empty list gives a multiple selection
    // of whatever was marked before, possibly nothing.
    static void selectForEditing(std::initializer_list<int> slots)
    {
        // Zero means multiple selection: commands then go by the selected marks and not by
        // currentFigure.
        model.store.singleSelect = 0;
        for (int slot : slots)
            model.store.figures[slot].selected = 1;
    }
};

// Draws the same three points twice, first open and then with Connect on, so the two stored
// figures differ only by the closing point and the place of the end mark.
TEST_F(DispatcherTest, LineCommitStoresTheDrawnPointsOpenOrClosed)
{
    command(Command::Line);
    EXPECT_EQ(model.AppMode, MODE_LINE_WAIT);
    EXPECT_EQ(model.store.singleSelect, 1);

    drawn(MODE_LINE_POINTS, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    command(Command::Commit);
    const Figure& open = model.store.figures[0];
    EXPECT_EQ(open.kind, FIGURE_PROFILE);
    // The points take entries 0 to 2 and the end mark entry 3. For a committed line lastIndex is
    // the index of that mark.
    EXPECT_EQ(open.lastIndex, 3);
    EXPECT_EQ(open.x[3], END_MARK);

    command(Command::Connect);  // connect
    EXPECT_TRUE(ws::IsMenuItemChecked(commandId(Command::Connect)));
    command(Command::Line);  // slot 0 is used: the next free one
    EXPECT_EQ(model.store.currentFigure, 1);
    drawn(MODE_LINE_POINTS, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    command(Command::Commit);
    const Figure& closed = model.store.figures[1];
    // Closing repeats the first point at entry 3, which pushes the end mark on to 4.
    EXPECT_EQ(closed.lastIndex, 4);
    EXPECT_EQ(closed.entry(3), (ModelPoint{1, 2, 3}));
    EXPECT_EQ(closed.x[4], END_MARK);

    EXPECT_EQ(model.store.figureCount, 2);
    // A commit goes back to the waiting mode and not to 0, so the line command stays active after
    // the figure is stored.
    EXPECT_EQ(model.AppMode, MODE_LINE_WAIT);
    EXPECT_FALSE(visible(BUTTON_OK));
    EXPECT_FALSE(visible(BUTTON_CANCEL));
    EXPECT_EQ(ws::GetMenuTitleState(TITLE_FILE), ws::MF_ENABLED);
    // The object count has three digits, so two figures read 002. The coordinates are the
    // cursor's, which nothing in this test has moved.
    EXPECT_EQ(ws::GetControlText(CONTROL_STATUS), "X = 000000 Y = 000000 Z = 000000  Objects:002");
}

TEST_F(DispatcherTest, SplineCommitStoresTheCurveOfTheDistinctClicks)
{
    // The command runs its dialog before it enters the mode, so the answer has to be registered
    // first.
    answer([](ScriptedDialog& d) { d.click(ID_OK); });
    command(Command::Spline);
    ASSERT_EQ(model.AppMode, MODE_SPLINE_WAIT);
    // A point clicked twice in a row counts once.
    drawn(MODE_SPLINE_POINTS, {{0, 0, 0}, {100, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}});
    command(Command::Commit);
    const Figure& f = model.store.figures[0];
    EXPECT_EQ(f.kind, FIGURE_PROFILE);
    // Five clicks with one repeat leave 4 distinct points. With SPLINE_DATA at 10 that makes 2 x
    // 11 = 22 curve points in entries 0 to 21, so the end mark lands on 22.
    EXPECT_EQ(f.lastIndex, 22);  // (4 - 2) x (SPLINE_DATA + 1)
    EXPECT_EQ(f.x[22], END_MARK);
    EXPECT_EQ(f.entry(0), (ModelPoint{50, 0, 0}));  // midpoint of the first two clicks
    EXPECT_EQ(model.store.figureCount, 1);
    // The clicks are dropped once the curve is stored; left in place they would run into the next
    // spline.
    EXPECT_EQ(model.sketch.sketchCount, 0);
    EXPECT_EQ(model.AppMode, MODE_SPLINE_WAIT);
    EXPECT_FALSE(visible(BUTTON_OK));
}

// A Commit in a mode that has no points yet must still restore the screen: buttons hidden, menus
// unlocked and a repaint asked for, but no figure and no message box.
TEST_F(DispatcherTest, CommitWithoutAFigureBeingDrawnOnlyEndsTheWait)
{
    // int16_t{0} keeps the list to one element type. A plain 0 is an int, and the list would not
    // compile beside the int16_t mode constants.
    for (int16_t mode : {int16_t{0}, MODE_LINE_WAIT, MODE_SPLINE_WAIT, MODE_POLYGON_CENTRE}) {
        SCOPED_TRACE(mode);
        model.AppMode = mode;
        ws::ShowControl(BUTTON_OK, true);
        ws::ShowControl(BUTTON_CANCEL, true);
        lockMenus();
        // Cleared first, so that a true value afterwards can only come from the commit.
        testWindowSystem().window(ws::Window::Top).invalid = false;
        command(Command::Commit);
        EXPECT_EQ(model.AppMode, mode);
        EXPECT_FALSE(visible(BUTTON_OK));
        EXPECT_FALSE(visible(BUTTON_CANCEL));
        // MF_GRAYED alone is the state for an empty model. A title locked during an operation
        // carries MF_DISABLED as well, as in the revolve test, so this check also shows that the
        // lock is gone.
        EXPECT_EQ(ws::GetMenuTitleState(TITLE_EDIT), ws::MF_GRAYED);  // empty model
        EXPECT_EQ(ws::GetMenuTitleState(TITLE_SOLIDS), ws::MF_ENABLED);
        EXPECT_TRUE(testWindowSystem().window(ws::Window::Top).invalid);
        EXPECT_EQ(model.store.figureCount, 0);
        EXPECT_TRUE(boxes().empty());
    }
}

TEST_F(DispatcherTest, CommitIntoAFullStoreShowsCautionAndClearsTheModes)
{
    // Each slot carries its own number as X, so a figure overwritten by the refused commit would
    // show up by its value.
    for (int slot = 0; slot < MAX_FIGURES; ++slot)
        writeProfile(slot, {{static_cast<int16_t>(slot), 0, 0}});
    // A slot other than 0, so that the reset of currentFigure can be seen. This refusal does not
    // return to the slot in use before, whereas a refused polygon does.
    model.store.currentFigure = 7;
    drawn(MODE_LINE_POINTS, {{1, 1, 1}, {2, 2, 2}});
    command(Command::Commit);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "図形番号の空領域がありません。");
    // With no free slot the command ends altogether: the mode goes to 0 and not back to waiting
    // for another line.
    EXPECT_EQ(model.AppMode, 0);
    EXPECT_EQ(model.EditMode, 0);
    EXPECT_EQ(model.store.currentFigure, 0);
    EXPECT_EQ(model.store.figureCount, MAX_FIGURES);
    EXPECT_EQ(model.store.figures[7].entry(0), (ModelPoint{7, 0, 0}));
    // Nothing waits for OK any more: the buttons and the menu lock go.
    EXPECT_FALSE(visible(BUTTON_OK));
    EXPECT_FALSE(visible(BUTTON_CANCEL));
    EXPECT_EQ(ws::GetMenuTitleState(TITLE_FILE), ws::MF_ENABLED);
    EXPECT_FALSE(menusLocked());
}

// A polygon is built from the anchor and the cursor and not from the sketch, so drawn() is not
// needed. Equal points would give it a radius of 0.
TEST_F(DispatcherTest, PolygonOfTwoEqualPointsIsRefused)
{
    // Occupies slot 0, so the search for a free slot moves on to 1 and the checks can tell whether
    // currentFigure was put back.
    writeProfile(0, {{0, 0, 0}, {1, 1, 1}});
    model.store.currentFigure = 0;
    model.AppMode = MODE_POLYGON_CORNER;
    model.anchorPoint = {5, 5, 5};
    model.cursorPoint = {5, 5, 5};
    command(Command::Commit);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "同じ座標の指定は,出来ません。");
    EXPECT_EQ(model.store.currentFigure, 0);  // back from the slot the search had found
    EXPECT_EQ(model.store.figures[1].kind, FIGURE_EMPTY);
    EXPECT_EQ(model.store.figureCount, 1);
    // The refusal returns to the stage that asks for the centre, so the polygon command stays
    // active for another try.
    EXPECT_EQ(model.AppMode, MODE_POLYGON_CENTRE);
    EXPECT_EQ(model.sketch.sketchCount, 0);
}

// These figures are refused only after a free slot was chosen, so the refusal has to put back the
// current figure and leave that slot empty, besides releasing the buttons and menus.
TEST_F(DispatcherTest, RefusedSplineOrPolygonGivesBackTheCurrentFigure)
{
    struct Case {
        const char* name;
        int16_t mode;
        // Used by the polygon. The spline case leaves anchor and cursor at zero and gives its
        // points in clicks.
        ModelPoint anchor;
        ModelPoint cursor;
        std::initializer_list<ModelPoint> clicks;
    };
    // The spline's first point is the midpoint -30000, which reads as a row marker; the
    // polygon's radius along X takes its vertices past 16 bits.
    for (const Case& c :
         {Case{"Spline", MODE_SPLINE_POINTS, {}, {}, {{-30001, 0, 0}, {-29999, 0, 0}, {0, 9, 0}}},
          Case{"Polygon", MODE_POLYGON_CORNER, {30000, 0, 0}, {-30000, 10, 0}, {}}}) {
        SCOPED_TRACE(c.name);
        // Runs again inside the loop to give each case a fresh fixture. Without it the first
        // case's message box would still be listed and the size check would find 2.
        SetUp();
        writeProfile(0, {{0, 0, 0}, {1, 1, 1}});
        model.store.currentFigure = 0;
        // The polygon's two points lie 60000 apart in X, nearly twice the 16-bit maximum of 32767,
        // so its vertices cannot all fit although both points do.
        model.anchorPoint = c.anchor;
        model.cursorPoint = c.cursor;
        drawn(c.mode, c.clicks);
        command(Command::Commit);
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text, "座標の範囲を超えます。");
        EXPECT_EQ(model.store.currentFigure, 0);
        EXPECT_EQ(model.store.figures[1].kind, FIGURE_EMPTY);
        EXPECT_EQ(model.store.figureCount, 1);
        EXPECT_FALSE(visible(BUTTON_OK));
        EXPECT_EQ(ws::GetMenuTitleState(TITLE_FILE), ws::MF_ENABLED);
    }
}

TEST_F(DispatcherTest, PolygonIsStoredWithItsCornerCount)
{
    // Set directly, since the test enters the corner stage without running the command and its
    // dialog.
    model.scene.creation.polygonData = 6;
    model.AppMode = MODE_POLYGON_CORNER;
    model.anchorPoint = {0, 0, 10};
    model.cursorPoint = {20, 10, 10};
    command(Command::Commit);
    const Figure& f = model.store.figures[0];
    EXPECT_EQ(f.kind, FIGURE_PROFILE);
    // Six corners in entries 0 to 5, the first one again at 6 to close the polygon, and the end
    // mark at 7.
    EXPECT_EQ(f.lastIndex, 7);
    EXPECT_EQ(f.x[7], END_MARK);
    EXPECT_EQ(f.entry(6), f.entry(0));
    EXPECT_EQ(model.store.figureCount, 1);
    EXPECT_EQ(model.AppMode, MODE_POLYGON_CENTRE);
}

// The deletion brings figureCount to 0 and the new line brings it back to 1. An undo kept across
// that commit would put the old figure over the new one in slot 0.
TEST_F(DispatcherTest, CommitForgetsAnEarlierDeletion)
{
    writeProfile(0, {{1, 0, 0}});
    selectForEditing({0});
    testWindowSystem().messageBoxAnswers.push_back(ws::IDOK);
    command(Command::Delete);
    ASSERT_EQ(model.store.undoKind, UNDO_DELETE);

    // A new line goes into the freed slot; UNDO must not count it a second time.
    command(Command::Line);
    drawn(MODE_LINE_POINTS, {{9, 9, 9}, {8, 8, 8}});
    command(Command::Commit);
    EXPECT_EQ(model.store.figures[0].entry(0), (ModelPoint{9, 9, 9}));
    // beeps() is a running total, so the check compares it with the value just before the command.
    const int before = beeps();
    command(Command::Undo);
    EXPECT_EQ(beeps(), before + 1);
    EXPECT_EQ(model.store.figureCount, 1);
}

TEST_F(DispatcherTest, DeleteOfTwoSelectedFiguresAndUndoBringsBothBackOnce)
{
    writeProfile(2, {{1, 0, 0}, {2, 0, 0}});
    writeProfile(5, {{3, 0, 0}, {4, 0, 0}});
    // A different kind from slot 2, so undo has to bring back each figure's own kind and not one
    // value for both.
    model.store.figures[5].kind = FIGURE_SURFACE;
    writeProfile(8, {{5, 0, 0}});
    // Slot 8 stays unmarked, so the count goes from 3 to 1 with the deletion and back to 3 with
    // the undo.
    selectForEditing({2, 5});
    testWindowSystem().messageBoxAnswers.push_back(ws::IDOK);
    command(Command::Delete);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].caption, "図形削除");
    EXPECT_EQ(model.store.figures[2].kind, FIGURE_EMPTY);
    EXPECT_EQ(model.store.figures[5].kind, FIGURE_EMPTY);
    EXPECT_EQ(model.store.figureCount, 1);
    EXPECT_EQ(model.store.figures[8].selected, 1);  // the next figure is selected

    command(Command::Undo);
    EXPECT_EQ(model.store.figures[2].kind, FIGURE_PROFILE);
    EXPECT_EQ(model.store.figures[5].kind, FIGURE_SURFACE);
    EXPECT_EQ(model.store.figures[2].selected, 1);
    EXPECT_EQ(model.store.figures[5].selected, 1);
    EXPECT_EQ(model.store.figureCount, 3);
    EXPECT_EQ(ws::GetMenuItemState(commandId(Command::Undo)), ws::MF_GRAYED | ws::MF_DISABLED);

    // The first undo used up the deletion. Restoring the two figures again would raise the count
    // to 5.
    const int before = beeps();
    command(Command::Undo);
    EXPECT_EQ(beeps(), before + 1);
    EXPECT_EQ(model.store.figureCount, 3);
}

TEST_F(DispatcherTest, CancelledDeleteChangesNothing)
{
    writeProfile(0, {{1, 0, 0}});
    model.store.singleSelect = 1;
    testWindowSystem().messageBoxAnswers.push_back(ws::IDCANCEL);
    command(Command::Delete);
    EXPECT_EQ(model.store.figures[0].kind, FIGURE_PROFILE);
    EXPECT_EQ(model.store.undoKind, UNDO_NONE);
}

TEST_F(DispatcherTest, UndoWithNothingToUndoBeeps)
{
    command(Command::Undo);
    EXPECT_EQ(beeps(), 1);
    EXPECT_EQ(model.store.undoKind, UNDO_NONE);
}

TEST_F(DispatcherTest, UndoAfterAMoveBeeps)
{
    writeProfile(0, {{1, 0, 0}, {2, 0, 0}});
    model.store.singleSelect = 1;
    command(Command::MoveFigure);
    EXPECT_EQ(model.EditMode, EDIT_MOVE_WAIT);
    // Sketch entry 0 is where the figure is held and the cursor is where it goes, so the shift is
    // 11 - 1 = 10 in X and the point (1, 0, 0) ends at (11, 0, 0).
    model.sketch.setEntry(0, {1, 0, 0});
    model.cursorPoint = {11, 0, 0};
    // Set by hand in place of the views. In the waiting stage no target has been given yet.
    model.EditMode = EDIT_MOVE_READY;
    command(Command::Execute);
    EXPECT_EQ(model.store.figures[0].entry(0), (ModelPoint{11, 0, 0}));
    EXPECT_EQ(model.EditMode, EDIT_MOVE_WAIT);
    command(Command::Undo);
    EXPECT_EQ(beeps(), 1);
}

TEST_F(DispatcherTest, UndoAfterASweepGivesTheProfileBack)
{
    writeProfile(0, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    model.store.singleSelect = 1;
    answer([](ScriptedDialog& d) {
        d.type(EDIT_1, "2");
        d.click(ID_OK);
    });
    command(Command::Sweep);
    ASSERT_EQ(model.EditMode, EDIT_SWEEP_WAIT);
    EXPECT_TRUE(visible(BUTTON_OK));
    // The views copy the profile and take the sweep vector.
    for (int i = 0; i <= 3; ++i)
        model.sketch.setEntry(i, model.store.figures[0].entry(i));
    model.cursorPoint = {0, 10, 0};
    model.EditMode = EDIT_SWEEP_READY;
    command(Command::Execute);
    // A reference into the store and not a copy, so the checks after the undo see the slot as it
    // is then.
    const Figure& f = model.store.figures[0];
    EXPECT_EQ(f.kind, FIGURE_SURFACE);
    EXPECT_EQ(f.x[3], ROW_MARK);
    // Typing 2 gives three rows: the profile and two more. Each has 3 points and a marker, so 3 x
    // 4 = 12 entries end at index 11.
    EXPECT_EQ(f.lastIndex, 11);
    // Unlike a move, a sweep ends its mode. The figure is a surface now, and a sweep needs a
    // profile.
    EXPECT_EQ(model.EditMode, 0);
    EXPECT_FALSE(visible(BUTTON_OK));

    command(Command::Undo);
    EXPECT_EQ(f.kind, FIGURE_PROFILE);
    // The end mark is back where the first row mark stood, so the rows behind it are cut off from
    // the figure.
    EXPECT_EQ(f.x[3], END_MARK);
    // Here lastIndex is one past the end mark at 3, while a freshly committed line has it on the
    // mark itself. The field alone therefore does not locate the mark.
    EXPECT_EQ(f.lastIndex, 4);
}

TEST_F(DispatcherTest, SweepRevolveAndSliceNeedAProfile)
{
    writeProfile(0, {{0, 0, 0}, {10, 0, 0}});
    // Only the kind changes and the points remain those of a profile, so it is the kind that makes
    // the three commands refuse.
    model.store.figures[0].kind = FIGURE_SURFACE;
    model.store.singleSelect = 1;
    for (int id : {120, 121, 122})
        command(id);
    // The refusal comes before a dialog opens, not after its values were typed.
    EXPECT_TRUE(testWindowSystem().dialogsRun.empty());
    EXPECT_EQ(model.EditMode, 0);
}

TEST_F(DispatcherTest, RevolveWaitsForOkAndIsUndone)
{
    writeProfile(0, {{10, 0, 0}, {10, 0, 10}, {5, 0, 20}});
    model.store.singleSelect = 1;
    answer([](ScriptedDialog& d) {
        d.type(EDIT_1, "4");
        d.type(EDIT_2, "90");
        d.click(ID_OK);
    });
    command(Command::Revolve);
    ASSERT_EQ(model.EditMode, EDIT_REVOLVE);
    EXPECT_EQ(model.scene.creation.revoleData, 4);
    EXPECT_EQ(model.scene.creation.revoleAngle, 90);
    EXPECT_EQ(ws::GetMenuTitleState(TITLE_EDIT), ws::MF_GRAYED | ws::MF_DISABLED);
    ws::SetFocus(ws::Window::Top);
    model.cursorPoint = {0, 0, 0};
    // Revolve has no separate ready stage to set: OK in EDIT_REVOLVE executes with the cursor as
    // it stands.
    command(Command::ButtonOk);  // the OK button runs the revolve
    const Figure& f = model.store.figures[0];
    EXPECT_EQ(f.kind, FIGURE_SURFACE);
    EXPECT_EQ(f.x[3], ROW_MARK);
    EXPECT_EQ(f.lastIndex, (4 + 1) * 3 + 2);
    EXPECT_EQ(model.store.undoKind, UNDO_SURFACE);
    EXPECT_EQ(ws::GetMenuTitleState(TITLE_EDIT), ws::MF_ENABLED);
    command(Command::Undo);
    EXPECT_EQ(f.kind, FIGURE_PROFILE);
    EXPECT_EQ(f.lastIndex, 4);
}

TEST_F(DispatcherTest, SliceWithoutAddedPointsStaysAProfile)
{
    writeProfile(3, {{1, 2, 3}, {4, 5, 6}});
    // Slot 3 and not 0, so a slice that took the first slot instead of the current figure would
    // fail the checks.
    model.store.currentFigure = 3;
    model.store.singleSelect = 1;
    command(Command::Slice);
    EXPECT_EQ(model.EditMode, EDIT_SLICE);
    // The number of points in the profile, which is also how many positions make up one added row.
    EXPECT_EQ(ui.flags.faceCount, 2);
    EXPECT_EQ(model.sketch.entry(0), (ModelPoint{1, 2, 3}));
    EXPECT_EQ(model.sketch.entry(1), (ModelPoint{1, 2, 3}));
    EXPECT_EQ(model.anchorPoint, (ModelPoint{1, 2, 3}));
    EXPECT_FALSE(visible(CONTROL_STATUS));
    EXPECT_TRUE(visible(BUTTON_OK));
    command(Command::Execute);
    EXPECT_EQ(model.store.figures[3].kind, FIGURE_PROFILE);
    // The undo kind is recorded even though no row was added and the figure is still a profile.
    EXPECT_EQ(model.store.undoKind, UNDO_SURFACE);
    EXPECT_EQ(model.EditMode, 0);
    EXPECT_TRUE(visible(CONTROL_STATUS));
    EXPECT_FALSE(visible(BUTTON_OK));
}

TEST_F(DispatcherTest, SliceWithARowAddedBecomesASurfaceAndUndoCutsItBack)
{
    writeProfile(0, {{0, 0, 0}, {10, 0, 0}});
    model.store.singleSelect = 1;
    command(Command::Slice);
    // The views place one new position for each point of the profile.
    for (ModelPoint p : {ModelPoint{0, 0, 10}, ModelPoint{10, 0, 10}}) {
        // slicePlacePoint() takes no argument and works from the cursor, so the cursor is set
        // first. Two calls, one for each profile point, complete a row and bring sliceRows to 1.
        model.cursorPoint = p;
        slicePlacePoint();
    }
    ASSERT_EQ(views.sliceRows, 1);
    command(Command::Execute);
    const Figure& f = model.store.figures[0];
    EXPECT_EQ(f.kind, FIGURE_SURFACE);
    // The end mark at index 2 has become a row mark with the added row behind it. Undo turns this
    // entry back.
    EXPECT_EQ(f.x[2], ROW_MARK);
    command(Command::Undo);
    EXPECT_EQ(f.kind, FIGURE_PROFILE);
    EXPECT_EQ(f.x[2], END_MARK);

    // A slice after that UNDO that adds nothing leaves the profile.
    command(Command::Slice);
    // The counter starts again with the command. A 1 left over from the undone slice would stand
    // for a row that is no longer there.
    EXPECT_EQ(views.sliceRows, 0);
    command(Command::Execute);
    EXPECT_EQ(f.kind, FIGURE_PROFILE);
}

TEST_F(DispatcherTest, SolidsAndEditsReturnToTheirFirstStage)
{
    struct Case {
        int id;
        int16_t wait;
    };
    for (Case c :
         {Case{190, EDIT_SPHERE_WAIT}, Case{193, EDIT_TETRAHEDRON_WAIT},
          Case{194, EDIT_HEXAHEDRON_WAIT}, Case{195, EDIT_OCTAHEDRON_WAIT},
          Case{196, EDIT_DODECAHEDRON_WAIT}, Case{197, EDIT_ICOSAHEDRON_WAIT},
          Case{125, EDIT_COPY_WAIT}, Case{126, EDIT_ROTATE_WAIT}, Case{127, EDIT_SCALE_WAIT}}) {
        SCOPED_TRACE(c.id);
        // Leftovers of a line and of a viewpoint pick, so the checks show that starting an edit
        // clears the other two mode words and leaves only EditMode set.
        model.AppMode = MODE_LINE_WAIT;
        model.PickMode = PICK_VIEWPOINT_WAIT;
        command(c.id);
        EXPECT_EQ(model.EditMode, c.wait);
        EXPECT_EQ(model.AppMode, 0);
        EXPECT_EQ(model.PickMode, 0);
    }
}

TEST_F(DispatcherTest, ExecuteBuildsTheSolidAndWaitsForTheNext)
{
    command(Command::Hexahedron);
    model.anchorPoint = {0, 0, 0};
    model.cursorPoint = {0, 0, 40};
    // Stands for the views having taken both points. Execute then returns to the waiting stage, so
    // solids can be placed one after another.
    model.EditMode = EDIT_HEXAHEDRON_READY;
    ws::ShowControl(BUTTON_OK, true);
    command(Command::Execute);
    EXPECT_EQ(model.store.figureCount, 1);
    EXPECT_EQ(model.store.figures[0].kind, FIGURE_SURFACE);
    EXPECT_EQ(model.EditMode, EDIT_HEXAHEDRON_WAIT);
    EXPECT_FALSE(visible(BUTTON_OK));
    EXPECT_EQ(model.store.undoKind, UNDO_NONE);

    model.EditMode = 0x1234;  // no operation: nothing happens
    ws::ShowControl(BUTTON_OK, true);
    command(Command::Execute);
    // Still visible, because Execute leaves the screen alone when the mode names no operation.
    // Commit, in contrast, hides the buttons even when it has nothing to store.
    EXPECT_TRUE(visible(BUTTON_OK));
}

TEST_F(DispatcherTest, GridItemAlreadyCheckedChangesNothing)
{
    // The counters must start at 0, because the checks below compare absolute numbers of repaints.
    for (const auto& w : testWindowSystem().windows)
        ASSERT_EQ(w.invalidations, 0);
    // This is the item checked at the start, so choosing it again must not cause a repaint.
    command(Command::GridNone);
    EXPECT_EQ(testWindowSystem().window(ws::Window::Top).invalidations, 0);
    EXPECT_EQ(views.gridStep, 0);

    command(Command::Grid10);
    EXPECT_EQ(views.gridStep, 10);
    EXPECT_EQ(ui.flags.gridMenuItem, 200);
    EXPECT_TRUE(ws::IsMenuItemChecked(commandId(Command::Grid10)));
    EXPECT_FALSE(ws::IsMenuItemChecked(commandId(Command::GridNone)));
    EXPECT_EQ(testWindowSystem().window(ws::Window::Top).invalidations, 1);
    EXPECT_EQ(testWindowSystem().window(ws::Window::Perspective).invalidations, 0);
    command(Command::Grid3);
    EXPECT_EQ(views.gridStep, 3);
    EXPECT_FALSE(ws::IsMenuItemChecked(commandId(Command::Grid10)));
}

TEST_F(DispatcherTest, TogglesMoveTheirCheckMarks)
{
    command(Command::Sound);
    EXPECT_EQ(ui.soundOn, 1);
    EXPECT_TRUE(ws::IsMenuItemChecked(commandId(Command::Sound)));
    command(Command::Sound);
    EXPECT_EQ(ui.soundOn, 0);
    EXPECT_FALSE(ws::IsMenuItemChecked(commandId(Command::Sound)));
    command(Command::CoordinateDisplay);
    EXPECT_EQ(ui.flags.coordDisplayOn, 1);
    command(Command::ViewpointDisplay);
    EXPECT_EQ(ui.flags.viewpointDisplayOn, 1);
    EXPECT_TRUE(ws::IsMenuItemChecked(commandId(Command::ViewpointDisplay)));
    EXPECT_EQ(testWindowSystem().window(ws::Window::Perspective).invalidations, 0);
}

TEST_F(DispatcherTest, WholeImageSaveKeepsTheRectangleWhenCancelled)
{
    // The client size becomes the far corner, so the whole image is the rectangle from (0, 0) to
    // (320, 200).
    testWindowSystem().window(ws::Window::Perspective).client = {320, 200};
    answer([](ScriptedDialog& d) { d.click(ID_CANCEL); });
    command(Command::SaveWholeImage);
    EXPECT_EQ(ui.flags.imageSelectMode, IMAGE_SELECT_WHOLE);
    EXPECT_EQ(testWindowSystem().dialogsRun, (std::vector<std::string>{"F_DSAVE"}));
    // The rectangle lives in the first two sketch entries and is still there after the cancel.
    // Whatever writes the sketch next replaces it.
    EXPECT_EQ(model.sketch.sketchX[0], 0);
    EXPECT_EQ(model.sketch.sketchY[0], 0);
    EXPECT_EQ(model.sketch.sketchX[1], 320);
    EXPECT_EQ(model.sketch.sketchY[1], 200);
    command(Command::SavePartialImage);
    EXPECT_EQ(ui.flags.imageSelectMode, IMAGE_SELECT_PARTIAL);
}

TEST_F(DispatcherTest, DeleteWithNothingToDeleteBeepsAndKeepsThePendingUndo)
{
    writeProfile(1, {{1, 0, 0}});
    model.store.singleSelect = 1;
    model.store.currentFigure = 3;  // an empty slot
    // Left by an earlier edit. A Delete that finds no figure must neither replace nor clear it.
    model.store.undoKind = UNDO_SURFACE;
    command(Command::Delete);
    EXPECT_EQ(beeps(), 1);
    EXPECT_TRUE(boxes().empty()) << "nothing to ask about";
    EXPECT_EQ(model.store.undoKind, UNDO_SURFACE);
    EXPECT_EQ(model.store.figureCount, 1);

    selectForEditing({});  // multiple selection with nothing selected
    command(Command::Delete);
    EXPECT_EQ(beeps(), 2);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(DispatcherTest, SelectionOkAppliesAndCancelRestores)
{
    writeProfile(1, {{1, 0, 0}});
    writeProfile(4, {{2, 0, 0}});
    model.store.singleSelect = 1;
    model.store.currentFigure = 1;
    model.store.undoKind = UNDO_SURFACE;

    answer([](ScriptedDialog& d) {
        d.click(RADIO_MULTIPLE);           // multiple
        d.click(FIRST_FIGURE_BUTTON + 4);  // figure 4
        d.click(SHOW_BUTTON);              // show: the store follows at once
        d.click(ID_CANCEL);
    });
    command(Command::SelectForEdit);
    EXPECT_EQ(model.PickMode, 211);
    // The show button had already marked figure 4 in the store, so Cancel has to restore the
    // marks, the kind of selection and the current figure, not just close the dialog.
    EXPECT_EQ(model.store.figures[4].selected, 0);
    EXPECT_EQ(model.store.singleSelect, 1);
    EXPECT_EQ(model.store.currentFigure, 1);
    EXPECT_EQ(model.store.undoKind, UNDO_SURFACE);

    answer([](ScriptedDialog& d) {
        EXPECT_EQ(d.caption(), "図形選択");
        d.click(RADIO_MULTIPLE);
        d.click(FIRST_FIGURE_BUTTON + 4);
        d.click(ID_OK);
    });
    command(Command::SelectForEdit);
    EXPECT_EQ(model.store.figures[4].selected, 1);
    EXPECT_EQ(model.store.singleSelect, 0);
    // A confirmed selection drops the pending undo, while the cancelled one above kept it.
    EXPECT_EQ(model.store.undoKind, UNDO_NONE);
}

TEST_F(DispatcherTest, MaterialAndColourGoToTheTargetsInUse)
{
    writeProfile(1, {{1, 0, 0}});
    writeProfile(2, {{2, 0, 0}});
    model.store.figures[3].selected = 1;  // a freed slot, still marked
    selectForEditing({1, 2});
    model.store.currentFigure = 1;
    answer([](ScriptedDialog& d) {
        d.type(MATERIAL_EDIT, "77");
        d.click(SMOOTHLY_CHECK);
        d.click(ID_OK);
    });
    command(Command::MaterialSetting);
    for (int slot : {1, 2}) {
        EXPECT_EQ(model.scene.materials[slot].mirror, 77);
        EXPECT_EQ(model.scene.materials[slot].smoothly, 1);
    }
    // A mark alone does not make a slot a target. The slot must also hold a figure, so material 3
    // stays untouched.
    EXPECT_EQ(model.scene.materials[3].mirror, 0);

    answer([](ScriptedDialog& d) {
        d.scroll(COLOR_SCROLL, ws::SB_TOP);
        d.click(ID_OK);
    });
    command(Command::ColourSetting);
    EXPECT_EQ(model.scene.materials[2].colorR, 0);
    EXPECT_EQ(model.scene.materials[3].colorR, 125);

    // Single selection: only the current figure; cancel leaves it.
    model.store.singleSelect = 1;
    answer([](ScriptedDialog& d) {
        // The second scroll bar sets green. Using another channel than before keeps this result
        // apart from the red already set on both figures.
        d.scroll(COLOR_SCROLL + 1, ws::SB_TOP);
        d.click(ID_OK);
    });
    command(Command::ColourSetting);
    EXPECT_EQ(model.scene.materials[1].colorG, 0);
    EXPECT_EQ(model.scene.materials[2].colorG, 125);
    answer([](ScriptedDialog& d) {
        d.type(MATERIAL_EDIT, "5");
        d.click(ID_CANCEL);
    });
    command(Command::MaterialSetting);
    EXPECT_EQ(model.scene.materials[1].mirror, 77);
}

TEST_F(DispatcherTest, NewForgetsEverythingIncludingAPendingUndo)
{
    writeProfile(0, {{0, 0, 0}, {10, 0, 0}});
    model.store.figures[0].kind = FIGURE_SURFACE;
    // A row mark together with a pending UNDO_SURFACE is what an undo would act on. If New kept
    // the undo kind, the Undo below would work on an emptied slot instead of beeping.
    model.store.figures[0].x[1] = ROW_MARK;
    model.store.undoKind = UNDO_SURFACE;
    ui.renderImage.held = true;
    ui.flags.perspectiveContent = CONTENT_RENDER_FINISHED;
    model.EditMode = EDIT_MOVE_WAIT;
    command(Command::NewModel);
    EXPECT_EQ(model.store.figureCount, 0);
    EXPECT_FALSE(ui.renderImage.held);
    EXPECT_EQ(ui.flags.perspectiveContent, CONTENT_MODEL);
    EXPECT_EQ(model.EditMode, 0);
    command(Command::Undo);
    EXPECT_EQ(beeps(), 1);
    EXPECT_EQ(model.store.figures[0].kind, FIGURE_EMPTY);
}

TEST_F(DispatcherTest, RefusedPatternFileKeepsThePictureAndTheUndo)
{
    const TestDirectory dir("dispatcher");
    const auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
        writeBytes(dir / name, bytes);
        return (dir / name).string();
    };
    writeProfile(0, {{1, 2, 3}});
    // A successful load throws away both the undo and the held picture, so the refused file must
    // be turned down before either is touched.
    model.store.undoKind = UNDO_SURFACE;
    ui.renderImage.held = true;

    loadPatternFromPath(write("BROKEN.PAT", {1, 0, 5}));  // one record, cut inside it
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "ﾌｧｲﾙ の ﾃﾞ-ﾀ が 正しくありません");
    EXPECT_TRUE(ui.renderImage.held);
    EXPECT_EQ(model.store.undoKind, UNDO_SURFACE);

    loadPatternFromPath(write("EMPTY.PAT", {0, 0}));  // sound, and holds no figure
    EXPECT_FALSE(ui.renderImage.held);
    EXPECT_EQ(model.store.undoKind, UNDO_NONE);
}

TEST_F(DispatcherTest, CommandsThatChangeAModeDropThePicture)
{
    // 142 has to come last: 125 and 190 clear PickMode, and the check after the loop expects the
    // viewpoint pick that 142 starts.
    for (int id : {123, 125, 190, 142}) {
        SCOPED_TRACE(id);
        // Set again for each id, because the previous command has just dropped the picture.
        ui.renderImage.held = true;
        ui.flags.perspectiveContent = CONTENT_RENDER_FINISHED;
        command(id);
        EXPECT_FALSE(ui.renderImage.held);
        EXPECT_EQ(ui.flags.perspectiveContent, CONTENT_MODEL);
    }
    EXPECT_EQ(model.PickMode, PICK_VIEWPOINT_WAIT);
    EXPECT_EQ(ws::GetWindowText(ws::Window::Perspective), "透視図 X=480 Y=414");
}

TEST_F(DispatcherTest, RenderReleasesThePictureAndDisablesTheOtherWindowsMeanwhile)
{
    writeProfile(0, {{0, 0, 0}});
    ui.renderImage.held = true;
    // The render advances on timer messages, which reach it through this window procedure.
    ws::SetWindowProc(ws::Window::Perspective, PERCEWNDPROC);
    command(Command::RayTrace);
    EXPECT_FALSE(ui.renderImage.held);
    EXPECT_EQ(ui.flags.perspectiveContent, CONTENT_RENDER_STARTED);
    // The render goes on from the perspective view's timer; the windows wait for its end.
    ASSERT_TRUE(renderRunning());
    for (ws::Window w : {ws::Window::Top, ws::Window::Front, ws::Window::Side, ws::Window::Main})
        EXPECT_FALSE(ws::IsWindowEnabled(w));
    // Each pass fires the timers once, and the loop ends only when the render does. The windows
    // must then be enabled without a further command.
    while (renderRunning())
        testWindowSystem().fireTimers();
    for (ws::Window w : {ws::Window::Top, ws::Window::Front, ws::Window::Side, ws::Window::Main})
        EXPECT_TRUE(ws::IsWindowEnabled(w));
}

TEST_F(DispatcherTest, ImageClearKeepsTheContentWordAndRenewsTheCaption)
{
    ui.renderImage.held = true;
    ui.flags.perspectiveContent = CONTENT_LOADED_PICTURE;
    testWindowSystem().window(ws::Window::Perspective).client = {300, 200};
    command(Command::ClearImage);
    EXPECT_FALSE(ui.renderImage.held);
    // Clearing drops the held image but not the content word, unlike the mode-changing commands,
    // which set CONTENT_MODEL.
    EXPECT_EQ(ui.flags.perspectiveContent, CONTENT_LOADED_PICTURE);
    EXPECT_EQ(ws::GetWindowText(ws::Window::Perspective), "透視図 X=300 Y=200");
}

TEST_F(DispatcherTest, MovePointShowsItsButtonsAndOkEndsIt)
{
    writeProfile(0, {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
    // Starts as a multiple selection, to show that the command switches to single selection by
    // itself: it moves points of one figure.
    model.store.singleSelect = 0;
    command(Command::MovePoint);
    EXPECT_EQ(model.EditMode, EDIT_MOVE_POINT);
    EXPECT_EQ(model.store.singleSelect, 1);
    for (int id : {BUTTON_UP, BUTTON_DOWN, BUTTON_OK, BUTTON_CANCEL})
        EXPECT_TRUE(visible(id));
    EXPECT_FALSE(visible(CONTROL_STATUS));
    // The figure is copied before a point moves, because the moves go straight into the store. The
    // X of the third point shows that the copy reaches the last point.
    EXPECT_EQ(model.backupFigure.x[2], 3);
    EXPECT_EQ(ws::GetMenuTitleState(TITLE_EDIT), ws::MF_GRAYED | ws::MF_DISABLED);

    command(Command::ButtonOk);
    EXPECT_EQ(model.EditMode, 0);
    for (int id : {BUTTON_UP, BUTTON_DOWN, BUTTON_OK, BUTTON_CANCEL})
        EXPECT_FALSE(visible(id));
    EXPECT_TRUE(visible(CONTROL_STATUS));
    EXPECT_EQ(ws::GetMenuTitleState(TITLE_EDIT), ws::MF_ENABLED);
}

TEST_F(DispatcherTest, OkButtonCommitsOrExecutesOrDoesNothing)
{
    drawn(MODE_LINE_POINTS, {{1, 0, 0}, {2, 0, 0}});
    command(Command::ButtonOk);
    EXPECT_EQ(model.store.figureCount, 1);

    model.AppMode = 0;
    model.EditMode = 0;
    // command() itself sends one message, so the total may grow by 1. A second one would be a
    // Commit or Execute passed on by the button, which must not happen with both modes at 0.
    const size_t sent = testWindowSystem().sent.size();
    command(Command::ButtonOk);
    EXPECT_EQ(testWindowSystem().sent.size(), sent + 1);  // only the button's own command
}

}  // namespace
}  // namespace kestrix::testing
