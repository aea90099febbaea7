/*
 * Checks the normals that SmoothNormal interpolates over a figure, against cases whose answer is
 * known from geometry. Each test first writes figure 0 into the global model, then builds a
 * SmoothFigure, which derives polygons, centre and triangles from that model; the figure must
 * therefore be stored before the helper is constructed. The tests then ask for normals at chosen
 * points of those triangles.
 */
#include "raytrace/smooth.h"

#include "fixtures.h"
#include "model/modelstate.h"
#include "raytrace/intersect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

namespace kestrix {
namespace {

using testing::putMesh;
using testing::putProfile;
using testing::putSphere;
using testing::square;

// Use it where it is constructed: triangles points into this object's own list, so a copy would
// still point at the original's.
struct SmoothFigure {
    explicit SmoothFigure(int f)
        : polygons(figurePolygons(model.store.figures[f])), centre([&] {
              const FigureCentre m = ComputeFigureCentre(model.store.figures[f]);
              return Vec3{m.x, m.y, m.z};
          }())
    {
        // EXPECT rather than ASSERT, because a fatal assertion returns and cannot be used in a
        // constructor.
        EXPECT_EQ(BuildTriangleList(model.store, list, nullptr), 0);
        triangles = &list.figures[f].triangles;
    }

    Vec3 at(const Triangle& t, Vec3 h) const
    {
        return SmoothNormal(polygons, centre, t, faceNormal(t), h);
    }

    PolygonList polygons;
    Vec3 centre;
    TriangleList list;
    const std::vector<Triangle>* triangles = nullptr;
};

class Smooth : public ::testing::Test {
protected:
    void SetUp() override { testing::resetModel(); }
};

TEST_F(Smooth, HitOnAVertexTakesTheMeanOfItsCorners)
{
    // A closed box: the corner (0, 0, 0) belongs to the bottom cap and two walls.
    putMesh(0, {square(0, 0, 20, 20, 0), square(0, 0, 20, 20, 20)});
    const SmoothFigure box(0);
    // The three faces at the corner have outward unit normals -X, -Y and -Z. Their sum (-1, -1,
    // -1) has length sqrt(3), so each component becomes about -0.577, provided each face weighs
    // the same.
    const double third = 1.0 / std::sqrt(3.0);
    int checked = 0;
    for (const Triangle& t : *box.triangles) {
        for (int v = 0; v < 3; ++v) {
            if (t.corner(v) == ModelPoint{0, 0, 0}) {
                const Vec3 n = box.at(t, {0, 0, 0});
                EXPECT_NEAR(n.x, -third, 1e-12);
                EXPECT_NEAR(n.y, -third, 1e-12);
                EXPECT_NEAR(n.z, -third, 1e-12);
                ++checked;
            }
        }
    }
    // Each of the three faces has at least one triangle at this corner; without the count, a loop
    // that matched nothing would pass.
    EXPECT_GE(checked, 3);
}

TEST_F(Smooth, LonePolygonGivesItsOwnNormal)
{
    putProfile(0, {{0, 0, 0}, {30, 0, 0}, {0, 30, 10}, {0, 0, 0}});
    const SmoothFigure flat(0);
    ASSERT_EQ(flat.triangles->size(), 1u);
    const Triangle& t = (*flat.triangles)[0];
    const Vec3 face = normalise(faceNormal(t));
    // All three points satisfy the plane's z = y / 3: two lie inside the triangle and the last is
    // a corner.
    for (const Vec3 h : {Vec3{5, 5, 5.0 / 3.0}, Vec3{10, 10, 10.0 / 3.0}, Vec3{30, 0, 0}}) {
        const Vec3 n = flat.at(t, h);
        // The absolute value accepts either direction of the normal.
        EXPECT_NEAR(std::fabs(dot(n, face)), 1.0, 1e-9) << h.x << ", " << h.y;
    }
}

TEST_F(Smooth, SphereNormalsAreContinuousAcrossEdges)
{
    putSphere(0, {0, 0, 0}, 80);
    const SmoothFigure sphere(0);
    // Triangles by shared edge.
    std::map<std::pair<ModelPoint, ModelPoint>, std::vector<size_t>,
             bool (*)(const std::pair<ModelPoint, ModelPoint>&,
                      const std::pair<ModelPoint, ModelPoint>&)>
        edges([](const auto& a, const auto& b) {
            auto key = [](const std::pair<ModelPoint, ModelPoint>& e) {
                return std::tuple(e.first.x, e.first.y, e.first.z, e.second.x, e.second.y,
                                  e.second.z);
            };
            return key(a) < key(b);
        });
    for (size_t i = 0; i < sphere.triangles->size(); ++i) {
        const Triangle& t = (*sphere.triangles)[i];
        for (int v = 0; v < 3; ++v) {
            ModelPoint a = t.corner(v);
            ModelPoint b = t.corner((v + 1) % 3);
            // Neighbours may walk an edge in opposite directions; sorting its ends gives both the
            // same key.
            if (std::tuple(b.x, b.y, b.z) < std::tuple(a.x, a.y, a.z)) {
                std::swap(a, b);
            }
            edges[{a, b}].push_back(i);
        }
    }
    int shared = 0;
    for (const auto& [edge, owners] : edges) {
        if (owners.size() != 2) {
            continue;
        }
        // The midpoint belongs to both triangles, so their normals can be compared there. With the
        // sphere centred on the origin, it also gives the outward direction.
        const Vec3 mid = 0.5 * (toVec3(edge.first) + toVec3(edge.second));
        const Vec3 n0 = sphere.at((*sphere.triangles)[owners[0]], mid);
        const Vec3 n1 = sphere.at((*sphere.triangles)[owners[1]], mid);
        // Flat faces meet at some 14 degrees; smooth normals within half a degree (the
        // per-axis mean where the scan line runs level leaves a small seam).
        EXPECT_GT(dot(n0, n1), 0.99996) << mid.x << ", " << mid.y << ", " << mid.z;
        // And it points outward, close to the radius.
        EXPECT_GT(dot(n0, normalise(mid)), 0.95);
        ++shared;
    }
    // Keeps the test from passing when nearly all edges were skipped above.
    EXPECT_GT(shared, 500);
}

}  // namespace
}  // namespace kestrix
