// The program's windows as sub-windows of the MDI area: their client size and retained
// picture, and the window-system functions that show, place, name and enable a window.
#include "platform/qt/qtwindows.h"

#include "platform/qt/qtinternal.h"

#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cstdint>

namespace kestrix::ws::qt {

// ---- Program windows ------------------------------------------------------------------------

ProgramWindow::ProgramWindow(Window window, bool bordered)
    : window_(window), bordered_(bordered), canvas_(detail::makeCanvas(this, window))
{
    bars_[0] = new QScrollBar(Qt::Horizontal, this);
    bars_[1] = new QScrollBar(Qt::Vertical, this);
    // Bar 0 is horizontal and bar 1 vertical, here and in the size calculations below. They start
    // hidden and never take the focus, so using one leaves the keyboard with the canvas.
    for (int bar = 0; bar < 2; ++bar) {
        bars_[bar]->hide();
        bars_[bar]->setFocusPolicy(Qt::NoFocus);
        bars_[bar]->installEventFilter(this);
        QObject::connect(bars_[bar], &QAbstractSlider::actionTriggered, this,
                         [this, bar](int action) { scrollAction(bar, action); });
    }
    // A valid one-pixel picture to start from: the first syncClient has something to copy and, for
    // any other client size, sees a change and sends WM_SIZE.
    surface_ = QImage(1, 1, QImage::Format_RGB32);
    surface_.fill(Qt::white);
    // Focus given to this widget goes on to the canvas, which handles the keys.
    setFocusProxy(canvas_);
    // The black background shows only in the one-unit rim that layoutChildren leaves around the
    // canvas and bars.
    if (bordered_) {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::black);
        setPalette(p);
    }
}

QWidget* ProgramWindow::canvasWidget() const
{
    return canvas_;
}

// The client area in program pixels: the space left by border and shown bars, converted by the
// scale. A bordered window 300 wide with a 16 wide vertical bar leaves 300 - 2 - 16 = 282 before
// conversion. Inside the MDI area the sub-window's contents are measured, not this widget's own
// size.
QSize ProgramWindow::clientSize() const
{
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    QSize size = sub != nullptr ? sub->contentsRect().size() : this->size();
    int border = bordered_ ? 1 : 0;
    int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bars_[1]);
    // isHidden() tells whether the bar itself was hidden, so a bar that is switched on counts even
    // while the whole window is out of view.
    int w = size.width() - 2 * border - (bars_[1]->isHidden() ? 0 : extent);
    int h = size.height() - 2 * border - (bars_[0]->isHidden() ? 0 : extent);
    const PixelScale scale = pixelScaleOf(this);
    return {std::max(scale.pixelAt(w), 0), std::max(scale.pixelAt(h), 0)};
}

// Must subtract the same border and bars as clientSize, or picture and canvas would differ in
// size. At width 300 with a 16 wide bar, the canvas covers 1 to 282 and the bar 283 to 298,
// leaving one unit of border on each side.
void ProgramWindow::layoutChildren()
{
    int border = bordered_ ? 1 : 0;
    int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bars_[1]);
    int right = bars_[1]->isHidden() ? 0 : extent;
    int bottom = bars_[0]->isHidden() ? 0 : extent;
    int w = std::max(width() - 2 * border - right, 0);
    int h = std::max(height() - 2 * border - bottom, 0);
    canvas_->setGeometry(border, border, w, h);
    bars_[0]->setGeometry(border, border + h, w, bottom);
    bars_[1]->setGeometry(border + w, border, right, h);
}

void ProgramWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
    syncClient(true);
}

// Brings the retained picture to the current client size and tells the procedure. The order
// matters: the new picture is in place before WM_SIZE, so what the procedure draws in answer lands
// on it, and the repaint is requested last.
void ProgramWindow::syncClient(bool fromUser)
{
    QSize client = clientSize();
    // Several callers may report the same change; once the picture has the size, the rest send
    // nothing.
    if (client == surface_.size()) {
        return;
    }
    QImage resized(client, QImage::Format_RGB32);
    resized.fill(Qt::white);
    // A client area with no width or height gives a null image, which a painter cannot draw on.
    // Otherwise the old picture is kept at the top left and new space is white.
    if (!resized.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, surface_);
    }
    surface_ = resized;
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    uint16_t kind = sub != nullptr && sub->isMaximized() ? 2 : 0;
    int32_t size = MAKELPARAM(client.width(), client.height());
    // A change by the user is delivered as input; one made by the program runs the procedure now,
    // so WM_SIZE has been handled when MoveWindow or ShowWindow returns.
    if (fromUser) {
        deliverInput(window_, WM_SIZE, kind, size);
    } else {
        callProc(window_, WM_SIZE, kind, size);
    }
    InvalidateRect(window_, true);
}

}  // namespace kestrix::ws::qt

// ---- The window-system functions ------------------------------------------------------------

