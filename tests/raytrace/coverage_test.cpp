#include "raytrace/coverage.h"

#include "fixtures.h"
#include "model/modelstate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace kestrix {
namespace {

// The mask as rows of '#' and '.'.
std::string picture(const std::vector<uint8_t>& mask, int width)
{
    std::string s;
    for (size_t i = 0; i < mask.size(); ++i) {
        s += mask[i] ? '#' : '.';
        if ((i + 1) % static_cast<size_t>(width) == 0) {
            s += '\n';
        }
    }
    return s;
}

TEST(Coverage, SquareCoversItsInsideAndTheOutlinesPixels)
{
    std::vector<uint8_t> mask(8 * 7, 0);
    fillPolygon({{1.2, 1.2}, {4.8, 1.2}, {4.8, 4.8}, {1.2, 4.8}, {1.2, 1.2}}, 8, 7, mask);
    EXPECT_EQ(picture(mask, 8),
              "........\n"
              ".#####..\n"
              ".#####..\n"
              ".#####..\n"
              ".#####..\n"
              ".#####..\n"
              "........\n");
}

TEST(Coverage, WindingRuleFillsTheStarsCentre)
{
    // A five-pointed star drawn in one stroke: its centre is wound twice.
    std::vector<DevicePoint> star;
    for (int i = 0; i <= 5; ++i) {
        const double a = (90.0 + 144.0 * i) * std::acos(-1.0) / 180.0;
        star.push_back({20.0 + 18.0 * std::cos(a), 20.0 - 18.0 * std::sin(a)});
    }
    std::vector<uint8_t> mask(40 * 40, 0);
    fillPolygon(star, 40, 40, mask);
    EXPECT_EQ(mask[20 * 40 + 20], 1);
    EXPECT_EQ(mask[20 * 40 + 21], 1);
    EXPECT_EQ(mask[0], 0);
}

TEST(Coverage, SliversAndPolygonsOffThePictureAreSafe)
{
    std::vector<uint8_t> mask(10 * 10, 0);
    // A polygon of zero area still marks its outline.
    fillPolygon({{2, 3}, {7, 3}, {2, 3}}, 10, 10, mask);
    EXPECT_EQ(mask[3 * 10 + 4], 1);
    EXPECT_EQ(mask[4 * 10 + 4], 0);
    // Far outside, and across the whole picture.
    fillPolygon({{-5000, -5000}, {-4000, -5000}, {-4000, -4000}}, 10, 10, mask);
    fillPolygon({{-1e6, -1e6}, {1e6, -1e6}, {1e6, 1e6}, {-1e6, 1e6}}, 10, 10, mask);
    EXPECT_EQ(mask, std::vector<uint8_t>(100, 1));
}

TEST(Coverage, MaskFollowsTheProjection)
{
    testing::resetModel();
    testing::lookFrom(0, -100, 0, 0, 0, 0);
    // A wall from x = 0 to 4, z = -2 to 2: at 5 picture units per model unit and a plane of
    // the picture's size, 0 ... 20 pixels right of the centre, 10 up and down.
    testing::putProfile(0, testing::wall(0, 0, 4, -2, 2));
    const CameraView view = testing::sceneCamera();
    const std::vector<uint8_t> mask = DrawCoverageMask(model.store, view, 60, 40, 60, 40);
    auto covered = [&](int x, int y) { return mask[static_cast<size_t>(y) * 60 + x] != 0; };
    EXPECT_TRUE(covered(30, 20));
    EXPECT_TRUE(covered(50, 10));
    EXPECT_TRUE(covered(40, 30));
    EXPECT_FALSE(covered(28, 20));
    EXPECT_FALSE(covered(52, 20));
    EXPECT_FALSE(covered(40, 8));
    // Half the picture for a plane twice as large: half the size, same centre.
    const std::vector<uint8_t> half = DrawCoverageMask(model.store, view, 60, 40, 120, 80);
    EXPECT_TRUE(half[20 * 60 + 40] != 0);
    EXPECT_FALSE(half[20 * 60 + 42] != 0);
}

}  // namespace
}  // namespace kestrix
