/*
 * Checks the integer arithmetic that turns logical coordinates into device pixels and back. A
 * helper sets up a mapping with y pointing up, and a table of points runs through it in both
 * directions. The remaining tests pin down how isotropic extents are reduced, what text mode and
 * zero extents do, and how halves are rounded.
 */
#include "platform/devicemapping.h"

#include <gtest/gtest.h>

namespace kestrix::ws {
namespace {

// The orthographic view mapping of a W x H client with half extent S, as the views set it.
DeviceMapping viewMapping(int w, int h, int s, int originH, int originV)
{
    DeviceMapping m;
    // The mode comes before the extents because they have no effect on the mapping in the default
    // text mode.
    m.setMapMode(MM_ISOTROPIC);
    m.setWindowOrg(originH, originV);
    // The shorter side spans s on either side of the origin and the longer one proportionally
    // more: 600 x 400 with s = 230 gives 230 * 600 / 400 = 345 across. A square client takes the
    // else branch and gets s both ways.
    if (h < w) {
        m.setWindowExt(static_cast<int>(static_cast<double>(s) * w / h), s);
    } else {
        m.setWindowExt(s, static_cast<int>(static_cast<double>(s) * h / w));
    }
    m.setViewportOrg(w / 2, h / 2);
    // The negative height makes y grow upwards. Division truncates toward zero, so an odd height
    // gives the same size here as in h / 2.
    m.setViewportExt(w / 2, -h / 2);
    return m;
}

struct MappingCase {
    const char* name;
    int w, h, s, originH, originV;
    Point logical;
    Point device;
};

// GoogleTest finds this function through the namespace of MappingCase and prints a failing case
// with it instead of its raw bytes.
void PrintTo(const MappingCase& c, std::ostream* os)
{
    *os << c.w << " x " << c.h << ", S " << c.s << ", origin (" << c.originH << ", " << c.originV
        << "): (" << c.logical.x << ", " << c.logical.y << ") at pixel (" << c.device.x << ", "
        << c.device.y << ")";
}

class ViewMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(ViewMapping, MapsModelPointsToPixelsWithYUp)
{
    const MappingCase& c = GetParam();
    DeviceMapping m = viewMapping(c.w, c.h, c.s, c.originH, c.originV);
    // For the shifted origins, (135, 80) is 100 right of and 100 above (35, -20), which from the
    // centre (230, 230) leads to (330, 130).
    EXPECT_EQ(logicalToDevice(m, c.logical.x, c.logical.y), c.device) << c.name;
    EXPECT_EQ(deviceToLogical(m, c.device.x, c.device.y), c.logical) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewMapping,
    ::testing::Values(
        // One model unit per pixel: the centre shows the origins.
        MappingCase{"square centre", 460, 460, 230, 0, 0, {0, 0}, {230, 230}},
        MappingCase{"square up right", 460, 460, 230, 0, 0, {100, 100}, {330, 130}},
        MappingCase{"shifted origins", 460, 460, 230, 35, -20, {135, 80}, {330, 130}},
        // 600 x 400 with S = 230: the view spans origin +- 345 across and +- 230 down.
        MappingCase{"wide right edge", 600, 400, 230, 0, 0, {345, 0}, {600, 200}},
        MappingCase{"wide top edge", 600, 400, 230, 0, 0, {0, 230}, {300, 0}},
        MappingCase{"wide bottom left", 600, 400, 230, 0, 0, {-345, -230}, {0, 400}}),
    [](const auto& param) {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must
        // differ from one another.
        std::string n = param.param.name;
        for (char& ch : n) {
            if (ch == ' ') {
                ch = '_';
            }
        }
        return n;
    });

TEST(DeviceMapping, IsotropicShrinksTheLargerScaleAndKeepsItsSign)
{
    DeviceMapping m;
    m.setMapMode(MM_ISOTROPIC);
    m.setWindowExt(230, 230);
    m.setViewportExt(300, -200);
    // The scales are 300 / 230 and 200 / 230; the smaller one wins, so the width drops to 200
    // while the height keeps its minus sign.
    EXPECT_EQ(effectiveViewportExt(m), (Point{200, -200}));
    m.setViewportExt(-100, 400);
    EXPECT_EQ(effectiveViewportExt(m), (Point{-100, 100}));
    // The perspective plane of 480 x 414 in a 160 x 138 client: both scales already agree.
    m.setWindowExt(240, 207);
    m.setViewportExt(80, -69);
    EXPECT_EQ(effectiveViewportExt(m), (Point{80, -69}));
}

TEST(DeviceMapping, TextModeIgnoresExtentsAndZeroExtentsAreRefused)
{
    DeviceMapping m;
    m.setWindowExt(10, 10);
    m.setWindowOrg(5, 7);
    m.setViewportOrg(1, 2);
    EXPECT_EQ(logicalToDevice(m, 5, 7), (Point{1, 2}));
    EXPECT_EQ(logicalToDevice(m, 15, 17), (Point{11, 12}));
    m.setMapMode(MM_ISOTROPIC);
    m.setWindowExt(100, 100);
    m.setViewportExt(50, 50);
    m.setWindowExt(0, 5);
    EXPECT_EQ(m.windowExtX, 100);
    // The refused zero leaves the scale at 50 / 100. The point is 100 units from the window origin
    // (5, 7), so it lands 50 pixels from (1, 2).
    EXPECT_EQ(logicalToDevice(m, 105, 107), (Point{51, 52}));
}

TEST(DeviceMapping, RoundsHalfAwayFromZero)
{
    EXPECT_EQ(mulDivRound(7, 1, 2), 4);
    EXPECT_EQ(mulDivRound(-7, 1, 2), -4);
    // The sign may sit in either factor or in the divisor: -3.5 becomes -4, -3.4 becomes -3 and
    // -3.7 becomes -4.
    EXPECT_EQ(mulDivRound(7, -1, 2), -4);
    EXPECT_EQ(mulDivRound(-34, 1, 10), -3);
    EXPECT_EQ(mulDivRound(37, 1, -10), -4);
}

}  // namespace
}  // namespace kestrix::ws
