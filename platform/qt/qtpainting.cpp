// Painting: the canvas that shows a program window's retained picture (and takes its mouse and
// keys), the paint requests of InvalidateRect and the paint message they become, and the flush
// that shows what has been drawn.
#include "platform/qt/qtwindows.h"

#include "platform/qt/qtcursors.h"
#include "platform/qt/qtinternal.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cstdint>

namespace kestrix::ws::qt {

// ---- The client area ------------------------------------------------------------------------

class Canvas : public QWidget {
public:
    Canvas(ProgramWindow* owner, Window window) : QWidget(owner), owner_(owner), window_(window)
    {
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QImage& image = owner_->surface();
        // Each program pixel as a square of whole device pixels, never smoothed.
        const qreal size = pixelScaleOf(this).pixelSize();
        const qreal shownWidth = image.width() * size;
        const qreal shownHeight = image.height() * size;
        painter.save();
        painter.scale(size, size);
        painter.drawImage(0, 0, image);
        painter.restore();
        if (shownWidth < width()) {
            painter.fillRect(QRectF(shownWidth, 0, width() - shownWidth, height()), Qt::white);
        }
        if (shownHeight < height()) {
            painter.fillRect(QRectF(0, shownHeight, width(), height() - shownHeight), Qt::white);
        }
    }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ScreenChangeInternal) {
            // Another device pixel ratio may give the same logical size other program pixels.
            owner_->syncClient(true);
        }
        return QWidget::event(event);
    }

    void mousePressEvent(QMouseEvent* event) override { button(event, 0); }
    void mouseReleaseEvent(QMouseEvent* event) override { button(event, 1); }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        button(event, detail::hasDoubleClicks(window_) ? 2 : 0);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!busy()) {
            // The class cursor comes back whenever the mouse moves, as it did on the old system.
            restoreClassCursor();
        }
        send(WM_MOUSEMOVE, event);
    }

    // Notches as the old system counted them: 120 units of angle each, a touchpad's small
    // steps added up until they make one.
    void wheelEvent(QWheelEvent* event) override
    {
        const QPoint angle = event->angleDelta();
        wheelAngle_ += angle.y() != 0 ? angle.y() : angle.x();
        const int notches = wheelAngle_ / 120;
        if (notches == 0) {
            event->accept();
            return;
        }
        wheelAngle_ -= notches * 120;
        const PixelScale scale = pixelScaleOf(this);
        const QPointF p = event->position();
        const uint16_t keys = detail::mouseFlags(event->buttons(), event->modifiers());
        deliverInput(window_, WM_MOUSEWHEEL, MAKEWHEELPARAM(keys, std::clamp(notches, -127, 127)),
                     MAKELPARAM(scale.pixelAt(p.x()), scale.pixelAt(p.y())));
        event->accept();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        uint16_t key = detail::virtualKey(event->key());
        if (key == 0) {
            QWidget::keyPressEvent(event);
            return;
        }
        bool alt = (event->modifiers() & Qt::AltModifier) != 0;
        deliverInput(window_, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, 1);
    }

    void focusInEvent(QFocusEvent* event) override
    {
        QWidget::focusInEvent(event);
        focusArrived(window_);
    }

    // Tab is a key of the view like any other, not a move to the next window.
    bool focusNextPrevChild(bool) override { return false; }

private:
    // kind 0 press, 1 release, 2 double click.
    void button(QMouseEvent* event, int kind)
    {
        uint16_t base;
        switch (event->button()) {
            case Qt::LeftButton:
                base = WM_LBUTTONDOWN;
                break;
            case Qt::RightButton:
                base = WM_RBUTTONDOWN;
                break;
            case Qt::MiddleButton:
                base = WM_MBUTTONDOWN;
                break;
            default:
                return;
        }
        send(static_cast<uint16_t>(base + kind), event);
    }

    void send(uint16_t message, QMouseEvent* event)
    {
        const PixelScale scale = pixelScaleOf(this);
        const QPointF p = event->position();
        deliverInput(window_, message, detail::mouseFlags(event->buttons(), event->modifiers()),
                     MAKELPARAM(scale.pixelAt(p.x()), scale.pixelAt(p.y())));
    }

    ProgramWindow* owner_;
    Window window_;
    int wheelAngle_ = 0;
};

namespace detail {

QWidget* makeCanvas(ProgramWindow* owner, Window window)
{
    return new Canvas(owner, window);
}

void paintNow(Window window)
{
    ProgramWindow* pw = programWindow(window);
    if (pw == nullptr || !pw->invalid) {
        return;
    }
    if (windowSystemState().procs[indexOf(window)] == nullptr) {
        // Nobody draws: the background shows.
        pw->invalid = false;
        if (pw->erasePending) {
            pw->surface().fill(Qt::white);
            pw->erasePending = false;
        }
        pw->canvasWidget()->update();
        return;
    }
    // Cleared first, so a procedure that does not call BeginPaint is not asked again and again.
    pw->invalid = false;
    callProc(window, WM_PAINT, 0, 0);
}

}  // namespace detail

void flushDrawing()
{
    if (!frameExists()) {
        return;
    }
    for (int i = 0; i < kWindowCount; ++i) {
        ProgramWindow* pw =
            detail::windowSystemState().frame->programWindow(static_cast<Window>(i));
        if (pw != nullptr && pw->dirty) {
            pw->dirty = false;
            pw->canvasWidget()->update();
        }
    }
}

}  // namespace kestrix::ws::qt

// ---- The window-system functions ------------------------------------------------------------

namespace kestrix::ws {

using qt::programWindow;

void InvalidateRect(Window window, bool erase)
{
    qt::ProgramWindow* pw = programWindow(window);
    if (pw == nullptr) {
        return;
    }
    pw->invalid = true;
    pw->erasePending = pw->erasePending || erase;
    if (!pw->paintPosted) {
        pw->paintPosted = true;
        qt::detail::postToLoop(qt::detail::kPaintEvent, {window, WM_PAINT, 0, 0});
    }
}

void UpdateWindow(Window window)
{
    if (programWindow(window) != nullptr) {
        qt::detail::paintNow(window);
    }
}

}  // namespace kestrix::ws
