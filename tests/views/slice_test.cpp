// Slice shape editing: rows placed point by point relative to the previous row, closed
// profiles, step back of points and rows, leaving the slice, and rows that do not fit.

#include "../shell/programfixture.h"

#include "model/modelstate.h"
#include "resources/texts.h"
#include "ui/controls.h"
#include "ui/menustate.h"
#include "ui/refresh.h"
#include "views/drawing.h"
#include "views/slice.h"

namespace kestrix::testing {
namespace {

// Unlocks the menus before and after each test, because one test locks them and relies on the code
// under test to unlock them.
class SliceTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        unlockMenus();
    }
    void TearDown() override { unlockMenus(); }

    // What the slice command does before the views take over.
    static void begin(const std::vector<ModelPoint>& profile)
    {
        putProfile(0, profile);
        const ModelPoint first = model.store.figures[0].entry(0);
        // No point of the first row is placed yet, so the sketch, the anchor and the cursor start
        // at the profile's first point and the count at 0.
        model.sketch.setEntry(0, first);
        model.sketch.setEntry(1, first);
        model.sketch.sketchCount = 0;
        model.anchorPoint = first;
        model.cursorPoint = first;
        views.sliceRows = 0;
        model.EditMode = 0x1601;
    }
    static void click(ModelPoint p)
    {
        // slicePlacePoint takes its point from the cursor, which therefore has to be set first.
        model.cursorPoint = p;
        slicePlacePoint();
    }
};

const std::vector<ModelPoint> kOpen = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}};

ModelPoint raised(ModelPoint p, int by)
{
    // The sum is an int, and braces refuse to narrow it, hence the cast.
    return {p.x, p.y, static_cast<int16_t>(p.z + by)};
}

TEST_F(SliceTest, FourClicksCompleteTheRowOfAnOpenProfile)
{
    begin(kOpen);
    EXPECT_EQ(sliceRowLength(), 4);
    for (int k = 0; k < 4; ++k) {
        // Before click k the anchor is point k of the previous row, here the profile itself.
        EXPECT_EQ(model.anchorPoint, kOpen[static_cast<size_t>(k)]) << "point " << k;
        click(raised(kOpen[static_cast<size_t>(k)], 5));
    }
    const Figure& f = model.store.figures[0];
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(f.entry(j), kOpen[static_cast<size_t>(j)]);
        // Entry 4 holds the row mark, so the new row starts at entry 5 and its point j is entry 5
        // + j.
        EXPECT_EQ(f.entry(5 + j), raised(kOpen[static_cast<size_t>(j)], 5));
    }
    // Marks are kept in the x coordinate. Two rows of four and the row mark fill entries 0 ... 8,
    // the end mark is entry 9, and lastIndex is one past it.
    EXPECT_EQ(f.x[4], ROW_MARK);
    EXPECT_EQ(f.x[9], END_MARK);
    EXPECT_EQ(f.lastIndex, 10);
    EXPECT_EQ(f.kind, FIGURE_SURFACE);
    EXPECT_EQ(views.sliceRows, 1);
    EXPECT_EQ(model.sketch.sketchCount, 0);
    // The next row is placed relative to the row just added.
    EXPECT_EQ(model.anchorPoint, f.entry(5));

    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(model.anchorPoint, f.entry(5 + k)) << "point " << k;
        click(raised(kOpen[static_cast<size_t>(k)], 9));
    }
    // Row 2 at entries 9 ... 12, with no marker between the rows.
    EXPECT_EQ(f.entry(9), raised(kOpen[0], 9));
    EXPECT_EQ(f.x[13], END_MARK);
    EXPECT_EQ(f.lastIndex, 14);
    EXPECT_EQ(views.sliceRows, 2);
}

