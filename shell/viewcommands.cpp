// The commands of the views and the selection beyond the menu's own: zoom, framing the model,
// selecting all or nothing, and the display and placement settings.

#include "shell/commandset.h"

#include "model/modelstate.h"
#include "platform/windowsystem.h"
#include "ui/refresh.h"
#include "ui/uistate.h"
#include "views/navigation.h"
#include "views/viewgeometry.h"

namespace kestrix::commands {

namespace {

// The editing view the keys and the menu's zoom act on: the focused one, else the top view.
ViewKind focusedEditingView()
{
    const int16_t kind = viewKindOf(ws::GetFocus());
    return kind == VIEW_FRONT || kind == VIEW_SIDE ? static_cast<ViewKind>(kind) : VIEW_TOP;
}

}  // namespace

void zoomCommand(int notches)
{
    zoomAtCentre(focusedEditingView(), notches);
}

void frameCommand(bool selectionOnly)
{
    if (!frameModel(selectionOnly))
        ws::MessageBeep(0);
}

void selectAllCommand(bool all)
{
    model.store.singleSelect = 0;
    for (Figure& figure : model.store.figures)
        figure.selected = all && figure.kind != FIGURE_EMPTY ? 1 : 0;
    refreshAllViews();
}

void placeAtPointerCommand()
{
    toggle(ui.flags.placeAtPointer, Command::PlaceAtPointer);
}

void sceneWithModelCommand()
{
    ui.flags.sceneApart = ui.flags.sceneApart != 0 ? 0 : 1;
    ws::CheckMenuItem(commandId(Command::SceneWithModel), ui.flags.sceneApart == 0);
}

void sceneDisplayCommand()
{
    toggle(ui.flags.sceneDisplayOn, Command::SceneDisplay);
    refreshEditingViews();
}

}  // namespace kestrix::commands
