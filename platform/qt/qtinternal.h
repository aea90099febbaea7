#pragma once

// What the files of the Qt window system share among themselves and nobody else uses: the
// window system's state, the events it posts to its own loop, and the helpers that more than
// one of its files calls.

#include "platform/qt/qtwindows.h"
#include "platform/windowsystem.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>

class QTimer;

namespace kestrix::ws::qt::detail {

struct MenuState {
    unsigned flags = MF_ENABLED;
    bool checked = false;
};

enum EventType : int {
    kPostedEvent = QEvent::User + 101,
    kPaintEvent,
    kReplayEvent,
    kQuitEvent,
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
    std::deque<QueuedMessage> kept;
    bool replayPosted = false;
    Window focus = Window::None;
    int focusGuard = 0;
    bool quitPosted = false;
    bool quitDelivered = false;
    int quitCode = 0;
    int topHeight = -1;
    // Where the program last placed each window, and the geometry that became: read back
    // unchanged while the window stays there, whatever the scale rounded.
    Rect placed[kWindowCount];
    QRect placedGeometry[kWindowCount];
    std::map<int, MenuState> items;
    std::map<int, MenuState> titles;
    std::map<int, std::string> texts[kWindowCount];
    // The texts the program gave the strip's controls, as given (they are shown translated).
    std::map<int, std::string> controlTexts;
    MainFrame* frame = nullptr;
    // The guide's window, once shown; a child of the frame.
    QWidget* guide = nullptr;
    Poster* poster = nullptr;
    QElapsedTimer lastPump;
    // The timers of SetTimer by window index and id; children of the poster.
    std::map<std::pair<int, int>, QTimer*> timers;
    // The local files of the last drop.
    std::vector<std::string> dropped;
};

// ---- The state and the shared helpers (qtframe.cpp) ---------------------------------------------

State& windowSystemState();

[[noreturn]] void fail(const char* what, int value);
int indexOf(Window window);
QString fromUtf8(const std::string& text);
// One of the program's texts as the user reads it, in the language in force (qtlanguage.cpp).
QString translated(const std::string& source);
// The caption a program window has before the program gives it one (qtframe.cpp).
const char* defaultCaption(Window window);

// ---- The message loop (qtmessageloop.cpp) -------------------------------------------------------

void postToLoop(EventType type, QueuedMessage message = {});
void scheduleReplay();

// ---- Input (qtinput.cpp) ------------------------------------------------------------------------

// Kept in place of a message: the user moved the focus to the window.
constexpr uint16_t kFocusArrives = 0xFFFF;

uint16_t mouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
// The key code of the old keyboard interface for a Qt key, or 0 for keys it has no code for.
uint16_t virtualKey(int key);
bool hasDoubleClicks(Window window);

// The focus moves to the window now: the old one loses it, the new one gets it, and Qt's
// keyboard focus follows.
void moveFocus(Window window);
// After a modal window: when nothing has Qt's keyboard focus, the program window that has the
// program's focus takes it again (no focus messages), so the menu's keys work at once.
void restoreKeyboardFocus();

// ---- Painting (qtpainting.cpp) ------------------------------------------------------------------

// The client area of a program window: shows its retained picture and turns Qt's input into
// the program's.
QWidget* makeCanvas(ProgramWindow* owner, Window window);

// Repaints the window through its procedure if it is marked invalid.
void paintNow(Window window);

}  // namespace kestrix::ws::qt::detail
