/*
 * Runs the top, front and side editing views through one message handler, which an EditingView
 * record tells which view it serves. Mouse positions become ui.pointerPoint, which followPointer
 * copies to model.cursorPoint while it moves the XOR bands. Right clicks step the shared AppMode,
 * EditMode or PickMode from waiting to taking points and fill the sketch; a finished input goes to
 * the main window as a command. The anchor and cursor points describe the band on screen, so the
 * old band has to be drawn again before either changes. Repaints rebuild the same bands from that
 * state.
 */
#include "views/editview.h"

#include "model/editops.h"
#include "model/modelstate.h"
#include "model/modes.h"
#include "model/polygon.h"
#include "model/scene.h"
#include "platform/surface.h"
#include "resources/commands.h"
#include "ui/controls.h"
#include "ui/hints.h"
#include "ui/menustate.h"
#include "ui/messages.h"
#include "ui/refresh.h"
#include "ui/uistate.h"
#include "views/drawing.h"
#include "views/navigation.h"
#include "views/slice.h"
#include "views/viewcursor.h"
#include "views/viewgeometry.h"
#include "views/viewpick.h"
#include "views/viewstate.h"

#include <algorithm>
#include <memory>

namespace kestrix {

namespace {

// What distinguishes the three views.
struct EditingView {
    ViewKind kind;
    // The two origins are pointers to members of the shared view state, so views that show the
    // same axis move together: scrolling X in the top view changes the originX that the front view
    // uses as well.
    int16_t ViewsState::*horizontalOrigin;
    int16_t ViewsState::*verticalOrigin;
    // Points of a line before it is committed by itself (two less with connect on), and the
    // constant the spline's limit is derived from.
    int lineLimit;
    // This is divided by the creation setting splineData in reachedViewLimit, so it is not itself
    // a number of points.
    int splineLimit;
};

constexpr EditingView kTopView{VIEW_TOP, &ViewsState::originX, &ViewsState::originY, 80, 80};
constexpr EditingView kFrontView{VIEW_FRONT, &ViewsState::originX, &ViewsState::originZ, 126, 126};
constexpr EditingView kSideView{VIEW_SIDE, &ViewsState::originY, &ViewsState::originZ, 126, 126};

constexpr ws::Window kEditingViews[] = {ws::Window::Top, ws::Window::Front, ws::Window::Side};

bool isLineOrSplinePoints()
{
    return model.AppMode == MODE_LINE_POINTS || model.AppMode == MODE_SPLINE_POINTS;
}

// Nothing waits for points: the figures may be chosen in the view.
bool noInputWaiting()
{
    // Shift with the left button starts a selection box only when this holds, so a box cannot
    // begin in the middle of an input. A locked menu counts as a waiting input even when all three
    // modes are 0.
    return model.AppMode == 0 && model.EditMode == 0 && model.PickMode == 0 && !ui.menuLock;
}

bool isScaleOrRotateReady()
{
    return model.EditMode == EDIT_SCALE_READY || model.EditMode == EDIT_ROTATE_READY;
}

void sendToMain(Command id, int32_t lParam)
{
    ws::SendMessage(ws::Window::Main, ws::WM_COMMAND, commandId(id), lParam);
}

void showOkCancel(bool shown)
{
    ws::ShowControl(BUTTON_OK, shown);
    ws::ShowControl(BUTTON_CANCEL, shown);
}

void drawPolygonRubberInEditingViews(ModelPoint centre, ModelPoint corner)
{
    for (ws::Window view : kEditingViews)
        drawPolygonRubber(centre, corner, view);
}

ModelPoint outlinePoint(const OutlinePoint& p)
{
    // Outline coordinates are 32 bits wide and model points 16. Clamping pins a far corner to the
    // edge of the range: 40000 becomes 32767, where a bare cast would wrap it to -25536 on the
    // opposite side.
    const auto limit = [](int32_t v) {
        return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767));
    };
    return {limit(p.x), limit(p.y), limit(p.z)};
}

// ---- Scrolling ---------------------------------------------------------------------------

