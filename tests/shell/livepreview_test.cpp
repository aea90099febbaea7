// The live preview of the perspective view from the render menu: off by default; on, the view
// shows the ray-traced model as it stands in the fixed palette, traced again after a change of
// the store, the scene, the viewpoint or the view's size; only whole pictures are shown; a
// render of the menu and its picture are left as they were.

#include "shellfixture.h"

#include "../testdirectory.h"
#include "../views/viewpixels.h"

#include "model/modelstate.h"
#include "model/solids.h"
#include "raytrace/camera.h"
#include "raytrace/render.h"
#include "ui/picture.h"
#include "ui/uistate.h"
#include "views/livepreview.h"
#include "views/perceview.h"
#include "views/perspectiverender.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace kestrix::testing {
namespace {

using namespace std::chrono_literals;

constexpr ws::Window kView = ws::Window::Perspective;

struct FixedPalette : RenderCallbacks {
    bool askYesNo(const std::string&, const std::string&) override { return false; }
    void beep() override {}
    void showMessage(const std::string&) override {}
    bool askOkCancel(const std::string&, const std::string&) override { return false; }
    bool answersNoToMissingPictures() const override { return true; }
    bool writeFile(const std::string&, const std::vector<uint8_t>&) override { return true; }
};

// The colours a render of the model now shows in the fixed palette, at the view's size.
std::vector<uint8_t> renderedNow(int samples = 1)
{
    const ws::Size client = ws::GetClientSize(kView);
    RenderRequest request;
    request.width = client.width;
    request.height = client.height;
    request.referenceWidth = views.referenceWidth;
    request.referenceHeight = views.referenceHeight;
    request.camera = currentCameraView();
    request.samples = samples;
    FixedPalette callbacks;
    RenderImage image;
    PaletteTables tables;
    EXPECT_EQ(RenderScene(model.store, model.scene, request, callbacks, image, tables),
              RenderOutcome::Finished);
    std::vector<uint8_t> rgb;
    for (uint8_t i : image.pixels) {
        rgb.push_back(image.paletteRed[i]);
        rgb.push_back(image.paletteGreen[i]);
        rgb.push_back(image.paletteBlue[i]);
    }
    return rgb;
}

class LivePreviewTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ws::SetWindowProc(kView, PERCEWNDPROC);
        testWindowSystem().window(kView).client = {64, 56};
        model.anchorPoint = {0, 0, 0};
        model.cursorPoint = {20, 0, 0};
        ASSERT_TRUE(buildSphere(model));
        model.anchorPoint = {-25, 10, 0};
        model.cursorPoint = {-15, 10, 0};
        ASSERT_TRUE(buildSphere(model));
        selectAllFigures();
        updateCamera(0, 0);
        setRenderTimeSlice(0ms);
    }
    void TearDown() override
    {
        for (int i = 0; i < 100000 && renderRunning(); ++i)
            testWindowSystem().fireTimers();
        setRenderTimeSlice(20ms);
    }

    static void selectAllFigures()
    {
        model.store.singleSelect = 0;
        for (Figure& f : model.store.figures)
            f.selected = f.kind != FIGURE_EMPTY ? 1 : 0;
    }
    static bool timerSet() { return testWindowSystem().timers.count({kView, LIVE_TIMER_ID}) == 1; }
    // The drawing of one repaint of the view.
    static std::vector<ws::testing::DrawRecord> repaint()
    {
        testWindowSystem().drawing.clear();
        ws::InvalidateRect(kView, false);
        testWindowSystem().pump();
        return testWindowSystem().drawingOf(kView);
    }
    // The picture a repaint stretches over the whole view, or nothing.
    static std::vector<uint8_t> shownPicture()
    {
        const ws::Size client = ws::GetClientSize(kView);
        for (const ws::testing::DrawRecord& r : repaint()) {
            if (r.op == "StretchPicture" && r.points[0] == ws::Point{0, 0} &&
                r.points[1] == ws::Point{client.width, client.height})
                return r.picture;
        }
        return {};
    }
    // Waits for the whole picture of the model now and lets the view's timer take it.
    static void untilWhole()
    {
        livePreviewCheck();
        ASSERT_NE(views.live, nullptr);
        ASSERT_TRUE(views.live->trace.waitForWhole(20s));
        testWindowSystem().fireTimers();
        ASSERT_NE(views.live->shown, nullptr);
        ASSERT_TRUE(views.live->shown->whole);
    }
    static int wireSegments()
    {
        int n = 0;
        for (const ws::testing::DrawRecord& r : repaint())
            n += segmentsOf(r);
        return n;
    }
};

