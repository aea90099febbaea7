// The hierarchy's pieces against what they stand for: its boxes hold every crossing the
// triangle test accepts, its four-wide and eight-wide node tests and its leaf tests give the
// bits of the tests one lane at a time, both widths of node find the same, and a build on
// several threads orders the triangles as one does.

#include "raytrace/hierarchy.h"
#include "raytrace/fasttracer.h"
#include "raytrace/intersect.h"

#include "../../bench/scenes.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace kestrix {
namespace {

// Whether the point lies in the box, saying on which axis it does not.
::testing::AssertionResult holds(const Bounds& box, const Vec3& point)
{
    const double p[3] = {point.x, point.y, point.z};
    for (int c = 0; c < 3; ++c) {
        if (!(p[c] >= box.lo[c] && p[c] <= box.hi[c]))
            return ::testing::AssertionFailure() << "axis " << c << ": " << p[c] << " outside "
                                                 << box.lo[c] << " ... " << box.hi[c];
    }
    return ::testing::AssertionSuccess();
}

// The hierarchy's boxes hold every crossing point the triangle test accepts, also for points
// the box test alone lets through from far away.
TEST(Hierarchy, BoxesHoldEveryAcceptedCrossing)
{
    const unsigned seed = 2024;
    std::mt19937 random(seed);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    int accepted = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        Triangle t;
        const double size = trial % 2 == 0 ? 4.0 : 300.0;
        const double cx = uniform(-100, 100);
        for (int v = 0; v < 3; ++v) {
            for (int c = 0; c < 3; ++c) {
                t.vertex[v][c] = static_cast<int16_t>(cx + uniform(-size, size));
            }
        }
        FigureTriangles one;
        const ModelPoint corners[3] = {t.corner(0), t.corner(1), t.corner(2)};
        StoreTriangle(corners, one, 0);
        if (one.triangles.empty()) {
            continue;
        }
        t = one.triangles[0];
        const Bounds box = acceptanceBounds(t);
        // Rays through a point near the triangle, from anywhere, at grazing angles too.
        const Vec3 aim{t.vertex[0][0] + uniform(-2, 2), t.vertex[0][1] + uniform(-2, 2),
                       t.vertex[0][2] + uniform(-2, 2)};
        const Vec3 origin{uniform(-400, 400), uniform(-400, 400), uniform(-400, 400)};
        const Vec3 direction = normalise(aim - origin);
        Vec3 point;
        if (crossesTriangle(t, origin, Vec3{}, direction, RAY_PRIMARY, point)) {
            ++accepted;
            ASSERT_TRUE(holds(box, point)) << "seed " << seed << ", trial " << trial;
        }
    }
    EXPECT_GT(accepted, 500);
}

// A ray nearly parallel to a triangle has its crossing clamped off the plane; the area test
// still accepts such points a little above the triangle, and they too lie in the box.
TEST(Hierarchy, BoxesHoldAcceptedCrossingsOffThePlane)
{
    const unsigned seed = 7;
    std::mt19937 random(seed);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    int accepted = 0;
    double highest = 0.0;
    for (int trial = 0; trial < 40000; ++trial) {
        // Small triangles, slivers among them, tilted every way.
        Triangle t;
        const double size = trial % 3 == 0 ? 12.0 : 3.0;
        for (int v = 0; v < 3; ++v) {
            for (int c = 0; c < 3; ++c) {
                t.vertex[v][c] = static_cast<int16_t>(std::lround(uniform(-size, size)));
            }
        }
        FigureTriangles one;
        const ModelPoint corners[3] = {t.corner(0), t.corner(1), t.corner(2)};
        StoreTriangle(corners, one, 0);
        if (one.triangles.empty()) {
            continue;
        }
        t = one.triangles[0];
        const Vec3 n = faceNormal(t);
        const Vec3 unit = normalise(n);
        // A point over the triangle (or just beside it), and a direction within a few degrees
        // of the plane, so that the plane crossing is clamped.
        double w[3] = {uniform(-0.05, 1.0), uniform(-0.05, 1.0), 0.0};
        w[2] = 1.0 - w[0] - w[1];
        const Vec3 over = w[0] * vertexOf(t, 0) + w[1] * vertexOf(t, 1) + w[2] * vertexOf(t, 2) +
                          uniform(-0.3, 0.3) * unit;
        const Vec3 across =
            normalise(cross(unit, {uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)}));
        const Vec3 direction = normalise(across + uniform(-0.08, 0.08) * unit);
        const double den = dot(n, direction);
        if (!(std::fabs(den) <= 0.09) || den == 0.0) {
            continue;
        }
        // The origin on the line from which the clamped crossing falls on `over`.
        const double height = dot(n, over) - dot(n, vertexOf(t, 1));
        const double back = height / (den - (den < 0.0 ? -0.1 : 0.1));
        const Vec3 origin = over - back * direction;
        Vec3 point;
        if (!crossesTriangle(t, origin, Vec3{}, direction, RAY_PRIMARY, point)) {
            continue;
        }
        ++accepted;
        highest = std::max(highest, std::fabs(dot(unit, point - vertexOf(t, 1))));
        const Bounds box = acceptanceBounds(t);
        ASSERT_TRUE(holds(box, point)) << "seed " << seed << ", trial " << trial;
    }
    EXPECT_GT(accepted, 1000);
    // The accepted points reach well off the plane.
    EXPECT_GT(highest, 0.05);
}