// The new origin for a scroll code; the vertical bar grows downwards, the model upwards.
int scrolledOrigin(int origin, uint16_t code, int thumb, bool vertical)
{
    // The sign folds both bars into one set of rules. With a half-extent of 230 a page is 23
    // units; page up on the vertical bar has sign -1 and turns origin 100 into 123, while on the
    // horizontal bar it gives 77. A thumb position is absolute, so a vertical thumb at -40 means
    // origin 40.
    const int s = views.viewHalfExtent;
    const int page = static_cast<int>(static_cast<unsigned>(s) / 10U);
    const int sign = vertical ? -1 : 1;
    switch (code) {
        case ws::SB_LINEUP:
            return origin - sign;
        case ws::SB_LINEDOWN:
            return origin + sign;
        case ws::SB_PAGEUP:
            return origin - sign * page;
        case ws::SB_PAGEDOWN:
            return origin + sign * page;
        case ws::SB_TOP:
            return -sign * s;
        case ws::SB_BOTTOM:
            return sign * s;
        case ws::SB_THUMBPOSITION:
        case ws::SB_THUMBTRACK:
            return sign * thumb;
        default:
            return origin;
    }
}

void scroll(ws::Window window, const EditingView& view, uint16_t code, int32_t lParam,
            bool vertical)
{
    // A reference into the shared state, so the assignment further down is what moves the view.
    int16_t& origin = views.*(vertical ? view.verticalOrigin : view.horizontalOrigin);
    // Within this function the views are refreshed at the end of the scroll and not at each step.
    // The end code falls to the default case of scrolledOrigin, which hands the origin back as it
    // was.
    if (code == ws::SB_ENDSCROLL)
        refreshEditingViews();
    const int moved = scrolledOrigin(origin, code, ws::LOWORD_X(lParam), vertical);
    // Limiting the half-extent to 0 ... 30000 keeps the limit from going negative, which
    // std::clamp does not allow for its bounds, and keeps the result within 16 bits. A half-extent
    // of 1000 lets the origin run from -14500 to 14500; one of 30000 pins it to 0.
    const int s = std::clamp<int>(views.viewHalfExtent, 0, 30000);
    const int limit = (30000 - s) / 2;
    origin = static_cast<int16_t>(std::clamp(moved, -limit, limit));
    // The vertical position is stored negated, the inverse of the sign scrolledOrigin applies to
    // the thumb: origin 40 puts the thumb at -40, and reading -40 back gives 40.
    ws::SetScrollPos(window, vertical ? 1 : 0, vertical ? -origin : origin);
    // Closer in than the field-of-view dialog reaches, the bars' ranges follow the origins.
    if (code == ws::SB_ENDSCROLL && views.viewHalfExtent < 230)
        syncScrollBars();
}

// ---- Cursor movement ---------------------------------------------------------------------

// Where the pointer is, buttons held or not, for the hint beside the status line; the third
// coordinate is the one the other views last gave the status line.
void trackPointer(const EditingView& view, int32_t lParam)
{
    const ws::Size client = ws::GetClientSize(windowOfView(view.kind));
    const ViewCoords c = pointerToModel(view.kind, ws::LOWORD_X(lParam), ws::HIWORD_Y(lParam),
                                        client.width, client.height);
    ModelPoint p{ui.statusCoords.x, ui.statusCoords.y, ui.statusCoords.z};
    switch (view.kind) {
        case VIEW_TOP:
            p.x = c.horizontal;
            p.y = c.vertical;
            break;
        case VIEW_FRONT:
            p.x = c.horizontal;
            p.z = c.vertical;
            break;
        default:
            p.y = c.horizontal;
            p.z = c.vertical;
            break;
    }
    // Only the hint's point is set here. ui.pointerPoint and model.cursorPoint stay as they are,
    // so moving the mouse without placing a point leaves the band alone.
    ui.hoverPoint = p;
    ui.pointerShown = true;
}

// The cursor point goes where the pointer point now is, and the bands follow it.
void followPointer()
{
    // With equal points the two XOR drawings below would cancel out, so there is nothing to do.
    if (ui.pointerPoint == model.cursorPoint)
        return;
    if (inRubberModes()) {
        // The first call removes the band at the old cursor point by drawing it again, the second
        // draws it at the new one. That is why cursorPoint is assigned last: changed earlier, the
        // first call would miss the old band and leave it on screen.
        drawRubberLineInEditingViews(model.anchorPoint, model.cursorPoint);
        drawRubberLineInEditingViews(model.anchorPoint, ui.pointerPoint);
    }
    if (model.AppMode == MODE_POLYGON_CORNER) {
        drawPolygonRubberInEditingViews(model.anchorPoint, model.cursorPoint);
        drawPolygonRubberInEditingViews(model.anchorPoint, ui.pointerPoint);
    }
    model.cursorPoint = ui.pointerPoint;
}

