// The headless window system: every function of platform/windowsystem.h and platform/surface.h
// on plain records, for the tests.
#include "platform/testing/testwindowsystem.h"

#include "resources/controlids.h"
#include "resources/dialoglayouts.h"

#include <cstdio>
#include <cstdlib>

namespace kestrix::ws {

namespace {

[[noreturn]] void fail(const char* what, int value)
{
    std::fprintf(stderr, "headless window system: %s (%d)\n", what, value);
    std::abort();
}

// Enter and Escape press the layouts' OK and cancel buttons.
static_assert(IDOK == ID_OK && IDCANCEL == ID_CANCEL);

testing::TestWindowSystem& tws()
{
    return testing::testWindowSystem();
}

// The range check guards the array access; functions that need no field of the record still call
// this to refuse an unknown window.
testing::WindowRecord& record(Window window)
{
    const int index = static_cast<int>(window);
    if (index < 0 || index >= kWindowCount) {
        fail("no such window", index);
    }
    return tws().windows[index];
}

// Delivers a message that the system itself generates (paint, size, focus): not recorded in
// `sent`.
int32_t deliver(Window window, uint16_t message, uint16_t wParam, int32_t lParam)
{
    // Works on a copy of the procedure, so a handler that calls SetWindowProc changes only the
    // messages after the current one. A window without a procedure answers 0.
    WindowProc proc = record(window).proc;
    return proc ? proc(window, message, wParam, lParam) : 0;
}

void paint(Window window)
{
    testing::WindowRecord& w = record(window);
    // Both flags are cleared before WM_PAINT is delivered. An InvalidateRect made by the handler
    // then survives and causes another paint; clearing afterwards would lose it.
    w.invalid = false;
    w.eraseRequested = false;
    ++w.paints;
    deliver(window, WM_PAINT, 0, 0);
}

bool isMouseMessage(uint16_t message)
{
    return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK;
}

void logSound(const char* name)
{
    ++tws().soundCalls;
    tws().soundLog.emplace_back(name);
}

}  // namespace

// ---- Messages -------------------------------------------------------------------------------

void SetWindowProc(Window window, WindowProc proc)
{
    record(window).proc = proc;
}

// Runs the window procedure at once, past the queue. The message is recorded before delivery, so
// messages the handler sends in turn follow it in `sent`.
int32_t SendMessage(Window window, uint16_t message, uint16_t wParam, int32_t lParam)
{
    tws().sent.emplace_back(window, message, wParam, lParam);
    return deliver(window, message, wParam, lParam);
}

// Keeps two lists: `posted` is the lasting log for tests, while `queue` is consumed by pump and
// PeekMouseMessage. The window is checked here, so a bad one aborts at the call that posted it.
void PostMessage(Window window, uint16_t message, uint16_t wParam, int32_t lParam)
{
    record(window);
    tws().posted.push_back({window, {message, wParam, lParam}});
    tws().queue.emplace_back(window, message, wParam, lParam);
}

// No clock runs; the interval is only stored, and the timer fires when fireTimers is called.
// Setting the same window and id again replaces the interval.
void SetTimer(Window window, int id, int milliseconds)
{
    tws().timers[{window, id}] = milliseconds;
}

void KillTimer(Window window, int id)
{
    tws().timers.erase({window, id});
}

// Only raises a flag that pump tests before it takes the next message or paints the next window;
// what is still queued then stays undelivered.
void PostQuitMessage(int exitCode)
{
    tws().quitPosted = true;
    tws().quitCode = exitCode;
}

int RunMessageLoop()
{
    tws().pump();
    return tws().quitCode;
}

// Takes the first mouse message for this window out of the queue, passing over others, which keep
// their order. Returns 0 when there is none; either output pointer may be null.
uint16_t PeekMouseMessage(Window window, uint16_t* wParam, int32_t* lParam)
{
    auto& queue = tws().queue;
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        // These are copies, because erasing the entry below destroys the original.
        const auto [target, message, w, l] = *it;
        if (target == window && isMouseMessage(message)) {
            queue.erase(it);
            if (wParam) {
                *wParam = w;
            }
            if (lParam) {
                *lParam = l;
            }
            return message;
        }
    }
    return 0;
}

// ---- Windows --------------------------------------------------------------------------------

void ShowWindow(Window window, bool shown)
{
    record(window).visible = shown;
}
bool IsWindowVisible(Window window)
{
    return record(window).visible;
}

