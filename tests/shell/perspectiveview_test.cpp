/*
 * Sends window messages to the perspective view's procedure on a simulated window system and
 * checks the camera, the drawing, the captions and the dialogs that follow. A scroll message moves
 * a pending turn, the end of scrolling marks it as due, and the next repaint, delivered by pump(),
 * applies it to the viewpoint and clears it. Other tests hold a picture in place of the wire frame
 * or drag a rectangle to save part of it. The model, view and window state is global, so SetUp
 * builds it afresh, and some tests call it again between cases.
 */
#include "shellfixture.h"

#include "../testdirectory.h"
#include "../views/viewpixels.h"

#include "model/modelstate.h"
#include "raytrace/bmp.h"
#include "raytrace/camera.h"
#include "raytrace/vec3.h"
#include "resources/controlids.h"
#include "shell/picks.h"
#include "ui/picture.h"
#include "views/drawing.h"
#include "views/perceview.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

namespace kestrix::testing {
namespace {

constexpr ws::Window kView = ws::Window::Perspective;

class PerspectiveViewTest : public ShellTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first; the window procedure, client size and scroll ranges are
        // laid over what it prepares.
        ShellTest::SetUp();
        ws::SetWindowProc(kView, PERCEWNDPROC);
        testWindowSystem().window(kView).client = {400, 300};
        // Bar 0 is the horizontal one and bar 1 the vertical one; both rest at 0, in the middle of
        // their range.
        ws::SetScrollRange(kView, 0, -180, 180);
        ws::SetScrollRange(kView, 1, -180, 180);
        refreshCamera();
    }

    static void scroll(bool vertical, uint16_t code, int thumb = 0)
    {
        // The scroll code fills wParam and the thumb position goes in the low 16 bits of lParam,
        // where a negative position has to be read back as signed.
        ws::SendMessage(kView, vertical ? ws::WM_VSCROLL : ws::WM_HSCROLL, code,
                        ws::MAKELPARAM(thumb, 0));
    }
    static Vec3 sight()
    {
        // The vector from the eye to the look-at point; its length is the viewing distance.
        return toVec3(model.scene.viewPoint.lookAt) - toVec3(model.scene.viewPoint.eye);
    }
    static double degreesBetween(Vec3 a, Vec3 b)
    {
        // Rounding can push the cosine of two parallel vectors just past 1, where acos gives NaN,
        // hence the clamp. Neither vector may have length zero.
        const double c = std::clamp(dot(a, b) / (length(a) * length(b)), -1.0, 1.0);
        return std::acos(c) * 180.0 / 3.14159265358979;
    }
    static void holdPicture(int width, int height)
    {
        ui.renderImage.held = true;
        ui.renderImage.imageWidth = static_cast<int16_t>(width);
        ui.renderImage.imageHeight = static_cast<int16_t>(height);
        // Every pixel gets palette index 0; a test that looks at colours sets the palette and the
        // pixels itself.
        ui.renderImage.pixels.assign(static_cast<size_t>(width * height), 0);
    }
    static int paintCalls(const std::string& op)
    {
        // The drawing record grows through the whole test, so this is a total since SetUp, not the
        // count of the last repaint.
        int n = 0;
        for (const ws::testing::DrawRecord& r : testWindowSystem().drawing)
            n += r.window == kView && r.inPaint && r.op == op ? 1 : 0;
        return n;
    }
    // The wire frame's segments drawn in repaints of the view.
    static int paintedSegments()
    {
        int n = 0;
        for (const ws::testing::DrawRecord& r : testWindowSystem().drawing)
            n += r.window == kView && r.inPaint ? segmentsOf(r) : 0;
        return n;
    }
    static std::vector<ws::testing::DrawRecord> rectangles()
    {
        std::vector<ws::testing::DrawRecord> out;
        for (const ws::testing::DrawRecord& r : testWindowSystem().drawing) {
            // No inPaint condition here, because the outline of a drag is drawn on mouse moves,
            // outside a repaint.
            if (r.window == kView && r.op == "Rectangle")
                out.push_back(r);
        }
        return out;
    }
};

