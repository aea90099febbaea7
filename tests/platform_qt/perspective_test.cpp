// The perspective view's procedure under real input on the Qt window system: the orbit scroll
// bars, a resize while a picture is shown, and the rectangle of the partial image save.
#include "qtfixture.h"
#include "userinput.h"

#include "../testdirectory.h"
#include "../testfigures.h"

#include "dialogs/dialogsstate.h"
#include "dialogs/filedialogs.h"
#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/scene.h"
#include "platform/qt/qtwindows.h"
#include "raytrace/bmp.h"
#include "raytrace/tessellate.h"
#include "raytrace/vec3.h"
#include "resources/commands.h"
#include "shell/picks.h"
#include "shell/programstate.h"
#include "ui/picture.h"
#include "ui/uistate.h"
#include "views/facepick.h"
#include "views/imagefile.h"
#include "views/perceview.h"
#include "views/placement.h"
#include "views/viewstate.h"

#include <QAbstractButton>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace kestrix {
namespace {

using ws::qt::testing::pump;
using ws::qt::testing::pumpUntil;
using ws::qt::testing::QtWindowTest;
using ws::qt::testing::User;
using ws::qt::testing::whenModal;

// Drives the perspective view with simulated mouse and key input, then checks the program state,
// scroll bars, captions and pixels that result. The fixture gives each test a fresh window system,
// a reset program state and a client of exactly 400 x 300. The effects of input can arrive later
// through the Qt event loop, so tests pump until a condition holds before they read results.
// Picture tests write a two-colour image straight into ui.renderImage and invalidate the view, so
// nothing has to be rendered. The last test sends its input to the mapping window and its own
// procedure instead.
constexpr ws::Window kView = ws::Window::Perspective;
constexpr QSize kClient{400, 300};

// The main window's part in a partial save: command 102 ends in the save of the rectangle,
// here to a name given beforehand instead of one chosen in the file dialog.
int savedCommands = 0;
int32_t saveOnCommand(ws::Window, uint16_t message, uint16_t wParam, int32_t)
{
    if (message == ws::WM_COMMAND && wParam == commandId(Command::SaveImage)) {
        ++savedCommands;
        saveBitmapFile();
    }
    return 0;
}

// The vector from the eye to the look-at point, not normalised; degreesBetween divides the lengths
// out.
Vec3 sight()
{
    return toVec3(model.scene.viewPoint.lookAt) - toVec3(model.scene.viewPoint.eye);
}

double degreesBetween(Vec3 a, Vec3 b)
{
    // Rounding can push the quotient for parallel vectors just past 1, where acos gives NaN, hence
    // the clamp. Both vectors must have a length other than zero.
    const double c = std::clamp(dot(a, b) / (length(a) * length(b)), -1.0, 1.0);
    return std::acos(c) * 180.0 / 3.14159265358979;
}

// Asks the bar's style where the thumb is, since its place and size depend on the style, the range
// and the page step. The result is in the bar's own coordinates, so its centre can go straight to
// user.press.
QRect slider(QScrollBar* bar)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    // initFrom knows nothing of scroll bars, so the orientation and its state flag have to be
    // filled in by hand.
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider,
                                        bar);
}

class PerspectiveQt : public QtWindowTest {
protected:
    void SetUp() override
    {
        // Must come first: it creates the QApplication and resets the window system, which would
        // otherwise undo the set-up below.
        QtWindowTest::SetUp();
        resetProgramState();
        // The counter is a global that outlives a test, and the partial save waits for exactly 1.
        savedCommands = 0;
        ws::SetWindowProc(kView, PERCEWNDPROC);
        ws::SetWindowProc(ws::Window::Main, saveOnCommand);
        ws::qt::frame().show();
        ws::qt::frame().activateWindow();
        ASSERT_TRUE(pumpUntil([] { return ws::qt::frame().windowHandle()->isExposed(); }));
        for (ws::Window w : {ws::Window::Top, ws::Window::Front, ws::Window::Side})
            ws::ShowWindow(w, false);
        ws::ShowWindow(kView, true);
        for (int bar = 0; bar < 2; ++bar) {
            // The range spans twice the angle: the tests expect position 90 to turn the view 45
            // degrees and the end at -180 to turn it 90.
            ws::SetScrollRange(kView, bar, -180, 180);
            ws::SetScrollPos(kView, bar, 0);
        }
        resize(kClient);
        refreshCamera();
        pump();
    }

