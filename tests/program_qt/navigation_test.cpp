// Working in the views with real input on the Qt backend: the wheel zooms about the pointer,
// the middle button drags the view, Home frames the whole model, Shift and the left button pick
// figures, and placing at the pointer puts a point where it is clicked.

#include "programfixture.h"

#include "model/modelstate.h"
#include "platform/devicemapping.h"
#include "views/navigation.h"
#include "views/viewstate.h"

#include <QScrollBar>

#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace kestrix::testing {
namespace {

class NavigationOnQt : public ProgramOnQt {
protected:
    // A profile of the points in slot f, in multiple selection.
    static void putProfile(int f, std::initializer_list<ModelPoint> points)
    {
        Figure& figure = model.store.figures[f];
        int i = 0;
        for (ModelPoint p : points)
            figure.setEntry(i++, p);
        figure.setMarker(i, END_MARK);
        figure.lastIndex = static_cast<int16_t>(i);
        figure.kind = FIGURE_PROFILE;
        figure.selected = 0;
        ++model.store.figureCount;
        model.store.singleSelect = 0;
        refreshAllViews();
        QApplication::processEvents();
    }

    // The client pixel where the view draws a model point, through its own mapping.
    static QPoint drawnAt(ws::Window view, ModelPoint p)
    {
        const ws::Size client = ws::GetClientSize(view);
        const ws::DeviceMapping mapping = viewMapping(kindOf(view), client.width, client.height);
        const ViewCoords c = shownIn(view, p);
        const ws::Point d = ws::logicalToDevice(mapping, c.horizontal, c.vertical);
        return {d.x, d.y};
    }

