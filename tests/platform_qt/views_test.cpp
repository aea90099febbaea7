// The editing views as the program's procedures see them through real input: a rubber band
// drawn with XOR while the left button drags, kept whole through repaints, covering and focus
// changes; scroll bars with the program's ranges; buttons, modifiers and keys as messages.
#include "qtfixture.h"
#include "userinput.h"

#include "platform/qt/qtdialog.h"
#include "platform/qt/qtwindows.h"
#include "platform/qt/raster.h"
#include "platform/surface.h"
#include "platform/windowsystem.h"
#include "resources/controlids.h"

#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace kestrix::ws {
namespace {

using qt::testing::pump;
using qt::testing::pumpUntil;
using qt::testing::QtWindowTest;
using qt::testing::User;

// Each view placed by placeClient gets exactly this client size, and intended() draws on an image
// of the same size. The last client pixel is therefore (199, 149), which the input tests use as a
// corner.
constexpr QSize kClient{200, 150};
// intended() draws the figure with the literal 0x0000ff, so a change of this colour has to be made
// there as well.
constexpr Pen kFigurePen{{0, 0, 255}, PenStyle::Solid};
// Under XOR the black dots change nothing, since x ^ 0 = x. What can be seen of the band is its
// gaps, which invert the background.
constexpr Pen kRubberPen{{0, 0, 0}, PenStyle::Dot};

using Message = std::tuple<Window, uint16_t, uint16_t, int32_t>;

// How a picture differs from the one meant: empty when it does not.
std::string differences(const QImage& shown, const QImage& meant)
{
    // Sizes are compared first because the loops below read both pictures at the same coordinates.
    if (shown.size() != meant.size()) {
        return "size " + std::to_string(shown.width()) + " x " + std::to_string(shown.height()) +
               " for " + std::to_string(meant.width()) + " x " + std::to_string(meant.height());
    }
    int count = 0;
    std::string first;
    for (int y = 0; y < meant.height(); ++y) {
        for (int x = 0; x < meant.width(); ++x) {
            // The mask drops the alpha byte, so only red, green and blue count.
            if ((shown.pixel(x, y) & 0xffffff) != (meant.pixel(x, y) & 0xffffff)) {
                // Rows are walked from the top and each row from the left, so the place reported
                // is the topmost difference, and the leftmost in that row.
                if (count++ == 0) {
                    first = " first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            }
        }
    }
    // Tests compare the result with "", so a failure prints a text such as "3 pixels differ, first
    // at (10, 120)".
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ," + first;
}

// A view procedure of the program's kind: a figure drawn on every repaint, and a rubber band
// from the anchor (a right click) to the point the left button drags to, shown in both views
// with XOR, taken away while the view has lost the focus.
struct RubberBand {
    // Set by a right click. No message clears it: a lost focus takes the band off the picture but
    // leaves this true.
    bool active = false;
    Point anchor;
    // Equal to the anchor right after the right click. It must hold the end point that was last
    // drawn, since erasing means drawing that same line again.
    Point cursor;
    // Holds the messages other than WM_PAINT and WM_SIZE, which rubberView answers without
    // recording.
    std::vector<Message> messages;
    // Counts the repaints of both views together.
    int paints = 0;
};
// The window procedure is a plain function and carries no state of its own, so the band lives here
// and Views::SetUp resets it for each test.
RubberBand band;

constexpr Window kViews[] = {Window::Top, Window::Front};

// XOR is its own inverse: a second call with the same anchor and cursor restores the pixels under
// the line. Copy mode is set again at the end so that later drawing on the same context overwrites
// as usual.
void drawBand(DC& dc)
{
    dc.SetROP2(R2_XORPEN);
    dc.SelectPen(kRubberPen);
    dc.MoveTo(band.anchor.x, band.anchor.y);
    dc.LineTo(band.cursor.x, band.cursor.y);
    dc.SetROP2(R2_COPYPEN);
}

// Draws the band where it is absent and erases it where it is present. Anchor and cursor must not
// change between the drawing and the erasing, or the old line stays behind as a trace.
void toggleBandEverywhere()
{
    for (Window view : kViews) {
        // The context is a temporary, so it is given up at the end of this statement, before the
        // next view is drawn.
        drawBand(*GetDC(view));
    }
}

// intended() repeats these end points, so the two must change together.
void drawFigure(DC& dc)
{
    dc.SelectPen(kFigurePen);
    dc.MoveTo(10, 120);
    dc.LineTo(170, 30);
}

// Works for both views at once: whichever view gets the message, the band is toggled in both.
// WM_PAINT alone draws only in its own window.
int32_t rubberView(Window window, uint16_t message, uint16_t wParam, int32_t lParam)
{
    // Unpacked for every message, but used only by the mouse cases, where lParam holds a position.
    const Point at{LOWORD_X(lParam), HIWORD_Y(lParam)};
    switch (message) {
        case WM_PAINT: {
            ++band.paints;
            auto dc = BeginPaint(window);
            drawFigure(*dc);
            // The band is drawn once on a freshly erased background. Over a band that was still
            // there, this XOR would remove it.
            if (band.active) {
                drawBand(*dc);
            }
            return 0;
        }
        case WM_SIZE:
            return 0;
        case WM_RBUTTONDOWN:
            // The old band must be erased while its anchor and cursor are still known, before the
            // new ones replace them.
            if (band.active) {
                toggleBandEverywhere();
            }
            band.active = true;
            // The new band has no length and is not drawn here. The first move of the drag still
            // toggles it as the old band, which relies on a line of no length changing no pixel.
            band.anchor = band.cursor = at;
            break;
        case WM_MOUSEMOVE:
            // Only a move with the left button held drags the band. A move to the point already
            // reached is skipped, since it would erase and redraw the same line.
            if ((wParam & MK_LBUTTON) != 0 && band.active && !(at == band.cursor)) {
                // Erase with the old end, store the new one, then draw. Going from (60, 90) to
                // (61, 90), the first call removes the line to (60, 90) and the second draws the
                // line to (61, 90).
                toggleBandEverywhere();
                band.cursor = at;
                toggleBandEverywhere();
            }
            break;
        // The two messages come in pairs: losing the focus toggles the band off and getting it
        // back toggles it on. A repaint between them would draw the band too early, and the next
        // toggle would then erase it, so covering a view must not bring a WM_PAINT in that
        // interval.
        case WM_KILLFOCUS:
        case WM_SETFOCUS:
            if (band.active) {
                toggleBandEverywhere();
            }
            break;
        default:
            break;
    }
    band.messages.emplace_back(window, message, wParam, lParam);
    return 0;
}

class Views : public QtWindowTest {
protected:
    void SetUp() override
    {
        QtWindowTest::SetUp();
        // Reset before the procedure is installed, so that the first paints already run with a
        // clean band.
        band = RubberBand{};
        for (Window view : kViews) {
            SetWindowProc(view, rubberView);
        }
        qt::frame().show();
        qt::frame().activateWindow();
        // The tests grab pixels from the screen, which needs a main window that is really shown.
        ASSERT_TRUE(pumpUntil([] { return qt::frame().windowHandle()->isExposed(); }));
        // The views stand side by side. The distance of 240 leaves 40 pixels beyond the 200 of the
        // client for the first view's frame.
        placeClient(Window::Top, {0, 0});
        placeClient(Window::Front, {240, 0});
        // The other two views are hidden so that they neither cover the editing views nor take
        // their clicks.
        ShowWindow(Window::Perspective, false);
        ShowWindow(Window::Side, false);
        SetFocus(Window::Top);
        pump();
        // Cleared last, so that the messages from showing, placing and focusing do not count in
        // the tests.
        band.messages.clear();
    }

    // The view's sub-window at the area position with a client of kClient.
    static void placeClient(Window view, QPoint at)
    {
        QMdiSubWindow* sub = qt::frame().subWindow(view);
        // The frame's thickness depends on the style, so it is measured: the outer size is set
        // first, then enlarged by what the client lacks. If an outer 200 x 150 left a client of
        // 190 x 120, the second call would ask for 210 x 180.
        sub->setGeometry(QRect(at, kClient));
        const QSize now = qt::programWindow(view)->clientSize();
        sub->setGeometry(QRect(at, sub->size() + (kClient - now)));
        qt::programWindow(view)->syncClient(false);
        // A failed ASSERT leaves only this function; the SetUp that called it goes on.
        ASSERT_EQ(qt::programWindow(view)->clientSize(), kClient);
        pump();
    }

    static QWidget* canvas(Window view) { return qt::programWindow(view)->canvasWidget(); }
    // The view's own picture, as against onScreen(), which grabs what the user would see.
    // Comparing both tells a drawing fault from a fault in bringing the picture to the screen.
    static const QImage& picture(Window view) { return qt::programWindow(view)->surface(); }

    // The picture the procedure means: the figure, and the band once when it is active.
    static QImage intended()
    {
        // Built with the platform's own rasteriser, so the tests check what is drawn and how
        // often, not how a line is turned into pixels.
        QImage image(kClient, QImage::Format_RGB32);
        image.fill(Qt::white);
        // The buffer points into the image, so drawing on it changes the image directly. Its row
        // length counts pixels, not bytes: 800 bytes / 4 = 200.
        qt::PixelBuffer buffer{reinterpret_cast<uint32_t*>(image.bits()), image.width(),
                               image.height(), static_cast<int>(image.bytesPerLine() / 4)};
        int step = 0;
        // The figure comes first, as in the paint handler. Drawn after the band in copy mode, it
        // would overwrite the pixels where the two cross.
        qt::Rasterizer(buffer, R2_COPYPEN)
            .line({10, 120}, {170, 30}, 0x0000ff, PenStyle::Solid, step);
        if (band.active) {
            // Both lines start from step 0, so the band's dots are counted from its anchor and not
            // from where the figure ended.
            step = 0;
            qt::Rasterizer(buffer, R2_XORPEN)
                .line(band.anchor, band.cursor, 0, PenStyle::Dot, step);
        }
        return image;
    }

    User user;
};

// What the screen shows of the view's client area.
QImage onScreen(Window view)
{
    // Lets waiting repaints reach the screen before it is grabbed.
    pump();
    QWidget* c = qt::programWindow(view)->canvasWidget();
    // The grab counts from the main window's corner, so the canvas origin is converted to that
    // first. Anything lying over the canvas is in the shot too.
    const QPoint at = c->mapTo(&qt::frame(), QPoint(0, 0));
    const QPixmap shot = qt::frame().screen()->grabWindow(qt::frame().winId(), at.x(), at.y(),
                                                          c->width(), c->height());
    return shot.toImage().convertToFormat(QImage::Format_RGB32);
}

// The right click fixes the anchor at (20, 20) and the left drag then moves the other end. The
// step from (60, 90) to (61, 90) gives two lines that nearly coincide, where a wrong erase would
// leave single pixels.
TEST_F(Views, ARubberBandFollowsTheDragInBothViewsAndLeavesNoTrace)
{
    QWidget* top = canvas(Window::Top);
    user.click(top, Qt::RightButton, {20, 20});
    user.press(top, Qt::LeftButton, {20, 20});
    for (QPoint p : {QPoint(60, 90), QPoint(61, 90), QPoint(180, 140), QPoint(120, 40)}) {
        user.move(top, p);
    }
    user.release(top, Qt::LeftButton, {120, 40});
    EXPECT_EQ(band.cursor, (Point{120, 40}));
    for (Window view : kViews) {
        EXPECT_EQ(differences(picture(view), intended()), "") << static_cast<int>(view);
        EXPECT_EQ(differences(onScreen(view), intended()), "") << static_cast<int>(view);
    }
    // Kept for the last checks, as the band is about to be taken away.
    const QImage withBand = onScreen(Window::Top);
    // The band is erased while its end points are unchanged; only then does the flag tell
    // intended() to expect the figure alone.
    toggleBandEverywhere();
    band.active = false;
    for (Window view : kViews) {
        EXPECT_EQ(differences(picture(view), intended()), "") << static_cast<int>(view);
        EXPECT_EQ(differences(onScreen(view), intended()), "") << static_cast<int>(view);
    }
    // The black dotted band showed: its gaps turned the white black.
    EXPECT_NE(differences(withBand, onScreen(Window::Top)), "");
    // From (20, 20) to (120, 40) the line rises 0.2 per pixel, so at x = 23 it is at 20.6, rounded
    // to 21. That pixel falls in a gap of the dots, so white has become black.
    EXPECT_EQ(withBand.pixel(23, 21) & 0xffffff, 0u);
}

TEST_F(Views, AViewThatComesIntoViewPaintsAfresh)
{
    ShowWindow(Window::Front, false);
    pump();
    // Reset after hiding, so the wait below can only be ended by a repaint that came with or after
    // the showing.
    band.paints = 0;
    // Drawing on a hidden window is not kept once it shows again.
    GetDC(Window::Front)->Rectangle(50, 50, 90, 80);
    ShowWindow(Window::Front, true);
    EXPECT_TRUE(pumpUntil([] { return band.paints > 0; }));
    // No band is active here, so the figure alone is expected, without the rectangle.
    EXPECT_EQ(differences(picture(Window::Front), intended()), "");
}

// The band is up in both views and the top view has the focus.
class BandUp : public Views {
protected:
    // Leaves the band from (30, 100) to (150, 60). The asserts make sure that the start is right,
    // so that a later difference comes from what the test itself does.
    void SetUp() override
    {
        Views::SetUp();
        user.click(canvas(Window::Top), Qt::RightButton, {30, 100});
        user.press(canvas(Window::Top), Qt::LeftButton, {30, 100});
        user.move(canvas(Window::Top), {150, 60});
        user.release(canvas(Window::Top), Qt::LeftButton, {150, 60});
        ASSERT_EQ(GetFocus(), Window::Top);
        ASSERT_EQ(differences(picture(Window::Top), intended()), "");
        band.messages.clear();
        band.paints = 0;
    }
};

TEST_F(BandUp, ARepaintShowsExactlyWhatWasShown)
{
    for (Window view : kViews) {
        // The background is erased as well. Without that, the XOR in the paint handler would take
        // the old band away instead of showing it.
        InvalidateRect(view, true);
    }
    pump();
    // One repaint for each of the two views.
    EXPECT_EQ(band.paints, 2);
    for (Window view : kViews) {
        EXPECT_EQ(differences(picture(view), intended()), "") << static_cast<int>(view);
        EXPECT_EQ(differences(onScreen(view), intended()), "") << static_cast<int>(view);
    }
}

// One way of covering the top view. The function has to leave that view with the focus and
// uncovered, since the test checks both afterwards.
struct Cover {
    const char* name;
    std::function<void(User&)> coverAndUncover;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of Cover. It makes a
// failure show the readable name.
void PrintTo(const Cover& c, std::ostream* os)
{
    *os << c.name;
}

class Covering : public BandUp, public ::testing::WithParamInterface<Cover> {};

// Each way takes the focus or the view away and gives it back. One toggle or repaint too many or
// too few would leave no band or a band in the wrong state, which the comparison with intended()
// shows.
TEST_P(Covering, LeavesExactlyOneBand)
{
    GetParam().coverAndUncover(user);
    pump();
    EXPECT_EQ(GetFocus(), Window::Top);
    for (Window view : kViews) {
        EXPECT_EQ(differences(picture(view), intended()), "") << static_cast<int>(view);
    }
    // The top view is uncovered again; the other may still lie under the cover.
    EXPECT_EQ(differences(onScreen(Window::Top), intended()), "");
}

// A dialog procedure that ends with OK.
class EndsWithOk : public DialogProc {
public:
    // ID_OK is the button's control id and IDOK the result that DialogBox returns. Commands from
    // other controls are reported as handled too, without ending the dialog.
    bool handle(DialogHost& host, uint16_t message, uint16_t wParam, int32_t) override
    {
        if (message == WM_COMMAND && wParam == ID_OK) {
            host.EndDialog(IDOK);
        }
        return message == WM_INITDIALOG || message == WM_COMMAND;
    }
};

// A click on the title bar of a view's sub-window, at a part of its width.
void clickCaption(User& user, Window view, double across)
{
    QMdiSubWindow* sub = qt::frame().subWindow(view);
    // The height comes from the style, so that half of it hits the middle of the title bar
    // whatever the style.
    const int title = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    user.click(sub, Qt::LeftButton, QPointF(sub->width() * across, title / 2.0));
}

// The tests are named by index, because GoogleTest names may not contain the spaces and commas of
// the texts here.
INSTANTIATE_TEST_SUITE_P(
    Ways, Covering,
    ::testing::Values(
        Cover{
            "another view raised over it and the view clicked again",
            [](User& user) {
                QMdiSubWindow* perspective = qt::frame().subWindow(Window::Perspective);
                // Covers the top view from x = 60 on, so its left edge stays free and the click at
                // (5, 5) below still reaches its canvas. That click's move comes before the press,
                // with no button held, so the end of the band stays where it was.
                perspective->setGeometry(60, 40, 250, 200);
                ShowWindow(Window::Perspective, true);
                user.click(qt::programWindow(Window::Perspective)->canvasWidget(), Qt::LeftButton,
                           {100, 60});
                EXPECT_EQ(GetFocus(), Window::Perspective);
                user.click(qt::programWindow(Window::Top)->canvasWidget(), Qt::LeftButton, {5, 5});
            }},
        Cover{"the other editing view raised over it, then its caption clicked",
              [](User& user) {
                  // Both views have the rubber band procedure, so each change of focus between
                  // them toggles the band off and on again. With the front view at x = 100, a
                  // point at 0.3 of the top view's width, a little over 60, is on the free part of
                  // its caption.
                  qt::frame().subWindow(Window::Front)->move(100, 20);
                  clickCaption(user, Window::Front, 0.7);
                  EXPECT_EQ(GetFocus(), Window::Front);
                  clickCaption(user, Window::Top, 0.3);
              }},
        Cover{"a message box over it",
              [](User&) {
                  // Registered before the box is opened, because MessageBox returns only when the
                  // box has been closed.
                  qt::testing::whenModal([](QWidget* modal) {
                      modal->move(qt::frame().mapToGlobal(QPoint(40, 60)));
                      // Lets the box be drawn at its new place over the view before it is closed.
                      pump();
                      static_cast<QDialog*>(modal)->accept();
                  });
                  MessageBox(Window::Top, "?", "MASSAGE", MB_OKCANCEL);
              }},
        Cover{"a dialog of the program over it, closed with its OK button",
              [](User& user) {
                  // Closes the dialog by a real click on its button, so the command goes through
                  // EndsWithOk. The reference to user stays valid because this runs inside the
                  // DialogBox call below.
                  qt::testing::whenModal([&user](QWidget* modal) {
                      modal->move(qt::frame().mapToGlobal(QPoint(30, 50)));
                      pump();
                      QWidget* ok = static_cast<qt::QtDialog*>(modal)->control(ID_OK);
                      user.click(ok, Qt::LeftButton, ok->rect().center());
                  });
                  EndsWithOk proc;
                  EXPECT_EQ(DialogBox("DATA_IN1", proc), IDOK);
              }},
        Cover{"the main window deactivated and activated",
              [](User&) {
                  QWidget other;
                  // The other window takes the main window's exact place, so it covers the views
                  // as well as taking the activation.
                  other.setGeometry(qt::frame().geometry());
                  other.show();
                  other.activateWindow();
                  pumpUntil([&other] { return other.isActiveWindow(); });
                  other.hide();
                  qt::frame().activateWindow();
                  pumpUntil([] { return qt::frame().isActiveWindow(); });
              }},
        Cover{"the view maximised and restored",
              [](User&) {
                  // The client grows and shrinks back. The size check in differences() also shows
                  // that the picture has returned to 200 x 150.
                  qt::frame().subWindow(Window::Top)->showMaximized();
                  pump();
                  qt::frame().subWindow(Window::Top)->showNormal();
              }}),
    [](const auto& param) { return std::to_string(param.index); });

// ---- Input as messages ---------------------------------------------------------------------

std::vector<Message> received;

int32_t record(Window window, uint16_t message, uint16_t wParam, int32_t lParam)
{
    // Paints and sizes come when the window system decides, so leaving them out keeps the expected
    // lists exact.
    if (message != WM_PAINT && message != WM_SIZE) {
        received.emplace_back(window, message, wParam, lParam);
    }
    return 0;
}

class Input : public Views {
protected:
    void SetUp() override
    {
        Views::SetUp();
        // Replaces the rubber band procedure that Views::SetUp installed; from here on messages
        // are only recorded.
        for (Window w : {Window::Main, Window::Top, Window::Front, Window::Perspective}) {
            SetWindowProc(w, record);
        }
        // Below the top view, so that neither covers the other and both can be clicked.
        placeClient(Window::Perspective, {0, 200});
        ShowWindow(Window::Perspective, true);
        SetFocus(Window::Top);
        pump();
        received.clear();
    }

    // The messages of one kind, in order.
    static std::vector<Message> only(uint16_t message)
    {
        std::vector<Message> result;
        for (const Message& m : received) {
            if (std::get<1>(m) == message) {
                result.push_back(m);
            }
        }
        return result;
    }
};

// A press away from the pointer's last place first sends a move there, carrying the buttons held
// until then. A button's own flag is set in its down message and already gone in its up message:
// releasing the right button while the left is held gives MK_LBUTTON | MK_CONTROL.
TEST_F(Input, ButtonsAndModifiersBecomeKeyFlags)
{
    QWidget* top = canvas(Window::Top);
    const Window w = Window::Top;
    user.move(top, {3, 4});
    user.press(top, Qt::LeftButton, {10, 20});
    user.move(top, {11, 22}, Qt::ShiftModifier);
    user.press(top, Qt::RightButton, {12, 23}, Qt::ControlModifier);
    user.release(top, Qt::RightButton, {12, 23}, Qt::ControlModifier);
    user.move(top, {199, 149});
    user.release(top, Qt::LeftButton, {199, 149});
    user.press(top, Qt::RightButton, {0, 0}, Qt::ShiftModifier | Qt::ControlModifier);
    user.release(top, Qt::RightButton, {0, 0});
    const std::vector<Message> expected = {
        {w, WM_MOUSEMOVE, 0, MAKELPARAM(3, 4)},
        {w, WM_MOUSEMOVE, 0, MAKELPARAM(10, 20)},
        {w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20)},
        {w, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(11, 22)},
        {w, WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, MAKELPARAM(12, 23)},
        {w, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON | MK_CONTROL, MAKELPARAM(12, 23)},
        {w, WM_RBUTTONUP, MK_LBUTTON | MK_CONTROL, MAKELPARAM(12, 23)},
        {w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(199, 149)},
        {w, WM_LBUTTONUP, 0, MAKELPARAM(199, 149)},
        {w, WM_MOUSEMOVE, MK_SHIFT | MK_CONTROL, MAKELPARAM(0, 0)},
        {w, WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT | MK_CONTROL, MAKELPARAM(0, 0)},
        {w, WM_RBUTTONUP, 0, MAKELPARAM(0, 0)},
    };
    EXPECT_EQ(received, expected);
}

TEST_F(Input, OnlyThePerspectiveViewTakesDoubleClicks)
{
    user.doubleClick(canvas(Window::Top), Qt::LeftButton, {40, 40});
    // For this view the second press is simply another button down, so a fast pair of clicks loses
    // none.
    EXPECT_EQ(only(WM_LBUTTONDOWN).size(), 2u);
    EXPECT_TRUE(only(WM_LBUTTONDBLCLK).empty());
    received.clear();
    user.doubleClick(canvas(Window::Perspective), Qt::LeftButton, {40, 40});
    const Window p = Window::Perspective;
    EXPECT_EQ(only(WM_LBUTTONDOWN),
              (std::vector<Message>{{p, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 40)}}));
    EXPECT_EQ(only(WM_LBUTTONDBLCLK),
              (std::vector<Message>{{p, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(40, 40)}}));
}

// The move arrives while the old view still has the focus; the focus then changes before the
// button message. WM_KILLFOCUS names the window that gains the focus, and WM_SETFOCUS the one that
// lost it.
TEST_F(Input, AClickMovesTheFocusBeforeItsButtonAndKeysGoToTheFocus)
{
    user.click(canvas(Window::Front), Qt::RightButton, {7, 8});
    const Window t = Window::Top;
    const Window f = Window::Front;
    const std::vector<Message> expected = {
        {f, WM_MOUSEMOVE, 0, MAKELPARAM(7, 8)},
        {t, WM_KILLFOCUS, static_cast<uint16_t>(f), 0},
        {f, WM_SETFOCUS, static_cast<uint16_t>(t), 0},
        {f, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(7, 8)},
        {f, WM_RBUTTONUP, 0, MAKELPARAM(7, 8)},
    };
    EXPECT_EQ(received, expected);
    EXPECT_EQ(GetFocus(), Window::Front);

    received.clear();
    // Return and the keypad's Enter give the same code 0x0D, and Alt turns the message into
    // WM_SYSKEYDOWN. The letter is sent as the key's code 'Q', although its text is "q".
    user.key(canvas(Window::Front), Qt::Key_Return);
    user.key(canvas(Window::Front), Qt::Key_Enter, Qt::AltModifier);
    user.key(canvas(Window::Front), Qt::Key_Left);
    user.key(canvas(Window::Front), Qt::Key_F2);
    user.key(canvas(Window::Front), Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    user.key(canvas(Window::Front), Qt::Key_Tab);
    const std::vector<Message> keys = {
        {f, WM_KEYDOWN, 0x0D, 1}, {f, WM_SYSKEYDOWN, 0x0D, 1}, {f, WM_KEYDOWN, 0x25, 1},
        {f, WM_KEYDOWN, 0x71, 1}, {f, WM_KEYDOWN, 'Q', 1},     {f, WM_KEYDOWN, 0x09, 1},
    };
    EXPECT_EQ(received, keys);
    // Tab arrived as an ordinary key and did not move the focus on, as it normally would in Qt.
    EXPECT_EQ(GetFocus(), Window::Front);

    // A push button of the strip, like any click on the main window, takes the focus from the
    // view before its command arrives.
    received.clear();
    ShowControl(BUTTON_OK, true);
    user.click(qt::frame().control(BUTTON_OK), Qt::LeftButton, {5, 5});
    EXPECT_EQ(GetFocus(), Window::Main);
    const Window m = Window::Main;
    // The mouse itself leaves no message for the main window; only the change of focus and the
    // command arrive.
    const std::vector<Message> button = {
        {f, WM_KILLFOCUS, static_cast<uint16_t>(m), 0},
        {m, WM_SETFOCUS, static_cast<uint16_t>(f), 0},
        {m, WM_COMMAND, BUTTON_OK, 0},
    };
    EXPECT_EQ(received, button);
}

// Checks that the focus messages hand the focus on one at a time, starting from `holder`, and
// end with the window that holds it for the program and for Qt.
void expectFocusHandedOn(Window holder)
{
    // The holder is followed through the log: each kill must name the present holder and leaves
    // none, and each set must find none. A set without a kill before it, or a second kill,
    // therefore fails.
    for (const auto& [window, message, wParam, lParam] : received) {
        if (message == WM_KILLFOCUS) {
            EXPECT_EQ(window, holder) << "a window lost a focus it did not have";
            holder = Window::None;
        } else if (message == WM_SETFOCUS) {
            EXPECT_EQ(holder, Window::None) << "two windows had the focus at once";
            holder = window;
        }
    }
    EXPECT_EQ(GetFocus(), holder);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), qt::programWindow(holder)->canvasWidget());
}

// A command that runs long: the user clicks the front view meanwhile, and the command ends by
// giving the perspective view the focus, as a render does.
User* impatient = nullptr;
int32_t longCommand(Window window, uint16_t message, uint16_t wParam, int32_t lParam)
{
    if (message == WM_COMMAND && wParam == 164) {
        QWidget* front = qt::programWindow(Window::Front)->canvasWidget();
        // Clicked from inside the procedure, so this input has to wait until the command has
        // returned.
        impatient->click(front, Qt::RightButton, {9, 9});
        SetFocus(Window::Perspective);
    }
    // The command is recorded after its work, so the focus messages sent by SetFocus stand before
    // it in the log.
    return record(window, message, wParam, lParam);
}

TEST_F(Input, AClickWhileACommandRunsMovesTheFocusWhenItsTurnComes)
{
    // The procedure is a plain function and reaches the fixture's user through this pointer, which
    // is valid only while this test runs.
    impatient = &user;
    SetWindowProc(Window::Main, longCommand);
    SendMessage(Window::Main, WM_COMMAND, 164, 0);
    // The button release is the click's last message, so after it the log is complete.
    pumpUntil([] { return !only(WM_RBUTTONUP).empty(); });
    expectFocusHandedOn(Window::Top);
    EXPECT_EQ(GetFocus(), Window::Front);
    // The click itself follows the focus it brought.
    const Window f = Window::Front;
    ASSERT_GE(received.size(), 3u);
    // The focus comes from the perspective view, not from the top view that had it when the click
    // was made: the click acts on the state at its delivery.
    EXPECT_EQ(received[received.size() - 3],
              (Message{f, WM_SETFOCUS, static_cast<uint16_t>(Window::Perspective), 0}));
    EXPECT_EQ(received[received.size() - 2],
              (Message{f, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(9, 9)}));
}

// ---- Scroll bars -----------------------------------------------------------------------------

// The editing views' scrolling: half extent S = 230, origins clamped to +-14885.
constexpr int kHalfExtent = 230;
// (30000 - 230) / 2 = 14885. This fits a signed 16-bit word, in which the thumb messages carry
// their position.
constexpr int kScrollLimit = (30000 - kHalfExtent) / 2;
int originH = 0;
int originV = 0;

// Keeps the origin as the program's model and the bar's position as sign * origin. For the
// vertical bar the sign is -1, so a line down takes originV from 0 to -1 and puts the bar at 1.
int32_t scrollingView(Window window, uint16_t message, uint16_t wParam, int32_t lParam)
{
    if (message != WM_HSCROLL && message != WM_VSCROLL) {
        return record(window, message, wParam, lParam);
    }
    received.emplace_back(window, message, wParam, lParam);
    const bool vertical = message == WM_VSCROLL;
    int& origin = vertical ? originV : originH;
    const int sign = vertical ? -1 : 1;
    switch (wParam) {
        case SB_LINEUP:
            origin -= sign;
            break;
        case SB_LINEDOWN:
            origin += sign;
            break;
        case SB_PAGEUP:
            // A page is a tenth of the half extent: 230 / 10 = 23.
            origin -= sign * kHalfExtent / 10;
            break;
        case SB_PAGEDOWN:
            origin += sign * kHalfExtent / 10;
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            // The low word is read as a signed number, since positions left of or above the middle
            // are negative.
            origin = sign * LOWORD_X(lParam);
            break;
        default:
            break;
    }
    origin = std::clamp(origin, -kScrollLimit, kScrollLimit);
    // The bar does not move by itself; without this call the thumb would stay where it was.
    SetScrollPos(window, vertical ? 1 : 0, sign * origin);
    return 0;
}

// A part of a scroll bar (arrow, trough, thumb) where the style puts it.
QRect part(QScrollBar* bar, QStyle::SubControl control)
{
    // The option is filled by hand because the scroll bar's own function for it is protected.
    // Range, position and page decide where the thumb lies, so a field left out would give the
    // wrong rectangle.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    // initFrom sets only the general widget state, not the direction of the bar.
    if (bar->orientation() == Qt::Horizontal) {
        option.state |= QStyle::State_Horizontal;
    }
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, control, bar);
}

