#pragma once

// The headless window system of the tests. Windows are plain records; message boxes and
// dialogs answer from scripts that the test queues; every visible effect (message boxes,
// beeps, cursors, notes, drawing calls) is recorded for the test to inspect.

#include "platform/devicemapping.h"
#include "platform/surface.h"
#include "platform/windowsystem.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace kestrix::ws::testing {

struct MessageBoxRecord {
    Window owner = Window::None;
    std::string text;
    std::string caption;
    unsigned style = 0;
    int result = 0;
};

struct NoteRecord {
    int voice = 0;
    int note = 0;
    int length = 0;
    int dots = 0;
};

struct AccentRecord {
    int voice = 0;
    int tempo = 0;
    int volume = 0;
    int mode = 0;
    int pitch = 0;
};

// The device point of a logical point under a context's mapping.
Point toDevice(const DeviceMapping& mapping, Point logical);

// One drawing call on a context, with the state it was drawn in.
struct DrawRecord {
    Window window = Window::None;
    bool inPaint = false;
    std::string op;  // "MoveTo", "LineTo", "DrawSegments", "Polygon", "Rectangle", "SetPixel", ...
    std::vector<Point> points;  // logical coordinates as passed (DrawSegments: device pixels)
    int rop = R2_COPYPEN;
    Pen pen;
    Brush brush;
    int fillMode = ALTERNATE;
    DeviceMapping mapping;         // as set; effectiveViewportExt gives the isotropic adjustment
    Colour colour;                 // SetPixel
    std::vector<uint8_t> picture;  // StretchPicture: the RGB rows; points hold the destination
    int pictureWidth = 0;          // rectangle (x, y), (width, height)
    int pictureHeight = 0;
};

// A running dialog as a script sees it: the controls' state, and helpers that act like the
// user (each sends the dialog procedure the message the real control would).
//
// The dialog has the controls of its resource's layout and no others. Whatever addresses a
// control id the layout does not have (a script's action, a look at a control's state, a call
// of the procedure through the host) is a fault of the caller: it stops the process with a
// message naming the dialog and the id. Only the clicks of OK and cancel are taken in every
// dialog, since Enter and Escape press them. A resource without a layout stops it as well.
class ScriptedDialog : public DialogHost {
public:
    ScriptedDialog(std::string resource, DialogProc& proc);

    const std::string& resource() const { return resource_; }
    const std::string& caption() const { return caption_; }
    bool ended() const { return ended_; }
    int result() const { return result_; }

    // Types text into an edit control (sets it, then EN_CHANGE).
    void type(int id, const std::string& text);
    // Gives an edit control the focus (EN_SETFOCUS).
    void focus(int id);
    // Clicks a button (BN_CLICKED); OK is id 1, Cancel id 2.
    void click(int id);
    // Scrolls a horizontal (or, with vertical, a vertical) scroll bar with a code.
    void scroll(int id, uint16_t code, int thumb = 0, bool vertical = false);
    // Selects a line of a list box (LBN_SELCHANGE), or double-clicks it (LBN_DBLCLK).
    void selectLine(int id, int index);
    void doubleClickLine(int id, int index);
    // Sends any message; an ended dialog takes no more messages (false).
    bool send(uint16_t message, uint16_t wParam, int32_t lParam);
    // The WM_COMMAND a control sends with a notification code.
    bool command(int id, uint16_t code);

    // Whether the layout has a control of the id; whether click() takes the id (a control of
    // the layout, or OK or cancel).
    bool hasControl(int id) const;
    bool canClick(int id) const;

    // Control state.
    std::string text(int id) const;
    int scrollPos(int id) const;
    std::pair<int, int> scrollRange(int id) const;
    bool checked(int id) const;
    bool enabled(int id) const;
    int focusedItem() const { return focus_; }
    std::vector<std::string> lines(int id) const;

    // DialogHost
    void SetCaption(const std::string& text) override;
    void SetDlgItemText(int id, const std::string& text) override;
    std::string GetDlgItemText(int id, int maxChars) override;
    void SetDlgScrollRange(int id, int minimum, int maximum) override;
    void SetDlgScrollPos(int id, int position) override;
    int GetDlgScrollPos(int id) override;
    void CheckDlgButton(int id, bool checked) override;
    bool IsDlgButtonChecked(int id) override;
    void EnableDlgItem(int id, bool enabled) override;
    bool IsDlgItemEnabled(int id) override;
    void SetDlgFocus(int id) override;
    void ListReset(int id) override;
    void ListAdd(int id, const std::string& line) override;
    int ListCount(int id) override;
    int ListGetCurSel(int id) override;
    void ListSetCurSel(int id, int index) override;
    std::string ListGetText(int id, int index) override;
    void Repaint() override;
    void EndDialog(int result) override;

    int repaints = 0;

private:
    struct Control {
        std::string text;
        int scrollMin = 0;
        int scrollMax = 0;
        int scrollPos = 0;
        bool checked = false;
        bool enabled = true;
        std::vector<std::string> lines;
        int curSel = -1;
    };
    // The control of the id; a missing one stops the process.
    Control& control(int id);
    const Control& control(int id) const;
    [[noreturn]] void refuse(int id) const;