TEST_F(PerspectiveViewTest, TheReleasedThumbTurnsAtTheNextRepaintAndReturnsToZero)
{
    struct Case {
        bool vertical;
        uint16_t code;
        int thumb;
        int pending;  // the thumb's position until the repaint
        double degrees;
        double alongUp;  // the sign the turn takes along the camera's up axis
    };
    // Two steps of the thumb make one degree: 90 turns by 45, and either end of the range by 90.
    for (const Case c : {Case{false, ws::SB_THUMBTRACK, 90, 90, 45.0, 0.0},
                         Case{true, ws::SB_TOP, 0, -180, 90.0, 1.0},
                         Case{true, ws::SB_BOTTOM, 0, 180, 90.0, -1.0}}) {
        SCOPED_TRACE(c.code);
        // Each case needs the untouched camera, since the one before has turned it.
        SetUp();
        const Vec3 before = sight();
        // The axes are kept from before the turn, because the directions checked below refer to
        // the old camera.
        const Vec3 right = ui.camera.cameraRight;
        const Vec3 up = ui.camera.cameraUp;
        scroll(c.vertical, c.code, c.thumb);
        EXPECT_EQ(ws::GetScrollPos(kView, c.vertical ? 1 : 0), c.pending);
        EXPECT_EQ(views.orbitPending, 0);
        // Moving the thumb just stores the angle; the end of scrolling is what makes the turn due.
        scroll(c.vertical, ws::SB_ENDSCROLL);
        EXPECT_EQ(views.orbitPending, 1);
        // Nothing turns until the view repaints.
        EXPECT_NEAR(degreesBetween(before, sight()), 0.0, 1e-9);
        testWindowSystem().pump();
        const Vec3 after = sight();
        EXPECT_NEAR(degreesBetween(before, after), c.degrees, 1e-6);
        // The look-at point swings round the eye, so the viewing distance stays the same.
        EXPECT_NEAR(length(after), length(before), 1e-6);
        // The old line of sight is at right angles to both axes, so the sign of the product tells
        // the side: SB_TOP turns up, SB_BOTTOM down, and a positive horizontal thumb right.
        if (c.vertical)
            EXPECT_GT(c.alongUp * dot(after, up), 0.0);
        else
            EXPECT_GT(dot(after, right), 0.0);
        // Both bars are centred again, so the next scroll starts from no turn.
        EXPECT_EQ(ws::GetScrollPos(kView, 0), 0);
        EXPECT_EQ(ws::GetScrollPos(kView, 1), 0);
        EXPECT_EQ(views.orbitH, 0);
        EXPECT_EQ(views.orbitV, 0);
        EXPECT_EQ(views.orbitPending, 0);
    }
}

TEST_F(PerspectiveViewTest, ATurnIsAppliedOnceEvenWhenItsMessageLetsTheViewRepaint)
{
    // The distance check speaks for some turns; a repaint under its box must not turn again.
    testWindowSystem().whileMessageBox = [](const ws::testing::MessageBoxRecord&) {
        // Forces a nested repaint while the first one is still held up by its message box.
        ws::InvalidateRect(kView, true);
        ws::UpdateWindow(kView);
    };
    int spoken = 0;
    // Which angles make the distance check speak depends on rounding of the result, so the whole
    // positive range is tried.
    for (int thumb = 1; thumb <= 180; ++thumb) {
        SCOPED_TRACE(thumb);
        model.scene.viewPoint.eye = {0.0, 0.0, 0.0};
        model.scene.viewPoint.lookAt = {100.0, 0.0, 0.0};
        refreshCamera();
        // The expected result is one turn worked out on a copy, with a camera frame of its own, so
        // the real viewpoint is untouched until the messages arrive.
        ViewPoint expected = model.scene.viewPoint;
        CameraFrame frame;
        updateCamera(expected, static_cast<int16_t>(thumb), 0, frame);
        const size_t before = boxes().size();
        scroll(false, ws::SB_THUMBTRACK, thumb);
        scroll(false, ws::SB_ENDSCROLL);
        testWindowSystem().pump();
        spoken += boxes().size() > before ? 1 : 0;
        // Exact equality is right here: the same calculation runs on the same input, and a second
        // turn would move the point on.
        EXPECT_EQ(model.scene.viewPoint.lookAt.x, expected.lookAt.x);
        EXPECT_EQ(model.scene.viewPoint.lookAt.y, expected.lookAt.y);
        EXPECT_EQ(model.scene.viewPoint.lookAt.z, expected.lookAt.z);
    }
    // Without at least one message box the nested repaint would never have happened and the test
    // would prove nothing.
    EXPECT_GT(spoken, 0);
}