class Scrolling : public Input {
protected:
    void SetUp() override
    {
        Input::SetUp();
        originH = originV = 0;
        // Only the top view scrolls; the other windows go on recording.
        SetWindowProc(Window::Top, scrollingView);
        for (int b = 0; b < 2; ++b) {
            // The range comes before the position, because a position is clamped to the range in
            // force.
            SetScrollRange(Window::Top, b, -kScrollLimit, kScrollLimit);
            SetScrollPos(Window::Top, b, 0);
        }
        pump();
        received.clear();
    }

    static QScrollBar* bar(int which) { return qt::programWindow(Window::Top)->scrollBar(which); }

    // The message codes that came, in order.
    static std::vector<std::pair<uint16_t, uint16_t>> codes()
    {
        std::vector<std::pair<uint16_t, uint16_t>> result;
        for (const auto& [w, message, wParam, lParam] : received) {
            if (message == WM_HSCROLL || message == WM_VSCROLL) {
                result.emplace_back(message, wParam);
            }
        }
        return result;
    }
};

TEST_F(Scrolling, ArrowsAndTroughSendLineAndPageCodesAndTheThumbFollowsTheProgram)
{
    using Codes = std::vector<std::pair<uint16_t, uint16_t>>;
    const QPoint right = part(bar(0), QStyle::SC_ScrollBarAddLine).center();
    const QPoint left = part(bar(0), QStyle::SC_ScrollBarSubLine).center();
    // One line right and two left: 0 + 1 - 1 - 1 = -1. Each click ends with SB_ENDSCROLL, which
    // moves nothing.
    user.click(bar(0), Qt::LeftButton, right);
    user.click(bar(0), Qt::LeftButton, left);
    user.click(bar(0), Qt::LeftButton, left);
    EXPECT_EQ(codes(), (Codes{{WM_HSCROLL, SB_LINEDOWN},
                              {WM_HSCROLL, SB_ENDSCROLL},
                              {WM_HSCROLL, SB_LINEUP},
                              {WM_HSCROLL, SB_ENDSCROLL},
                              {WM_HSCROLL, SB_LINEUP},
                              {WM_HSCROLL, SB_ENDSCROLL}}));
    EXPECT_EQ(originH, -1);
    EXPECT_EQ(bar(0)->value(), -1);

    received.clear();
    // Asked for only now, because the trough beside the thumb depends on where the thumb stands.
    const QRect trough = part(bar(0), QStyle::SC_ScrollBarAddPage);
    user.click(bar(0), Qt::LeftButton, trough.center());
    EXPECT_EQ(codes(), (Codes{{WM_HSCROLL, SB_PAGEDOWN}, {WM_HSCROLL, SB_ENDSCROLL}}));
    // One page on from -1 gives -1 + 23 = 22.
    EXPECT_EQ(originH, -1 + kHalfExtent / 10);
    EXPECT_EQ(GetScrollPos(Window::Top, 0), originH);
    EXPECT_EQ(bar(0)->value(), originH);

    // The vertical bar grows downwards and the model upwards.
    received.clear();
    user.click(bar(1), Qt::LeftButton, part(bar(1), QStyle::SC_ScrollBarAddLine).center());
    EXPECT_EQ(codes(), (Codes{{WM_VSCROLL, SB_LINEDOWN}, {WM_VSCROLL, SB_ENDSCROLL}}));
    EXPECT_EQ(originV, -1);
    EXPECT_EQ(bar(1)->value(), 1);
    EXPECT_EQ(GetFocus(), Window::Top);
}