void moveCursor(const EditingView& view, int32_t lParam)
{
    // followPointer takes no coordinates and reads ui.pointerPoint, so the position has to go
    // through updateCursor first.
    updateCursor(view.kind, ws::LOWORD_X(lParam), ws::HIWORD_Y(lParam));
    followPointer();
}

// ---- Left button: the sweep's vector starts at the profile's first point ------------------

void startSweep()
{
    // Without a current figure the mode stays EDIT_SWEEP_WAIT and nothing is drawn, so a later
    // press can try again.
    const Figure* figure = currentFigureSlot(model.store);
    if (figure == nullptr)
        return;
    for (int i = 0; i < MAX_SKETCH_POINTS; ++i) {
        // The entry is copied before its mark is tested, so the sketch receives the end mark along
        // with the points. The loop bound stops the copy at the size of the sketch buffer if no
        // mark comes first.
        model.sketch.setEntry(i, figure->entry(i));
        if (figure->x[i] == END_MARK)
            break;
    }
    model.anchorPoint = model.sketch.entry(0);
    model.cursorPoint = ui.pointerPoint;
    drawRubberLineInEditingViews(model.anchorPoint, model.cursorPoint);
    // From this mode on inRubberModes counts the band just drawn as being on screen, and
    // followPointer will remove it at the next move. Setting the mode without drawing the band
    // would make that removal draw a stray line.
    model.EditMode = EDIT_SWEEP_READY;
}

// ---- Right button -------------------------------------------------------------------------

// The first point of a two-click operation, a line, a spline or a pick: the band starts here.
void enterFirstPoint()
{
    model.sketch.sketchCount = 0;
    model.sketch.setEntry(0, ui.pointerPoint);
    model.anchorPoint = ui.pointerPoint;
    model.cursorPoint = ui.pointerPoint;
    // The band has no length yet, but it is drawn so that each later removal in followPointer has
    // a drawing to pair with.
    drawRubberLineInEditingViews(model.anchorPoint, model.cursorPoint);
    showOkCancel(true);
    lockMenus();
    model.sketch.sketchCount = 1;
}

// The cursor becomes the next sketch entry and the band goes on from it. A full sketch
// buffer refuses the point with the beep.
bool enterPoint()
{
    // The count is also the index of the next entry, so it has to lie within the buffer before it
    // is used. A refusal leaves the band, the anchor and the count untouched, and the caller does
    // not go on to commit.
    if (model.sketch.sketchCount < 0 || model.sketch.sketchCount >= MAX_SKETCH_POINTS) {
        ws::MessageBeep(0);
        return false;
    }
    model.sketch.setEntry(model.sketch.sketchCount, model.cursorPoint);
    for (ws::Window view : kEditingViews) {
        // Drawing the dotted band again removes it; the solid line of an entered segment then
        // takes its place. Both use XOR, so the dotted band must go first or its pattern would
        // show through the red line.
        drawRubberLine(model.anchorPoint, model.cursorPoint, view);
        drawEnteredSegment(model.anchorPoint, model.cursorPoint, view);
    }
    // The point just stored becomes the start of the next band, which begins with no length. The
    // count is raised only after this, because it still serves as that point's index here.
    model.anchorPoint = model.sketch.entry(model.sketch.sketchCount);
    drawRubberLineInEditingViews(model.anchorPoint, model.anchorPoint);
    model.cursorPoint = ui.pointerPoint;
    ++model.sketch.sketchCount;
    return true;
}

// A line or spline long enough to fill what a figure takes from this view is committed.
bool reachedViewLimit(const EditingView& view)
{
    // Called after enterPoint has raised the count. In the top view a line is committed at 80
    // points, or at 78 with connect on.
    const bool connect = ui.flags.connectOn != 0;
    if (model.AppMode == MODE_LINE_POINTS)
        return model.sketch.sketchCount >= view.lineLimit - (connect ? 2 : 0);
    // With splineData 5 the top view gives k = 80 / 5 = 16: the spline is committed at 17 points,
    // or at 15 with connect on. The lower bound of 1 prevents a division by zero.
    const int k = view.splineLimit / std::max<int>(model.scene.creation.splineData, 1);
    return connect ? model.sketch.sketchCount + 1 >= k : model.sketch.sketchCount - 1 >= k;
}