void MoveWindow(Window window, Rect rect, bool repaint)
{
    testing::WindowRecord& w = record(window);
    // Compared before the old rectangle is overwritten; a move without a change of size sends no
    // WM_SIZE.
    const bool resized = w.rect.width != rect.width || w.rect.height != rect.height;
    w.rect = rect;
    if (resized) {
        // The headless windows have no frame: the client area is the whole window.
        w.client = {rect.width, rect.height};
        // Delivered after the rectangle and the client area are updated, so the handler reads the
        // new size through GetClientSize.
        deliver(window, WM_SIZE, 0, MAKELPARAM(rect.width, rect.height));
    }
    // Marks the window for painting without counting in `invalidations`, which InvalidateRect
    // alone raises here.
    if (repaint) {
        w.invalid = true;
        w.eraseRequested = true;
    }
}

Rect GetWindowRect(Window window)
{
    return record(window).rect;
}
Size GetClientSize(Window window)
{
    return record(window).client;
}
void SetWindowText(Window window, const std::string& text)
{
    record(window).text = text;
}
std::string GetWindowText(Window window)
{
    return record(window).text;
}
void EnableWindow(Window window, bool enabled)
{
    record(window).enabled = enabled;
}
bool IsWindowEnabled(Window window)
{
    return record(window).enabled;
}
Window GetFocus()
{
    return tws().focus;
}

void SetFocus(Window window)
{
    record(window);
    const Window old = tws().focus;
    if (old == window) {
        return;
    }
    // The new focus is in place before either message goes out, so a WM_KILLFOCUS handler that
    // calls GetFocus sees the window gaining it.
    tws().focus = window;
    if (old != Window::None) {
        deliver(old, WM_KILLFOCUS, 0, 0);
    }
    if (window != Window::None) {
        deliver(window, WM_SETFOCUS, 0, 0);
    }
}

void InvalidateRect(Window window, bool erase)
{
    testing::WindowRecord& w = record(window);
    w.invalid = true;
    // A request to erase sticks until the next paint: a later call with `erase` false does not
    // withdraw it.
    w.eraseRequested = w.eraseRequested || erase;
    ++w.invalidations;
}

// Paints immediately, ahead of queued messages, and does nothing when the window is not invalid.
void UpdateWindow(Window window)
{
    if (record(window).invalid) {
        paint(window);
    }
}

void SetScrollRange(Window window, int bar, int minimum, int maximum)
{
    // The bar is used as an index into the per-window scroll arrays, so only 0 and 1 may pass.
    if (bar != 0 && bar != 1) {
        fail("no such scroll bar", bar);
    }
    record(window).scrollMin[bar] = minimum;
    record(window).scrollMax[bar] = maximum;
}

void SetScrollPos(Window window, int bar, int position)
{
    if (bar != 0 && bar != 1) {
        fail("no such scroll bar", bar);
    }
    record(window).scrollPos[bar] = position;
}

int GetScrollPos(Window window, int bar)
{
    if (bar != 0 && bar != 1) {
        fail("no such scroll bar", bar);
    }
    return record(window).scrollPos[bar];
}

Size GetScreenSize()
{
    return tws().screen;
}
int16_t GetMainWindowHeight()
{
    return tws().mainWindowHeight;
}

// ---- Child controls and the menu ------------------------------------------------------------

void ShowControl(int id, bool shown)
{
    tws().controlVisible[id] = shown;
}

bool IsControlVisible(int id)
{
    // The controls are created visible; the program hides them.
    const auto it = tws().controlVisible.find(id);
    return it == tws().controlVisible.end() || it->second;
}

void SetControlText(int id, const std::string& text)
{
    tws().controlText[id] = text;
}

std::string GetControlText(int id)
{
    const auto it = tws().controlText.find(id);
    return it == tws().controlText.end() ? std::string() : it->second;
}

void EnableMenuItem(int id, unsigned flags)
{
    tws().menuItems[id].state = flags;
}
void EnableMenuTitle(int position, unsigned flags)
{
    tws().menuTitles[position].state = flags;
}
void CheckMenuItem(int id, bool checked)
{
    tws().menuItems[id].checked = checked;
}
// Indexing adds a default entry for an item not touched before, so even a query can enlarge the
// table.
unsigned GetMenuItemState(int id)
{
    return tws().menuItems[id].state;
}
unsigned GetMenuTitleState(int position)
{
    return tws().menuTitles[position].state;
}
bool IsMenuItemChecked(int id)
{
    return tws().menuItems[id].checked;
}
void DrawMenuBar()
{
    ++tws().menuBarDraws;
}
void SetMenuItemText(int id, const std::string& text)
{
    tws().menuItems[id].text = text;
}
void ShowMenuItem(int id, bool shown)
{
    tws().menuItems[id].shown = shown;
}

