// The spline and sweep generators and the removal of repeated curve points.

#include "modelling_fixture.h"

#include "model/modelstate.h"
#include "model/spline.h"

namespace kestrix::testing {
namespace {

// Puts clicked points into entries 0 ... n-1 of figure 0, as the spline commit does.
void clickSpline(const std::vector<ModelPoint>& points)
{
    for (size_t i = 0; i < points.size(); ++i)
        model.store.figures[0].setEntry(static_cast<int>(i), points[i]);
    model.sketch.sketchCount = static_cast<int16_t>(points.size());
    model.store.currentFigure = 0;
}

TEST_F(ModellingTest, OpenSplineOfFourPointsHasTwentyTwoPointsWithAccumulatedT)
{
    // One step of t is 1/10. Adding 0.1 ten times ends just below 1, so a segment gets 11 points,
    // t = 0 included, and four control points make 4 - 2 = 2 segments: 22 points.
    model.scene.creation.splineData = 10;
    clickSpline({{0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    ASSERT_TRUE(buildOpenSpline(model.store, model.sketch, model.scene.creation));
    EXPECT_EQ(model.sketch.sketchCount, 22);
    const Figure& f = model.store.figures[0];
    // Point 10 is taken at t = 0.9999999999999999, just short of the midpoint of Q1 and Q2;
    // point 11 at t = 0 of the next segment, on it.
    EXPECT_EQ(f.x[10], 4);
    EXPECT_EQ(f.x[11], 5);
    EXPECT_EQ(f.x[0], 0);    // the midpoint of Q0 and Q1, not Q0
    EXPECT_EQ(f.x[21], 15);  // the midpoint of Q2 and Q3
}

TEST_F(ModellingTest, OpenSplineWeightsAndTruncation)
{
    // A step of 0.5 is exact in binary, so the single segment has t = 0, 0.5 and 1. In the middle
    // the weights are 0.125, 0.75 and 0.125: 0 + 7.5 + 2.5 = 10.
    model.scene.creation.splineData = 2;
    clickSpline({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    ASSERT_TRUE(buildOpenSpline(model.store, model.sketch, model.scene.creation));
    ASSERT_EQ(model.sketch.sketchCount, 3);
    EXPECT_EQ(model.store.figures[0].x[0], 5);
    EXPECT_EQ(model.store.figures[0].x[1], 10);
    EXPECT_EQ(model.store.figures[0].x[2], 15);

    // At t = 0.1 the weights are 0.405, 0.59, 0.005: -2.7 is stored as -2, 2.7 as 2.
    model.scene.creation.splineData = 10;
    // The sum is -2 * 0.405 - 3 * 0.59 - 24 * 0.005 = -2.7, and y mirrors it. Rounding to the
    // nearest would give -3 and 3, rounding down -3 and 2; cutting towards zero gives -2 and 2.
    clickSpline({{-2, 2, 0}, {-3, 3, 0}, {-24, 24, 0}});
    ASSERT_TRUE(buildOpenSpline(model.store, model.sketch, model.scene.creation));
    EXPECT_EQ(model.store.figures[0].x[1], -2);
    EXPECT_EQ(model.store.figures[0].y[1], 2);
}

TEST_F(ModellingTest, OpenSplineOfTwoPointsHasNoPoints)
{
    // A segment takes three control points, so two make none. That is still a success: the build
    // returns true and the count drops to 0.
    clickSpline({{0, 0, 0}, {10, 0, 0}});
    ASSERT_TRUE(buildOpenSpline(model.store, model.sketch, model.scene.creation));
    EXPECT_EQ(model.sketch.sketchCount, 0);
}

TEST_F(ModellingTest, ClosedSplinesEndWhereTheyStart)
{
    model.scene.creation.splineData = 10;
    // The start clicked again: entry 1 appended, 5 control points, 3 segments.
    clickSpline({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 0, 0}});
    ASSERT_TRUE(buildClosedSpline(model.store, model.sketch, model.scene.creation));
    EXPECT_EQ(model.sketch.sketchCount, 33);
    // The last t falls just short of 1, so if it were not forced, the last point could be cut to a
    // neighbouring value and leave a gap at the seam.
    EXPECT_EQ(model.store.figures[0].entry(32), model.store.figures[0].entry(0));

    // Three distinct points: entries 0 and 1 appended.
    clickSpline({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    ASSERT_TRUE(buildClosedSpline(model.store, model.sketch, model.scene.creation));
    EXPECT_EQ(model.sketch.sketchCount, 33);
    EXPECT_EQ(model.store.figures[0].entry(32), model.store.figures[0].entry(0));
    // The curve starts midway between entries 0 and 1, (0 + 100) / 2 = 50. Appending both lets the
    // last segment end at that same midpoint.
    EXPECT_EQ(model.store.figures[0].entry(0), (ModelPoint{50, 0, 0}));

    // Too few control points for a segment: no curve and no forced last point.
    clickSpline({{7, 7, 7}});
    ASSERT_TRUE(buildClosedSpline(model.store, model.sketch, model.scene.creation));
    EXPECT_EQ(model.sketch.sketchCount, 0);
}

struct SweepCase {
    int steps;
    int distance;
    std::vector<int> offsets;
};

void PrintTo(const SweepCase& c, std::ostream* os)
{
    *os << c.steps << " steps over " << c.distance << ": offsets";
    for (int offset : c.offsets)
        *os << " " << offset;
}

class Sweep : public ModellingTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(Sweep, RowsAtTheTruncatedAccumulatedOffsets)
{
    const SweepCase c = GetParam();
    putProfile(0, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    for (int i = 0; i <= 3; ++i)
        model.sketch.setEntry(i, model.store.figures[0].entry(i));
    model.scene.creation.sweepData = static_cast<int16_t>(c.steps);
    // The sweep runs from the profile's first point (1, 2, 3) to the cursor. Only x differs, so y
    // must come out unchanged in each row.
    model.cursorPoint = {static_cast<int16_t>(1 + c.distance), 2, 3};
    ASSERT_TRUE(sweepProfile(model.store, model.sketch, model.cursorPoint, model.scene.creation));
    const Figure& f = model.store.figures[0];
    const int rows = c.steps + 1;
    EXPECT_EQ(f.x[3], ROW_MARK);
    // A row mark follows the first row; the later rows follow on directly. Two steps make 3 rows:
    // entries 0 to 2, the mark at 3, rows from 4 and 7, the end mark at 10 and lastIndex 11.
    EXPECT_EQ(f.x[rows * 3 + 1], END_MARK);
    EXPECT_EQ(f.lastIndex, rows * 3 + 2);
    EXPECT_EQ(f.entry(0), (ModelPoint{1, 2, 3}));
    for (int r = 1; r < rows; ++r) {
        for (int j = 0; j < 3; ++j) {
            const ModelPoint p = f.entry(r * 3 + j + 1);
            EXPECT_EQ(p.x, 1 + 3 * j + c.offsets[static_cast<size_t>(r - 1)]) << "row " << r;
            EXPECT_EQ(p.y, 2 + 3 * j) << "row " << r;
        }
    }
    EXPECT_EQ(recorded.events, Events{defaultBeep()});  // the profile's end mark was found
}

// 10 over 3 steps accumulates to 3.33, 6.67 and 10, cut to 3, 6 and 10. The negative case tells
// cutting towards zero from rounding down, which would give -4 and -7.
INSTANTIATE_TEST_SUITE_P(Offsets, Sweep,
                         ::testing::Values(SweepCase{2, 10, {5, 10}}, SweepCase{3, 10, {3, 6, 10}},
                                           SweepCase{3, -10, {-3, -6, -10}}),
                         [](const auto& param) {
                             // A test name may hold letters, digits and underscores but no minus,
                             // so the sign becomes a word. Without it the two cases of 3 steps
                             // would share a name.
                             const SweepCase& c = param.param;
                             return "Steps" + std::to_string(c.steps) + "Over" +
                                    (c.distance < 0 ? "Minus" : "") +
                                    std::to_string(std::abs(c.distance));
                         });

struct RepeatCase {
    std::vector<int> xs;
    std::vector<int> expected;
};

void PrintTo(const RepeatCase& c, std::ostream* os)
{
    for (int x : c.xs)
        *os << x << " ";
    *os << "->";
    for (int x : c.expected)
        *os << " " << x;
}

class RemoveRepeated : public ModellingTest, public ::testing::WithParamInterface<RepeatCase> {};

// A point that has taken in its copy is not joined again: in 1 1 1 the first pair becomes one
// point and the third copy stays, giving 1 1.
TEST_P(RemoveRepeated, JoinsConsecutiveCopiesOncePerPair)
{
    const RepeatCase c = GetParam();
    Figure& f = model.store.figures[4];
    for (size_t i = 0; i < c.xs.size(); ++i)
        f.setEntry(static_cast<int>(i), {static_cast<int16_t>(c.xs[i]), 0, 0});
    // What lies after the written points is not compared.
    f.setEntry(static_cast<int>(c.xs.size()), {static_cast<int16_t>(c.xs.back()), 0, 0});
    // The extra copy of the last point sits at index sketchCount, so a comparison that ran one
    // entry too far would join it and shorten the result.
    model.sketch.sketchCount = static_cast<int16_t>(c.xs.size());
    removeRepeatedPoints(model.store, model.sketch, 4);
    ASSERT_EQ(model.sketch.sketchCount, static_cast<int16_t>(c.expected.size()));
    for (size_t i = 0; i < c.expected.size(); ++i)
        EXPECT_EQ(f.x[i], c.expected[i]) << "entry " << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoveRepeated,
                         ::testing::Values(RepeatCase{{1, 1, 2, 2, 3}, {1, 2, 3}},
                                           RepeatCase{{1, 1, 1}, {1, 1}},
                                           RepeatCase{{1, 2, 3}, {1, 2, 3}}, RepeatCase{{5}, {5}}),
                         [](const auto& param) {
                             // The digits are run together, so the values must not be negative and
                             // two cases must not read the same: 1, 12 and 11, 2 would collide.
                             std::string name = "X";
                             for (int x : param.param.xs)
                                 name += std::to_string(x);
                             return name;
                         });

}  // namespace
}  // namespace kestrix::testing
