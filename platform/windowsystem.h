#pragma once

// The small window system the program is written against. The functions are declared here
// and defined twice: by platform/qt (the real windows) and by platform/testing (plain
// objects, scripted answers, recorded effects). A program links exactly one of the two.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrix::ws {

class DC;

// The program's windows. Child controls of the main window are addressed by control id.
enum class Window : int16_t {
    None = 0,
    Main,
    Title,
    Top,
    Front,
    Side,
    Perspective,
    Mapping,
};
inline constexpr int kWindowCount = 8;

// Messages.
inline constexpr uint16_t WM_CREATE = 0x0001;
inline constexpr uint16_t WM_DESTROY = 0x0002;
inline constexpr uint16_t WM_MOVE = 0x0003;
inline constexpr uint16_t WM_SIZE = 0x0005;
inline constexpr uint16_t WM_SETFOCUS = 0x0007;
inline constexpr uint16_t WM_KILLFOCUS = 0x0008;
inline constexpr uint16_t WM_PAINT = 0x000F;
inline constexpr uint16_t WM_CLOSE = 0x0010;
inline constexpr uint16_t WM_QUIT = 0x0012;
inline constexpr uint16_t WM_KEYDOWN = 0x0100;
inline constexpr uint16_t WM_SYSKEYDOWN = 0x0104;
inline constexpr uint16_t WM_INITDIALOG = 0x0110;
inline constexpr uint16_t WM_COMMAND = 0x0111;
inline constexpr uint16_t WM_TIMER = 0x0113;
inline constexpr uint16_t WM_HSCROLL = 0x0114;
inline constexpr uint16_t WM_VSCROLL = 0x0115;
inline constexpr uint16_t WM_MOUSEMOVE = 0x0200;
inline constexpr uint16_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint16_t WM_LBUTTONUP = 0x0202;
inline constexpr uint16_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr uint16_t WM_RBUTTONDOWN = 0x0204;
inline constexpr uint16_t WM_RBUTTONUP = 0x0205;
inline constexpr uint16_t WM_RBUTTONDBLCLK = 0x0206;
inline constexpr uint16_t WM_MBUTTONDOWN = 0x0207;
inline constexpr uint16_t WM_MBUTTONUP = 0x0208;
inline constexpr uint16_t WM_MBUTTONDBLCLK = 0x0209;
// The wheel turned over a window: wParam holds the keys and buttons (low byte) and the notches
// turned, away from the user positive (high byte, signed); lParam the pointer's client pixel.
inline constexpr uint16_t WM_MOUSEWHEEL = 0x020A;

// Key and button flags of mouse messages (wParam).
inline constexpr uint16_t MK_LBUTTON = 0x0001;
inline constexpr uint16_t MK_RBUTTON = 0x0002;
inline constexpr uint16_t MK_SHIFT = 0x0004;
inline constexpr uint16_t MK_CONTROL = 0x0008;
inline constexpr uint16_t MK_MBUTTON = 0x0010;

// Scroll codes (low word of wParam of WM_HSCROLL / WM_VSCROLL).
inline constexpr uint16_t SB_LINEUP = 0;
inline constexpr uint16_t SB_LINEDOWN = 1;
inline constexpr uint16_t SB_PAGEUP = 2;
inline constexpr uint16_t SB_PAGEDOWN = 3;
inline constexpr uint16_t SB_THUMBPOSITION = 4;
inline constexpr uint16_t SB_THUMBTRACK = 5;
inline constexpr uint16_t SB_TOP = 6;
inline constexpr uint16_t SB_BOTTOM = 7;
inline constexpr uint16_t SB_ENDSCROLL = 8;

// Notification codes of controls (high word of the lParam of a dialog's WM_COMMAND).
inline constexpr uint16_t BN_CLICKED = 0;
inline constexpr uint16_t EN_SETFOCUS = 0x0100;
inline constexpr uint16_t EN_CHANGE = 0x0300;
inline constexpr uint16_t LBN_SELCHANGE = 1;
inline constexpr uint16_t LBN_DBLCLK = 2;

// Mouse positions travel in lParam as x in the low word, y in the high word.
inline constexpr int32_t MAKELPARAM(int x, int y)
{
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) |
                                static_cast<uint16_t>(x));
}
inline constexpr int16_t LOWORD_X(int32_t lParam)
{
    return static_cast<int16_t>(lParam & 0xFFFF);
}
inline constexpr int16_t HIWORD_Y(int32_t lParam)
{
    return static_cast<int16_t>((static_cast<uint32_t>(lParam) >> 16) & 0xFFFF);
}

