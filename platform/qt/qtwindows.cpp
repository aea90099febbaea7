// The main window, the program's windows inside its MDI area, and the message functions of
// the window system on Qt.
#include "platform/qt/qtwindows.h"

#include "platform/qt/qtcursors.h"
#include "resources/dialoglayouts.h"
#include "resources/menu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace kestrix::ws::qt {

// The widget that holds Qt's keyboard focus for a program window.
QWidget* focusWidgetOf(Window window);

// The focus moves to the window now: the old one loses it, the new one gets it, and Qt's
// keyboard focus follows.
void moveFocus(Window window);

namespace {

// Runs a message-driven window interface on Qt: a main frame with an MDI area whose sub-windows
// own retained pictures that window procedures draw on. Qt input goes through deliverInput to
// callProc; while a procedure runs, or older messages wait, it is kept in a queue and replayed in
// order later. Paint requests are posted, at most one outstanding per window, and dirty windows
// are updated once no procedure is running. One shared State holds the procedures, queue, focus,
// timers and menu states. PixelScale converts between program pixels and Qt's logical ones.
struct MenuState {
    unsigned flags = MF_ENABLED;
    bool checked = false;
};

// Values above QEvent::User do not collide with Qt's own events. Poster::event tells them apart by
// number.
enum EventType : int {
    kPostedEvent = QEvent::User + 101,
    kPaintEvent,
    kReplayEvent,
    kQuitEvent,
};

class MessageEvent : public QEvent {
public:
    // The message is held by value, since Qt delivers and deletes the event later. Replay and quit
    // events carry an empty one.
    MessageEvent(EventType type, QueuedMessage queued)
        : QEvent(static_cast<QEvent::Type>(type)), message(queued)
    {
    }
    QueuedMessage message;
};

// Receives the posted messages, the paint requests and the quit request from the event loop.
class Poster : public QObject {
protected:
    bool event(QEvent* event) override;
};

// The whole state of the Qt window system.
struct State {
    WindowProc procs[kWindowCount] = {};
    // Messages running outside a modal loop; while non-zero, input and posted messages wait.
    int busy = 0;
    // Oldest first. While anything waits here, new input joins the back even if no procedure is
    // running, so nothing overtakes an earlier message.
    std::deque<QueuedMessage> kept;
    // True while a replay event is under way, so a second one is not posted.
    bool replayPosted = false;
    // The focus as the program sees it. It can lag behind Qt's while a kFocusArrives entry waits
    // in the queue.
    Window focus = Window::None;
    // Non-zero while moveFocus itself moves Qt's focus, so that focusArrived ignores the events
    // this raises.
    int focusGuard = 0;
    bool quitPosted = false;
    // The quit event may be handled before RunMessageLoop starts; this flag lets the loop find
    // out.
    bool quitDelivered = false;
    int quitCode = 0;
    // Negative until topHeight() has measured it.
    int topHeight = -1;
    // Where the program last placed each window, and the geometry that became: read back
    // unchanged while the window stays there, whatever the scale rounded.
    Rect placed[kWindowCount];
    QRect placedGeometry[kWindowCount];
    // Keyed by command id. It is kept apart from the actions, so a state set before the menu is
    // built still reaches it.
    std::map<int, MenuState> items;
    std::map<int, MenuState> titles;
    std::map<int, std::string> texts[kWindowCount];
    MainFrame* frame = nullptr;
    Poster* poster = nullptr;
    QElapsedTimer lastPump;
    // The timers of SetTimer by window index and id; children of the poster.
    std::map<std::pair<int, int>, QTimer*> timers;
};

State& state()
{
    static State s;
    return s;
}

// For errors of the calling program: prints the message with the value and aborts.
[[noreturn]] void fail(const char* what, int value)
{
    std::fprintf(stderr, "window system: %s (%d)\n", what, value);
    std::abort();
}

// Checks the range before a window serves as a table index; a value outside it aborts the process.
int indexOf(Window window)
{
    int index = static_cast<int>(window);
    if (index < 0 || index >= kWindowCount) {
        fail("no such window", index);
    }
    return index;
}

// Kept in place of a message: the user moved the focus to the window.
constexpr uint16_t kFocusArrives = 0xFFFF;

// Relies on the mouse codes forming one unbroken range.
bool isMouseMessage(uint16_t message)
{
    return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK;
}

// In the other windows the second press of a quick pair arrives as a plain button press.
bool hasDoubleClicks(Window window)
{
    return window == Window::Perspective || window == Window::Title;
}

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), text.size());
}

void postToLoop(EventType type, QueuedMessage message = {})
{
    // Makes sure the poster exists. Called while the main frame is being built, it returns that
    // same frame, as the constructor has already registered itself.
    frame();
    QCoreApplication::postEvent(state().poster, new MessageEvent(type, message));
}

void scheduleReplay()
{
    State& s = state();
    // Unlike postToLoop this does not build the frame: without a poster nothing is scheduled.
    if (!s.replayPosted && !s.kept.empty() && s.poster != nullptr) {
        s.replayPosted = true;
        QCoreApplication::postEvent(s.poster, new MessageEvent(kReplayEvent, QueuedMessage{}));
    }
}

