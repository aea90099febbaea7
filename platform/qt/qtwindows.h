#pragma once

// The Qt side of the window system: one main window (menu bar, the strip of child controls,
// and an MDI area standing for the screen), and the program's windows as sub-windows of that
// area, each showing a retained picture that the program's device contexts draw on.

#include "platform/windowsystem.h"
#include "resources/menu.h"

#include <QImage>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <map>
#include <span>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QScrollBar;

namespace kestrix::ws::qt {

// The height of the strip below the menu bar that carries the status line and the buttons.
inline constexpr int kStripHeight = 26;

// The size in program pixels the main window opens at, when the screen has room for it.
inline constexpr int kScreenWidth = 1024;
inline constexpr int kScreenHeight = 768;

// How the program's pixels are shown on a screen of device pixel ratio `ratio`: each as a
// square of `factor` device pixels, the ratio rounded to a whole number (at least 1), so the
// views keep their pixel geometry and are neither blurred nor shown tiny. Qt's geometry is in
// logical pixels of `ratio` device pixels each; where the two agree nothing is converted.
struct PixelScale {
    qreal ratio = 1.0;
    int factor = 1;

    // The logical length of a program length, and back, rounded half away from zero.
    int logical(int program) const;
    int program(qreal logical) const;
    // The program pixel at a logical position; for a length, the whole pixels that fit in it.
    int pixelAt(qreal logical) const;
    // Logical pixels per program pixel.
    qreal pixelSize() const { return factor / ratio; }
};
PixelScale pixelScaleOf(const QWidget* widget);
// The scale of the main window.
PixelScale pixelScale();

// The scroll code (SB_LINEUP ... SB_BOTTOM) of a scroll bar's step or jump action; -1 for a
// thumb move and for actions without a code.
int scrollCodeOf(int action);

struct QueuedMessage {
    Window window = Window::None;
    uint16_t message = 0;
    uint16_t wParam = 0;
    int32_t lParam = 0;
};

// One of the program's windows (title screen, the four views, the mapping placement window):
// the client area with its retained picture, and the two scroll bars.
class ProgramWindow : public QWidget {
public:
    ProgramWindow(Window window, bool bordered);

    Window window() const { return window_; }
    QImage& surface() { return surface_; }
    QWidget* canvasWidget() const;
    QScrollBar* scrollBar(int bar) const { return bars_[bar]; }

    // The client size in program pixels as it follows from the sub-window's geometry, shown
    // or not.
    QSize clientSize() const;
    // Resizes the retained picture to the client size; a change sends WM_SIZE (at once, or as
    // input when the user resized the window) and a paint.
    void syncClient(bool fromUser);
    void setScrollRange(int bar, int minimum, int maximum);
    void setScrollPos(int bar, int position);
    int scrollPos(int bar) const { return pos_[bar]; }

    // Paint state: InvalidateRect marks, the paint message clears.
    bool invalid = false;
    bool erasePending = false;
    bool paintPosted = false;
    // Drawing happened that the screen has not shown yet.
    bool dirty = false;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutChildren();
    void scrollAction(int bar, int action);
    void sendScroll(int bar, uint16_t code, int position);
    bool eventFilter(QObject* watched, QEvent* event) override;

    Window window_;
    bool bordered_;
    QWidget* canvas_;
    QScrollBar* bars_[2];
    int min_[2] = {0, 0};
    int max_[2] = {0, 0};
    int pos_[2] = {0, 0};
    bool barDown_[2] = {false, false};
    bool barMoved_[2] = {false, false};
    int tracked_[2] = {0, 0};
    QImage surface_;
};

// The strip under the menu bar: clicks on its free area are clicks on the main window.
class Strip : public QWidget {
public:
    Strip();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};

class MainFrame : public QMainWindow {
public:
    MainFrame();

    QMdiArea* area() const { return area_; }
    Strip* strip() const { return strip_; }
    QWidget* control(int id) const;
    // Shows one of the program's texts on a control of the strip, translated.
    void setControlLabel(int id, const std::string& source);
    // Shows the menus, the strip and the captions in the language now in force.
    void retranslate();
    QMdiSubWindow* subWindow(Window window) const;
    ProgramWindow* programWindow(Window window) const;
    // Height of the menu bar plus the strip in logical pixels: where the MDI area starts.
    int topHeight() const;

    // Menu bar construction.
    QMenu* addTitle(const std::string& text);
    QMenu* addSubmenu(QMenu* parent, const std::string& text);
    QAction* addItem(QMenu* menu, int id, const std::string& text);
    void addSeparator(QMenu* menu);
    void addLockedShortcut(QAction* item, const char* keys);
    void showLockedKeys(QAction* item);
    QAction* action(int id) const;
    // A menu item's text set while the program runs.
    void setItemText(int id, const std::string& text);
    QMenu* title(int position) const;
    int titleCount() const { return static_cast<int>(titles_.size()); }

protected:
    void closeEvent(QCloseEvent* event) override;
    // Files dropped on any of the program's windows come to the main window.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createMenus();
    void addEntries(QMenu* menu, std::span<const resources::MenuEntry> entries);
    void createControls();
    void createWindows();

    Strip* strip_;
    QMdiArea* area_;
    std::map<int, QWidget*> controls_;
    QMdiSubWindow* subs_[kWindowCount] = {};
    ProgramWindow* windows_[kWindowCount] = {};
    std::vector<QMenu*> titles_;
    std::map<int, QAction*> actions_;
    // The program's text of every menu entry and title, as given.
    std::map<QAction*, std::string> menuSources_;
    // The keys of the items whose keys work while their title is greyed.
    std::map<QAction*, QList<QKeySequence>> lockedKeys_;
};

// A value as a 16-bit coordinate, clamped.
int16_t clampTo16(int value);

// The main window, created with the program's windows on first use (a QApplication must
// exist).
MainFrame& frame();
bool frameExists();
ProgramWindow* programWindow(Window window);

// Runs the window's procedure now.
int32_t callProc(Window window, uint16_t message, uint16_t wParam, int32_t lParam);
// Input from Qt: delivered now, or kept in order until the running message returns (mouse
// messages kept this way are what PeekMouseMessage finds).
void deliverInput(Window window, uint16_t message, uint16_t wParam, int32_t lParam);
// The user moved the focus to a program window (or to the main window).
void focusArrived(Window window);
// Shows what has been drawn since the last look.
void flushDrawing();

// While alive, a modal loop runs: messages and input are delivered, not kept. When it ends the
// main window is active again if it was before, as a window manager gives the keyboard back to
// a dialog's owner, so that a click in a view gives that view the focus.
class ModalScope {
public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    int savedBusy_;
    std::deque<QueuedMessage> savedKept_;
    bool frameWasActive_;
};

// The guide's window, or null before it is first shown; whether it has the keyboard (the
// menu's keys then do nothing).
QWidget* guideWindow();
bool guideIsActive();

// Whether a message is running outside any modal loop.
bool busy();

// Tears down the windows and the state: a test's fresh start.
void resetWindowSystem();

}  // namespace kestrix::ws::qt
