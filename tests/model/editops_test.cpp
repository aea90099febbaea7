// The edit operations: move, copy, rotate, scale and move point, on single and multiple
// selections.

#include "modelling_fixture.h"

#include "model/editops.h"
#include "model/modelstate.h"

#include <cmath>
#include <random>

namespace kestrix::testing {
namespace {

// A surface of two rows of three points: entries 0-2, the row marker at 3, 4-6, the end mark
// at 7, lastIndex 8.
void putSurface(int f)
{
    // The figure is filled by hand, so the bookkeeping has to be done here as well: markers,
    // lastIndex, kind, the current figure and the figure count.
    Figure& figure = model.store.figures[f];
    const ModelPoint rows[6] = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0},
                                {0, 5, 9}, {10, 5, 9}, {20, 5, 9}};
    for (int i = 0; i < 3; ++i)
        figure.setEntry(i, rows[i]);
    figure.setMarker(3, ROW_MARK);
    for (int i = 0; i < 3; ++i)
        figure.setEntry(4 + i, rows[3 + i]);
    figure.setMarker(7, END_MARK);
    // One past the end mark, so it counts the two markers as well as the six points.
    figure.lastIndex = 8;
    figure.kind = FIGURE_SURFACE;
    model.store.currentFigure = static_cast<int16_t>(f);
    ++model.store.figureCount;
}

// Leaves singleSelect alone, so each test chooses between the current figure and the selected ones
// itself.
void setClicks(ModelPoint c0, ModelPoint c1, ModelPoint p)
{
    model.sketch.setEntry(0, c0);
    model.sketch.setEntry(1, c1);
    model.cursorPoint = p;
}

// The shift is P - C0, here (10, 0, 0), so entry 6 goes from X = 20 to 30. A marker shifted along
// with the points would no longer be recognised, and the figure would lose its rows or its end.
TEST_F(ModellingTest, MoveShiftsEveryPointAndLeavesTheMarkers)
{
    putSurface(2);
    model.store.singleSelect = 1;
    model.store.figures[2].x[8] = 1234;  // the entry after the end mark travels unchanged
    setClicks({5, 5, 5}, {}, {15, 5, 5});
    ASSERT_TRUE(moveTargets(model.store, model.sketch.entry(0), model.cursorPoint));
    const Figure& f = model.store.figures[2];
    EXPECT_EQ(f.entry(0), (ModelPoint{10, 0, 0}));
    EXPECT_EQ(f.entry(6), (ModelPoint{30, 5, 9}));
    EXPECT_EQ(f.entry(3), (ModelPoint{ROW_MARK, ROW_MARK, ROW_MARK}));
    EXPECT_EQ(f.entry(7), (ModelPoint{END_MARK, END_MARK, END_MARK}));
    EXPECT_EQ(f.x[8], 1234);
}

// With singleSelect at 0 the selected flags decide. Figure 0 is not flagged and figure 2 is
// flagged but empty, so only figure 1 moves, by 3 along Z.
TEST_F(ModellingTest, MoveActsOnSelectedFiguresInUseOnly)
{
    putProfile(0, {{1, 1, 1}, {2, 2, 2}});
    putProfile(1, {{1, 1, 1}, {2, 2, 2}});
    putProfile(2, {{1, 1, 1}, {2, 2, 2}});
    model.store.figures[1].selected = 1;
    model.store.figures[2].selected = 1;
    model.store.figures[2].kind = FIGURE_EMPTY;  // deleted, still flagged
    model.store.singleSelect = 0;
    setClicks({0, 0, 0}, {}, {0, 0, 3});
    ASSERT_TRUE(moveTargets(model.store, model.sketch.entry(0), model.cursorPoint));
    EXPECT_EQ(model.store.figures[0].entry(0), (ModelPoint{1, 1, 1}));
    EXPECT_EQ(model.store.figures[1].entry(0), (ModelPoint{1, 1, 4}));
    EXPECT_EQ(model.store.figures[2].entry(0), (ModelPoint{1, 1, 1}));
}

