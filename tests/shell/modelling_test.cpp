// The modelling operations as the dispatcher runs them: the views' part is done by hand (the
// clicks in the sketch entries, anchorPoint and cursorPoint), then the commit or execute
// command goes to the main window.

#include "../model/solidcases.h"
#include "shellfixture.h"

#include "model/editops.h"
#include "model/modelstate.h"
#include "model/polygon.h"
#include "model/revolve.h"
#include "resources/controlids.h"
#include "resources/texts.h"
#include "views/slice.h"

#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace kestrix::testing {
namespace {

// Drives the modelling commands through the main window's dispatcher and checks the figures, modes
// and message boxes they leave. A test sends the command that opens an operation, then writes the
// clicks into the shared global model, with the ready mode where the operation has one, and sends
// Commit or Execute. That order is needed because the opening command sets the mode itself. The
// last two tests repeat operations under different focused views: solids must ignore the focus,
// while rotate and revolve must follow it.
class ModellingCommandTest : public ShellTest {
protected:
    // The second click of a two-click operation, as the views enter it.
    static void twoClicks(int16_t readyMode, ModelPoint first, ModelPoint second)
    {
        // The first click is kept both as sketch entry 0 and as anchorPoint. Call this after the
        // operation's command, which sets its own waiting mode.
        model.sketch.setEntry(0, first);
        model.anchorPoint = first;
        model.cursorPoint = second;
        model.sketch.sketchCount = 1;
        model.EditMode = readyMode;
    }
    static bool storeEquals(const std::vector<unsigned char>& bytes)
    {
        // Compares the raw bytes of the whole store, so a change behind a figure's end mark or in
        // the undo kind counts too.
        return std::memcmp(bytes.data(), static_cast<const void*>(&model.store),
                           sizeof model.store) == 0;
    }
    static std::vector<unsigned char> storeBytes()
    {
        std::vector<unsigned char> bytes(sizeof model.store);
        std::memcpy(bytes.data(), static_cast<const void*>(&model.store), sizeof model.store);
        return bytes;
    }
    // What the slice command leaves and the views then do with their right clicks.
    static void sliceRow(std::initializer_list<ModelPoint> clicks)
    {
        // A row is full once it has as many points as the profile, so a list of that length
        // finishes one row.
        for (ModelPoint p : clicks) {
            model.cursorPoint = p;
            slicePlacePoint();
        }
    }
};

TEST_F(ModellingCommandTest, SolidIsBuiltOnExecuteAndTheModeWaitsForTheNext)
{
    command(Command::Sphere);
    ASSERT_EQ(model.EditMode, EDIT_SPHERE_WAIT);
    twoClicks(EDIT_SPHERE_READY, {0, 0, 0}, {100, 0, 0});
    command(Command::Execute);
    const Figure& f = model.store.figures[0];
    EXPECT_EQ(f.kind, FIGURE_SURFACE);
    EXPECT_EQ(f.lastIndex, 352);
    // The second click is 100 from the centre, which gives the radius: 22*22 + 5*5 + 97*97 = 9918,
    // whose root is about 99.6, close to 100 in whole coordinates.
    EXPECT_EQ(f.entry(16), (ModelPoint{22, -5, -97}));
    EXPECT_EQ(model.store.figureCount, 1);
    EXPECT_EQ(model.EditMode, EDIT_SPHERE_WAIT);
}

TEST_F(ModellingCommandTest, PolygonCommitStoresTheOutline)
{
    answer([](ScriptedDialog& d) { d.click(ID_OK); });
    command(Command::Polygon);
    ASSERT_EQ(model.AppMode, MODE_POLYGON_CENTRE);
    model.anchorPoint = {10, 10, 4};
    model.cursorPoint = {40, 30, 4};
    model.AppMode = MODE_POLYGON_CORNER;
    command(Command::Commit);
    const Figure& f = model.store.figures[0];
    const int n = model.scene.creation.polygonData;
    EXPECT_EQ(f.kind, FIGURE_PROFILE);
    // Entries 0 to n hold the outline and n + 1 the end mark. lastIndex is that mark's own index
    // here, but one past it in a profile that Undo gives back.
    EXPECT_EQ(f.lastIndex, n + 1);
    const std::vector<OutlinePoint> outline =
        polygonOutline(model.anchorPoint, model.cursorPoint, n);
    for (int k = 0; k <= n; ++k)
        EXPECT_EQ(f.x[k], outline[static_cast<size_t>(k)].x) << "vertex " << k;
    EXPECT_EQ(f.x[n + 1], END_MARK);
}

TEST_F(ModellingCommandTest, SweepMakesASurfaceAndARefusedOneLeavesTheProfile)
{
    writeProfile(0, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    model.store.currentFigure = 0;
    answer([](ScriptedDialog& d) { d.click(ID_OK); });
    command(Command::Sweep);
    ASSERT_EQ(model.EditMode, EDIT_SWEEP_WAIT);
    // The views copy the profile into the sketch on the left button.
    for (int i = 0; i <= 3; ++i)
        model.sketch.setEntry(i, model.store.figures[0].entry(i));
    // Entry 3 was copied with the three points because it holds the end mark. The sweep runs by
    // cursorPoint less anchorPoint, here (0, 0, 50).
    model.anchorPoint = model.sketch.entry(0);
    model.cursorPoint = {0, 0, 50};
    model.EditMode = EDIT_SWEEP_READY;
    command(Command::Execute);
    EXPECT_EQ(model.store.figures[0].kind, FIGURE_SURFACE);
    EXPECT_EQ(model.store.undoKind, UNDO_SURFACE);
    command(Command::Undo);  // UNDO
    EXPECT_EQ(model.store.figures[0].kind, FIGURE_PROFILE);
    EXPECT_EQ(model.store.figures[0].x[3], END_MARK);

    // A sweep off the coordinate range is refused whole.
    model.store.figures[0].setEntry(1, {10, 0, 30000});
    // Both copies of the point change, in the store and in the sketch. The sweep would take its z
    // to 30000 + 5000 = 35000, above the 32767 an int16_t holds.
    model.sketch.setEntry(1, {10, 0, 30000});
    model.cursorPoint = {0, 0, 5000};
    // Taken after the point was changed, so that a difference found below can come from Execute
    // alone.
    const std::vector<unsigned char> before = storeBytes();
    model.EditMode = EDIT_SWEEP_READY;
    command(Command::Execute);
    EXPECT_TRUE(storeEquals(before));
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().back().text, texts::kCautionOutOfRange);
}

TEST_F(ModellingCommandTest, RevolveRunsOnTheOkButtonAndUndoGivesTheProfileBack)
{
    writeProfile(0, {{10, 0, 0}, {20, 0, 10}, {10, 0, 20}, {0, 0, 30}, {5, 0, 40}});
    model.store.currentFigure = 0;
    answer([](ScriptedDialog& d) { d.click(ID_OK); });
    command(Command::Revolve);
    ASSERT_EQ(model.EditMode, EDIT_REVOLVE);
    // Revolve needs one point only, the centre, so there is no ready mode to set before Execute.
    model.cursorPoint = {0, 0, 0};
    command(Command::Execute);
    const Figure& f = model.store.figures[0];
    EXPECT_EQ(f.kind, FIGURE_SURFACE);
    // The five points fill entries 0 to 4; entry 5 held the profile's end mark and now closes the
    // first row.
    EXPECT_EQ(f.x[5], ROW_MARK);
    EXPECT_EQ(f.lastIndex, 37);
    command(Command::Undo);
    // f refers into the store, so it shows the restored profile without being fetched again.
    EXPECT_EQ(f.kind, FIGURE_PROFILE);
    EXPECT_EQ(f.x[5], END_MARK);
    EXPECT_EQ(f.lastIndex, 6);
}

TEST_F(ModellingCommandTest, SliceBecomesASurfaceOnlyWhenARowWasAdded)
{
    writeProfile(0, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    model.store.currentFigure = 0;
    command(Command::Slice);
    ASSERT_EQ(model.EditMode, EDIT_SLICE);
    sliceRow({{0, 0, 5}, {10, 0, 5}, {20, 0, 5}});
    command(Command::Execute);
    EXPECT_EQ(model.store.figures[0].kind, FIGURE_SURFACE);
    // Three points, a row mark, three points and an end mark fill entries 0 to 7, and lastIndex is
    // one past them.
    EXPECT_EQ(model.store.figures[0].lastIndex, 8);

    // After UNDO the profile's lastIndex is one past its end mark; a row placed and taken
    // back leaves a profile.
    command(Command::Undo);
    ASSERT_EQ(model.store.figures[0].lastIndex, 4);
    command(Command::Slice);
    sliceRow({{0, 0, 9}, {10, 0, 9}, {20, 0, 9}});
    // The first step reopens the finished row with two points left, and the other two take those
    // away.
    sliceStepBack();
    sliceStepBack();
    sliceStepBack();
    command(Command::Execute);
    EXPECT_EQ(model.store.figures[0].kind, FIGURE_PROFILE);
    EXPECT_EQ(model.store.figures[0].x[3], END_MARK);
}

TEST_F(ModellingCommandTest, EverySliceStartsWithNoRows)
{
    writeProfile(0, {{0, 0, 0}, {10, 0, 0}});
    writeProfile(1, {{0, 5, 0}, {10, 5, 0}});
    model.store.currentFigure = 0;
    command(Command::Slice);
    sliceRow({{0, 0, 5}, {10, 0, 5}});
    command(Command::Execute);
    model.store.currentFigure = 1;
    command(Command::Slice);
    sliceRow({{0, 5, 5}, {10, 5, 5}});
    // The row is in the store before Execute, as soon as its last point is placed. A row count
    // left over from the first slice would put it elsewhere than at entries 3 and 4.
    const Figure& f = model.store.figures[1];
    EXPECT_EQ(f.x[2], ROW_MARK);
    EXPECT_EQ(f.entry(3), (ModelPoint{0, 5, 5}));
    EXPECT_EQ(f.x[5], END_MARK);
}

TEST_F(ModellingCommandTest, EditsRunOnExecute)
{
    writeProfile(0, {{100, 0, 0}, {0, 0, 0}});
    model.store.currentFigure = 0;
    model.store.singleSelect = 1;

    command(Command::Rotate);  // rotate about C1 = (0, 0, 0) from C0 toward P
    model.sketch.setEntry(0, {100, 0, 0});
    model.sketch.setEntry(1, {0, 0, 0});
    model.sketch.sketchCount = 2;
    // The third click is the cursor. Seen from the centre it lies a quarter turn from the first,
    // so (100, 0, 0) goes to (0, 100, 0).
    model.cursorPoint = {0, 100, 0};
    model.EditMode = EDIT_ROTATE_READY;
    command(Command::Execute);
    EXPECT_EQ(model.store.figures[0].entry(0), (ModelPoint{0, 100, 0}));
    EXPECT_EQ(model.EditMode, EDIT_ROTATE_WAIT);

    command(Command::Scale);  // scale about C0 = (0, 0, 0): Y doubled
    model.sketch.setEntry(0, {0, 0, 0});
    model.sketch.setEntry(1, {0, 10, 0});
    model.cursorPoint = {0, 20, 0};
    model.EditMode = EDIT_SCALE_READY;
    command(Command::Execute);
    // The factor is 20 / 10 = 2, applied to the y of 100 the rotation left. Each edit here works
    // on the result of the one before.
    EXPECT_EQ(model.store.figures[0].entry(0), (ModelPoint{0, 200, 0}));

    command(Command::Copy);  // copy by (5, 0, 0)
    twoClicks(EDIT_COPY_READY, {0, 0, 0}, {5, 0, 0});
    command(Command::Execute);
    EXPECT_EQ(model.store.figures[1].entry(0), (ModelPoint{5, 200, 0}));
    EXPECT_EQ(model.store.figureCount, 2);

    command(Command::MoveFigure);  // move by (0, 0, 7)
    twoClicks(EDIT_MOVE_READY, {0, 0, 0}, {0, 0, 7});
    command(Command::Execute);
    // The copy did not become the target: the move still changes figure 0.
    EXPECT_EQ(model.store.figures[0].entry(0), (ModelPoint{0, 200, 7}));
}

TEST_F(ModellingCommandTest, MovePointMovesTheChosenPointAndChoosesItAgain)
{
    writeProfile(0, {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}});
    model.store.currentFigure = 0;
    command(Command::MovePoint);
    ASSERT_EQ(model.EditMode, EDIT_MOVE_POINT);
    EXPECT_EQ(model.pointIndex, 0);
    EXPECT_EQ(model.anchorPoint, (ModelPoint{0, 0, 0}));
    model.cursorPoint = {3, 4, 5};
    command(Command::Execute);
    EXPECT_EQ(model.store.figures[0].entry(0), (ModelPoint{3, 4, 5}));
    // The profile is closed, its last point equal to its first, so both entries must move together
    // to keep it closed.
    EXPECT_EQ(model.store.figures[0].entry(2), (ModelPoint{3, 4, 5}));
    EXPECT_EQ(model.EditMode, EDIT_MOVE_POINT);  // command 133 started it again
    EXPECT_EQ(model.anchorPoint, (ModelPoint{3, 4, 5}));
}

// The command of a solid, the mode its second click leaves, and whether it asks for its
// divisions first.
struct SolidCommand {
    Command command;
    // The mode that waits for the next solid is one less, which the test relies on.
    int16_t readyMode;
    bool dialog;
};

SolidCommand commandOf(Solid solid)
{
    // With no default, compilers that warn about unhandled enumerators can point out a solid added
    // to Solid but not here.
    switch (solid) {
        case Solid::Sphere:
            return {Command::Sphere, EDIT_SPHERE_READY, false};
        case Solid::Cone:
            return {Command::Cone, EDIT_CONE_READY, true};
        case Solid::Cylinder:
            return {Command::Cylinder, EDIT_CYLINDER_READY, true};
        case Solid::Tetrahedron:
            return {Command::Tetrahedron, EDIT_TETRAHEDRON_READY, false};
        case Solid::Hexahedron:
            return {Command::Hexahedron, EDIT_HEXAHEDRON_READY, false};
        case Solid::Octahedron:
            return {Command::Octahedron, EDIT_OCTAHEDRON_READY, false};
        case Solid::Dodecahedron:
            return {Command::Dodecahedron, EDIT_DODECAHEDRON_READY, false};
        case Solid::Icosahedron:
            return {Command::Icosahedron, EDIT_ICOSAHEDRON_READY, false};
    }
    return {};
}

class SolidWhateverTheFocus : public ModellingCommandTest,
                              public ::testing::WithParamInterface<std::tuple<Solid, Direction>> {};

// The solids turn by the direction of the two clicks alone, never about the focused view's
// axis as rotate and revolve do.
TEST_P(SolidWhateverTheFocus, IsTheSameFigure)
{
    const auto [solid, direction] = GetParam();
    const SolidCommand c = commandOf(solid);
    if (c.dialog)
        answer([](ScriptedDialog& d) { d.click(1); });
    // Sent once for all four builds: Execute returns to the waiting mode, and twoClicks sets the
    // ready mode again.
    command(c.command);
    const ModelPoint anchor{-5, 8, 3};
    const ModelPoint cursor{static_cast<int16_t>(anchor.x + direction.dx),
                            static_cast<int16_t>(anchor.y + direction.dy),
                            static_cast<int16_t>(anchor.z + direction.dz)};
    for (ws::Window focus :
         {ws::Window::Top, ws::Window::Front, ws::Window::Side, ws::Window::Perspective}) {
        ws::SetFocus(focus);
        twoClicks(c.readyMode, anchor, cursor);
        command(Command::Execute);
        ASSERT_EQ(model.EditMode, c.readyMode - 1) << focus;
        // Figure 0, built with the focus on Top, is the yardstick for the solids that follow.
        const Figure& first = model.store.figures[0];
        const Figure& again = model.store.figures[model.store.currentFigure];
        ASSERT_EQ(again.kind, FIGURE_SURFACE) << focus;
        ASSERT_EQ(again.lastIndex, first.lastIndex) << focus;
        for (int i = 0; i < first.lastIndex; ++i)
            ASSERT_EQ(again.entry(i), first.entry(i)) << focus << ", entry " << i;
    }
    EXPECT_EQ(model.store.figureCount, 4);
}

INSTANTIATE_TEST_SUITE_P(EveryViewPlane, SolidWhateverTheFocus,
                         ::testing::Combine(::testing::ValuesIn(kAllSolids),
                                            ::testing::ValuesIn(kDirections)),
                         [](const auto& param) {
                             // GoogleTest wants unique names of letters, digits and underscores,
                             // so the solid and the direction are joined by an underscore.
                             return std::string(nameOf(std::get<0>(param.param))) + "_" +
                                    std::get<1>(param.param).name;
                         });

// Rotate and revolve run on Execute turn about the axis of the view that has the focus: the
// same figures as the model's operations give about that axis.
TEST_F(ModellingCommandTest, RotateAndRevolveTurnAboutTheFocusedViewsAxis)
{
    const ModelPoint centre{3, 5, 7};
    for (auto [focus, axis] :
         {std::pair{ws::Window::Top, ViewAxis::Z}, std::pair{ws::Window::Front, ViewAxis::Y},
          std::pair{ws::Window::Side, ViewAxis::X},
          std::pair{ws::Window::Perspective, ViewAxis::Z}}) {
        SCOPED_TRACE(focus);
        createStore(model.store, model.backupFigure);
        ws::SetFocus(ws::Window::Top);

        putProfile(0, {{10, 0, 0}, {20, 4, 10}, {10, 7, 20}});
        model.scene.creation.revoleData = 6;
        model.scene.creation.revoleAngle = 90;
        answer([](ScriptedDialog& d) { d.click(1); });
        command(Command::Revolve);
        ASSERT_EQ(model.EditMode, EDIT_REVOLVE);
        // The expected figure is worked out on copies before Execute, which replaces the profile
        // in the real store. Both turns use the settings the dialog left.
        auto expected = std::make_unique<FigureStore>(model.store);
        SketchBuffer sketch = model.sketch;
        ASSERT_TRUE(revolveProfile(*expected, sketch, centre, model.scene.creation, axis));
        // The focus moves only now, after the command, so Execute itself has to read the axis from
        // it.
        ws::SetFocus(focus);
        model.cursorPoint = centre;
        command(Command::Execute);
        ASSERT_EQ(model.store.figures[0].lastIndex, expected->figures[0].lastIndex);
        for (int i = 0; i < expected->figures[0].lastIndex; ++i)
            ASSERT_EQ(model.store.figures[0].entry(i), expected->figures[0].entry(i))
                << "entry " << i;

        // Opposite directions: the half turn about the view's axis, which moves a point off the
        // line differently for each axis.
        putProfile(1, {{40, 30, 20}, {5, -7, 11}});
        model.store.singleSelect = 1;
        command(Command::Rotate);
        model.sketch.setEntry(0, {40, 30, 20});
        model.sketch.setEntry(1, {0, 0, 0});
        model.sketch.sketchCount = 2;
        model.cursorPoint = {-40, -30, -20};
        model.EditMode = EDIT_ROTATE_READY;
        *expected = model.store;
        ASSERT_TRUE(rotateTargets(*expected, {40, 30, 20}, {0, 0, 0}, {-40, -30, -20}, axis));
        ws::SetFocus(focus);
        command(Command::Execute);
        // Half a turn takes (5, -7, 11) to (-5, 7, 11) about Z, to (-5, -7, -11) about Y and to
        // (5, 7, -11) about X.
        EXPECT_EQ(model.store.figures[1].entry(0), expected->figures[1].entry(0));
        EXPECT_EQ(model.store.figures[1].entry(1), expected->figures[1].entry(1));
    }
}

}  // namespace
}  // namespace kestrix::testing