TEST_F(SliceTest, ClosedProfileCopiesTheFirstPointOfEachRow)
{
    const std::vector<ModelPoint> ring = {
        {0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
    begin(ring);
    EXPECT_TRUE(sliceProfileClosed());
    // Four clicks complete a row of five, because its closing point is copied from the first. Row
    // 1 takes entries 6 ... 10, after the row mark at 5.
    for (int k = 0; k < 4; ++k)
        click(raised(ring[static_cast<size_t>(k)], 20));
    const Figure& f = model.store.figures[0];
    EXPECT_EQ(views.sliceRows, 1);
    EXPECT_EQ(f.x[5], ROW_MARK);
    EXPECT_EQ(f.entry(6), raised(ring[0], 20));
    EXPECT_EQ(f.entry(10), f.entry(6));
    EXPECT_EQ(f.x[11], END_MARK);
}

TEST_F(SliceTest, ProfileWhoseEndsOnlyShareXIsOpen)
{
    // Drawn in the side view, every point has the same X.
    begin({{5, 0, 0}, {5, 10, 0}, {5, 10, 10}});
    // The ends (5, 0, 0) and (5, 10, 10) agree in X alone. If that counted as closed, the row
    // would be complete after two clicks instead of three.
    EXPECT_FALSE(sliceProfileClosed());
    for (int k = 0; k < 3; ++k)
        click({7, static_cast<int16_t>(k), 3});
    EXPECT_EQ(model.store.figures[0].entry(6), (ModelPoint{7, 2, 3}));
}

TEST_F(SliceTest, StepBackTakesBackPointsThenRows)
{
    begin(kOpen);
    click(raised(kOpen[0], 5));
    click(raised(kOpen[1], 5));
    // With points in the sketch a step takes back the last one: of two, one is left, and the
    // anchor returns to the profile's point 1.
    sliceStepBack();
    EXPECT_EQ(model.sketch.sketchCount, 1);
    EXPECT_EQ(model.anchorPoint, kOpen[1]);
    // Completes row 1 at height 5 in entries 5 ... 8, then row 2 at height 9 in entries 9 ... 12.
    click(raised(kOpen[1], 5));
    click(raised(kOpen[2], 5));
    click(raised(kOpen[3], 5));
    click(raised(kOpen[0], 9));
    click(raised(kOpen[1], 9));
    click(raised(kOpen[2], 9));
    click(raised(kOpen[3], 9));
    ASSERT_EQ(views.sliceRows, 2);
    const Figure& f = model.store.figures[0];

    // The second row goes back into the sketch without its last point.
    sliceStepBack();
    EXPECT_EQ(views.sliceRows, 1);
    EXPECT_EQ(model.sketch.sketchCount, 3);
    EXPECT_EQ(f.x[9], END_MARK);
    EXPECT_EQ(f.lastIndex, 10);
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(model.sketch.entry(j), raised(kOpen[static_cast<size_t>(j)], 9));
    // Point 3 is the next to place, so the anchor is point 3 of row 1, entry 5 + 3.
    EXPECT_EQ(model.anchorPoint, f.entry(8));
    // A plain click places the last point again.
    click(raised(kOpen[3], 11));
    EXPECT_EQ(views.sliceRows, 2);
    EXPECT_EQ(f.entry(12), raised(kOpen[3], 11));

    // The first row back: the figure is the profile again.
    sliceStepBack();
    // The step before this loop reopened row 2 with three points. The loop takes those back, and
    // the step after it reopens row 1.
    for (int i = 0; i < 3; ++i)
        sliceStepBack();
    sliceStepBack();
    EXPECT_EQ(views.sliceRows, 0);
    EXPECT_EQ(model.sketch.sketchCount, 3);
    EXPECT_EQ(f.x[4], END_MARK);
    // For the profile lastIndex is the end mark's own index, 4, while the surface had 10 with its
    // mark at 9.
    EXPECT_EQ(f.lastIndex, 4);
    EXPECT_EQ(f.kind, FIGURE_PROFILE);
    EXPECT_EQ(model.sketch.entry(0), raised(kOpen[0], 5));
}

TEST_F(SliceTest, StepBackOfAClosedRowReopensItBeforeItsLastClick)
{
    const std::vector<ModelPoint> ring = {
        {0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
    begin(ring);
    for (int k = 0; k < 4; ++k)
        click(raised(ring[static_cast<size_t>(k)], 20));
    sliceStepBack();
    // The step drops the copied closing point together with the fourth click. Had it dropped the
    // copy alone, four points would be left, which already make a complete row.
    EXPECT_EQ(model.sketch.sketchCount, 3);
    EXPECT_EQ(model.anchorPoint, ring[3]);
}

TEST_F(SliceTest, StepBackWithNothingPlacedLeavesTheProfileAsItWas)
{
    begin(kOpen);
    // Controls and menus are set to the opposite of what leaving the slice must bring, so the
    // checks below cannot pass by chance.
    ws::ShowControl(CONTROL_STATUS, false);
    ws::ShowControl(BUTTON_OK, true);
    ws::ShowControl(BUTTON_CANCEL, true);
    lockMenus();
    // The snapshot holds the state at its construction, so it has to be made before the step.
    const StoreSnapshot before;
    sliceStepBack();
    EXPECT_TRUE(before.storeUnchanged());
    EXPECT_EQ(model.EditMode, 0);
    EXPECT_EQ(model.store.figures[0].kind, FIGURE_PROFILE);
    EXPECT_TRUE(ws::IsControlVisible(CONTROL_STATUS));
    for (int id : {CONTROL_VALUE, BUTTON_UP, BUTTON_DOWN, BUTTON_OK, BUTTON_CANCEL})
        EXPECT_FALSE(ws::IsControlVisible(id)) << id;
    EXPECT_FALSE(menusLocked());
}

TEST_F(SliceTest, RowThatWouldNotFitIsRefused)
{
    std::vector<ModelPoint> profile;
    for (int i = 0; i < 120; ++i)
        profile.push_back({static_cast<int16_t>(i), 0, 0});
    begin(profile);
    // 20 rows of 120 end the figure at lastIndex 2522; a 21st would end past 2559.
    for (int r = 1; r <= 20; ++r) {
        // With the profile these make 21 rows: 21 x 120 = 2520 points and the row mark put the end
        // mark at 2521. One more row would need a lastIndex of 2642.
        for (int k = 0; k < 120; ++k)
            click({static_cast<int16_t>(k), 0, static_cast<int16_t>(r)});
    }
    ASSERT_EQ(views.sliceRows, 20);
    ASSERT_EQ(model.store.figures[0].lastIndex, 2522);
    const StoreSnapshot before;
    tws().messageBoxes.clear();
    // The refusal comes at the row's first click, not after 120 points have been placed.
    click({0, 0, 99});
    EXPECT_TRUE(before.storeUnchanged());
    EXPECT_TRUE(before.sketchUnchanged());
    EXPECT_EQ(lastMessage(), texts::kCautionFigureFull);
    EXPECT_EQ(views.sliceRows, 20);
}

TEST_F(SliceTest, RowLongerThanTheSketchAndUnstorablePointsAreRefused)
{
    std::vector<ModelPoint> profile;
    for (int i = 0; i < 130; ++i)
        profile.push_back({static_cast<int16_t>(i), 0, 0});
    begin(profile);
    StoreSnapshot before;
    // A row of 130 points is refused at its first click too, with the same message as a full
    // figure.
    click({1, 1, 1});
    EXPECT_TRUE(before.storeUnchanged());
    EXPECT_TRUE(before.sketchUnchanged());
    EXPECT_EQ(lastMessage(), texts::kCautionFigureFull);

    begin(kOpen);
    const StoreSnapshot again;
    // Marks are recognised by their x value, so a point with this x would be read back as the end
    // of a row.
    click({ROW_MARK, 0, 0});
    EXPECT_TRUE(again.storeUnchanged());
    EXPECT_EQ(model.sketch.sketchCount, 0);
    EXPECT_EQ(lastMessage(), texts::kCautionOutOfRange);
}

TEST_F(SliceTest, RepaintDrawsThePlacedMarksTheNextMarkAndTheBand)
{
    begin(kOpen);
    click(raised(kOpen[0], 5));
    click(raised(kOpen[1], 5));
    // The clicks draw as well, so their records are dropped before the repaint is counted.
    tws().drawing.clear();
    std::unique_ptr<ws::DC> dc = ws::BeginPaint(ws::Window::Front);
    drawSliceMarks(*dc, VIEW_FRONT);
    int marks = 0;
    int bands = 0;
    for (const auto& r : tws().drawing) {
        if (r.op != "LineTo")
            continue;
        EXPECT_EQ(r.window, ws::Window::Front);
        EXPECT_EQ(r.rop, ws::R2_XORPEN);
        if (r.pen == eyePen)
            ++marks;
        else if (r.pen == rubberPen)
            ++bands;
    }
    // Each mark is drawn with five line segments.
    EXPECT_EQ(marks, 3 * 5);  // two placed points and the next one
    EXPECT_EQ(bands, 1);
}

}  // namespace
}  // namespace kestrix::testing