// There is no slot after 99, so the search has to go on from the start. The copy takes over kind,
// markers and lastIndex and is shifted by P - C0 = (-3, 4, 0), but it is not selected. The
// original stays where it was.
TEST_F(ModellingTest, CopyFromTheLastSlotGoesToTheFirstFreeOne)
{
    putSurface(99);
    model.store.figures[99].selected = 1;
    model.store.singleSelect = 0;
    // Neither the source nor the target, so the check at the end shows that copying leaves the
    // current figure alone.
    model.store.currentFigure = 42;
    setClicks({0, 0, 0}, {}, {-3, 4, 0});
    ASSERT_TRUE(copyTargets(model, model.sketch.entry(0), model.cursorPoint));
    const Figure& copy = model.store.figures[0];
    EXPECT_EQ(copy.kind, FIGURE_SURFACE);
    EXPECT_EQ(copy.lastIndex, 8);
    EXPECT_EQ(copy.selected, 0);
    EXPECT_EQ(copy.entry(0), (ModelPoint{-3, 4, 0}));
    EXPECT_EQ(copy.x[3], ROW_MARK);
    EXPECT_EQ(copy.x[7], END_MARK);
    EXPECT_EQ(model.store.figureCount, 2);
    EXPECT_EQ(model.store.currentFigure, 42);
    EXPECT_EQ(model.store.figures[99].entry(0), (ModelPoint{0, 0, 0}));
}

// With all 100 slots filled, the copy fails with exactly these two cautions in this order, and the
// figure count stays as it was.
TEST_F(ModellingTest, CopyWithoutAFreeSlotReportsCautionsMinusOneThenTwo)
{
    for (int f = 0; f < MAX_FIGURES; ++f)
        putProfile(f, {{1, 1, 1}, {2, 2, 2}});
    model.store.singleSelect = 1;
    model.store.currentFigure = 5;
    setClicks({0, 0, 0}, {}, {1, 0, 0});
    EXPECT_FALSE(copyTargets(model, model.sketch.entry(0), model.cursorPoint));
    EXPECT_EQ(recorded.events, (Events{caution(-1), caution(2)}));
    EXPECT_EQ(model.store.figureCount, 100);
}

// With a = C1 - C0 and b = P - C0, the ratio on each axis is b / a, applied about C0 to point.
struct ScaleCase {
    const char* name;
    ModelPoint c0, c1, p;
    ModelPoint point, expected;
};

void PrintTo(const ScaleCase& c, std::ostream* os)
{
    *os << "C0 " << c.c0 << " C1 " << c.c1 << " P " << c.p << ": " << c.point << " -> "
        << c.expected;
}

class Scale : public ModellingTest, public ::testing::WithParamInterface<ScaleCase> {};