// Move point executes only when the point would go somewhere new.
bool movePointWouldMove()
{
    const Figure* figure = currentFigureSlot(model.store);
    // With no figure or an index outside its entries there is no old position to compare with, so
    // the answer is true and the Execute command is still sent.
    if (figure == nullptr || model.pointIndex < 0 || model.pointIndex >= MAX_ENTRIES)
        return true;
    return !(ui.pointerPoint == figure->entry(model.pointIndex));
}

void endPick(int16_t doneMode, Command report, int32_t lParam)
{
    // The mode changes before the report is sent, so whoever handles the command finds the pick
    // already done. Drawing the band once more in between removes it.
    model.PickMode = doneMode;
    drawRubberLineInEditingViews(model.anchorPoint, model.cursorPoint);
    sendToMain(report, lParam);
}

void rightClick(const EditingView& view, int32_t lParam)
{
    // The branches are tried in order and the first match takes the click, so one click advances
    // the input by a single step. A click that matches no branch does nothing.
    if (inStage1TwoClick(model.EditMode) || model.PickMode == PICK_LIGHT_WAIT ||
        model.PickMode == PICK_VIEWPOINT_WAIT) {
        // Adding one relies on each waiting mode being directly followed by the mode that takes
        // the next point; stepBack subtracts one on the same footing. Renumbering the mode
        // constants would break both.
        if (inStage1TwoClick(model.EditMode))
            ++model.EditMode;
        else
            ++model.PickMode;
        enterFirstPoint();
    } else if (model.AppMode == MODE_LINE_WAIT || model.AppMode == MODE_SPLINE_WAIT) {
        ++model.AppMode;
        enterFirstPoint();
    } else if (isScaleOrRotateReady() && model.sketch.sketchCount != 2) {
        // Scale and rotate need a second point before they can run. The first click leaves the
        // count at 1, this one raises it to 2, and a further click no longer matches here and can
        // reach the Execute branch. This test therefore has to stay ahead of that one.
        enterPoint();
    } else if (isLineOrSplinePoints()) {
        // enterPoint runs first because the limit is checked against the count it raises; a point
        // refused by a full buffer does not trigger a commit.
        if (enterPoint() && reachedViewLimit(view))
            sendToMain(Command::Commit, lParam);
    } else if (model.EditMode == EDIT_SLICE) {
        slicePlacePoint();
    } else if (model.AppMode == MODE_POLYGON_CENTRE) {
        // A polygon uses no sketch entries: its centre is the anchor point and its corner the
        // cursor point. Both start at the click, and followPointer then moves the corner.
        model.anchorPoint = ui.pointerPoint;
        model.cursorPoint = ui.pointerPoint;
        drawPolygonRubberInEditingViews(model.anchorPoint, model.cursorPoint);
        model.AppMode = MODE_POLYGON_CORNER;
        showOkCancel(true);
        lockMenus();
    } else if (model.AppMode == MODE_POLYGON_CORNER) {
        sendToMain(Command::Commit, lParam);
    } else if (inStage2TwoClick(model.EditMode) || model.EditMode == EDIT_SWEEP_READY ||
               model.EditMode == EDIT_REVOLVE) {
        sendToMain(Command::Execute, lParam);
    } else if (model.EditMode == EDIT_MOVE_POINT) {
        if (movePointWouldMove())
            sendToMain(Command::Execute, lParam);
    } else if (model.PickMode == PICK_VIEWPOINT_DRAG) {
        endPick(PICK_VIEWPOINT_DONE, Command::ViewpointPicked, lParam);
    } else if (model.PickMode == PICK_LIGHT_DRAG) {
        endPick(PICK_LIGHT_DONE, Command::LightSetting, lParam);
    }
}

// ---- Right button with Ctrl ---------------------------------------------------------------

void stepBack()
{
    const int count = model.sketch.sketchCount;
    // With one point left the input returns to its waiting mode, undoing the increment made in
    // rightClick. The caller must have checked that a point-taking mode is active, since the else
    // branch lowers EditMode without testing it.
    if (count <= 1) {
        if (isLineOrSplinePoints())
            --model.AppMode;
        else
            --model.EditMode;
        model.anchorPoint = model.sketch.entry(0);
    } else {
        // The last entry becomes the free end of the band again and the one before it the anchor.
        // With three entries the band runs from entry 1 to entry 2 and the count drops to 2, so
        // the next click can store that point anew.
        const int last = std::min(count, int{MAX_SKETCH_POINTS}) - 1;
        ui.pointerPoint = model.sketch.entry(last);
        model.cursorPoint = ui.pointerPoint;
        model.anchorPoint = model.sketch.entry(last - 1);
    }
    model.sketch.sketchCount = static_cast<int16_t>(std::max(count - 1, 0));
    refreshEditingViews();
    // No points are left, so the input is back to waiting for its first one: the buttons and the
    // menu lock that enterFirstPoint set up are taken away.
    if (model.sketch.sketchCount == 0) {
        showOkCancel(false);
        unlockMenus();
        updateMenus();
    }
}

