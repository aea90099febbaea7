#include "views/perceview.h"

#include "model/figurestore.h"
#include "platform/surface.h"
#include "resources/commands.h"
#include "ui/messages.h"
#include "ui/picture.h"
#include "views/drawing.h"
#include "views/perspectiverender.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace kestrix {

namespace {

constexpr uint16_t kEnterKey = 13;

}  // namespace

void paintPerspectivePicture(ws::DC& dc)
{
    const RenderImage& image = renderImage;
    const int width = image.imageWidth;
    const int height = image.imageHeight;
    const int rows = image.held ? height : std::min<int>(image.rowsShown, height);
    if (width <= 0 || rows <= 0 ||
        image.pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) {
        return;
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(rows) * 3);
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
}

int32_t PERCEWNDPROC(ws::Window window, uint16_t message, uint16_t wParam, int32_t)
{
    switch (message) {
        case ws::WM_PAINT: {
            const std::unique_ptr<ws::DC> dc = ws::BeginPaint(window);
            // The wire frame only while there is no picture to show, whole or in rows.
            if (viewBusy == 0 && store.figureCount != 0 && !renderImage.held && !renderRunning())
                drawFigures(*dc, VIEW_PERSPECTIVE);
            paintPerspectivePicture(*dc);
            return 0;
        }
        case ws::WM_KEYDOWN:
        case ws::WM_SYSKEYDOWN:
            if (wParam == kEnterKey && store.figureCount != 0) {
                ws::SendMessage(ws::Window::Main, ws::WM_COMMAND, commandId(Command::RayTrace), 0);
            }
            return 0;
        case ws::WM_TIMER:
            if (wParam == RENDER_TIMER_ID)
                renderTimerTick();
            return 0;
        case ws::WM_LBUTTONDOWN:
            ws::SetFocus(window);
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