TEST_F(LivePreviewTest, IsOffByDefaultAndTheViewShowsTheWireFrame)
{
    EXPECT_FALSE(testWindowSystem().menuItems[commandId(Command::LivePreview)].checked);
    EXPECT_FALSE(timerSet());
    EXPECT_GT(wireSegments(), 0);
    EXPECT_TRUE(shownPicture().empty());
    EXPECT_EQ(views.live, nullptr);
}

TEST_F(LivePreviewTest, OnTheViewShowsTheRayTracedModelInTheFixedPalette)
{
    command(Command::LivePreview);
    EXPECT_TRUE(testWindowSystem().menuItems[commandId(Command::LivePreview)].checked);
    EXPECT_TRUE(timerSet());
    untilWhole();
    EXPECT_EQ(shownPicture(), renderedNow());
    EXPECT_EQ(wireSegments(), 0);

    // Off again: the wire frame is back and nothing is traced.
    command(Command::LivePreview);
    EXPECT_FALSE(testWindowSystem().menuItems[commandId(Command::LivePreview)].checked);
    EXPECT_FALSE(timerSet());
    EXPECT_GT(wireSegments(), 0);
    EXPECT_TRUE(shownPicture().empty());
}

// Each change is traced again: until the new picture is out the view keeps showing the whole
// picture it had, then the new one is the render of the changed model.
struct ChangeCase {
    const char* name;
    std::function<void()> change;
};

