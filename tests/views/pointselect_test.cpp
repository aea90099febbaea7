// Choosing the point of move point with the ▲ and ▼ buttons.

#include "../shell/programfixture.h"

#include "model/editops.h"
#include "model/modelstate.h"
#include "resources/commands.h"
#include "views/drawing.h"
#include "views/pointselect.h"

namespace kestrix::testing {
namespace {

int markerSegments()
{
    int count = 0;
    for (const auto& r : tws().drawing)
        count += r.op == "LineTo" && r.pen == eyePen ? 1 : 0;
    return count;
}

TEST_F(ProgramTest, UpOnTheFirstPointPassesOverTheClosingCopy)
{
    // Open: entry 4 is the last point.
    putProfile(0, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    selectPoint(Command::MovePoint, PointStage::Start);
    EXPECT_EQ(model.pointIndex, 0);
    EXPECT_EQ(model.anchorPoint, (ModelPoint{0, 0, 0}));
    selectPoint(Command::ButtonUp, PointStage::Step);
    EXPECT_EQ(model.pointIndex, 4);
    EXPECT_EQ(model.sketch.entry(0), (ModelPoint{4, 0, 0}));

    // Closed: entry 4 repeats entry 0, so entry 3 is chosen.
    putProfile(1, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {0, 0, 0}});
    selectPoint(Command::MovePoint, PointStage::Start);
    selectPoint(Command::ButtonUp, PointStage::Step);
    EXPECT_EQ(model.pointIndex, 3);
    EXPECT_EQ(model.anchorPoint, (ModelPoint{3, 0, 0}));
}

TEST_F(ProgramTest, StagesDrawAndRemoveTheMarker)
{
    putProfile(0, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    selectPoint(Command::MovePoint, PointStage::Start);
    EXPECT_EQ(markerSegments(), 4 * 5);  // drawn in four views
    selectPoint(Command::ButtonDown, PointStage::Step);
    EXPECT_EQ(markerSegments(), 3 * 4 * 5);  // removed at the old point, drawn at the new
    EXPECT_EQ(model.pointIndex, 1);
    selectPoint(Command::ButtonOk, PointStage::Remove);  // only removes it
    EXPECT_EQ(markerSegments(), 4 * 4 * 5);
    EXPECT_EQ(model.pointIndex, 1);

    // After a move the point at the same index is taken again, without a marker.
    model.store.figures[0].setEntry(1, {50, 50, 50});
    tws().drawing.clear();
    selectPoint(Command::ContinuePointMove, PointStage::Continue);
    EXPECT_EQ(model.anchorPoint, (ModelPoint{50, 50, 50}));
    EXPECT_EQ(model.sketch.entry(0), (ModelPoint{50, 50, 50}));
    EXPECT_EQ(markerSegments(), 0);
}

TEST_F(ProgramTest, SelectPointEndsWhenEveryPointIsAtOnePlace)
{
    putProfile(0, {{7, 7, 7}, {7, 7, 7}, {7, 7, 7}});
    selectPoint(Command::MovePoint, PointStage::Start);
    selectPoint(Command::ButtonDown, PointStage::Step);
    EXPECT_EQ(model.anchorPoint, (ModelPoint{7, 7, 7}));
    selectPoint(Command::ContinuePointMove, PointStage::Continue);
    EXPECT_EQ(model.anchorPoint, (ModelPoint{7, 7, 7}));
}

}  // namespace
}  // namespace kestrix::testing
