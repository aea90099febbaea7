#include "raytrace/tessellate.h"

#include "fixtures.h"
#include "model/modelstate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace kestrix {
namespace {

using testing::putMesh;
using testing::putProfile;
using testing::putSphere;
using testing::square;

std::vector<ModelPoint> corners(const FigureTriangles& out)
{
    std::vector<ModelPoint> all;
    for (const Triangle& t : out.triangles) {
        for (int v = 0; v < 3; ++v) {
            all.push_back(t.corner(v));
        }
    }
    return all;
}

class Tessellation : public ::testing::Test {
protected:
    void SetUp() override { testing::resetModel(); }

    const FigureTriangles& build()
    {
        EXPECT_EQ(BuildTriangleList(model.store, list, nullptr), 0);
        return list.figures[0];
    }

    TriangleList list;
};

// A surface whose rows fill the whole figure and that has no end mark (a pattern file may hold
// one): the walks stop at the arrays' end, and a last row cut short there is left out.
TEST_F(Tessellation, SurfaceWithoutAnEndMarkStaysInsideTheFigure)
{
    Figure& f = model.store.figures[0];
    constexpr int r = 7;  // 2559 entries after the marker do not make whole rows of 7
    for (int i = 0; i < MAX_ENTRIES; ++i)
        f.setEntry(i, {static_cast<int16_t>(i % r * 10), static_cast<int16_t>(i / r * 3),
                       static_cast<int16_t>(i % 5)});
    f.setMarker(r, ROW_MARK);
    f.lastIndex = MAX_ENTRIES - 1;
    f.kind = FIGURE_SURFACE;
    model.store.figureCount = 1;
    model.store.currentFigure = 0;
    model.store.singleSelect = 1;
    const FigureShape shape = scanFigure(f);
    EXPECT_EQ(shape.n, MAX_ENTRIES);
    EXPECT_LE(meshEntry(r, shape.strips(), r - 1), MAX_ENTRIES - 1);
    EXPECT_EQ(shape.strips(), (MAX_ENTRIES - 1) / r - 1);
    const FigureTriangles& out = build();
    EXPECT_GT(out.count(), 0);
    // Rows ended by the end mark keep every strip.
    f.setMarker(r * 4 + 1, END_MARK);
    EXPECT_EQ(scanFigure(f).strips(), 3);
}

struct PlainCase {
    const char* name;
    std::vector<ModelPoint> points;
    int triangles;
    int polygons;
};

class PlainFigure : public Tessellation, public ::testing::WithParamInterface<PlainCase> {};

TEST_P(PlainFigure, TrianglesAndFaces)
{
    const PlainCase& c = GetParam();
    putProfile(0, c.points);
    const FigureTriangles& out = build();
    EXPECT_EQ(out.count(), c.triangles);
    EXPECT_GE(out.estimate, out.count());
    EXPECT_EQ(figurePolygons(model.store.figures[0]).count(), c.polygons);
    for (const Triangle& t : out.triangles) {
        EXPECT_EQ(t.face, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tessellation, PlainFigure,
    ::testing::Values(
        PlainCase{"ClosedSquare", square(0, 0, 10, 10, 0), 2, 1},
        PlainCase{"ClosedTriangle", {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 0}}, 1, 1},
        PlainCase{"ThreeStoredPoints", {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}}, 0, 1},
        PlainCase{"OpenPolyline", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, 0, 0},
        // A repeated corner is dropped before the ears are cut: the square stays whole.
        PlainCase{"RepeatedCorner",
                  {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}},
                  2,
                  1},
        // A closed hexagon: n - 3 triangles for n stored points.
        PlainCase{
            "Hexagon",
            {{10, 0, 0}, {5, 9, 0}, {-5, 9, 0}, {-10, 0, 0}, {-5, -9, 0}, {5, -9, 0}, {10, 0, 0}},
            4,
            1}),
    [](const auto& param) { return param.param.name; });

TEST_F(Tessellation, ClosedTwoRowMeshNumbersCapsQuadsAndCap)
{
    // An extruded closed square: rows of r = 5 points.
    putMesh(0, {square(0, 0, 10, 10, 0), square(0, 0, 10, 10, 20)});
    const FigureTriangles& out = build();
    // r - 3 for each cap, two for each of the r - 1 quads.
    EXPECT_EQ(out.estimate, 2 + 8 + 2);
    ASSERT_EQ(out.count(), 12);
    std::vector<int> perFace(6, 0);
    for (const Triangle& t : out.triangles) {
        ASSERT_GE(t.face, 0);
        ASSERT_LT(t.face, 6);
        ++perFace[t.face];
    }
    EXPECT_EQ(perFace, (std::vector<int>{2, 2, 2, 2, 2, 2}));
    // The first cap lies in z = 0, the last in z = 20; faces come in generation order.
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(out.triangles[0].vertex[v][2], 0);
        EXPECT_EQ(out.triangles[11].vertex[v][2], 20);
    }
    EXPECT_EQ(out.triangles[0].face, 0);
    EXPECT_EQ(out.triangles[11].face, 5);
}