TEST_F(PerspectiveViewTest, ScrollCodesMoveThePendingTurnWithinItsRange)
{
    struct Case {
        int16_t from;
        uint16_t code;
        int thumb;
        int16_t to;
    };
    // A line is 1 and a page is 10. Results are held within the range: 175 + 10 stops at 180, -175
    // - 10 at -180, and a thumb at 400 also at 180.
    for (const Case c :
         {Case{0, ws::SB_LINEUP, 0, -1}, Case{0, ws::SB_LINEDOWN, 0, 1},
          Case{5, ws::SB_PAGEUP, 0, -5}, Case{175, ws::SB_PAGEDOWN, 0, 180},
          Case{-175, ws::SB_PAGEUP, 0, -180}, Case{3, ws::SB_THUMBPOSITION, -40, -40},
          Case{3, ws::SB_THUMBTRACK, 400, 180}}) {
        SCOPED_TRACE(c.code);
        views.orbitH = c.from;
        // Set beforehand so that the check below can see the scroll message clear it.
        ui.viewBusy = 1;
        scroll(false, c.code, c.thumb);
        EXPECT_EQ(views.orbitH, c.to);
        EXPECT_EQ(ws::GetScrollPos(kView, 0), c.to);
        EXPECT_EQ(ui.viewBusy, 0);
    }
}

TEST_F(PerspectiveViewTest, WithTheViewpointShownTheEditingViewsShowTheTurnedLookAtPoint)
{
    ui.flags.viewpointDisplayOn = 1;
    scroll(false, ws::SB_THUMBTRACK, 90);
    // No pump() follows: with the viewpoint shown the turn has to be applied within this message,
    // or the editing views would draw the old look-at point.
    scroll(false, ws::SB_ENDSCROLL);
    // The perspective view has applied the turn before the editing views are asked to repaint.
    EXPECT_EQ(views.orbitPending, 0);
    EXPECT_TRUE(testWindowSystem().window(ws::Window::Top).invalid);

    // A fresh state without the viewpoint display: the turn now waits for the repaint and the top
    // view is not disturbed.
    SetUp();
    scroll(false, ws::SB_THUMBTRACK, 90);
    scroll(false, ws::SB_ENDSCROLL);
    EXPECT_EQ(views.orbitPending, 1);
    EXPECT_FALSE(testWindowSystem().window(ws::Window::Top).invalid);
    EXPECT_TRUE(testWindowSystem().window(kView).invalid);
}

TEST_F(PerspectiveViewTest, TheWireFrameShowsOnlyWhileNoPictureIsHeld)
{
    writeProfile(0, {{0, 0, 0}, {30, 0, 0}, {30, 30, 0}});
    ws::InvalidateRect(kView, true);
    testWindowSystem().pump();
    const int wire = paintedSegments();
    EXPECT_GT(wire, 0);
    EXPECT_EQ(paintCalls("StretchPicture"), 0);

    holdPicture(8, 6);
    ws::InvalidateRect(kView, true);
    testWindowSystem().pump();
    // The total is unchanged, so the repaint with a picture added no segments.
    EXPECT_EQ(paintedSegments(), wire);
    EXPECT_EQ(paintCalls("StretchPicture"), 1);

    // While a message box is open the repaint leaves the window alone.
    releasePicture();
    // The picture has just been released, so without this flag the repaint would draw the wire
    // frame again.
    ui.viewBusy = 1;
    ws::InvalidateRect(kView, true);
    testWindowSystem().pump();
    EXPECT_EQ(paintedSegments(), wire);
    ui.viewBusy = 0;
}