void dropPolygonCentre()
{
    // The mode goes back before the refresh, because paint draws the outline for as long as the
    // mode is MODE_POLYGON_CORNER.
    model.AppMode = MODE_POLYGON_CENTRE;
    showOkCancel(false);
    unlockMenus();
    // The outline goes with the centre.
    refreshEditingViews();
}

void cancelInput()
{
    // Giving up a moved point puts the figure back from its backup and swaps the up and down
    // buttons for the status control. This has to happen before EditMode is cleared below, as the
    // test depends on it.
    if (model.EditMode == EDIT_MOVE_POINT) {
        restoreBackupFigure(model.store, model.backupFigure);
        ws::ShowControl(CONTROL_STATUS, true);
        ws::ShowControl(BUTTON_UP, false);
        ws::ShowControl(BUTTON_DOWN, false);
    }
    showOkCancel(false);
    unlockMenus();
    model.AppMode = 0;
    model.EditMode = 0;
    model.PickMode = 0;
    // No band, outline or marker of the cancelled input stays on screen.
    refreshAllViews();
}

void controlRightClick()
{
    if (isLineOrSplinePoints() || inStage2TwoClick(model.EditMode)) {
        // Inputs with several points lose just the latest step; those handled by the last branch
        // are dropped whole.
        stepBack();
    } else if (model.EditMode == EDIT_SLICE) {
        sliceStepBack();
    } else if (model.AppMode == MODE_POLYGON_CORNER) {
        dropPolygonCentre();
    } else if (model.PickMode == PICK_LIGHT_WAIT || model.PickMode == PICK_LIGHT_DRAG) {
        // Like a mapping pick, a light pick given up reopens its dialog as it was.
        sendToMain(Command::LightSetting, 0);
    } else if (model.PickMode == PICK_MAPPING_FACE || model.PickMode == PICK_MAPPING_ORIGIN) {
        // A mapping pick gives its figure and selection back through its own cancel, which
        // reopens the mapping dialog.
        ws::SendMessage(ws::Window::Main, ws::WM_COMMAND, commandId(Command::ButtonCancel), 0);
    } else {
        cancelInput();
    }
}

// ---- Repaint ------------------------------------------------------------------------------

void drawBandInPaint(ws::DC& dc, ViewKind kind, ModelPoint from)
{
    // The far end is the same cursorPoint that followPointer draws to, so the next pointer move
    // removes exactly the band painted here.
    drawRubberSegment(from, model.cursorPoint, dc, rubberPen, kind);
}

void drawPolygonOutlineInPaint(ws::DC& dc, ViewKind kind)
{
    // Same outline and pen as drawPolygonRubber, which later removes by XOR what is painted here;
    // the two have to stay alike.
    const std::vector<OutlinePoint> outline =
        polygonOutline(model.anchorPoint, model.cursorPoint, model.scene.creation.polygonData);
    for (size_t k = 0; k + 1 < outline.size(); ++k)
        drawRubberSegment(outlinePoint(outline[k]), outlinePoint(outline[k + 1]), dc, rubberPen,
                          kind);
}

