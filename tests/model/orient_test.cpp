// The rotations that place figures: the matrix products, the turn about a view's axis, the
// orientation of the solids and the exact turn of one direction onto another.

#include "modelling_fixture.h"

#include "model/matrix.h"
#include "model/modelstate.h"
#include "model/orient.h"

#include <cmath>
#include <random>

namespace kestrix::testing {
namespace {

TEST(Matrix, ProductsSumRowsByColumns)
{
    // Not symmetric, so a transposed product would differ.
    const double a[16] = {1, 2, 0, 0, 0, 1, 3, 0, 4, 0, 1, 0, 0, 0, 0, 1};
    const double b[16] = {2, 0, 1, 0, 1, 1, 0, 0, 0, 5, 1, 0, 7, 0, 0, 1};
    double r[16];
    EXPECT_EQ(MatMul4x4(a, b, r), 0);
    const double expected[16] = {4, 2, 1, 0, 1, 16, 3, 0, 8, 5, 5, 0, 7, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(r[i], expected[i]) << "element " << i;

    const double row[4] = {1, -1, 2, 1};
    double out[4];
    EXPECT_EQ(RowTimesMatrix(row, b, out), 0);
    const double expectedRow[4] = {8, 9, 3, 1};
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(out[j], expectedRow[j]) << "element " << j;
}

struct TurnCase {
    const char* name;
    ViewAxis axis;
    ModelPoint point;
    ModelPoint centre;
    double angle;
    ModelPoint expected;
};

void PrintTo(const TurnCase& c, std::ostream* os)
{
    *os << "about " << c.axis << ": " << c.point << " about " << c.centre << " by " << c.angle
        << " -> " << c.expected;
}

class RotateInView : public ModellingTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(RotateInView, TurnsAboutTheViewsAxisAndTruncates)
{
    const TurnCase c = GetParam();
    model.workPoint = c.point;
    ASSERT_TRUE(rotateInView(model.workPoint, c.centre.x, c.centre.y, c.centre.z, c.angle, c.axis));
    EXPECT_EQ(model.workPoint, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Views, RotateInView,
    ::testing::Values(
        // Top: x' = x cos a + y sin a, y' = -x sin a + y cos a (Z kept).
        TurnCase{"TopQuarter", ViewAxis::Z, {100, 0, 7}, {0, 0, 0}, 90.0, {0, -100, 7}},
        TurnCase{"TopSphereRow", ViewAxis::Z, {23, 0, -97}, {0, 0, 0}, 15.0, {22, -5, -97}},
        TurnCase{"TopAboutCentre", ViewAxis::Z, {110, 20, 3}, {10, 20, 30}, 90.0, {10, -80, 3}},
        // Front: x' = x cos a - z sin a, z' = x sin a + z cos a (Y kept).
        TurnCase{"FrontQuarter", ViewAxis::Y, {100, 7, 0}, {0, 0, 0}, 90.0, {0, 7, 100}},
        // Side: z' = z cos a - y sin a, y' = z sin a + y cos a (X kept).
        TurnCase{"SideQuarter", ViewAxis::X, {7, 100, 0}, {0, 0, 0}, 90.0, {7, 0, -100}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ModellingTest, RotateInViewLeavesWorkPointWhenTheResultLeavesSixteenBits)
{
    model.workPoint = {30000, 0, 0};
    EXPECT_FALSE(rotateInView(model.workPoint, -30000, 0, 0, 180.0, ViewAxis::Z));
    EXPECT_EQ(model.workPoint, (ModelPoint{30000, 0, 0}));
}

Vec3d orientedFromOrigin(Vec3d d, Vec3d p)
{
    orientPoint(d, {0, 0, -1}, {0, 0, 0}, p);
    return p;
}

TEST(OrientPoint, CursorStraightAboveIsTheHalfTurnAboutX)
{
    // The plane angles cannot express this turn.
    const Vec3d p = orientedFromOrigin({0, 0, 5}, {10, 20, -5});
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, -20);
    EXPECT_EQ(p.z, 5);
}

TEST(OrientPoint, CursorNearlyAboveBuildsUpwards)
{
    // The whole-degree correction for a half turn must not flatten the turn to nothing.
    const Vec3d p = orientedFromOrigin({1, 0, 100}, {0, 0, -1000});
    EXPECT_NEAR(p.x, 10, 1);
    EXPECT_NEAR(p.z, 1000, 1);
}

TEST(OrientPoint, EqualDirectionsKeepThePointWithoutNaN)
{
    // The normalised dot product rounds above 1 here.
    Vec3d p{5, 6, 7};
    orientPoint({-33, 22, 47}, {-33, 22, 47}, {0, 0, 0}, p);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 6);
    EXPECT_EQ(p.z, 7);
}

TEST(OrientPoint, RoundsHalfAwayFromZero)
{
    // Straight down is the reference itself: no turn, only the rounding.
    Vec3d p{2.5, -2.5, -3.4};
    orientPoint({0, 0, -1}, {0, 0, -1}, {0, 0, 0}, p);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, -3);
    EXPECT_EQ(p.z, -3);
}

// Seeded directions in each view's plane: the reference axis lands on the direction and a
// perpendicular vector keeps its length and stays perpendicular.
TEST(OrientPoint, ExactForEveryDirectionInAViewsPlane)
{
    const unsigned seed = 20240611;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> angle(0.0, 2.0 * 3.14159265358979323846);
    for (int plane = 0; plane < 3; ++plane) {
        for (int k = 0; k < 300; ++k) {
            const double a = angle(random);
            const double u = std::round(5000 * std::cos(a));
            const double v = std::round(5000 * std::sin(a));
            const Vec3d d = plane == 0   ? Vec3d{u, v, 0}
                            : plane == 1 ? Vec3d{u, 0, v}
                                         : Vec3d{0, u, v};
            const double len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            const Vec3d tip = orientedFromOrigin(d, {0, 0, -10000});
            EXPECT_NEAR(tip.x, 10000 * d.x / len, 1.0) << "seed " << seed << " d " << u << "," << v;
            EXPECT_NEAR(tip.y, 10000 * d.y / len, 1.0) << "seed " << seed << " d " << u << "," << v;
            EXPECT_NEAR(tip.z, 10000 * d.z / len, 1.0) << "seed " << seed << " d " << u << "," << v;
            const Vec3d side = orientedFromOrigin(d, {10000, 0, 0});
            EXPECT_NEAR(std::sqrt(side.x * side.x + side.y * side.y + side.z * side.z), 10000, 1.0)
                << "seed " << seed;
            EXPECT_NEAR((side.x * tip.x + side.y * tip.y + side.z * tip.z) / 10000, 0, 1.5)
                << "seed " << seed;
        }
    }
}

TEST(RotationBetween, TurnsTheDirectionOntoTheOther)
{
    const Rotation r = rotationBetween({100, 50, 0}, {-30, 80, 0}, ViewAxis::Z);
    const Vec3d c0 = r.apply({100, 50, 0});
    // C0 keeps its length and lies along P.
    const double len = std::sqrt(100.0 * 100 + 50 * 50);
    const double plen = std::sqrt(30.0 * 30 + 80 * 80);
    EXPECT_NEAR(c0.x, -30 / plen * len, 1e-9);
    EXPECT_NEAR(c0.y, 80 / plen * len, 1e-9);
    EXPECT_NEAR(c0.z, 0, 1e-9);
}

struct HalfTurnCase {
    const char* name;
    Vec3d r;
    ViewAxis axis;
    Vec3d expectedAxis;  // the axis of the half turn
};

void PrintTo(const HalfTurnCase& c, std::ostream* os)
{
    *os << "r " << c.r << " reversed about " << c.expectedAxis;
}

class RotationHalfTurn : public ::testing::TestWithParam<HalfTurnCase> {};

TEST_P(RotationHalfTurn, AboutThePerpendicularPartOfTheViewsAxis)
{
    const HalfTurnCase c = GetParam();
    const Rotation r = rotationBetween(c.r, {-c.r.x, -c.r.y, -c.r.z}, c.axis);
    // The axis stays, r is reversed.
    const Vec3d onAxis = r.apply(c.expectedAxis);
    EXPECT_NEAR(onAxis.x, c.expectedAxis.x, 1e-12);
    EXPECT_NEAR(onAxis.y, c.expectedAxis.y, 1e-12);
    EXPECT_NEAR(onAxis.z, c.expectedAxis.z, 1e-12);
    const Vec3d reversed = r.apply(c.r);
    EXPECT_NEAR(reversed.x, -c.r.x, 1e-9);
    EXPECT_NEAR(reversed.y, -c.r.y, 1e-9);
    EXPECT_NEAR(reversed.z, -c.r.z, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Opposite, RotationHalfTurn,
    ::testing::Values(HalfTurnCase{"TopInPlane", {30, 40, 0}, ViewAxis::Z, {0, 0, 1}},
                      HalfTurnCase{"FrontInPlane", {30, 0, 40}, ViewAxis::Y, {0, 1, 0}},
                      HalfTurnCase{"SideInPlane", {0, 30, 40}, ViewAxis::X, {1, 0, 0}},
                      // The part of Z perpendicular to (0, 3, 4) is (0, -0.64, 0.48) / 0.8.
                      HalfTurnCase{"TopOblique", {0, 3, 4}, ViewAxis::Z, {0, -0.8, 0.6}},
                      HalfTurnCase{"AxisAlongR", {0, 0, 7}, ViewAxis::Z, {1, 0, 0}},
                      HalfTurnCase{"AxisAlongRAlongX", {7, 0, 0}, ViewAxis::X, {0, 1, 0}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kestrix::testing
