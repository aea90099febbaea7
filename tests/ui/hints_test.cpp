// Beside the status line: the step each mode that takes input in the views waits for, the
// figures chosen, the figures the last render took, and the pointer's position.

#include "ui/hints.h"

#include "model/modelstate.h"
#include "model/modes.h"
#include "platform/testing/testwindowsystem.h"
#include "resources/controlids.h"
#include "shell/programstate.h"
#include "ui/uistate.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrix {
namespace {

using ws::testing::testWindowSystem;

// The mode, the figures and the pointer live in the global model and ui, so both they and the test
// windows are reset before each test. A mode or pointer left over from one test would otherwise
// decide the hint of the next.
class HintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testWindowSystem().reset();
        resetProgramState();
    }
};

// One state of the three mode variables with the hint it must give. No row sets more than one of
// the modes, so the table says nothing about which wins when two are set.
struct HintCase {
    int16_t appMode;
    int16_t editMode;
    int16_t pickMode;
    int16_t points;  // entered so far (rotate and scale ask by it)
    const char* hint;
};

// googletest calls this to describe a failing case. std::hex stays in force along the stream, so
// all four numbers come out in hex, the point count included.
void PrintTo(const HintCase& c, std::ostream* os)
{
    *os << std::hex << c.appMode << "/" << c.editMode << "/" << c.pickMode << "/" << c.points;
}

// HintTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class ModeHint : public HintTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(ModeHint, SaysWhatTheModeWaitsFor)
{
    const HintCase c = GetParam();
    model.AppMode = c.appMode;
    model.EditMode = c.editMode;
    model.PickMode = c.pickMode;
    // EDIT_ROTATE_READY depends on this count: with 1 point it asks for the centre, with 2 for the
    // place to turn to. EDIT_SCALE_READY changes its wording in the same way.
    model.sketch.sketchCount = c.points;
    EXPECT_EQ(modeHint(), c.hint);
    // The same text must reach the control. For the rows with an empty hint this also relies on
    // the reset state, where neither a pointer nor a short render is there to fill the line.
    writeHintLine();
    EXPECT_EQ(ws::GetControlText(CONTROL_HINT), c.hint);
}

// Without a name generator the cases are numbered by position, so a row put in the middle
// renumbers those after it. Of the solids only the sphere has both its steps here; each of the
// others stands for one step.
INSTANTIATE_TEST_SUITE_P(
    EveryInputMode, ModeHint,
    ::testing::Values(
        HintCase{0, 0, 0, 0, ""}, HintCase{MODE_LINE_WAIT, 0, 0, 0, "ライン: 始点を右クリック"},
        HintCase{MODE_LINE_POINTS, 0, 0, 1,
                 "ライン: 次の点を右クリック · OKで確定 · Ctrl+右クリックで戻る"},
        HintCase{MODE_SPLINE_WAIT, 0, 0, 0, "スプライン: 始点を右クリック"},
        HintCase{MODE_SPLINE_POINTS, 0, 0, 2,
                 "スプライン: 次の点を右クリック · OKで確定 · Ctrl+右クリックで戻る"},
        HintCase{MODE_POLYGON_CENTRE, 0, 0, 0, "ポリゴン: 中心を右クリック"},
        HintCase{MODE_POLYGON_CORNER, 0, 0, 0, "ポリゴン: 角を右クリック · Ctrl+右クリックで戻る"},
        HintCase{0, EDIT_SWEEP_WAIT, 0, 0, "スイープ: 左ボタンで方向を引く"},
        HintCase{0, EDIT_SWEEP_READY, 0, 0, "スイープ: 終点を右クリック"},
        HintCase{0, EDIT_REVOLVE, 0, 0, "回転体: 軸の位置を右クリック"},
        HintCase{0, EDIT_SLICE, 0, 0,
                 "スライス: 点を右クリック · OKで確定 · Ctrl+右クリックで戻る"},
        HintCase{0, EDIT_MOVE_WAIT, 0, 0, "移動: 基準点を右クリック"},
        HintCase{0, EDIT_MOVE_READY, 0, 1, "移動: 移動先を右クリック · Ctrl+右クリックで戻る"},
        HintCase{0, EDIT_MOVE_POINT, 0, 0, "ポイント移動: ▲▼で点を選び移動先を右クリック"},
        HintCase{0, EDIT_COPY_WAIT, 0, 0, "複写: 基準点を右クリック"},
        HintCase{0, EDIT_COPY_READY, 0, 1, "複写: 複写先を右クリック · Ctrl+右クリックで戻る"},
        HintCase{0, EDIT_ROTATE_WAIT, 0, 0, "回転: 基準の向きの点を右クリック"},
        HintCase{0, EDIT_ROTATE_READY, 0, 1,
                 "回転: 回転の中心を右クリック · Ctrl+右クリックで戻る"},
        HintCase{0, EDIT_ROTATE_READY, 0, 2, "回転: 回す先を右クリック · Ctrl+右クリックで戻る"},
        HintCase{0, EDIT_SCALE_WAIT, 0, 0, "スケール: 基準点を右クリック"},
        HintCase{0, EDIT_SCALE_READY, 0, 1,
                 "スケール: 元の大きさの点を右クリック · Ctrl+右クリックで戻る"},
        HintCase{0, EDIT_SCALE_READY, 0, 2,
                 "スケール: 新しい大きさの点を右クリック · Ctrl+右クリックで戻る"},
        HintCase{0, EDIT_SPHERE_WAIT, 0, 0, "球体: 基点を右クリック"},
        HintCase{0, EDIT_SPHERE_READY, 0, 1,
                 "球体: 向きと大きさを右クリック · Ctrl+右クリックで戻る"},
        HintCase{0, EDIT_CONE_WAIT, 0, 0, "円錐: 基点を右クリック"},
        HintCase{0, EDIT_CYLINDER_READY, 0, 1,
                 "円柱: 向きと大きさを右クリック · Ctrl+右クリックで戻る"},
        HintCase{0, EDIT_TETRAHEDRON_WAIT, 0, 0, "正４面体: 基点を右クリック"},
        HintCase{0, EDIT_HEXAHEDRON_WAIT, 0, 0, "正６面体: 基点を右クリック"},
        HintCase{0, EDIT_OCTAHEDRON_WAIT, 0, 0, "正８面体: 基点を右クリック"},
        HintCase{0, EDIT_DODECAHEDRON_WAIT, 0, 0, "正１２面体: 基点を右クリック"},
        HintCase{0, EDIT_ICOSAHEDRON_READY, 0, 1,
                 "正２０面体: 向きと大きさを右クリック · Ctrl+右クリックで戻る"},
        HintCase{0, 0, PICK_LIGHT_WAIT, 0, "光源: 位置を右クリック"},
        HintCase{0, 0, PICK_LIGHT_DRAG, 1, "光源: 照らす点を右クリック · Ctrl+右クリックで戻る"},
        HintCase{0, 0, PICK_VIEWPOINT_WAIT, 0, "視点: 目の位置を右クリック"},
        HintCase{0, 0, PICK_VIEWPOINT_DRAG, 1, "視点: 注視点を右クリック · Ctrl+右クリックで戻る"},
        HintCase{0, 0, PICK_MAPPING_FACE, 0, "マッピング: ▲▼で面を選びOK"},
        HintCase{0, 0, PICK_MAPPING_ORIGIN, 0, "マッピング: 原点を決めてOK"},
        HintCase{0, 0, PICK_MAPPING_PLACE, 0, "マッピング: 配置ｳｨﾝﾄﾞｳで向きを決める"},
        // A dialog's pick mode that waits for nothing in the views.
        HintCase{0, 0, PICK_SELECT_CREATE, 0, ""}));

