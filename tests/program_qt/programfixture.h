#pragma once

// The whole program started on the Qt backend as the binary starts it, with the grid of 10 on,
// and driven by a user at the mouse: drags with the left button held and right clicks (with and
// without Ctrl) at the client pixels where a view shows given model coordinates, and clicks on the
// strip's buttons and in dialogs.

#include "../platform_qt/qtfixture.h"
#include "../platform_qt/userinput.h"
#include "../testdirectory.h"

#include "model/figurestore.h"
#include "model/modes.h"
#include "model/scene.h"
#include "platform/qt/qtdialog.h"
#include "platform/qt/qtwindows.h"
#include "platform/windowsystem.h"
#include "resources/commands.h"
#include "resources/controlids.h"
#include "shell/mainwindow.h"
#include "ui/controls.h"
#include "ui/menustate.h"
#include "ui/refresh.h"
#include "ui/uistate.h"
#include "views/viewgeometry.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace kestrix::testing {

// The offscreen platform's own screen is narrower than the program's 1024 x 768, which would
// leave the small views outside the main window: the tests run on a larger screen.
inline void onLargeOffscreenScreen()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen")
        return;
    static const std::string config =
        (std::filesystem::temp_directory_path() /
         ("kestrix-qtprog-screen-" + std::to_string(::getpid()) + ".json"))
            .string();
    std::ofstream(config) << R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1280, )"
                             R"("height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, )"
                             R"("dpr": 1}]})";
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.c_str());
    std::atexit([] { std::filesystem::remove(config); });
}

class ProgramOnQt : public ::testing::Test {
protected:
    void SetUp() override
    {
        onLargeOffscreenScreen();
        ws::qt::testing::application();
        // Settings neither read from nor written to the user's own.
        config_.set(directory_.string());
        state_.set(directory_.string());
        start();
    }
    void TearDown() override { ws::qt::resetWindowSystem(); }

    // Fresh windows and a fresh program state, through the program's own start-up: its
    // message loop ends as soon as it runs, and the title screen is clicked away.
    void start()
    {
        ws::qt::resetWindowSystem();
        lastPixel_.clear();
        QTimer::singleShot(0, [] { ws::PostQuitMessage(0); });
        ASSERT_EQ(runProgram(""), 0);
        // Active, as a desktop makes a new main window, so a click gives the focus.
        ws::qt::frame().activateWindow();
        ASSERT_TRUE(ws::qt::testing::pumpUntil([] { return ws::qt::frame().isActiveWindow(); }));
        if (ws::IsWindowVisible(ws::Window::Title))
            user_.click(canvas(ws::Window::Title), Qt::LeftButton, {5, 5});
        ASSERT_FALSE(ws::IsWindowVisible(ws::Window::Title));
        // The small views show more than one unit a pixel: on the grid of 10 every point the
        // cases use is under a pixel in each view.
        command(Command::Grid10);
    }

public:
    static QWidget* canvas(ws::Window view) { return ws::qt::programWindow(view)->canvasWidget(); }

    static ViewKind kindOf(ws::Window view) { return static_cast<ViewKind>(viewKindOf(view)); }

    // The two coordinates of p that a view shows.
    static ViewCoords shownIn(ws::Window view, ModelPoint p)
    {
        switch (kindOf(view)) {
            case VIEW_FRONT:
                return {p.x, p.z};
            case VIEW_SIDE:
                return {p.y, p.z};
            default:
                return {p.x, p.y};
        }
    }

    // The client pixel where the view shows (h, v), found with the view's own mapping: a
    // column gives the horizontal coordinate and a row the vertical one.
    static std::optional<QPoint> pixelOf(ws::Window view, int h, int v)
    {
        const ws::Size client = ws::GetClientSize(view);
        const ViewKind kind = kindOf(view);
        std::optional<int> column;
        std::optional<int> row;
        for (int px = 0; px < client.width && !column; ++px) {
            if (pointerToModel(kind, px, client.height / 2, client.width, client.height)
                    .horizontal == h)
                column = px;
        }
        for (int py = 0; py < client.height && !row; ++py) {
            if (pointerToModel(kind, client.width / 2, py, client.width, client.height).vertical ==
                v)
                row = py;
        }
        if (!column || !row)
            return std::nullopt;
        return QPoint(*column, *row);
    }