void paint(ws::Window window, const EditingView& view)
{
    setCursorKind(10);
    {
        // The inner block ends the paint context's life before the cursor is set back to kind 0.
        const std::unique_ptr<ws::DC> dc = ws::BeginPaint(window);
        const ws::Size client = ws::GetClientSize(window);
        const ViewKind kind = view.kind;
        if (ui.flags.gridMenuItem != commandId(Command::GridNone))
            drawGridDots(*dc, client.width, client.height);
        // Figures come before the bands: they overwrite what is under them, while the bands are
        // XORed over what is already there.
        if (model.store.figureCount != 0)
            drawFigures(*dc, kind);
        // Points entered so far and the band from the last one. Sweep and move point draw
        // their one band below.
        const bool entering = isLineOrSplinePoints() || inStage2TwoClick(model.EditMode) ||
                              model.PickMode == PICK_LIGHT_DRAG ||
                              model.PickMode == PICK_VIEWPOINT_DRAG;
        if (entering && model.sketch.sketchCount != 0) {
            // One entry makes no segment; the band alone shows it.
            if (model.sketch.sketchCount > 1)
                drawSketchSegments(*dc, kind);
            drawBandInPaint(*dc, kind, model.anchorPoint);
        }
        // Move point draws its band from sketch entry 0 and puts the point marker there too, so it
        // is kept out of the `entering` test above.
        if (model.EditMode == EDIT_MOVE_POINT) {
            drawBandInPaint(*dc, kind, model.sketch.entry(0));
            drawPointMarkerInPaint(model.sketch.entry(0), *dc, kind);
        }
        if (model.EditMode == EDIT_SWEEP_READY || model.PickMode == PICK_MAPPING_ORIGIN)
            drawBandInPaint(*dc, kind, model.anchorPoint);
        if (model.PickMode == PICK_MAPPING_FACE)
            fillFaceInPaint(*dc, kind);
        if (model.EditMode == EDIT_SLICE)
            drawSliceMarks(*dc, kind);
        if (model.AppMode == MODE_POLYGON_CORNER)
            drawPolygonOutlineInPaint(*dc, kind);
        if (ui.flags.sceneDisplayOn != 0)
            drawSceneObjects(*dc, kind);
        if (ui.flags.viewpointDisplayOn != 0)
            drawViewpointMarkers(*dc, kind);
        if (ui.flags.coordDisplayOn != 0)
            drawCoordinateCross(*dc, kind);
    }
    setCursorKind(0);
}

// ---- Zoom and pan -------------------------------------------------------------------------

// The wheel zooms about the pointer; with Shift it scrolls across, with Ctrl up and down.
void wheel(const EditingView& view, uint16_t wParam, int32_t lParam)
{
    const int notches = ws::WHEEL_NOTCHES(wParam);
    const uint16_t keys = ws::WHEEL_KEYS(wParam);
    // Shift is tested first and wins when both keys are held. A positive notch count pans the way
    // the left arrow does, and with Ctrl the way the up arrow does.
    if ((keys & ws::MK_SHIFT) != 0)
        panByPages(view.kind, false, -notches);
    else if ((keys & ws::MK_CONTROL) != 0)
        panByPages(view.kind, true, notches);
    else
        zoomAt(view.kind, ws::LOWORD_X(lParam), ws::HIWORD_Y(lParam), notches);
}

// Keys of the virtual-key codes: +, - and the page keys zoom about the view's centre, the arrows
// move the view a tenth of its half-extent; Enter presses the OK button while it is shown.
constexpr uint16_t kKeyReturn = 0x0D;
constexpr uint16_t kKeyPageUp = 0x21;
constexpr uint16_t kKeyPageDown = 0x22;
constexpr uint16_t kKeyLeft = 0x25;
constexpr uint16_t kKeyUp = 0x26;
constexpr uint16_t kKeyRight = 0x27;
constexpr uint16_t kKeyDown = 0x28;
constexpr uint16_t kKeyPlus = 0xBB;
constexpr uint16_t kKeyMinus = 0xBD;

void key(const EditingView& view, uint16_t code)
{
    switch (code) {
        case kKeyReturn:
            // While the OK button is hidden there is no input to confirm, and Enter does nothing.
            if (ws::IsControlVisible(BUTTON_OK))
                sendToMain(Command::ButtonOk, 0);
            break;
        case kKeyPlus:
        case kKeyPageUp:
            zoomAtCentre(view.kind, 1);
            break;
        case kKeyMinus:
        case kKeyPageDown:
            zoomAtCentre(view.kind, -1);
            break;
        case kKeyLeft:
            panByPages(view.kind, false, -1);
            break;
        case kKeyRight:
            panByPages(view.kind, false, 1);
            break;
        case kKeyUp:
            panByPages(view.kind, true, 1);
            break;
        case kKeyDown:
            panByPages(view.kind, true, -1);
            break;
        default:
            break;
    }
}

// ---- Focus --------------------------------------------------------------------------------

// Losing and regaining the focus each toggle the band and the polygon outline.
void toggleBandForFocus()
{
    // One XOR drawing per message: losing the focus removes the band and regaining it brings it
    // back. This works only while the two messages come in pairs and the points do not change in
    // between.
    if (inRubberModes() && model.sketch.sketchCount != 0)
        drawRubberLineInEditingViews(model.anchorPoint, model.cursorPoint);
    if (model.AppMode == MODE_POLYGON_CORNER)
        drawPolygonRubberInEditingViews(model.anchorPoint, model.cursorPoint);
}