    static void resize(QSize client)
    {
        QMdiSubWindow* sub = ws::qt::frame().subWindow(kView);
        sub->setGeometry(QRect(QPoint(0, 0), client));
        const QSize now = ws::qt::programWindow(kView)->clientSize();
        // The first geometry sets the outer size, so the client comes out smaller by the frame.
        // The second adds the difference: if asking for 400 x 300 left 390 x 270, the window
        // becomes 410 x 330.
        sub->setGeometry(QRect(QPoint(0, 0), sub->size() + (client - now)));
        pump();
        // A failed assertion here only leaves resize; the calling test goes on.
        ASSERT_EQ(ws::qt::programWindow(kView)->clientSize(), client);
    }
    static QScrollBar* bar(int which) { return ws::qt::programWindow(kView)->scrollBar(which); }
    static QWidget* canvas() { return ws::qt::programWindow(kView)->canvasWidget(); }
    static const QImage& surface() { return ws::qt::programWindow(kView)->surface(); }

    // A picture of its left half red and its right half blue, held as a render leaves it.
    static void holdPicture(int width, int height)
    {
        ui.renderImage.held = true;
        ui.renderImage.imageWidth = static_cast<int16_t>(width);
        ui.renderImage.imageHeight = static_cast<int16_t>(height);
        ui.renderImage.pixels.assign(static_cast<size_t>(width * height), 2);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width / 2; ++x)
                ui.renderImage.pixels[static_cast<size_t>(y * width + x)] = 1;
        }
        ui.renderImage.paletteRed[1] = 255;
        ui.renderImage.paletteBlue[2] = 255;
        ui.flags.perspectiveContent = CONTENT_RENDER_FINISHED;
    }

    User user;
};

TEST_F(PerspectiveQt, TheThumbDraggedTo90AndReleasedTurnsTheLookAtPoint45Degrees)
{
    const Vec3 before = sight();
    // Copied before the turn, so that the sign of the dot product below tells a turn to the right
    // from one to the left.
    const Vec3 right = ui.camera.cameraRight;
    // Drag the thumb a pixel at a time until the program has it at 90.
    QPoint at = slider(bar(0)).center();
    user.press(bar(0), Qt::LeftButton, at);
    // The limit of 400 steps ends the loop even if the thumb never moves.
    for (int i = 0; i < 400 && bar(0)->sliderPosition() < 90; ++i) {
        at += QPoint(1, 0);
        user.move(bar(0), at);
    }
    // Where the thumb's travel has fewer pixels than the range has values, one pixel can skip past
    // 90. The test then stops here, as the 45 degrees below hold only for 90.
    ASSERT_EQ(bar(0)->sliderPosition(), 90) << "the thumb does not stop at 90 in this style";
    EXPECT_EQ(views.orbitH, 90);
    user.release(bar(0), Qt::LeftButton, at);
    // Releasing the thumb carries out the turn; the bar then returns to 0, ready for the next one.
    ASSERT_TRUE(pumpUntil([] { return views.orbitPending == 0 && views.orbitH == 0; }));
    const Vec3 after = sight();
    EXPECT_NEAR(degreesBetween(before, after), 45.0, 1e-6);
    EXPECT_GT(dot(after, right), 0.0);
    EXPECT_EQ(bar(0)->value(), 0);
    EXPECT_EQ(ws::GetScrollPos(kView, 0), 0);
}