// In DoubleXHalveY, X is 7 * 20 / 10 = 14, and Y is 9 * 5 / 10 = 4.5, cut to 4. An axis whose
// ratio would be 0 or undefined keeps its coordinate; otherwise the figure would collapse onto C0
// in that direction or divide by zero.
TEST_P(Scale, ScalesEachAxisByItsRatio)
{
    const ScaleCase c = GetParam();
    putProfile(0, {c.point, {0, 0, 0}});
    model.store.singleSelect = 1;
    setClicks(c.c0, c.c1, c.p);
    ASSERT_TRUE(
        scaleTargets(model.store, model.sketch.entry(0), model.sketch.entry(1), model.cursorPoint));
    EXPECT_EQ(model.store.figures[0].entry(0), c.expected);
    EXPECT_EQ(recorded.events, Events{successTune()});  // scale plays the success tune itself
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Scale,
    ::testing::Values(
        // X doubled, Y halved, Z kept because a.Z is 0.
        ScaleCase{"DoubleXHalveY", {0, 0, 0}, {10, 10, 0}, {20, 5, 0}, {7, 9, 11}, {14, 4, 11}},
        // sx is 0 (b.X is 0), sy and sz are 0 (a.Y, a.Z are 0): nothing changes.
        ScaleCase{"NoRatio", {0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {7, 9, 11}, {7, 9, 11}},
        // About C0, truncated toward zero: 2 + trunc(1.5 * -3) = 2 - 4.
        ScaleCase{"AboutC0Truncated", {2, 0, 0}, {4, 0, 0}, {5, 0, 0}, {-1, 0, 0}, {-2, 0, 0}}),
    [](const auto& param) { return std::string(param.param.name); });

// In each of these cases there is nothing to scale or turn by, so both operations must give
// caution 1 alone and leave the store unchanged.
TEST_F(ModellingTest, ScaleAndRotateRefuseEqualOrZeroReferences)
{
    putProfile(0, {{3, 4, 5}, {6, 7, 8}});
    model.store.singleSelect = 1;
    const struct {
        // For scaling, a is C1 - C0 and b is P - C0. Equal vectors would change nothing, and a
        // zero vector gives no usable ratio on any axis.
        ModelPoint c0, c1, p;
    } cases[] = {
        {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}},  // scale: a = b; rotate: d = r
        {{0, 0, 0}, {0, 0, 0}, {10, 0, 0}},   // a (r) zero
        {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}},   // b (d... P = C0) zero
    };
    for (const auto& c : cases) {
        setClicks(c.c0, c.c1, c.p);
        const StoreSnapshot before;
        // The events add up over the loop, so without clearing them the comparison with a single
        // caution would fail from the second case on.
        recorded.events.clear();
        EXPECT_FALSE(scaleTargets(model.store, model.sketch.entry(0), model.sketch.entry(1),
                                  model.cursorPoint));
        EXPECT_EQ(recorded.events, Events{caution(1)});
        EXPECT_TRUE(before.storeUnchanged());
    }
    // Rotation: C0 = P, P = C1, C0 = C1.
    const struct {
        // For rotation, r is C0 - C1 and d is P - C1. The first case has r equal to d and so no
        // turn, the second has no direction to turn to, and the third has no arm to turn.
        ModelPoint c0, c1, p;
    } turns[] = {
        {{5, 0, 0}, {0, 0, 0}, {5, 0, 0}},
        {{5, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}, {5, 0, 0}},
    };
    for (const auto& c : turns) {
        setClicks(c.c0, c.c1, c.p);
        const StoreSnapshot before;
        recorded.events.clear();
        EXPECT_FALSE(rotateTargets(model.store, model.sketch.entry(0), model.sketch.entry(1),
                                   model.cursorPoint, ViewAxis::Z));
        EXPECT_EQ(recorded.events, Events{caution(1)});
        EXPECT_TRUE(before.storeUnchanged());
    }
}

// C1 is the centre, and the angle runs from C0 to P. Here it is a quarter turn about Z, which
// takes (100, 0) to (0, 100) and leaves a point on the axis where it is.
TEST_F(ModellingTest, RotateTurnsC0OntoTheDirectionOfP)
{
    putProfile(0, {{100, 0, 0}, {100, 50, 0}, {0, 0, 40}});
    model.store.singleSelect = 1;
    setClicks({100, 0, 0}, {0, 0, 0}, {0, 100, 0});
    ASSERT_TRUE(rotateTargets(model.store, model.sketch.entry(0), model.sketch.entry(1),
                              model.cursorPoint, ViewAxis::Z));
    EXPECT_EQ(model.store.figures[0].entry(0), (ModelPoint{0, 100, 0}));
    EXPECT_EQ(model.store.figures[0].entry(2), (ModelPoint{0, 0, 40}));  // on the axis

    // One in-plane component changes sign: the exact turn, not the plane angles' (39, 105).
    putProfile(1, {{100, 50, 0}});
    setClicks({100, 50, 0}, {0, 0, 0}, {-30, 80, 0});
    ASSERT_TRUE(rotateTargets(model.store, model.sketch.entry(0), model.sketch.entry(1),
                              model.cursorPoint, ViewAxis::Z));
    // C0 is sqrt(12500) = 111.8 from C1, and P lies 85.4 away. The result keeps the length of C0
    // in the direction of P: -30 * 111.8 / 85.4 = -39.3 and 80 * 111.8 / 85.4 = 104.7, rounded to
    // -39 and 105.
    EXPECT_EQ(model.store.figures[1].entry(0), (ModelPoint{-39, 105, 0}));
}

