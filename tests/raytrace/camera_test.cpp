#include "raytrace/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace kestrix {
namespace {

ViewPoint viewFrom(Vec3 eye, Vec3 lookAt)
{
    ViewPoint v;
    v.eye = {eye.x, eye.z, eye.y};
    v.lookAt = {lookAt.x, lookAt.z, lookAt.y};
    return v;
}

CameraView viewOf(const ViewPoint& v, const CameraFrame& frame)
{
    return {toVec3(v.eye), toVec3(v.lookAt), frame.cameraUp, frame.cameraRight};
}

double angleDegrees(Vec3 a, Vec3 b)
{
    return std::acos(dot(a, b) / (length(a) * length(b))) * 180.0 / std::acos(-1.0);
}

TEST(Camera, DefaultViewpointFrame)
{
    ViewPoint v;  // eye (-50, -40, 60), look-at the origin
    CameraFrame frame;
    const OrbitCheck check = updateCamera(v, 0, 0, frame);
    EXPECT_FALSE(check.beep);
    const CameraView view = viewOf(v, frame);
    EXPECT_DOUBLE_EQ(length(view.eye - view.lookAt), std::sqrt(7700.0));
    EXPECT_NEAR(length(frame.cameraUp), 1.0, 1e-12);
    EXPECT_NEAR(length(frame.cameraRight), 1.0, 1e-12);
    EXPECT_NEAR(dot(frame.cameraUp, frame.cameraRight), 0.0, 1e-12);
    // Up lies in the picture plane and points upward; right is horizontal.
    const Vec3 d = normalise(view.lookAt - view.eye);
    EXPECT_NEAR(dot(frame.cameraUp, d), 0.0, 1e-12);
    EXPECT_GT(frame.cameraUp.z, 0.0);
    EXPECT_NEAR(frame.cameraRight.z, 0.0, 1e-12);
    // The picture is not mirrored: right x up points back toward the eye.
    EXPECT_GT(dot(cross(frame.cameraRight, frame.cameraUp), -d), 0.0);

    PicturePoint previous{7, 7};
    EXPECT_EQ(projectPoint(view, view.lookAt, previous), (PicturePoint{0, 0}));
    // A point d units along right in the picture plane lands 0.05 x dist x d units out.
    const PicturePoint p = projectPoint(view, view.lookAt + 10.0 * frame.cameraRight, previous);
    EXPECT_EQ(p.sx, static_cast<int16_t>(std::lround(0.05 * std::sqrt(7700.0) * 10.0)));
    EXPECT_EQ(p.sy, 0);
}

TEST(Camera, LookingAlongYPutsXOnTheRight)
{
    ViewPoint v = viewFrom({0, -100, 0}, {0, 0, 0});
    CameraFrame frame;
    updateCamera(v, 0, 0, frame);
    EXPECT_NEAR(frame.cameraRight.x, 1.0, 1e-12);
    EXPECT_NEAR(frame.cameraUp.z, 1.0, 1e-12);
}

TEST(Camera, StraightDownShowsTheTopView)
{
    ViewPoint v = viewFrom({10, 20, 300}, {10, 20, 0});
    CameraFrame frame;
    updateCamera(v, 0, 0, frame);
    EXPECT_EQ(frame.cameraUp, (Vec3{0, 1, 0}));
    EXPECT_EQ(frame.cameraRight, (Vec3{1, 0, 0}));
}

TEST(Camera, EyeOnTheLookAtPointKeepsTheFrame)
{
    ViewPoint v = viewFrom({5, 5, 5}, {5, 5, 5});
    CameraFrame frame;
    frame.cameraUp = {0, 0, 1};
    frame.cameraRight = {0, 1, 0};
    updateCamera(v, 30, 0, frame);
    EXPECT_EQ(frame.cameraRight, (Vec3{0, 1, 0}));
    EXPECT_EQ(toVec3(v.lookAt), (Vec3{5, 5, 5}));
}

struct OrbitCase {
    int16_t h;
    int16_t v;
    double degrees;
    // Sign of the look-at point's move along right and along up.
    int alongRight;
    int alongUp;
};

class Orbit : public ::testing::TestWithParam<OrbitCase> {};

TEST_P(Orbit, SwingsTheLookAtPointAboutTheEye)
{
    const OrbitCase& c = GetParam();
    ViewPoint v;
    CameraFrame before;
    updateCamera(v, 0, 0, before);
    const Vec3 eye = toVec3(v.eye);
    const Vec3 oldLookAt = toVec3(v.lookAt);
    CameraFrame after = before;
    const OrbitCheck check = updateCamera(v, c.h, c.v, after);
    const Vec3 newLookAt = toVec3(v.lookAt);
    EXPECT_NEAR(angleDegrees(oldLookAt - eye, newLookAt - eye), c.degrees, 1e-9);
    EXPECT_NEAR(length(newLookAt - eye), std::sqrt(7700.0), 1e-9);
    EXPECT_FALSE(check.showMessage);
    const Vec3 moved = newLookAt - oldLookAt;
    auto sign = [](double x) { return x > 1e-9 ? 1 : (x < -1e-9 ? -1 : 0); };
    EXPECT_EQ(sign(dot(moved, before.cameraRight)), c.alongRight);
    EXPECT_EQ(sign(dot(moved, before.cameraUp)), c.alongUp);
    // The frame is that of the new look-at point.
    CameraFrame recomputed;
    ViewPoint copy = v;
    updateCamera(copy, 0, 0, recomputed);
    EXPECT_EQ(recomputed.cameraUp, after.cameraUp);
    EXPECT_EQ(recomputed.cameraRight, after.cameraRight);
}

INSTANTIATE_TEST_SUITE_P(Camera, Orbit,
                         ::testing::Values(OrbitCase{90, 0, 45.0, 1, 0},
                                           OrbitCase{-90, 0, 45.0, -1, 0},
                                           OrbitCase{180, 0, 90.0, 1, 0},
                                           // Positive vertical turns lower the look-at point.
                                           OrbitCase{0, 90, 45.0, 0, -1},
                                           OrbitCase{0, -90, 45.0, 0, 1},
                                           // Both pending: only the horizontal one counts.
                                           OrbitCase{90, 90, 45.0, 1, 0}));

TEST(Projection, RefusedPointKeepsThePreviousResult)
{
    ViewPoint v;
    CameraFrame frame;
    updateCamera(v, 0, 0, frame);
    const CameraView view = viewOf(v, frame);
    PicturePoint previous;
    const PicturePoint first = projectPoint(view, {10, 10, 10}, previous);
    EXPECT_EQ(previous, first);
    // A point beside the eye, in the plane through it parallel to the picture plane.
    const Vec3 beside = view.eye + 30.0 * frame.cameraRight;
    EXPECT_EQ(projectPoint(view, beside, previous), first);
    EXPECT_EQ(previous, first);
}

TEST(Projection, RoundsHalfAwayFromZero)
{
    EXPECT_EQ(roundToInt16(-3.7), -4);
    EXPECT_EQ(roundToInt16(3.5), 4);
    EXPECT_EQ(roundToInt16(-3.4), -3);
    EXPECT_EQ(roundToInt16(-2.5), -3);
    EXPECT_EQ(roundToInt16(1e9), 32767);
    EXPECT_EQ(roundToInt16(std::nan("")), 0);
}

TEST(Projection, SegmentVisibility)
{
    ViewPoint v = viewFrom({0, -100, 0}, {0, 0, 0});
    CameraFrame frame;
    updateCamera(v, 0, 0, frame);
    const CameraView view = viewOf(v, frame);
    // In front, on the axis.
    EXPECT_EQ(segmentInView(view, {0, 0, 0}, {10, 0, 0}), 0);
    // Both ends behind the eye, inside the cone around the axis.
    EXPECT_EQ(segmentInView(view, {0, -150, 0}, {1, -160, 0}), -1);
    // Both ends outside the 60 degree cone.
    EXPECT_EQ(segmentInView(view, {200, -90, 0}, {-200, -90, 0}), -1);
    // One end inside: drawn whole.
    EXPECT_EQ(segmentInView(view, {200, -90, 0}, {0, 50, 0}), 0);
}

// The projection of many points under one camera answers as the one-point functions do, for
// integer points all round the eye: on it, beside it where the projection is refused, about
// the 60 degree cone and behind the eye.
TEST(Projection, ManyPointsAtOnceAsOneByOne)
{
    const uint32_t seed = 20270104;
    std::mt19937 random(seed);
    for (const auto& [eye, lookAt] : {std::pair<Vec3, Vec3>{{-50, -40, 60}, {0, 0, 0}},
                                      std::pair<Vec3, Vec3>{{0, -1000, 700}, {0, -920, 644}},
                                      std::pair<Vec3, Vec3>{{3, 7, 2}, {3, 7, -40}}}) {
        ViewPoint v = viewFrom(eye, lookAt);
        CameraFrame frame;
        updateCamera(v, 0, 0, frame);
        const CameraView view = viewOf(v, frame);
        const PointProjection projection(view);
        std::uniform_int_distribution<int> offset(-300, 300);
        int refused = 0;
        int nearTheCone = 0;
        for (int i = 0; i < 200000; ++i) {
            const Vec3 p = i == 0 ? view.eye
                                  : Vec3{std::round(view.eye.x) + offset(random),
                                         std::round(view.eye.y) + offset(random),
                                         std::round(view.eye.z) + offset(random)};
            PicturePoint one{1, 2};
            PicturePoint many{1, 2};
            PicturePoint both{1, 2};
            SegmentEnd end;
            const bool projected = projectOnce(view, p, one);
            ASSERT_EQ(projection.project(p, many), projected) << "seed " << seed << " i " << i;
            ASSERT_EQ(projection.projectAndTest(p, both, end), projected) << "seed " << seed;
            ASSERT_EQ(many, one) << "seed " << seed << " i " << i;
            ASSERT_EQ(both, one) << "seed " << seed << " i " << i;
            const SegmentEnd single = segmentEnd(view, p);
            ASSERT_EQ(projection.end(p).beyondEye, single.beyondEye) << "seed " << seed;
            ASSERT_EQ(projection.end(p).offSight, single.offSight) << "seed " << seed << " i " << i;
            ASSERT_EQ(end.beyondEye, single.beyondEye) << "seed " << seed;
            ASSERT_EQ(end.offSight, single.offSight) << "seed " << seed;
            refused += projected ? 0 : 1;
            const double c = dot(normalise(view.eye - view.lookAt), normalise(view.eye - p));
            nearTheCone += std::abs(c - 0.5) < 0.01 ? 1 : 0;
        }
        EXPECT_GT(refused, 100);
        EXPECT_GT(nearTheCone, 100);
    }
}

}  // namespace
}  // namespace kestrix
