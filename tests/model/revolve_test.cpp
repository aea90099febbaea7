// The surface of revolution: its layout, its rows about the view's axis, and UNDO back to the
// profile.

#include "modelling_fixture.h"

#include "model/modelstate.h"
#include "model/revolve.h"

#include <cmath>

namespace kestrix::testing {
namespace {

// Half an outline in the XZ plane with both ends on the Z axis, so those two points stay put when
// it turns about Z through the origin.
const std::vector<ModelPoint> kProfile = {
    {0, 0, 0}, {40, 0, 10}, {60, 0, 30}, {40, 0, 50}, {0, 0, 60}};

TEST_F(ModellingTest, RevolveLayoutAndUndoBackToTheProfile)
{
    putProfile(0, kProfile);
    model.scene.creation.revoleData = 6;
    model.scene.creation.revoleAngle = 180;
    model.cursorPoint = {0, 0, 0};
    ASSERT_TRUE(revolveProfile(model.store, model.sketch, model.cursorPoint, model.scene.creation,
                               ViewAxis::Z));
    const Figure& f = model.store.figures[0];
    EXPECT_EQ(f.x[5], ROW_MARK);
    // Five profile points, the row mark at 5 and six turned rows of five points fill entries 0 to
    // 35. The end mark follows at 36, and lastIndex is one past it.
    EXPECT_EQ(findMarker(f, END_MARK), 36);
    EXPECT_EQ(f.lastIndex, 37);
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(f.entry(j), kProfile[static_cast<size_t>(j)]);

    // The kind is set by hand so that the check for FIGURE_PROFILE below starts from a surface.
    model.store.figures[0].kind = FIGURE_SURFACE;
    truncateToProfile(model.store);
    EXPECT_EQ(f.x[5], END_MARK);
    EXPECT_EQ(f.lastIndex, 6);
    EXPECT_EQ(f.kind, FIGURE_PROFILE);
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(f.entry(j), kProfile[static_cast<size_t>(j)]);
}

struct AxisCase {
    const char* name;
    ViewAxis axis;
    int kept;  // 0 X, 1 Y, 2 Z: the coordinate the turn keeps
};

void PrintTo(const AxisCase& c, std::ostream* os)
{
    *os << "about " << c.axis << ": keeps "
        << "XYZ"[c.kept];
}

class RevolveAxis : public ModellingTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(RevolveAxis, RowsTurnAboutTheViewsAxisThroughTheCursor)
{
    const AxisCase c = GetParam();
    const ModelPoint axis{5, -7, 9};
    // One point on the axis, one off it.
    putProfile(0, {axis, {45, 33, 49}});
    model.scene.creation.revoleData = 4;
    model.scene.creation.revoleAngle = 360;
    model.cursorPoint = axis;
    ASSERT_TRUE(
        revolveProfile(model.store, model.sketch, model.cursorPoint, model.scene.creation, c.axis));
    const Figure& f = model.store.figures[0];
    // Picks X, Y or Z by index, so that (kept + 1) % 3 and (kept + 2) % 3 give the two coordinates
    // that turn; with kept 2 these are X and Y.
    auto coordinate = [](ModelPoint p, int k) { return k == 0 ? p.x : k == 1 ? p.y : p.z; };
    const ModelPoint off = f.entry(1);
    const double radius =
        std::hypot(double(coordinate(off, (c.kept + 1) % 3) - coordinate(axis, (c.kept + 1) % 3)),
                   double(coordinate(off, (c.kept + 2) % 3) - coordinate(axis, (c.kept + 2) % 3)));
    for (int k = 1; k <= 4; ++k) {
        // With two points a row and the row mark at 2, row k takes entries 2k + 1 and 2k + 2. The
        // first lies on the axis and must not move at all.
        EXPECT_EQ(f.entry(2 * k + 1), axis) << "row " << k;
        const ModelPoint p = f.entry(2 * k + 2);
        EXPECT_EQ(coordinate(p, c.kept), coordinate(off, c.kept)) << "row " << k;
        const double r = std::hypot(
            double(coordinate(p, (c.kept + 1) % 3) - coordinate(axis, (c.kept + 1) % 3)),
            double(coordinate(p, (c.kept + 2) % 3) - coordinate(axis, (c.kept + 2) % 3)));
        // The second point is 40 from the axis in both turning coordinates, a radius of 56.6.
        // Losing up to 1 in each can shift it by about 1.41, hence 1.5.
        EXPECT_NEAR(r, radius, 1.5) << "row " << k;
    }
    // A quarter turn apart: row 2 is the half turn, opposite the profile's point.
    const ModelPoint half = f.entry(6);
    // The point mirrored through the axis: about Z, X goes from 45 to 2 * 5 - 45 = -35 and Y from
    // 33 to -47.
    EXPECT_NEAR(coordinate(half, (c.kept + 1) % 3),
                2 * coordinate(axis, (c.kept + 1) % 3) - coordinate(off, (c.kept + 1) % 3), 1);
    EXPECT_NEAR(coordinate(half, (c.kept + 2) % 3),
                2 * coordinate(axis, (c.kept + 2) % 3) - coordinate(off, (c.kept + 2) % 3), 1);
}

INSTANTIATE_TEST_SUITE_P(Views, RevolveAxis,
                         ::testing::Values(AxisCase{"Top", ViewAxis::Z, 2},
                                           AxisCase{"Front", ViewAxis::Y, 1},
                                           AxisCase{"Side", ViewAxis::X, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ModellingTest, RevolveOfAProfileWithoutPointsIsRefused)
{
    putProfile(0, {});
    // Taken after putProfile, so only what revolveProfile does could make a difference.
    const StoreSnapshot before;
    EXPECT_FALSE(revolveProfile(model.store, model.sketch, model.cursorPoint, model.scene.creation,
                                ViewAxis::Z));
    EXPECT_TRUE(before.storeUnchanged());
}

}  // namespace
}  // namespace kestrix::testing
