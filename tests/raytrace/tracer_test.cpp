#include "raytrace/tracer.h"

#include "fixtures.h"
#include "model/modelstate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <random>

namespace kestrix {
namespace {

using testing::lookFrom;
using testing::onlyLight;
using testing::putProfile;
using testing::square;
using testing::wall;

struct ScriptedCallbacks : TracerCallbacks {
    std::deque<bool> answers;
    std::vector<std::string> asked;
    int beeps = 0;

    bool askYesNo(const std::string& text, const std::string&) override
    {
        asked.push_back(text);
        if (answers.empty()) {
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void beep() override { ++beeps; }
};

// Counts the secondary searches of a render.
struct CountingTracer : Tracer {
    using Tracer::Tracer;
    int secondary = 0;
    int16_t FindNearestHit(Vec3 origin, Vec3 target, Vec3 direction, RayKind kind,
                           TriangleRef from) override
    {
        if (kind == RAY_SECONDARY) {
            ++secondary;
        }
        return Tracer::FindNearestHit(origin, target, direction, kind, from);
    }
};

class Trace : public ::testing::Test {
protected:
    void SetUp() override { testing::resetModel(); }

    // Builds the render inputs for a picture of size x size on a plane of the same size.
    void prepare(int size = 100)
    {
        const CameraView view = testing::sceneCamera();
        ASSERT_EQ(prepareRender(model.store, model.scene, view, size, size, size, size, inputs), 0);
    }

    // The colour of the centre pixel of a fresh tracer.
    std::vector<int> centreColour(int size = 100)
    {
        Tracer tracer(inputs, callbacks);
        tracer.reset();
        tracer.ShadePixel(size / 2, size / 2);
        return {tracer.pixelColour[0], tracer.pixelColour[1], tracer.pixelColour[2]};
    }

    RenderInputs inputs;
    ScriptedCallbacks callbacks;
};

TEST_F(Trace, PrimaryRayThroughTheCentreIsTheViewAxis)
{
    lookFrom(0, -100, 0, 0, 0, 0);
    prepare();
    Tracer tracer(inputs, callbacks);
    const Vec3 d = tracer.PrimaryRay(50, 50);
    EXPECT_NEAR(d.y, 1.0, 1e-12);
    // Ten pixels right of the centre: 10 / (0.05 x dist) units right on the plane.
    const Vec3 r = tracer.PrimaryRay(60, 50);
    EXPECT_NEAR(r.x / r.y * 100.0, 10.0 / 5.0, 1e-9);
    // Pixel rows grow downward.
    EXPECT_LT(tracer.PrimaryRay(50, 60).z, 0.0);
}

TEST_F(Trace, PrimaryRayUsesTheIsotropicScale)
{
    // A wide picture of a square plane: the plane fills the height, as on the wire frame.
    lookFrom(0, -100, 0, 0, 0, 0);
    const CameraView view = testing::sceneCamera();
    ASSERT_EQ(prepareRender(model.store, model.scene, view, 200, 100, 100, 100, inputs), 0);
    Tracer tracer(inputs, callbacks);
    const Vec3 right = tracer.PrimaryRay(110, 50);
    const Vec3 down = tracer.PrimaryRay(100, 60);
    EXPECT_NEAR(right.x / right.y, -down.z / down.y, 1e-12);
}

TEST_F(Trace, NearestHitRules)
{
    lookFrom(0, -100, 0, 0, 0, 0);
    const Vec3 eye{0, -100, 0};
    const Vec3 ahead{0, 1, 0};
    {
        prepare();
        Tracer tracer(inputs, callbacks);
        EXPECT_EQ(tracer.FindNearestHit(eye, {}, ahead, RAY_PRIMARY, {}), NO_HIT);
    }
    // Identical walls in figures 1 and 2: the earlier figure wins the tie.
    putProfile(2, wall(0, -20, 20, -20, 20));
    putProfile(1, wall(0, -20, 20, -20, 20));
    {
        prepare();
        Tracer tracer(inputs, callbacks);
        EXPECT_EQ(tracer.FindNearestHit(eye, {}, ahead, RAY_PRIMARY, {}), 1);
        EXPECT_EQ(tracer.hit.hitTriangle.figure, 1);
        EXPECT_EQ(tracer.hit.hitPoint, (Vec3{0, 0, 0}));
        EXPECT_DOUBLE_EQ(tracer.hit.nearestDistance, 100.0);
    }
    // A wall behind the eye is nearer along the line than the one ahead: it is the hit.
    putProfile(3, wall(-150, -20, 20, -20, 20));
    {
        prepare();
        Tracer tracer(inputs, callbacks);
        EXPECT_EQ(tracer.FindNearestHit(eye, {}, ahead, RAY_PRIMARY, {}), 3);
    }
}

TEST_F(Trace, NothingBeyond30000IsHit)
{
    const Vec3 eye{0, -1000, 0};
    putProfile(0, wall(29500, -50, 50, -50, 50));
    prepare();
    Tracer tracer(inputs, callbacks);
    EXPECT_EQ(tracer.FindNearestHit(eye, {}, {0, 1, 0}, RAY_PRIMARY, {}), NO_HIT);
    EXPECT_EQ(tracer.FindNearestHit({0, 0, 0}, {}, {0, 1, 0}, RAY_PRIMARY, {}), 0);
}

struct ReachCase {
    int distance;
    bool hit;
};

class SecondaryReach : public Trace, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(SecondaryReach, EndsAt400Units)
{
    putProfile(0, wall(GetParam().distance, -50, 50, -50, 50));
    prepare();
    Tracer tracer(inputs, callbacks);
    const Vec3 from{0, 0, 0};
    const Vec3 d{0, 1, 0};
    const int16_t r = tracer.FindNearestHit(from, from + 200.0 * d, d, RAY_SECONDARY, {});
    EXPECT_EQ(r == 0, GetParam().hit);
}

INSTANTIATE_TEST_SUITE_P(Trace, SecondaryReach,
                         ::testing::Values(ReachCase{5, true}, ReachCase{399, true},
                                           ReachCase{401, false}, ReachCase{-5, false}));

TEST_F(Trace, ShadowBlockers)
{
    // The point at the origin, the light above it, walls of figures 1 and 2 between.
    putProfile(0, square(-50, -50, 50, 50, 0));
    putProfile(1, square(-10, -10, 10, 10, 20));
    putProfile(2, square(-10, -10, 10, 10, 40));
    // Beyond the light, up to the same distance again, blocks too; farther does not.
    putProfile(3, square(-10, -10, 10, 10, 140));
    putProfile(4, square(-10, -10, 10, 10, 210));
    const Vec3 point{0, 0, 0};
    const Vec3 light{0, 0, 100};
    struct Case {
        std::vector<int> figures;
        std::vector<int> transparent;
        int16_t expected;
    };
    const std::vector<Case> cases = {
        {{0}, {}, NO_HIT}, {{0, 1, 2}, {1, 2}, 2}, {{0, 1, 2}, {1}, FULL_SHADOW},
        {{0, 3}, {3}, 3},  {{0, 4}, {}, NO_HIT},
    };
    for (const Case& c : cases) {
        for (int f = 0; f < 5; ++f) {
            model.store.figures[f].selected = 0;
            model.scene.materials[f].trans = 0;
        }
        for (int f : c.figures) {
            model.store.figures[f].selected = 1;
        }
        for (int f : c.transparent) {
            model.scene.materials[f].trans = 128;
        }
        prepare();
        Tracer tracer(inputs, callbacks);
        EXPECT_EQ(tracer.ShadowTest(point, light, {0, 0}), c.expected)
            << "case with " << c.figures.size() << " figures";
    }
}

TEST_F(Trace, LitSurfaceNeverShadowsItself)
{
    // A sloped triangle: crossings of its own plane land a rounding error off the point.
    const ModelPoint a{-50, -50, -20}, b{50, -50, 10}, c{0, 50, 30};
    putProfile(0, {a, b, c, a});
    prepare();
    ASSERT_EQ(inputs.triangles.figures[0].count(), 1);
    Tracer tracer(inputs, callbacks);
    const unsigned seed = 20261220;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const Vec3 lights[] = {{0, 0, 300}, {300, -200, 40}, {-100, 80, -300}};
    for (int i = 0; i < 300; ++i) {
        double u = unit(random);
        double v = unit(random);
        if (u + v > 1.0) {
            u = 1.0 - u;
            v = 1.0 - v;
        }
        const Vec3 p = toVec3(a) + u * (toVec3(b) - toVec3(a)) + v * (toVec3(c) - toVec3(a));
        for (const Vec3& light : lights) {
            ASSERT_EQ(tracer.ShadowTest(p, light, {0, 0}), NO_HIT)
                << "seed " << seed << " point " << p.x << ", " << p.y << ", " << p.z;
        }
    }
}

TEST_F(Trace, RefractionIndexFollowsTheMedium)
{
    putProfile(0, square(-50, -50, 50, 50, 0));
    model.scene.materials[0].refract = 150;
    prepare();
    Tracer tracer(inputs, callbacks);
    const Vec3 origin{0, 0, 10};
    const Vec3 point{0, 0, 0};
    const Vec3 normal{0, 0, 1};
    // Entering at a steep angle: the ray goes on through, and the medium is 1.5.
    tracer.currentIndex = 1.0;
    const Vec3 down = normalise(Vec3{0.2, 0, -1});
    const Vec3 in = tracer.RefractDirection(0, origin, down, normal, point);
    EXPECT_LT(in.z, 0.0);
    EXPECT_NEAR(length(in), 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(tracer.currentIndex, 1.5);
    // Leaving a medium of the figure's own index goes back to 1.0.
    tracer.RefractDirection(0, origin, down, normal, point);
    EXPECT_DOUBLE_EQ(tracer.currentIndex, 1.0);
    // Grazing into the denser medium has no root: it reflects and the medium stays.
    const Vec3 grazing = normalise(Vec3{1, 0, -0.1});
    const Vec3 out = tracer.RefractDirection(0, origin, grazing, normal, point);
    EXPECT_EQ(out, tracer.ReflectDirection(origin, grazing, normal, point));
    EXPECT_GT(out.z, 0.0);
    EXPECT_DOUBLE_EQ(tracer.currentIndex, 1.0);
}

TEST_F(Trace, ReflectionLeavesOnTheSideTheRayCameFrom)
{
    prepare();
    Tracer tracer(inputs, callbacks);
    const Vec3 d = normalise(Vec3{1, 0, -1});
    // Either sign of the normal gives the same mirror direction.
    for (const Vec3 n : {Vec3{0, 0, 1}, Vec3{0, 0, -1}}) {
        const Vec3 r = tracer.ReflectDirection({-10, 0, 10}, d, n, {0, 0, 0});
        EXPECT_NEAR(r.x, d.x, 1e-12);
        EXPECT_NEAR(r.z, -d.z, 1e-12);
    }
}

TEST_F(Trace, TwoFacingMirrorsStopAfterLevelEight)
{
    lookFrom(0, -5, 0, 0, 10, 0);
    putProfile(0, wall(10, -50, 50, -50, 50));
    putProfile(1, wall(-10, -50, 50, -50, 50));
    model.scene.materials[0].mirror = 255;
    model.scene.materials[1].mirror = 255;
    onlyLight(0, 0, 0, 40);
    prepare();
    CountingTracer tracer(inputs, callbacks);
    tracer.reset();
    EXPECT_EQ(tracer.ShadePixel(50, 50), 0);
    EXPECT_EQ(tracer.secondary, 8);
    for (int d = 1; d < MAX_LEVELS; ++d) {
        EXPECT_NE(tracer.levelFigure[d], tracer.levelFigure[d - 1]) << "level " << d;
    }
    EXPECT_EQ(tracer.level, 0);
}

TEST_F(Trace, MissStaysBackground)
{
    lookFrom(0, -100, 0, 0, 0, 0);
    putProfile(0, wall(0, 200, 300, -20, 20));
    prepare();
    Tracer tracer(inputs, callbacks);
    tracer.reset();
    EXPECT_EQ(tracer.ShadePixel(50, 50), 0);
    EXPECT_EQ(tracer.pixelColour[0], 0);
    EXPECT_EQ(tracer.pixelColour[1], 0);
    EXPECT_EQ(tracer.pixelColour[2], 0);
}

class Lighting : public Trace {
protected:
    // A floor at z = 0 seen from above at an angle, light 0 straight above its centre.
    void SetUp() override
    {
        Trace::SetUp();
        lookFrom(0, -100, 100, 0, 0, 0);
        putProfile(0, square(-60, -60, 60, 60, 0));
        onlyLight(0, 0, 0, 100);
    }
};

TEST_F(Lighting, FullShadowIsAmbientWhateverTheBrightness)
{
    putProfile(1, square(-10, -10, 10, 10, 50));
    for (int brightness : {255, 100, 0}) {
        model.scene.lights.intensity[0] = static_cast<int16_t>(brightness);
        prepare();
        // trunc(80 / 255 x 125)
        EXPECT_EQ(centreColour(), (std::vector<int>{39, 39, 39})) << brightness;
    }
}

TEST_F(Lighting, ZeroCoefficientsRenderBlackAndZeroChannelsRiseToTen)
{
    model.scene.materials[0].colorR = 0;
    model.scene.materials[0].colorG = 200;
    model.scene.materials[0].colorB = 100;
    model.scene.ambient = 255;
    model.scene.materials[0].diffuse = 0;
    model.scene.materials[0].specular = 0;
    prepare();
    // Lit by ambient alone at full strength: the plain colour, its 0 raised to 10.
    EXPECT_EQ(centreColour(), (std::vector<int>{10, 200, 100}));
    model.scene.ambient = 0;
    prepare();
    EXPECT_EQ(centreColour(), (std::vector<int>{0, 0, 0}));
}

TEST_F(Lighting, TransparentShadowTintsWithoutTheLightFactor)
{
    putProfile(1, square(-10, -10, 10, 10, 50));
    model.scene.materials[1].trans = 51;  // t = 0.2
    model.scene.materials[1].colorR = 255;
    model.scene.materials[1].colorG = 0;
    model.scene.materials[1].colorB = 0;
    prepare();
    // trunc(0.8 x (255, 0, 0) + 0.2 x 125)
    EXPECT_EQ(centreColour(), (std::vector<int>{229, 25, 25}));
}

TEST_F(Lighting, TheTenthLightLights)
{
    onlyLight(9, 0, 0, 100);
    model.scene.lights.on[0] = 0;
    prepare();
    const std::vector<int> lit = centreColour();
    model.scene.lights.on[9] = 0;
    prepare();
    // No light: the plain colour.
    EXPECT_EQ(centreColour(), (std::vector<int>{125, 125, 125}));
    EXPECT_GT(lit[0], 125);
}

struct HighlightCase {
    int hilight;
    Vec3 eye;
    Vec3 light;
    double specular;
};

class Highlight : public Trace, public ::testing::WithParamInterface<HighlightCase> {};

TEST_P(Highlight, CosineIsSquaredHilightTimes)
{
    putProfile(0, square(-60, -60, 60, 60, 0));
    model.scene.materials[0].hilight = static_cast<int16_t>(GetParam().hilight);
    const Vec3 l = GetParam().light;
    onlyLight(0, static_cast<int>(l.x), static_cast<int>(l.y), static_cast<int>(l.z));
    prepare();
    Tracer tracer(inputs, callbacks);
    tracer.currentLight = 0;
    tracer.LightFactor(0, NO_HIT, 0, {0, 0, 1}, {0, 0, 0}, GetParam().eye);
    EXPECT_NEAR(tracer.specularTerm, GetParam().specular, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Lighting, Highlight,
    ::testing::Values(
        // Seen from above, light along +X: the halfway vector is 45 degrees from the normal.
        HighlightCase{0, {0, 0, 10}, {10, 0, 0}, std::sqrt(0.5)},
        HighlightCase{1, {0, 0, 10}, {10, 0, 0}, 0.5},
        HighlightCase{3, {0, 0, 10}, {10, 0, 0}, 0.0625},
        // Seen from the side, light below: the cosine is -0.671; cut to 0 unless squared
        // first.
        HighlightCase{0, {-10, 0, 1}, {0, 0, -10}, 0.0},
        HighlightCase{1, {-10, 0, 1}, {0, 0, -10}, 0.45024814048950046}));

TEST_F(Trace, MirrorShowsTheOtherObject)
{
    lookFrom(0, -100, 100, 0, 0, 0);
    putProfile(0, square(-60, -60, 60, 60, 0));
    putProfile(1, wall(50, -20, 20, 0, 100));
    model.scene.materials[1].colorR = 250;
    model.scene.materials[1].colorG = 20;
    model.scene.materials[1].colorB = 20;
    onlyLight(0, 0, -50, 100);
    prepare();
    const std::vector<int> plain = centreColour();
    EXPECT_EQ(plain[0], plain[1]);
    model.scene.materials[0].mirror = 255;
    prepare();
    const std::vector<int> mirrored = centreColour();
    EXPECT_GT(mirrored[0], 2 * mirrored[1]);
}

TEST_F(Trace, MirrorBeyondTheReachShowsTheBackground)
{
    // A full mirror floor: the centre pixel shows what the reflected ray meets, a wall 283
    // units away along it, or, 424 units away, nothing.
    lookFrom(0, -100, 100, 0, 0, 0);
    putProfile(0, square(-60, -60, 60, 60, 0));
    model.scene.materials[0].mirror = 255;
    model.scene.materials[1].colorR = 250;
    onlyLight(0, 0, -50, 100);
    putProfile(1, wall(200, -50, 50, 0, 600));
    prepare();
    EXPECT_GT(centreColour()[0], 100);
    putProfile(1, wall(300, -50, 50, 0, 600));
    prepare();
    EXPECT_EQ(centreColour(), (std::vector<int>{0, 0, 0}));
}

TEST_F(Trace, PixelsDoNotDependOnThePixelBefore)
{
    // Mirrors, a transparent figure and shadows: every pixel alone equals the same pixel
    // traced after all the others.
    lookFrom(0, -100, 100, 0, 0, 0);
    putProfile(0, square(-60, -60, 60, 60, 0));
    putProfile(1, wall(30, -20, 20, 0, 60));
    putProfile(2, square(-15, -15, 15, 15, 30));
    model.scene.materials[0].mirror = 128;
    model.scene.materials[2].trans = 128;
    model.scene.materials[2].refract = 130;
    model.scene.lights.on[1] = 1;
    model.scene.lights.intensity[1] = 200;
    model.scene.lights.position[1] = {-40, 90, -30};
    prepare(40);
    Tracer running(inputs, callbacks);
    running.reset();
    for (int y = 0; y < 40; y += 3) {
        for (int x = 0; x < 40; x += 3) {
            running.pixelColour[0] = running.pixelColour[1] = running.pixelColour[2] = 0;
            running.ShadePixel(x, y);
            Tracer alone(inputs, callbacks);
            alone.reset();
            alone.ShadePixel(x, y);
            for (int c = 0; c < 3; ++c) {
                ASSERT_EQ(running.pixelColour[c], alone.pixelColour[c]) << x << ", " << y;
            }
        }
    }
}

}  // namespace
}  // namespace kestrix
