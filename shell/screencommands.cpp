/*
 * Carries out the menu commands for the window layout, the grid, the field of view and the
 * viewpoint pick. They change the shared ui, views and model state first and then lay out or
 * repaint from it. The check marks move by clearing the remembered item before the new one is
 * stored.
 */
#include "shell/commandset.h"

#include "dialogs/dialogs.h"
#include "model/modelstate.h"
#include "model/modes.h"
#include "platform/windowsystem.h"
#include "resources/commands.h"
#include "resources/texts.h"
#include "shell/actions.h"
#include "shell/mainwindow.h"
#include "shell/shellstate.h"
#include "ui/refresh.h"
#include "ui/uistate.h"
#include "views/viewstate.h"

namespace kestrix::commands {

void screenCommand(Command screen)
{
    const int id = commandId(screen);
    ws::CheckMenuItem(ui.flags.currentScreen, false);
    ui.flags.currentScreen = static_cast<int16_t>(id);
    ws::CheckMenuItem(id, true);
    // The unified layout returns here because it has no single window to focus and no place in the
    // table below.
    if (screen == Command::ScreenUnify) {
        unifyScreens();
        return;
    }
    layoutForScreen(id);
    static constexpr ws::Window views[] = {ws::Window::Top, ws::Window::Front, ws::Window::Side,
                                           ws::Window::Perspective};
    // Needs the screen command ids to run on from ScreenTop in the table's order: top, front,
    // side, perspective.
    ws::SetFocus(views[id - commandId(Command::ScreenTop)]);
}

void gridCommand(Command grid)
{
    const int id = commandId(grid);
    static constexpr struct {
        int id;
        int16_t step;
    } kGrids[] = {{commandId(Command::GridNone), 0}, {commandId(Command::Grid3), 3},
                  {commandId(Command::Grid5), 5},    {commandId(Command::Grid10), 10},
                  {commandId(Command::Grid15), 15},  {commandId(Command::Grid20), 20}};
    // Choosing the current step again skips the repaint.
    if (ui.flags.gridMenuItem == id)
        return;
    int16_t step = 0;
    for (const auto& entry : kGrids) {
        if (entry.id == id)
            step = entry.step;
    }
    ws::CheckMenuItem(ui.flags.gridMenuItem, false);
    ws::CheckMenuItem(id, true);
    ui.flags.gridMenuItem = static_cast<int16_t>(id);
    views.gridStep = step;
    refreshEditingViews();
}

void fieldOfViewCommand()
{
    askOne(texts::kScreenDataCaption, views.viewHalfExtent, 230, 30000);
    DLGBOXPROC_SC proc(shell.dialogParams);
    // Any other result leaves the extent unchanged.
    if (runDialog("SC_DATA", proc) != 1)
        return;
    // The typed text is not clamped by the dialog: a half extent of 0 or below has no view.
    views.viewHalfExtent = clampValue(shell.dialogParams.value1, 230, 30000);
    refreshAllViews();
}

void viewpointSetting()
{
    dropPicture();
    // Both modes go to 0 so the pick does not start with an earlier mode still set.
    model.AppMode = 0;
    model.EditMode = 0;
    model.PickMode = PICK_VIEWPOINT_WAIT;
}

}  // namespace kestrix::commands