TEST_F(PerspectiveQt, HomeOnTheVerticalBarTurnsTheView90DegreesUpwards)
{
    const Vec3 before = sight();
    const Vec3 up = ui.camera.cameraUp;
    bar(1)->setFocus();
    // Home sends the bar to its minimum, -180, so a negative vertical position means upwards.
    user.key(bar(1), Qt::Key_Home);
    ASSERT_TRUE(pumpUntil([] { return views.orbitPending == 0 && views.orbitV == 0; }));
    const Vec3 after = sight();
    EXPECT_NEAR(degreesBetween(before, after), 90.0, 1e-6);
    EXPECT_GT(dot(after, up), 0.0);
    EXPECT_EQ(bar(1)->value(), 0);
}

TEST_F(PerspectiveQt, AResizeWhileAPictureIsShownRenewsTheCaptionAndStretchesThePicture)
{
    holdPicture(40, 30);
    ws::InvalidateRect(kView, true);
    pump();
    resize({320, 240});
    EXPECT_EQ(ws::GetWindowText(kView), "画像 X=320 Y=240");
    pump();
    ASSERT_EQ(surface().size(), QSize(320, 240));
    // The picture is stretched eightfold: pixel 2 falls in source column 0, which is red, and 317
    // in column 39 (317 / 8), which is blue. The mask drops the alpha byte.
    EXPECT_EQ(surface().pixel(2, 2) & 0xffffff, 0xff0000u);
    EXPECT_EQ(surface().pixel(317, 237) & 0xffffff, 0x0000ffu);

    // Without a held picture the caption goes back to the view's own title, still with the client
    // size.
    releasePicture();
    resize({300, 200});
    EXPECT_EQ(ws::GetWindowText(kView), "透視図 X=300 Y=200");
}

TEST_F(PerspectiveQt, ARectangleDraggedFrom300200To10050ShowsItsSizeAndSavesThatPart)
{
    const testing::TestDirectory directory{"perspqt"};
    dialogs.fileSelection.fileDirectory = directory.string() + "/";
    dialogs.fileSelection.fileName = "PART.BMP";
    holdPicture(400, 300);
    ws::InvalidateRect(kView, true);
    pump();
    ui.flags.imageSelectMode = IMAGE_SELECT_PARTIAL;

    std::string captionWhileAsked;
    std::string question;
    // Set up before the drag, because the message box may run its own event loop and hold up the
    // release until it is answered; the timer fires inside that loop too.
    whenModal([&](QWidget* modal) {
        captionWhileAsked = ws::GetWindowText(kView);
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        question = box->text().toStdString();
        box->button(QMessageBox::Ok)->click();
    });
    // Dragged from bottom right to top left, so the corners arrive in reverse order and the size
    // must still come out positive.
    user.press(canvas(), Qt::LeftButton, QPointF(300, 200));
    user.move(canvas(), QPointF(200, 120));
    user.move(canvas(), QPointF(100, 50));
    user.release(canvas(), Qt::LeftButton, QPointF(100, 50));
    ASSERT_TRUE(pumpUntil([] { return savedCommands == 1; }));
    EXPECT_EQ(captionWhileAsked, "画像 X=200 Y=150");
    EXPECT_EQ(question, "よろしいでしょうか");
    // OK moves the mode on to confirmed; the cancelled drag in the next test leaves it at partial.
    EXPECT_EQ(ui.flags.imageSelectMode, IMAGE_SELECT_CONFIRMED);
    EXPECT_EQ(ws::GetWindowText(kView), "画像 X=400 Y=300");

    // The inside of the rectangle, the outline gone, its width a multiple of 8.
    const BitmapResult saved = readBitmapFile((directory / "PART.BMP").string());
    ASSERT_TRUE(saved.ok) << saved.detail;
    // Between the outline columns 100 and 300 lie 101 to 299, that is 199 pixels, cut down to 192.
    // Rows 51 to 199 give 149, which is not rounded.
    EXPECT_EQ(saved.picture.width, 192);
    EXPECT_EQ(saved.picture.height, 149);
    for (int y : {0, 148}) {
        EXPECT_EQ(saved.picture.pixel(0, y), (Rgb{255, 0, 0}));    // x = 101
        EXPECT_EQ(saved.picture.pixel(98, y), (Rgb{255, 0, 0}));   // x = 199
        EXPECT_EQ(saved.picture.pixel(99, y), (Rgb{0, 0, 255}));   // x = 200
        EXPECT_EQ(saved.picture.pixel(191, y), (Rgb{0, 0, 255}));  // x = 292
    }
}