int32_t editingViewProc(const EditingView& view, ws::Window window, uint16_t message,
                        uint16_t wParam, int32_t lParam)
{
    // A loaded picture in the perspective view blocks sweep starts and right clicks; painting,
    // scrolling, zooming and panning go on.
    const bool pictureShown = ui.flags.perspectiveContent == CONTENT_LOADED_PICTURE;
    switch (message) {
        case ws::WM_PAINT:
            paint(window, view);
            return 0;
        case ws::WM_HSCROLL:
        case ws::WM_VSCROLL:
            scroll(window, view, wParam, lParam, message == ws::WM_VSCROLL);
            return 0;
        case ws::WM_MOUSEMOVE:
            trackPointer(view, lParam);
            writeHintLine();
            if (views.panning && (wParam & ws::MK_MBUTTON) != 0)
                dragPan(view.kind, ws::LOWORD_X(lParam), ws::HIWORD_Y(lParam));
            if (views.boxSelecting) {
                // Returning here keeps the dragged box from moving the model's cursor point as
                // well, since the left button is down in both cases.
                dragBoxSelect(view.kind, ws::LOWORD_X(lParam), ws::HIWORD_Y(lParam));
                return 0;
            }
            // Placing at the pointer, the cursor follows the pointer without a button held.
            if ((wParam & ws::MK_LBUTTON) != 0 || ui.flags.placeAtPointer != 0)
                moveCursor(view, lParam);
            return 0;
        case ws::WM_LBUTTONUP:
            endBoxSelect(view.kind, ws::LOWORD_X(lParam), ws::HIWORD_Y(lParam));
            return 0;
        case ws::WM_MOUSEWHEEL:
            wheel(view, wParam, lParam);
            return 0;
        case ws::WM_MBUTTONDOWN:
            startPan(view.kind, ws::LOWORD_X(lParam), ws::HIWORD_Y(lParam));
            return 0;
        case ws::WM_MBUTTONUP:
            endPan();
            return 0;
        case ws::WM_KEYDOWN:
            key(view, wParam);
            return 0;
        case ws::WM_LBUTTONDOWN:
            // A waiting sweep takes the press even with Shift held; otherwise Shift starts a
            // selection box if no input is waiting.
            if (!pictureShown && model.EditMode == EDIT_SWEEP_WAIT)
                startSweep();
            else if ((wParam & ws::MK_SHIFT) != 0 && noInputWaiting())
                startBoxSelect(view.kind, ws::LOWORD_X(lParam), ws::HIWORD_Y(lParam));
            return 0;
        case ws::WM_RBUTTONDOWN:
            if (pictureShown)
                return 0;
            if ((wParam & ws::MK_CONTROL) != 0) {
                controlRightClick();
            } else {
                // The click's own point, as a drag there would have made it the cursor.
                if (ui.flags.placeAtPointer != 0)
                    moveCursor(view, lParam);
                rightClick(view, lParam);
            }
            // Either kind of click may have changed the mode, so the hint is written again
            // afterwards.
            writeHintLine();
            return 0;
        case ws::WM_KILLFOCUS:
        case ws::WM_SETFOCUS:
            toggleBandForFocus();
            return 0;
        default:
            return 0;
    }
}

}  // namespace

bool inStage1TwoClick(int16_t editMode)
{
    switch (editMode) {
        case EDIT_SPHERE_WAIT:
        case EDIT_CONE_WAIT:
        case EDIT_CYLINDER_WAIT:
        case EDIT_TETRAHEDRON_WAIT:
        case EDIT_HEXAHEDRON_WAIT:
        case EDIT_OCTAHEDRON_WAIT:
        case EDIT_DODECAHEDRON_WAIT:
        case EDIT_ICOSAHEDRON_WAIT:
        case EDIT_MOVE_WAIT:
        case EDIT_COPY_WAIT:
        case EDIT_ROTATE_WAIT:
        case EDIT_SCALE_WAIT:
            return true;
        default:
            return false;
    }
}

bool inStage2TwoClick(int16_t editMode)
{
    // A second-stage mode is one above a waiting mode and has 2 in its low byte, so a waiting mode
    // counts only if its own low byte is 1. A new two-click operation needs numbers that fit this
    // and an entry in inStage1TwoClick.
    return inStage1TwoClick(static_cast<int16_t>(editMode - 1)) && (editMode & 0xFF) == 0x02;
}

