// The live trace: its pictures are those of the render with the fixed palette, whole and at a
// quarter, with the samples of the request; a newer scene replaces an older one and every
// picture that comes out is whole and of the scene it names; nothing comes out after a pause.

#include "../../bench/scenes.h"

#include "model/modelstate.h"
#include "raytrace/camera.h"
#include "raytrace/livetrace.h"
#include "raytrace/render.h"
#include "resources/texts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kestrix {
namespace {

using namespace std::chrono_literals;

// The render of the program with the palette question answered No, no plane file written.
struct FixedPaletteRender : RenderCallbacks {
    bool askYesNo(const std::string&, const std::string&) override { return false; }
    void beep() override {}
    void showMessage(const std::string&) override {}
    bool askOkCancel(const std::string&, const std::string&) override { return false; }
    bool answersNoToMissingPictures() const override { return true; }
    bool writeFile(const std::string&, const std::vector<uint8_t>&) override { return true; }
};

std::unique_ptr<LiveScene> sceneOfModel(int width, int height, int samples = 1)
{
    auto scene = std::make_unique<LiveScene>();
    scene->figures = model.store;
    scene->parameters = model.scene;
    ViewPoint v = model.scene.viewPoint;
    CameraFrame frame;
    updateCamera(v, 0, 0, frame);
    RenderRequest& r = scene->request;
    r.width = width;
    r.height = height;
    r.referenceWidth = 480;
    r.referenceHeight = 414;
    r.camera = {toVec3(v.eye), toVec3(v.lookAt), frame.cameraUp, frame.cameraRight};
    r.samples = samples;
    return scene;
}

// The colours the render shows for the scene at the given size and samples.
std::vector<uint8_t> renderedColours(const LiveScene& scene, int width, int height, int samples)
{
    RenderRequest request = scene.request;
    request.width = width;
    request.height = height;
    request.samples = samples;
    FixedPaletteRender callbacks;
    RenderImage image;
    PaletteTables tables;
    EXPECT_EQ(RenderScene(scene.figures, scene.parameters, request, callbacks, image, tables),
              RenderOutcome::Finished);
    std::vector<uint8_t> rgb;
    for (uint8_t i : image.pixels) {
        rgb.push_back(image.paletteRed[i]);
        rgb.push_back(image.paletteGreen[i]);
        rgb.push_back(image.paletteBlue[i]);
    }
    return rgb;
}

class Live : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Planes the render would write go nowhere: the callbacks write none.
        benchscenes::buildSpheres(10);
    }
};

TEST_F(Live, TheWholePictureAndTheQuarterAreTheRendersWithTheFixedPalette)
{
    for (const int samples : {1, 2}) {
        std::vector<LiveFrame> seen;
        LiveTrace trace({}, [&](const LiveFrame& frame) { seen.push_back(frame); });
        std::unique_ptr<LiveScene> scene = sceneOfModel(96, 82, samples);
        const std::vector<uint8_t> whole = renderedColours(*scene, 96, 82, samples);
        const std::vector<uint8_t> quarter = renderedColours(*scene, 48, 41, 1);
        const uint64_t number = trace.trace(std::move(scene));
        ASSERT_TRUE(trace.waitForWhole(20s)) << "samples " << samples;
        ASSERT_EQ(seen.size(), 2u) << "samples " << samples;
        EXPECT_FALSE(seen[0].whole);
        EXPECT_EQ(seen[0].scene, number);
        EXPECT_EQ(seen[0].width, 48);
        EXPECT_EQ(seen[0].height, 41);
        EXPECT_EQ(seen[0].rgb, quarter) << "samples " << samples;
        EXPECT_TRUE(seen[1].whole);
        EXPECT_EQ(seen[1].scene, number);
        EXPECT_EQ(seen[1].width, 96);
        EXPECT_EQ(seen[1].height, 82);
        EXPECT_EQ(seen[1].rgb, whole) << "samples " << samples;
        // The newest picture waits for the one who shows it.
        const std::unique_ptr<LiveFrame> taken = trace.takeFrame();
        ASSERT_NE(taken, nullptr);
        EXPECT_TRUE(taken->whole);
        EXPECT_EQ(trace.takeFrame(), nullptr);
    }
}

// Scenes of a sphere moving one unit at a time, handed over faster than they are traced:
// every picture that comes out shows the scene it names, whole; the last scene's whole picture
// comes last.
TEST_F(Live, EveryPictureOutIsWholeAndOfTheSceneItNames)
{
    std::vector<LiveFrame> seen;
    std::mutex seenMutex;
    LiveTrace trace({}, [&](const LiveFrame& frame) {
        const std::lock_guard<std::mutex> lock(seenMutex);
        seen.push_back(frame);
    });
    std::map<uint64_t, std::unique_ptr<LiveScene>> scenes;
    for (int step = 0; step < 12; ++step) {
        Figure& f = model.store.figures[1];
        for (int i = 0; i < MAX_ENTRIES; ++i) {
            if (f.x[i] != ROW_MARK && f.x[i] != END_MARK)
                f.x[i] = static_cast<int16_t>(f.x[i] + 1);
        }
        std::unique_ptr<LiveScene> scene = sceneOfModel(120, 104);
        auto copy = std::make_unique<LiveScene>(*scene);
        scenes[trace.trace(std::move(scene))] = std::move(copy);
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(trace.waitForWhole(20s));
    const std::lock_guard<std::mutex> lock(seenMutex);
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(seen.back().whole);
    EXPECT_EQ(seen.back().scene, scenes.rbegin()->first);
    for (const LiveFrame& frame : seen) {
        const LiveScene& scene = *scenes.at(frame.scene);
        const int width = frame.whole ? 120 : 60;
        const int height = frame.whole ? 104 : 52;
        ASSERT_EQ(frame.width, width);
        ASSERT_EQ(frame.height, height);
        EXPECT_EQ(frame.rgb, renderedColours(scene, width, height, 1))
            << "scene " << frame.scene << (frame.whole ? " whole" : " quarter");
    }
}

TEST_F(Live, NothingComesOutAfterAPause)
{
    LiveTrace trace;
    trace.trace(sceneOfModel(200, 172));
    trace.pause();
    EXPECT_FALSE(trace.waitForWhole(20s));
    EXPECT_EQ(trace.takeFrame(), nullptr);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(trace.takeFrame(), nullptr);

    // Traced again, it goes on.
    trace.trace(sceneOfModel(40, 34));
    EXPECT_TRUE(trace.waitForWhole(20s));
    const std::unique_ptr<LiveFrame> frame = trace.takeFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->whole);
}

}  // namespace
}  // namespace kestrix