std::vector<std::string> DroppedFiles()
{
    return tws().droppedFiles;
}

bool HasDesktopFileDialog()
{
    return tws().desktopFileDialog;
}
std::optional<std::string> DesktopFileDialog(bool save, const std::string& caption,
                                             const std::string& filter,
                                             const std::string& directory)
{
    // The request is logged even when no choice is queued; an empty queue then acts like a user
    // who cancels the dialog.
    tws().desktopDialogs.push_back({save, caption, filter, directory});
    if (tws().desktopChoices.empty())
        return std::nullopt;
    std::optional<std::string> choice = tws().desktopChoices.front();
    tws().desktopChoices.pop_front();
    return choice;
}

// ---- Message boxes, beeps, cursors, sound ---------------------------------------------------

int MessageBox(Window owner, const std::string& text, const std::string& caption, unsigned style)
{
    // The low four bits select the set of buttons; the remaining style bits must not disturb the
    // comparison.
    const unsigned buttons = style & 0x000F;
    // The default answer is yes for yes/no, no for yes/no/cancel and OK for everything else.
    int answer = buttons == MB_YESNO ? IDYES : buttons == MB_YESNOCANCEL ? IDNO : IDOK;
    // A queued answer wins. Without one, the `unanswered` callback may decide and is handed the
    // default in the answer field; without either, the default stands.
    if (!tws().messageBoxAnswers.empty()) {
        answer = tws().messageBoxAnswers.front();
        tws().messageBoxAnswers.pop_front();
    } else if (tws().unanswered) {
        answer = tws().unanswered({owner, text, caption, style, answer});
    }
    const testing::MessageBoxRecord box{owner, text, caption, style, answer};
    if (tws().whileMessageBox) {
        tws().whileMessageBox(box);
    }
    // Recorded after the callback has run, so a box opened inside the callback appears before this
    // one.
    tws().messageBoxes.push_back(box);
    return answer;
}

std::string tr(const char* source)
{
    const auto found = tws().translations.find(source);
    return found != tws().translations.end() ? found->second : std::string(source);
}

void SetLanguage(Language language)
{
    tws().language = language;
}

Language GetLanguage()
{
    return tws().language;
}

void ShowGuide()
{
    ++tws().guidesShown;
}

void MessageBeep(unsigned)
{
    ++tws().beeps;
}
void SetCursor(Cursor cursor)
{
    tws().cursors.push_back(cursor);
}

int OpenSound()
{
    logSound("OpenSound");
    ++tws().soundOpens;
    return 1;
}

void SetVoiceAccent(int voice, int tempo, int volume, int mode, int pitch)
{
    logSound("SetVoiceAccent");
    tws().accents.push_back({voice, tempo, volume, mode, pitch});
}

void SetVoiceNote(int voice, int note, int length, int dots)
{
    logSound("SetVoiceNote");
    tws().notes.push_back({voice, note, length, dots});
}

void StartSound()
{
    logSound("StartSound");
}

// Returns at once, since nothing is played that could be waited for.
int WaitSoundState(int)
{
    logSound("WaitSoundState");
    return 0;
}

void StopSound()
{
    logSound("StopSound");
}
void CloseSound()
{
    logSound("CloseSound");
}

// ---- Dialogs --------------------------------------------------------------------------------

int DialogBox(const std::string& resource, DialogProc& proc)
{
    // As on the screen, a dialog without a layout cannot be created.
    if (resources::findDialogLayout(resource) == nullptr) {
        // Leaves before the name is entered in `dialogsRun` and before a script is used up.
        return -1;
    }
    testing::TestWindowSystem& system = tws();
    system.dialogsRun.push_back(resource);
    testing::ScriptedDialog dialog(resource, proc);
    // The procedure may end the dialog already while handling this message; the next script then
    // stays queued for the dialog after it.
    dialog.send(WM_INITDIALOG, 0, 0);
    if (!dialog.ended()) {
        if (!system.dialogScripts.empty()) {
            // Taken off the queue first, so that a dialog the script opens takes the next one.
            testing::DialogScript script = std::move(system.dialogScripts.front());
            system.dialogScripts.pop_front();
            script(dialog);
        }
        if (!dialog.ended()) {
            // The script, or the lack of one, left the dialog open. It is counted so a test can
            // notice, and the caller gets a cancel instead of waiting forever.
            ++system.unfinishedDialogs;
            return IDCANCEL;
        }
    }
    return dialog.result();
}