TEST_F(Scrolling, AClickOnTheBarOfAnotherViewGivesThatViewTheFocusFirst)
{
    SetFocus(Window::Front);
    received.clear();
    user.click(bar(0), Qt::LeftButton, part(bar(0), QStyle::SC_ScrollBarAddLine).center());
    const Window t = Window::Top;
    const Window f = Window::Front;
    const std::vector<Message> expected = {
        {f, WM_KILLFOCUS, static_cast<uint16_t>(t), 0},
        {t, WM_SETFOCUS, static_cast<uint16_t>(f), 0},
        {t, WM_HSCROLL, SB_LINEDOWN, 0},
        {t, WM_HSCROLL, SB_ENDSCROLL, 0},
    };
    // The bar's click is not reported as a mouse message; the focus changes first and the scroll
    // codes follow.
    EXPECT_EQ(received, expected);
    // Qt's active sub-window must agree with the focus that the program sees.
    EXPECT_EQ(qt::frame().area()->activeSubWindow(), qt::frame().subWindow(Window::Top));
}

// How far a pixel scrolls depends on the style, so the test compares the messages with each other
// and with the bar instead of expecting fixed positions.
TEST_F(Scrolling, DraggingTheThumbTracksThenEndsWhereItWasLet)
{
    const QPoint from = part(bar(0), QStyle::SC_ScrollBarSlider).center();
    user.press(bar(0), Qt::LeftButton, from);
    user.move(bar(0), from + QPoint(10, 0));
    user.move(bar(0), from + QPoint(30, 0));
    user.release(bar(0), Qt::LeftButton, from + QPoint(30, 0));
    pump();
    ASSERT_GE(received.size(), 4u);
    const size_t n = received.size();
    // All but the last two messages are tracking; the last two give the final position and the
    // end.
    for (size_t i = 0; i + 2 < n; ++i) {
        EXPECT_EQ(std::get<2>(received[i]), SB_THUMBTRACK) << i;
    }
    EXPECT_EQ(std::get<2>(received[n - 2]), SB_THUMBPOSITION);
    EXPECT_EQ(std::get<2>(received[n - 1]), SB_ENDSCROLL);
    const int16_t let = LOWORD_X(std::get<3>(received[n - 2]));
    // The position on release equals the last one tracked, so letting go does not make the view
    // jump.
    EXPECT_EQ(let, LOWORD_X(std::get<3>(received[n - 3])));
    EXPECT_GT(let, 0);
    EXPECT_EQ(originH, let);
    EXPECT_EQ(bar(0)->value(), let);
    // The range of 29770 is spread over fewer than 200 pixels, well over 100 positions to a pixel,
    // so rounding to whole positions does not shift the thumb by a pixel.
    EXPECT_EQ(part(bar(0), QStyle::SC_ScrollBarSlider).center().x(), from.x() + 30);
}

