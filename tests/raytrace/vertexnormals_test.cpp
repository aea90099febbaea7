// The vertex normals worked out once per figure give the smooth normals that gathering the
// corner normals afresh gives, bit for bit, at corners, on edges and inside every triangle.

#include "raytrace/intersect.h"
#include "raytrace/smooth.h"

#include "fixtures.h"
#include "model/modelstate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <random>
#include <string>

namespace kestrix {
namespace {

struct Shape {
    const char* name;
    std::function<void()> put;
};

void PrintTo(const Shape& shape, std::ostream* out)
{
    *out << shape.name;
}

class VertexNormalsMatch : public ::testing::TestWithParam<Shape> {};

TEST_P(VertexNormalsMatch, TheGatheredOnes)
{
    testing::resetModel();
    GetParam().put();
    const Figure& figure = model.store.figures[0];
    const PolygonList polygons = figurePolygons(figure);
    const FigureCentre m = ComputeFigureCentre(figure);
    const Vec3 centre{m.x, m.y, m.z};
    VertexNormals normals;
    normals.build(polygons, centre);
    TriangleList list;
    ASSERT_EQ(BuildTriangleList(model.store, list), 0);
    const std::vector<Triangle>& triangles = list.figures[0].triangles;
    ASSERT_FALSE(triangles.empty());

    std::mt19937 random(5);
    std::uniform_real_distribution<double> weight(0.0, 1.0);
    for (size_t i = 0; i < triangles.size(); ++i) {
        const Triangle& t = triangles[i];
        for (int v = 0; v < 3; ++v) {
            const VertexNormal a = normals.at(t.corner(v));
            const VertexNormal b = MeanCornerNormal(polygons, t.corner(v), centre);
            ASSERT_EQ(a.usable, b.usable) << "triangle " << i << ", corner " << v;
            ASSERT_EQ(std::memcmp(&a.unit, &b.unit, sizeof a.unit), 0)
                << "triangle " << i << ", corner " << v;
        }
        // Hits on a corner, halfway along an edge and inside.
        const Vec3 p[3] = {vertexOf(t, 0), vertexOf(t, 1), vertexOf(t, 2)};
        double w0 = weight(random);
        double w1 = weight(random) * (1.0 - w0);
        const Vec3 hits[3] = {p[1], 0.5 * (p[0] + p[2]),
                              w0 * p[0] + w1 * p[1] + (1.0 - w0 - w1) * p[2]};
        for (const Vec3& h : hits) {
            const Vec3 a = SmoothNormal(normals, centre, t, faceNormal(t), h);
            const Vec3 b = SmoothNormal(polygons, centre, t, faceNormal(t), h);
            ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "triangle " << i;
        }
    }
    // A point that is no corner has no vertex normal.
    EXPECT_FALSE(normals.at({1234, -999, 77}).usable);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, VertexNormalsMatch,
    ::testing::Values(
        Shape{"Sphere",
              [] {
                  testing::putSphere(0, {10, -4, 3}, 30);
              }},
        // A closed box: its caps and walls meet at every corner.
        Shape{"Box",
              [] {
                  testing::putMesh(
                      0, {testing::square(0, 0, 20, 20, 0), testing::square(0, 0, 20, 20, 20)});
              }},
        // Repeated points in a row, so that corners are skipped over.
        Shape{"RepeatedPoints",
              [] {
                  testing::putMesh(0, {{{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {20, 0, 5}},
                                       {{0, 10, 0}, {10, 10, 2}, {10, 10, 2}, {20, 10, 5}},
                                       {{0, 20, 3}, {10, 20, 0}, {20, 20, 0}, {20, 20, 0}}});
              }},
        // A flat profile: one polygon, every corner normal along the same axis.
        Shape{
            "Profile",
            [] {
                testing::putProfile(0, {{0, 0, 0}, {30, 0, 0}, {40, 20, 0}, {5, 25, 0}, {0, 0, 0}});
            }}),
    [](const ::testing::TestParamInfo<Shape>& shape) { return std::string(shape.param.name); });

}  // namespace
}  // namespace kestrix
