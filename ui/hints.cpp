/*
 * Fills the two fields beside the status line. writeHintLine is the entry point: it writes the
 * selection count, then takes the waiting step's text from modeHint and, when there is none, falls
 * back to the last command's notice, the last render's count or the pointer position, in that
 * order. modeHint reads the mode fields of the model and passes the first one that is set to its
 * own lookup, where an empty string means that nothing is awaited. Nothing here changes the model
 * or the UI state.
 */
#include "ui/hints.h"

#include "model/modelstate.h"
#include "model/modes.h"
#include "platform/windowsystem.h"
#include "resources/controlids.h"
#include "resources/texts.h"
#include "ui/uistate.h"

#include <cstdio>

namespace kestrix {

namespace {

// The hints are formatted and joined here, so each piece is taken in the user's language.
std::string formatted(const char* format, int a, int b)
{
    // snprintf cuts a longer translation to 95 bytes and a terminator instead of overrunning the
    // buffer.
    char text[96];
    std::snprintf(text, sizeof text, ws::tr(format).c_str(), a, b);
    return text;
}

// For steps that a Ctrl+right click can take back; steps with nothing to take back use the plain
// text.
std::string withStepBack(const char* text)
{
    return ws::tr(text) + ws::tr(texts::kStepBack);
}

// sized is false while the base point is awaited and true once the size is; only then is there a
// step to go back to. solid indexes kSolidNames and must be 0 to 7.
std::string solidHint(int solid, bool sized)
{
    char text[128];
    std::snprintf(text, sizeof text,
                  ws::tr(sized ? texts::kHintSolidSize : texts::kHintSolidStart).c_str(),
                  ws::tr(texts::kSolidNames[solid]).c_str());
    return sized ? text + ws::tr(texts::kStepBack) : std::string(text);
}

std::string appModeHint(int16_t mode)
{
    switch (mode) {
        case MODE_LINE_WAIT:
            return ws::tr(texts::kHintLineStart);
        case MODE_LINE_POINTS:
            return withStepBack(texts::kHintLinePoints);
        case MODE_SPLINE_WAIT:
            return ws::tr(texts::kHintSplineStart);
        case MODE_SPLINE_POINTS:
            return withStepBack(texts::kHintSplinePoints);
        case MODE_POLYGON_CENTRE:
            return ws::tr(texts::kHintPolygonCentre);
        case MODE_POLYGON_CORNER:
            return withStepBack(texts::kHintPolygonCorner);
        default:
            return {};
    }
}

std::string editModeHint(int16_t mode, int points)
{
    // The ready-made solids by the high byte of their modes, in the order of their names.
    constexpr int kSolidOperations[8] = {0x35, 0x36, 0x37, 0x38, 0x39, 0x40, 0x41, 0x42};
    // The high byte names the solid and the low byte the step: 0x3702 gives 0x37, so index 2, and
    // 0x02 asks for the size hint. The codes jump from 0x39 to 0x40, so the index is searched for,
    // not computed by subtraction. Other low bytes fall through to the switch below.
    for (int solid = 0; solid < 8; ++solid) {
        if ((mode >> 8) == kSolidOperations[solid] &&
            ((mode & 0xFF) == 0x01 || (mode & 0xFF) == 0x02))
            return solidHint(solid, (mode & 0xFF) == 0x02);
    }
    switch (mode) {
        case EDIT_SWEEP_WAIT:
            return ws::tr(texts::kHintSweepStart);
        case EDIT_SWEEP_READY:
            return ws::tr(texts::kHintSweepEnd);
        case EDIT_REVOLVE:
            return ws::tr(texts::kHintRevolve);
        case EDIT_SLICE:
            return withStepBack(texts::kHintSlice);
        case EDIT_MOVE_WAIT:
            return ws::tr(texts::kHintMoveFrom);
        case EDIT_MOVE_READY:
            return withStepBack(texts::kHintMoveTo);
        case EDIT_MOVE_POINT:
            return ws::tr(texts::kHintMovePoint);
        case EDIT_COPY_WAIT:
            return ws::tr(texts::kHintCopyFrom);
        case EDIT_COPY_READY:
            return withStepBack(texts::kHintCopyTo);
        case EDIT_ROTATE_WAIT:
            return ws::tr(texts::kHintRotateStart);
        case EDIT_ROTATE_READY:
            // One mode covers two clicks: with 0 or 1 sketch points the centre is still asked for,
            // from 2 on the target.
            return withStepBack(points < 2 ? texts::kHintRotateCentre : texts::kHintRotateTo);
        case EDIT_SCALE_WAIT:
            return ws::tr(texts::kHintScaleCentre);
        case EDIT_SCALE_READY:
            return withStepBack(points < 2 ? texts::kHintScaleFrom : texts::kHintScaleTo);
        default:
            return {};
    }
}

std::string pickModeHint(int16_t mode)
{
    switch (mode) {
        case PICK_LIGHT_WAIT:
            return ws::tr(texts::kHintLightPosition);
        case PICK_LIGHT_DRAG:
            return withStepBack(texts::kHintLightTarget);
        case PICK_VIEWPOINT_WAIT:
            return ws::tr(texts::kHintEye);
        case PICK_VIEWPOINT_DRAG:
            return withStepBack(texts::kHintLookAt);
        case PICK_MAPPING_FACE:
            return ws::tr(texts::kHintMappingFace);
        case PICK_MAPPING_ORIGIN:
            return ws::tr(texts::kHintMappingOrigin);
        case PICK_MAPPING_PLACE:
            return ws::tr(texts::kHintMappingPlace);
        default:
            return {};
    }
}

// Counts the occupied slots themselves and does not rely on figureCount.
int figuresInUse()
{
    int used = 0;
    for (const Figure& f : model.store.figures)
        used += f.kind != FIGURE_EMPTY ? 1 : 0;
    return used;
}

// Tests the kind as well as isTarget, so an empty slot is not counted and the result cannot exceed
// figuresInUse.
int figuresTaken()
{
    int taken = 0;
    for (int f = 0; f < MAX_FIGURES; ++f)
        taken += isTarget(model.store, f) && model.store.figures[f].kind != FIGURE_EMPTY ? 1 : 0;
    return taken;
}

}  // namespace

std::string modeHint()
{
    // The first nonzero mode decides alone: if its lookup has no text the result is empty, and the
    // later modes are not tried.
    if (model.AppMode != 0)
        return appModeHint(model.AppMode);
    if (model.EditMode != 0)
        return editModeHint(model.EditMode, model.sketch.sketchCount);
    return pickModeHint(model.PickMode);
}

std::string selectionText()
{
    return formatted(texts::kSelectionFormat, figuresTaken(), figuresInUse());
}

void writeHintLine()
{
    ws::SetControlText(CONTROL_SELECTION, selectionText());
    std::string hint = modeHint();
    // A waiting step hides the notice, and a notice in turn hides both fallbacks below, since each
    // requires an empty hint.
    if (hint.empty())
        hint = ui.notice;
    const bool rendered = ui.flags.perspectiveContent == CONTENT_RENDER_STARTED ||
                          ui.flags.perspectiveContent == CONTENT_RENDER_FINISHED;
    // Speaks up only when the render left figures out: 3 of 13 is reported, while 13 of 13 goes on
    // to the pointer position. The test against 0 excludes the -1 that stands for no render yet.
    if (hint.empty() && rendered && ui.renderedFigures >= 0 &&
        ui.renderedFigures < ui.figuresAtRender) {
        hint = formatted(texts::kRenderedFormat, ui.renderedFigures, ui.figuresAtRender);
    } else if (hint.empty() && ui.pointerShown && ui.flags.placeAtPointer == 0) {
        // Reached with no step, no notice and no partial render to report; the position is left
        // out while placeAtPointer is on.
        char text[96];
        std::snprintf(text, sizeof text, ws::tr(texts::kPointerFormat).c_str(), ui.hoverPoint.x,
                      ui.hoverPoint.y, ui.hoverPoint.z);
        hint = text;
    }
    // Written even when empty, so that an outdated hint is cleared.
    ws::SetControlText(CONTROL_HINT, hint);
}

}  // namespace kestrix
