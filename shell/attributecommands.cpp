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
#include "ui/menustate.h"
#include "ui/messages.h"
#include "ui/picture.h"
#include "ui/refresh.h"
#include "ui/uistate.h"

namespace kestrix::commands {

void selectCommand(int id)
{
    model.PickMode = static_cast<int16_t>(id);
    for (int i = 0; i < MAX_FIGURES; ++i)
        working.selection.workingSelected[i] = model.store.figures[i].selected;
    working.selection.workingFigure = model.store.currentFigure;
    working.selectionBackup = working.selection;
    working.singleSelectBackup = model.store.singleSelect;
    dialogParams.caption = texts::kSelectCaption;
    DLGBOXPROC_PLAN proc(working.selection, dialogParams.caption);
    const bool ok = runDialog("P_SELECT", proc) == 1;
    if (ok)
        model.store.undoKind = UNDO_NONE;
    else
        model.store.singleSelect = working.singleSelectBackup;  // cancel leaves the mode as it was
    const SelectionWork& chosen = ok ? working.selection : working.selectionBackup;
    for (int i = 0; i < MAX_FIGURES; ++i)
        model.store.figures[i].selected = chosen.workingSelected[i];
    model.store.currentFigure = chosen.workingFigure;
    refreshAllViews();
}

template <typename Apply>
void applyToTargets(Apply apply)
{
    if (model.store.singleSelect == 0) {
        for (int i = 0; i < MAX_FIGURES; ++i) {
            if (isTarget(i))
                apply(model.scene.materials[i]);
        }
    } else if (currentFigureValid()) {
        apply(model.scene.materials[model.store.currentFigure]);
    }
}

void colourCommand()
{
    if (!currentFigureValid())
        return;
    const Material& current = model.scene.materials[model.store.currentFigure];
    working.colour[0] = current.colorR;
    working.colour[1] = current.colorG;
    working.colour[2] = current.colorB;
    DLGBOXPROC_COLOR proc(working.colour, renderImage.paletteRed, renderImage.paletteGreen,
                          renderImage.paletteBlue);
    if (runDialog("COLOR", proc) != 1)
        return;
    applyToTargets([](Material& m) {
        m.colorR = working.colour[0];
        m.colorG = working.colour[1];
        m.colorB = working.colour[2];
    });
}

void materialCommand()
{
    forgetUndo();
    if (!currentFigureValid())
        return;
    working.material = model.scene.materials[model.store.currentFigure];
    DLGBOXPROC_DATA proc(working.material);
    if (runDialog("DATA2", proc) != 1)
        return;
    applyToTargets([](Material& m) {
        const Material& w = working.material;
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
