/*
 * Runs the dialogs that select figures and set their colour and material. Each command copies
 * values of the model into shell.working, lets a dialog edit the copy, and takes the result 1 as
 * acceptance. The colour and material commands start from the current figure and on acceptance
 * give the result to the target figures through applyToTargets.
 */
#include "shell/commandset.h"

#include "dialogs/dialogs.h"
#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/modes.h"
#include "model/scene.h"
#include "platform/windowsystem.h"
#include "resources/texts.h"
#include "shell/actions.h"
#include "shell/shellstate.h"
#include "ui/picture.h"
#include "ui/refresh.h"
#include "ui/uistate.h"

namespace kestrix::commands {

// The two commands are the pick modes they set.
static_assert(PICK_SELECT_CREATE == commandId(Command::SelectForCreate) &&
              PICK_SELECT_EDIT == commandId(Command::SelectForEdit));

void selectCommand(Command command)
{
    model.PickMode = static_cast<int16_t>(commandId(command));
    for (int i = 0; i < MAX_FIGURES; ++i)
        shell.working.selection.workingSelected[i] = model.store.figures[i].selected;
    shell.working.selection.workingFigure = model.store.currentFigure;
    // Taken before the dialog runs, because the dialog edits the selection itself.
    shell.working.selectionBackup = shell.working.selection;
    shell.working.singleSelectBackup = model.store.singleSelect;
    shell.dialogParams.caption = texts::kSelectCaption;
    DLGBOXPROC_PLAN proc(shell.working.selection, shell.dialogParams.caption);
    const bool ok = runDialog("P_SELECT", proc) == 1;
    if (ok)
        model.store.undoKind = UNDO_NONE;
    else
        model.store.singleSelect =
            shell.working.singleSelectBackup;  // cancel leaves the mode as it was
    // Both outcomes write back: an accepted dialog gives the edited selection, and another result,
    // such as -1, the one from before.
    const SelectionWork& chosen = ok ? shell.working.selection : shell.working.selectionBackup;
    for (int i = 0; i < MAX_FIGURES; ++i)
        model.store.figures[i].selected = chosen.workingSelected[i];
    model.store.currentFigure = chosen.workingFigure;
    refreshAllViews();
}

template <typename Apply>
void applyToTargets(Apply apply)
{
    // With singleSelect 0 the figures that pass isTarget are changed, otherwise just the current
    // one, and nothing when there is no valid current figure.
    if (model.store.singleSelect == 0) {
        for (int i = 0; i < MAX_FIGURES; ++i) {
            if (isTarget(model.store, i))
                apply(model.scene.materials[i]);
        }
    } else if (currentFigureValid(model.store)) {
        apply(model.scene.materials[model.store.currentFigure]);
    }
}

void colourCommand()
{
    if (!currentFigureValid(model.store))
        return;
    const Material& current = model.scene.materials[model.store.currentFigure];
    shell.working.colour[0] = current.colorR;
    shell.working.colour[1] = current.colorG;
    shell.working.colour[2] = current.colorB;
    DLGBOXPROC_COLOR proc(shell.working.colour, ui.renderImage.paletteRed,
                          ui.renderImage.paletteGreen, ui.renderImage.paletteBlue);
    if (runDialog("COLOR", proc) != 1)
        return;
    // Three colour fields change; the rest of each target's material stays.
    applyToTargets([](Material& m) {
        m.colorR = shell.working.colour[0];
        m.colorG = shell.working.colour[1];
        m.colorB = shell.working.colour[2];
    });
}

void materialCommand()
{
    forgetUndo(model.store);
    if (!currentFigureValid(model.store))
        return;
    shell.working.material = model.scene.materials[model.store.currentFigure];
    DLGBOXPROC_DATA proc(shell.working.material);
    if (runDialog("DATA2", proc) != 1)
        return;
    // Copied field by field because the colours must stay: assigning the whole Material would give
    // the current figure's colours to the other targets.
    applyToTargets([](Material& m) {
        const Material& w = shell.working.material;
        m.mirror = w.mirror;
        m.trans = w.trans;
        m.refract = w.refract;
        m.diffuse = w.diffuse;
        m.specular = w.specular;
        m.hilight = w.hilight;
        m.smoothly = w.smoothly;
    });
}

}  // namespace kestrix::commands