TEST_F(Scrolling, TheThumbShowsTheProgramsPositionInItsRange)
{
    EXPECT_EQ(bar(0)->minimum(), -kScrollLimit);
    EXPECT_EQ(bar(0)->maximum(), kScrollLimit);
    const QRect groove = part(bar(0), QStyle::SC_ScrollBarGroove);
    // One pixel is allowed, since thumb and groove may differ in whether their widths are odd or
    // even.
    EXPECT_LE(std::abs(part(bar(0), QStyle::SC_ScrollBarSlider).center().x() - groove.center().x()),
              1);
    SetScrollPos(Window::Top, 0, kScrollLimit);
    EXPECT_EQ(part(bar(0), QStyle::SC_ScrollBarSlider).right(), groove.right());
    SetScrollPos(Window::Top, 1, -kScrollLimit);
    EXPECT_EQ(part(bar(1), QStyle::SC_ScrollBarSlider).top(),
              part(bar(1), QStyle::SC_ScrollBarGroove).top());
    // The program's clamp: nothing comes back beyond the range.
    SetScrollPos(Window::Top, 0, kScrollLimit + 100);
    EXPECT_EQ(GetScrollPos(Window::Top, 0), kScrollLimit);
    // Positions set by the program send no scroll messages, so a procedure may set them while
    // handling one.
    EXPECT_TRUE(received.empty());
}

}  // namespace
}  // namespace kestrix::ws