// Eight boxes at once (side by side in AVX2 where the processor has it) are the boxes of one at
// a time, bit for bit: on triangles small and large, slivers, ones with a repeated corner and
// ones reaching the ends of the coordinate range, mixed in every batch.
TEST(Hierarchy, EightBoxesAtOnceAreTheBoxesOfOneAtATime)
{
    const unsigned seed = 11;
    std::mt19937 random(seed);
    auto uniform = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    std::vector<Triangle> triangles(4000);
    for (size_t k = 0; k < triangles.size(); ++k) {
        Triangle& t = triangles[k];
        const int kind = static_cast<int>(k % 5);
        const int size = kind == 0 ? 3 : (kind == 1 ? 400 : 20000);
        const int centre = uniform(-1000, 1000);
        for (int v = 0; v < 3; ++v) {
            for (int c = 0; c < 3; ++c) {
                t.vertex[v][c] =
                    static_cast<int16_t>(std::clamp(centre + uniform(-size, size), -32768, 32767));
            }
        }
        if (kind == 3) {
            // A sliver: the third corner on the line through the first two.
            for (int c = 0; c < 3; ++c) {
                t.vertex[2][c] = static_cast<int16_t>(2 * t.vertex[1][c] - t.vertex[0][c]);
            }
        } else if (kind == 4) {
            // A repeated corner, or one at an end of the range.
            const int c = uniform(0, 2);
            if (uniform(0, 1) == 0) {
                t.vertex[1][c] = t.vertex[0][c];
                t.vertex[1][(c + 1) % 3] = t.vertex[0][(c + 1) % 3];
                t.vertex[1][(c + 2) % 3] = t.vertex[0][(c + 2) % 3];
            } else {
                t.vertex[uniform(0, 2)][c] = uniform(0, 1) == 0 ? -32768 : 32767;
            }
        }
    }
    std::shuffle(triangles.begin(), triangles.end(), random);
    for (size_t k = 0; k + 8 <= triangles.size(); k += 8) {
        const Triangle* batch[8];
        for (size_t i = 0; i < 8; ++i) {
            batch[i] = &triangles[k + i];
        }
        Bounds boxes[8];
        acceptanceBounds(batch, boxes);
        for (size_t i = 0; i < 8; ++i) {
            const Bounds one = acceptanceBounds(*batch[i]);
            ASSERT_EQ(std::memcmp(one.lo, boxes[i].lo, sizeof one.lo), 0) << "triangle " << k + i;
            ASSERT_EQ(std::memcmp(one.hi, boxes[i].hi, sizeof one.hi), 0) << "triangle " << k + i;
        }
    }
}