// A left drag turns the eye while the wire frame is shown: also once a render's picture was
// cleared (画像クリア keeps what the view last showed as its content), never over a picture.
TEST_F(PerspectiveViewTest, ADragTurnsTheEyeWhileTheWireFrameIsShown)
{
    writeProfile(0, {{0, 0, 0}, {30, 0, 0}, {30, 30, 0}});
    auto drag = [] {
        const StoredDoubles before = model.scene.viewPoint.eye;
        ws::SendMessage(kView, ws::WM_LBUTTONDOWN, ws::MK_LBUTTON, ws::MAKELPARAM(30, 30));
        ws::SendMessage(kView, ws::WM_MOUSEMOVE, ws::MK_LBUTTON, ws::MAKELPARAM(60, 34));
        ws::SendMessage(kView, ws::WM_LBUTTONUP, 0, ws::MAKELPARAM(60, 34));
        const StoredDoubles after = model.scene.viewPoint.eye;
        return before.x != after.x || before.y != after.y || before.z != after.z;
    };
    holdPicture(8, 6);
    ui.flags.perspectiveContent = CONTENT_RENDER_FINISHED;
    EXPECT_FALSE(drag());
    command(Command::ClearImage);
    // The content flag still speaks of a finished render, so it cannot decide whether a drag is
    // allowed; whether a picture is held does.
    EXPECT_EQ(ui.flags.perspectiveContent, CONTENT_RENDER_FINISHED);
    EXPECT_TRUE(drag());
}

TEST_F(PerspectiveViewTest, APictureThatCannotBeDrawnIsToldOnceAndTheRepaintGoesOn)
{
    holdPicture(8, 6);
    // 8 x 6 needs 48 pixels, so 47 makes the drawing fail.
    ui.renderImage.pixels.resize(47);  // a row short of 8 x 6
    // A face pick with three vertices gives the repaint a polygon to fill after the picture, which
    // shows that it carries on past the failure.
    model.PickMode = PICK_MAPPING_FACE;
    views.faceVertexCount = 3;
    // A repaint while the message is open does not ask again.
    testWindowSystem().whileMessageBox = [](const ws::testing::MessageBoxRecord&) {
        ws::InvalidateRect(kView, true);
        ws::UpdateWindow(kView);
    };
    ws::InvalidateRect(kView, true);
    testWindowSystem().pump();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "WM_PAINT StretchBlt ERROR!!");
    EXPECT_EQ(paintCalls("StretchPicture"), 0);
    EXPECT_EQ(paintCalls("Polygon"), 2);  // the face fill after it, in both repaints

    // Nor by the repaints after it, until the picture draws again.
    testWindowSystem().whileMessageBox = nullptr;
    ws::InvalidateRect(kView, true);
    testWindowSystem().pump();
    EXPECT_EQ(boxes().size(), 1u);
    // A successful draw arms the message again, so the next failure below is told as a second box.
    ui.renderImage.pixels.resize(48);
    ws::InvalidateRect(kView, true);
    testWindowSystem().pump();
    EXPECT_EQ(paintCalls("StretchPicture"), 1);
    ui.renderImage.pixels.resize(47);
    ws::InvalidateRect(kView, true);
    testWindowSystem().pump();
    EXPECT_EQ(boxes().size(), 2u);
}

TEST_F(PerspectiveViewTest, TheCaptionFollowsTheSizeAndWhatTheViewShows)
{
    ws::SendMessage(kView, ws::WM_SIZE, 0, ws::MAKELPARAM(320, 200));
    // The word in front of the size says what is shown: 透視図 for the wire frame, 画像 for a held
    // picture.
    EXPECT_EQ(ws::GetWindowText(kView), "透視図 X=320 Y=200");
    holdPicture(8, 6);
    ws::SendMessage(kView, ws::WM_SIZE, 0, ws::MAKELPARAM(500, 410));
    EXPECT_EQ(ws::GetWindowText(kView), "画像 X=500 Y=410");
}

