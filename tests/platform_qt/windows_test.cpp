// The main window, its menu and strip, the program's windows and their messages.
#include "qtfixture.h"

#include "platform/qt/qtcursors.h"
#include "platform/qt/qtwindows.h"
#include "platform/windowsystem.h"
#include "resources/controlids.h"

#include <QAction>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace kestrix::ws {
namespace {

using qt::testing::pump;
using qt::testing::QtWindowTest;

using Message = std::tuple<Window, uint16_t, uint16_t, int32_t>;
std::vector<Message> received;

// Returns 0 and does nothing else, so what a window does in these tests is the platform's own
// doing.
int32_t record(Window window, uint16_t message, uint16_t wParam, int32_t lParam)
{
    if (message != WM_PAINT && message != WM_SIZE) {
        received.emplace_back(window, message, wParam, lParam);
    }
    return 0;
}

class Windows : public QtWindowTest {
protected:
    void SetUp() override
    {
        QtWindowTest::SetUp();
        received.clear();
        for (Window w :
             {Window::Main, Window::Top, Window::Front, Window::Side, Window::Perspective}) {
            // All the windows share one log, so a test sees the order of messages across windows
            // as well.
            SetWindowProc(w, record);
        }
    }

    // Sends one single event, by default a press without its release, straight to the widget. No
    // move comes before it, unlike the clicks of the User class in the view tests.
    static void click(QWidget* widget, Qt::MouseButton button, QPoint at,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                      QEvent::Type type = QEvent::MouseButtonPress)
    {
        // On a release the button is no longer held, so the message must come without its flag.
        Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, held,
                          modifiers);
        QCoreApplication::sendEvent(widget, &event);
    }
};

TEST_F(Windows, MenuItemsAndTitlesFollowTheProgramById)
{
    // Looked up by number here and through commandId below, which shows that both lead to the same
    // item.
    QAction* sphere = qt::frame().action(190);
    ASSERT_NE(sphere, nullptr);
    EnableMenuItem(commandId(Command::Sphere), MF_GRAYED | MF_DISABLED);
    EXPECT_FALSE(sphere->isEnabled());
    // The state is returned with the flags exactly as they were set, not reduced to enabled or
    // disabled.
    EXPECT_EQ(GetMenuItemState(commandId(Command::Sphere)), MF_GRAYED | MF_DISABLED);
    EnableMenuItem(commandId(Command::Sphere), MF_ENABLED);
    EXPECT_TRUE(sphere->isEnabled());

    EnableMenuTitle(6, MF_GRAYED);
    EXPECT_FALSE(qt::frame().title(6)->menuAction()->isEnabled());
    EXPECT_EQ(GetMenuTitleState(6), MF_GRAYED);

    // The check marks the table starts with, and a toggle the program makes.
    EXPECT_TRUE(IsMenuItemChecked(commandId(Command::ScreenTop)));
    EXPECT_TRUE(qt::frame().action(152)->isChecked());
    CheckMenuItem(commandId(Command::Sound), true);
    EXPECT_TRUE(qt::frame().action(108)->isChecked());

    // Choosing an item sends its id; it does not change its own check mark.
    qt::frame().action(108)->trigger();
    EXPECT_TRUE(qt::frame().action(108)->isChecked());
    // Exactly one message: enabling, greying and checking by the program send none.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (Message{Window::Main, WM_COMMAND, 108, 0}));
}

TEST_F(Windows, StripButtonsSendTheirIdsAndControlsShowAndHide)
{
    for (int id :
         {CONTROL_STATUS, CONTROL_VALUE, BUTTON_UP, BUTTON_DOWN, BUTTON_OK, BUTTON_CANCEL}) {
        ASSERT_NE(qt::frame().control(id), nullptr) << id;
    }
    EXPECT_EQ(GetControlText(BUTTON_CANCEL), "ｷｬﾝｾﾙ");
    EXPECT_EQ(qt::frame().control(BUTTON_OK)->geometry(), QRect(500, 1, 60, 22));
    ShowControl(BUTTON_OK, false);
    EXPECT_FALSE(IsControlVisible(BUTTON_OK));
    ShowControl(BUTTON_OK, true);
    EXPECT_TRUE(IsControlVisible(BUTTON_OK));
    SetControlText(CONTROL_STATUS, "X = 000001");
    EXPECT_EQ(GetControlText(CONTROL_STATUS), "X = 000001");

    // Clicked from code and not with the mouse, so only the command is expected, without focus
    // messages.
    static_cast<QPushButton*>(qt::frame().control(BUTTON_OK))->click();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (Message{Window::Main, WM_COMMAND, BUTTON_OK, 0}));
}

