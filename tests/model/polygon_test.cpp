// The regular polygon: its outline and its storing into the current figure.

#include "modelling_fixture.h"

#include "model/modelstate.h"
#include "model/polygon.h"

namespace kestrix::testing {
namespace {

void expectOutline(const std::vector<OutlinePoint>& outline,
                   const std::vector<OutlinePoint>& expected)
{
    // A wrong size ends this helper before the loop could index past a shorter outline; the
    // calling test itself goes on.
    ASSERT_EQ(outline.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(outline[k].x, expected[k].x) << "vertex " << k;
        EXPECT_EQ(outline[k].y, expected[k].y) << "vertex " << k;
        EXPECT_EQ(outline[k].z, expected[k].z) << "vertex " << k;
    }
}

TEST(PolygonOutline, SquareInscribedInItsEllipse)
{
    // The half axes are 20 and 10. Quarter turns from (0, -10) visit their ends, and a fifth point
    // repeats the first.
    expectOutline(polygonOutline({0, 0, 10}, {20, 10, 10}, 4),
                  {{0, -10, 10}, {20, 0, 10}, {0, 10, 10}, {-20, 0, 10}, {0, -10, 10}});
}

TEST(PolygonOutline, StartsAboveTheCentreWhenTheCornerIsBelow)
{
    // The half axes keep their signs, here -20 and -10, so both the start and the first step are
    // mirrored.
    expectOutline(polygonOutline({0, 0, 0}, {-20, -10, 0}, 4),
                  {{0, 10, 0}, {-20, 0, 0}, {0, -10, 0}, {20, 0, 0}, {0, 10, 0}});
}

TEST(PolygonOutline, CosineResidualMovesAVertexWhenTheCentreIsPositive)
{
    // cos(-90 degrees) with the program's pi is about -5e-12: trunc(5 - 1e-10) is 4.
    const std::vector<OutlinePoint> outline = polygonOutline({5, 5, 0}, {25, 15, 0}, 4);
    // Truncation goes towards zero, so a centre at 0 would hide the residual: trunc(-1e-10) is 0,
    // as in the squares above.
    EXPECT_EQ(outline[0].x, 4);
    EXPECT_EQ(outline[0].y, -5);
    EXPECT_EQ(outline[2].x, 4);
}

TEST_F(ModellingTest, StorePolygonWritesTheClosedOutlineAndTheEndMark)
{
    model.scene.creation.polygonData = 6;
    model.store.currentFigure = 3;
    model.anchorPoint = {100, 100, 7};
    model.cursorPoint = {130, 140, 7};
    ASSERT_TRUE(storePolygon(model.store, model.anchorPoint, model.cursorPoint,
                             model.scene.creation.polygonData));
    const Figure& f = model.store.figures[3];
    // The expected points come from polygonOutline itself, so this checks the storing, not the
    // geometry.
    const std::vector<OutlinePoint> outline =
        polygonOutline(model.anchorPoint, model.cursorPoint, 6);
    for (int k = 0; k <= 6; ++k) {
        EXPECT_EQ(f.x[k], outline[static_cast<size_t>(k)].x);
        EXPECT_EQ(f.y[k], outline[static_cast<size_t>(k)].y);
        EXPECT_EQ(f.z[k], 7);
    }
    EXPECT_EQ(f.entry(6), f.entry(0));
    // Six sides take entries 0 to 6, closing point included, so the end mark goes to 7.
    EXPECT_EQ(f.x[7], END_MARK);
}

}  // namespace
}  // namespace kestrix::testing