TEST_F(PerspectiveViewTest, EnterStartsRayTracingOnlyWithAModel)
{
    // Counts the ray tracing commands in the log of messages sent to the main window.
    const auto rayTraceSent = [] {
        int n = 0;
        for (const auto& [w, message, wParam, lParam] : testWindowSystem().sent)
            n += w == ws::Window::Main && message == ws::WM_COMMAND &&
                         wParam == commandId(Command::RayTrace)
                     ? 1
                     : 0;
        return n;
    };
    // With no procedure on the main window the command is logged but no render starts.
    ws::SetWindowProc(ws::Window::Main, nullptr);
    ws::SendMessage(kView, ws::WM_KEYDOWN, 13, 0);
    EXPECT_EQ(rayTraceSent(), 0);
    writeProfile(0, {{0, 0, 0}, {30, 0, 0}});
    ws::SendMessage(kView, ws::WM_KEYDOWN, 13, 0);
    // The space key sends nothing, so the count stays at the one from Enter.
    ws::SendMessage(kView, ws::WM_KEYDOWN, 32, 0);
    EXPECT_EQ(rayTraceSent(), 1);
}

class SelectionRectangle : public PerspectiveViewTest {
protected:
    // Presses the button and moves, but does not release it: callers send WM_LBUTTONUP themselves,
    // after queuing whatever answers the release will need.
    static void drag(int fromX, int fromY, int toX, int toY)
    {
        ws::SendMessage(kView, ws::WM_LBUTTONDOWN, ws::MK_LBUTTON, ws::MAKELPARAM(fromX, fromY));
        const int midX = (fromX + toX) / 2;
        const int midY = (fromY + toY) / 2;
        ws::SendMessage(kView, ws::WM_MOUSEMOVE, ws::MK_LBUTTON, ws::MAKELPARAM(midX, midY));
        ws::SendMessage(kView, ws::WM_MOUSEMOVE, ws::MK_LBUTTON, ws::MAKELPARAM(toX, toY));
        // A second move to the same point checks that the outline still comes out even when
        // nothing has changed.
        ws::SendMessage(kView, ws::WM_MOUSEMOVE, ws::MK_LBUTTON, ws::MAKELPARAM(toX, toY));
    }
};

TEST_F(SelectionRectangle, ADraggedRectangleShowsItsSizeAndLeavesNoOutline)
{
    command(Command::SavePartialImage);
    ASSERT_EQ(ui.flags.imageSelectMode, IMAGE_SELECT_PARTIAL);
    std::string caption;
    // The size of the rectangle stands in the caption while the question is open and is gone
    // afterwards, so it is read from inside the box.
    testWindowSystem().whileMessageBox = [&caption](const ws::testing::MessageBoxRecord&) {
        caption = ws::GetWindowText(kView);
    };
    // Queued before the release, because the question opens while that message is handled.
    testWindowSystem().messageBoxAnswers.push_back(ws::IDCANCEL);
    // Dragged from lower right to upper left; the size is still positive, 300 - 100 by 200 - 50.
    drag(300, 200, 100, 50);
    ws::SendMessage(kView, ws::WM_LBUTTONUP, 0, ws::MAKELPARAM(100, 50));
    EXPECT_EQ(caption, "画像 X=200 Y=150");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "よろしいでしょうか");
    EXPECT_EQ(boxes()[0].caption, "MASSAGE");
    EXPECT_EQ(boxes()[0].owner, kView);
    EXPECT_EQ(boxes()[0].style & ws::MB_OKCANCEL, ws::MB_OKCANCEL);
    EXPECT_EQ(ws::GetWindowText(kView), "画像 X=400 Y=300");
    // Cancelled: the mode stays, so that another rectangle can be dragged.
    EXPECT_EQ(ui.flags.imageSelectMode, IMAGE_SELECT_PARTIAL);

    // Every outline drawn was removed again: each rectangle appears an even number of times,
    // XOR, dotted, with the black brush.
    const std::vector<ws::testing::DrawRecord> drawn = rectangles();
    ASSERT_FALSE(drawn.empty());
    // Drawing the same rectangle twice with XOR restores the pixels, so an odd count would mean an
    // outline left on the screen.
    std::map<std::vector<int32_t>, int> times;
    for (const ws::testing::DrawRecord& r : drawn) {
        EXPECT_EQ(r.rop, ws::R2_XORPEN);
        EXPECT_EQ(r.pen.style, ws::PenStyle::Dot);
        EXPECT_EQ(r.brush.colour, (ws::Colour{0, 0, 0}));
        ++times[{r.points[0].x, r.points[0].y, r.points[1].x, r.points[1].y}];
    }
    for (const auto& [corners, n] : times)
        EXPECT_EQ(n % 2, 0) << corners[2] << "," << corners[3];
    // The key lists the corners as drawn, starting point first. Finding it shows that the final
    // rectangle was outlined at all.
    EXPECT_EQ(times.count({300, 200, 100, 50}), 1u);
}