// Repaints the window through its procedure if it is marked invalid.
void paintNow(Window window)
{
    // A paint request that comes after UpdateWindow or BeginPaint has cleared the mark ends here.
    ProgramWindow* pw = programWindow(window);
    if (pw == nullptr || !pw->invalid) {
        return;
    }
    if (state().procs[indexOf(window)] == nullptr) {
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

// WM_PAINT goes by way of paintNow, which checks the invalid mark, so several waiting paints draw
// the window once.
void dispatchKept(const QueuedMessage& m)
{
    if (m.message == WM_PAINT) {
        paintNow(m.window);
    } else if (m.message == kFocusArrives) {
        moveFocus(m.window);
    } else {
        callProc(m.window, m.message, m.wParam, m.lParam);
    }
}

void replay()
{
    State& s = state();
    // Cleared before the loop, so that messages kept during a dispatch can schedule another
    // replay.
    s.replayPosted = false;
    // A replay event can arrive while a procedure runs, when PeekMouseMessage pumps the event
    // loop. The queue is then left alone, and callProc schedules a new replay at its end.
    while (!s.kept.empty() && s.busy == 0) {
        QueuedMessage m = s.kept.front();
        // Taken out before it is dispatched, because the procedure may itself add to the queue or
        // remove messages from it.
        s.kept.pop_front();
        dispatchKept(m);
    }
}

bool Poster::event(QEvent* event)
{
    State& s = state();
    switch (static_cast<int>(event->type())) {
        case kPostedEvent:
        case kPaintEvent: {
            QueuedMessage m = static_cast<MessageEvent*>(event)->message;
            if (event->type() == static_cast<QEvent::Type>(kPaintEvent)) {
                if (ProgramWindow* pw = programWindow(m.window)) {
                    // From here on InvalidateRect may post again, even if this paint has to wait
                    // in the queue.
                    pw->paintPosted = false;
                }
                m.message = WM_PAINT;
            }
            // The same rule as in deliverInput: posted messages line up behind whatever already
            // waits.
            if (s.busy > 0 || !s.kept.empty()) {
                s.kept.push_back(m);
                scheduleReplay();
            } else {
                dispatchKept(m);
            }
            return true;
        }
        case kReplayEvent:
            replay();
            return true;
        case kQuitEvent:
            // exit() has no effect on a loop that is not running yet, so the request is noted as
            // well.
            s.quitDelivered = true;
            QCoreApplication::exit(s.quitCode);
            return true;
        default:
            return QObject::event(event);
    }
}

// Gives the buttons held at the time of the event, so a release no longer shows the button that
// went up. The middle button has no flag here.
uint16_t mouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    uint16_t flags = 0;
    if (buttons & Qt::LeftButton) {
        flags |= MK_LBUTTON;
    }
    if (buttons & Qt::RightButton) {
        flags |= MK_RBUTTON;
    }
    if (modifiers & Qt::ShiftModifier) {
        flags |= MK_SHIFT;
    }
    if (modifiers & Qt::ControlModifier) {
        flags |= MK_CONTROL;
    }
    return flags;
}

// The key code of the old keyboard interface for a Qt key, or 0 for keys it has no code for.
uint16_t virtualKey(int key)
{
    // For letters and digits Qt's key value is the ASCII code, which is also the old key code: A
    // is 0x41 in both.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        return static_cast<uint16_t>(key);
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        // The function keys are consecutive on both sides: F5 gives 0x70 + 4 = 0x74.
        return static_cast<uint16_t>(0x70 + (key - Qt::Key_F1));
    }
    switch (key) {
        case Qt::Key_Backspace:
            return 0x08;
        case Qt::Key_Tab:
            return 0x09;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 0x0D;
        case Qt::Key_Shift:
            return 0x10;
        case Qt::Key_Control:
            return 0x11;
        case Qt::Key_Alt:
            return 0x12;
        case Qt::Key_Escape:
            return 0x1B;
        case Qt::Key_Space:
            return 0x20;
        case Qt::Key_PageUp:
            return 0x21;
        case Qt::Key_PageDown:
            return 0x22;
        case Qt::Key_End:
            return 0x23;
        case Qt::Key_Home:
            return 0x24;
        case Qt::Key_Left:
            return 0x25;
        case Qt::Key_Up:
            return 0x26;
        case Qt::Key_Right:
            return 0x27;
        case Qt::Key_Down:
            return 0x28;
        case Qt::Key_Insert:
            return 0x2D;
        case Qt::Key_Delete:
            return 0x2E;
        default:
            return 0;
    }
}

// Shown until the program sets a caption of its own; GetWindowText falls back on it too. The title
// and mapping windows get an empty one.
QString defaultCaption(Window window)
{
    switch (window) {
        case Window::Top:
            return QStringLiteral("平面図(X-Y)");
        case Window::Front:
            return QStringLiteral("正面図(X-Z)");
        case Window::Side:
            return QStringLiteral("側面図(Y-Z)");
        case Window::Perspective:
            return QStringLiteral("透視図(X-Y-Z)");
        default:
            return QString();
    }
}

// Keeps the sub-windows open: the program's windows live as long as the main window.
class CloseBlocker : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            // Ignoring the event tells Qt that the close was refused; returning true keeps it from
            // the sub-window.
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

// ---- Pixel scale ----------------------------------------------------------------------------

int PixelScale::logical(int program) const
{
    // A program pixel covers factor device pixels, and ratio device pixels make one logical pixel.
    // With ratio 1.5 and factor 2, 100 program pixels are 200 device pixels and 133 logical ones.
    return static_cast<int>(std::lround(program * factor / ratio));
}

int PixelScale::program(qreal logical) const
{
    // Rounding twice can lose a pixel. With ratio 1.25 and factor 1, a length of 2 becomes 1.6,
    // rounded to 2 logical, and reads back as 2.5, rounded to 3. GetWindowRect therefore prefers
    // the rectangle remembered by MoveWindow.
    return static_cast<int>(std::lround(logical * ratio / factor));
}

// Rounds down, since a position inside a pixel belongs to that pixel: with ratio and factor 2,
// logical 3.5 is pixel 3. For a client size this drops a partial pixel at the edge.
int PixelScale::pixelAt(qreal logical) const
{
    // A hair more, so that a position Qt computed from whole device pixels is not rounded down
    // a pixel too far.
    return static_cast<int>(std::floor(logical * ratio / factor + 1e-6));
}

PixelScale pixelScaleOf(const QWidget* widget)
{
    const qreal ratio = widget->devicePixelRatioF();
    // The factor is the ratio rounded to a whole number and at least 1: 1.25 gives 1, 1.5 gives 2.
    return {ratio, std::max(1, static_cast<int>(std::lround(ratio)))};
}

PixelScale pixelScale()
{
    return pixelScaleOf(&frame());
}

// Saturates instead of wrapping: 40000 becomes 32767, not a negative number.
int16_t clampTo16(int value)
{
    return static_cast<int16_t>(std::clamp<int>(value, INT16_MIN, INT16_MAX));
}

// ---- The client area ------------------------------------------------------------------------

