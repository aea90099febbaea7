/*
 * Puts the model into a given state and checks which menu titles and items are then offered, along
 * with the perspective view's caption, the enabling of the views and the table the menus are built
 * from. updateMenus derives the menu states from the store and the current modes, while lockMenus
 * narrows them for a running operation until unlockMenus restores them. A lock outlasts later
 * updates, except where the update abandons the operation itself. Items are named by their plain
 * command numbers.
 */
#include "shellfixture.h"

#include "model/modelstate.h"
#include "resources/menu.h"
#include "ui/controls.h"
#include "ui/picture.h"
#include "ui/uistate.h"

namespace kestrix::testing {
namespace {

constexpr unsigned ENABLED = ws::MF_ENABLED;
constexpr unsigned GREY = ws::MF_GRAYED;
// Differs from GREY by the disabled flag. States are compared whole, so a check for one does not
// accept the other.
constexpr unsigned OFF = ws::MF_GRAYED | ws::MF_DISABLED;

class MenuStateTest : public ShellTest {
protected:
    static unsigned title(int position) { return ws::GetMenuTitleState(position); }
    static unsigned item(int id) { return ws::GetMenuItemState(id); }

    // Fills slots from 0 upward with profiles of a single point, the slot number as X. The cast is
    // needed because braces refuse the narrowing from int.
    static void fill(int count)
    {
        for (int slot = 0; slot < count; ++slot)
            writeProfile(slot, {{static_cast<int16_t>(slot), 0, 0}});
    }
};

TEST_F(MenuStateTest, EmptyModelOffersFileCreateSolidsSelectionAndSettings)
{
    updateMenus();
    for (int position : {TITLE_FILE, TITLE_CREATE, TITLE_SOLIDS, TITLE_SELECT, TITLE_SETTINGS})
        EXPECT_EQ(title(position), ENABLED) << position;
    EXPECT_EQ(title(TITLE_EDIT), GREY);
    EXPECT_EQ(title(TITLE_RENDER), GREY);
    for (int id : {100, 103, 104, 129, 131})
        EXPECT_EQ(item(id), OFF) << id;
}

TEST_F(MenuStateTest, EmptyModelWithAPendingUndoOffersOnlyUndoUnderEdit)
{
    // A pending undo is enough to open the edit title although the store is empty, since item 131
    // is under it.
    model.store.undoKind = UNDO_DELETE;
    updateMenus();
    EXPECT_EQ(title(TITLE_EDIT), ENABLED);
    EXPECT_EQ(item(131), ENABLED);
    EXPECT_EQ(item(129), GREY);
    // Checked as not enabled, which accepts both the greyed and the greyed and disabled state.
    for (int id : {120, 121, 122, 123, 124, 125, 126, 127})
        EXPECT_NE(item(id), ENABLED) << id;
}

TEST_F(MenuStateTest, FullStoreGreysCreationAndAbandonsASolidAboutToBeMade)
{
    fill(MAX_FIGURES);
    // Both modes are set so that the update has something to clear: with no room for another
    // figure, the solid about to be made could not be stored.
    model.EditMode = EDIT_SPHERE_READY;
    model.AppMode = MODE_LINE_WAIT;
    updateMenus();
    EXPECT_EQ(title(TITLE_CREATE), GREY);
    EXPECT_EQ(title(TITLE_SOLIDS), GREY);
    for (int position : {TITLE_FILE, TITLE_EDIT, TITLE_SELECT, TITLE_SETTINGS, TITLE_RENDER})
        EXPECT_EQ(title(position), ENABLED) << position;
    EXPECT_EQ(model.AppMode, 0);
    EXPECT_EQ(model.EditMode, 0);

    // A copy waiting for its OK is abandoned with its buttons and the lock of the menus.
    model.EditMode = EDIT_COPY_READY;
    ws::ShowControl(BUTTON_OK, true);
    ws::ShowControl(BUTTON_CANCEL, true);
    lockMenus();
    updateMenus();
    EXPECT_EQ(model.EditMode, 0);
    EXPECT_FALSE(visible(BUTTON_OK));
    EXPECT_FALSE(visible(BUTTON_CANCEL));
    EXPECT_FALSE(menusLocked());
    // The edit title is back because the lock is gone; the create title below stays grey because
    // the store is still full.
    EXPECT_EQ(title(TITLE_EDIT), ENABLED);
    EXPECT_EQ(title(TITLE_CREATE), GREY);

    model.EditMode = EDIT_MOVE_READY;  // a move adds no figure: it goes on, locked
    lockMenus();
    updateMenus();
    EXPECT_EQ(model.EditMode, EDIT_MOVE_READY);
    EXPECT_TRUE(menusLocked());
    unlockMenus();

    // One figure fewer: everything is offered again.
    model.store.figures[99].kind = FIGURE_EMPTY;
    // The kind and the count are changed together by hand, as removing a figure would leave them.
    --model.store.figureCount;
    updateMenus();
    EXPECT_EQ(title(TITLE_CREATE), ENABLED);
    EXPECT_EQ(title(TITLE_SOLIDS), ENABLED);
}

TEST_F(MenuStateTest, SweepRevolveAndSliceFollowTheCurrentFigure)
{
    fill(2);
    model.store.figures[1].kind = FIGURE_SURFACE;
    model.store.singleSelect = 1;
    model.store.currentFigure = 0;
    updateMenus();
    for (int id : {120, 121, 122})
        EXPECT_EQ(item(id), ENABLED) << id;
    model.store.currentFigure = 1;
    updateMenus();
    for (int id : {120, 121, 122})
        EXPECT_EQ(item(id), OFF) << id;

    // An empty current slot leaves them as they were.
    model.store.currentFigure = 0;
    updateMenus();
    model.store.currentFigure = 50;
    updateMenus();
    EXPECT_EQ(item(120), ENABLED);
    model.store.currentFigure = -1;
    updateMenus();
    EXPECT_EQ(item(120), ENABLED);

    // Multiple selection: always grey.
    model.store.singleSelect = 0;
    model.store.currentFigure = 0;
    updateMenus();
    for (int id : {120, 121, 122})
        EXPECT_EQ(item(id), OFF) << id;
}

TEST_F(MenuStateTest, LockDuringLineDrawingLeavesConnectAndCommit)
{
    fill(1);
    // Gives the menus their normal states first, so that whatever is grey afterwards comes from
    // the lock.
    updateMenus();
    ws::SetFocus(ws::Window::Top);
    model.AppMode = MODE_LINE_POINTS;
    lockMenus();
    EXPECT_EQ(title(TITLE_CREATE), ENABLED);
    for (int id : {110, 111, 112})
        EXPECT_EQ(item(id), GREY) << id;
    EXPECT_EQ(item(113), ENABLED);
    EXPECT_EQ(item(114), ENABLED);
    for (int position : {TITLE_FILE, TITLE_EDIT, TITLE_SOLIDS, TITLE_SETTINGS, TITLE_RENDER})
        EXPECT_EQ(title(position), OFF) << position;
    // The selection title stays open during the lock, and only single items under it, such as 210
    // and 211, are greyed.
    EXPECT_EQ(title(TITLE_SELECT), ENABLED);
    EXPECT_EQ(item(210), GREY);
    EXPECT_EQ(item(211), GREY);
    EXPECT_EQ(ws::GetFocus(), ws::Window::Top);  // given back

    unlockMenus();
    for (int position :
         {TITLE_FILE, TITLE_CREATE, TITLE_EDIT, TITLE_SOLIDS, TITLE_SETTINGS, TITLE_RENDER})
        EXPECT_EQ(title(position), ENABLED) << position;
    for (int id : {110, 111, 112, 113, 210, 211})
        EXPECT_EQ(item(id), ENABLED) << id;
}

TEST_F(MenuStateTest, LockHoldsThroughTheRefreshesOfTheOperation)
{
    fill(3);
    model.EditMode = EDIT_SLICE;
    lockMenus();
    // A refresh also updates the menus. With three figures in the store that update would enable
    // the edit title again if it did not respect the lock.
    refreshAllViews();  // a scroll or a repaint while the slice waits
    EXPECT_EQ(title(TITLE_EDIT), OFF);
    EXPECT_EQ(title(TITLE_FILE), OFF);
    EXPECT_EQ(item(131), OFF);
    unlockMenus();
    refreshAllViews();
    EXPECT_EQ(title(TITLE_EDIT), ENABLED);
}

TEST_F(MenuStateTest, LockWhilePlacingAPolygonAlsoGreysConnect)
{
    model.AppMode = MODE_POLYGON_CORNER;
    lockMenus();
    EXPECT_EQ(item(113), GREY);
    EXPECT_EQ(title(TITLE_CREATE), ENABLED);
    model.AppMode = MODE_POLYGON_CENTRE;  // nothing drawn yet: the whole create title goes
    // Locking again without unlocking in between is allowed: the states are worked out anew from
    // the current mode.
    lockMenus();
    EXPECT_EQ(title(TITLE_CREATE), OFF);
}

TEST_F(MenuStateTest, PerspectiveCaptionTellsPictureFromModel)
{
    testWindowSystem().window(ws::Window::Perspective).client = {400, 300};
    updateMenus();
    EXPECT_EQ(ws::GetWindowText(ws::Window::Perspective), "透視図 X=400 Y=300");
    // Only the held flag changes, not the size, so the caption's first word must follow from the
    // flag alone.
    ui.renderImage.held = true;
    updateMenus();
    EXPECT_EQ(ws::GetWindowText(ws::Window::Perspective), "画像 X=400 Y=300");
    EXPECT_EQ(ui.perspectiveClient.width, 400);
    // Half of the client height, 300 / 2, kept beside the full size by the same update.
    EXPECT_EQ(ui.perspectiveClient.halfHeight, 150);
}

TEST_F(MenuStateTest, ViewsAreEnabledOnlyByZeroOrOne)
{
    const ws::Window views[] = {ws::Window::Top, ws::Window::Front, ws::Window::Side,
                                ws::Window::Perspective};
    setViewsEnabled(0);
    for (ws::Window view : views)
        EXPECT_FALSE(ws::IsWindowEnabled(view));
    // Tried while the views are disabled, so a 2 treated as true would show by enabling them.
    setViewsEnabled(2);
    for (ws::Window view : views)
        EXPECT_FALSE(ws::IsWindowEnabled(view));
    setViewsEnabled(1);
    for (ws::Window view : views)
        EXPECT_TRUE(ws::IsWindowEnabled(view));
    EXPECT_TRUE(ws::IsWindowEnabled(ws::Window::Main));
}

// Needs no fixture, because it reads only the static menu table and not the state of any window.
TEST(MenuTable, HoldsEveryCommandOnceUnderItsTitle)
{
    const int ids[] = {107, 100, 101, 103, 104, 106, 110, 111, 112, 113, 114, 120, 121, 122,
                       123, 124, 125, 126, 127, 129, 131, 190, 191, 192, 193, 194, 195, 196,
                       197, 210, 211, 174, 144, 156, 152, 153, 154, 155, 199, 157, 158, 159,
                       200, 201, 202, 108, 141, 142, 140, 161, 162, 164, 176};
    for (int id : ids)
        EXPECT_NE(resources::findMenuItem(id), nullptr) << id;
    // A number without an item gives null, so callers have to check the result before using it.
    EXPECT_EQ(resources::findMenuItem(130), nullptr);
    EXPECT_EQ(resources::menuTitles().size(), 8u);
    EXPECT_STREQ(resources::menuTitles()[4].text, "図形選択(&P)");
    EXPECT_STREQ(resources::menuTitles()[7].text, "ヘルプ(&H)");
    // lockMenus relies on where the items are.
    EXPECT_EQ(resources::menuTitleOf(114), TITLE_CREATE);
    EXPECT_EQ(resources::menuTitleOf(124), TITLE_EDIT);
    EXPECT_EQ(resources::menuTitleOf(131), TITLE_EDIT);
    EXPECT_EQ(resources::menuTitleOf(153), TITLE_SELECT);
    EXPECT_EQ(resources::menuTitleOf(202), TITLE_SELECT);
    EXPECT_EQ(resources::menuTitleOf(108), TITLE_SELECT);
    EXPECT_EQ(resources::menuTitleOf(162), TITLE_SETTINGS);
    // These marks are in the table itself, before any command has run: 152 and 157 start checked,
    // 153 does not.
    EXPECT_TRUE(resources::findMenuItem(152)->checked);
    EXPECT_TRUE(resources::findMenuItem(157)->checked);
    EXPECT_FALSE(resources::findMenuItem(153)->checked);
    EXPECT_STREQ(resources::findMenuItem(158)->text, "3×3(&C)");
}

}  // namespace
}  // namespace kestrix::testing
