#include "../shell/programfixture.h"

#include "model/modelstate.h"
#include "model/scene.h"
#include "raytrace/tessellate.h"
#include "ui/uistate.h"
#include "views/drawing.h"
#include "views/facepick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrix::testing {
namespace {

using Row = std::vector<ModelPoint>;

// A surface of the given rows, all of one length, in the store's layout: row 0, the row mark,
// the other rows, the end mark.
Figure mesh(const std::vector<Row>& rows)
{
    Figure f;
    const int r = static_cast<int>(rows[0].size());
    for (size_t row = 0; row < rows.size(); ++row) {
        for (int k = 0; k < r; ++k)
            f.setEntry(meshEntry(r, static_cast<int>(row), k), rows[row][static_cast<size_t>(k)]);
    }
    f.setMarker(r, ROW_MARK);
    const int end = static_cast<int>(rows.size()) * r + 1;
    f.setMarker(end, END_MARK);
    f.lastIndex = static_cast<int16_t>(end + 1);
    f.kind = FIGURE_SURFACE;
    return f;
}

// A closed square row of five points (the last repeats the first) at height z, or an open one.
Row square(int16_t z, bool closed = true)
{
    Row row{{0, 0, z}, {40, 0, z}, {40, 40, z}, {0, 40, z}, {0, 0, z}};
    if (!closed)
        row.back() = {0, 20, z};
    return row;
}

std::vector<ModelPoint> pointsOf(const Figure& f, const FigureFace& face)
{
    std::vector<ModelPoint> points;
    for (int16_t i : face.entries)
        points.push_back(f.entry(i));
    return points;
}

struct ShapeCase {
    std::string name;
    std::vector<Row> rows;
};

class FaceNumbers : public ::testing::TestWithParam<ShapeCase> {};

// Every face the pick offers is the polygon the tessellation traces under the face's number,
// and every polygon the tessellation traces can be picked.
TEST_P(FaceNumbers, APickedFaceIsThePolygonTheRendererNumbersSo)
{
    const Figure f = mesh(GetParam().rows);
    const PolygonList polygons = figurePolygons(f);
    const int r = static_cast<int>(GetParam().rows[0].size());
    const int faceCount = 1 + scanFigure(f).strips() * r;
    std::vector<bool> reached(static_cast<size_t>(polygons.count()), false);
    for (int p = 0; p <= faceCount; ++p) {
        SCOPED_TRACE(p);
        const FigureFace face = faceOfFigure(f, p);
        if (face.entries.empty())
            continue;
        ASSERT_GE(face.face, 0);
        ASSERT_LT(face.face, polygons.count());
        const ModelPoint* polygon = polygons.polygon(face.face);
        EXPECT_EQ(pointsOf(f, face),
                  std::vector<ModelPoint>(polygon, polygon + polygons.size(face.face)));
        // A cap between two strips is traced twice; the pick names the first of the two.
        reached[static_cast<size_t>(face.face)] = true;
    }
    for (int i = 0; i < polygons.count(); ++i) {
        const ModelPoint* polygon = polygons.polygon(i);
        const bool innerCapCopy = i > 0 && polygons.size(i) == r && polygons.size(i - 1) == r;
        EXPECT_TRUE(reached[static_cast<size_t>(i)] || innerCapCopy)
            << "polygon " << i << " starting at " << polygon[0].x << "," << polygon[0].y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, FaceNumbers,
    ::testing::Values(ShapeCase{"TwoClosedRows", {square(0), square(30)}},
                      ShapeCase{"ThreeClosedRows", {square(0), square(30), square(60)}},
                      ShapeCase{"OpenFirstRow", {square(0, false), square(30), square(60)}},
                      ShapeCase{"OpenMiddleRow", {square(0), square(30, false), square(60)}},
                      ShapeCase{"OpenRows", {square(0, false), square(30, false)}}),
    [](const ::testing::TestParamInfo<ShapeCase>& shape) { return shape.param.name; });

TEST(FaceOfFigure, TwoClosedRowsGiveCapsAndQuadsInThePicksOrder)
{
    const Figure f = mesh({square(0), square(30)});
    // Face 0 the first cap, 1 ... 4 the side quads, 5 the second cap.
    EXPECT_EQ(faceOfFigure(f, 0).entries, (std::vector<int16_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(faceOfFigure(f, 0).face, 0);
    EXPECT_EQ(faceOfFigure(f, 1).entries, (std::vector<int16_t>{0, 1, 7, 6, 0}));
    EXPECT_EQ(faceOfFigure(f, 1).face, 1);
    EXPECT_EQ(faceOfFigure(f, 4).entries, (std::vector<int16_t>{3, 4, 10, 9, 3}));
    EXPECT_EQ(faceOfFigure(f, 5).entries, (std::vector<int16_t>{6, 7, 8, 9, 10}));
    EXPECT_EQ(faceOfFigure(f, 5).face, 5);
    // Past the last strip, and before the first face, there is none.
    EXPECT_TRUE(faceOfFigure(f, 6).entries.empty());
    EXPECT_TRUE(faceOfFigure(f, -1).entries.empty());
}

TEST(FaceOfFigure, AFigureWithoutRowsOffersItsClosedPolygonAsFaceZero)
{
    Figure f;
    const ModelPoint points[] = {{0, 0, 0}, {30, 0, 0}, {30, 30, 0}, {0, 0, 0}};
    for (int i = 0; i < 4; ++i)
        f.setEntry(i, points[i]);
    f.setMarker(4, END_MARK);
    f.lastIndex = 5;
    EXPECT_EQ(faceOfFigure(f, 0).entries, (std::vector<int16_t>{0, 1, 2, 3}));
    EXPECT_EQ(faceOfFigure(f, 0).face, 0);
    EXPECT_TRUE(faceOfFigure(f, 1).entries.empty());
    f.setEntry(3, {0, 10, 0});  // open: the tessellation gives it no polygon
    EXPECT_TRUE(faceOfFigure(f, 0).entries.empty());
}

class HighlightFace : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        model.store.figures[2] = mesh({square(0, false), square(30)});
        model.store.currentFigure = 2;
        ui.flags.mappingIndex = 7;
    }
    static int fills()
    {
        int n = 0;
        for (const ws::testing::DrawRecord& r : ws::testing::testWindowSystem().drawing)
            n += r.op == "Polygon" ? 1 : 0;
        return n;
    }
};

TEST_F(HighlightFace, EachStepStoresTheFaceAndMovesTheFillInTheFourViews)
{
    highlightFace(1, FaceStage::Start);
    EXPECT_EQ(fills(), 4);
    const MappingEntry& entry = ui.workingMapping[7];
    EXPECT_EQ(entry.figure, 2);
    EXPECT_EQ(entry.face, 0);  // row 0 is open: the first quad is the first polygon
    EXPECT_EQ(entry.faceVertexCount, 5);
    EXPECT_EQ(std::vector<int16_t>(entry.faceVertices, entry.faceVertices + 5),
              (std::vector<int16_t>{0, 1, 7, 6, 0}));
    EXPECT_EQ(views.faceVertexCount, 5);
    EXPECT_EQ(model.sketch.entry(2), (ModelPoint{40, 0, 30}));

    // The open first cap is no face: the fill of face 1 comes back and the entry stays.
    highlightFace(0, FaceStage::Step);
    EXPECT_EQ(fills(), 12);
    EXPECT_EQ(entry.face, 0);
    EXPECT_EQ(entry.faceVertices[2], 7);

    highlightFace(5, FaceStage::Step);
    EXPECT_EQ(entry.face, 4);
    EXPECT_EQ(entry.faceVertexCount, 5);
    EXPECT_EQ(entry.faceVertices[4], 10);
    highlightFace(5, FaceStage::Remove);
    EXPECT_EQ(fills(), 24);
    EXPECT_EQ(entry.face, 4);
}

}  // namespace
}  // namespace kestrix::testing