TEST_F(Windows, RectanglesAreScreenPositionsBelowTheMenuAndStrip)
{
    // The program counts y from the top of the main window and Qt from the top of the area under
    // menu and strip. This height is the difference, so y = m + 10 becomes 10 for the sub-window.
    int m = GetMainWindowHeight();
    EXPECT_GT(m, qt::kStripHeight);
    MoveWindow(Window::Front, {480, static_cast<int16_t>(m + 10), 160, 138}, true);
    Rect r = GetWindowRect(Window::Front);
    EXPECT_EQ(r.x, 480);
    EXPECT_EQ(r.y, m + 10);
    EXPECT_EQ(r.width, 160);
    EXPECT_EQ(r.height, 138);
    EXPECT_EQ(qt::frame().subWindow(Window::Front)->geometry().topLeft(), QPoint(480, 10));

    // The client area is the window less its frame and its scroll bars, shown or not yet.
    Size before = GetClientSize(Window::Front);
    // A range on the vertical bar makes the bar appear, which takes width from the client but no
    // height.
    SetScrollRange(Window::Front, 1, -14885, 14885);
    Size after = GetClientSize(Window::Front);
    EXPECT_LT(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    qt::frame().show();
    pump();
    QSize shown = qt::programWindow(Window::Front)->canvasWidget()->size();
    // The size reported while the window was hidden must be the size the canvas really gets, since
    // the program may lay out its picture before anything is shown.
    EXPECT_EQ(shown, QSize(after.width, after.height));
    EXPECT_EQ(qt::programWindow(Window::Front)->surface().size(), shown);
}

TEST_F(Windows, PostedMessagesRunInOrderAndTheLoopEndsWithTheQuitCode)
{
    PostMessage(Window::Top, WM_COMMAND, 1, 0);
    PostMessage(Window::Main, WM_COMMAND, 2, 0);
    // The quit request stands last in the queue, so both messages before it are still delivered;
    // the loop then returns its code, 3.
    PostQuitMessage(3);
    // Posting only queues: no procedure runs before the loop does.
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(RunMessageLoop(), 3);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], (Message{Window::Top, WM_COMMAND, 1, 0}));
    EXPECT_EQ(received[1], (Message{Window::Main, WM_COMMAND, 2, 0}));
}

TEST_F(Windows, MouseInputBecomesMessagesWithKeyFlags)
{
    QWidget* top = qt::programWindow(Window::Top)->canvasWidget();
    QWidget* perspective = qt::programWindow(Window::Perspective)->canvasWidget();
    click(top, Qt::RightButton, {12, 34}, Qt::ControlModifier);
    click(top, Qt::LeftButton, {5, 6}, Qt::NoModifier, QEvent::MouseButtonDblClick);
    click(perspective, Qt::LeftButton, {5, 6}, Qt::NoModifier, QEvent::MouseButtonDblClick);
    click(top, Qt::LeftButton, {7, 8}, Qt::NoModifier, QEvent::MouseButtonRelease);
    // Four events give four messages, so none of them brought a focus message or a move with it.
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[0],
              (Message{Window::Top, WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, MAKELPARAM(12, 34)}));
    // Only the perspective view and the title screen take double clicks.
    EXPECT_EQ(received[1], (Message{Window::Top, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6)}));
    EXPECT_EQ(received[2],
              (Message{Window::Perspective, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 6)}));
    EXPECT_EQ(received[3], (Message{Window::Top, WM_LBUTTONUP, 0, MAKELPARAM(7, 8)}));
}

TEST_F(Windows, KeysBecomeKeyCodes)
{
    QWidget* perspective = qt::programWindow(Window::Perspective)->canvasWidget();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(perspective, &enter);
    QKeyEvent altEnter(QEvent::KeyPress, Qt::Key_Enter, Qt::AltModifier);
    QCoreApplication::sendEvent(perspective, &altEnter);
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // The text is a small "a", but the message carries the code of the key, 'A'.
    QCoreApplication::sendEvent(perspective, &a);
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0], (Message{Window::Perspective, WM_KEYDOWN, 13, 1}));
    EXPECT_EQ(received[1], (Message{Window::Perspective, WM_SYSKEYDOWN, 13, 1}));
    EXPECT_EQ(received[2], (Message{Window::Perspective, WM_KEYDOWN, 'A', 1}));
}

TEST_F(Windows, ATuneWithoutAnAudioDeviceIsSilentAndDoesNotBlock)
{
    EXPECT_GT(OpenSound(), 0);
    SetVoiceAccent(1, 200, 16, 0, 83);
    SetVoiceNote(1, 47, 32, 4);
    StartSound();
    QElapsedTimer timer;
    timer.start();
    // Without a device the tune must still come to its end. The limit of three seconds turns a
    // tune that never finishes into a failure instead of a hang.
    while (WaitSoundState(0) != 0) {
        ASSERT_LT(timer.elapsed(), 3000);
    }
    StopSound();
    CloseSound();
}

// A long command that looks at the perspective view's mouse messages, as a render does.
uint16_t peeked = 0;
// Sends a move and a press while it is itself still handling a command, so both have to wait. It
// records nothing, so the log holds only what the views receive.
int32_t busyMain(Window, uint16_t message, uint16_t wParam, int32_t)
{
    if (message == WM_COMMAND && wParam == 164) {
        QWidget* perspective = qt::programWindow(Window::Perspective)->canvasWidget();
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(perspective, &move);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), QPointF(4, 4), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(perspective, &press);
        uint16_t w = 0;
        int32_t l = 0;
        // The poll takes the oldest waiting mouse message, the move, out of the queue and leaves
        // the press.
        peeked = PeekMouseMessage(Window::Perspective, &w, &l);
        // The view itself saw nothing while the command ran.
        EXPECT_TRUE(received.empty());
    }
    return 0;
}

