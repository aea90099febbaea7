// Ray tracing from the menu: the render runs on while the message loop goes on, shows its rows
// as they finish, asks its questions owned by the perspective view, and can be cancelled.

#include "shellfixture.h"

#include "../testdirectory.h"

#include "model/modelstate.h"
#include "model/solids.h"
#include "raytrace/camera.h"
#include "raytrace/palette.h"
#include "raytrace/render.h"
#include "resources/texts.h"
#include "ui/picture.h"
#include "ui/uistate.h"
#include "views/perceview.h"
#include "views/perspectiverender.h"

#include <cstring>
#include <filesystem>

namespace kestrix::testing {
namespace {

namespace fs = std::filesystem;

// A small picture keeps the traces short, and the numbers 48 and 36 reappear in the window title
// the first test expects.
constexpr int kWidth = 48;
constexpr int kHeight = 36;

// Each test starts with one selected sphere in a 48 by 36 perspective window that runs the real
// window procedure. Rendering advances only when a test fires the timers, so a test can stop
// between rows and look at the state.
class ProgramRender : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ws::SetWindowProc(ws::Window::Perspective, PERCEWNDPROC);
        testWindowSystem().window(ws::Window::Perspective).client = {kWidth, kHeight};
        // buildSphere is handed only the model, so both points must be in place before the call.
        model.anchorPoint = {0, 0, 0};
        model.cursorPoint = {20, 0, 0};
        ASSERT_TRUE(buildSphere(model));
        model.store.singleSelect = 0;
        model.store.figures[0].selected = 1;
        updateCamera(0, 0);
        // With no time to spend per tick, a tick does as little as it can, which lets runPartWay
        // stop before the last row.
        setRenderTimeSlice(std::chrono::milliseconds(0));
    }
    void TearDown() override
    {
        // A render left running would refuse every later command.
        for (int i = 0; i < 100000 && renderRunning(); ++i) {
            testWindowSystem().fireTimers();
        }
        // The time slice is set through a free function and outlives the fixture object, so it is
        // put back for the tests that follow.
        setRenderTimeSlice(std::chrono::milliseconds(20));
    }

    static void tick() { testWindowSystem().fireTimers(); }
    static void runToTheEnd()
    {
        // The bound turns a render that never ends into a failed assertion instead of a hanging
        // test.
        for (int i = 0; i < 100000 && renderRunning(); ++i) {
            tick();
        }
        // A fatal assertion in a helper returns from the helper only; the calling test carries on
        // after it.
        ASSERT_FALSE(renderRunning());
    }
    // Ticks until some rows, not all, are shown.
    static void runPartWay()
    {
        // The loop does not look at renderRunning, so a render that ended without showing a row
        // uses up the bound and fails the next assertion.
        for (int i = 0; i < 100000 && ui.renderImage.rowsShown == 0; ++i) {
            tick();
        }
        ASSERT_GT(ui.renderImage.rowsShown, 0);
        ASSERT_LT(ui.renderImage.rowsShown, kHeight);
        ASSERT_TRUE(renderRunning());
    }

    static bool viewsEnabled()
    {
        // True needs all four windows enabled, so a false result shows only that at least one of
        // them is disabled.
        bool all = true;
        for (ws::Window w :
             {ws::Window::Top, ws::Window::Front, ws::Window::Side, ws::Window::Main})
            all = all && ws::IsWindowEnabled(w);
        return all;
    }

    // The result points at the recorded boxes rather than copying them, so the tests read it
    // before doing anything that may show another box.
    static std::vector<const ws::testing::MessageBoxRecord*> boxesSaying(const char* text)
    {
        std::vector<const ws::testing::MessageBoxRecord*> found;
        for (const auto& box : boxes())
            if (box.text == text)
                found.push_back(&box);
        return found;
    }

    // The plane files go to the current directory: one of the test's own.
    const TestDirectory dir{"program-render"};
    // Built from dir, so it must be declared after it; members are destroyed in reverse order, so
    // this one goes first.
    const CurrentDirectory inDir{dir};
};