class LivePreviewChanges : public LivePreviewTest,
                           public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(LivePreviewChanges, AreTracedAgain)
{
    command(Command::LivePreview);
    untilWhole();
    const std::vector<uint8_t> before = shownPicture();
    ASSERT_EQ(before, renderedNow());
    GetParam().change();
    const std::vector<uint8_t> meanwhile = shownPicture();
    EXPECT_FALSE(meanwhile.empty());
    const std::vector<uint8_t> after = renderedNow(views.renderSamples);
    untilWhole();
    EXPECT_EQ(shownPicture(), after);
    EXPECT_NE(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    Live, LivePreviewChanges,
    ::testing::Values(ChangeCase{"AFigureMoved",
                                 [] {
                                     Figure& f = model.store.figures[1];
                                     for (int i = 0; i < MAX_ENTRIES; ++i) {
                                         if (f.x[i] != ROW_MARK && f.x[i] != END_MARK)
                                             f.x[i] = static_cast<int16_t>(f.x[i] + 6);
                                     }
                                 }},
                      ChangeCase{"TheSelection",
                                 [] {
                                     ws::SendMessage(ws::Window::Main, ws::WM_COMMAND,
                                                     commandId(Command::SelectNone), 0);
                                     model.store.figures[0].selected = 1;
                                 }},
                      ChangeCase{"AMaterial", [] { model.scene.materials[0].colorR = 255; }},
                      ChangeCase{"ALightOff", [] { model.scene.lights.on[0] = 0; }},
                      ChangeCase{"TheEyeTurnedByADrag",
                                 [] {
                                     ws::SendMessage(kView, ws::WM_LBUTTONDOWN, ws::MK_LBUTTON,
                                                     ws::MAKELPARAM(30, 30));
                                     ws::SendMessage(kView, ws::WM_MOUSEMOVE, ws::MK_LBUTTON,
                                                     ws::MAKELPARAM(45, 34));
                                     ws::SendMessage(kView, ws::WM_LBUTTONUP, 0,
                                                     ws::MAKELPARAM(45, 34));
                                 }},
                      ChangeCase{"TheViewResized",
                                 [] {
                                     testWindowSystem().window(kView).client = {80, 50};
                                 }},
                      ChangeCase{"TheSamples",
                                 [] {
                                     ws::SendMessage(ws::Window::Main, ws::WM_COMMAND,
                                                     commandId(Command::Samples3), 0);
                                 }}),
    [](const auto& param) { return std::string(param.param.name); });

// A render of the menu pauses the preview and is the render it is without one; its picture
// stays until it is cleared, then the preview comes back.
TEST_F(LivePreviewTest, LeavesTheRenderOfTheMenuAsItIs)
{
    const TestDirectory dir{"live-preview"};
    const CurrentDirectory inDir{dir};
    command(Command::RayTrace);
    for (int i = 0; i < 100000 && renderRunning(); ++i)
        testWindowSystem().fireTimers();
    ASSERT_TRUE(ui.renderImage.held);
    const RenderImage alone = ui.renderImage;
    command(Command::ClearImage);

    command(Command::LivePreview);
    untilWhole();
    command(Command::RayTrace);
    ASSERT_TRUE(renderRunning());
    EXPECT_EQ(views.live->shown, nullptr);
    for (int i = 0; i < 100000 && renderRunning(); ++i)
        testWindowSystem().fireTimers();
    ASSERT_TRUE(ui.renderImage.held);
    EXPECT_EQ(ui.renderImage.pixels, alone.pixels);
    EXPECT_EQ(std::vector<uint8_t>(std::begin(ui.renderImage.paletteRed),
                                   std::end(ui.renderImage.paletteRed)),
              std::vector<uint8_t>(std::begin(alone.paletteRed), std::end(alone.paletteRed)));
    // The render's picture is shown, not the preview's.
    testWindowSystem().fireTimers();
    EXPECT_EQ(views.live->shown, nullptr);
    EXPECT_EQ(views.live->traced, nullptr);

    command(Command::ClearImage);
    untilWhole();
    EXPECT_EQ(shownPicture(), renderedNow());
}

TEST_F(LivePreviewTest, TheSamplesAreThoseOfTheMenuAndTheirItemIsChecked)
{
    const auto checked = [](Command c) {
        return testWindowSystem().menuItems[commandId(c)].checked;
    };
    command(Command::Samples2);
    EXPECT_TRUE(checked(Command::Samples2));
    EXPECT_FALSE(checked(Command::Samples1));
    EXPECT_EQ(views.renderSamples, 2);
    command(Command::LivePreview);
    untilWhole();
    EXPECT_EQ(shownPicture(), renderedNow(2));
    EXPECT_NE(shownPicture(), renderedNow(1));
    command(Command::Samples1);
    EXPECT_TRUE(checked(Command::Samples1));
    EXPECT_FALSE(checked(Command::Samples2));
    untilWhole();
    EXPECT_EQ(shownPicture(), renderedNow(1));

    // The render of the menu traces them too: its picture in the fixed palette (the palette
    // question answered Cancel) is the render's of three by three rays.
    command(Command::Samples3);
    const TestDirectory dir{"live-preview-samples"};
    const CurrentDirectory inDir{dir};
    testWindowSystem().messageBoxAnswers.push_back(ws::IDCANCEL);
    command(Command::RayTrace);
    for (int i = 0; i < 100000 && renderRunning(); ++i)
        testWindowSystem().fireTimers();
    ASSERT_TRUE(ui.renderImage.held);
    std::vector<uint8_t> rendered;
    for (uint8_t i : ui.renderImage.pixels) {
        rendered.push_back(ui.renderImage.paletteRed[i]);
        rendered.push_back(ui.renderImage.paletteGreen[i]);
        rendered.push_back(ui.renderImage.paletteBlue[i]);
    }
    EXPECT_EQ(rendered, renderedNow(3));
    EXPECT_NE(rendered, renderedNow(1));
}

}  // namespace
}  // namespace kestrix::testing