namespace kestrix::ws {

using qt::frame;
using qt::programWindow;
using qt::detail::windowSystemState;

void ShowWindow(Window window, bool shown)
{
    if (window == Window::None) {
        return;
    }
    if (window == Window::Main) {
        frame().setVisible(shown);
        return;
    }
    QMdiSubWindow* sub = frame().subWindow(window);
    // Read before setVisible changes it; showing a window that is already shown only raises it and
    // checks its size.
    const bool wasHidden = sub->isHidden();
    sub->setVisible(shown);
    if (shown) {
        sub->raise();
        programWindow(window)->syncClient(false);
        if (wasHidden) {
            // A window that comes into view paints itself afresh.
            InvalidateRect(window, true);
        }
    }
}

// Tells whether the window itself was hidden, not whether it can be seen: a shown view counts as
// visible even while the main window is hidden.
bool IsWindowVisible(Window window)
{
    if (window == Window::None) {
        return false;
    }
    if (window == Window::Main) {
        return !frame().isHidden();
    }
    return !frame().subWindow(window)->isHidden();
}

void MoveWindow(Window window, Rect rect, bool repaint)
{
    // The main window is the screen itself and stays where the user put it.
    if (window == Window::None || window == Window::Main) {
        return;
    }
    const qt::PixelScale scale = qt::pixelScale();
    // Program coordinates start at the top of the main window, whose height lies above the area of
    // the views. With a height of 40, y = 100 becomes 60 in the area; GetWindowRect adds the 40
    // back.
    const int areaY = rect.y - GetMainWindowHeight();
    QMdiSubWindow* sub = frame().subWindow(window);
    sub->setGeometry(scale.logical(rect.x), scale.logical(areaY),
                     std::max(scale.logical(rect.width), 1),
                     std::max(scale.logical(rect.height), 1));
    windowSystemState().placed[qt::detail::indexOf(window)] = rect;
    // The geometry is read back from the sub-window, not taken from the request, because Qt may
    // adjust it, for instance to a minimum size. GetWindowRect compares against what was really
    // set.
    windowSystemState().placedGeometry[qt::detail::indexOf(window)] = sub->geometry();
    programWindow(window)->syncClient(false);
    if (repaint) {
        InvalidateRect(window, true);
    }
}

Rect GetWindowRect(Window window)
{
    if (window == Window::None) {
        return {};
    }
    if (window == Window::Main) {
        Size s = GetScreenSize();
        return {0, 0, s.width, GetMainWindowHeight()};
    }
    const QRect g = frame().subWindow(window)->geometry();
    const int index = qt::detail::indexOf(window);
    // While the window stays where it was placed, the program gets its own numbers back.
    // Converting them to logical units and back could be off by a pixel, and repeated reading and
    // moving would make the window creep.
    if (g == windowSystemState().placedGeometry[index]) {
        return windowSystemState().placed[index];
    }
    const qt::PixelScale scale = qt::pixelScale();
    return {qt::clampTo16(scale.program(g.x())),
            qt::clampTo16(scale.program(g.y()) + GetMainWindowHeight()),
            qt::clampTo16(scale.program(g.width())), qt::clampTo16(scale.program(g.height()))};
}

Size GetClientSize(Window window)
{
    if (window == Window::None) {
        return {};
    }
    if (window == Window::Main) {
        return GetScreenSize();
    }
    QSize s = programWindow(window)->clientSize();
    return {static_cast<int16_t>(s.width()), static_cast<int16_t>(s.height())};
}

void SetWindowText(Window window, const std::string& text)
{
    if (window == Window::None) {
        return;
    }
    // Entry 0 holds the caption as the program gave it, so retranslate() can show it in another
    // language later. Only the title on the screen is translated.
    windowSystemState().texts[qt::detail::indexOf(window)][0] = text;
    if (window == Window::Main) {
        frame().setWindowTitle(qt::detail::translated(text));
    } else {
        frame().subWindow(window)->setWindowTitle(qt::detail::translated(text));
    }
}

std::string GetWindowText(Window window)
{
    if (window == Window::None) {
        return {};
    }
    auto& texts = windowSystemState().texts[qt::detail::indexOf(window)];
    auto it = texts.find(0);
    // The program gets back its own text, untranslated. Only a window it never named answers with
    // the title on the screen.
    if (it != texts.end()) {
        return it->second;
    }
    QString title =
        window == Window::Main ? frame().windowTitle() : frame().subWindow(window)->windowTitle();
    return title.toStdString();
}

void EnableWindow(Window window, bool enabled)
{
    if (window == Window::None) {
        return;
    }
    if (window == Window::Main) {
        // The views are windows of their own: only the menu and the strip belong to the main
        // window.
        frame().menuBar()->setEnabled(enabled);
        frame().strip()->setEnabled(enabled);
        return;
    }
    frame().subWindow(window)->setEnabled(enabled);
}

bool IsWindowEnabled(Window window)
{
    if (window == Window::None) {
        return false;
    }
    if (window == Window::Main) {
        // The menu bar answers for the strip too, since EnableWindow switches both together.
        return frame().menuBar()->isEnabled();
    }
    return frame().subWindow(window)->isEnabled();
}

}  // namespace kestrix::ws