TEST_F(ProgramRender, MessagesAreHandledWhileTheRowsComeAndThePictureIsTheBlockingRenders)
{
    command(Command::RayTrace);
    ASSERT_TRUE(renderRunning());
    EXPECT_FALSE(ui.renderImage.held);
    EXPECT_FALSE(viewsEnabled());
    EXPECT_EQ(testWindowSystem().timers.count({ws::Window::Perspective, RENDER_TIMER_ID}), 1u);
    runPartWay();

    // A repaint now shows the finished rows, stretched as the whole picture will be.
    const int rows = ui.renderImage.rowsShown;
    // Emptying the record first means the single drawing found below can only come from this
    // repaint.
    testWindowSystem().drawing.clear();
    ws::InvalidateRect(ws::Window::Perspective, false);
    testWindowSystem().pump();
    const std::vector<ws::testing::DrawRecord> painted =
        testWindowSystem().drawingOf(ws::Window::Perspective);
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0].op, "StretchPicture");
    EXPECT_EQ(painted[0].pictureWidth, kWidth);
    EXPECT_EQ(painted[0].pictureHeight, rows);
    // The client area is as large as the full picture, so the factor is one: with 12 rows, 36 * 12
    // / 36 gives 12, and the point is (48, 12).
    EXPECT_EQ(painted[0].points[1], (ws::Point{kWidth, kHeight * rows / kHeight}));
    EXPECT_NE(ws::GetWindowText(ws::Window::Perspective).find("描画中"), std::string::npos);

    // Commands wait for the render: the picture is not cleared, no second render starts.
    command(Command::ClearImage);
    command(Command::RayTrace);
    EXPECT_TRUE(renderRunning());
    // No timer fired since rows was read, so any other count would come from the two commands.
    EXPECT_EQ(ui.renderImage.rowsShown, rows);

    runToTheEnd();
    EXPECT_TRUE(ui.renderImage.held);
    EXPECT_EQ(ui.flags.perspectiveContent, CONTENT_RENDER_FINISHED);
    EXPECT_TRUE(viewsEnabled());
    EXPECT_TRUE(testWindowSystem().timers.empty());
    EXPECT_EQ(ws::GetWindowText(ws::Window::Perspective), "画像 X=48 Y=36");
    const auto optimise = boxesSaying(texts::kOptimiseQuestion);
    ASSERT_EQ(optimise.size(), 1u);
    EXPECT_EQ(optimise[0]->owner, ws::Window::Perspective);

    // The same picture as a render that holds the caller until it ends, on the same inputs;
    // the optimise question was answered OK in both.
    RenderRequest request;
    request.width = kWidth;
    request.height = kHeight;
    request.referenceWidth = views.referenceWidth;
    request.referenceHeight = views.referenceHeight;
    request.camera = currentCameraView();
    request.path = TracePath::Reference;
    // Answers the questions directly, without a message box; true to the OK/Cancel question
    // matches the answer the program's own render got.
    struct Blocking : RenderCallbacks {
        bool askYesNo(const std::string&, const std::string&) override { return false; }
        void beep() override {}
        void showMessage(const std::string&) override {}
        bool askOkCancel(const std::string&, const std::string&) override { return true; }
    } callbacks;
    RenderImage image;
    PaletteTables tables;
    ASSERT_EQ(RenderScene(model.store, model.scene, request, callbacks, image, tables),
              RenderOutcome::Finished);
    // Equal pixels could still show different colours, so palette tables are compared as well.
    EXPECT_EQ(image.pixels, ui.renderImage.pixels);
    EXPECT_EQ(std::memcmp(image.paletteRed, ui.renderImage.paletteRed, 256), 0);
    EXPECT_EQ(std::memcmp(image.paletteBlue, ui.renderImage.paletteBlue, 256), 0);
}

// One mouse message and whether it should bring up the cancel question during a render.
struct ClickCase {
    uint16_t message;
    bool asks;
};

class CancelClick : public ProgramRender, public ::testing::WithParamInterface<ClickCase> {};

