/*
 * Extends a profile into a surface, row by row, by placing a new position for each point of the
 * last row. The sketch collects the row in progress, sketchCount says how many of its points are
 * placed, views.sliceRows counts the rows added to the profile, and anchorPoint is the point being
 * moved next. slicePlacePoint fills the sketch and hands a full row to appendSliceRow;
 * sliceStepBack undoes this point by point. Markers and rubber lines are removed by drawing them
 * again, so this must happen before the anchor changes.
 */
#include "views/slice.h"

#include "model/capacity.h"
#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/modes.h"
#include "platform/windowsystem.h"
#include "ui/controls.h"
#include "ui/menustate.h"
#include "ui/refresh.h"
#include "views/drawing.h"

namespace kestrix {

namespace {

constexpr int kButtons[] = {BUTTON_UP, BUTTON_DOWN, BUTTON_OK, BUTTON_CANCEL};

// Entry k of row r in the figure: rows after the first start one entry later, after the
// row marker.
int rowEntry(int r, int k, int length)
{
    // The single row marker follows row 0. With length 4, row 0 is at 0 to 3, the marker at 4, row
    // 1 at 5 to 8 and row 2 at 9 to 12.
    return r * length + k + (r > 0 ? 1 : 0);
}

// The point whose new position is placed next: point sketchCount of the last row.
ModelPoint nextAnchor(const Figure& figure, int length)
{
    const int index = rowEntry(views.sliceRows, model.sketch.sketchCount, length);
    return index >= 0 && index < MAX_ENTRIES ? figure.entry(index) : model.anchorPoint;
}

// True when one more row of `length` points after `rows` rows fits into the figure and the
// sketch buffer.
bool rowFits(int rows, int length)
{
    // The second sum is the lastIndex that appendSliceRow will set: length 4 and no added rows
    // give 10.
    return length <= MAX_SKETCH_POINTS && (rows + 2) * length + 2 <= MAX_LAST_INDEX;
}

}  // namespace

int sliceRowLength()
{
    const Figure* figure = currentFigureSlot(model.store);
    if (figure == nullptr)
        return 0;
    int length = 0;
    // Either marker ends the first row, so the length is the same before and after rows are added.
    while (length < MAX_ENTRIES && figure->x[length] != END_MARK && figure->x[length] != ROW_MARK)
        ++length;
    return length;
}

bool sliceProfileClosed()
{
    const Figure* figure = currentFigureSlot(model.store);
    const int length = sliceRowLength();
    // A single point would equal itself, hence the minimum of two.
    return figure != nullptr && length >= 2 && figure->entry(0) == figure->entry(length - 1);
}

void slicePlacePoint()
{
    Figure* figure = currentFigureSlot(model.store);
    const int length = sliceRowLength();
    if (figure == nullptr || length == 0)
        return;
    // Refusals come before any drawing, so the marks on the screen stay as they are.
    if (!rowFits(views.sliceRows, length) || model.sketch.sketchCount < 0 ||
        model.sketch.sketchCount >= length) {
        showRefusal(Refusal::TooLong);
        return;
    }
    if (!isStorable(model.cursorPoint.x, model.cursorPoint.y, model.cursorPoint.z)) {
        showRefusal(Refusal::OutOfRange);
        return;
    }

    drawRubberLineInEditingViews(model.anchorPoint, model.cursorPoint);
    drawPointMarker(model.anchorPoint);
    model.sketch.setEntry(model.sketch.sketchCount, model.cursorPoint);
    ++model.sketch.sketchCount;

    const bool closed = sliceProfileClosed();
    // In a closed profile of 5 entries the last repeats the first, so the row is full after 4
    // placed points and the fifth is copied from the first.
    if (closed && model.sketch.sketchCount == length - 1) {
        model.sketch.setEntry(length - 1, model.sketch.entry(0));
        appendSliceRow();
        // Raised after appendSliceRow, which works out the new row's place from the old count.
        ++views.sliceRows;
        model.sketch.sketchCount = 0;
    } else if (model.sketch.sketchCount >= length) {
        appendSliceRow();
        ++views.sliceRows;
        model.sketch.sketchCount = 0;
    } else {
        drawPointMarker(model.cursorPoint);
    }

    model.anchorPoint = nextAnchor(*figure, length);
    if (model.sketch.sketchCount != 0) {
        drawPointMarker(model.anchorPoint);
        drawRubberLineInEditingViews(model.anchorPoint, model.cursorPoint);
    }
}

void appendSliceRow()
{
    Figure* figure = currentFigureSlot(model.store);
    const int length = sliceRowLength();
    if (figure == nullptr || length == 0 || !rowFits(views.sliceRows, length))
        return;
    figure->setMarker(length, ROW_MARK);
    // With length 4 and one added row this is 9, where the old end marker stood; the new one goes
    // to 13 and lastIndex becomes 14.
    const int first = views.sliceRows * length + length + 1;
    for (int j = 0; j < length; ++j)
        figure->setEntry(first + j, model.sketch.entry(j));
    figure->setMarker(first + length, END_MARK);
    figure->lastIndex = static_cast<int16_t>(first + length + 1);
    figure->kind = FIGURE_SURFACE;
    refreshAllViews();
}

void sliceStepBack()
{
    Figure* figure = currentFigureSlot(model.store);
    const int length = sliceRowLength();
    if (figure == nullptr)
        return;

    drawPointMarker(model.anchorPoint);
    drawRubberLineInEditingViews(model.anchorPoint, model.cursorPoint);

    // A point of the row being placed.
    if (model.sketch.sketchCount > 0 && length > 0) {
        --model.sketch.sketchCount;
        // Removes the marker that slicePlacePoint drew when this point was placed.
        drawPointMarker(model.sketch.entry(model.sketch.sketchCount));
        model.anchorPoint = nextAnchor(*figure, length);
        drawPointMarker(model.anchorPoint);
        drawRubberLineInEditingViews(model.anchorPoint, model.cursorPoint);
        return;
    }

    // The last row added: it goes back into the sketch without its last placed point.
    const bool rowInFigure = (views.sliceRows + 1) * length + 1 <= MAX_LAST_INDEX;
    if (views.sliceRows > 0 && length > 0 && length <= MAX_SKETCH_POINTS && rowInFigure) {
        const int r = views.sliceRows;
        // The entry that becomes the end marker: the row marker when one row was added, otherwise
        // the first point of the last row. With length 4 and two rows that is entry 9, so its
        // point must be read into the sketch before the marker overwrites it.
        const int endEntry = r == 1 ? length : r * length + 1;
        if (r > 1)
            model.sketch.setEntry(0, figure->entry(endEntry));
        const int firstBack = r > 1 ? 1 : 0;
        for (int j = firstBack; j < length; ++j)
            model.sketch.setEntry(j, figure->entry(endEntry + 1 + j - firstBack));
        figure->setMarker(endEntry, END_MARK);
        if (r == 1) {
            figure->lastIndex = static_cast<int16_t>(length);
            figure->kind = FIGURE_PROFILE;
        } else {
            figure->lastIndex = static_cast<int16_t>(r * length + 2);
        }
        // In a closed row the last entry is a copy, so the last placed point is one earlier:
        // length 5 leaves 3 points placed, while an open row of 4 also leaves 3.
        model.sketch.sketchCount =
            static_cast<int16_t>(sliceProfileClosed() ? length - 2 : length - 1);
        views.sliceRows = static_cast<int16_t>(r - 1);
        // nextAnchor reads sketchCount and sliceRows, so both must be set first.
        model.anchorPoint = nextAnchor(*figure, length);
        refreshAllViews();
        return;
    }

    // Nothing left to take back: the slice ends and the figure stays a profile.
    ws::ShowControl(CONTROL_STATUS, true);
    ws::ShowControl(CONTROL_VALUE, false);
    for (int id : kButtons)
        ws::ShowControl(id, false);
    model.EditMode = 0;
    figure->kind = FIGURE_PROFILE;
    unlockMenus();
    refreshAllViews();
}

// Draws the marks that the current state implies, so that the next toggle in slicePlacePoint or
// sliceStepBack finds them there to remove.
void drawSliceMarks(ws::DC& dc, ViewKind kind)
{
    for (int i = 0; i < model.sketch.sketchCount && i < MAX_SKETCH_POINTS; ++i)
        drawPointMarkerInPaint(model.sketch.entry(i), dc, kind);
    drawPointMarkerInPaint(model.anchorPoint, dc, kind);
    drawRubberSegment(model.anchorPoint, model.cursorPoint, dc, rubberPen, kind);
}

}  // namespace kestrix