    static double unitsPerPixel(ws::Window view)
    {
        const ws::Size client = ws::GetClientSize(view);
        return 2.0 * views.viewHalfExtent / std::min(client.width, client.height);
    }
};

TEST_F(NavigationOnQt, TheWheelZoomsAboutThePointerInAllThreeViews)
{
    command(Command::GridNone);
    const ws::Window view = ws::Window::Top;
    const ws::Size client = ws::GetClientSize(view);
    const QPoint pixel(client.width / 4, client.height / 3);
    const ViewKind kind = kindOf(view);
    for (int notches : {1, 2, 3, -1, -4, 5}) {
        SCOPED_TRACE(notches);
        const int16_t before = views.viewHalfExtent;
        const ViewCoords under =
            pointerToModel(kind, pixel.x(), pixel.y(), client.width, client.height);
        user_.wheel(canvas(view), at(view, pixel), notches);
        EXPECT_EQ(views.viewHalfExtent, zoomedHalfExtent(before, notches));
        // The model point under the pointer stays under it, to within a pixel of the view.
        const ViewCoords now =
            pointerToModel(kind, pixel.x(), pixel.y(), client.width, client.height);
        const double pixelUnits = std::max(1.0, std::ceil(unitsPerPixel(view)));
        EXPECT_LE(std::abs(now.horizontal - under.horizontal), pixelUnits + 1);
        EXPECT_LE(std::abs(now.vertical - under.vertical), pixelUnits + 1);
    }
    // The three views share the zoom, and closer in than the dialog reaches a pixel of thumb
    // moves a view by less than its width.
    user_.wheel(canvas(view), at(view, pixel), 12);
    EXPECT_EQ(views.viewHalfExtent, ZOOM_CLOSEST);
    for (ws::Window w : {ws::Window::Top, ws::Window::Front, ws::Window::Side}) {
        QScrollBar* bar = ws::qt::programWindow(w)->scrollBar(0);
        const double unitsPerThumbPixel =
            double(bar->maximum() - bar->minimum()) / std::max(1, bar->width());
        EXPECT_LE(unitsPerThumbPixel, 2.0 * views.viewHalfExtent);
    }
}

TEST_F(NavigationOnQt, TheMiddleButtonDragsTheViewAndTheViewsThatShareItsAxes)
{
    command(Command::GridNone);
    const ws::Window view = ws::Window::Top;
    const QPoint from(200, 200);
    const QPoint to(260, 230);
    const ModelPoint shown{static_cast<int16_t>(views.originX + 37),
                           static_cast<int16_t>(views.originY - 25), 0};
    const QPoint before = drawnAt(view, shown);
    QWidget* widget = canvas(view);
    user_.press(widget, Qt::MiddleButton, at(view, from));
    user_.move(widget, at(view, QPoint(230, 215)));
    user_.move(widget, at(view, to));
    user_.release(widget, Qt::MiddleButton, at(view, to));
    // What was shown at a pixel moved with the pointer, within the rounding of the origins.
    const QPoint after = drawnAt(view, shown);
    EXPECT_NEAR(after.x() - before.x(), to.x() - from.x(), 2);
    EXPECT_NEAR(after.y() - before.y(), to.y() - from.y(), 2);
    // The front view shows X too: it moved as far across.
    EXPECT_NE(views.originX, 0);
    EXPECT_EQ(ws::GetScrollPos(ws::Window::Front, 0), views.originX);
    EXPECT_EQ(ws::GetScrollPos(ws::Window::Top, 1), -views.originY);
}

TEST_F(NavigationOnQt, HomeFramesAModelFarFromTheOriginInAllThreeViews)
{
    putProfile(0, {{8000, -6000, 3000}, {8400, -5800, 3100}, {8200, -6300, 3350}});
    model.scene.lights.on[0] = 0;
    model.scene.viewPoint.eye = {8100.0, 3200.0, -6100.0};
    model.scene.viewPoint.lookAt = {8200.0, 3100.0, -6000.0};
    leftClick(ws::Window::Top);
    user_.key(canvas(ws::Window::Top), Qt::Key_Home);
    for (ws::Window view : {ws::Window::Top, ws::Window::Front, ws::Window::Side}) {
        SCOPED_TRACE(static_cast<int>(view));
        const ws::Size client = ws::GetClientSize(view);
        for (int i = 0; i < 3; ++i) {
            const QPoint p = drawnAt(view, model.store.figures[0].entry(i));
            EXPECT_GE(p.x(), 0);
            EXPECT_LT(p.x(), client.width);
            EXPECT_GE(p.y(), 0);
            EXPECT_LT(p.y(), client.height);
        }
    }
    // Framed, not merely shrunk: the model fills a good part of the top view.
    EXPECT_LT(views.viewHalfExtent, 1000);
}

TEST_F(NavigationOnQt, ShiftWithTheLeftButtonPicksAFigureOrABoxOfThem)
{
    command(Command::GridNone);
    putProfile(0, {{-100, -60, 0}, {-40, -60, 0}});
    putProfile(1, {{40, 50, 0}, {100, 50, 0}, {100, 80, 0}});
    putProfile(2, {{60, -90, 0}, {90, -90, 0}});
    const ws::Window view = ws::Window::Top;
    QWidget* widget = canvas(view);

    // A click on the middle of figure 0's segment toggles it.
    const QPoint mid = drawnAt(view, {-70, -60, 0}) + QPoint(0, 2);
    user_.click(widget, Qt::LeftButton, at(view, mid), Qt::ShiftModifier);
    EXPECT_EQ(model.store.figures[0].selected, 1);
    EXPECT_EQ(model.store.figures[1].selected, 0);
    user_.click(widget, Qt::LeftButton, at(view, mid), Qt::ShiftModifier);
    EXPECT_EQ(model.store.figures[0].selected, 0);

    // A box around figures 1 and 2 selects them and nothing else; the cursor stays.
    const ModelPoint cursor = model.cursorPoint;
    const QPoint corner = drawnAt(view, {30, 90, 0});
    const QPoint other = drawnAt(view, {110, -100, 0});
    user_.press(widget, Qt::LeftButton, at(view, corner), Qt::ShiftModifier);
    user_.move(widget, at(view, (corner + other) / 2), Qt::ShiftModifier);
    user_.move(widget, at(view, other), Qt::ShiftModifier);
    user_.release(widget, Qt::LeftButton, at(view, other), Qt::ShiftModifier);
    EXPECT_EQ(model.store.singleSelect, 0);
    EXPECT_EQ(model.store.figures[0].selected, 0);
    EXPECT_EQ(model.store.figures[1].selected, 1);
    EXPECT_EQ(model.store.figures[2].selected, 1);
    EXPECT_EQ(model.cursorPoint, cursor);
    EXPECT_EQ(ws::GetControlText(CONTROL_SELECTION), "選択 2/3");
}

TEST_F(NavigationOnQt, PlacingAtThePointerPutsTheSpheresCentreWhereItIsClicked)
{
    command(Command::PlaceAtPointer);
    ASSERT_TRUE(ws::IsMenuItemChecked(commandId(Command::PlaceAtPointer)));
    command(Command::Sphere);
    // No drag: the right click alone, at the pixel where the top view shows (40, -30).
    const std::optional<QPoint> centre = pixelOf(ws::Window::Top, 40, -30);
    ASSERT_TRUE(centre);
    user_.move(canvas(ws::Window::Top), at(ws::Window::Top, *centre));
    user_.click(canvas(ws::Window::Top), Qt::RightButton, at(ws::Window::Top, *centre));
    EXPECT_EQ(model.anchorPoint.x, 40);
    EXPECT_EQ(model.anchorPoint.y, -30);
    EXPECT_EQ(model.EditMode, EDIT_SPHERE_READY);
    const std::optional<QPoint> edge = pixelOf(ws::Window::Top, 60, -30);
    ASSERT_TRUE(edge);
    user_.move(canvas(ws::Window::Top), at(ws::Window::Top, *edge));
    user_.click(canvas(ws::Window::Top), Qt::RightButton, at(ws::Window::Top, *edge));
    ASSERT_EQ(model.store.figureCount, 1);
    // The sphere lies about its centre: its points' box is centred on the clicked point.
    const Figure& sphere = model.store.figures[model.store.currentFigure];
    int lo[2] = {32767, 32767};
    int hi[2] = {-32768, -32768};
    for (int i = 0; i <= sphere.lastIndex && sphere.x[i] != END_MARK; ++i) {
        if (sphere.x[i] == ROW_MARK)
            continue;
        lo[0] = std::min<int>(lo[0], sphere.x[i]);
        hi[0] = std::max<int>(hi[0], sphere.x[i]);
        lo[1] = std::min<int>(lo[1], sphere.y[i]);
        hi[1] = std::max<int>(hi[1], sphere.y[i]);
    }
    EXPECT_NEAR((lo[0] + hi[0]) / 2.0, 40.0, 1.0);
    EXPECT_NEAR((lo[1] + hi[1]) / 2.0, -30.0, 1.0);
}

}  // namespace
}  // namespace kestrix::testing