TEST_F(Tessellation, ClosedInteriorRowIsCappedTwice)
{
    putMesh(0, {square(0, 0, 10, 10, 0), square(0, 0, 10, 10, 10), square(0, 0, 10, 10, 20)});
    const FigureTriangles& out = build();
    EXPECT_EQ(out.estimate, 2 * 12);
    EXPECT_EQ(out.count(), 24);
    EXPECT_EQ(figurePolygons(model.store.figures[0]).count(), 12);
}

TEST_F(Tessellation, SpherePoleQuadsGiveOneTriangleEach)
{
    putSphere(0, {0, 0, 0}, 50);
    const FigureTriangles& out = build();
    const PolygonList polygons = figurePolygons(model.store.figures[0]);
    // 24 strips of 13 quads; open meridians have no caps.
    ASSERT_EQ(polygons.count(), 24 * 13);
    std::vector<int> perFace(polygons.count(), 0);
    for (const Triangle& t : out.triangles) {
        ++perFace[t.face];
    }
    for (int face = 0; face < polygons.count(); ++face) {
        const int column = face % 13;
        const int expected = (column == 0 || column == 12) ? 1 : 2;
        EXPECT_EQ(perFace[face], expected) << "face " << face;
    }
    EXPECT_EQ(out.count(), 24 * 24);
    EXPECT_EQ(out.estimate, 24 * 26);
}

TEST_F(Tessellation, QuadEarOrderFollowsTheSharpestCorner)
{
    // The corner at Q2 is the sharpest of the candidates' middle corners Q1, Q2, Q3: candidate
    // 1 wins, and (Q0, Q1, Q3) is what is left.
    const ModelPoint q0{0, 0, 0}, q1{10, 0, 0}, q2{100, 10, 0}, q3{0, 10, 0};
    putProfile(0, {q0, q1, q2, q3, q0});
    const FigureTriangles& out = build();
    ASSERT_EQ(out.count(), 2);
    EXPECT_EQ(corners(out), (std::vector<ModelPoint>{q1, q2, q3, q0, q1, q3}));
}