    std::string resource_;
    DialogProc& proc_;
    std::string caption_;
    std::map<int, Control> controls_;
    int focus_ = 0;
    bool ended_ = false;
    int result_ = -1;
};

// A dialog script acts on the dialog after WM_INITDIALOG. If it returns without the dialog
// having ended, the dialog ends with IDCANCEL (and the fact is recorded as unfinished).
// The host sends EN_CHANGE only for typing (type()), not when the procedure sets a text.
using DialogScript = std::function<void(ScriptedDialog&)>;

struct WindowRecord {
    WindowProc proc = nullptr;
    bool visible = true;
    bool enabled = true;
    Rect rect;
    Size client{480, 414};
    std::string text;
    bool invalid = false;
    bool eraseRequested = false;  // an InvalidateRect since the last paint asked for erasing
    int invalidations = 0;        // every InvalidateRect
    int paints = 0;               // every WM_PAINT delivered
    int scrollMin[2] = {0, 0};
    int scrollMax[2] = {0, 0};
    int scrollPos[2] = {0, 0};
};

struct MenuRecord {
    unsigned state = MF_ENABLED;
    bool checked = false;
    std::string text;  // as SetMenuItemText gave it
    bool shown = true;
};

// A desktop file dialog the program opened.
struct DesktopDialogRecord {
    bool save = false;
    std::string caption;
    std::string filter;
    std::string directory;
};

// The whole state of the headless window system. `reset()` returns it to a fresh start.
struct TestWindowSystem {
    // Scripts, consumed in order. With no message-box script queued a box answers with
    // `unanswered` when it is set, else IDOK (IDYES for MB_YESNO, IDNO for MB_YESNOCANCEL:
    // what leaves things as they were before the box was asked).
    std::deque<int> messageBoxAnswers;
    std::function<int(const MessageBoxRecord&)> unanswered;
    std::deque<DialogScript> dialogScripts;
    // Called while a message box is open (before it answers), to look at the program's state.
    std::function<void(const MessageBoxRecord&)> whileMessageBox;

    // Records.
    std::vector<MessageBoxRecord> messageBoxes;
    std::vector<std::string> dialogsRun;  // resource names, in order
    int unfinishedDialogs = 0;            // scripts that left their dialog open
    int beeps = 0;
    std::vector<Cursor> cursors;        // every SetCursor
    std::vector<NoteRecord> notes;      // every SetVoiceNote
    std::vector<AccentRecord> accents;  // every SetVoiceAccent
    int soundOpens = 0;
    int soundCalls = 0;                 // every call of a sound-driver function
    std::vector<std::string> soundLog;  // the sound-driver functions by name, in order
    std::vector<DrawRecord> drawing;
    std::vector<std::pair<Window, std::tuple<uint16_t, uint16_t, int32_t>>> posted;
    std::vector<std::tuple<Window, uint16_t, uint16_t, int32_t>> sent;  // every SendMessage
    int quitCode = 0;
    bool quitPosted = false;
    // Posted messages waiting for pump(); PeekMouseMessage takes mouse messages from here.
    std::deque<std::tuple<Window, uint16_t, uint16_t, int32_t>> queue;
    // Timers that are set, by window and id, with their interval in milliseconds. They fire
    // only when the test calls fireTimers().
    std::map<std::pair<Window, int>, int> timers;
    // Pixels set on each window (SetPixel, StretchPicture), by device position; GetPixel
    // answers white elsewhere.
    std::map<std::pair<int, int>, Colour> pixels[kWindowCount];

    // Windows, controls and the menu.
    WindowRecord windows[kWindowCount];
    Window focus = Window::None;
    std::map<int, bool> controlVisible;
    std::map<int, std::string> controlText;
    std::map<int, MenuRecord> menuItems;
    std::map<int, MenuRecord> menuTitles;
    int menuBarDraws = 0;
    // The paths of the next drop (a test sets them, then sends WM_DROPFILES).
    std::vector<std::string> droppedFiles;
    // Whether there is a desktop file dialog; what it answers, in order (nothing: cancelled,
    // also when no answer is queued), and the dialogs opened.
    bool desktopFileDialog = false;
    std::deque<std::optional<std::string>> desktopChoices;
    std::vector<DesktopDialogRecord> desktopDialogs;
    // The language: none but the source texts unless a test gives a table of its own, by
    // source text; tr() looks there. SetLanguage only records the choice.
    std::map<std::string, std::string> translations;
    Language language = Language::Japanese;
    int guidesShown = 0;
    Size screen{640, 480};
    int16_t mainWindowHeight = 60;

    WindowRecord& window(Window w) { return windows[static_cast<int>(w)]; }
    void reset();
    // Runs the queued posted messages, then the paints of invalidated windows, until neither
    // is left (or the quit message was posted).
    void pump();
    // Delivers WM_TIMER once for every timer set at the call, in window and id order (a timer
    // killed by an earlier handler does not fire).
    void fireTimers();
    // Only the drawing records of one window.
    std::vector<DrawRecord> drawingOf(Window w) const;
};

// The one instance the headless functions work on.
TestWindowSystem& testWindowSystem();

}  // namespace kestrix::ws::testing
