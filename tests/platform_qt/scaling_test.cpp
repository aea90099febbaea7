// The program's pixels on screens of any device pixel ratio, and the size of the main window
// that stands for the program's screen. The Scaling tests hold on any screen; ScaledScreens
// runs them again in fresh processes on large and on scaled screens.
#include "qtfixture.h"
#include "userinput.h"

#include "platform/qt/qtwindows.h"
#include "platform/surface.h"
#include "platform/windowsystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QProcess>
#include <QScreen>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace kestrix::ws {
namespace {

using qt::testing::pump;
using qt::testing::pumpUntil;
using qt::testing::QtWindowTest;

constexpr Colour kRed{255, 0, 0};
constexpr Colour kGreen{0, 160, 0};
constexpr Colour kBlue{0, 0, 255};

std::vector<std::tuple<uint16_t, uint16_t, int32_t>> clicks;

int32_t recordClicks(Window, uint16_t message, uint16_t wParam, int32_t lParam)
{
    if (message == WM_LBUTTONDOWN) {
        clicks.emplace_back(message, wParam, lParam);
    }
    return 0;
}

class Scaling : public QtWindowTest {
protected:
    void SetUp() override
    {
        QtWindowTest::SetUp();
        clicks.clear();
        scale = qt::pixelScale();
        // For the runs on scaled screens: the scale they ran at.
        std::printf("[scale] ratio %.2f factor %d\n", scale.ratio, scale.factor);
    }

    static void showFrame()
    {
        qt::frame().show();
        ASSERT_TRUE(pumpUntil([] { return qt::frame().windowHandle()->isExposed(); }));
    }

    qt::PixelScale scale;
};

TEST_F(Scaling, ViewsShowEachProgramPixelAsASquareOfWholeDevicePixels)
{
    showFrame();
    const int16_t m = GetMainWindowHeight();
    const Rect placed{10, static_cast<int16_t>(m + 6), 300, 220};
    MoveWindow(Window::Top, placed, true);
    pump();
    const Rect back = GetWindowRect(Window::Top);
    EXPECT_EQ(std::tie(back.x, back.y, back.width, back.height),
              std::tie(placed.x, placed.y, placed.width, placed.height));

    // The client holds the program pixels that fit whole in the view, each `factor` device
    // pixels wide: as large on screen as the ratio makes everything else, give or take the
    // rounding to whole device pixels.
    QWidget* canvas = qt::programWindow(Window::Top)->canvasWidget();
    const Size client = GetClientSize(Window::Top);
    const double deviceWidth = canvas->width() * scale.ratio;
    const double deviceHeight = canvas->height() * scale.ratio;
    EXPECT_LE(client.width * scale.factor, deviceWidth);
    EXPECT_GT((client.width + 1) * scale.factor, deviceWidth);
    EXPECT_LE(client.height * scale.factor, deviceHeight);
    EXPECT_GT((client.height + 1) * scale.factor, deviceHeight);
    // Not shown tiny: a view of 300 pixels is about as wide as 300 pixels of everything else.
    const int width = qt::frame().subWindow(Window::Top)->width();
    EXPECT_GE(width, 300 * 3 / 4);
    EXPECT_LE(width, 300 * 4 / 3 + 1);

    {
        auto dc = GetDC(Window::Top);
        dc->SetPixel(0, 0, kRed);
        dc->SetPixel(client.width - 1, client.height - 1, kBlue);
        dc->SelectPen({kGreen, PenStyle::Solid});
        dc->MoveTo(3, 40);
        dc->LineTo(120, 7);
        dc->SelectPen({kBlue, PenStyle::Dot});
        dc->LineTo(client.width - 1, 70);
    }
    pump();
    const QImage& picture = qt::programWindow(Window::Top)->surface();
    const QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_GE(shown.width(), client.width * scale.factor);
    ASSERT_GE(shown.height(), client.height * scale.factor);
    int wrong = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const int px = x / scale.factor;
            const int py = y / scale.factor;
            const bool inside = px < client.width && py < client.height;
            const QRgb meant = inside ? picture.pixel(px, py) : qRgb(255, 255, 255);
            if ((shown.pixel(x, y) & 0xffffff) != (meant & 0xffffff) && wrong++ < 5) {
                ADD_FAILURE() << "device pixel (" << x << ", " << y << ") of program pixel (" << px
                              << ", " << py << ")";
            }
        }
    }
    EXPECT_EQ(wrong, 0);

    // A mouse position, in whole logical pixels as Qt gives it, stands for the device point at
    // ratio times it: the click arrives at the program pixel whose square holds that point.
    SetWindowProc(Window::Top, recordClicks);
    qt::testing::User user;
    std::vector<std::tuple<uint16_t, uint16_t, int32_t>> expected;
    for (QPoint at : {QPoint(0, 0), QPoint(1, 1), QPoint(49, 28), QPoint(50, 29), QPoint(51, 3)}) {
        user.click(canvas, Qt::LeftButton, at);
        const int x = static_cast<int>(std::floor(at.x() * scale.ratio / scale.factor));
        const int y = static_cast<int>(std::floor(at.y() * scale.ratio / scale.factor));
        expected.emplace_back(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    }
    EXPECT_EQ(clicks, expected);
    if (scale.ratio == scale.factor) {
        // Where the two agree, logical and program pixels are one.
        EXPECT_EQ(std::get<2>(clicks[2]), MAKELPARAM(49, 28));
    }
}

