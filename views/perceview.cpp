#include "views/perceview.h"

#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/modes.h"
#include "platform/surface.h"
#include "resources/commands.h"
#include "resources/texts.h"
#include "ui/messages.h"
#include "ui/picture.h"
#include "ui/refresh.h"
#include "ui/uistate.h"
#include "views/drawing.h"
#include "views/livepreview.h"
#include "views/perspectiverender.h"
#include "views/viewstate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace kestrix {

namespace {

constexpr uint16_t kEnterKey = 13;
constexpr int16_t kOrbitLimit = 180;

void selectionOutline(ws::DC& dc, int left, int top, int right, int bottom)
{
    dc.SetROP2(ws::R2_XORPEN);
    dc.SelectPen(rubberPen);
    dc.SelectBrush(blackBrush);
    dc.Rectangle(left, top, right, bottom);
    dc.SetROP2(ws::R2_COPYPEN);
}

void setCaption(const char* format, int width, int height)
{
    char caption[64];
    std::snprintf(caption, sizeof caption, ws::tr(format).c_str(), width, height);
    ws::SetWindowText(ws::Window::Perspective, caption);
}

// ---- Repaint -----------------------------------------------------------------------------

// Applies a turn the scroll bars left pending; true when one was applied.
bool applyPendingOrbit()
{
    if ((views.orbitH == 0 && views.orbitV == 0) || views.orbitPending != 1)
        return false;
    const OrbitCheck check = updateCamera(views.orbitH, views.orbitV);
    // Taken before the message below, whose box lets the view repaint: the turn is applied once.
    views.orbitH = 0;
    views.orbitV = 0;
    views.orbitPending = 0;
    if (check.beep)
        ws::MessageBeep(0);
    if (check.showMessage)
        showMessage(texts::kOrbitDistanceChanged);
    return true;
}

void repaint(ws::Window window)
{
    const bool turned = applyPendingOrbit();
    // A running render owns the cursor: it shows its own while it traces.
    const bool rendering = renderRunning();
    if (!rendering)
        setCursorKind(10);
    bool pictureShown = true;
    {
        const std::unique_ptr<ws::DC> dc = ws::BeginPaint(window);
        // The wire frame (or the live preview in its place) only while there is no picture to
        // show, whole or in rows.
        if (ui.viewBusy == 0 && model.store.figureCount != 0 && !ui.renderImage.held &&
            !rendering && !paintLivePreview(*dc))
            drawFigures(*dc, VIEW_PERSPECTIVE);
        pictureShown = paintPerspectivePicture(*dc);
        if (model.PickMode == PICK_MAPPING_FACE)
            fillFaceInPaint(*dc, VIEW_PERSPECTIVE);
        // A rectangle being dragged stays shown, so that its next removal leaves no trace.
        if (views.perspectiveSelecting)
            selectionOutline(*dc, model.sketch.sketchX[0], model.sketch.sketchY[0],
                             model.sketch.sketchX[2], model.sketch.sketchY[2]);
    }
    // Told once, not again by the repaints under the message box or after it, until a
    // picture is drawn again; the repaint goes on.
    if (pictureShown) {
        views.stretchFailed = false;
    } else if (!views.stretchFailed) {
        views.stretchFailed = true;
        showMessage(texts::kPaintStretchError);
    }
    if (turned) {
        ws::SetScrollPos(window, 0, 0);
        ws::SetScrollPos(window, 1, 0);
    }
    if (!rendering)
        setCursorKind(0);
}

// ---- Orbit -------------------------------------------------------------------------------

int orbitValue(int value, uint16_t code, int thumb)
{
    switch (code) {
        case ws::SB_LINEUP:
            return value - 1;
        case ws::SB_LINEDOWN:
            return value + 1;
        case ws::SB_PAGEUP:
            return value - 10;
        case ws::SB_PAGEDOWN:
            return value + 10;
        case ws::SB_TOP:
            return -kOrbitLimit;
        case ws::SB_BOTTOM:
            return kOrbitLimit;
        case ws::SB_THUMBPOSITION:
        case ws::SB_THUMBTRACK:
            return thumb;
        default:
            return value;
    }
}

void orbit(ws::Window window, uint16_t code, int32_t lParam, bool vertical)
{
    int16_t& value = vertical ? views.orbitV : views.orbitH;
    if (code == ws::SB_ENDSCROLL) {
        views.orbitPending = 1;
        // The perspective view applies the turn; the editing views then show the moved
        // look-at mark.
        ws::InvalidateRect(window, true);
        if (ui.flags.viewpointDisplayOn != 0) {
            ws::UpdateWindow(window);
            refreshEditingViews();
        }
    }
    value = static_cast<int16_t>(std::clamp(orbitValue(value, code, ws::LOWORD_X(lParam)),
                                            -int{kOrbitLimit}, int{kOrbitLimit}));
    ws::SetScrollPos(window, vertical ? 1 : 0, value);
    ui.viewBusy = 0;
}

// ---- Rectangle of the partial image save ---------------------------------------------------

// The rectangle is taken while the partial save waits for it, never during a render, whose
// picture is not yet there to save.
bool selectingRectangle()
{
    return ui.flags.imageSelectMode == IMAGE_SELECT_PARTIAL && !renderRunning();
}

// The rectangle's corners take the X and Y of sketch entries 0 ... 2.
void setCorner(int i, int32_t lParam)
{
    model.sketch.sketchX[i] = ws::LOWORD_X(lParam);
    model.sketch.sketchY[i] = ws::HIWORD_Y(lParam);
}

bool sameCorner(int i, int j)
{
    return model.sketch.sketchX[i] == model.sketch.sketchX[j] &&
           model.sketch.sketchY[i] == model.sketch.sketchY[j];
}

void drawSelectionRectBetween(int from, int to)
{
    drawSelectionRect(model.sketch.sketchX[from], model.sketch.sketchY[from],
                      model.sketch.sketchX[to], model.sketch.sketchY[to]);
}

void startRectangle(int32_t lParam)
{
    for (int i = 0; i < 3; ++i)
        setCorner(i, lParam);
    views.perspectiveSelecting = true;
    drawSelectionRectBetween(0, 0);
}

void dragRectangle(int32_t lParam)
{
    setCorner(1, lParam);
    if (sameCorner(1, 2))
        return;
    drawSelectionRectBetween(0, 2);
    drawSelectionRectBetween(0, 1);
    setCaption(texts::kPictureSizeCaption,
               std::abs(model.sketch.sketchX[1] - model.sketch.sketchX[0]),
               std::abs(model.sketch.sketchY[1] - model.sketch.sketchY[0]));
    model.sketch.sketchX[2] = model.sketch.sketchX[1];
    model.sketch.sketchY[2] = model.sketch.sketchY[1];
}

void confirmRectangle(ws::Window window)
{
    views.perspectiveSelecting = false;
    const bool ok = ws::MessageBox(window, texts::kSelectionQuestion, texts::kSelectionCaption,
                                   ws::MB_OKCANCEL) == ws::IDOK;
    drawSelectionRectBetween(0, 2);
    const ws::Size client = ws::GetClientSize(window);
    setCaption(texts::kPictureSizeCaption, client.width, client.height);
    if (ok) {
        ui.flags.imageSelectMode = IMAGE_SELECT_CONFIRMED;
        ws::SendMessage(ws::Window::Main, ws::WM_COMMAND, commandId(Command::SaveImage), 0);
    }
}

}  // namespace