// The node test of the build (SSE2 here), the portable one a lane at a time and, where the
// processor has AVX2, the eight-wide one on two four-wide nodes side by side agree bit for bit,
// on boxes through the origins of rays parallel to their faces too.
TEST(Hierarchy, NodeTestAgreesWithTheLaneByLaneOne)
{
    const bool wide = TriangleHierarchy::wideNodesRun();
    const unsigned seed = 99;
    std::mt19937 random(seed);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    auto coordinate = [&]() {
        // Whole numbers now and then, so that faces pass through origins exactly.
        const double v = uniform(-60, 60);
        return random() % 3 == 0 ? std::round(v) : v;
    };
    using H = TriangleHierarchy;
    int met = 0;
    H::Node before{};
    for (int trial = 0; trial < 20000; ++trial) {
        Vec3 d{uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)};
        // Axis-parallel rays, and zeros of both signs.
        const int flat = static_cast<int>(random() % 6);
        if (flat < 3) {
            (flat == 0 ? d.x : flat == 1 ? d.y : d.z) = random() % 2 == 0 ? 0.0 : -0.0;
        }
        const Vec3 o{std::round(coordinate()), coordinate(), coordinate()};
        const RaySpan ray(o, d, -uniform(0, 200), uniform(0, 200));
        H::Node n{};
        for (int i = 0; i < H::kWidth; ++i) {
            for (int c = 0; c < 3; ++c) {
                double a = coordinate();
                double b = random() % 4 == 0 ? a : coordinate();
                if (a > b) {
                    std::swap(a, b);
                }
                n.box[0][c][i] = static_cast<float>(a);
                n.box[1][c][i] = static_cast<float>(b);
            }
        }
        const float limit = static_cast<float>(uniform(0, 150));
        alignas(16) float nearA[4];
        alignas(16) float nearB[4];
        const int hitsA = H::childrenMet(n, ray, limit, nearA);
        const int hitsB = H::childrenMetOneByOne(n, ray, limit, nearB);
        ASSERT_EQ(hitsA, hitsB) << "seed " << seed << ", trial " << trial;
        for (int i = 0; i < H::kWidth; ++i) {
            if ((hitsA >> i & 1) != 0) {
                ASSERT_EQ(std::memcmp(&nearA[i], &nearB[i], sizeof(float)), 0)
                    << "seed " << seed << ", trial " << trial;
            }
        }
        met += std::popcount(static_cast<unsigned>(hitsA));
        if (!wide) {
            continue;
        }
        // This node beside the one of the trial before, as the eight lanes of a wide node.
        H::WideNode both{};
        for (int f = 0; f < 2; ++f) {
            for (int c = 0; c < 3; ++c) {
                for (int i = 0; i < H::kWidth; ++i) {
                    both.box[f][c][i] = before.box[f][c][i];
                    both.box[f][c][H::kWidth + i] = n.box[f][c][i];
                }
            }
        }
        alignas(32) float nearWide[8];
        alignas(32) float nearLanes[8];
        alignas(16) float nearBefore[4];
        const int hitsWide = H::childrenMetWide(both, ray, limit, nearWide);
        ASSERT_EQ(hitsWide, H::childrenMet(before, ray, limit, nearBefore) | hitsA << 4)
            << "seed " << seed << ", trial " << trial;
        ASSERT_EQ(hitsWide, H::childrenMetOneByOne(both, ray, limit, nearLanes));
        for (int i = 0; i < 8; ++i) {
            if ((hitsWide >> i & 1) != 0) {
                const float* four = i < 4 ? &nearBefore[i] : &nearA[i - 4];
                ASSERT_EQ(std::memcmp(&nearWide[i], four, sizeof(float)), 0)
                    << "seed " << seed << ", trial " << trial;
                ASSERT_EQ(std::memcmp(&nearWide[i], &nearLanes[i], sizeof(float)), 0);
            }
        }
        before = n;
    }
    // Both outcomes are common.
    EXPECT_GT(met, 2000);
    EXPECT_LT(met, 70000);
}