// Seeded rotations in each view's plane about that view's axis, and opposite ones: C0 lands on
// the line from C1 toward P within one unit.
TEST_F(ModellingTest, RotateLandsC0OnTheLineTowardP)
{
    // A fixed seed makes every run use the same points, and the failure messages print it.
    const unsigned seed = 977;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> coordinate(-3000, 3000);
    // Indexed by plane: 0 is XY turned about Z, 1 is XZ about Y, 2 is YZ about X. The order must
    // match the one in inPlane.
    const ViewAxis axes[3] = {ViewAxis::Z, ViewAxis::Y, ViewAxis::X};
    for (int plane = 0; plane < 3; ++plane) {
        for (int k = 0; k < 60; ++k) {
            // Points in the plane of the view (the coordinate it does not show is shared).
            auto inPlane = [&](int16_t fixed) {
                const int16_t u = static_cast<int16_t>(coordinate(random));
                const int16_t v = static_cast<int16_t>(coordinate(random));
                return plane == 0   ? ModelPoint{u, v, fixed}
                       : plane == 1 ? ModelPoint{u, fixed, v}
                                    : ModelPoint{fixed, u, v};
            };
            // All three points share the value 17 in the hidden coordinate, so r and d lie in the
            // plane of the view and the turn is about the view's own axis.
            const ModelPoint c1 = inPlane(17);
            const ModelPoint c0 = inPlane(17);
            ModelPoint p = inPlane(17);
            // P is C0 mirrored through C1. Here r and d are on one line and their cross product is
            // zero, so they give no axis, and the view's axis has to be used. The largest
            // coordinate is 3 * 3000 = 9000, which still fits in 16 bits.
            if (k % 4 == 0)  // exactly opposite
                p = {static_cast<int16_t>(2 * c1.x - c0.x), static_cast<int16_t>(2 * c1.y - c0.y),
                     static_cast<int16_t>(2 * c1.z - c0.z)};
            // rotateTargets refuses these combinations, so they would fail the assertion below
            // without saying anything about the turn.
            if (c0 == c1 || p == c1 || c0 == p)
                continue;
            putProfile(0, {c0});
            model.store.singleSelect = 1;
            setClicks(c0, c1, p);
            ASSERT_TRUE(rotateTargets(model.store, model.sketch.entry(0), model.sketch.entry(1),
                                      model.cursorPoint, axes[plane]))
                << "seed " << seed;
            const ModelPoint q = model.store.figures[0].entry(0);
            // r is the length of C0's arm and d that of P's, so the expected place is C1 + (P -
            // C1) * r / d. With C1 at the origin, C0 = (3, 4) and P = (0, 10), r is 5, d is 10,
            // and C0 lands on (0, 5). The tolerance of 1 covers rounding to whole units.
            const double r =
                std::hypot(double(c0.x - c1.x), double(c0.y - c1.y), double(c0.z - c1.z));
            const double d = std::hypot(double(p.x - c1.x), double(p.y - c1.y), double(p.z - c1.z));
            EXPECT_NEAR(q.x, c1.x + (p.x - c1.x) * r / d, 1.0) << "seed " << seed << " case " << k;
            EXPECT_NEAR(q.y, c1.y + (p.y - c1.y) * r / d, 1.0) << "seed " << seed << " case " << k;
            EXPECT_NEAR(q.z, c1.z + (p.z - c1.z) * r / d, 1.0) << "seed " << seed << " case " << k;
        }
    }
}

// A half turn reverses the two coordinates of the view's plane and keeps the third. About Z, (10,
// 3, 7) becomes (-10, -3, 7). The second turn starts from that result, not from the original
// points, and about Y it gives (10, -3, -7).
TEST_F(ModellingTest, OppositeRotationTurnsAboutTheViewsAxis)
{
    // r along X in the top view: the half turn about Z through C1 keeps Z.
    putProfile(0, {{10, 0, 0}, {0, 0, 25}, {10, 3, 7}});
    model.store.singleSelect = 1;
    setClicks({10, 0, 0}, {0, 0, 0}, {-10, 0, 0});
    ASSERT_TRUE(rotateTargets(model.store, model.sketch.entry(0), model.sketch.entry(1),
                              model.cursorPoint, ViewAxis::Z));
    EXPECT_EQ(model.store.figures[0].entry(0), (ModelPoint{-10, 0, 0}));
    EXPECT_EQ(model.store.figures[0].entry(2), (ModelPoint{-10, -3, 7}));
    // The same in the front view: about Y, so Y is kept and Z turns over.
    setClicks({-10, 0, 0}, {0, 0, 0}, {10, 0, 0});
    ASSERT_TRUE(rotateTargets(model.store, model.sketch.entry(0), model.sketch.entry(1),
                              model.cursorPoint, ViewAxis::Y));
    EXPECT_EQ(model.store.figures[0].entry(2), (ModelPoint{10, -3, -7}));
}