    // The widget position of the middle of a program pixel.
    static QPointF at(ws::Window view, QPoint pixel)
    {
        const qreal size = ws::qt::pixelScaleOf(canvas(view)).pixelSize();
        return {(pixel.x() + 0.5) * size, (pixel.y() + 0.5) * size};
    }

    // A left-button drag that ends where the view shows (h, v). It starts one pixel aside, so
    // the end is a move Qt reports whatever the pointer did before.
    void drag(ws::Window view, int h, int v)
    {
        const std::optional<QPoint> pixel = pixelOf(view, h, v);
        ASSERT_TRUE(pixel) << "(" << h << ", " << v << ") is not shown";
        const QPoint aside = *pixel + QPoint(pixel->x() > 0 ? -1 : 1, 0);
        QWidget* widget = canvas(view);
        user_.press(widget, Qt::LeftButton, at(view, aside));
        user_.move(widget, at(view, *pixel));
        user_.release(widget, Qt::LeftButton, at(view, *pixel));
        lastPixel_[view] = *pixel;
        ASSERT_EQ(shownIn(view, ui.pointerPoint),
                  (ViewCoords{static_cast<int16_t>(h), static_cast<int16_t>(v)}));
    }
    // The cursor to p: the front view gives X and Z, then the top view Y.
    void moveTo(ModelPoint p)
    {
        drag(ws::Window::Front, p.x, p.z);
        drag(ws::Window::Top, p.x, p.y);
    }
    void rightClick(ws::Window view = ws::Window::Top,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const auto last = lastPixel_.find(view);
        const ws::Size client = ws::GetClientSize(view);
        const QPoint pixel =
            last != lastPixel_.end() ? last->second : QPoint(client.width / 2, client.height / 2);
        user_.click(canvas(view), Qt::RightButton, at(view, pixel), modifiers);
    }
    void controlClick(ws::Window view = ws::Window::Top) { rightClick(view, Qt::ControlModifier); }
    void clickAt(ModelPoint p)
    {
        moveTo(p);
        rightClick();
    }
    // A point entered with a right click in one view. The top view takes the point's Z from
    // the front view first; the front and side views leave the coordinate they do not show as
    // it was.
    void enterIn(ws::Window view, ModelPoint p)
    {
        if (view == ws::Window::Top) {
            clickAt(p);
            return;
        }
        const ViewCoords shown = shownIn(view, p);
        drag(view, shown.horizontal, shown.vertical);
        rightClick(view);
    }
    // A left click in the middle of a view, and a key pressed there.
    void leftClick(ws::Window view)
    {
        QWidget* widget = canvas(view);
        user_.click(widget, Qt::LeftButton, QPointF(widget->width() / 2.0, widget->height() / 2.0));
    }
    void pressKey(ws::Window view, int key)
    {
        ASSERT_EQ(QApplication::focusWidget(), canvas(view));
        user_.key(canvas(view), key);
    }
    // A click on one of the strip's buttons (OK, Cancel, up, down).
    void pressButton(int id)
    {
        QWidget* button = ws::qt::frame().control(id);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible()) << "button " << id << " is hidden";
        user_.click(button, Qt::LeftButton, QPointF(button->width() / 2.0, button->height() / 2.0));
    }

    // The next dialog to open is answered with a click on the button of this control id.
    static void answerDialog(int buttonId)
    {
        ws::qt::testing::whenModal([buttonId](QWidget* modal) {
            auto* dialog = dynamic_cast<ws::qt::QtDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            auto* button = qobject_cast<QAbstractButton*>(dialog->control(buttonId));
            ASSERT_NE(button, nullptr) << "no button " << buttonId;
            button->click();
        });
    }
    static void okDialog() { answerDialog(ID_OK); }
    // The next message box is answered with its OK (or Yes) button.
    static void okMessageBox()
    {
        ws::qt::testing::whenModal([](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            if (ok == nullptr)
                ok = box->button(QMessageBox::Yes);
            ASSERT_NE(ok, nullptr);
            ok->click();
        });
    }

    static void command(Command id, int32_t lParam = 0)
    {
        ws::SendMessage(ws::Window::Main, ws::WM_COMMAND, commandId(id), lParam);
    }

protected:
    // The user's hands, for input the helpers above do not give.
    ws::qt::testing::User user_;

private:
    const TestDirectory directory_{"qtprog"};
    const EnvironmentVariable config_{"XDG_CONFIG_HOME"};
    const EnvironmentVariable state_{"XDG_STATE_HOME"};
    std::map<ws::Window, QPoint> lastPixel_;
};

}  // namespace kestrix::testing
