// The message loop: a window's procedure run now, the messages posted to Qt's event loop, the
// input kept while a message runs and replayed in order when it returns, modal scopes, the
// quit request and the timers.
#include "platform/qt/qtwindows.h"

#include "platform/qt/qtinternal.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <cstdint>

namespace kestrix::ws::qt {

namespace {

// Carries a queued message through Qt's event queue. Poster::event casts back to this class for
// the posted and paint types, so an event of those types sent to the poster must be one of these.
class MessageEvent : public QEvent {
public:
    MessageEvent(detail::EventType type, QueuedMessage queued)
        : QEvent(static_cast<QEvent::Type>(type)), message(queued)
    {
    }
    QueuedMessage message;
};

// Paint entries go through paintNow, which does nothing once the window is no longer invalid, so
// an outdated request is harmless. kFocusArrives is a marker and must not reach a procedure.
void dispatchKept(const QueuedMessage& m)
{
    if (m.message == WM_PAINT) {
        detail::paintNow(m.window);
    } else if (m.message == detail::kFocusArrives) {
        detail::moveFocus(m.window);
    } else {
        callProc(m.window, m.message, m.wParam, m.lParam);
    }
}

void replay()
{
    detail::State& s = detail::windowSystemState();
    // Cleared first, so that messages kept during this run can schedule another replay.
    s.replayPosted = false;
    while (!s.kept.empty() && s.busy == 0) {
        QueuedMessage m = s.kept.front();
        // Taken off before it runs: the procedure may add to the queue or open a modal scope that
        // swaps it out.
        s.kept.pop_front();
        dispatchKept(m);
    }
}

}  // namespace

namespace detail {

void postToLoop(EventType type, QueuedMessage message)
{
    frame();
    QCoreApplication::postEvent(windowSystemState().poster, new MessageEvent(type, message));
}

void scheduleReplay()
{
    State& s = windowSystemState();
    // One replay event at a time is enough, since replay() empties the queue unless something is
    // still running.
    if (!s.replayPosted && !s.kept.empty() && s.poster != nullptr) {
        s.replayPosted = true;
        QCoreApplication::postEvent(s.poster, new MessageEvent(kReplayEvent, QueuedMessage{}));
    }
}

bool Poster::event(QEvent* event)
{
    State& s = windowSystemState();
    switch (static_cast<int>(event->type())) {
        case kPostedEvent:
        case kPaintEvent: {
            QueuedMessage m = static_cast<MessageEvent*>(event)->message;
            if (event->type() == static_cast<QEvent::Type>(kPaintEvent)) {
                if (ProgramWindow* pw = programWindow(m.window)) {
                    // Cleared before the paint runs, so an InvalidateRect made during it posts a
                    // new request.
                    pw->paintPosted = false;
                }
                m.message = WM_PAINT;
            }
            // The queue is checked as well as the count: a message that arrives between a
            // procedure's return and the replay must go behind those already waiting.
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
            // Remembered because exit() has no effect on a loop that starts later; RunMessageLoop
            // looks at it before entering one.
            s.quitDelivered = true;
            QCoreApplication::exit(s.quitCode);
            return true;
        default:
            return QObject::event(event);
    }
}

}  // namespace detail

int32_t callProc(Window window, uint16_t message, uint16_t wParam, int32_t lParam)
{
    detail::State& s = detail::windowSystemState();
    WindowProc proc = s.procs[detail::indexOf(window)];
    if (proc == nullptr) {
        return 0;
    }
    // Procedures nest: one that sends a message to another window takes the count from 1 to 2 and
    // back. Only the outermost return, at 0, shows the drawing and lets the kept messages run.
    ++s.busy;
    int32_t result = proc(window, message, wParam, lParam);
    --s.busy;
    if (s.busy == 0) {
        flushDrawing();
        detail::scheduleReplay();
    }
    return result;
}

ModalScope::ModalScope()
    : savedBusy_(detail::windowSystemState().busy),
      frameWasActive_(frameExists() && frame().isActiveWindow())
{
    // The procedure that opened the modal loop is still running, so its count is set aside;
    // otherwise input inside the loop would wait until the loop ended. The older messages are set
    // aside too and do not run inside it.
    detail::windowSystemState().busy = 0;
    savedKept_.swap(detail::windowSystemState().kept);
}

ModalScope::~ModalScope()
{
    detail::State& s = detail::windowSystemState();
    s.busy = savedBusy_;
    // What waited before the loop comes first; what is left from inside it follows.
    for (auto it = savedKept_.rbegin(); it != savedKept_.rend(); ++it) {
        // Walked backwards because each goes to the front: with A, B saved and C left over, B then
        // A are pushed, giving A, B, C.
        s.kept.push_front(*it);
    }
    if (frameWasActive_ && frameExists() && !frame().isActiveWindow()) {
        frame().activateWindow();
    }
    detail::restoreKeyboardFocus();
    // With an outer message still running, callProc schedules the replay when that one returns.
    if (s.busy == 0) {
        detail::scheduleReplay();
    }
}

bool busy()
{
    return detail::windowSystemState().busy > 0;
}

}  // namespace kestrix::ws::qt

// ---- The window-system functions ------------------------------------------------------------

namespace kestrix::ws {

using qt::frame;
using qt::detail::windowSystemState;

void SetWindowProc(Window window, WindowProc proc)
{
    windowSystemState().procs[qt::detail::indexOf(window)] = proc;
}

int32_t SendMessage(Window window, uint16_t message, uint16_t wParam, int32_t lParam)
{
    return qt::callProc(window, message, wParam, lParam);
}

void PostMessage(Window window, uint16_t message, uint16_t wParam, int32_t lParam)
{
    qt::detail::indexOf(window);
    qt::detail::postToLoop(qt::detail::kPostedEvent, {window, message, wParam, lParam});
}

// The quit request travels through the same queue as posted messages, so those posted earlier
// reach the poster first. The exit code is stored at once, and a later call before the loop ends
// replaces it.
void PostQuitMessage(int exitCode)
{
    windowSystemState().quitPosted = true;
    windowSystemState().quitCode = exitCode;
    qt::detail::postToLoop(qt::detail::kQuitEvent);
}

int RunMessageLoop()
{
    frame();
    qt::detail::State& s = windowSystemState();
    // A quit already delivered, for example by a nested loop, returns its code without entering
    // the loop. Both flags are then cleared so the loop can be run again.
    int code = s.quitDelivered ? s.quitCode : QApplication::exec();
    s.quitPosted = false;
    s.quitDelivered = false;
    return code;
}

void SetTimer(Window window, int id, int milliseconds)
{
    frame();
    qt::detail::State& s = windowSystemState();
    // A window and id pair has one timer: setting it again finds the same QTimer and restarts it
    // with the new interval, without a second connection.
    QTimer*& timer = s.timers[{qt::detail::indexOf(window), id}];
    if (timer == nullptr) {
        timer = new QTimer(s.poster);
        QObject::connect(timer, &QTimer::timeout, [window, id] {
            // A tick during a running message is dropped; the next one comes.
            if (!qt::busy()) {
                qt::callProc(window, WM_TIMER, static_cast<uint16_t>(id), 0);
            }
        });
    }
    // Zero and negative intervals become one millisecond.
    timer->start(std::max(milliseconds, 1));
}

void KillTimer(Window window, int id)
{
    qt::detail::State& s = windowSystemState();
    const auto it = s.timers.find({qt::detail::indexOf(window), id});
    if (it == s.timers.end()) {
        return;
    }
    it->second->stop();
    // Not deleted directly, because the procedure may call this from the timer's own tick. The
    // entry goes at once, so a SetTimer that follows makes a new timer.
    it->second->deleteLater();
    s.timers.erase(it);
}

}  // namespace kestrix::ws
