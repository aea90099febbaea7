// Keys in the views of the program on the Qt backend: Enter in the perspective view ray
// traces the model as the ray trace command does.

#include "programfixture.h"

#include "model/modelstate.h"
#include "raytrace/renderimage.h"
#include "ui/picture.h"
#include "ui/uistate.h"
#include "views/perspectiverender.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrix::testing {
namespace {

// Runs the event loop until the render has ended, answering its closing question (whether to
// fit the palette to the picture) with OK; false after a minute.
bool renderEnded()
{
    ProgramOnQt::okMessageBox();
    QElapsedTimer timer;
    timer.start();
    while (renderRunning() && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return !renderRunning();
}

class PerspectiveKeys : public ProgramOnQt {
protected:
    // A sphere from two right clicks in the top view.
    void placeSphere()
    {
        command(Command::Sphere);
        drag(ws::Window::Top, 0, 0);
        rightClick();
        drag(ws::Window::Top, 40, 0);
        rightClick();
        ASSERT_EQ(model.store.figureCount, 1);
    }
};

TEST_F(PerspectiveKeys, EnterRayTracesAsTheCommandDoes)
{
    // Nothing to trace: the key does nothing.
    leftClick(ws::Window::Perspective);
    pressKey(ws::Window::Perspective, Qt::Key_Return);
    EXPECT_FALSE(renderRunning());
    EXPECT_FALSE(ui.renderImage.held);

    placeSphere();
    leftClick(ws::Window::Perspective);
    pressKey(ws::Window::Perspective, Qt::Key_Return);
    ASSERT_TRUE(renderEnded());
    ASSERT_TRUE(ui.renderImage.held);
    const int width = ui.renderImage.imageWidth;
    const int height = ui.renderImage.imageHeight;
    const std::vector<uint8_t> byKey = ui.renderImage.pixels;

    start();
    placeSphere();
    command(Command::RayTrace);
    ASSERT_TRUE(renderEnded());
    ASSERT_TRUE(ui.renderImage.held);
    EXPECT_EQ(ui.renderImage.imageWidth, width);
    EXPECT_EQ(ui.renderImage.imageHeight, height);
    EXPECT_TRUE(ui.renderImage.pixels == byKey) << "the pictures differ";
    // Not a blank picture: the sphere is in it.
    EXPECT_NE(std::count(byKey.begin(), byKey.end(), byKey.front()),
              static_cast<std::ptrdiff_t>(byKey.size()));
}

}  // namespace
}  // namespace kestrix::testing