// ---- Device contexts ------------------------------------------------------------------------

namespace {

// A context that records instead of rasterising. Each drawing call appends a record holding its
// logical points and a copy of the pen, brush, raster operation, fill mode and mapping in force,
// so later state changes do not alter it. Only SetPixel and StretchPicture write to the pixel map
// that GetPixel reads; lines and shapes leave it untouched.
class TestDC : public DC {
public:
    TestDC(Window window, bool inPaint) : window_(window), inPaint_(inPaint) {}

    void SetMapMode(int mode) override { mapping_.setMapMode(mode); }
    void SetWindowOrg(int x, int y) override { mapping_.setWindowOrg(x, y); }
    void SetWindowExt(int width, int height) override { mapping_.setWindowExt(width, height); }
    void SetViewportOrg(int x, int y) override { mapping_.setViewportOrg(x, y); }
    void SetViewportExt(int width, int height) override { mapping_.setViewportExt(width, height); }
    void SetROP2(int mode) override { rop_ = mode; }
    void SelectPen(const Pen& pen) override { pen_ = pen; }
    void SelectBrush(const Brush& brush) override { brush_ = brush; }
    void SetPolyFillMode(int mode) override { fillMode_ = mode; }

    void MoveTo(int x, int y) override
    {
        position_ = {x, y};
        add("MoveTo", {{x, y}});
    }
    void LineTo(int x, int y) override
    {
        // Recorded before the position moves, because the record needs the starting point.
        add("LineTo", {position_, {x, y}});
        position_ = {x, y};
    }
    void DrawSegments(const Point* ends, int segments) override
    {
        // Each segment has two points, so 3 segments copy 6. A null pointer or a count below 1
        // yields a record without points.
        add("DrawSegments",
            std::vector<Point>(ends, ends + (segments > 0 && ends != nullptr ? 2 * segments : 0)));
    }
    void Polygon(const Point* points, int count) override
    {
        add("Polygon", std::vector<Point>(points, points + (count > 0 ? count : 0)));
    }
    void Rectangle(int left, int top, int right, int bottom) override
    {
        add("Rectangle", {{left, top}, {right, bottom}});
    }
    void SetPixel(int x, int y, Colour colour) override
    {
        testing::DrawRecord& r = add("SetPixel", {{x, y}});
        r.colour = colour;
        // Pixels are keyed by device coordinates, so one set under one mapping is found again
        // under another that leads to the same place.
        const Point device = testing::toDevice(mapping_, {x, y});
        canvas()[{device.x, device.y}] = colour;
    }
    Colour GetPixel(int x, int y) override
    {
        const Point device = testing::toDevice(mapping_, {x, y});
        const auto it = canvas().find({device.x, device.y});
        // A pixel that was never written reads as white.
        return it == canvas().end() ? Colour{255, 255, 255} : it->second;
    }
    void StretchPicture(const uint8_t* rgb, int width, int height, int destX, int destY,
                        int destWidth, int destHeight) override
    {
        // The second point holds the destination's width and height, not its opposite corner.
        testing::DrawRecord& r = add("StretchPicture", {{destX, destY}, {destWidth, destHeight}});
        // An unusable picture still leaves its record, but without picture data and without
        // touching any pixel.
        if (width <= 0 || height <= 0 || rgb == nullptr) {
            return;
        }
        r.picture.assign(rgb, rgb + static_cast<size_t>(width) * height * 3);
        r.pictureWidth = width;
        r.pictureHeight = height;
        // Nearest source pixel for every destination pixel, in device pixels.
        for (int dy = 0; dy < destHeight; ++dy) {
            // Scales in 64 bits so the product cannot overflow, and rounds down: 2 source rows on
            // 5 destination rows give 0, 0, 0, 1, 1. With a destination height of 0 or less the
            // loop never runs, so there is no division by zero.
            const int sy = static_cast<int>(static_cast<int64_t>(dy) * height / destHeight);
            for (int dx = 0; dx < destWidth; ++dx) {
                const int sx = static_cast<int>(static_cast<int64_t>(dx) * width / destWidth);
                const uint8_t* p = rgb + (static_cast<size_t>(sy) * width + sx) * 3;
                canvas()[{destX + dx, destY + dy}] = Colour{p[0], p[1], p[2]};
            }
        }
    }

private:
    std::map<std::pair<int, int>, Colour>& canvas()
    {
        return tws().pixels[static_cast<int>(window_)];
    }

