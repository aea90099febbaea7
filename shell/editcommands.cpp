/*
 * Starts the edit operations and carries them out in two phases. A starting command checks the
 * current figure or asks for values, then sets model.EditMode and prepares the sketch, buttons and
 * menus; execute later switches on that mode, calls the model function for it and picks the mode
 * that follows. Both phases share the global model, ui and shell, so EditMode is what links them.
 * store.undoKind carries the result on to undoCommand, which uses it to choose between restoring
 * deleted figures and cutting a surface back to its profile.
 */
#include "shell/commandset.h"

#include "dialogs/dialogs.h"
#include "model/editops.h"
#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/modes.h"
#include "model/revolve.h"
#include "model/scene.h"
#include "model/solids.h"
#include "model/spline.h"
#include "platform/windowsystem.h"
#include "resources/commands.h"
#include "resources/texts.h"
#include "shell/actions.h"
#include "shell/shellstate.h"
#include "ui/controls.h"
#include "ui/focus.h"
#include "ui/menustate.h"
#include "ui/messages.h"
#include "ui/picture.h"
#include "ui/refresh.h"
#include "ui/uistate.h"
#include "views/drawing.h"
#include "views/pointselect.h"
#include "views/slice.h"

namespace kestrix::commands {

// Clears AppMode and PickMode along with setting the edit mode, so an operation started earlier in
// either of them cannot stay pending beside this one.
void enterEdit(int16_t mode)
{
    model.EditMode = mode;
    model.AppMode = 0;
    model.PickMode = 0;
}

// Called only once the dialog has ended with OK, so a cancelled sweep or revolve leaves the modes,
// menus and UNDO as they were. The menu lock taken here is released at the end of execute.
void startGeneration(int16_t mode)
{
    enterEdit(mode);
    showButtons({BUTTON_OK, BUTTON_CANCEL}, true);
    lockMenus();
    forgetUndo(model.store);
    dropPicture();
}

// execute has no case for EDIT_SWEEP_WAIT, so nothing is built until the mode has become
// EDIT_SWEEP_READY.
void sweepCommand()
{
    if (currentKind(model.store) != FIGURE_PROFILE)
        return;
    if (runOneValue(texts::kSweepDataCaption, creation().sweepData, 1, 50) != 1)
        return;
    // The accepted value is stored in the creation data, where it is both the input to
    // sweepProfile and the proposal the next time the dialog opens.
    creation().sweepData = clampValue(shell.dialogParams.value1, 1, 50);
    startGeneration(EDIT_SWEEP_WAIT);
}

// Unlike a sweep this has no separate waiting mode: execute accepts EDIT_REVOLVE as soon as it is
// set. The axis is not fixed here but taken from the focused view when execute runs.
void revolveCommand()
{
    if (currentKind(model.store) != FIGURE_PROFILE)
        return;
    if (runTwoValues(texts::kRevolveDataCaption, texts::kRevolveDivisionLabel,
                     creation().revoleData, 2, 32, texts::kRevolveAngleLabel,
                     creation().revoleAngle, 10, 360) != 1)
        return;
    creation().revoleData = clampValue(shell.dialogParams.value1, 2, 32);
    creation().revoleAngle = clampValue(shell.dialogParams.value2, 10, 360);
    startGeneration(EDIT_REVOLVE);
}

void sliceCommand()
{
    if (currentKind(model.store) != FIGURE_PROFILE)
        return;
    dropPicture();
    ws::ShowControl(CONTROL_STATUS, false);
    showButtons({BUTTON_OK, BUTTON_CANCEL}, true);
    const Figure& figure = model.store.figures[model.store.currentFigure];
    ui.flags.faceCount = figure.lastIndex;
    model.store.undoFigure = 0;
    model.sketch.sketchCount = 0;
    const ModelPoint first = figure.entry(0);
    // Both ends of the rubber line start on the figure's entry 0, as do the anchor and the cursor,
    // so the line has no length until the cursor moves.
    model.sketch.setEntry(0, first);
    model.sketch.setEntry(1, first);
    model.anchorPoint = first;
    model.cursorPoint = first;
    // execute reads this count to decide the figure's kind: 0 rows leave a profile, 1 or more make
    // a surface. A count left from an earlier slice would mark an unsliced profile as a surface.
    views.sliceRows = 0;
    drawPointMarker(first);
    drawRubberLineInEditingViews(model.sketch.entry(0), model.sketch.entry(1));
    enterEdit(EDIT_SLICE);
    forgetUndo(model.store);
    lockMenus();
}

// Works on a figure of any kind except an empty one, whereas sweep, revolve and slice need a
// profile.
void movePointCommand()
{
    if (currentKind(model.store) == FIGURE_EMPTY)
        return;
    dropPicture();
    ws::ShowControl(CONTROL_STATUS, false);
    showButtons({BUTTON_UP, BUTTON_DOWN, BUTTON_OK, BUTTON_CANCEL}, true);
    // The copy must be taken before the first point moves. continuePointMove takes no new one, so
    // it keeps the figure as it was when the command began, however many points are moved.
    saveBackupFigure(model.store, model.backupFigure);
    model.store.singleSelect = 1;
    enterEdit(EDIT_MOVE_POINT);
    ui.flags.faceCount = 0;
    model.pointIndex = 0;
    selectPoint(Command::MovePoint, PointStage::Start);
    drawRubberLineInEditingViews(model.sketch.entry(0), model.cursorPoint);
    lockMenus();
}

// Resumes after execute has moved a point and set EditMode to 0. It does not reset pointIndex to 0
// as movePointCommand does, so the selection goes on from the point reached.
void continuePointMove()
{
    lockMenus();
    model.EditMode = EDIT_MOVE_POINT;
    selectPoint(Command::ContinuePointMove, PointStage::Continue);
    drawRubberLineInEditingViews(model.sketch.entry(0), model.cursorPoint);
}

// Commands that only enter an edit mode: move, copy, rotate, scale and the solids.
void editModeCommand(int16_t mode, bool forget)
{
    dropPicture();
    enterEdit(mode);
    if (forget)
        forgetUndo(model.store);
}

// corners and ratio are references to the stored settings: they fill the dialog and receive the
// result. Cancelling returns before either is written, and the mode is not entered.
void solidWithDialog(const char* caption, int16_t& corners, int16_t& ratio, int ratioMax,
                     int16_t mode)
{
    if (runTwoValues(caption, texts::kCornerCountLabel, corners, 3, 32, texts::kBaseRatioLabel,
                     ratio, 100, ratioMax) != 1)
        return;
    corners = clampValue(shell.dialogParams.value1, 3, 32);
    ratio = clampValue(shell.dialogParams.value2, 100, ratioMax);
    enterEdit(mode);
    forgetUndo(model.store);
    dropPicture();
}

// True when a delete has a figure to free: asking, and offering an UNDO, for nothing would
// mislead.
bool anythingToDelete()
{
    for (int i = 0; i < MAX_FIGURES; ++i) {
        // A targeted slot may be empty, so being a target is not enough; with only empty targets
        // deleteCommand beeps and keeps a pending UNDO.
        if (isTarget(model.store, i) && model.store.figures[i].kind != FIGURE_EMPTY)
            return true;
    }
    return false;
}

void deleteCommand()
{
    if (!anythingToDelete()) {
        ws::MessageBeep(0);
        return;
    }
    if (ui.renderImage.held) {
        releasePicture();
        ui.flags.perspectiveContent = CONTENT_MODEL;
    }
    if (ws::MessageBox(ws::GetFocus(), texts::kDeleteQuestion, texts::kDeleteCaption,
                       ws::MB_OKCANCEL) != ws::IDOK) {
        // Declining also withdraws an UNDO pending from before, since undoCommand goes by undoKind
        // alone.
        model.store.undoKind = UNDO_NONE;
        return;
    }
    model.store.undoKind = deleteTargets(model.store);
    if (model.store.singleSelect == 0) {
        deselectDeleted(model.store);
    } else {
        // Must come before currentFigure moves on, or undoFigure would name the next figure
        // instead of the deleted one.
        model.store.undoFigure = model.store.currentFigure;
        model.store.currentFigure = findNextUsed(model.store, model.store.currentFigure);
    }
    refreshAllViews();
}

// Takes back one operation only: undoKind ends as UNDO_NONE on every path, so a second call just
// beeps.
void undoCommand()
{
    dropPicture();
    if (model.store.undoKind == UNDO_DELETE) {
        restoreDeleted(model.store);
        refreshAllViews();
    } else if (model.store.undoKind == UNDO_SURFACE) {
        truncateToProfile(model.store);
        refreshAllViews();
    } else {
        ws::MessageBeep(0);
    }
    // Forget first, so the menu no longer offers UNDO.
    model.store.undoKind = UNDO_NONE;
    updateMenus();
}

// After a sweep or revolve; a refused one leaves the profile as it was.
void surfaceMade(bool built)
{
    model.EditMode = 0;
    if (!built || !currentFigureValid(model.store))
        return;
    soundCue(0);
    // From here sweep, revolve and slice turn this figure away, as they start only on
    // FIGURE_PROFILE.
    model.store.figures[model.store.currentFigure].kind = FIGURE_SURFACE;
    model.store.undoKind = UNDO_SURFACE;
}

// True means that the mode was one of the ready modes listed, not that the builder succeeded;
// false tells execute to change nothing.
bool buildSolid(int16_t mode)
{
    switch (mode) {
        case EDIT_SPHERE_READY:
            buildSphere(model);
            return true;
        case EDIT_CONE_READY:
            buildCone(model);
            return true;
        case EDIT_CYLINDER_READY:
            buildCylinder(model);
            return true;
        case EDIT_TETRAHEDRON_READY:
            buildTetrahedron(model);
            return true;
        case EDIT_HEXAHEDRON_READY:
            buildHexahedron(model);
            return true;
        case EDIT_OCTAHEDRON_READY:
            buildOctahedron(model);
            return true;
        case EDIT_DODECAHEDRON_READY:
            buildDodecahedron(model);
            return true;
        case EDIT_ICOSAHEDRON_READY:
            buildIcosahedron(model);
            return true;
        default:
            return false;
    }
}

// Cases that break share the ending, which settles UNDO, unlocks the menus and redraws. Cases that
// return skip it and must leave a consistent state themselves.
void execute(int32_t lParam)
{
    switch (model.EditMode) {
        case EDIT_SWEEP_READY:
            hideOkCancel();
            surfaceMade(
                sweepProfile(model.store, model.sketch, model.cursorPoint, model.scene.creation));
            break;
        case EDIT_REVOLVE:
            hideOkCancel();
            surfaceMade(revolveProfile(model.store, model.sketch, model.cursorPoint,
                                       model.scene.creation, focusedViewAxis()));
            break;
        case EDIT_SLICE:
            hideOkCancel();
            ws::ShowControl(CONTROL_STATUS, true);
            // A surface only when a row was added (after an UNDO lastIndex lies one past the
            // end mark, so comparing it with the start would tell wrongly).
            if (currentFigureValid(model.store))
                model.store.figures[model.store.currentFigure].kind =
                    views.sliceRows > 0 ? FIGURE_SURFACE : FIGURE_PROFILE;
            model.store.undoKind = UNDO_SURFACE;
            model.EditMode = 0;
            break;
        case EDIT_MOVE_READY:
            if (moveTargets(model.store, model.sketch.entry(0), model.cursorPoint))
                soundCue(0);
            model.store.undoKind = UNDO_NONE;
            // Going back to the waiting mode instead of 0 keeps the operation active, so another
            // move can follow; copy, rotate, scale and the solids do the same.
            model.EditMode = EDIT_MOVE_WAIT;
            break;
        case EDIT_MOVE_POINT:
            model.EditMode = 0;
            if (movePoint(model.store, model.pointIndex, model.cursorPoint))
                soundCue(0);
            refreshAllViews();
            // The command takes up the point move again, so this case returns past the shared
            // ending, which would unlock the menus and hide OK and Cancel in the middle of the
            // operation.
            sendCommand(Command::ContinuePointMove, lParam);
            return;
        case EDIT_COPY_READY:
            if (copyTargets(model, model.sketch.entry(0), model.cursorPoint))
                soundCue(0);
            model.store.undoKind = UNDO_NONE;
            model.EditMode = EDIT_COPY_WAIT;
            break;
        case EDIT_ROTATE_READY:
            rotateTargets(model.store, model.sketch.entry(0), model.sketch.entry(1),
                          model.cursorPoint, focusedViewAxis());
            model.store.undoKind = UNDO_NONE;
            model.EditMode = EDIT_ROTATE_WAIT;
            break;
        case EDIT_SCALE_READY:
            scaleTargets(model.store, model.sketch.entry(0), model.sketch.entry(1),
                         model.cursorPoint);
            model.store.undoKind = UNDO_NONE;
            model.EditMode = EDIT_SCALE_WAIT;
            break;
        default: {
            const int16_t mode = model.EditMode;
            if (!buildSolid(mode))
                return;
            model.store.undoKind = UNDO_NONE;
            // Relies on each solid's waiting mode being numbered exactly one below its ready mode:
            // a ready mode of 21 would go back to 20. Renumbering the modes must keep these pairs
            // adjacent.
            model.EditMode = static_cast<int16_t>(mode - 1);
            break;
        }
    }
    // UNDO_SURFACE skips this, so a surface just made can still be undone.
    if (model.store.undoKind == UNDO_NONE)
        forgetUndo(model.store);
    unlockMenus();
    refreshAllViews();
    hideOkCancel();
}

}  // namespace kestrix::commands
