// The sound meshes of the figures: every solid in every direction two clicks give, sweeps,
// revolves and slices closed where they enclose a volume and wound outward, open surfaces
// wound one way toward the viewpoint, and the faults of the renderer's triangles mended (the
// poles' folds, the caps between strips, a corner in line on a cap's edge).

#include "exchange/soundmesh.h"
#include "../model/solidcases.h"
#include "model/modelstate.h"
#include "model/revolve.h"
#include "model/solids.h"
#include "model/spline.h"
#include "raytrace/smooth.h"
#include "raytrace/tessellate.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kestrix {
namespace {

using testing::Direction;
using testing::Solid;

// A model state of the test's own: the store is too large for the stack.
std::unique_ptr<ModelState> freshState()
{
    auto state = std::make_unique<ModelState>();
    state->reset();
    return state;
}

bool build(Solid solid, ModelState& state)
{
    switch (solid) {
        case Solid::Sphere:
            return buildSphere(state);
        case Solid::Cone:
            return buildCone(state);
        case Solid::Cylinder:
            return buildCylinder(state);
        case Solid::Tetrahedron:
            return buildTetrahedron(state);
        case Solid::Hexahedron:
            return buildHexahedron(state);
        case Solid::Octahedron:
            return buildOctahedron(state);
        case Solid::Dodecahedron:
            return buildDodecahedron(state);
        case Solid::Icosahedron:
            return buildIcosahedron(state);
    }
    return false;
}

// The figure alone in a store, tessellated as the renderer does, and its mesh.
struct Exported {
    TriangleList list;
    FigureMesh mesh;
};

std::unique_ptr<Exported> exportFigure(const Figure& figure, bool smooth = false,
                                       Vec3 eye = {0.0, 0.0, 1000.0})
{
    auto store = std::make_unique<FigureStore>();
    store->figures[0] = figure;
    store->figures[0].selected = 1;
    store->figureCount = 1;
    auto out = std::make_unique<Exported>();
    EXPECT_EQ(BuildTriangleList(*store, out->list), 0);
    out->mesh = buildFigureMesh(store->figures[0], 0, out->list.figures[0], smooth, eye);
    return out;
}

Vec3 corner(const FigureMesh& mesh, size_t t, size_t k)
{
    return toVec3(mesh.points[static_cast<size_t>(mesh.triangles[t][k])]);
}

// Stored normals: the face normal is the unit normal of the winding, every corner normal a
// unit vector on the face's side.
void expectNormalsOnTheFacesSide(const FigureMesh& mesh)
{
    ASSERT_EQ(mesh.faceNormals.size(), mesh.triangles.size());
    ASSERT_EQ(mesh.cornerNormals.size(), mesh.triangles.size());
    for (size_t t = 0; t < mesh.triangles.size(); ++t) {
        const Vec3 winding =
            cross(corner(mesh, t, 1) - corner(mesh, t, 0), corner(mesh, t, 2) - corner(mesh, t, 0));
        ASSERT_GT(length(winding), 0.0) << "triangle " << t << " has no area";
        EXPECT_NEAR(dot(mesh.faceNormals[t], normalise(winding)), 1.0, 1e-9) << "triangle " << t;
        for (const Vec3& n : mesh.cornerNormals[t]) {
            EXPECT_NEAR(length(n), 1.0, 1e-9);
            EXPECT_GT(dot(n, winding), 0.0) << "triangle " << t;
        }
    }
}

// A closed figure: no open, non-manifold or same-way edge, a positive volume, and the count of
// a closed surface without holes (two triangles per vertex, less four); nothing of the
// renderer's triangles unaccounted for.
void expectClosedAndOutward(const Exported& e)
{
    const FigureMesh& mesh = e.mesh;
    const EdgeCensus census = censusOf(mesh);
    EXPECT_TRUE(mesh.closed);
    EXPECT_EQ(census.open, 0);
    EXPECT_EQ(census.nonManifold, 0);
    EXPECT_EQ(census.sameWay, 0);
    EXPECT_GT(signedVolume6(mesh), 0.0);
    EXPECT_EQ(mesh.triangles.size(), 2 * mesh.points.size() - 4);
    EXPECT_EQ(mesh.account.renderer, e.list.figures[0].count());
    EXPECT_EQ(mesh.account.written(), static_cast<int32_t>(mesh.triangles.size()));
    expectNormalsOnTheFacesSide(mesh);
}

class EverySolid : public ::testing::TestWithParam<std::tuple<Solid, Direction>> {};

TEST_P(EverySolid, IsClosedAndWoundOutward)
{
    const auto [solid, direction] = GetParam();
    const auto state = freshState();
    state->anchorPoint = {10, -20, 30};
    state->cursorPoint = {static_cast<int16_t>(10 + direction.dx / 3),
                          static_cast<int16_t>(-20 + direction.dy / 3),
                          static_cast<int16_t>(30 + direction.dz / 3)};
    ASSERT_TRUE(build(solid, *state));
    const Figure& figure = state->store.figures[state->store.currentFigure];
    expectClosedAndOutward(*exportFigure(figure));
    expectClosedAndOutward(*exportFigure(figure, true));
}

INSTANTIATE_TEST_SUITE_P(Solids, EverySolid,
                         ::testing::Combine(::testing::ValuesIn(testing::kAllSolids),
                                            ::testing::ValuesIn(testing::kDirections)));

// The profile as the current figure of a fresh state, with the sketch holding it as the
// sweep and the revolve take it.
std::unique_ptr<ModelState> withProfile(const std::vector<ModelPoint>& points)
{
    auto state = freshState();
    Figure& f = state->store.figures[0];
    for (size_t i = 0; i < points.size(); ++i) {
        f.setEntry(static_cast<int>(i), points[i]);
        state->sketch.setEntry(static_cast<int>(i), points[i]);
    }
    f.setMarker(static_cast<int>(points.size()), END_MARK);
    state->sketch.sketchX[points.size()] = END_MARK;
    f.lastIndex = static_cast<int16_t>(points.size());
    f.kind = FIGURE_PROFILE;
    state->store.figureCount = 1;
    state->store.currentFigure = 0;
    return state;
}

TEST(SoundMesh, AClosedSweepOfSeveralStepsIsOneClosedSolid)
{
    // A closed square swept in three steps: the renderer caps the rows between the steps too.
    const auto state = withProfile({{0, 0, 0}, {30, 0, 0}, {30, 30, 0}, {0, 30, 0}, {0, 0, 0}});
    state->scene.creation.sweepData = 3;
    ASSERT_TRUE(sweepProfile(state->store, state->sketch, {5, 7, 40}, state->scene.creation));
    state->store.figures[0].kind = FIGURE_SURFACE;
    const auto e = exportFigure(state->store.figures[0]);
    EXPECT_GT(e->mesh.account.inside, 0);
    expectClosedAndOutward(*e);
}

TEST(SoundMesh, AnOpenSweepIsWoundOneWayTowardTheViewpoint)
{
    const auto state = withProfile({{0, 0, 0}, {10, 0, 10}, {20, 0, 0}, {30, 0, 10}});
    state->scene.creation.sweepData = 2;
    ASSERT_TRUE(sweepProfile(state->store, state->sketch, {0, 40, 0}, state->scene.creation));
    state->store.figures[0].kind = FIGURE_SURFACE;
    // Seen from above and from below: the same triangles, wound the other way.
    for (const double side : {1.0, -1.0}) {
        const auto e = exportFigure(state->store.figures[0], false, {15.0, 20.0, side * 500.0});
        const FigureMesh& mesh = e->mesh;
        const EdgeCensus census = censusOf(mesh);
        EXPECT_FALSE(mesh.closed);
        EXPECT_GT(census.open, 0);
        EXPECT_EQ(census.nonManifold, 0);
        EXPECT_EQ(census.sameWay, 0);
        EXPECT_EQ(mesh.account.written(), e->list.figures[0].count());
        expectNormalsOnTheFacesSide(mesh);
        double up = 0.0;
        for (const Vec3& n : mesh.faceNormals)
            up += n.z;
        EXPECT_GT(side * up, 0.0) << "seen from " << side;
    }
}

TEST(SoundMesh, ARevolveFromTheAxisToTheAxisIsClosed)
{
    const auto state = withProfile({{0, 0, 0}, {40, 0, 10}, {60, 0, 30}, {40, 0, 50}, {0, 0, 60}});
    state->scene.creation.revoleData = 12;
    state->scene.creation.revoleAngle = 360;
    ASSERT_TRUE(
        revolveProfile(state->store, state->sketch, {0, 0, 0}, state->scene.creation, ViewAxis::Z));
    state->store.figures[0].kind = FIGURE_SURFACE;
    expectClosedAndOutward(*exportFigure(state->store.figures[0]));
    expectClosedAndOutward(*exportFigure(state->store.figures[0], true));
}

TEST(SoundMesh, AHalfRevolveIsOpen)
{
    const auto state = withProfile({{0, 0, 0}, {40, 0, 10}, {0, 0, 60}});
    state->scene.creation.revoleData = 6;
    state->scene.creation.revoleAngle = 180;
    ASSERT_TRUE(
        revolveProfile(state->store, state->sketch, {0, 0, 0}, state->scene.creation, ViewAxis::Z));
    state->store.figures[0].kind = FIGURE_SURFACE;
    const auto e = exportFigure(state->store.figures[0]);
    EXPECT_FALSE(e->mesh.closed);
    EXPECT_EQ(censusOf(e->mesh).sameWay, 0);
    expectNormalsOnTheFacesSide(e->mesh);
}

// A slice as the slice editing leaves it: the profile, then rows of the same length.
Figure slice(const std::vector<std::vector<ModelPoint>>& rows)
{
    Figure f;
    const int r = static_cast<int>(rows[0].size());
    for (size_t row = 0; row < rows.size(); ++row) {
        for (int c = 0; c < r; ++c)
            f.setEntry(meshEntry(r, static_cast<int>(row), c), rows[row][static_cast<size_t>(c)]);
    }
    f.setMarker(r, ROW_MARK);
    const int end = meshEntry(r, static_cast<int>(rows.size()), 0);
    f.setMarker(end, END_MARK);
    f.lastIndex = static_cast<int16_t>(end + 1);
    f.kind = FIGURE_SURFACE;
    return f;
}

TEST(SoundMesh, ASliceOfAClosedProfileIsClosed)
{
    const auto square = [](int16_t d, int16_t z) {
        return std::vector<ModelPoint>{
            {d, d, z},
            {static_cast<int16_t>(40 - d), d, z},
            {static_cast<int16_t>(40 - d), static_cast<int16_t>(40 - d), z},
            {d, static_cast<int16_t>(40 - d), z},
            {d, d, z}};
    };
    const auto e = exportFigure(slice({square(0, 0), square(5, 20), square(12, 35)}));
    EXPECT_GT(e->mesh.account.inside, 0);
    expectClosedAndOutward(*e);
}

// On the base of a small cone the ring's points come in lines; the renderer's ear removal
// passes over such a corner (its triangle would have no area) while the wall uses it.
TEST(SoundMesh, ACornerInLineOnACapsEdgeIsMended)
{
    const auto state = freshState();
    state->anchorPoint = {20, 14, 30};
    state->cursorPoint = {20, 14, 0};
    ASSERT_TRUE(buildCone(*state));
    const auto e = exportFigure(state->store.figures[state->store.currentFigure]);
    EXPECT_GT(e->mesh.account.split, 0);
    expectClosedAndOutward(*e);
}

// Two triangles on the same three corners, wound against each other (as at a sphere's pole
// where two neighbouring meridian points coincide after truncation), cancel.
TEST(SoundMesh, FoldedTrianglesCancelInPairs)
{
    const auto state = freshState();
    state->anchorPoint = {0, 0, 0};
    state->cursorPoint = {6, 0, 0};  // a small ball: its rows meet near the poles
    ASSERT_TRUE(buildSphere(*state));
    const auto e = exportFigure(state->store.figures[state->store.currentFigure]);
    EXPECT_GT(e->mesh.account.folded, 0);
    expectClosedAndOutward(*e);
}

// A smooth figure's corner normals are the renderer's vertex normals, turned to the face's
// side; a flat one's are its face normals.
TEST(SoundMesh, SmoothCornersTakeTheRenderersVertexNormals)
{
    const auto state = freshState();
    state->anchorPoint = {0, 0, 0};
    state->cursorPoint = {0, 0, 50};
    ASSERT_TRUE(buildSphere(*state));
    const Figure& figure = state->store.figures[state->store.currentFigure];
    const auto smooth = exportFigure(figure, true);
    const auto flat = exportFigure(figure, false);
    VertexNormals renderer;
    const FigureCentre m = ComputeFigureCentre(figure);
    renderer.build(figurePolygons(figure), {m.x, m.y, m.z});
    ASSERT_EQ(smooth->mesh.triangles, flat->mesh.triangles);
    int differing = 0;
    for (size_t t = 0; t < smooth->mesh.triangles.size(); ++t) {
        for (size_t k = 0; k < 3; ++k) {
            const VertexNormal v =
                renderer.at(smooth->mesh.points[static_cast<size_t>(smooth->mesh.triangles[t][k])]);
            ASSERT_TRUE(v.usable);
            const Vec3 n = smooth->mesh.cornerNormals[t][k];
            EXPECT_NEAR(std::fabs(dot(n, v.unit)), 1.0, 1e-12);
            EXPECT_EQ(flat->mesh.cornerNormals[t][k], flat->mesh.faceNormals[t]);
            differing += n == flat->mesh.cornerNormals[t][k] ? 0 : 1;
        }
    }
    EXPECT_GT(differing, 0);
}

}  // namespace
}  // namespace kestrix
