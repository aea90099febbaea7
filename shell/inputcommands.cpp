// The keyboard's own commands: Escape, which gives up whatever waits, and a point typed into
// the strip's field, placed as a right click in a view would place it.

#include "shell/commandset.h"

#include "model/decimal.h"
#include "model/modelstate.h"
#include "model/modes.h"
#include "platform/windowsystem.h"
#include "resources/controlids.h"
#include "resources/texts.h"
#include "ui/menustate.h"
#include "ui/refresh.h"
#include "ui/uistate.h"
#include "views/editview.h"
#include "views/facepick.h"
#include "views/viewstate.h"

#include <sstream>
#include <string>
#include <vector>

namespace kestrix::commands {

namespace {

bool waiting()
{
    return model.AppMode != 0 || model.EditMode != 0 || model.PickMode != 0;
}

// The strip as it is when nothing waits, the menus unlocked and the modes 0.
void endWaiting()
{
    for (int id : {BUTTON_OK, BUTTON_CANCEL, BUTTON_UP, BUTTON_DOWN, CONTROL_VALUE})
        ws::ShowControl(id, false);
    ws::ShowControl(CONTROL_STATUS, true);
    model.AppMode = 0;
    model.EditMode = 0;
    model.PickMode = 0;
    unlockMenus();
    refreshAllViews();
}

// A mapping pick gives the figure and the selection it borrowed back, without its dialog.
void endMappingPick()
{
    if (model.PickMode == PICK_MAPPING_FACE)
        highlightFace(ui.flags.pickedFace, FaceStage::Remove);
    if (model.PickMode == PICK_MAPPING_PLACE) {
        ws::ShowWindow(ws::Window::Mapping, false);
        setViewsEnabled(1);
    }
    model.store.currentFigure = model.store.undoFigure;
    model.store.singleSelect = ui.flags.savedSingleSelect;
    endWaiting();
}

// What a step back changes: while it changes, another step is taken.
struct InputStage {
    int16_t app, edit, pick, points, rows;
    bool operator==(const InputStage&) const = default;
};

InputStage inputStage()
{
    return {model.AppMode, model.EditMode, model.PickMode, model.sketch.sketchCount,
            views.sliceRows};
}

// The editing view the cancel button addresses.
ws::Window cancelView()
{
    const ws::Window focus = ws::GetFocus();
    return focus == ws::Window::Top || focus == ws::Window::Front || focus == ws::Window::Side
               ? focus
               : ui.flags.cancelTarget;
}

// The editing view a typed point goes to, and the plane of two numbers: the focused one, else
// the top view.
ws::Window typingView()
{
    const ws::Window focus = ws::GetFocus();
    return focus == ws::Window::Front || focus == ws::Window::Side ? focus : ws::Window::Top;
}

void refuseTyping(const char* why)
{
    ws::MessageBeep(0);
    ws::SetControlText(CONTROL_STATUS, ws::tr(why));
}

}  // namespace

void cancelOperationCommand()
{
    if (!waiting())
        return;
    switch (model.PickMode) {
        case PICK_MAPPING_FACE:
        case PICK_MAPPING_ORIGIN:
        case PICK_MAPPING_PLACE:
            endMappingPick();
            return;
        case PICK_LIGHT_WAIT:
        case PICK_LIGHT_DRAG:
            // A step back would open the light dialog again.
            endWaiting();
            return;
        default:
            break;
    }
    // Step back as Ctrl and the right button do, as often as it takes: each step takes back a
    // point, a row or the operation itself.
    for (int steps = 0; waiting() && steps < 4 * MAX_ENTRIES; ++steps) {
        const InputStage before = inputStage();
        ws::SendMessage(cancelView(), ws::WM_RBUTTONDOWN, ws::MK_RBUTTON | ws::MK_CONTROL, 0);
        if (inputStage() == before)
            break;
    }
    if (waiting() || menusLocked())
        endWaiting();
}

void enterCoordinatesCommand()
{
    std::istringstream words(ws::GetControlText(CONTROL_COORDINATES));
    std::vector<int> values;
    for (std::string word; words >> word;) {
        int value = 0;
        if (!wholeInteger(word, -32767, 32767, value)) {
            refuseTyping(texts::kCoordinatesRefused);
            return;
        }
        values.push_back(value);
    }
    if (values.size() != 2 && values.size() != 3) {
        refuseTyping(texts::kCoordinatesRefused);
        return;
    }
    if (!takesPoint()) {
        refuseTyping(texts::kCoordinatesUnwanted);
        return;
    }
    const ws::Window view = typingView();
    ModelPoint point{ui.statusCoords.x, ui.statusCoords.y, ui.statusCoords.z};
    const auto v = [&](size_t i) { return static_cast<int16_t>(values[i]); };
    if (values.size() == 3) {
        point = {v(0), v(1), v(2)};
    } else if (view == ws::Window::Top) {
        point.x = v(0);
        point.y = v(1);
    } else if (view == ws::Window::Front) {
        point.x = v(0);
        point.z = v(1);
    } else {
        point.y = v(0);
        point.z = v(1);
    }
    ws::SetControlText(CONTROL_COORDINATES, "");
    placeTypedPoint(view, point);
}

}  // namespace kestrix::commands