// ---- Move point ----

TEST_F(ModellingTest, MovingTheFirstPointOfAClosedProfileMovesItsLastToo)
{
    // The profile counts as closed because its last point equals its first. If only entry 0 moved,
    // the outline would come open, so entry 3 has to follow it, while the end mark at 4 stays.
    putProfile(0, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}});
    model.pointIndex = 0;
    model.cursorPoint = {-5, -5, 3};
    ASSERT_TRUE(movePoint(model.store, model.pointIndex, model.cursorPoint));
    EXPECT_EQ(model.store.figures[0].entry(0), model.cursorPoint);
    EXPECT_EQ(model.store.figures[0].entry(3), model.cursorPoint);
    EXPECT_EQ(model.store.figures[0].entry(1), (ModelPoint{10, 0, 0}));
    EXPECT_EQ(model.store.figures[0].x[4], END_MARK);
}

// An empty profile has its end mark at index 0, so pointIndex names the marker. Overwriting it
// would leave the figure without an end, so the move returns false and writes nothing.
TEST_F(ModellingTest, MovePointNeverMovesAMarker)
{
    putProfile(0, {});  // only the end mark
    model.pointIndex = 0;
    model.cursorPoint = {1, 2, 3};
    EXPECT_FALSE(movePoint(model.store, model.pointIndex, model.cursorPoint));
    EXPECT_EQ(model.store.figures[0].x[0], END_MARK);
}

// One button press on one of three figures. When surface is set, closed is not looked at.
struct StepCase {
    const char* name;
    bool surface;
    bool closed;
    int16_t from;
    PointStep step;
    int16_t expected;
};

void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << (c.surface  ? "surface"
            : c.closed ? "closed profile"
                       : "open profile")
        << ", step " << static_cast<int>(c.step) << " from " << c.from << ": " << c.expected;
}

class StepPoint : public ModellingTest, public ::testing::WithParamInterface<StepCase> {};

// Each profile here has points 0 to 4. The closed one repeats its first point at 4, and stepping
// back from 0 still goes to 4, although both lie at the same place. The surface has points 0 to 2
// and 4 to 6, so a step from 2 goes on to 4 and a step back from 4 goes to 2; index 3 is never
// returned.
TEST_P(StepPoint, WrapsAtTheEndsAndStepsOverTheRowMarker)
{
    const StepCase c = GetParam();
    if (c.surface)
        putSurface(0);
    else if (c.closed)
        putProfile(0, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {0, 0, 0}});
    else
        putProfile(0, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    EXPECT_EQ(stepPointIndex(model.store.figures[0], c.from, c.step), c.expected);
}

// Up in the names is PointStep::Back and Down is PointStep::Forward. On the surface, stepping back
// from 0 gives 6, the last point before the end mark at 7, and stepping forward from 6 returns to
// 0.
INSTANTIATE_TEST_SUITE_P(
    Buttons, StepPoint,
    ::testing::Values(StepCase{"UpFromFirstOfOpenProfile", false, false, 0, PointStep::Back, 4},
                      StepCase{"UpFromFirstOfClosedProfile", false, true, 0, PointStep::Back, 4},
                      StepCase{"DownFromLastWraps", false, false, 4, PointStep::Forward, 0},
                      StepCase{"DownSteps", false, false, 1, PointStep::Forward, 2},
                      StepCase{"NoStepStays", false, false, 2, PointStep::None, 2},
                      StepCase{"UpFromFirstOfSurface", true, false, 0, PointStep::Back, 6},
                      StepCase{"DownOverRowMarker", true, false, 2, PointStep::Forward, 4},
                      StepCase{"UpOverRowMarker", true, false, 4, PointStep::Back, 2},
                      StepCase{"DownFromLastOfSurface", true, false, 6, PointStep::Forward, 0}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kestrix::testing