class Canvas : public QWidget {
public:
    Canvas(ProgramWindow* owner, Window window) : QWidget(owner), owner_(owner), window_(window)
    {
        setFocusPolicy(Qt::StrongFocus);
        // Without tracking, Qt would report mouse moves only while a button is held.
        setMouseTracking(true);
        // Qt does not clear the background first, so paintEvent has to cover the whole widget
        // itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Shows the retained picture as it stands; the window procedure is not called from here.
        const QImage& image = owner_->surface();
        // Each program pixel as a square of whole device pixels, never smoothed.
        const qreal size = pixelScaleOf(this).pixelSize();
        const qreal shownWidth = image.width() * size;
        const qreal shownHeight = image.height() * size;
        painter.save();
        painter.scale(size, size);
        painter.drawImage(0, 0, image);
        painter.restore();
        // The picture holds whole program pixels and can end short of the edge. With ratio 1.5 and
        // factor 2, a width of 101 holds 75 pixels, which cover 100; the last strip is painted
        // white.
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
        // Qt sends this event in place of the second press. Passed on as a press where double
        // clicks are not wanted, it keeps quick clicking from losing a click.
        button(event, hasDoubleClicks(window_) ? 2 : 0);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!busy()) {
            // The class cursor comes back whenever the mouse moves, as it did on the old system.
            restoreClassCursor();
        }
        send(WM_MOUSEMOVE, event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        uint16_t key = virtualKey(event->key());
        // Keys without a code stay with Qt, which can offer them to the parent widget.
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
        // Reports a focus change made by the user; focusArrived drops those that moveFocus caused.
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
        // Relies on press, release and double click having consecutive codes for each button:
        // WM_LBUTTONDOWN + 1 is WM_LBUTTONUP, + 2 is WM_LBUTTONDBLCLK.
        send(static_cast<uint16_t>(base + kind), event);
    }

    void send(uint16_t message, QMouseEvent* event)
    {
        const PixelScale scale = pixelScaleOf(this);
        const QPointF p = event->position();
        // While a button is held Qt also reports positions outside the canvas, so the coordinates
        // may be negative.
        deliverInput(window_, message, mouseFlags(event->buttons(), event->modifiers()),
                     MAKELPARAM(scale.pixelAt(p.x()), scale.pixelAt(p.y())));
    }

    ProgramWindow* owner_;
    Window window_;
};

// ---- Program windows ------------------------------------------------------------------------

ProgramWindow::ProgramWindow(Window window, bool bordered)
    : window_(window), bordered_(bordered), canvas_(new Canvas(this, window))
{
    // Index 0 is the horizontal bar and 1 the vertical one, here and in the functions that take a
    // bar number.
    bars_[0] = new QScrollBar(Qt::Horizontal, this);
    bars_[1] = new QScrollBar(Qt::Vertical, this);
    for (int bar = 0; bar < 2; ++bar) {
        // Stays hidden until setScrollRange sets a range that is not empty.
        bars_[bar]->hide();
        bars_[bar]->setFocusPolicy(Qt::NoFocus);
        bars_[bar]->installEventFilter(this);
        // Qt raises this signal once the slider position has moved but before the value follows,
        // so scrollAction can still put the position back.
        QObject::connect(bars_[bar], &QAbstractSlider::actionTriggered, this,
                         [this, bar](int action) { scrollAction(bar, action); });
    }
    // A picture of one pixel stands in until the first syncClient makes one of the real size.
    surface_ = QImage(1, 1, QImage::Format_RGB32);
    surface_.fill(Qt::white);
    setFocusProxy(canvas_);
    // The black background shows through the one-pixel margin that layoutChildren leaves around
    // the children.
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

QSize ProgramWindow::clientSize() const
{
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    // Asks the sub-window rather than this widget, whose own size may not have followed yet after
    // a setGeometry, above all while the window is hidden.
    QSize size = sub != nullptr ? sub->contentsRect().size() : this->size();
    int border = bordered_ ? 1 : 0;
    int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bars_[1]);
    // isHidden tells whether the bar itself is switched off. isVisible would also be false while a
    // parent is not shown and give the wrong width. A bordered window 300 wide without a vertical
    // bar leaves 298.
    int w = size.width() - 2 * border - (bars_[1]->isHidden() ? 0 : extent);
    int h = size.height() - 2 * border - (bars_[0]->isHidden() ? 0 : extent);
    const PixelScale scale = pixelScaleOf(this);
    return {std::max(scale.pixelAt(w), 0), std::max(scale.pixelAt(h), 0)};
}

// Takes off the same border and bar widths as clientSize; the two must agree, or the picture would
// not fit the canvas.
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
    // The canvas gets its place before the program hears of the new size.
    layoutChildren();
    syncClient(true);
}

void ProgramWindow::syncClient(bool fromUser)
{
    QSize client = clientSize();
    // Ends nested calls: a WM_SIZE procedure that asks for a context comes back here and finds the
    // size unchanged.
    if (client == surface_.size()) {
        return;
    }
    QImage resized(client, QImage::Format_RGB32);
    resized.fill(Qt::white);
    // A client area without width or height gives a null image, which a painter cannot draw on.
    if (!resized.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, surface_);
    }
    // Stored before WM_SIZE goes out, so that drawing from within the procedure already lands in
    // the new picture. The old content keeps its place at the top left and new space is white.
    surface_ = resized;
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    uint16_t kind = sub != nullptr && sub->isMaximized() ? 2 : 0;
    int32_t size = MAKELPARAM(client.width(), client.height());
    // A change by the user waits its turn behind a running procedure. One made by the program runs
    // the procedure before this returns, so the caller can go on with the new size.
    if (fromUser) {
        deliverInput(window_, WM_SIZE, kind, size);
    } else {
        callProc(window_, WM_SIZE, kind, size);
    }
    InvalidateRect(window_, true);
}

