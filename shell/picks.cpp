#include "shell/picks.h"

#include "dialogs/dialogs.h"
#include "model/capacity.h"
#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/modes.h"
#include "model/scene.h"
#include "platform/windowsystem.h"
#include "raytrace/camera.h"
#include "raytrace/tessellate.h"
#include "resources/commands.h"
#include "resources/texts.h"
#include "shell/actions.h"
#include "shell/shellstate.h"
#include "ui/controls.h"
#include "ui/menustate.h"
#include "ui/messages.h"
#include "ui/picture.h"
#include "ui/refresh.h"
#include "ui/uistate.h"
#include "views/drawing.h"
#include "views/facepick.h"
#include "views/pointselect.h"

#include <algorithm>
#include <initializer_list>

namespace kestrix {
namespace {

void showControls(std::initializer_list<int> ids, bool shown)
{
    for (int id : ids)
        ws::ShowControl(id, shown);
}

// Stored positions have y and z exchanged against model points: (10, 20, 30) is stored as (10, 30,
// 20).
StoredTriple stored(ModelPoint p)
{
    return {p.x, p.z, p.y};
}

StoredDoubles storedDoubles(ModelPoint p)
{
    return {static_cast<double>(p.x), static_cast<double>(p.z), static_cast<double>(p.y)};
}

// A mapping pick that ends (placed or cancelled) gives back the figure and the selection
// mode it took; a cancelled origin pick too, or the user's selection would stay changed.
bool mappingPickEnded(int16_t mode)
{
    // The modes of a pick still under way are in the list because cancelButton sends the dialog's
    // command without changing PickMode.
    return mode == PICK_MAPPING_ORIGIN_PLACED || mode == PICK_MAPPING_PLACED ||
           mode == PICK_MAPPING_FACE || mode == PICK_MAPPING_PLACE || mode == PICK_MAPPING_ORIGIN;
}

int lightIndex()
{
    return std::clamp<int>(ui.flags.lightPickIndex, 0, LIGHT_COUNT - 1);
}

int mappingEntry()
{
    return std::clamp<int>(ui.flags.mappingIndex, 0, MAPPING_COUNT - 1);
}

// The mapping pick starts on the figure of the working entry.
void startMappingPick()
{
    ui.flags.savedSingleSelect = model.store.singleSelect;
    model.store.singleSelect = 1;
    ui.flags.pickedFace = 0;
    model.store.undoFigure = model.store.currentFigure;
    model.store.currentFigure = static_cast<int16_t>(
        std::clamp<int>(ui.workingMapping[mappingEntry()].figure, 0, MAX_FIGURES - 1));
    ui.flags.faceCount = countFaces(model.store);
    if (model.PickMode == PICK_MAPPING_FACE) {
        highlightFace(ui.flags.pickedFace, FaceStage::Start);
        ws::ShowControl(CONTROL_STATUS, false);
        showControls({BUTTON_UP, BUTTON_DOWN}, true);
    } else {
        // The whole mapping's rubber band starts at the figure's centre; a figure without
        // points has none (0 / 0), and the band starts at the origin.
        const FigureCentre centre =
            ComputeFigureCentre(model.store.figures[model.store.currentFigure]);
        model.anchorPoint = {saturateToInt16(centre.x), saturateToInt16(centre.y),
                             saturateToInt16(centre.z)};
    }
    showControls({BUTTON_OK, BUTTON_CANCEL}, true);
    lockMenus();
    refreshAllViews();
}

}  // namespace

void refreshCamera()
{
    // A pending orbit turn is the perspective view's to apply at its next repaint.
    const OrbitCheck check = updateCamera(0, 0);
    // updateCamera only reports what went wrong; the beep and the message are given here, before
    // the repaint.
    if (check.beep)
        ws::MessageBeep(0);
    if (check.showMessage)
        showMessage(texts::kOrbitDistanceChanged);
    ws::InvalidateRect(ws::Window::Perspective, true);
    ws::UpdateWindow(ws::Window::Perspective);
}

void lightSetting()
{
    dropPicture();
    if (model.PickMode == PICK_LIGHT_DONE) {
        const int light = lightIndex();
        shell.working.lights.position[light] = stored(model.anchorPoint);
        shell.working.lights.target[light] = stored(model.cursorPoint);
        // The pick is over: its buttons go and the menus come back.
        showControls({BUTTON_OK, BUTTON_CANCEL}, false);
        unlockMenus();
    } else if (model.PickMode == PICK_LIGHT_WAIT || model.PickMode == PICK_LIGHT_DRAG) {
        // A pick given up: the dialog comes back with what was edited in it before the pick.
        showControls({BUTTON_OK, BUTTON_CANCEL}, false);
        unlockMenus();
        refreshAllViews();
    } else {
        shell.working.lights = model.scene.lights;
    }
    model.PickMode = 0;
    DLGBOXPROC_LIGHT proc(shell.working.lights, ui.flags.lightPickIndex);
    const int result = runDialog("D_LIGHT", proc);
    if (result < 0) {
        showMessage(texts::kDialogStartError);
        return;
    }
    if (result == 1) {
        model.AppMode = 0;
        model.EditMode = 0;
        model.scene.lights = shell.working.lights;
    } else if (result == DIALOG_PICK) {
        model.PickMode = PICK_LIGHT_WAIT;
    }
}

namespace {

// True when every point of every figure lies nearer the eye than the look-at point: the
// perspective view and the render cut away all of them.
bool lookAtCutsAwayEverything(ModelPoint eye, ModelPoint lookAt)
{
    bool any = false;
    for (const Figure& figure : model.store.figures) {
        if (figure.kind == FIGURE_EMPTY)
            continue;
        const int last = std::clamp<int>(figure.lastIndex, -1, MAX_ENTRIES - 1);
        for (int i = 0; i <= last && figure.x[i] != END_MARK; ++i) {
            if (figure.x[i] == ROW_MARK)
                continue;
            any = true;
            const auto distance2 = [&](ModelPoint q) {
                const double dx = double(figure.x[i]) - q.x;
                const double dy = double(figure.y[i]) - q.y;
                const double dz = double(figure.z[i]) - q.z;
                return dx * dx + dy * dy + dz * dz;
            };
            if (distance2(lookAt) <= distance2(eye))
                return false;
        }
    }
    return any;
}

}  // namespace

void viewpointPicked()
{
    if (model.PickMode != PICK_VIEWPOINT_DONE)
        return;
    if (lookAtCutsAwayEverything(model.anchorPoint, model.cursorPoint)) {
        // The viewpoint stays as it was: nothing would be left to see or to render.
        showMessage(texts::kLookAtCutsAway);
        model.PickMode = 0;
        showControls({BUTTON_OK, BUTTON_CANCEL}, false);
        unlockMenus();
        refreshAllViews();
        return;
    }
    model.scene.viewPoint.eye = storedDoubles(model.anchorPoint);
    model.scene.viewPoint.lookAt = storedDoubles(model.cursorPoint);
    refreshCamera();
    model.PickMode = 0;
    showControls({BUTTON_OK, BUTTON_CANCEL}, false);
    unlockMenus();
    refreshAllViews();
}

void mappingSetting()
{
    if (mappingPickEnded(model.PickMode)) {
        model.store.currentFigure = model.store.undoFigure;
        model.store.singleSelect = ui.flags.savedSingleSelect;
        unlockMenus();
        refreshAllViews();
    } else {
        std::copy(std::begin(model.scene.mapping), std::end(model.scene.mapping),
                  std::begin(ui.workingMapping));
    }
    model.PickMode = 0;
    DLGBOXPROC_MAPPING proc(ui.workingMapping, ui.flags.mappingIndex);
    const int result = runDialog("W_MAPPING", proc);
    if (result == 1) {
        std::copy(std::begin(ui.workingMapping), std::end(ui.workingMapping),
                  std::begin(model.scene.mapping));
        refreshAllViews();
        unlockMenus();
    } else if (result == DIALOG_PICK) {
        startMappingPick();
    } else {
        unlockMenus();
        refreshAllViews();
    }
}

void stepButton(Command button)
{
    if (model.PickMode == PICK_MAPPING_FACE) {
        int16_t& face = ui.flags.pickedFace;
        if (button == Command::ButtonUp)
            face = face == 0 ? ui.flags.faceCount : static_cast<int16_t>(face - 1);
        else
            face = face == ui.flags.faceCount - 1 ? int16_t{0} : static_cast<int16_t>(face + 1);
        highlightFace(face, FaceStage::Step);
    } else if (model.EditMode == EDIT_MOVE_POINT) {
        drawRubberLineInEditingViews(model.sketch.entry(0), model.cursorPoint);
        selectPoint(button, PointStage::Step);
        drawRubberLineInEditingViews(model.sketch.entry(0), model.cursorPoint);
    }
}

void okButton(int32_t)
{
    if (model.PickMode == PICK_MAPPING_FACE) {
        ws::ShowControl(CONTROL_STATUS, true);
        // Cancel stays: the placement can be given up as the face pick can.
        showControls({BUTTON_UP, BUTTON_DOWN, BUTTON_OK}, false);
        setViewsEnabled(0);
        ws::ShowWindow(ws::Window::Mapping, true);
        ws::InvalidateRect(ws::Window::Mapping, true);
        ws::UpdateWindow(ws::Window::Mapping);
        // Its Esc key gives the placement up.
        ws::SetFocus(ws::Window::Mapping);
        model.PickMode = PICK_MAPPING_PLACE;
    } else if (model.PickMode == PICK_MAPPING_ORIGIN || model.PickMode == PICK_MAPPING_PLACE) {
        if (model.PickMode == PICK_MAPPING_ORIGIN) {
            drawRubberLineInEditingViews(model.anchorPoint, model.cursorPoint);
            ui.workingMapping[mappingEntry()].placement = storedDoubles(ui.pointerPoint);
            model.PickMode = PICK_MAPPING_ORIGIN_PLACED;
        } else {
            model.PickMode = PICK_MAPPING_PLACED;
        }
        showControls({BUTTON_OK, BUTTON_CANCEL}, false);
        sendCommand(Command::MappingSetting);
    } else if (model.EditMode == EDIT_MOVE_POINT) {
        showControls({BUTTON_OK, BUTTON_CANCEL}, false);
        ws::ShowControl(CONTROL_STATUS, true);
        showControls({BUTTON_UP, BUTTON_DOWN}, false);
        unlockMenus();
        model.EditMode = 0;
        refreshAllViews();
    } else if (model.AppMode != 0 && model.EditMode == 0) {
        sendCommand(Command::Commit);
    } else if (model.AppMode == 0 && model.EditMode != 0) {
        sendCommand(Command::Execute);
    }
}

void cancelButton(int32_t lParam)
{
    if (model.PickMode == PICK_MAPPING_ORIGIN || model.PickMode == PICK_MAPPING_FACE ||
        model.PickMode == PICK_MAPPING_PLACE) {
        if (model.PickMode == PICK_MAPPING_ORIGIN)
            drawRubberLineInEditingViews(model.anchorPoint, model.cursorPoint);
        if (model.PickMode == PICK_MAPPING_FACE)
            highlightFace(ui.flags.pickedFace, FaceStage::Remove);
        if (model.PickMode == PICK_MAPPING_PLACE) {
            ws::ShowWindow(ws::Window::Mapping, false);
            setViewsEnabled(1);
        }
        ws::ShowControl(CONTROL_STATUS, true);
        showControls({BUTTON_UP, BUTTON_DOWN, BUTTON_OK, BUTTON_CANCEL}, false);
        sendCommand(Command::MappingSetting);
        return;
    }
    switch (ui.flags.currentScreen) {
        case commandId(Command::ScreenTop):
            ui.flags.cancelTarget = ws::Window::Top;
            break;
        case commandId(Command::ScreenFront):
            ui.flags.cancelTarget = ws::Window::Front;
            break;
        case commandId(Command::ScreenSide):
            ui.flags.cancelTarget = ws::Window::Side;
            break;
        default:
            break;
    }
    if (model.EditMode != EDIT_SLICE)
        refreshAllViews();
    // With Ctrl, so the view steps back or cancels: a plain click would enter or execute. With
    // the perspective view alone on the screen the editing view used last takes it, so that
    // cancel works in every layout.
    ws::SendMessage(ui.flags.cancelTarget, ws::WM_RBUTTONDOWN, ws::MK_RBUTTON | ws::MK_CONTROL,
                    lParam);
}

}  // namespace kestrix
