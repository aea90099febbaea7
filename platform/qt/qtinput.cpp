// Input: Qt's mouse buttons and keys as the messages of the old system, their delivery (at
// once, or kept in order while a message runs), and the keyboard focus.
#include "platform/qt/qtwindows.h"

#include "platform/qt/qtinternal.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <cstdint>

namespace kestrix::ws::qt {

namespace {

bool isMouseMessage(uint16_t message)
{
    return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK;
}

// The widget that holds Qt's keyboard focus for a program window.
QWidget* focusWidgetOf(Window window)
{
    if (window == Window::Main) {
        return frame().strip();
    }
    return programWindow(window)->canvasWidget();
}

}  // namespace

namespace detail {

bool hasDoubleClicks(Window window)
{
    return window == Window::Perspective || window == Window::Title;
}

uint16_t mouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    uint16_t flags = 0;
    if (buttons & Qt::LeftButton) {
        flags |= MK_LBUTTON;
    }
    if (buttons & Qt::RightButton) {
        flags |= MK_RBUTTON;
    }
    if (buttons & Qt::MiddleButton) {
        flags |= MK_MBUTTON;
    }
    if (modifiers & Qt::ShiftModifier) {
        flags |= MK_SHIFT;
    }
    if (modifiers & Qt::ControlModifier) {
        flags |= MK_CONTROL;
    }
    return flags;
}

uint16_t virtualKey(int key)
{
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        return static_cast<uint16_t>(key);
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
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
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            return 0xBB;
        case Qt::Key_Minus:
            return 0xBD;
        default:
            return 0;
    }
}

void restoreKeyboardFocus()
{
    State& s = windowSystemState();
    if (!frameExists() || s.focus == Window::None || QApplication::focusWidget() != nullptr)
        return;
    ++s.focusGuard;
    focusWidgetOf(s.focus)->setFocus(Qt::OtherFocusReason);
    --s.focusGuard;
}

void moveFocus(Window window)
{
    State& s = windowSystemState();
    if (s.focus == window) {
        return;
    }
    const Window old = s.focus;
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
            if (!sub->isHidden()) {
                frame().area()->setActiveSubWindow(sub);
            }
        }
        widget->setFocus(Qt::OtherFocusReason);
        --s.focusGuard;
    }
    callProc(window, WM_SETFOCUS, static_cast<uint16_t>(old), 0);
}

}  // namespace detail

void deliverInput(Window window, uint16_t message, uint16_t wParam, int32_t lParam)
{
    detail::State& s = detail::windowSystemState();
    if (s.busy > 0 || !s.kept.empty()) {
        s.kept.push_back({window, message, wParam, lParam});
        detail::scheduleReplay();
        return;
    }
    callProc(window, message, wParam, lParam);
}

void focusArrived(Window window)
{
    detail::State& s = detail::windowSystemState();
    if (s.focusGuard > 0) {
        return;
    }
    if (s.busy > 0 || !s.kept.empty()) {
        // The focus moves when the click that brought it has its turn, so the messages of the
        // running command and the input kept before it see the focus where it was.
        s.kept.push_back({window, detail::kFocusArrives, 0, 0});
        detail::scheduleReplay();
        return;
    }
    detail::moveFocus(window);
}

}  // namespace kestrix::ws::qt

// ---- The window-system functions ------------------------------------------------------------

namespace kestrix::ws {

using qt::detail::windowSystemState;

uint16_t PeekMouseMessage(Window window, uint16_t* wParam, int32_t* lParam)
{
    qt::detail::State& s = windowSystemState();
    qt::flushDrawing();
    // Asked after every pixel of a render: look at the event loop at most every 10 ms.
    if (s.lastPump.isValid() && s.lastPump.elapsed() >= 10) {
        s.lastPump.restart();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    for (auto it = s.kept.begin(); it != s.kept.end(); ++it) {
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

Window GetFocus()
{
    return windowSystemState().focus;
}

void SetFocus(Window window)
{
    qt::detail::indexOf(window);
    qt::detail::moveFocus(window);
}

}  // namespace kestrix::ws