void ProgramWindow::setScrollRange(int bar, int minimum, int maximum)
{
    min_[bar] = minimum;
    max_[bar] = maximum;
    // The limits may come in reverse order, while clamp needs the lower one first.
    pos_[bar] = std::clamp(pos_[bar], std::min(minimum, maximum), std::max(minimum, maximum));
    {
        QSignalBlocker blocker(bars_[bar]);
        bars_[bar]->setRange(std::min(minimum, maximum), std::max(minimum, maximum));
        // A page is a tenth of the range but at least 1: a range of 200 pages by 20, a range of 5
        // by 1.
        bars_[bar]->setPageStep(std::max(1, std::abs(maximum - minimum) / 10));
        bars_[bar]->setValue(pos_[bar]);
    }
    // An empty range hides the bar.
    bool shown = minimum != maximum;
    // Runs only when the bar appears or disappears, because the client area then changes and the
    // procedure may get WM_SIZE from inside this call.
    if (shown != !bars_[bar]->isHidden()) {
        bars_[bar]->setVisible(shown);
        layoutChildren();
        syncClient(false);
    }
}

void ProgramWindow::setScrollPos(int bar, int position)
{
    // pos_ is the position that counts and the bar merely shows it. With a range of 0 to 100, a
    // position of 120 becomes 100.
    pos_[bar] =
        std::clamp(position, std::min(min_[bar], max_[bar]), std::max(min_[bar], max_[bar]));
    QSignalBlocker blocker(bars_[bar]);
    bars_[bar]->setValue(pos_[bar]);
}

// Gives -1 for actions without a scroll code; scrollAction handles SliderMove itself before it
// asks here.
int scrollCodeOf(int action)
{
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            return SB_LINEDOWN;
        case QAbstractSlider::SliderSingleStepSub:
            return SB_LINEUP;
        case QAbstractSlider::SliderPageStepAdd:
            return SB_PAGEDOWN;
        case QAbstractSlider::SliderPageStepSub:
            return SB_PAGEUP;
        case QAbstractSlider::SliderToMinimum:
            return SB_TOP;
        case QAbstractSlider::SliderToMaximum:
            return SB_BOTTOM;
        default:
            return -1;
    }
}

void ProgramWindow::scrollAction(int bar, int action)
{
    QScrollBar* sb = bars_[bar];
    uint16_t code;
    int position = 0;
    if (action == QAbstractSlider::SliderMove) {
        position = sb->sliderPosition();
        tracked_[bar] = position;
        barMoved_[bar] = true;
        // A move with the button up, as from the mouse wheel, is already final, so it is reported
        // as the end position at once.
        code = barDown_[bar] ? SB_THUMBTRACK : SB_THUMBPOSITION;
    } else {
        const int step = scrollCodeOf(action);
        if (step < 0)
            return;
        code = static_cast<uint16_t>(step);
    }
    if (action != QAbstractSlider::SliderMove) {
        // The thumb moves only when the program sets the position.
        sb->setSliderPosition(pos_[bar]);
    }
    sendScroll(bar, code, position);
    // With no button held no release will follow, so the scroll is ended here. The bar then goes
    // back to the program's position, which shows the move only if the program took it up.
    if (!barDown_[bar]) {
        barMoved_[bar] = false;
        sendScroll(bar, SB_ENDSCROLL, 0);
        QSignalBlocker blocker(sb);
        sb->setValue(pos_[bar]);
    }
}

// The scroll code travels in wParam and the position in the low half of lParam.
void ProgramWindow::sendScroll(int bar, uint16_t code, int position)
{
    deliverInput(window_, bar == 0 ? WM_HSCROLL : WM_VSCROLL, code, MAKELPARAM(position, 0));
}