TEST_F(Windows, InputWhileACommandRunsWaitsAndThePollTakesTheMouse)
{
    // A global outlives a test, so an old value could hide a poll that found nothing.
    peeked = 0;
    SetWindowProc(Window::Main, busyMain);
    SendMessage(Window::Main, WM_COMMAND, 164, 0);
    EXPECT_EQ(peeked, WM_MOUSEMOVE);
    // What the poll left is delivered once the command is over.
    EXPECT_TRUE(qt::testing::pumpUntil([] { return !received.empty(); }));
    // Only the press is left: the move taken by the poll must not be delivered a second time.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0],
              (Message{Window::Perspective, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(4, 4)}));
}

TEST_F(Windows, FocusMovesWithKillAndSetMessages)
{
    SetFocus(Window::Top);
    SetFocus(Window::Front);
    // Giving the focus to the window that already has it sends nothing, hence three messages and
    // not five.
    SetFocus(Window::Front);
    EXPECT_EQ(GetFocus(), Window::Front);
    ASSERT_EQ(received.size(), 3u);
    // No window had the focus before, so the first change begins with a set and has no kill.
    EXPECT_EQ(std::get<1>(received[0]), WM_SETFOCUS);
    EXPECT_EQ(received[1],
              (Message{Window::Top, WM_KILLFOCUS, static_cast<uint16_t>(Window::Front), 0}));
    EXPECT_EQ(received[2],
              (Message{Window::Front, WM_SETFOCUS, static_cast<uint16_t>(Window::Top), 0}));
}

TEST_F(Windows, ScrollBarsReportCodesAndMoveOnlyWhenTheProgramSaysSo)
{
    SetScrollRange(Window::Top, 0, -100, 100);
    SetScrollPos(Window::Top, 0, 10);
    EXPECT_EQ(GetScrollPos(Window::Top, 0), 10);
    QScrollBar* bar = qt::programWindow(Window::Top)->scrollBar(0);
    EXPECT_FALSE(bar->isHidden());
    // Does what a click in the trough does. Qt would move the bar by a page, but record never
    // calls SetScrollPos, so the value stays at 10.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar->value(), 10);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], (Message{Window::Top, WM_HSCROLL, SB_PAGEDOWN, 0}));
    EXPECT_EQ(received[1], (Message{Window::Top, WM_HSCROLL, SB_ENDSCROLL, 0}));
    // Positions outside the range are clamped, and an empty range hides the bar.
    SetScrollPos(Window::Top, 0, 500);
    EXPECT_EQ(GetScrollPos(Window::Top, 0), 100);
    SetScrollRange(Window::Top, 0, 0, 0);
    EXPECT_TRUE(bar->isHidden());
}

TEST_F(Windows, ClosingTheMainWindowAsksItsProcedure)
{
    qt::frame().show();
    qt::frame().close();
    // Closing only asks: record does nothing on WM_CLOSE, so the window stays open.
    EXPECT_TRUE(qt::frame().isVisible());
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(std::get<1>(received[0]), WM_CLOSE);
    // Not while it is disabled, as during a render.
    EnableWindow(Window::Main, false);
    qt::frame().close();
    // The count is still one, so the disabled window did not even pass the request on.
    EXPECT_EQ(received.size(), 1u);
    EXPECT_FALSE(IsWindowEnabled(Window::Main));
    EXPECT_TRUE(IsWindowEnabled(Window::Perspective));
}

TEST_F(Windows, CursorsByKind)
{
    SetCursor(Cursor::Cross);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    SetCursor(Cursor::Proj2);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BitmapCursor);
    // The cursor drawn by the program must also bring its hot spot, here at the left edge and 15
    // pixels down.
    EXPECT_EQ(QGuiApplication::overrideCursor()->hotSpot(), QPoint(0, 15));
    SetCursor(Cursor::Wait);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    SetCursor(Cursor::Arrow);
    // One arrow undoes three cursors set before it, so each SetCursor replaces the last one and
    // does not pile up on Qt's stack of override cursors.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Every program cursor has its hot spot on the picture, and black and white pixels.
    for (const resources::CursorImage& c : resources::programCursors()) {
        QImage image = qt::cursorImage(c);
        EXPECT_TRUE(image.rect().contains(c.hotX, c.hotY)) << c.name;
        int black = 0;
        int white = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Each comparison adds 0 or 1. The alpha of 255 is part of it, so transparent
                // pixels count neither as black nor as white.
                black += image.pixel(x, y) == qRgba(0, 0, 0, 255);
                white += image.pixel(x, y) == qRgba(255, 255, 255, 255);
            }
        }
        EXPECT_GT(black, 0) << c.name;
        EXPECT_GT(white, 0) << c.name;
    }
}

}  // namespace
}  // namespace kestrix::ws
