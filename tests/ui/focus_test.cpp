#include "ui/focus.h"

#include "platform/testing/testwindowsystem.h"
#include "shell/programstate.h"

#include <gtest/gtest.h>

namespace kestrix {
namespace {

using ws::testing::testWindowSystem;

// The axis the turns of rotate and revolve go about, for every window that can hold the focus:
// the window itself and, with it focused, the focused view's.
struct AxisCase {
    const char* name;
    ws::Window window;
    ViewAxis axis;
};

void PrintTo(const AxisCase& c, std::ostream* os)
{
    *os << c.name;
}

class ViewAxisOf : public ::testing::TestWithParam<AxisCase> {
protected:
    void SetUp() override
    {
        testWindowSystem().reset();
        resetProgramState();
    }
};

TEST_P(ViewAxisOf, TheWindowAndTheFocus)
{
    const AxisCase c = GetParam();
    EXPECT_EQ(axisOfWindow(c.window), c.axis);
    // From a view of another axis, so that a focus that is not read shows.
    ws::SetFocus(c.axis == ViewAxis::Y ? ws::Window::Side : ws::Window::Front);
    ws::SetFocus(c.window);
    EXPECT_EQ(focusedViewAxis(), c.axis);
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, ViewAxisOf,
                         ::testing::Values(AxisCase{"Top", ws::Window::Top, ViewAxis::Z},
                                           AxisCase{"Front", ws::Window::Front, ViewAxis::Y},
                                           AxisCase{"Side", ws::Window::Side, ViewAxis::X},
                                           // Not an editing view: the top view's axis.
                                           AxisCase{"Perspective", ws::Window::Perspective,
                                                    ViewAxis::Z},
                                           AxisCase{"Mapping", ws::Window::Mapping, ViewAxis::Z},
                                           AxisCase{"Main", ws::Window::Main, ViewAxis::Z},
                                           AxisCase{"Title", ws::Window::Title, ViewAxis::Z},
                                           AxisCase{"None", ws::Window::None, ViewAxis::Z}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kestrix