// The wParam of WM_MOUSEWHEEL, and its two parts.
inline constexpr uint16_t MAKEWHEELPARAM(uint16_t keys, int notches)
{
    return static_cast<uint16_t>((static_cast<uint16_t>(static_cast<int8_t>(notches)) << 8) |
                                 (keys & 0xFF));
}
inline constexpr int WHEEL_NOTCHES(uint16_t wParam)
{
    return static_cast<int8_t>(static_cast<uint8_t>(wParam >> 8));
}
inline constexpr uint16_t WHEEL_KEYS(uint16_t wParam)
{
    return static_cast<uint16_t>(wParam & 0xFF);
}

// A dialog control's WM_COMMAND carries the control id in wParam and MAKELPARAM(id, code) in
// lParam: the notification code is the high word of lParam.
inline constexpr uint16_t NOTIFY_CODE(int32_t lParam)
{
    return static_cast<uint16_t>((static_cast<uint32_t>(lParam) >> 16) & 0xFFFF);
}

// Window procedures. A window without a procedure ignores its messages (result 0).
using WindowProc = int32_t (*)(Window window, uint16_t message, uint16_t wParam, int32_t lParam);
void SetWindowProc(Window window, WindowProc proc);

// Runs the window's procedure now and returns its result.
int32_t SendMessage(Window window, uint16_t message, uint16_t wParam, int32_t lParam);
// Queues the message; it runs from the message loop (or the test's pump).
void PostMessage(Window window, uint16_t message, uint16_t wParam, int32_t lParam);
// Ends the message loop with the given exit code.
void PostQuitMessage(int exitCode);
// Runs the message loop until PostQuitMessage; returns its exit code.
int RunMessageLoop();
// Takes one queued mouse message of the window in WM_MOUSEMOVE ... WM_MBUTTONDBLCLK off the
// queue; returns its message id, or 0 when there is none.
uint16_t PeekMouseMessage(Window window, uint16_t* wParam, int32_t* lParam);
// Timers: WM_TIMER with the timer's id in wParam comes to the window's procedure about every
// `milliseconds` until KillTimer. Setting a timer again restarts it. A tick that falls due
// while a message runs is dropped: timer messages never pile up.
void SetTimer(Window window, int id, int milliseconds);
void KillTimer(Window window, int id);

// Windows.
struct Rect {
    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;
};
struct Size {
    int16_t width = 0;
    int16_t height = 0;
};
void ShowWindow(Window window, bool shown);
bool IsWindowVisible(Window window);
void MoveWindow(Window window, Rect rect, bool repaint);
Rect GetWindowRect(Window window);
Size GetClientSize(Window window);
void SetWindowText(Window window, const std::string& text);
std::string GetWindowText(Window window);
void EnableWindow(Window window, bool enabled);
bool IsWindowEnabled(Window window);
Window GetFocus();
void SetFocus(Window window);
// Marks the whole client area for repainting; the paint message comes later.
void InvalidateRect(Window window, bool erase);
// Delivers a pending paint message now.
void UpdateWindow(Window window);
// Shows or hides a window's scroll bars and sets their range and thumb (bar 0 horizontal,
// 1 vertical).
void SetScrollRange(Window window, int bar, int minimum, int maximum);
void SetScrollPos(Window window, int bar, int position);
int GetScrollPos(Window window, int bar);

// Screen metrics: the size the program lays its windows out in, and the main window height M.
Size GetScreenSize();
int16_t GetMainWindowHeight();

// Child controls of the main window (the status line, the value field and the push buttons of
// resources/controlids.h). A push button sends its id to the main window as WM_COMMAND.
void ShowControl(int id, bool shown);
bool IsControlVisible(int id);
void SetControlText(int id, const std::string& text);
std::string GetControlText(int id);

// The menu, addressed by command id or by title position.
inline constexpr unsigned MF_ENABLED = 0x0000;
inline constexpr unsigned MF_GRAYED = 0x0001;
inline constexpr unsigned MF_DISABLED = 0x0002;
void EnableMenuItem(int id, unsigned flags);
void EnableMenuTitle(int position, unsigned flags);
void CheckMenuItem(int id, bool checked);
unsigned GetMenuItemState(int id);
unsigned GetMenuTitleState(int position);
bool IsMenuItemChecked(int id);
void DrawMenuBar();
// A menu item's text given while the program runs (a file's name, shown as given), and whether
// the item is in its menu at all.
void SetMenuItemText(int id, const std::string& text);
void ShowMenuItem(int id, bool shown);

// Files dropped on the program's windows: WM_DROPFILES comes to the main window, and
// DroppedFiles() gives the paths of the local files of the last drop, in their order.
inline constexpr uint16_t WM_DROPFILES = 0x0233;
std::vector<std::string> DroppedFiles();

