// What does not fit is refused before anything is written: the conversions to 16 bits, and a
// table of refused operations that each leave the store byte for byte as it was.

#include "modelling_fixture.h"

#include "model/capacity.h"
#include "model/editops.h"
#include "model/modelstate.h"
#include "model/polygon.h"
#include "model/revolve.h"
#include "model/solids.h"
#include "model/spline.h"

#include <cmath>
#include <limits>

namespace kestrix::testing {
namespace {

// The fraction is cut off toward zero, so -2.7 gives -2, and values beyond the 16-bit range stop
// at its ends. NaN has no nearest value and gives 0. A plain cast of 1e9, infinity or NaN to
// int16_t would be undefined in C++, so callers depend on these checks coming before the cast.
TEST(Conversion, SaturatesAndNeverHasUndefinedBehaviour)
{
    const struct {
        double value;
        int16_t expected;
    } cases[] = {
        {-2.7, -2},
        {2.7, 2},
        {32767.9, 32767},
        {1e9, 32767},
        {-32768.5, -32768},
        {-1e300, -32768},
        {std::numeric_limits<double>::infinity(), 32767},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(saturateToInt16(c.value), c.expected) << c.value;
}

// The halves tell this apart from other roundings: rounding to even would turn 2.5 into 2, and
// floor(x + 0.5) would turn -2.5 into -2.
TEST(Conversion, RoundsHalfAwayFromZero)
{
    EXPECT_EQ(roundHalfAway(2.5), 3.0);
    EXPECT_EQ(roundHalfAway(-2.5), -3.0);
    EXPECT_EQ(roundHalfAway(-3.4), -3.0);
    EXPECT_EQ(roundHalfAway(3.5), 4.0);
}

// The range is symmetric, -32767 to 32767, so -32768 is refused although int16_t can hold it. The
// arguments may lie outside 16 bits or be NaN, so a computed coordinate can be tested before it is
// converted.
TEST(Conversion, StorablePointsStayInRangeAndOffTheMarkers)
{
    EXPECT_TRUE(isStorable(32767, -32767, 0));
    EXPECT_FALSE(isStorable(-32768, 0, 0));
    EXPECT_FALSE(isStorable(0, 32768, 0));
    EXPECT_FALSE(isStorable(0, 0, -32768));
    EXPECT_FALSE(isStorable(ROW_MARK, 0, 0));
    EXPECT_TRUE(isStorable(0, ROW_MARK, ROW_MARK));  // only X marks an entry
    EXPECT_FALSE(isStorable(std::nan(""), 0, 0));
}

// One row of the table. Both functions are plain pointers, so the lambdas capture nothing and
// share data only through the global model.
struct RefusedCase {
    const char* name;
    // Runs before the snapshot, so whatever it puts into the store counts as the state to be
    // preserved.
    void (*setUp)();
    bool (*operation)();
    // The one refusal the operation must report; a refusal for another reason fails the test.
    Refusal why;
};

// GoogleTest finds this by its name and uses it in failure messages, which would otherwise show
// the bytes of the struct.
void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

// Point i is start + i * step, so line(60, {0, 0, 0}, {1, 0, 0}) runs from X = 0 to X = 59. The
// casts do not check, so the caller has to keep the far end within 16 bits.
std::vector<ModelPoint> line(int count, ModelPoint start, ModelPoint step)
{
    std::vector<ModelPoint> points;
    for (int i = 0; i < count; ++i)
        points.push_back({static_cast<int16_t>(start.x + i * step.x),
                          static_cast<int16_t>(start.y + i * step.y),
                          static_cast<int16_t>(start.z + i * step.z)});
    return points;
}

// Copies the current figure, so it has to follow the putProfile that makes the profile current.
// The test for the end mark comes after the copy, so the mark goes into the sketch too; the loop
// also stops when the sketch is full.
void copyProfileToSketch()
{
    const Figure& f = model.store.figures[model.store.currentFigure];
    for (int i = 0; i < MAX_SKETCH_POINTS; ++i) {
        model.sketch.setEntry(i, f.entry(i));
        if (f.x[i] == END_MARK)
            break;
    }
}

// Slot 50 is away from figures 10 and 11, which the test body fills, so a solid written in spite
// of a refusal would show as a change in an unused slot.
void twoClicks(ModelPoint anchor, ModelPoint cursor)
{
    model.anchorPoint = anchor;
    model.cursorPoint = cursor;
    model.store.currentFigure = 50;
}

// The edit operations take C0 and C1 from sketch entries 0 and 1 and P from the cursor. This also
// turns on single selection, so a case that works on several selected figures must set
// singleSelect back to 0 afterwards.
void editClicks(ModelPoint c0, ModelPoint c1, ModelPoint p)
{
    model.sketch.setEntry(0, c0);
    model.sketch.setEntry(1, c1);
    model.cursorPoint = p;
    model.store.singleSelect = 1;
}

class RefusedOperation : public ModellingTest, public ::testing::WithParamInterface<RefusedCase> {};

// The order matters: neighbours first, then the case's own setup, then the snapshot, then the
// operation. With the snapshot taken any earlier, the setup itself would count as a change.
TEST_P(RefusedOperation, LeavesTheStoreExactlyAsItWas)
{
    const RefusedCase c = GetParam();
    // Other figures around the one the operation works on.
    putProfile(10, {{1, 2, 3}, {4, 5, 6}});
    putProfile(11, {{7, 8, 9}});
    c.setUp();
    // Captures store and sketch when constructed; the two checks below compare the model with this
    // state.
    const StoreSnapshot before;
    EXPECT_FALSE(c.operation());
    EXPECT_TRUE(before.storeUnchanged());
    EXPECT_TRUE(before.sketchUnchanged());
    // The refusal alone: no success tune, no caution.
    EXPECT_EQ(recorded.events, Events{refusal(c.why)});
}

// The lambda at the end names each test after its case, so the names must be unique and made of
// characters allowed in a test name.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedOperation,
    ::testing::Values(
        // Too long.
        RefusedCase{"SweepLongerThanAFigure",
                    [] {
                        // Only the length is at fault: 60 points in at least 50 rows make 3000 or
                        // more, while the coordinates stay within 0 to 500.
                        putProfile(0, line(60, {0, 0, 0}, {1, 0, 0}));
                        copyProfileToSketch();
                        model.scene.creation.sweepData = 50;
                        model.cursorPoint = {0, 0, 500};
                    },
                    [] {
                        return sweepProfile(model.store, model.sketch, model.cursorPoint,
                                            model.scene.creation);
                    },
                    Refusal::TooLong},
        RefusedCase{"RevolveLongerThanAFigure",
                    [] {
                        // 80 profile points at 32 steps round make at least 2560 points.
                        putProfile(0, line(80, {0, 0, 0}, {1, 0, 1}));
                        model.scene.creation.revoleData = 32;
                    },
                    [] {
                        return revolveProfile(model.store, model.sketch, model.cursorPoint,
                                              model.scene.creation, ViewAxis::Z);
                    },
                    Refusal::TooLong},
        RefusedCase{"RevolveOfMoreThanTheSketchHolds",
                    [] {
                        // With only 2 steps the surface would be about a tenth of the case above,
                        // so here it is the 130-point profile itself that does not fit, in the
                        // sketch.
                        putProfile(0, line(130, {0, 0, 0}, {1, 0, 1}));
                        model.scene.creation.revoleData = 2;
                    },
                    [] {
                        return revolveProfile(model.store, model.sketch, model.cursorPoint,
                                              model.scene.creation, ViewAxis::Z);
                    },
                    Refusal::TooLong},
        RefusedCase{"SplineLongerThanAFigure",
                    [] {
                        // The clicks go into the current figure, but their number goes into the
                        // sketch's sketchCount. 127 clicks have 126 spans, and 50 steps in each
                        // make 6300 points.
                        const std::vector<ModelPoint> clicks = line(127, {0, 0, 0}, {3, 1, 0});
                        for (size_t i = 0; i < clicks.size(); ++i)
                            model.store.figures[0].setEntry(static_cast<int>(i), clicks[i]);
                        model.sketch.sketchCount = 127;
                        model.store.currentFigure = 0;
                        model.scene.creation.splineData = 50;
                    },
                    [] { return buildOpenSpline(model.store, model.sketch, model.scene.creation); },
                    Refusal::TooLong},
        RefusedCase{"ConeOfMoreCornersThanAFigureHolds",
                    [] {
                        // The settings keep coneData within 3 to 32. Setting the field directly
                        // gets past that, so the builder has to check the count itself.
                        model.scene.creation.coneData = 2000;
                        twoClicks({0, 0, 0}, {0, 0, 100});
                    },
                    [] { return buildCone(model); }, Refusal::TooLong},
        // Out of range.
        RefusedCase{"SweepOutOfRange",
                    [] {
                        // All inputs fit in 16 bits. Taken from the profile's first point, the
                        // sweep is 2000 along X, which would put the second point at 33000.
                        putProfile(0, {{30000, 0, 0}, {31000, 0, 0}});
                        copyProfileToSketch();
                        model.scene.creation.sweepData = 2;
                        model.cursorPoint = {32000, 0, 0};
                    },
                    [] {
                        return sweepProfile(model.store, model.sketch, model.cursorPoint,
                                            model.scene.creation);
                    },
                    Refusal::OutOfRange},
        RefusedCase{"RevolveOutOfRange",
                    [] {
                        // The cursor is 50000 away from the profile along X, so points turned
                        // about it leave the range although both positions fit.
                        putProfile(0, {{30000, 0, 0}, {30000, 0, 100}});
                        model.cursorPoint = {-20000, 0, 0};
                    },
                    [] {
                        return revolveProfile(model.store, model.sketch, model.cursorPoint,
                                              model.scene.creation, ViewAxis::Z);
                    },
                    Refusal::OutOfRange},
        RefusedCase{"SphereOutOfRange",
                    [] {
                        // The anchor is the centre and the cursor gives a radius of 5000, so the
                        // sphere would reach X = 35000.
                        twoClicks({30000, 0, 0}, {30000, 5000, 0});
                    },
                    [] { return buildSphere(model); }, Refusal::OutOfRange},
        RefusedCase{"CylinderOutOfRange",
                    [] {
                        // The length of 3000 runs along Z and fits. What does not fit is the
                        // width: at X = 32500 only 267 units remain up to 32767.
                        twoClicks({32500, 0, 0}, {32500, 0, 3000});
                    },
                    [] { return buildCylinder(model); }, Refusal::OutOfRange},
        // The far vertex would fit, but the local row does not fit the 16-bit workPoint.
        RefusedCase{"OctahedronWhoseRowLeavesSixteenBits",
                    [] {
                        twoClicks({0, 0, -10000}, {0, 0, 5000});
                    },
                    [] { return buildOctahedron(model); }, Refusal::OutOfRange},
        RefusedCase{"IcosahedronOutOfRange",
                    [] {
                        // The cursor is 1000 from the centre toward zero, so the opposite side
                        // would reach X = -33000.
                        twoClicks({-32000, 0, 0}, {-31000, 0, 0});
                    },
                    [] { return buildIcosahedron(model); }, Refusal::OutOfRange},
        RefusedCase{
            "MoveOutOfRange",
            [] {
                // The first point would fit at 5000 and only the second fails, at 35000. An
                // operation that checked each point as it wrote it would already have changed the
                // first.
                putProfile(0, {{0, 0, 0}, {30000, 0, 0}});
                editClicks({0, 0, 0}, {}, {5000, 0, 0});
            },
            [] { return moveTargets(model.store, model.sketch.entry(0), model.cursorPoint); },
            Refusal::OutOfRange},
        RefusedCase{
            "MoveOntoTheRowMarker",
            [] {
                // -29990 - 10 is -30000, the row marker's value. The result fits in 16 bits, so
                // only the marker check can refuse it; stored as a point, it would split the
                // profile into rows.
                putProfile(0, {{0, 0, 0}, {-29990, 0, 0}});
                editClicks({0, 0, 0}, {}, {-10, 0, 0});
            },
            [] { return moveTargets(model.store, model.sketch.entry(0), model.cursorPoint); },
            Refusal::OutOfRange},
        RefusedCase{
            "MoveOfOneSelectedFigureOutOfRange",
            [] {
                // Figure 10 comes first and would fit, while figure 12 would reach Z = 33000.
                // Every selected figure therefore has to be checked before the first one is
                // written.
                model.store.figures[10].selected = 1;
                putProfile(12, {{0, 0, 32000}});
                model.store.figures[12].selected = 1;
                editClicks({0, 0, 0}, {}, {0, 0, 1000});
                model.store.singleSelect = 0;
            },
            [] { return moveTargets(model.store, model.sketch.entry(0), model.cursorPoint); },
            Refusal::OutOfRange},
        RefusedCase{"CopyOutOfRange",
                    [] {
                        // Figure 10 could be copied, but figure 12 would reach Y = -33000. The
                        // unchanged store shows that no copy of figure 10 was left behind.
                        model.store.figures[10].selected = 1;
                        putProfile(12, {{0, -32000, 0}});
                        model.store.figures[12].selected = 1;
                        editClicks({0, 0, 0}, {}, {0, -1000, 0});
                        model.store.singleSelect = 0;
                    },
                    [] { return copyTargets(model, model.sketch.entry(0), model.cursorPoint); },
                    Refusal::OutOfRange},
        RefusedCase{"RotateOutOfRange",
                    [] {
                        // A quarter turn about C1 with a radius of 40000: the point would land at
                        // (-10000, 40000), out of range in Y although the three clicks fit.
                        putProfile(0, {{30000, 0, 0}});
                        editClicks({30000, 0, 0}, {-10000, 0, 0}, {-10000, 30000, 0});
                    },
                    [] {
                        return rotateTargets(model.store, model.sketch.entry(0),
                                             model.sketch.entry(1), model.cursorPoint, ViewAxis::Z);
                    },
                    Refusal::OutOfRange},
        RefusedCase{"ScaleOutOfRange",
                    [] {
                        // The ratio is 40 / 10 = 4, which would take X from 10000 to 40000.
                        putProfile(0, {{10000, 0, 0}});
                        editClicks({0, 0, 0}, {10, 0, 0}, {40, 0, 0});
                    },
                    [] {
                        return scaleTargets(model.store, model.sketch.entry(0),
                                            model.sketch.entry(1), model.cursorPoint);
                    },
                    Refusal::OutOfRange},
        RefusedCase{"ScaleOntoTheRowMarker",
                    [] {
                        // The ratio is 2 / 1, so -15000 would become -30000, the row marker's
                        // value again.
                        putProfile(0, {{-15000, 0, 0}});
                        editClicks({0, 0, 0}, {1, 0, 0}, {2, 0, 0});
                    },
                    [] {
                        return scaleTargets(model.store, model.sketch.entry(0),
                                            model.sketch.entry(1), model.cursorPoint);
                    },
                    Refusal::OutOfRange},
        RefusedCase{"MovePointOntoTheEndMark",
                    [] {
                        // An end mark stored as the X of point 1 would cut the profile off after
                        // its first point.
                        putProfile(0, {{0, 0, 0}, {5, 5, 5}});
                        model.pointIndex = 1;
                        model.cursorPoint = {END_MARK, 0, 0};
                    },
                    [] { return movePoint(model.store, model.pointIndex, model.cursorPoint); },
                    Refusal::OutOfRange},
        RefusedCase{"PolygonOutOfRange",
                    [] {
                        // The cursor corner lies 20000 from the centre in X and fits. With 8
                        // corners there is one directly opposite, and it would be at X = 50000.
                        model.store.currentFigure = 50;
                        model.scene.creation.polygonData = 8;
                        model.anchorPoint = {30000, 0, 0};
                        model.cursorPoint = {10000, 100, 0};
                    },
                    [] {
                        return storePolygon(model.store, model.anchorPoint, model.cursorPoint,
                                            model.scene.creation.polygonData);
                    },
                    Refusal::OutOfRange},
        RefusedCase{
            "SplineOntoTheRowMarker",
            [] {
                // No click is a marker, so checking the input is not enough: the point computed
                // halfway between -30002 and -29998 comes to -30000 once it is rounded.
                const ModelPoint clicks[3] = {{-30002, 0, 0}, {-29998, 0, 0}, {-29998, 0, 0}};
                for (int i = 0; i < 3; ++i)
                    model.store.figures[0].setEntry(i, clicks[i]);
                model.sketch.sketchCount = 3;
                model.store.currentFigure = 0;
                model.scene.creation.splineData = 2;
            },
            [] { return buildOpenSpline(model.store, model.sketch, model.scene.creation); },
            Refusal::OutOfRange}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kestrix::testing