// The crossings of a leaf's four triangles at a time (with SSE2, and with AVX2 where it runs)
// agree bit for bit with the plane crossing and box check of each alone: zero, clamped and ordinary
// directions along the normal, points on a box's faces, empty lanes.
TEST(Hierarchy, LeafCrossingsAgreeWithTheLaneByLaneOnes)
{
    const bool wide = TriangleHierarchy::wideNodesRun();
    const unsigned seed = 7;
    std::mt19937 random(seed);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    using H = TriangleHierarchy;
    int met = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const Vec3 o{uniform(-50, 50), uniform(-50, 50), std::round(uniform(-50, 50))};
        Vec3 d{uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)};
        if (random() % 4 == 0) {
            d.z = 0.0;
        }
        const RaySpan ray(o, d, -100.0, 100.0);
        alignas(64) LeafPlanes g;
        g.first = 0;
        for (int i = 0; i < H::kWidth; ++i) {
            Vec3 n{uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)};
            switch (random() % 5) {
                case 0:
                    n = Vec3{};  // an empty lane
                    break;
                case 1:
                    n = Vec3{d.y, -d.x, 0.0};  // at right angles to the direction: parallel
                    break;
                case 2:
                    n = Vec3{d.y, -d.x, 0.05};  // nearly parallel: clamped
                    break;
                default:
                    break;
            }
            g.normal[0][i] = n.x;
            g.normal[1][i] = n.y;
            g.normal[2][i] = n.z;
            g.offset[i] = uniform(-30, 30);
            // Half the boxes around the crossing, some with a face through it.
            struct Lane {
                Vec3 n;
                double off;
                Vec3 normal() const { return n; }
                double offset() const { return off; }
            };
            Vec3 p{uniform(-80, 80), uniform(-80, 80), uniform(-80, 80)};
            const bool around = random() % 2 == 0 && planeCrossing(Lane{n, g.offset[i]}, o, d, p);
            const double q[3] = {p.x, p.y, p.z};
            for (int c = 0; c < 3; ++c) {
                const double r = around && random() % 3 == 0 ? 0.0 : uniform(0, 2);
                g.lo[c][i] = static_cast<float>(q[c] - r);
                g.hi[c][i] = static_cast<float>(q[c] + (around ? r : uniform(-2, 2)));
            }
        }
        alignas(16) double atA[3][4];
        alignas(16) double atB[3][4];
        const int hitsA = H::crossingsMet(g, ray, atA);
        const int hitsB = H::crossingsMetOneByOne(g, ray, atB);
        ASSERT_EQ(hitsA, hitsB) << "seed " << seed << ", trial " << trial;
        if (wide) {
            alignas(32) double atWide[3][4];
            ASSERT_EQ(H::crossingsMetWide(g, ray, atWide), hitsB)
                << "seed " << seed << ", trial " << trial;
            for (int i = 0; i < H::kWidth; ++i) {
                for (int c = 0; (hitsB >> i & 1) != 0 && c < 3; ++c) {
                    ASSERT_EQ(std::memcmp(&atWide[c][i], &atB[c][i], sizeof(double)), 0)
                        << "seed " << seed << ", trial " << trial;
                }
            }
        }
        for (int i = 0; i < H::kWidth; ++i) {
            if ((hitsA >> i & 1) != 0) {
                for (int c = 0; c < 3; ++c) {
                    ASSERT_EQ(std::memcmp(&atA[c][i], &atB[c][i], sizeof(double)), 0)
                        << "seed " << seed << ", trial " << trial;
                }
            }
        }
        met += std::popcount(static_cast<unsigned>(hitsA));
    }
    // Both outcomes are common.
    EXPECT_GT(met, 5000);
    EXPECT_LT(met, 60000);
}

