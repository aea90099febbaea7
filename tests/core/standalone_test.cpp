// The model core and the ray tracer on their own: this executable links them and nothing
// else (no window system, no test backend), builds a sphere and renders it.

#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/scene.h"
#include "model/solids.h"
#include "raytrace/camera.h"
#include "raytrace/palette.h"
#include "raytrace/render.h"
#include "raytrace/renderimage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace kestrix {
namespace {

class Unattended : public RenderCallbacks {
public:
    bool askYesNo(const std::string&, const std::string&) override { return false; }
    void beep() override {}
    void showMessage(const std::string&) override {}
    bool askOkCancel(const std::string&, const std::string&) override { return false; }
    std::string resolvePath(const std::string& path) override { return path; }
    bool answersNoToMissingPictures() const override { return true; }
};

TEST(Standalone, ASphereIsBuiltAndRenderedWithoutAnyWindowSystem)
{
    model.store = FigureStore{};
    model.scene = Scene{};
    model.anchorPoint = {0, 0, 0};
    model.cursorPoint = {30, 0, 0};
    ASSERT_TRUE(buildSphere(model));
    ASSERT_EQ(model.store.figureCount, 1);

    CameraFrame frame;
    ViewPoint view = model.scene.viewPoint;
    updateCamera(view, 0, 0, frame);
    RenderRequest request;
    request.width = 48;
    request.height = 40;
    request.referenceWidth = 48;
    request.referenceHeight = 40;
    request.camera = {toVec3(view.eye), toVec3(view.lookAt), frame.cameraUp, frame.cameraRight};
    request.planeDirectory = std::filesystem::temp_directory_path().string();
    request.threads = 1;
    RenderImage image;
    PaletteTables tables;
    Unattended callbacks;
    ASSERT_EQ(RenderScene(model.store, model.scene, request, callbacks, image, tables),
              RenderOutcome::Finished);
    ASSERT_EQ(image.pixels.size(), 48u * 40u);
    // The sphere covers the middle of the picture and leaves the corner to the background.
    EXPECT_NE(image.pixels[20 * 48 + 24], image.pixels[0]);
}

}  // namespace
}  // namespace kestrix
