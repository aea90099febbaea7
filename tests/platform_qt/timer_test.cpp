// Timers of the window system on Qt: WM_TIMER to the window's procedure until KillTimer, and
// no tick while a message runs.
#include "qtfixture.h"

#include "platform/windowsystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrix::ws {
namespace {

using qt::testing::pumpUntil;
using qt::testing::QtWindowTest;

std::vector<uint16_t> ticks;
bool inside = false;
bool overlapped = false;

int32_t recordTicks(Window, uint16_t message, uint16_t wParam, int32_t)
{
    if (message == WM_TIMER) {
        overlapped = overlapped || inside;
        ticks.push_back(wParam);
    }
    return 0;
}

using Timers = QtWindowTest;

TEST_F(Timers, TickUntilKilled)
{
    ticks.clear();
    SetWindowProc(Window::Perspective, recordTicks);
    SetTimer(Window::Perspective, 7, 5);
    ASSERT_TRUE(pumpUntil([] { return ticks.size() >= 3; }));
    for (uint16_t id : ticks) {
        EXPECT_EQ(id, 7);
    }
    KillTimer(Window::Perspective, 7);
    const size_t seen = ticks.size();
    // A second timer still ticks; the killed one never again.
    SetTimer(Window::Perspective, 8, 5);
    ASSERT_TRUE(pumpUntil([] { return ticks.size() >= 3 + 3; }));
    KillTimer(Window::Perspective, 8);
    for (size_t i = seen; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i], 8) << i;
    }
}

// A message that runs the event loop itself (as a slow command would pump) sees no tick of
// its own window's timer inside it.
int32_t busyCommand(Window, uint16_t message, uint16_t, int32_t)
{
    if (message == WM_COMMAND) {
        inside = true;
        const size_t before = ticks.size();
        pumpUntil([] { return false; });
        EXPECT_EQ(ticks.size(), before);
        inside = false;
    }
    return 0;
}

TEST_F(Timers, NoTickWhileAMessageRuns)
{
    ticks.clear();
    overlapped = false;
    SetWindowProc(Window::Perspective, recordTicks);
    SetWindowProc(Window::Main, busyCommand);
    SetTimer(Window::Perspective, 3, 5);
    SendMessage(Window::Main, WM_COMMAND, 1, 0);
    EXPECT_FALSE(overlapped);
    ASSERT_TRUE(pumpUntil([] { return !ticks.empty(); }));
    KillTimer(Window::Perspective, 3);
}

}  // namespace
}  // namespace kestrix::ws