bool inRubberModes()
{
    // These are the modes in which a band from the anchor to the cursor point is on screen. The
    // list has to agree with what paint draws, or followPointer would remove a band that is not
    // there. The polygon corner is left out because it has an outline instead.
    return isLineOrSplinePoints() || inStage2TwoClick(model.EditMode) ||
           model.EditMode == EDIT_SWEEP_READY || model.EditMode == EDIT_MOVE_POINT ||
           model.EditMode == EDIT_SLICE || model.PickMode == PICK_LIGHT_DRAG ||
           model.PickMode == PICK_VIEWPOINT_DRAG || model.PickMode == PICK_MAPPING_ORIGIN;
}

bool takesPoint()
{
    // The modes listed here mirror the branches of rightClick and should change with them.
    // EDIT_SWEEP_WAIT is added because placeTypedPoint starts the sweep itself before it clicks.
    if (ui.flags.perspectiveContent == CONTENT_LOADED_PICTURE)
        return false;
    switch (model.AppMode) {
        case MODE_LINE_WAIT:
        case MODE_LINE_POINTS:
        case MODE_SPLINE_WAIT:
        case MODE_SPLINE_POINTS:
        case MODE_POLYGON_CENTRE:
        case MODE_POLYGON_CORNER:
            return true;
        default:
            break;
    }
    switch (model.PickMode) {
        case PICK_LIGHT_WAIT:
        case PICK_LIGHT_DRAG:
        case PICK_VIEWPOINT_WAIT:
        case PICK_VIEWPOINT_DRAG:
            return true;
        default:
            break;
    }
    return inStage1TwoClick(model.EditMode) || inStage2TwoClick(model.EditMode) ||
           model.EditMode == EDIT_SWEEP_WAIT || model.EditMode == EDIT_SWEEP_READY ||
           model.EditMode == EDIT_REVOLVE || model.EditMode == EDIT_SLICE ||
           model.EditMode == EDIT_MOVE_POINT;
}

void placeTypedPoint(ws::Window window, ModelPoint point)
{
    // The view matters here just for the point limit in rightClick: a typed line is committed at
    // 80 points in the top view and at 126 in the other two. A window that is neither front nor
    // side counts as top.
    const EditingView& view = window == ws::Window::Front  ? kFrontView
                              : window == ws::Window::Side ? kSideView
                                                           : kTopView;
    // The sweep's vector starts at the profile's first point as a press of the left button
    // starts it.
    if (model.EditMode == EDIT_SWEEP_WAIT)
        startSweep();
    // The same order as a real click: the pointer point is set, the band follows it, then the
    // click uses it. A sweep started just above is therefore executed by this one point.
    updateCursorTo(point);
    followPointer();
    rightClick(view, 0);
    writeHintLine();
}

void installEditingViewProcs()
{
    ws::SetWindowProc(ws::Window::Top, TOPWNDPROC);
    ws::SetWindowProc(ws::Window::Front, FRONTWNDPROC);
    ws::SetWindowProc(ws::Window::Side, SIDEWNDPROC);
}

void drawPolygonRubber(ModelPoint centre, ModelPoint corner, ws::Window window)
{
    // The outline is worked out afresh at each call, so a second call removes it only if centre,
    // corner and polygonData are the same as in the first. Fewer than two outline points draw
    // nothing.
    const std::vector<OutlinePoint> outline =
        polygonOutline(centre, corner, model.scene.creation.polygonData);
    for (size_t k = 0; k + 1 < outline.size(); ++k)
        drawRubberLine(outlinePoint(outline[k]), outlinePoint(outline[k + 1]), window);
}

// A window procedure has no parameter for the view record, so each window gets a thin function of
// its own that adds it.
int32_t TOPWNDPROC(ws::Window window, uint16_t message, uint16_t wParam, int32_t lParam)
{
    return editingViewProc(kTopView, window, message, wParam, lParam);
}

int32_t FRONTWNDPROC(ws::Window window, uint16_t message, uint16_t wParam, int32_t lParam)
{
    return editingViewProc(kFrontView, window, message, wParam, lParam);
}

int32_t SIDEWNDPROC(ws::Window window, uint16_t message, uint16_t wParam, int32_t lParam)
{
    return editingViewProc(kSideView, window, message, wParam, lParam);
}

}  // namespace kestrix