// Nodes of four lanes and of eight find the same triangles and the same crossings for every
// span (searched without a bound, so that the walk's order cannot matter), over the spheres of
// the benchmarks.
TEST(Hierarchy, FourAndEightWideNodesFindTheSame)
{
    if (!TriangleHierarchy::wideNodesRun()) {
        GTEST_SKIP() << "no AVX2 here";
    }
    testing::resetModel();
    benchscenes::buildSpheres(10);
    RenderInputs inputs;
    ASSERT_EQ(
        prepareRender(model.store, model.scene, testing::sceneCamera(), 40, 30, 400, 300, inputs),
        0);
    TriangleHierarchy four;
    TriangleHierarchy eight;
    four.build(inputs.triangles, inputs.rendered, 3, TriangleHierarchy::NodeWidth::Four);
    eight.build(inputs.triangles, inputs.rendered, 3, TriangleHierarchy::NodeWidth::Eight);
    ASSERT_FALSE(four.wide());
    ASSERT_TRUE(eight.wide());
    std::mt19937 random(5);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    const double unbounded = std::numeric_limits<double>::infinity();
    size_t found = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        const Vec3 o{uniform(-80, 80), uniform(-80, 80), uniform(-30, 60)};
        const Vec3 d{uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)};
        const RaySpan span(o, d, -uniform(0, 300), uniform(0, 300));
        std::vector<std::array<double, 4>> met[2];
        for (int k = 0; k < 2; ++k) {
            (k == 0 ? four : eight)
                .search<false>(span, unbounded, [&](const PreparedTriangle& p, Vec3 at) {
                    met[k].push_back({static_cast<double>(p.order), at.x, at.y, at.z});
                    return false;
                });
            std::sort(met[k].begin(), met[k].end());
        }
        ASSERT_EQ(met[0], met[1]) << "trial " << trial;
        found += met[0].size();
    }
    EXPECT_GT(found, 1000u);
}

// The largest ranges are split on every thread, the rest a range per thread: the triangles
// end up in the order of the one-thread build, whose splits they are. A third of the largest
// model is enough for the top range to be shared.
TEST(Hierarchy, ThreadsKeepTheOneThreadOrder)
{
    testing::resetModel();
    benchscenes::buildLargestModel();
    for (int f = 34; f < MAX_FIGURES; ++f) {
        model.store.figures[f].selected = 0;
    }
    RenderInputs inputs;
    ASSERT_EQ(
        prepareRender(model.store, model.scene, testing::sceneCamera(), 40, 30, 400, 300, inputs),
        0);
    auto orders = [&](int threads) {
        TriangleHierarchy h;
        h.build(inputs.triangles, inputs.rendered, threads);
        std::vector<int32_t> out;
        for (size_t k = 0; k < h.triangleCount(); ++k) {
            out.push_back(h.triangleData()[k].order);
        }
        return out;
    };
    const std::vector<int32_t> one = orders(1);
    ASSERT_GT(one.size(), 140000u);
    for (int threads : {3, 16}) {
        EXPECT_EQ(orders(threads), one) << threads << " threads";
    }
}

TEST(Hierarchy, BoxesAreCutToTheTriangle)
{
    struct Case {
        int16_t corners[3][3];
        // The box test's region and the acceptance box on the first axis.
        double boxLo, boxHi, lo, hi;
    };
    for (const Case& c : {
             // Within +-3000 the box test's region is the corners' range and 2 more.
             Case{{{10, 20, 30}, {14, 20, 30}, {10, 23, 31}}, 8.0, 16.0, 9.5, 14.5},
             // Beyond it the box test reaches back to 3000; the area test cuts it down.
             Case{{{4000, 0, 0}, {4004, 0, 0}, {4000, 3, 1}}, 2998.0, 4006.0, 3999.5, 4004.5},
         }) {
        Triangle t;
        std::memcpy(t.vertex, c.corners, sizeof c.corners);
        const Bounds wide = boxTestBounds(t);
        EXPECT_EQ(wide.lo[0], c.boxLo);
        EXPECT_EQ(wide.hi[0], c.boxHi);
        const Bounds box = acceptanceBounds(t);
        EXPECT_GT(box.lo[0], c.lo);
        EXPECT_LT(box.hi[0], c.hi);
    }
    // Near the end of the 16-bit range the box test lets everything beyond through.
    Triangle edge;
    const int16_t far[3][3] = {{32766, 0, 0}, {32700, 5, 0}, {32700, 0, 5}};
    std::memcpy(edge.vertex, far, sizeof far);
    EXPECT_TRUE(std::isinf(boxTestBounds(edge).hi[0]));
}

}  // namespace
}  // namespace kestrix