    // Returns the stored record so the caller can add what is particular to its operation; finish
    // with the reference before recording anything else.
    testing::DrawRecord& add(const char* op, std::vector<Point> points)
    {
        testing::DrawRecord r;
        r.window = window_;
        r.inPaint = inPaint_;
        r.op = op;
        r.points = std::move(points);
        r.rop = rop_;
        r.pen = pen_;
        r.brush = brush_;
        r.fillMode = fillMode_;
        r.mapping = mapping_;
        tws().drawing.push_back(std::move(r));
        return tws().drawing.back();
    }

    Window window_;
    bool inPaint_;
    DeviceMapping mapping_;
    int rop_ = R2_COPYPEN;
    Pen pen_;
    Brush brush_;
    int fillMode_ = ALTERNATE;
    Point position_;
};

}  // namespace

std::unique_ptr<DC> GetDC(Window window)
{
    record(window);
    return std::make_unique<TestDC>(window, false);
}

// Differs from GetDC only in the mark its records carry. The invalid flag is cleared by paint(),
// not here.
std::unique_ptr<DC> BeginPaint(Window window)
{
    record(window);
    return std::make_unique<TestDC>(window, true);
}

}  // namespace kestrix::ws

namespace kestrix::ws::testing {

Point toDevice(const DeviceMapping& mapping, Point logical)
{
    return logicalToDevice(mapping, logical.x, logical.y);
}

TestWindowSystem& testWindowSystem()
{
    // Created on first use and shared by all the window functions, so state carries over from test
    // to test unless reset() is called.
    static TestWindowSystem system;
    return system;
}

void TestWindowSystem::reset()
{
    *this = TestWindowSystem();
}

void TestWindowSystem::fireTimers()
{
    // Iterates over a copy, because a handler may set or kill timers while the loop runs.
    const std::map<std::pair<Window, int>, int> due = timers;
    for (const auto& entry : due) {
        // Skips a timer that an earlier handler of this round has killed. One newly set during the
        // round waits for the next call.
        if (timers.count(entry.first) != 0) {
            deliver(entry.first.first, WM_TIMER, static_cast<uint16_t>(entry.first.second), 0);
        }
    }
}

// Delivers queued messages first and paints only when the queue is empty, as WM_PAINT has the
// lowest priority. It returns when nothing is left to do or a quit has been posted.
void TestWindowSystem::pump()
{
    // A paint that keeps invalidating its own window would never let the loop end.
    constexpr int kMaxPaintRounds = 10000;
    int rounds = 0;
    while (!quitPosted) {
        if (!queue.empty()) {
            const auto [target, message, wParam, lParam] = queue.front();
            // Removed before delivery, since the handler may post, peek or pump itself and must
            // not meet this message again.
            queue.pop_front();
            deliver(target, message, wParam, lParam);
            continue;
        }
        bool painted = false;
        // One round paints the invalid windows in index order. A window invalidated meanwhile is
        // still reached if its index is higher; otherwise it waits for the next round, after any
        // newly posted messages.
        for (int i = 0; i < kWindowCount && !quitPosted; ++i) {
            if (windows[i].invalid) {
                paint(static_cast<Window>(i));
                painted = true;
            }
        }
        if (!painted) {
            break;
        }
        // Counts painting rounds over the whole call, including those separated by messages; round
        // 10001 aborts.
        if (++rounds > kMaxPaintRounds) {
            fail("a window keeps invalidating itself while it paints", rounds);
        }
    }
}

// Returns copies in drawing order, so they remain valid when more is drawn or the system is reset.
std::vector<DrawRecord> TestWindowSystem::drawingOf(Window w) const
{
    std::vector<DrawRecord> out;
    for (const DrawRecord& r : drawing) {
        if (r.window == w) {
            out.push_back(r);
        }
    }
    return out;
}

}  // namespace kestrix::ws::testing