// The desktop's own file dialog, where the window system has one: the path chosen, or nothing
// when the user cancelled. `filter` is the program's ("*.PAT"); `directory` where it opens.
bool HasDesktopFileDialog();
std::optional<std::string> DesktopFileDialog(bool save, const std::string& caption,
                                             const std::string& filter,
                                             const std::string& directory);

// Message boxes.
inline constexpr unsigned MB_OK = 0x0000;
inline constexpr unsigned MB_OKCANCEL = 0x0001;
inline constexpr unsigned MB_YESNOCANCEL = 0x0003;  // save / discard / cancel
inline constexpr unsigned MB_YESNO = 0x0004;
inline constexpr unsigned MB_ICONHAND = 0x0010;
inline constexpr unsigned MB_ICONQUESTION = 0x0020;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x0030;
inline constexpr unsigned MB_ICONASTERISK = 0x0040;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
int MessageBox(Window owner, const std::string& text, const std::string& caption, unsigned style);
// The default beep (MessageBeep with 0).
void MessageBeep(unsigned kind);

// Cursors by kind.
enum class Cursor : int16_t { Arrow, IBeam, Cross, Wait, Proj1, Proj2, Proj3, Proj4, Proj5 };
void SetCursor(Cursor cursor);

// The voice queue of the sound driver. Notes are queued on voice 1 and played by StartSound.
int OpenSound();
void SetVoiceAccent(int voice, int tempo, int volume, int mode, int pitch);
void SetVoiceNote(int voice, int note, int length, int dots);
void StartSound();
// Returns 0 once the queue has been played.
int WaitSoundState(int state);
void StopSound();
void CloseSound();

// The user's language. The program's texts are Japanese (resources/texts.h, the menu and the
// dialog layouts); the window system shows each in the language in force, and `tr` gives the
// program a text to format in that language before it reaches the window system.
enum class Language : int16_t { Japanese, English };
// One of the program's texts (its Japanese UTF-8 source) in the language in force: the source
// itself where there is no translation.
std::string tr(const char* source);
// Changes the language of the menus, the main window's controls, the windows' captions and
// every text given from now on; the program rewrites the texts it formats itself.
void SetLanguage(Language language);
Language GetLanguage();

// The program's guide in a window of its own, in the language in force (one window: asking
// again brings it to the front).
void ShowGuide();

// Modal dialogs. A dialog procedure works on the controls of its dialog through the host; the
// platform builds the dialog from its resource layout and forwards the user's actions to the
// procedure as messages (WM_INITDIALOG, WM_COMMAND with the control id in wParam and the
// notification code in the high word of lParam (NOTIFY_CODE), WM_HSCROLL / WM_VSCROLL with the
// scroll code in wParam and the thumb position and the scroll bar's id in lParam (low, high
// word)).
class DialogHost {
public:
    virtual ~DialogHost() = default;
    virtual void SetCaption(const std::string& text) = 0;
    virtual void SetDlgItemText(int id, const std::string& text) = 0;
    // At most maxChars characters of the control's text.
    virtual std::string GetDlgItemText(int id, int maxChars) = 0;
    virtual void SetDlgScrollRange(int id, int minimum, int maximum) = 0;
    virtual void SetDlgScrollPos(int id, int position) = 0;
    virtual int GetDlgScrollPos(int id) = 0;
    virtual void CheckDlgButton(int id, bool checked) = 0;
    virtual bool IsDlgButtonChecked(int id) = 0;
    virtual void EnableDlgItem(int id, bool enabled) = 0;
    virtual bool IsDlgItemEnabled(int id) = 0;
    virtual void SetDlgFocus(int id) = 0;
    virtual void ListReset(int id) = 0;
    virtual void ListAdd(int id, const std::string& line) = 0;
    virtual int ListCount(int id) = 0;
    // -1 (LB_ERR) when no line is selected.
    virtual int ListGetCurSel(int id) = 0;
    virtual void ListSetCurSel(int id, int index) = 0;
    virtual std::string ListGetText(int id, int index) = 0;
    // Repaints the dialog's client area (the colour swatch of COLOR).
    virtual void Repaint() = 0;
    // A context for drawing on the dialog's client area in pixels (the colour swatch of COLOR,
    // drawn on WM_PAINT), or null where the dialog has nothing to draw on.
    virtual std::unique_ptr<DC> GetDialogDC();
    virtual void EndDialog(int result) = 0;
};

class DialogProc {
public:
    virtual ~DialogProc() = default;
    // Handles one message; returns true when it was handled.
    virtual bool handle(DialogHost& host, uint16_t message, uint16_t wParam, int32_t lParam) = 0;
};

// Runs the dialog of the resource name modally; returns the result it ended with, or -1 when
// it could not be created.
int DialogBox(const std::string& resource, DialogProc& proc);

}  // namespace kestrix::ws