void drawSelectionRect(int left, int top, int right, int bottom)
{
    const std::unique_ptr<ws::DC> dc = ws::GetDC(ws::Window::Perspective);
    if (dc)
        selectionOutline(*dc, left, top, right, bottom);
}

bool paintPerspectivePicture(ws::DC& dc)
{
    const RenderImage& image = ui.renderImage;
    const int width = image.imageWidth;
    const int height = image.imageHeight;
    const int rows = image.held ? height : std::min<int>(image.rowsShown, height);
    if (width <= 0 || rows <= 0)
        return true;
    if (image.pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return false;
    std::vector<uint8_t> rgb;
    try {
        rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(rows) * 3);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (size_t p = 0; p < static_cast<size_t>(width) * static_cast<size_t>(rows); ++p) {
        const uint8_t i = image.pixels[p];
        rgb[3 * p] = image.paletteRed[i];
        rgb[3 * p + 1] = image.paletteGreen[i];
        rgb[3 * p + 2] = image.paletteBlue[i];
    }
    // The finished rows take their share of the client area, as the whole picture would.
    const ws::Size client = ws::GetClientSize(ws::Window::Perspective);
    const int destHeight = static_cast<int>(static_cast<int64_t>(client.height) * rows / height);
    if (destHeight > 0) {
        dc.StretchPicture(rgb.data(), width, rows, 0, 0, client.width, destHeight);
    }
    return true;
}

namespace {

// Radians the eye turns per pixel of a drag, and the highest it rises above the look-at point.
constexpr double kTurnPerPixel = 0.01;
constexpr double kHighestElevation = 1.5;
// The nearest the wheel brings the eye to the look-at point, and each notch's share.
constexpr double kNearestEye = 1.0;
constexpr double kDollyStep = 0.8;

// The wire frame is shown (no picture is held, whatever the view showed before) and nothing
// else takes the mouse: the eye may be turned.
bool mayTurnEye()
{
    return !renderRunning() && !ui.renderImage.held && !selectingRectangle();
}

Vec3 eyeFromLookAt()
{
    const ViewPoint& v = model.scene.viewPoint;
    return {v.eye.x - v.lookAt.x, v.eye.y - v.lookAt.y, v.eye.z - v.lookAt.z};
}

// The eye at `offset` from the look-at point; the views that show it are drawn again.
void placeEye(Vec3 offset)
{
    ViewPoint& v = model.scene.viewPoint;
    v.eye.x = v.lookAt.x + offset.x;
    v.eye.y = v.lookAt.y + offset.y;
    v.eye.z = v.lookAt.z + offset.z;
    updateCamera(0, 0);
    ws::InvalidateRect(ws::Window::Perspective, true);
    if (ui.flags.sceneDisplayOn != 0 || ui.flags.viewpointDisplayOn != 0)
        refreshEditingViews();
    livePreviewCheck();
}

void startTurn(int32_t lParam)
{
    const Vec3 offset = eyeFromLookAt();
    const double r = length(offset);
    if (!(r > 0.0))
        return;
    views.turning = true;
    views.turnFrom = {ws::LOWORD_X(lParam), ws::HIWORD_Y(lParam)};
    views.turnAzimuth = std::atan2(offset.y, offset.x);
    views.turnElevation = std::asin(std::clamp(offset.z / r, -1.0, 1.0));
}

void dragTurn(int32_t lParam)
{
    const double r = length(eyeFromLookAt());
    const double azimuth =
        views.turnAzimuth - (ws::LOWORD_X(lParam) - views.turnFrom.x) * kTurnPerPixel;
    const double elevation =
        std::clamp(views.turnElevation + (ws::HIWORD_Y(lParam) - views.turnFrom.y) * kTurnPerPixel,
                   -kHighestElevation, kHighestElevation);
    placeEye({r * std::cos(elevation) * std::cos(azimuth),
              r * std::cos(elevation) * std::sin(azimuth), r * std::sin(elevation)});
}

// The wheel moves the eye along its line of sight, never onto the look-at point.
void dolly(int notches)
{
    const Vec3 offset = eyeFromLookAt();
    const double r = length(offset);
    if (!(r > 0.0) || notches == 0)
        return;
    const double wanted = std::max(kNearestEye, r * std::pow(kDollyStep, notches));
    placeEye((wanted / r) * offset);
}

}  // namespace

int32_t PERCEWNDPROC(ws::Window window, uint16_t message, uint16_t wParam, int32_t lParam)
{
    switch (message) {
        case ws::WM_SIZE:
            // While a render runs the caption shows its progress.
            if (!renderRunning()) {
                setCaption(ui.renderImage.held ? texts::kPictureSizeCaption
                                               : texts::kPerspectiveSizeCaption,
                           ws::LOWORD_X(lParam), ws::HIWORD_Y(lParam));
            }
            return 0;
        case ws::WM_PAINT:
            repaint(window);
            return 0;
        case ws::WM_KEYDOWN:
        case ws::WM_SYSKEYDOWN:
            if (wParam == kEnterKey && model.store.figureCount != 0) {
                ws::SendMessage(ws::Window::Main, ws::WM_COMMAND, commandId(Command::RayTrace), 0);
            }
            return 0;
        case ws::WM_HSCROLL:
        case ws::WM_VSCROLL:
            orbit(window, wParam, lParam, message == ws::WM_VSCROLL);
            return 0;
        case ws::WM_TIMER:
            if (wParam == RENDER_TIMER_ID)
                renderTimerTick();
            else if (wParam == LIVE_TIMER_ID)
                livePreviewCheck();
            return 0;
        case ws::WM_LBUTTONDOWN:
            if (selectingRectangle())
                startRectangle(lParam);
            else if (mayTurnEye())
                startTurn(lParam);
            ws::SetFocus(window);
            return 0;
        case ws::WM_MOUSEMOVE:
            if ((wParam & ws::MK_LBUTTON) != 0 && views.perspectiveSelecting &&
                selectingRectangle())
                dragRectangle(lParam);
            else if ((wParam & ws::MK_LBUTTON) != 0 && views.turning && mayTurnEye())
                dragTurn(lParam);
            return 0;
        case ws::WM_LBUTTONUP:
            if (views.perspectiveSelecting && selectingRectangle())
                confirmRectangle(window);
            views.turning = false;
            return 0;
        case ws::WM_MOUSEWHEEL:
            if (mayTurnEye())
                dolly(ws::WHEEL_NOTCHES(wParam));
            return 0;
        case ws::WM_LBUTTONDBLCLK:
        case ws::WM_RBUTTONDOWN:
        case ws::WM_RBUTTONDBLCLK:
            renderCancelClick();
            return 0;
        default:
            return 0;
    }
}

}  // namespace kestrix