// Each message is sent twice, first with Cancel and then with OK as the answer. A click that asks
// nothing leaves after the first round, and TearDown runs its render to the end.
TEST_P(CancelClick, AsksOnlyForTheCancelClicksAndOkEndsTheRender)
{
    command(Command::RayTrace);
    runPartWay();
    // Cancel goes on with the render.
    testWindowSystem().messageBoxAnswers = {ws::IDCANCEL};
    ws::SendMessage(ws::Window::Perspective, GetParam().message, 0, ws::MAKELPARAM(5, 5));
    EXPECT_EQ(boxesSaying(texts::kRenderCancelQuestion).size(), GetParam().asks ? 1u : 0u);
    // One more tick shows that the render really goes on after the answer, not just that it had
    // not stopped yet.
    tick();
    ASSERT_TRUE(renderRunning());
    if (!GetParam().asks) {
        return;
    }
    const auto question = boxesSaying(texts::kRenderCancelQuestion);
    EXPECT_EQ(question[0]->owner, ws::Window::Perspective);
    EXPECT_EQ(question[0]->caption, texts::kRenderCancelCaption);

    // OK: a beep, and the next tick ends the render with the complete rows in the plane files.
    testWindowSystem().messageBoxAnswers = {ws::IDOK};
    const int beeps = testWindowSystem().beeps;
    ws::SendMessage(ws::Window::Perspective, GetParam().message, 0, ws::MAKELPARAM(5, 5));
    EXPECT_EQ(testWindowSystem().beeps, beeps + 1);
    // Read before the tick that ends the render: that tick must add no rows, or the file sizes
    // below would differ.
    const int rows = ui.renderImage.rowsShown;
    tick();
    EXPECT_FALSE(renderRunning());
    EXPECT_FALSE(ui.renderImage.held);
    EXPECT_EQ(ui.flags.perspectiveContent, CONTENT_MODEL);
    EXPECT_TRUE(viewsEnabled());
    EXPECT_TRUE(boxesSaying(texts::kOptimiseQuestion).empty());
    // One byte per pixel in each plane file, so 10 finished rows would make 10 * 48 = 480 bytes.
    EXPECT_EQ(fs::file_size("MAPTEST.RED"), static_cast<uintmax_t>(rows * kWidth));
    EXPECT_EQ(fs::file_size("MAPTEST.BLE"), static_cast<uintmax_t>(rows * kWidth));
}

// The single left click is the one message here that must not interrupt the render.
INSTANTIATE_TEST_SUITE_P(ProgramRender, CancelClick,
                         ::testing::Values(ClickCase{ws::WM_LBUTTONDOWN, false},
                                           ClickCase{ws::WM_LBUTTONDBLCLK, true},
                                           ClickCase{ws::WM_RBUTTONDOWN, true},
                                           ClickCase{ws::WM_RBUTTONDBLCLK, true}));

TEST_F(ProgramRender, MissingPictureIsAskedByThePerspectiveView)
{
    // Kind 8 is what the dialog's whole-figure button stores. The directory is the test's own and
    // no such picture is put there, so loading it has to fail.
    MappingEntry& e = model.scene.mapping[0];
    e.figure = 0;
    e.kind = 8;
    std::strcpy(e.directory, dir.string().c_str());
    std::strcpy(e.fileName, "NONE.BMP");
    e.placement = {0.0, 0.0, -40.0};
    std::vector<int> busyWhileAsked;
    // Runs while a box is open. Only Yes/No boxes are noted, which keeps the OK/Cancel optimise
    // question out of the list.
    testWindowSystem().whileMessageBox = [&](const ws::testing::MessageBoxRecord& box) {
        if (box.style == ws::MB_YESNO)
            busyWhileAsked.push_back(ui.viewBusy);
    };
    // Yes gives the picture up: one question only.
    testWindowSystem().messageBoxAnswers = {ws::IDYES, ws::IDCANCEL};
    command(Command::RayTrace);
    runToTheEnd();
    const auto asked = boxesSaying(texts::kWholeTextureMissing);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]->owner, ws::Window::Perspective);
    EXPECT_EQ(asked[0]->caption, texts::kTextureMissingCaption);
    // A single 1 means one Yes/No box, shown while the view was marked busy; the mark must be gone
    // once the render is over.
    EXPECT_EQ(busyWhileAsked, std::vector<int>{1});
    EXPECT_EQ(ui.viewBusy, 0);
    // Giving up the missing picture does not give up the render: a finished image is still held.
    EXPECT_TRUE(ui.renderImage.held);
}

}  // namespace
}  // namespace kestrix::testing
