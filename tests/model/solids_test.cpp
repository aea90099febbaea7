// The ready-made solids: their layouts, the numbers of the sphere, their size and direction
// for every direction two clicks in one view can give, and their effects on the store and what
// they report.

#include "modelling_fixture.h"
#include "solidcases.h"

#include "model/modelstate.h"
#include "model/solids.h"

#include <cmath>
#include <ostream>
#include <set>
#include <tuple>

namespace kestrix::testing {
namespace {

bool build(Solid solid)
{
    // Each builder reads the anchor and the cursor from the shared model, so a test must set both
    // before it calls build.
    switch (solid) {
        case Solid::Sphere:
            return buildSphere(model);
        case Solid::Cone:
            return buildCone(model);
        case Solid::Cylinder:
            return buildCylinder(model);
        case Solid::Tetrahedron:
            return buildTetrahedron(model);
        case Solid::Hexahedron:
            return buildHexahedron(model);
        case Solid::Octahedron:
            return buildOctahedron(model);
        case Solid::Dodecahedron:
            return buildDodecahedron(model);
        case Solid::Icosahedron:
            return buildIcosahedron(model);
    }
    return false;
}

// ---- Layouts ----

struct Layout {
    Solid solid;
    // The index of the row mark is also the number of points in the first row, as entries count
    // from 0.
    int rowMark;
    int endMark;
    // One past the end mark, so a loop up to lastIndex still meets that mark and has to skip it.
    int lastIndex;
};

void PrintTo(const Layout& c, std::ostream* os)
{
    *os << nameOf(c.solid) << ": row mark " << c.rowMark << ", end mark " << c.endMark
        << ", lastIndex " << c.lastIndex;
}

class SolidLayout : public ModellingTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(SolidLayout, MarkersAndLastIndex)
{
    const Layout layout = GetParam();
    model.anchorPoint = {10, 20, 30};
    model.cursorPoint = {10, 90, 30};
    ASSERT_TRUE(build(layout.solid));
    const Figure& figure = model.store.figures[0];
    EXPECT_EQ(findMarker(figure, ROW_MARK), layout.rowMark);
    EXPECT_EQ(findMarker(figure, END_MARK), layout.endMark);
    EXPECT_EQ(figure.lastIndex, layout.lastIndex);
    EXPECT_EQ(figure.kind, FIGURE_SURFACE);
    // A marker holds its value in all three coordinates.
    EXPECT_EQ(figure.entry(layout.rowMark), (ModelPoint{ROW_MARK, ROW_MARK, ROW_MARK}));
    EXPECT_EQ(figure.entry(layout.endMark), (ModelPoint{END_MARK, END_MARK, END_MARK}));
}

// The end mark follows from the rows: the sphere has 14 points, a mark and 24 rows of 14, so 14 +
// 1 + 336 = 351. The octahedron has 3 + 1 + 4 * 3 = 16, the dodecahedron and icosahedron 11 + 1 +
// 3 * 11 = 45.
INSTANTIATE_TEST_SUITE_P(
    All, SolidLayout,
    ::testing::Values(Layout{Solid::Sphere, 14, 351, 352}, Layout{Solid::Cone, 33, 67, 68},
                      Layout{Solid::Cylinder, 33, 67, 68}, Layout{Solid::Tetrahedron, 4, 9, 10},
                      Layout{Solid::Hexahedron, 5, 11, 12}, Layout{Solid::Octahedron, 3, 16, 17},
                      Layout{Solid::Dodecahedron, 11, 45, 46},
                      Layout{Solid::Icosahedron, 11, 45, 46}),
    [](const auto& param) { return std::string(nameOf(param.param.solid)); });

TEST_F(ModellingTest, SphereEntriesMeridianByMeridian)
{
    model.anchorPoint = {0, 0, 0};
    model.cursorPoint = {100, 0, 0};
    ASSERT_TRUE(buildSphere(model));
    const Figure& f = model.store.figures[0];
    EXPECT_EQ(f.entry(0), (ModelPoint{0, 0, -100}));
    // Thirteen steps of about 13.85 degrees lead from pole to pole. One step gives 100 * sin =
    // 23.9 and 100 * cos = 97.1, both truncated.
    EXPECT_EQ(f.entry(1), (ModelPoint{23, 0, -97}));
    EXPECT_EQ(f.entry(6), (ModelPoint{99, 0, -12}));
    EXPECT_EQ(f.entry(13), (ModelPoint{0, 0, 100}));
    EXPECT_EQ(f.x[14], ROW_MARK);
    // The second point of the next meridian, which starts at 15 after the mark. The truncated 23
    // is what turns by 15 degrees: 22.2 and -5.95 become 22 and -5, while an untruncated 23.9
    // would give 23 and -6.
    EXPECT_EQ(f.entry(16), (ModelPoint{22, -5, -97}));
    EXPECT_EQ(f.x[351], END_MARK);
    // The last row lies on the first.
    for (int j = 0; j < 14; ++j)
        EXPECT_EQ(f.entry(14 * 24 + j + 1), f.entry(j)) << "meridian point " << j;
}

TEST_F(ModellingTest, CylinderAndConeRepeatTheirRingStarts)
{
    model.anchorPoint = {0, 0, 0};
    model.cursorPoint = {0, 0, -150};
    ASSERT_TRUE(buildCylinder(model));
    const Figure& cylinder = model.store.figures[0];
    EXPECT_EQ(cylinder.lastIndex, 68);
    // Each ring has 32 steps but 33 entries, the last repeating the first to close it: 0 to 32,
    // then 34 to 66 after the mark.
    EXPECT_EQ(cylinder.entry(32), cylinder.entry(0));
    EXPECT_EQ(cylinder.entry(66), cylinder.entry(34));
    // Without this, a ring shrunk to a single point would also pass the two checks above.
    EXPECT_NE(cylinder.entry(1), cylinder.entry(0));

    ASSERT_TRUE(buildCone(model));
    // The cylinder took slot 0, so the cone built after it lands in slot 1.
    const Figure& cone = model.store.figures[1];
    // The apex is stored 33 times so that its row has as many entries as the ring it is joined to.
    for (int i = 0; i <= 32; ++i)
        EXPECT_EQ(cone.entry(i), model.anchorPoint) << "apex copy " << i;
    EXPECT_EQ(cone.x[33], ROW_MARK);
    EXPECT_EQ(cone.entry(66), cone.entry(34));
}

// ---- Size and direction ----

struct Shape {
    double axial;   // distance from the anchor along the direction to the cursor
    double radial;  // distance from that axis
};

// Where entry i of the solid lies in its own frame, for a distance len from the anchor to
// the cursor; false for marker entries.
bool expectedShape(Solid solid, int i, double len, Shape& shape)
{
    const int n = 32;
    switch (solid) {
        // The sphere has no axis to measure from; the orientation test checks its distance from
        // the anchor and never asks for a shape.
        case Solid::Sphere:
            return false;
        case Solid::Cone:
        case Solid::Cylinder: {
            // A sixth of the length: 20 for a length of 120. The cone has its tip at the anchor
            // and this radius at the cursor.
            const double radius = len / 3.0 * 0.5;
            if (i <= n)
                shape = {0.0, solid == Solid::Cone ? 0.0 : radius};
            else if (i >= n + 2 && i <= 2 * n + 2)
                shape = {len, radius};
            else
                return false;
            return true;
        }
        case Solid::Tetrahedron: {
            // For a length of 120 the radius is 103.9 and the base lies sqrt(3) times that, 180,
            // from the apex at the anchor.
            const double radius = 0.5 * len * std::sqrt(3.0);
            if (i <= 3)
                shape = {0.0, 0.0};
            else if (i >= 5 && i <= 8)
                shape = {std::sqrt(3.0) * radius, radius};
            else
                return false;
            return true;
        }
        case Solid::Hexahedron:
            // The anchor is the middle of one face and the cursor the centre of the solid. Faces 2
            // * len apart have corners sqrt(2) * len from the axis; the fifth entry of each row
            // closes its square.
            if (i <= 4)
                shape = {0.0, std::sqrt(2.0) * len};
            else if (i >= 6 && i <= 10)
                shape = {2.0 * len, std::sqrt(2.0) * len};
            else
                return false;
            return true;
        case Solid::Octahedron: {
            if (i == 3 || i >= 16)
                return false;
            // Entry 3 is the row mark, so later entries shift by one: 4 gives 0, 5 gives 1 and 15
            // gives 2. Each row runs from the anchor over a middle vertex to the far tip.
            const int j = i < 3 ? i : (i - 1) % 3;
            const Shape row[3] = {{0.0, 0.0}, {len, len}, {2.0 * len, 0.0}};
            shape = row[j];
            return true;
        }
        case Solid::Dodecahedron: {
            const double side = 0.898069151324652 * len;
            // The radius of a regular pentagon with this side, from the chord over a fifth of a
            // turn. For a length of 120 the side is 107.8 and rho 91.7.
            const double rho = side / std::sqrt(2.0 * (1.0 - std::cos(1.25663706144)));
            const double r2 = 1.4013 * side;
            const double tilt = 0.20943951024;
            // The rows run from the far face back to the one at the anchor. The two between lie on
            // either side of the cursor, at 120 + 31.4 and 120 - 31.4 for a length of 120.
            if (i <= 10)
                shape = {2.0 * len, rho};
            else if (i >= 12 && i <= 22)
                shape = {len + r2 * std::sin(tilt), r2 * std::cos(tilt)};
            else if (i >= 23 && i <= 33)
                shape = {len - r2 * std::sin(tilt), r2 * std::cos(tilt)};
            else if (i >= 34 && i <= 44)
                shape = {0.0, rho};
            else
                return false;
            return true;
        }
        case Solid::Icosahedron: {
            // The rings lie half a length before and behind the cursor, so with this radius each
            // of their vertices is exactly len from it: 0.25 + 0.75 = 1. The tips are as far away,
            // and their rows repeat one point.
            const double ring = len * std::cos(0.5235987756);
            if (i <= 10)
                shape = {2.0 * len, 0.0};
            else if (i >= 12 && i <= 22)
                shape = {1.5 * len, ring};
            else if (i >= 23 && i <= 33)
                shape = {0.5 * len, ring};
            else if (i >= 34 && i <= 44)
                shape = {0.0, 0.0};
            else
                return false;
            return true;
        }
    }
    return false;
}

// Distinct vertices and, for the regular ones, the edge length (the least distance).
struct Regularity {
    size_t vertices;
    double edgeOverLen;  // 0 when not checked
};

Regularity regularityOf(Solid solid)
{
    switch (solid) {
        case Solid::Tetrahedron:
            return {4, 0.0};
        case Solid::Hexahedron:
            return {8, 2.0};
        case Solid::Octahedron:
            return {6, std::sqrt(2.0)};
        case Solid::Dodecahedron:
            return {20, 0.0};
        case Solid::Icosahedron:
            return {12, 0.0};
        // No vertex count for the sphere, cone and cylinder; the 0 makes the caller skip the
        // check.
        default:
            return {0, 0.0};
    }
}

// How far the integers may move a vertex: rounding the result (sqrt(3) / 2), and for rows
// turned about the axis each truncation on the way (up to 1 per coordinate).
double toleranceFor(Solid solid)
{
    // Half a unit in each of three coordinates makes 0.87, a whole unit 1.73. The results are 3.46
    // for the sphere, 4.33 for the octahedron and 6.06 for the dodecahedron and icosahedron.
    const double rounding = std::sqrt(3.0) / 2.0;
    const double truncation = std::sqrt(3.0);
    switch (solid) {
        case Solid::Sphere:
            return 2.0 * truncation;
        case Solid::Octahedron:
            return 2.0 * truncation + rounding;
        case Solid::Dodecahedron:
        case Solid::Icosahedron:
            return 3.0 * truncation + rounding;
        default:
            return rounding;
    }
}

using OrientationCase = std::tuple<Solid, Direction>;

class SolidOrientation : public ModellingTest,
                         public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(SolidOrientation, HasItsSizeAndPointsFromTheAnchorToTheCursor)
{
    const auto [solid, direction] = GetParam();
    // Away from the origin, so that a solid placed without regard to its anchor fails.
    const ModelPoint anchor{37, -22, 15};
    model.anchorPoint = anchor;
    model.cursorPoint = {static_cast<int16_t>(anchor.x + direction.dx),
                         static_cast<int16_t>(anchor.y + direction.dy),
                         static_cast<int16_t>(anchor.z + direction.dz)};
    ASSERT_TRUE(build(solid));
    const Figure& figure = model.store.figures[0];
    const double len =
        std::sqrt(double(direction.dx) * direction.dx + double(direction.dy) * direction.dy +
                  double(direction.dz) * direction.dz);
    const double ux = direction.dx / len;
    const double uy = direction.dy / len;
    const double uz = direction.dz / len;
    const double tolerance = toleranceFor(solid);

    std::set<std::tuple<int, int, int>> vertices;
    for (int i = 0; i < figure.lastIndex; ++i) {
        // Marks hold no position and would spoil the measurements and the set of vertices.
        if (figure.x[i] == ROW_MARK || figure.x[i] == END_MARK)
            continue;
        const ModelPoint p = figure.entry(i);
        // The set merges entries at equal integers, so a vertex stored again to close a row has to
        // land on exactly the same point to keep the count right.
        vertices.insert({p.x, p.y, p.z});
        const double vx = p.x - anchor.x;
        const double vy = p.y - anchor.y;
        const double vz = p.z - anchor.z;
        if (solid == Solid::Sphere) {
            EXPECT_NEAR(std::sqrt(vx * vx + vy * vy + vz * vz), len, tolerance) << "entry " << i;
            continue;
        }
        Shape shape;
        // A false here means an entry that is not a mark sits where the layout expects one.
        ASSERT_TRUE(expectedShape(solid, i, len, shape)) << "entry " << i;
        // The dot product with the unit direction is the part along the axis; what remains after
        // taking it away is the distance from the axis. Toward PlusX, a far hexahedron corner has
        // 240 along and 169.7 across.
        const double axial = vx * ux + vy * uy + vz * uz;
        const double rx = vx - axial * ux;
        const double ry = vy - axial * uy;
        const double rz = vz - axial * uz;
        EXPECT_NEAR(axial, shape.axial, tolerance) << "entry " << i;
        EXPECT_NEAR(std::sqrt(rx * rx + ry * ry + rz * rz), shape.radial, tolerance)
            << "entry " << i;
    }

    const Regularity regular = regularityOf(solid);
    // Axial and radial distances say nothing about the angle around the axis. The vertex count and
    // the shortest edge catch vertices that coincide or are unevenly spread.
    if (regular.vertices != 0) {
        EXPECT_EQ(vertices.size(), regular.vertices);
    }
    if (regular.edgeOverLen != 0.0) {
        // Larger than any distance between two points with 16-bit coordinates, so the first pair
        // replaces it.
        double shortest = 1e9;
        for (auto a = vertices.begin(); a != vertices.end(); ++a) {
            for (auto b = std::next(a); b != vertices.end(); ++b) {
                const double ex = std::get<0>(*a) - std::get<0>(*b);
                const double ey = std::get<1>(*a) - std::get<1>(*b);
                const double ez = std::get<2>(*a) - std::get<2>(*b);
                shortest = std::min(shortest, std::sqrt(ex * ex + ey * ey + ez * ez));
            }
        }
        EXPECT_NEAR(shortest, regular.edgeOverLen * len, tolerance);
    }
}

// Eight solids by 24 directions make 192 cases.
INSTANTIATE_TEST_SUITE_P(EveryViewPlane, SolidOrientation,
                         ::testing::Combine(::testing::ValuesIn(kAllSolids),
                                            ::testing::ValuesIn(kDirections)),
                         [](const auto& param) {
                             // Test names must be unique and hold only letters, digits and
                             // underscores, for example Cone_Top30.
                             return std::string(nameOf(std::get<0>(param.param))) + "_" +
                                    std::get<1>(param.param).name;
                         });

// ---- Effects on the store ----

TEST_F(ModellingTest, SolidGoesToTheNextFreeSlotAndBecomesCurrent)
{
    // Slots 0 to 2 stay empty, yet the solid is expected in 4: it goes after the last figure, not
    // into a gap. figureCount therefore counts the figures, 2, and not the slots passed.
    putProfile(3, {{0, 0, 0}, {5, 5, 5}});
    // Cleared first, so that the 1 expected below can only come from the build.
    model.store.singleSelect = 0;
    model.anchorPoint = {1, 2, 3};
    model.cursorPoint = {1, 2, 50};
    ASSERT_TRUE(buildHexahedron(model));
    EXPECT_EQ(model.store.currentFigure, 4);
    EXPECT_EQ(model.store.figures[4].kind, FIGURE_SURFACE);
    EXPECT_EQ(model.store.singleSelect, 1);
    EXPECT_EQ(model.store.figureCount, 2);
    // The success tune, and no caution.
    EXPECT_EQ(recorded.events, Events{successTune()});
}

TEST_F(ModellingTest, SolidOnItsAnchorIsRefusedWithCautionOne)
{
    putProfile(0, {{0, 0, 0}, {5, 5, 5}});
    model.anchorPoint = {7, 7, 7};
    model.cursorPoint = {7, 7, 7};
    for (Solid solid : kAllSolids) {
        // Taken anew for each solid, so that a failure is reported under the solid that caused it;
        // the events are cleared for the same reason.
        const StoreSnapshot before;
        recorded.events.clear();
        EXPECT_FALSE(build(solid)) << nameOf(solid);
        EXPECT_TRUE(before.storeUnchanged()) << nameOf(solid);
        EXPECT_EQ(recorded.events, Events{caution(1)}) << nameOf(solid);
    }
}

TEST_F(ModellingTest, HundredthSolidReportsCautionTwoAndAFullStoreCautionMinusOne)
{
    // Slots 0 to 98 are filled, which leaves 99 as the last one for the octahedron.
    for (int f = 0; f < 99; ++f)
        putProfile(f, {{0, 0, 0}, {1, 1, 1}});
    model.anchorPoint = {0, 0, 0};
    model.cursorPoint = {0, 40, 0};
    ASSERT_TRUE(buildOctahedron(model));
    EXPECT_EQ(model.store.currentFigure, 99);
    EXPECT_EQ(model.store.figureCount, 100);
    // The order counts: the solid is built and reported as a success before the caution that
    // follows it.
    EXPECT_EQ(recorded.events, (Events{successTune(), caution(2)}));

    recorded.events.clear();
    // Any value but 0 would do: the refusal on a full store must also reset the mode, and move the
    // current figure from 99 back to 0.
    model.EditMode = 0x4002;
    EXPECT_FALSE(buildCone(model));
    EXPECT_EQ(recorded.events, Events{caution(-1)});
    EXPECT_EQ(model.store.figureCount, 100);
    EXPECT_EQ(model.EditMode, 0);
    EXPECT_EQ(model.store.currentFigure, 0);
}

}  // namespace
}  // namespace kestrix::testing