bool ProgramWindow::eventFilter(QObject* watched, QEvent* event)
{
    for (int bar = 0; bar < 2; ++bar) {
        if (watched != bars_[bar]) {
            continue;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            // The filter sees the press before the bar does, so actions caused by this press
            // already find the flag set.
            barDown_[bar] = true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            barDown_[bar] = false;
            // Let the bar finish its own handling of the release first.
            QMetaObject::invokeMethod(
                this,
                [this, bar] {
                    // Dragging the thumb to 30 sends SB_THUMBTRACK on the way, then
                    // SB_THUMBPOSITION with 30 and SB_ENDSCROLL here. A press on an arrow did not
                    // move the thumb, so it gets SB_ENDSCROLL alone.
                    if (barMoved_[bar]) {
                        barMoved_[bar] = false;
                        sendScroll(bar, SB_THUMBPOSITION, tracked_[bar]);
                    }
                    sendScroll(bar, SB_ENDSCROLL, 0);
                    QSignalBlocker blocker(bars_[bar]);
                    bars_[bar]->setValue(pos_[bar]);
                },
                Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- The main window ------------------------------------------------------------------------

Strip::Strip()
{
    setFixedHeight(kStripHeight);
    // A click gives the strip the keyboard focus, which the program sees as the focus of the main
    // window.
    setFocusPolicy(Qt::ClickFocus);
}

void Strip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        const PixelScale scale = pixelScaleOf(this);
        const QPointF p = event->position();
        // The position is counted from the corner of the strip, not from that of the window with
        // its menu bar.
        deliverInput(Window::Main,
                     event->button() == Qt::LeftButton ? WM_LBUTTONDOWN : WM_RBUTTONDOWN,
                     mouseFlags(event->buttons(), event->modifiers()),
                     MAKELPARAM(scale.pixelAt(p.x()), scale.pixelAt(p.y())));
    }
    QWidget::mousePressEvent(event);
}

void Strip::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    focusArrived(Window::Main);
}

MainFrame::MainFrame() : strip_(new Strip), area_(new QMdiArea)
{
    // The windows built below already reach the frame through frame().
    state().frame = this;
    setWindowTitle(QStringLiteral("Kestrix"));
    setWindowIcon(programIcon());
    // The menu bar has to sit inside the window, because topHeight counts its height.
    menuBar()->setNativeMenuBar(false);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(strip_);
    layout->addWidget(area_, 1);
    setCentralWidget(central);
    // The menus come before the windows: createWindows can run WM_SIZE procedures that ask for the
    // main window's height, and topHeight measures the menu bar just once.
    createMenus();
    createControls();
    createWindows();

    // The program's screen of 1024 x 768 pixels, or the available screen when that is smaller.
    const PixelScale scale = pixelScaleOf(this);
    QSize size(scale.logical(kScreenWidth), scale.logical(kScreenHeight));
    if (QScreen* screen = this->screen()) {
        // On a smaller screen the frame shrinks, and GetScreenSize then reports the smaller area.
        size = size.boundedTo(screen->availableSize());
    }
    resize(size);
}

void MainFrame::createMenus()
{
    for (const resources::MenuTitle& t : resources::menuTitles()) {
        QMenu* menu = addTitle(t.text);
        addEntries(menu, t.entries);
    }
}

void MainFrame::addEntries(QMenu* menu, std::span<const resources::MenuEntry> entries)
{
    for (const resources::MenuEntry& e : entries) {
        switch (e.kind) {
            case resources::MenuEntryKind::Item:
                if (e.checked) {
                    // Stored before addItem runs, which reads the check mark from there.
                    state().items[e.id].checked = true;
                }
                addItem(menu, e.id, e.text);
                break;
            case resources::MenuEntryKind::Separator:
                addSeparator(menu);
                break;
            case resources::MenuEntryKind::Submenu:
                // Submenus are filled by the same function, to whatever depth the layout nests
                // them.
                addEntries(addSubmenu(menu, e.text), e.children);
                break;
        }
    }
}

void MainFrame::createControls()
{
    for (const resources::ControlLayout& c : resources::mainWindowControls()) {
        QWidget* widget;
        if (c.kind == resources::ControlKind::Static) {
            auto* label = new QLabel(QString::fromUtf8(c.text), strip_);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            widget = label;
        } else {
            auto* button = new QPushButton(QString::fromUtf8(c.text), strip_);
            // A click on a button must not take the keyboard focus away from the view in use.
            button->setFocusPolicy(Qt::NoFocus);
            // The handler outlives this loop, so it captures a copy of the id instead of the
            // layout entry.
            const int id = c.id;
            QObject::connect(button, &QPushButton::clicked, button, [id] {
                deliverInput(Window::Main, WM_COMMAND, static_cast<uint16_t>(id), 0);
            });
            widget = button;
        }
        widget->setGeometry(c.x, c.y, c.width, c.height);
        controls_[c.id] = widget;
    }
}

void MainFrame::createWindows()
{
    // Holds no state, so one object serves all the sub-windows, also those of a frame built again
    // after resetWindowSystem.
    static CloseBlocker blocker;
    const Window windows[] = {Window::Title, Window::Top,         Window::Front,
                              Window::Side,  Window::Perspective, Window::Mapping};
    for (Window w : windows) {
        // These two have no title bar and start hidden; the four views get a caption and a
        // maximize button.
        bool popup = w == Window::Title || w == Window::Mapping;
        auto* pw = new ProgramWindow(w, w == Window::Mapping);
        Qt::WindowFlags flags = Qt::SubWindow;
        if (popup) {
            flags |= Qt::FramelessWindowHint;
        } else {
            flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint;
        }
        QMdiSubWindow* sub = area_->addSubWindow(pw, flags);
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        sub->installEventFilter(&blocker);
        sub->setWindowTitle(defaultCaption(w));
        sub->setWindowIcon(programIcon());
        // Lets MoveWindow make a window as small as the program asks.
        sub->setMinimumSize(1, 1);
        subs_[indexOf(w)] = sub;
        windows_[indexOf(w)] = pw;
        if (popup) {
            sub->hide();
        }
    }
    // The default arrangement of a 640 x 480 screen, until the program places the windows.
    const PixelScale scale = pixelScaleOf(this);
    auto place = [this, &scale](Window w, int x, int y, int width, int height) {
        // Not recorded in placed, so GetWindowRect converts the geometry until MoveWindow is
        // called.
        subs_[indexOf(w)]->setGeometry(scale.logical(x), scale.logical(y), scale.logical(width),
                                       scale.logical(height));
    };
    place(Window::Title, 160, 120, 320, 240);
    // The large view takes 480 of the 640 columns. The three small ones share the other 160, and
    // their heights of 138 add up to its 414.
    place(Window::Top, 0, 0, 480, 414);
    place(Window::Front, 480, 0, 160, 138);
    place(Window::Side, 480, 138, 160, 138);
    place(Window::Perspective, 480, 276, 160, 138);
    place(Window::Mapping, 160, 40, 300, 300);
    for (ProgramWindow* pw : windows_) {
        // The main window has no entry in this table, so its slot is null.
        if (pw != nullptr) {
            pw->syncClient(false);
        }
    }
}

QWidget* MainFrame::control(int id) const
{
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

QMdiSubWindow* MainFrame::subWindow(Window window) const
{
    return subs_[indexOf(window)];
}
ProgramWindow* MainFrame::programWindow(Window window) const
{
    return windows_[indexOf(window)];
}

int MainFrame::topHeight() const
{
    // Taken once, so that positions given and positions read back agree for the whole run.
    State& s = state();
    if (s.topHeight < 0) {
        s.topHeight = menuBar()->sizeHint().height() + kStripHeight;
    }
    return s.topHeight;
}

QMenu* MainFrame::addTitle(const std::string& text)
{
    QMenu* menu = menuBar()->addMenu(fromUtf8(text));
    titles_.push_back(menu);
    int position = static_cast<int>(titles_.size()) - 1;
    // EnableMenuTitle stores its flags before it asks for the frame, so they can already be here
    // when that call is what builds the menu.
    auto it = state().titles.find(position);
    if (it != state().titles.end()) {
        menu->menuAction()->setEnabled((it->second.flags & (MF_GRAYED | MF_DISABLED)) == 0);
    }
    return menu;
}

QMenu* MainFrame::addSubmenu(QMenu* parent, const std::string& text)
{
    return parent->addMenu(fromUtf8(text));
}

QAction* MainFrame::addItem(QMenu* menu, int id, const std::string& text)
{
    QAction* action = menu->addAction(fromUtf8(text));
    actions_[id] = action;
    QObject::connect(action, &QAction::triggered, action, [id, action] {
        // The program sets the check marks itself.
        if (action->isCheckable()) {
            // Qt has toggled a checkable action by the time this runs, so the stored mark is put
            // back before the command goes out.
            action->setChecked(state().items[id].checked);
        }
        deliverInput(Window::Main, WM_COMMAND, static_cast<uint16_t>(id), 0);
    });
    auto it = state().items.find(id);
    if (it != state().items.end()) {
        action->setEnabled((it->second.flags & (MF_GRAYED | MF_DISABLED)) == 0);
        // An action becomes checkable when it first gets a mark; until then a click has nothing to
        // toggle.
        if (it->second.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
    return action;
}

void MainFrame::addSeparator(QMenu* menu)
{
    menu->addSeparator();
}

QAction* MainFrame::action(int id) const
{
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

QMenu* MainFrame::title(int position) const
{
    if (position < 0 || position >= static_cast<int>(titles_.size())) {
        return nullptr;
    }
    return titles_[position];
}

void MainFrame::closeEvent(QCloseEvent* event)
{
    // The frame does not close by itself: the program gets WM_CLOSE and decides. Without a
    // procedure for the main window the message loop is asked to quit.
    event->ignore();
    if (!menuBar()->isEnabled()) {
        // A disabled main window cannot be closed, as during a render.
        return;
    }
    if (state().procs[indexOf(Window::Main)] == nullptr) {
        PostQuitMessage(0);
        return;
    }
    deliverInput(Window::Main, WM_CLOSE, 0, 0);
}

// ---- Shared helpers -------------------------------------------------------------------------

MainFrame& frame()
{
    State& s = state();
    if (s.frame == nullptr) {
        if (QApplication::instance() == nullptr) {
            fail("the window system needs a QApplication", 0);
        }
        // Hiding the frame must not end the event loop; PostQuitMessage does that.
        QApplication::setQuitOnLastWindowClosed(false);
        // Comes before the frame, whose constructor already posts paint events to it.
        s.poster = new Poster;
        s.lastPump.start();
        s.frame = new MainFrame;
    }
    return *s.frame;
}

bool frameExists()
{
    return state().frame != nullptr;
}

// Null for None and for the main window, which has no picture of its own; callers test for that.
// For other windows the frame is built if need be.
ProgramWindow* programWindow(Window window)
{
    if (window == Window::None || window == Window::Main) {
        return nullptr;
    }
    return frame().programWindow(window);
}

int32_t callProc(Window window, uint16_t message, uint16_t wParam, int32_t lParam)
{
    State& s = state();
    WindowProc proc = s.procs[indexOf(window)];
    if (proc == nullptr) {
        // A window without a procedure answers 0, and the message is gone.
        return 0;
    }
    ++s.busy;
    int32_t result = proc(window, message, wParam, lParam);
    --s.busy;
    // Only the outermost call gets here with zero. If a procedure sends another message, busy goes
    // to 2 and back to 1, so waiting input stays put until the first procedure is done.
    if (s.busy == 0) {
        flushDrawing();
        scheduleReplay();
    }
    return result;
}

void deliverInput(Window window, uint16_t message, uint16_t wParam, int32_t lParam)
{
    State& s = state();
    // A queue that is not empty is reason enough to wait: a new click must not overtake an older
    // one, even when no procedure is running.
    if (s.busy > 0 || !s.kept.empty()) {
        s.kept.push_back({window, message, wParam, lParam});
        scheduleReplay();
        return;
    }
    callProc(window, message, wParam, lParam);
}

void focusArrived(Window window)
{
    State& s = state();
    if (s.focusGuard > 0) {
        return;
    }
    if (s.busy > 0 || !s.kept.empty()) {
        // The focus moves when the click that brought it has its turn, so the messages of the
        // running command and the input kept before it see the focus where it was.
        s.kept.push_back({window, kFocusArrives, 0, 0});
        scheduleReplay();
        return;
    }
    moveFocus(window);
}

QWidget* focusWidgetOf(Window window)
{
    if (window == Window::Main) {
        // The frame itself takes no keys; the strip holds the keyboard focus on its behalf.
        return frame().strip();
    }
    return programWindow(window)->canvasWidget();
}

void moveFocus(Window window)
{
    State& s = state();
    if (s.focus == window) {
        return;
    }
    const Window old = s.focus;
    // Changed before WM_KILLFOCUS goes out, so GetFocus called from that procedure already gives
    // the new window. Both focus messages name the other window in wParam.
    s.focus = window;
    if (old != Window::None) {
        callProc(old, WM_KILLFOCUS, static_cast<uint16_t>(window), 0);
    }
    if (window == Window::None) {
        return;
    }
    QWidget* widget = focusWidgetOf(window);
    if (QApplication::focusWidget() != widget) {
        // Qt's focus follows; the focus events this raises are not the user's.
        ++s.focusGuard;
        if (window != Window::Main) {
            QMdiSubWindow* sub = frame().subWindow(window);
            // A hidden sub-window is not activated, though its canvas is still asked to take the
            // focus.
            if (!sub->isHidden()) {
                frame().area()->setActiveSubWindow(sub);
            }
        }
        widget->setFocus(Qt::OtherFocusReason);
        --s.focusGuard;
    }
    callProc(window, WM_SETFOCUS, static_cast<uint16_t>(old), 0);
}

void flushDrawing()
{
    if (!frameExists()) {
        return;
    }
    for (int i = 0; i < kWindowCount; ++i) {
        // Uses the stored frame directly; the check above keeps a flush from building one.
        ProgramWindow* pw = state().frame->programWindow(static_cast<Window>(i));
        if (pw != nullptr && pw->dirty) {
            pw->dirty = false;
            pw->canvasWidget()->update();
        }
    }
}

// Lets a modal loop run inside a procedure: with busy at 0, messages are delivered in the loop
// although the outer procedure has not returned. What was waiting is set aside until the scope
// ends.
ModalScope::ModalScope()
    : savedBusy_(state().busy), frameWasActive_(frameExists() && frame().isActiveWindow())
{
    state().busy = 0;
    savedKept_.swap(state().kept);
}

ModalScope::~ModalScope()
{
    State& s = state();
    s.busy = savedBusy_;
    // What waited before the loop comes first; what is left from inside it follows.
    for (auto it = savedKept_.rbegin(); it != savedKept_.rend(); ++it) {
        // Going backwards keeps the order: with A and B saved and C left over, B and then A go to
        // the front, giving A, B, C.
        s.kept.push_front(*it);
    }
    if (frameWasActive_ && frameExists() && !frame().isActiveWindow()) {
        frame().activateWindow();
    }
    if (s.busy == 0) {
        scheduleReplay();
    }
}

bool busy()
{
    return state().busy > 0;
}

void resetWindowSystem()
{
    State& s = state();
    delete s.frame;
    // Takes its timers and its undelivered events with it.
    delete s.poster;
    restoreClassCursor();
    // Assigns to the same static object, so the procedures, the queue, the focus and the menu
    // states start afresh.
    s = State();
}

}  // namespace kestrix::ws::qt

// ---- The window-system functions ------------------------------------------------------------

namespace kestrix::ws {

using qt::frame;
using qt::programWindow;
using qt::state;

void SetWindowProc(Window window, WindowProc proc)
{
    state().procs[qt::indexOf(window)] = proc;
}

int32_t SendMessage(Window window, uint16_t message, uint16_t wParam, int32_t lParam)
{
    // Runs the procedure at once, ahead of messages that still wait, also from inside another
    // procedure.
    return qt::callProc(window, message, wParam, lParam);
}

void PostMessage(Window window, uint16_t message, uint16_t wParam, int32_t lParam)
{
    // Called for its check alone: a bad window aborts here, at the caller, rather than later in
    // the event loop.
    qt::indexOf(window);
    qt::postToLoop(qt::kPostedEvent, {window, message, wParam, lParam});
}

void PostQuitMessage(int exitCode)
{
    state().quitPosted = true;
    state().quitCode = exitCode;
    qt::postToLoop(qt::kQuitEvent);
}

int RunMessageLoop()
{
    frame();
    qt::State& s = state();
    // If the quit event was handled before this call, exec() would wait for a second one, so the
    // code is returned directly.
    int code = s.quitDelivered ? s.quitCode : QApplication::exec();
    // Cleared so that the loop can be run again.
    s.quitPosted = false;
    s.quitDelivered = false;
    return code;
}

void SetTimer(Window window, int id, int milliseconds)
{
    frame();
    qt::State& s = state();
    // A first use of this window and id creates an empty entry. A repeated call finds its timer
    // and merely restarts it with the new interval.
    QTimer*& timer = s.timers[{qt::indexOf(window), id}];
    if (timer == nullptr) {
        timer = new QTimer(s.poster);
        QObject::connect(timer, &QTimer::timeout, [window, id] {
            // A tick during a running message is dropped; the next one comes.
            if (!qt::busy()) {
                qt::callProc(window, WM_TIMER, static_cast<uint16_t>(id), 0);
            }
        });
    }
    // An interval of 0 would fire on every pass of the event loop, so the least is 1 ms.
    timer->start(std::max(milliseconds, 1));
}

void KillTimer(Window window, int id)
{
    qt::State& s = state();
    const auto it = s.timers.find({qt::indexOf(window), id});
    if (it == s.timers.end()) {
        return;
    }
    it->second->stop();
    // Deleted later, because a procedure may kill the timer from within that timer's own tick.
    it->second->deleteLater();
    s.timers.erase(it);
}

uint16_t PeekMouseMessage(Window window, uint16_t* wParam, int32_t* lParam)
{
    qt::State& s = state();
    // Brings what a long-running procedure has drawn so far to the screen, which callProc would do
    // only at its end.
    qt::flushDrawing();
    // Asked after every pixel of a render: look at the event loop at most every 10 ms.
    if (s.lastPump.isValid() && s.lastPump.elapsed() >= 10) {
        s.lastPump.restart();
        // While a procedure runs, input that arrives here goes into the queue, where the search
        // below can find it.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    for (auto it = s.kept.begin(); it != s.kept.end(); ++it) {
        // Takes the oldest mouse message for this window and leaves other windows' messages and
        // the keys in their order. 0 means there was none.
        if (it->window == window && qt::isMouseMessage(it->message)) {
            uint16_t message = it->message;
            if (wParam != nullptr) {
                *wParam = it->wParam;
            }
            if (lParam != nullptr) {
                *lParam = it->lParam;
            }
            s.kept.erase(it);
            return message;
        }
    }
    return 0;
}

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
    const bool wasHidden = sub->isHidden();
    sub->setVisible(shown);
    if (shown) {
        sub->raise();
        // The size may have changed while the window was hidden, so the picture is brought up to
        // date now.
        programWindow(window)->syncClient(false);
        if (wasHidden) {
            // A window that comes into view paints itself afresh.
            InvalidateRect(window, true);
        }
    }
}

bool IsWindowVisible(Window window)
{
    if (window == Window::None) {
        return false;
    }
    if (window == Window::Main) {
        return !frame().isHidden();
    }
    // Looks at the window's own switch: a view counts as visible even before the main frame is
    // shown.
    return !frame().subWindow(window)->isHidden();
}

void MoveWindow(Window window, Rect rect, bool repaint)
{
    // The main window is the screen itself and stays where the user put it.
    if (window == Window::None || window == Window::Main) {
        return;
    }
    const qt::PixelScale scale = qt::pixelScale();
    // The program counts y from the top of the main window, Qt from the top of the MDI area. With
    // a main window height of 60, y 100 lands at 40.
    const int areaY = rect.y - GetMainWindowHeight();
    QMdiSubWindow* sub = frame().subWindow(window);
    sub->setGeometry(scale.logical(rect.x), scale.logical(areaY),
                     std::max(scale.logical(rect.width), 1),
                     std::max(scale.logical(rect.height), 1));
    state().placed[qt::indexOf(window)] = rect;
    // Read back from Qt rather than taken from the request, since GetWindowRect compares against
    // what Qt reports.
    state().placedGeometry[qt::indexOf(window)] = sub->geometry();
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
    const int index = qt::indexOf(window);
    // The window has not moved since the program placed it, so the program gets its own numbers
    // back, free of rounding.
    if (g == state().placedGeometry[index]) {
        return state().placed[index];
    }
    const qt::PixelScale scale = qt::pixelScale();
    return {qt::clampTo16(scale.program(g.x())),
            qt::clampTo16(scale.program(g.y()) + GetMainWindowHeight()),
            qt::clampTo16(scale.program(g.width())), qt::clampTo16(scale.program(g.height()))};
}

// For the main window this is the whole screen area, menu bar and strip included; for the others
// it is the canvas without border and scroll bars.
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
    // Remembered as given, so GetWindowText returns the same bytes.
    state().texts[qt::indexOf(window)][0] = text;
    if (window == Window::Main) {
        frame().setWindowTitle(qt::fromUtf8(text));
    } else {
        frame().subWindow(window)->setWindowTitle(qt::fromUtf8(text));
    }
}

std::string GetWindowText(Window window)
{
    if (window == Window::None) {
        return {};
    }
    auto& texts = state().texts[qt::indexOf(window)];
    auto it = texts.find(0);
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
        // The menu bar speaks for the main window as a whole; closeEvent goes by it too.
        return frame().menuBar()->isEnabled();
    }
    return frame().subWindow(window)->isEnabled();
}

Window GetFocus()
{
    // The program's own record, which changes in moveFocus, and not Qt's focus widget.
    return state().focus;
}

void SetFocus(Window window)
{
    qt::indexOf(window);
    qt::moveFocus(window);
}

void InvalidateRect(Window window, bool erase)
{
    qt::ProgramWindow* pw = programWindow(window);
    if (pw == nullptr) {
        return;
    }
    pw->invalid = true;
    // A request to erase stays in force until the next paint, even if later calls do not ask for
    // it.
    pw->erasePending = pw->erasePending || erase;
    // Further calls before the posted event arrives just add to the marks and share that one
    // event.
    if (!pw->paintPosted) {
        pw->paintPosted = true;
        qt::postToLoop(qt::kPaintEvent, {window, WM_PAINT, 0, 0});
    }
}

void UpdateWindow(Window window)
{
    if (programWindow(window) != nullptr) {
        // Paints now, inside this call. The event already posted finds the mark cleared and does
        // nothing, unless the window was marked again.
        qt::paintNow(window);
    }
}

void SetScrollRange(Window window, int bar, int minimum, int maximum)
{
    // A bar other than 0 or 1 aborts, while a window without scroll bars, such as the main one, is
    // passed over.
    if (bar != 0 && bar != 1) {
        qt::fail("no such scroll bar", bar);
    }
    if (qt::ProgramWindow* pw = programWindow(window)) {
        pw->setScrollRange(bar, minimum, maximum);
    }
}

void SetScrollPos(Window window, int bar, int position)
{
    if (bar != 0 && bar != 1) {
        qt::fail("no such scroll bar", bar);
    }
    if (qt::ProgramWindow* pw = programWindow(window)) {
        pw->setScrollPos(bar, position);
    }
}

int GetScrollPos(Window window, int bar)
{
    if (bar != 0 && bar != 1) {
        qt::fail("no such scroll bar", bar);
    }
    qt::ProgramWindow* pw = programWindow(window);
    return pw != nullptr ? pw->scrollPos(bar) : 0;
}

Size GetScreenSize()
{
    // The area of the views below the menu bar and the strip, as it is laid out now (also
    // before the main window is first shown).
    qt::MainFrame& f = frame();
    // The outer layout goes first, because it gives the central widget the size that the inner one
    // divides.
    f.layout()->activate();
    f.centralWidget()->layout()->activate();
    const qt::PixelScale scale = qt::pixelScale();
    const QSize area = f.area()->size();
    // With a main window height of 68 and a scale of 1, an area of 1024 x 700 gives a screen of
    // 1024 x 768.
    return {qt::clampTo16(scale.pixelAt(area.width())),
            qt::clampTo16(GetMainWindowHeight() + scale.pixelAt(area.height()))};
}

int16_t GetMainWindowHeight()
{
    // topHeight is in logical pixels; the program works with its own.
    return qt::clampTo16(qt::pixelScale().program(frame().topHeight()));
}

void ShowControl(int id, bool shown)
{
    if (QWidget* w = frame().control(id)) {
        w->setVisible(shown);
    }
}

bool IsControlVisible(int id)
{
    QWidget* w = frame().control(id);
    return w != nullptr && !w->isHidden();
}

void SetControlText(int id, const std::string& text)
{
    QWidget* w = frame().control(id);
    // The cast also gives null for an unknown id, so such a call changes nothing.
    if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(qt::fromUtf8(text));
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
        button->setText(qt::fromUtf8(text));
    }
}

std::string GetControlText(int id)
{
    QWidget* w = frame().control(id);
    if (auto* label = qobject_cast<QLabel*>(w)) {
        return label->text().toStdString();
    }
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        return button->text().toStdString();
    }
    return {};
}