TEST_F(HintTest, TheSelectionCountsTheFiguresAnEditTakesOfThoseInUse)
{
    // Three slots in use give the 3 after the slash in each expectation below.
    for (int f : {1, 4, 7})
        model.store.figures[f].kind = FIGURE_PROFILE;
    // With singleSelect 0 the selected flags are counted: slot 4 counts, slot 5 has no kind and
    // does not, which gives 1/3.
    model.store.singleSelect = 0;
    model.store.figures[4].selected = 1;
    model.store.figures[5].selected = 1;  // a free slot counts for nothing
    EXPECT_EQ(selectionText(), "選択 1/3");
    // With singleSelect 1 the current figure alone counts and the flags are ignored. Figure 4 is
    // still flagged, yet moving from figure 7, in use, to the free slot 2 takes the count from 1
    // to 0.
    model.store.singleSelect = 1;
    model.store.currentFigure = 7;
    EXPECT_EQ(selectionText(), "選択 1/3");
    model.store.currentFigure = 2;
    EXPECT_EQ(selectionText(), "選択 0/3");
}

TEST_F(HintTest, WithNoModeTheRendersFiguresOrThePointerShow)
{
    ui.pointerShown = true;
    // Three different values, one of them negative, so that swapped axes or a lost sign would show
    // in the text.
    ui.hoverPoint = {12, -3, 40};
    writeHintLine();
    EXPECT_EQ(ws::GetControlText(CONTROL_HINT), "ポインタ X=12 Y=-3 Z=40");
    // A picture of fewer figures than were in use says how many it took.
    ui.flags.perspectiveContent = CONTENT_RENDER_FINISHED;
    // 1 of 13 figures taken is a shortfall, and its text displaces the pointer's, which is still
    // set.
    ui.renderedFigures = 1;
    ui.figuresAtRender = 13;
    writeHintLine();
    EXPECT_EQ(ws::GetControlText(CONTROL_HINT), "描画した図形 1/13");
    // With 13 of 13 nothing is missing, so the pointer comes back although the view still holds a
    // finished render.
    ui.renderedFigures = 13;
    writeHintLine();
    EXPECT_EQ(ws::GetControlText(CONTROL_HINT), "ポインタ X=12 Y=-3 Z=40");
    // A mode's step comes first.
    model.AppMode = MODE_LINE_WAIT;
    // The render count is complete by now, so this sets the mode against the pointer alone.
    writeHintLine();
    EXPECT_EQ(ws::GetControlText(CONTROL_HINT), "ライン: 始点を右クリック");
}

}  // namespace
}  // namespace kestrix