TEST(ChooseEar, ChoiceStandsWhenNoCornerHasAnAngle)
{
    TessellationState state;
    // Candidate 2 has a right angle, the others are straight (just under 180 degrees, as
    // the program's 1/pi rounds).
    const ModelPoint sharp[9] = {{0, 0, 0},  {5, 0, 0}, {10, 0, 0}, {0, 0, 0},  {5, 0, 0},
                                 {10, 0, 0}, {0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    EXPECT_EQ(ChooseEar(sharp, state), 2);
    // Straight along (1, 0, 5) the cosine rounds below -1: no angle at all, so no candidate
    // beats 180 and the previous choice stands.
    const ModelPoint straight[9] = {{0, 0, 0},  {1, 0, 5}, {2, 0, 10}, {0, 0, 0}, {1, 0, 5},
                                    {2, 0, 10}, {0, 0, 0}, {1, 0, 5},  {2, 0, 10}};
    EXPECT_EQ(ChooseEar(straight, state), 2);
    TessellationState fresh;
    EXPECT_EQ(ChooseEar(straight, fresh), 0);
    // A tie keeps the earlier candidate.
    const ModelPoint ties[9] = {{0, 0, 0},   {10, 0, 0}, {10, 10, 0}, {0, 0, 0},  {10, 0, 0},
                                {10, 10, 0}, {0, 0, 0},  {10, 0, 0},  {10, 10, 0}};
    EXPECT_EQ(ChooseEar(ties, state), 0);
}

TEST_F(Tessellation, EarChoicePersistsAcrossPolygonsOfARender)
{
    // Figure 0: a quad whose sharpest corner is the third candidate's. Figure 3 (after two
    // free slots): a polygon whose first five corners lie on a line along which no angle can
    // be taken, so its first step keeps the choice made before, on one thread or several.
    putProfile(0, {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {100, 5, 0}, {0, 0, 0}});
    putProfile(3,
               {{0, 0, 0}, {1, 0, 5}, {2, 0, 10}, {3, 0, 15}, {4, 0, 20}, {4, 10, 20}, {0, 0, 0}});
    const PolygonList polygon = figurePolygons(model.store.figures[3]);
    auto alone = [&](int16_t preset) {
        TessellationState state{preset};
        FigureTriangles out;
        TriangulatePolygon(polygon.polygon(0), polygon.size(0), out, 0, state);
        return corners(out);
    };
    EXPECT_NE(alone(0), alone(2));
    for (int threads : {1, 4}) {
        ASSERT_EQ(BuildTriangleList(model.store, list, nullptr, threads), 0);
        EXPECT_EQ(corners(list.figures[3]), alone(2)) << threads << " threads";
    }
}

TEST(RemovePolygonVertex, RemovesEveryCopy)
{
    ModelPoint polygon[6] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, {1, 0, 0}};
    EXPECT_EQ(RemovePolygonVertex(polygon, 1, 6), 3);
    EXPECT_EQ(polygon[0], (ModelPoint{0, 0, 0}));
    EXPECT_EQ(polygon[1], (ModelPoint{2, 0, 0}));
    EXPECT_EQ(polygon[2], (ModelPoint{3, 0, 0}));
}

TEST(StoreTriangle, NormalInFixedPointAndDegenerateDrops)
{
    FigureTriangles out;
    const ModelPoint flat[3] = {{10, 0, 0}, {0, 0, 0}, {0, 10, 0}};
    StoreTriangle(flat, out, 7);
    ASSERT_EQ(out.count(), 1);
    // a = V0 - V1 = +X, b = V2 - V1 = +Y: a x b = +Z.
    EXPECT_EQ(out.triangles[0].normal[0], 0);
    EXPECT_EQ(out.triangles[0].normal[1], 0);
    EXPECT_EQ(out.triangles[0].normal[2], 10000);
    EXPECT_EQ(out.triangles[0].face, 7);

    const ModelPoint slanted[3] = {{3, 0, 0}, {0, 0, 0}, {0, 0, 4}};
    StoreTriangle(slanted, out, 0);
    EXPECT_EQ(out.triangles[1].normal[1], -10000);

    const ModelPoint repeated[3] = {{1, 2, 3}, {4, 5, 6}, {1, 2, 3}};
    const ModelPoint collinear[3] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
    StoreTriangle(repeated, out, 0);
    StoreTriangle(collinear, out, 0);
    EXPECT_EQ(out.count(), 2);

    // Nearly collinear: the cross product is shorter than 0.01 and is divided by 0.01.
    const ModelPoint thin[3] = {{-1000, 0, 0}, {0, 0, 0}, {1000, 1, 0}};
    StoreTriangle(thin, out, 0);
    ASSERT_EQ(out.count(), 3);
    const double len = std::hypot(out.triangles[2].normal[0], out.triangles[2].normal[1],
                                  out.triangles[2].normal[2]);
    EXPECT_LT(len, 10000.0);
    EXPECT_GT(len, 0.0);
}

TEST_F(Tessellation, SelectionRule)
{
    putProfile(0, square(0, 0, 10, 10, 0));
    putProfile(1, square(0, 0, 10, 10, 5));
    putProfile(2, square(0, 0, 10, 10, 9));
    model.store.figures[2].selected = 0;
    ASSERT_EQ(BuildTriangleList(model.store, list, nullptr), 0);
    EXPECT_EQ(list.figures[0].count(), 2);
    EXPECT_EQ(list.figures[1].count(), 2);
    EXPECT_EQ(list.figures[2].count(), 0);

    model.store.singleSelect = 1;
    model.store.currentFigure = 2;
    ASSERT_EQ(BuildTriangleList(model.store, list, nullptr), 0);
    EXPECT_EQ(list.figures[0].count(), 0);
    EXPECT_EQ(list.figures[1].count(), 0);
    EXPECT_EQ(list.figures[2].count(), 2);

    // A deleted current figure (kind 0, points still in the arrays) is not drawn.
    model.store.figures[2].kind = FIGURE_EMPTY;
    ASSERT_EQ(BuildTriangleList(model.store, list, nullptr), 0);
    EXPECT_EQ(list.figures[2].count(), 0);
}

TEST_F(Tessellation, FigureCentreWeightsMeshPointsByQuads)
{
    // Two rows of three points: the middle column touches two quads, the ends one.
    putMesh(0, {{{0, 0, 0}, {10, 0, 0}, {40, 0, 0}}, {{0, 0, 10}, {10, 0, 10}, {40, 0, 10}}});
    const FigureCentre m = ComputeFigureCentre(model.store.figures[0]);
    EXPECT_DOUBLE_EQ(m.x, (0 + 10 + 10 + 0 + 10 + 40 + 40 + 10) / 8.0);
    EXPECT_DOUBLE_EQ(m.z, 5.0);
    // A plain figure counts its closing point too.
    putProfile(1, {{0, 0, 0}, {30, 0, 0}, {0, 30, 0}, {0, 0, 0}});
    const FigureCentre p = ComputeFigureCentre(model.store.figures[1]);
    EXPECT_DOUBLE_EQ(p.x, 7.5);
    EXPECT_DOUBLE_EQ(p.y, 7.5);
}

TEST_F(Tessellation, ScanNeverLeavesTheArrays)
{
    // No end marker and a lastIndex past the arrays: the scan stops at the last entry.
    Figure& fig = model.store.figures[0];
    fig.kind = FIGURE_PROFILE;
    fig.selected = 1;
    fig.lastIndex = 32000;
    EXPECT_EQ(scanFigure(fig).n, MAX_ENTRIES);
    // Every point is (0, 0, 0): one closed polygon of degenerate triangles, none stored.
    const FigureTriangles& out = build();
    EXPECT_EQ(out.count(), 0);
}

}  // namespace
}  // namespace kestrix
