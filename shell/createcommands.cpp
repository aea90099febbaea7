#include "shell/commandset.h"

#include "dialogs/dialogs.h"
#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/modes.h"
#include "model/polygon.h"
#include "model/scene.h"
#include "model/spline.h"
#include "platform/windowsystem.h"
#include "resources/commands.h"
#include "resources/texts.h"
#include "shell/actions.h"
#include "shell/shellstate.h"
#include "ui/menustate.h"
#include "ui/messages.h"
#include "ui/refresh.h"
#include "ui/uistate.h"
#include "views/drawing.h"

#include <algorithm>

namespace kestrix::commands {

void startCreation(Command command, int16_t mode)
{
    if (command == Command::Line && currentKind(model.store) != FIGURE_EMPTY)
        model.store.currentFigure = findFreeSlot(model.store, model.store.currentFigure);
    model.AppMode = mode;
    model.EditMode = 0;
    model.PickMode = 0;
    model.store.singleSelect = 1;
    forgetUndo(model.store);
    dropPicture();
}

void splineCommand()
{
    if (runOneValue(texts::kSplineDataCaption, creation().splineData, 2, 10) != 1)
        return;
    // Kept within the dialog's range: a larger step count makes curves longer than a figure.
    creation().splineData = clampValue(shell.dialogParams.value1, 2, 10);
    startCreation(Command::Spline, MODE_SPLINE_WAIT);
}

void polygonCommand()
{
    if (runOneValue(texts::kPolygonDataCaption, creation().polygonData, 3, 32) != 1)
        return;
    creation().polygonData = clampValue(shell.dialogParams.value1, 3, 32);
    startCreation(Command::Polygon, MODE_POLYGON_CENTRE);
}

// After a slot search for a spline or polygon: false (with caution -1) when none is free.
bool takeFreeSlot()
{
    model.store.currentFigure = slotForNewFigure(model.store);
    if (model.store.currentFigure < 0) {
        cautionMessage(-1);
        return false;
    }
    return true;
}

// A figure was stored by a commit: it counts, and no earlier UNDO may bring back a slot the
// new figure now holds.
void figureStored(int16_t lastIndex)
{
    Figure& figure = model.store.figures[model.store.currentFigure];
    figure.kind = FIGURE_PROFILE;
    figure.lastIndex = lastIndex;
    ++model.store.figureCount;
    forgetUndo(model.store);
}

// The tail of every commit.
void commitTail(bool cautionAtLimit)
{
    hideOkCancel();
    if (cautionAtLimit && model.store.figureCount == MAX_FIGURES)
        cautionMessage(2);
    unlockMenus();
    refreshAllViews();
}

// The rubber polygon of (anchorPoint, cursorPoint), drawn again in XOR, goes.
void erasePolygonRubber()
{
    const auto outline =
        polygonOutline(model.anchorPoint, model.cursorPoint, creation().polygonData);
    const auto point = [](const OutlinePoint& p) {
        return ModelPoint{clampValue(p.x, -32768, 32767), clampValue(p.y, -32768, 32767),
                          clampValue(p.z, -32768, 32767)};
    };
    for (ws::Window view : {ws::Window::Top, ws::Window::Front, ws::Window::Side}) {
        for (size_t k = 0; k + 1 < outline.size(); ++k)
            drawRubberLine(point(outline[k]), point(outline[k + 1]), view);
    }
}

void commitLine()
{
    drawRubberLineInEditingViews(model.anchorPoint, model.cursorPoint);
    const int16_t before = model.store.figureCount;
    commitProfile(model, ui.flags.connectOn == 1);
    if (model.store.figureCount == before) {
        // No free slot: caution -1 has ended the mode, so nothing waits for OK any more.
        hideOkCancel();
        unlockMenus();
        return;
    }
    forgetUndo(model.store);
    model.AppMode = MODE_LINE_WAIT;
    commitTail(false);  // commitProfile has shown the limit caution itself
}

void commitSpline()
{
    drawRubberLineInEditingViews(model.anchorPoint, model.cursorPoint);
    const int16_t before = model.store.currentFigure;
    if (!takeFreeSlot()) {
        commitTail(true);
        return;
    }
    Figure& figure = model.store.figures[model.store.currentFigure];
    const int count = std::clamp<int>(model.sketch.sketchCount, 0, MAX_SKETCH_POINTS);
    for (int i = 0; i < count; ++i)
        figure.setEntry(i, model.sketch.entry(i));
    model.sketch.sketchCount = static_cast<int16_t>(count);
    removeRepeatedPoints(model.store, model.sketch, model.store.currentFigure);
    const bool built = ui.flags.connectOn == 1
                           ? buildClosedSpline(model.store, model.sketch, model.scene.creation)
                           : buildOpenSpline(model.store, model.sketch, model.scene.creation);
    if (built) {
        const int points = std::clamp<int>(model.sketch.sketchCount, 0, MAX_ENTRIES - 1);
        figure.setMarker(points, END_MARK);
        figureStored(static_cast<int16_t>(points));
        soundCue(0);
    } else {
        model.store.currentFigure = before;  // nothing was stored in the slot the search found
    }
    model.AppMode = MODE_SPLINE_WAIT;
    model.sketch.sketchCount = 0;
    commitTail(true);
}

void commitPolygon()
{
    erasePolygonRubber();
    model.store.undoFigure = model.store.currentFigure;
    if (!takeFreeSlot()) {
        model.sketch.sketchCount = 0;
        commitTail(true);
        return;
    }
    if (model.anchorPoint == model.cursorPoint) {
        model.store.currentFigure = model.store.undoFigure;
        cautionMessage(1);
    } else if (storePolygon(model.store, model.anchorPoint, model.cursorPoint,
                            model.scene.creation.polygonData)) {
        figureStored(static_cast<int16_t>(creation().polygonData + 1));
        soundCue(0);
    } else {
        model.store.currentFigure = model.store.undoFigure;  // refused: the found slot stays free
    }
    model.AppMode = MODE_POLYGON_CENTRE;
    model.sketch.sketchCount = 0;
    commitTail(true);
}

void commit()
{
    switch (model.AppMode) {
        case MODE_LINE_POINTS:
            commitLine();
            break;
        case MODE_SPLINE_POINTS:
            commitSpline();
            break;
        case MODE_POLYGON_CORNER:
            commitPolygon();
            break;
        default:
            commitTail(true);
            break;
    }
}

}  // namespace kestrix::commands