TEST_F(SelectionRectangle, AConfirmedRectangleSavesThePartOfThePictureInIt)
{
    const TestDirectory directory{"persp"};
    const CurrentDirectory current{directory};
    // A picture of two colours: its left half red, its right half blue, on 400 x 300 pixels.
    holdPicture(400, 300);
    // Index 1 becomes red and index 2 blue. The picture is as large as the client area, so window
    // and picture coordinates agree.
    ui.renderImage.paletteRed[1] = 255;
    ui.renderImage.paletteBlue[2] = 255;
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 400; ++x)
            ui.renderImage.pixels[static_cast<size_t>(y * 400 + x)] = x < 200 ? 1 : 2;
    }
    ws::InvalidateRect(kView, true);
    testWindowSystem().pump();

    command(Command::SavePartialImage);
    std::ofstream(directory / "OTHER.BMP") << "";  // the list's first line is a file
    // The save dialog runs during the release below, so its answers must be ready by then.
    answer([](ScriptedDialog& d) {
        d.type(FILE_NAME_EDIT, "PART");
        d.click(ID_OK);
    });
    drag(300, 200, 100, 50);
    ws::SendMessage(kView, ws::WM_LBUTTONUP, 0, ws::MAKELPARAM(100, 50));
    EXPECT_EQ(ui.flags.imageSelectMode, IMAGE_SELECT_CONFIRMED);
    EXPECT_EQ(testWindowSystem().dialogsRun, (std::vector<std::string>{"F_DSAVE"}));

    // The inside of (100, 50) ... (300, 200), its width a multiple of 8.
    const BitmapResult saved = readBitmapFile((directory / "PART.BMP").string());
    ASSERT_TRUE(saved.ok) << saved.detail;
    // The columns inside are 101 to 299, which is 199, cut down to 192 as the nearest multiple of
    // 8 below.
    EXPECT_EQ(saved.picture.width, 192);
    // Rows 51 to 199 make 149; the height is not rounded.
    EXPECT_EQ(saved.picture.height, 149);
    EXPECT_EQ(saved.picture.pixel(0, 0).red, 255);    // (101, 51)
    EXPECT_EQ(saved.picture.pixel(98, 0).red, 255);   // (199, 51)
    EXPECT_EQ(saved.picture.pixel(99, 0).blue, 255);  // (200, 51)
    // The last pixel kept is (101 + 191, 51 + 148) = (292, 199).
    EXPECT_EQ(saved.picture.pixel(191, 148).blue, 255);
}

TEST_F(SelectionRectangle, WithoutThePartialSaveADragDrawsNothing)
{
    drag(300, 200, 100, 50);
    ws::SendMessage(kView, ws::WM_LBUTTONUP, 0, ws::MAKELPARAM(100, 50));
    EXPECT_TRUE(rectangles().empty());
    EXPECT_TRUE(boxes().empty());
    // The click still gives the view the focus, even though no rectangle is begun.
    EXPECT_EQ(ws::GetFocus(), kView);
}

}  // namespace
}  // namespace kestrix::testing