void EnableMenuItem(int id, unsigned flags)
{
    // Stored as given, for GetMenuItemState to return. Both grayed and disabled turn the action
    // off.
    state().items[id].flags = flags;
    if (QAction* a = frame().action(id)) {
        a->setEnabled((flags & (MF_GRAYED | MF_DISABLED)) == 0);
    }
}

void EnableMenuTitle(int position, unsigned flags)
{
    state().titles[position].flags = flags;
    if (QMenu* m = frame().title(position)) {
        m->menuAction()->setEnabled((flags & (MF_GRAYED | MF_DISABLED)) == 0);
    }
}

void CheckMenuItem(int id, bool checked)
{
    state().items[id].checked = checked;
    if (QAction* a = frame().action(id)) {
        if (checked) {
            // Qt ignores setChecked on an action that is not checkable. Once set, this stays on
            // when the mark is removed.
            a->setCheckable(true);
        }
        a->setChecked(checked);
    }
}

unsigned GetMenuItemState(int id)
{
    auto it = state().items.find(id);
    // An item whose state was not touched has no entry and counts as enabled.
    return it == state().items.end() ? MF_ENABLED : it->second.flags;
}

unsigned GetMenuTitleState(int position)
{
    auto it = state().titles.find(position);
    return it == state().titles.end() ? MF_ENABLED : it->second.flags;
}

bool IsMenuItemChecked(int id)
{
    auto it = state().items.find(id);
    return it != state().items.end() && it->second.checked;
}

void DrawMenuBar()
{
    frame().menuBar()->update();
}

}  // namespace kestrix::ws
