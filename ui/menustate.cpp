/*
 * Keeps the main menu in step with the model. updateMenus works out the titles and items afresh
 * from the figure count, the undo state and the current figure, and renews the perspective
 * caption. lockMenus and unlockMenus bracket an operation that waits for OK or cancel; they share
 * the flag ui.menuLock, and while it is set updateMenus greys the locked entries again after its
 * own enabling. Code that changes what is enabled must therefore keep applyLock as the last word
 * before the menu bar is drawn.
 */
#include "ui/menustate.h"

#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/modes.h"
#include "platform/windowsystem.h"
#include "raytrace/renderimage.h"
#include "resources/commands.h"
#include "resources/texts.h"
#include "ui/controls.h"
#include "ui/picture.h"
#include "ui/uistate.h"

#include <cstdio>
#include <initializer_list>

namespace kestrix {
namespace {

constexpr unsigned ENABLED = ws::MF_ENABLED;
constexpr unsigned GREY = ws::MF_GRAYED;
constexpr unsigned GREY_DISABLED = ws::MF_GRAYED | ws::MF_DISABLED;

void enable(Command command, unsigned flags)
{
    ws::EnableMenuItem(commandId(command), flags);
}

void items(std::initializer_list<Command> commands, unsigned flags)
{
    for (Command command : commands)
        enable(command, flags);
}

void titles(std::initializer_list<int> positions, unsigned flags)
{
    for (int position : positions)
        ws::EnableMenuTitle(position, flags);
}

// True for the modes whose next step would add a figure, which a full store must abandon; moves,
// rotations and other edits of existing figures are not among them.
bool solidOrCopyReady(int16_t mode)
{
    switch (mode) {
        case EDIT_SPHERE_READY:
        case EDIT_CONE_READY:
        case EDIT_CYLINDER_READY:
        case EDIT_TETRAHEDRON_READY:
        case EDIT_HEXAHEDRON_READY:
        case EDIT_OCTAHEDRON_READY:
        case EDIT_DODECAHEDRON_READY:
        case EDIT_ICOSAHEDRON_READY:
        case EDIT_COPY_READY:
            return true;
        default:
            return false;
    }
}

// lockMenus and unlockMenus work with the focus on the main window.
class MainFocus {
public:
    // Holds the focus on the main window for the life of the object. The destructor gives it back
    // and then redraws the menu bar, so changes made in the scope appear without a further call.
    MainFocus() : saved_(ws::GetFocus()) { ws::SetFocus(ws::Window::Main); }
    ~MainFocus()
    {
        ws::SetFocus(saved_);
        ws::DrawMenuBar();
    }
    // Not copyable, since a second destructor would restore the focus again.
    MainFocus(const MainFocus&) = delete;
    MainFocus& operator=(const MainFocus&) = delete;

private:
    ws::Window saved_;
};

// Only greys and never enables, so it can be applied repeatedly on top of any menu state.
// unlockMenus must enable everything that is greyed here.
void applyLock()
{
    ws::EnableMenuTitle(TITLE_FILE, GREY_DISABLED);
    // While a figure is being drawn the create title stays open so that its other items can be
    // reached; only starting another figure is barred. Connect remains usable for lines and
    // splines but not for a polygon. With no drawing under way the whole title is greyed.
    if (model.AppMode == MODE_LINE_POINTS || model.AppMode == MODE_SPLINE_POINTS ||
        model.AppMode == MODE_POLYGON_CORNER) {
        items({Command::Line, Command::Spline, Command::Polygon}, GREY);
        if (model.AppMode == MODE_POLYGON_CORNER)
            enable(Command::Connect, GREY);
    } else {
        ws::EnableMenuTitle(TITLE_CREATE, GREY_DISABLED);
    }
    titles({TITLE_EDIT, TITLE_SOLIDS}, GREY_DISABLED);
    // The select title itself stays enabled, so its items are greyed one by one.
    items(
        {Command::SelectForCreate, Command::SelectForEdit, Command::SelectAll, Command::SelectNone},
        GREY);
    titles({TITLE_SETTINGS, TITLE_RENDER}, GREY_DISABLED);
}

}  // namespace

bool menusLocked()
{
    return ui.menuLock;
}

void setPerspectiveCaption(int width, int height)
{
    char caption[64];
    std::snprintf(
        caption, sizeof caption,
        ws::tr(ui.renderImage.held ? texts::kPictureSizeCaption : texts::kPerspectiveSizeCaption)
            .c_str(),
        width, height);
    ws::SetWindowText(ws::Window::Perspective, caption);
}

void updateMenus()
{
    const bool undoPending = model.store.undoKind != UNDO_NONE;
    const bool full = model.store.figureCount == MAX_FIGURES;
    if (full) {
        // No figure can be added: abandon a creation or a copy about to be made, and with it
        // the wait for its OK.
        model.AppMode = 0;
        // Other edit modes survive a full store, because they add no figure.
        if (solidOrCopyReady(model.EditMode)) {
            model.EditMode = 0;
            // The lock is released before the titles are set below: unlockMenus enables the create
            // and solids titles, and the full case then greys them again. It also clears menuLock,
            // so applyLock is skipped at the end.
            if (ui.menuLock) {
                ws::ShowControl(BUTTON_OK, false);
                ws::ShowControl(BUTTON_CANCEL, false);
                unlockMenus();
            }
        }
    }
    const bool historyPending = model.history.canUndo() || model.history.canRedo();
    // An empty store leaves nothing to render, save or edit, but the edit title stays open while
    // an undo or redo could bring figures back.
    if (model.store.figureCount == 0) {
        titles({TITLE_FILE, TITLE_CREATE, TITLE_SOLIDS, TITLE_SELECT, TITLE_SETTINGS}, ENABLED);
        ws::EnableMenuTitle(TITLE_EDIT, undoPending || historyPending ? ENABLED : GREY);
        ws::EnableMenuTitle(TITLE_RENDER, GREY);
        items({Command::SavePattern, Command::SavePartialImage, Command::SaveWholeImage},
              GREY_DISABLED);
        enable(Command::Delete, undoPending ? GREY : GREY_DISABLED);
        // Without an UNDO or a step to undo or redo the edit title is grey anyway.
        if (undoPending || historyPending)
            items({Command::Sweep, Command::Revolve, Command::Slice, Command::MoveFigure,
                   Command::MovePoint, Command::Copy, Command::Rotate, Command::Scale},
                  GREY);
    } else {
        titles({TITLE_FILE, TITLE_EDIT, TITLE_SELECT, TITLE_SETTINGS, TITLE_RENDER}, ENABLED);
        // At MAX_FIGURES the two titles that add figures are greyed; below it they are enabled.
        titles({TITLE_CREATE, TITLE_SOLIDS}, full ? GREY : ENABLED);
        items({Command::SavePattern, Command::SavePartialImage, Command::SaveWholeImage,
               Command::Delete, Command::MoveFigure, Command::MovePoint, Command::Copy,
               Command::Rotate, Command::Scale},
              ENABLED);
    }

    enable(Command::Undo, undoPending ? ENABLED : GREY_DISABLED);
    enable(Command::UndoStep, model.history.canUndo() ? ENABLED : GREY_DISABLED);
    enable(Command::RedoStep, model.history.canRedo() ? ENABLED : GREY_DISABLED);
    const int16_t kind = currentKind(model.store);
    // Sweep, revolve and slice work from one profile, so they need single selection and a profile
    // as the current figure. Any other kind that is not a surface leaves the three items
    // unchanged.
    if (model.store.singleSelect == 0 || model.store.figureCount == 0 || kind == FIGURE_SURFACE)
        items({Command::Sweep, Command::Revolve, Command::Slice}, GREY_DISABLED);
    else if (kind == FIGURE_PROFILE)
        items({Command::Sweep, Command::Revolve, Command::Slice}, ENABLED);
    // Must follow all the enabling above, or an update during a pending operation would open the
    // menus.
    if (ui.menuLock)
        applyLock();
    ws::DrawMenuBar();

    // The size is taken first because the caption shows it.
    takePerspectiveClientSize();
    setPerspectiveCaption(ui.perspectiveClient.width, ui.perspectiveClient.height);
}

void lockMenus()
{
    MainFocus focus;
    // Set so that each later updateMenus repeats the lock.
    ui.menuLock = true;
    applyLock();
}

void unlockMenus()
{
    MainFocus focus;
    ui.menuLock = false;
    // Enables without looking at the model; the next updateMenus greys again what the figure count
    // or selection rules out.
    items({Command::Line, Command::Spline, Command::Polygon, Command::Connect}, ENABLED);
    titles({TITLE_FILE, TITLE_CREATE, TITLE_EDIT, TITLE_SOLIDS}, ENABLED);
    items(
        {Command::SelectForCreate, Command::SelectForEdit, Command::SelectAll, Command::SelectNone},
        ENABLED);
    titles({TITLE_SETTINGS, TITLE_RENDER}, ENABLED);
}

void setViewsEnabled(int flag)
{
    if (flag != 0 && flag != 1)
        return;
    for (ws::Window view :
         {ws::Window::Top, ws::Window::Side, ws::Window::Front, ws::Window::Perspective})
        ws::EnableWindow(view, flag == 1);
}

}  // namespace kestrix
