// The views' wire frames on the retained pictures of the real window system: drawn in bulk they
// are the pixels that drawing every segment by itself gives, in every kind of view.
#include "qtfixture.h"

#include "../wireframes.h"

#include "model/figurestore.h"
#include "model/modelstate.h"
#include "platform/qt/qtwindows.h"
#include "platform/surface.h"
#include "shell/programstate.h"
#include "ui/picture.h"
#include "views/drawing.h"
#include "views/viewgeometry.h"
#include "views/viewstate.h"

#include <QImage>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

namespace kestrix {
namespace {

using ws::qt::testing::QtWindowTest;
namespace wireframes = testing::wireframes;

constexpr QSize kClient{300, 240};

using WireFrameCase = std::tuple<wireframes::Scene, ViewKind, int16_t>;

class WireFramesQt : public QtWindowTest, public ::testing::WithParamInterface<WireFrameCase> {
protected:
    // Each case begins with the base class's set-up and then a reset of the program state, before
    // the test builds its scene.
    void SetUp() override
    {
        QtWindowTest::SetUp();
        resetProgramState();
    }

    // Gives the view a client area of exactly kClient. The sub window's geometry includes its
    // frame, so the margins are added: with margins of 4 on each side, 300 by 240 becomes 308 by
    // 248.
    static void sizeClient(ws::Window window)
    {
        QMdiSubWindow* sub = ws::qt::frame().subWindow(window);
        const QMargins m = sub->contentsMargins();
        sub->setGeometry(0, 0, kClient.width() + m.left() + m.right(),
                         kClient.height() + m.top() + m.bottom());
        ws::qt::programWindow(window)->syncClient(false);
    }
};

TEST_P(WireFramesQt, DrawnInBulkShowTheSegmentBySegmentPixels)
{
    const auto [scene, kind, halfExtent] = GetParam();
    scene.build();
    views.viewHalfExtent = halfExtent;
    // The wide extent 230 keeps the origin at 0; the close one, 40, shifts it to -29. Both are set
    // before updateCamera runs.
    views.originY = halfExtent < 230 ? -29 : 0;
    updateCamera(0, 0);
    const ws::Window window = windowOfView(kind);
    sizeClient(window);
    ASSERT_EQ(ws::GetClientSize(window).width, kClient.width());
    // A reference, so both passes below draw into the same image the window holds.
    QImage& surface = ws::qt::programWindow(window)->surface();

    surface.fill(Qt::white);
    {
        // The device context lives only in this block and is released before the picture is
        // copied.
        const std::unique_ptr<ws::DC> dc = ws::GetDC(window);
        for (int i = 0; i < MAX_FIGURES; ++i) {
            const Figure& f = model.store.figures[i];
            if (f.kind != FIGURE_EMPTY)
                forEachFigureSegment(
                    f, [&](ModelPoint p, ModelPoint q) { drawModelSegment(p, q, *dc, kind, i); });
        }
    }
    // The first picture is copied out because the surface is cleared and drawn again for the
    // second.
    const QImage bySegment = surface.copy();
    surface.fill(Qt::white);
    drawFigures(*ws::GetDC(window), kind);

    int drawn = 0;
    int differing = 0;
    for (int y = 0; y < kClient.height(); ++y) {
        for (int x = 0; x < kClient.width(); ++x) {
            // The mask drops the alpha byte, so opaque white 0xffffffff counts as blank and black
            // 0xff000000 as drawn.
            drawn += (bySegment.pixel(x, y) & 0xffffff) != 0xffffff ? 1 : 0;
            differing += bySegment.pixel(x, y) != surface.pixel(x, y) ? 1 : 0;
        }
    }
    // Two blank pictures would also be equal, so the scene must have left at least one mark.
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(differing, 0);
}

// Four view kinds and two extents make eight cases of each scene.
INSTANTIATE_TEST_SUITE_P(Views, WireFramesQt,
                         ::testing::Combine(::testing::ValuesIn(wireframes::kScenes),
                                            ::testing::Values(VIEW_TOP, VIEW_FRONT, VIEW_SIDE,
                                                              VIEW_PERSPECTIVE),
                                            ::testing::Values(int16_t{230}, int16_t{40})),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).name) + "Kind" +
                                    std::to_string(std::get<1>(param.param)) + "Zoom" +
                                    std::to_string(std::get<2>(param.param));
                         });

}  // namespace
}  // namespace kestrix