TEST_F(PerspectiveQt, ACancelledRectangleLeavesNoTraceThroughARepaintWhileDragging)
{
    holdPicture(400, 300);
    ws::InvalidateRect(kView, true);
    pump();
    // surface() refers to the live image, so a deep copy keeps the state from before the drag.
    const QImage before = surface().copy();
    ui.flags.imageSelectMode = IMAGE_SELECT_PARTIAL;
    whenModal([](QWidget* modal) {
        qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Cancel)->click();
    });
    user.press(canvas(), Qt::LeftButton, QPointF(50, 40));
    user.move(canvas(), QPointF(150, 140));
    ws::InvalidateRect(kView, true);
    // Paints at once instead of waiting for the event loop, so the comparison below sees the
    // repainted view.
    ws::UpdateWindow(kView);
    EXPECT_NE(surface(), before);  // the rectangle is shown again after the repaint
    user.move(canvas(), QPointF(250, 180));
    user.release(canvas(), Qt::LeftButton, QPointF(250, 180));
    // The caption showing the whole picture's size again is the sign that the cancel has been
    // dealt with.
    ASSERT_TRUE(pumpUntil([] { return ws::GetWindowText(kView) == "画像 X=400 Y=300"; }));
    EXPECT_EQ(ui.flags.imageSelectMode, IMAGE_SELECT_PARTIAL);
    EXPECT_EQ(surface(), before);
}

// Two closed square rows, 40 wide at heights 0 and 30, in slot 0: face 1 is the wall Y = 0.
void putBox()
{
    model.store.figures[0] = testing::squareBox();
    model.store.currentFigure = 0;
}

TEST_F(PerspectiveQt, ThePlacementWindowShowsTheFaceAndTakesTheDraggedDirection)
{
    putBox();
    ws::SetWindowProc(ws::Window::Mapping, MAPPINGWNDPROC);
    highlightFace(1, FaceStage::Start);
    ws::ShowWindow(ws::Window::Mapping, true);
    ws::InvalidateRect(ws::Window::Mapping, true);
    ws::UpdateWindow(ws::Window::Mapping);
    pump();
    const QImage& shown = ws::qt::programWindow(ws::Window::Mapping)->surface();
    int outline = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            outline += (shown.pixel(x, y) & 0xffffff) == 0xff00ffu ? 1 : 0;
    }
    // A lower bound instead of an exact count, so small shifts of the outline do not matter.
    EXPECT_GT(outline, 200) << "the wall's outline in magenta";

    QWidget* placement = ws::qt::programWindow(ws::Window::Mapping)->canvasWidget();
    const QPointF centre(shown.width() / 2, shown.height() / 2);
    user.press(placement, Qt::LeftButton, centre);
    user.move(placement, centre + QPointF(0, -40));
    // x stays at the centre, so the drag is straight up on screen. For the wall Y = 0 that is the
    // direction (0, 0, 1), which the checks below expect.
    user.move(placement, QPointF(centre.x(), 5));
    user.release(placement, Qt::LeftButton, QPointF(centre.x(), 5));
    // Releasing the button ends the placement and hides the window, so the stored direction is
    // read only after that.
    ASSERT_TRUE(pumpUntil([] { return !ws::IsWindowVisible(ws::Window::Mapping); }));
    const StoredDoubles& up = ui.workingMapping[0].placement;
    EXPECT_NEAR(up.x, 0.0, 1e-9);
    EXPECT_NEAR(up.y, 0.0, 1e-9);
    EXPECT_NEAR(up.z, 1.0, 1e-9);
}

}  // namespace
}  // namespace kestrix