TEST_F(Scaling, TheMainWindowOpensAtTheProgramsScreenOrTheAvailableScreenAndFollowsItsSize)
{
    // Looked at before the window is first shown, as the program does when it starts.
    const QSize available = qt::frame().screen()->availableSize();
    const QSize wanted(scale.logical(qt::kScreenWidth), scale.logical(qt::kScreenHeight));
    EXPECT_EQ(qt::frame().size(), wanted.boundedTo(available));
    Size screen = GetScreenSize();
    if (wanted.width() <= available.width() && wanted.height() <= available.height()) {
        EXPECT_NEAR(screen.width, qt::kScreenWidth, 1);
        EXPECT_NEAR(screen.height, qt::kScreenHeight, 1);
    }

    // The screen is the area of the views, with the menu bar and the strip above it: a view
    // placed at its bottom right corner fills that corner of the area.
    showFrame();
    qt::frame().resize(scale.logical(700), scale.logical(500));
    screen = GetScreenSize();
    EXPECT_NEAR(screen.width, 700, 1);
    EXPECT_NEAR(screen.height, 500, 1);
    const Rect corner{static_cast<int16_t>(screen.width - 200),
                      static_cast<int16_t>(screen.height - 150), 200, 150};
    MoveWindow(Window::Front, corner, false);
    const QRect area = qt::frame().area()->rect();
    const QRect front = qt::frame().subWindow(Window::Front)->geometry();
    EXPECT_NEAR(front.right(), area.right(), 1.0);
    EXPECT_NEAR(front.bottom(), area.bottom(), 1.0);

    // Maximised, the screen grows with the window.
    qt::frame().showMaximized();
    const int before = qt::frame().width();
    ASSERT_TRUE(pumpUntil([before] { return qt::frame().width() > before; }));
    screen = GetScreenSize();
    EXPECT_NEAR(screen.width, scale.program(qt::frame().area()->width()), 1);
    EXPECT_GT(screen.width, 700);
    EXPECT_GT(screen.height, 500);
}

// ---- The same on other screens --------------------------------------------------------------

struct ScaledScreen {
    const char* name;
    int width;
    int height;
    int ratio;             // of the screen
    const char* scale;     // QT_SCALE_FACTOR, or none
    const char* expected;  // the scale the tests ran at
};

void PrintTo(const ScaledScreen& s, std::ostream* os)
{
    *os << s.name;
}

class ScaledScreens : public ::testing::TestWithParam<ScaledScreen> {};

TEST_P(ScaledScreens, HoldTheScalingTests)
{
    const ScaledScreen& s = GetParam();
    qt::testing::application();
    const QString config = QDir::current().filePath(QStringLiteral("screen-%1.json").arg(s.name));
    {
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, )"
                                  R"("width": %1, "height": %2, "logicalDpi": 96, )"
                                  R"("logicalBaseDpi": 96, "dpr": %3}]})")
                       .arg(s.width)
                       .arg(s.height)
                       .arg(s.ratio)
                       .toUtf8());
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QStringLiteral("offscreen:configfile=") + config);
    environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
    if (s.scale != nullptr) {
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(s.scale));
    }
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=Scaling.*")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const std::string output = child.readAll().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_NE(output.find(std::string("[scale] ") + s.expected), std::string::npos) << output;
    QFile::remove(config);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScaledScreens,
    ::testing::Values(ScaledScreen{"large", 1600, 1200, 1, nullptr, "ratio 1.00 factor 1"},
                      ScaledScreen{"ratio2", 1600, 1200, 2, nullptr, "ratio 2.00 factor 2"},
                      ScaledScreen{"scale150", 1600, 1200, 1, "1.5", "ratio 1.50 factor 2"},
                      ScaledScreen{"scale125", 1600, 1200, 1, "1.25", "ratio 1.25 factor 1"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kestrix::ws
