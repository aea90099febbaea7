// The history of every change, driven as a user drives the program: figures drawn and edited
// with clicks in the views, the older UNDO(&U) of the last figure and a material set in its dialog;
// undo and redo must put the model back entry by entry.

#include "editviewfixture.h"

#include "model/history.h"
#include "model/modelstate.h"
#include "resources/controlids.h"
#include "ui/uistate.h"

#include <cstring>
#include <string>
#include <vector>

namespace kestrix::testing {
namespace {

class HistoryTest : public EditingViewTest {
protected:
    struct Snapshot {
        FigureStore store;
        Material materials[MAX_FIGURES];
        std::string operation;
    };

    static Snapshot snapshot(std::string operation = {})
    {
        Snapshot s;
        s.store = model.store;
        std::memcpy(static_cast<void*>(s.materials), model.scene.materials, sizeof s.materials);
        s.operation = std::move(operation);
        return s;
    }

    static void expectModel(const Snapshot& expected, const std::string& when)
    {
        SCOPED_TRACE(when);
        expectSameFigures(expected.store, model.store);
        EXPECT_EQ(model.store.currentFigure, expected.store.currentFigure);
        EXPECT_EQ(
            std::memcmp(static_cast<const void*>(model.scene.materials),
                        static_cast<const void*>(expected.materials), sizeof expected.materials),
            0);
    }

    static void leaveModes()
    {
        for (int i = 0; i < 3 && !modesClear(); ++i)
            command(Command::ButtonCancel);
        ASSERT_TRUE(modesClear());
    }

    static void line(ModelPoint a, ModelPoint b)
    {
        command(Command::Line);
        clickAt(a);
        clickAt(b);
        command(Command::ButtonOk);
        leaveModes();
    }

    static void editByClicks(Command edit, std::vector<ModelPoint> clicks)
    {
        command(edit);
        for (ModelPoint p : clicks)
            clickAt(p);
        leaveModes();
    }

    static void movePoint(ModelPoint to)
    {
        command(Command::MovePoint);
        command(Command::ButtonDown);
        clickAt(to);
        command(Command::ButtonOk);
        leaveModes();
    }

    static void material(int mirror)
    {
        answer([mirror](ScriptedDialog& d) {
            d.type(MATERIAL_EDIT, std::to_string(mirror));
            d.click(1);
        });
        command(Command::MaterialSetting);
    }
};

// A hundred operations of every kind, each a step named after its menu item; then every step
// undone, the model compared with the one before it, and redone again to the end.
TEST_F(HistoryTest, HundredMixedOperationsUndoAndRedoEntryByEntry)
{
    model.store.singleSelect = 1;
    std::vector<Snapshot> states = {snapshot()};
    uint32_t seed = 7;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int16_t>(static_cast<int>((seed >> 16) % static_cast<uint32_t>(range)) -
                                    range / 2);
    };
    int steps = 0;
    for (int i = 0; steps < 100; ++i) {
        ASSERT_LT(i, 400) << "too few operations changed the model";
        const size_t doneBefore = model.history.done;
        std::string operation;
        switch (i % 9) {
            case 0:
                operation = "ライン";
                line({next(100), next(100), next(100)}, {next(100), next(100), next(100)});
                break;
            case 1:
                operation = "図形";
                editByClicks(Command::MoveFigure, {{0, 0, 0}, {next(20), next(20), next(20)}});
                break;
            case 2:
                operation = "複写";
                editByClicks(Command::Copy, {{0, 0, 0}, {next(40), next(40), next(40)}});
                break;
            case 3:
                operation = "回転移動";
                editByClicks(Command::Rotate, {{100, 0, 0}, {0, 0, 0}, {next(100), 100, 0}});
                break;
            case 4:
                operation = "スケール";
                editByClicks(Command::Scale,
                             {{0, 0, 0}, {0, 10, 0}, {0, static_cast<int16_t>(10 + next(10)), 0}});
                break;
            case 5:
                operation = "ポイント";
                movePoint({next(100), next(100), next(100)});
                break;
            case 6:
                operation = "描画設定";
                material(50 + next(80));
                break;
            case 7:
                operation = "図形削除";
                command(Command::Delete);
                break;
            case 8:
                operation = "UNDO";
                command(Command::Undo);
                break;
        }
        if (model.history.done == doneBefore)
            continue;  // refused or nothing to change: no step
        ASSERT_EQ(model.history.done, doneBefore + 1) << "operation " << i;
        ++steps;
        states.push_back(snapshot(operation));
    }
    ASSERT_EQ(model.history.steps.size(), 100u);

    for (size_t s = states.size() - 1; s > 0; --s) {
        command(Command::UndoStep);
        expectModel(states[s - 1], "undo to state " + std::to_string(s - 1));
        EXPECT_EQ(ui.notice.rfind("元に戻す: " + states[s].operation, 0), 0u) << ui.notice;
    }
    EXPECT_FALSE(model.history.canUndo());
    command(Command::UndoStep);  // nothing left: a beep, nothing changed
    expectModel(states[0], "undo past the start");

    for (size_t s = 1; s < states.size(); ++s) {
        command(Command::RedoStep);
        expectModel(states[s], "redo to state " + std::to_string(s));
        EXPECT_EQ(ui.notice.rfind("やり直し: " + states[s].operation, 0), 0u) << ui.notice;
    }
    EXPECT_FALSE(model.history.canRedo());
}

// A new change after undo drops the steps that could be redone; a view change, a selection
// and a cancelled dialog are no step.
TEST_F(HistoryTest, ANewChangeAfterUndoEndsTheRedoAndViewsAreNoStep)
{
    model.store.singleSelect = 1;
    line({0, 0, 0}, {40, 0, 0});
    line({0, 10, 0}, {40, 10, 0});
    ASSERT_EQ(model.history.done, 2u);
    command(Command::UndoStep);
    EXPECT_TRUE(model.history.canRedo());
    editByClicks(Command::MoveFigure, {{0, 0, 0}, {5, 5, 5}});
    EXPECT_EQ(model.history.done, 2u);
    EXPECT_FALSE(model.history.canRedo());

    const size_t steps = model.history.steps.size();
    command(Command::ZoomIn);
    command(Command::FitAll);
    command(Command::SelectAll);
    command(Command::SelectNone);
    answer([](ScriptedDialog& d) {
        d.type(MATERIAL_EDIT, "99");
        d.click(2);
    });
    command(Command::MaterialSetting);
    EXPECT_EQ(model.history.steps.size(), steps);
}

// The changed mark follows the history: a step after the save marks the model changed, undo
// back to the save clears it, and redo marks it again.
TEST_F(HistoryTest, TheChangedMarkFollowsUndoBackToTheSave)
{
    EXPECT_FALSE(model.history.changedSinceSaved(model));
    line({0, 0, 0}, {40, 0, 0});
    EXPECT_TRUE(model.history.changedSinceSaved(model));
    model.history.markSaved(model);
    EXPECT_FALSE(model.history.changedSinceSaved(model));
    line({0, 10, 0}, {40, 10, 0});
    EXPECT_TRUE(model.history.changedSinceSaved(model));
    command(Command::UndoStep);
    EXPECT_FALSE(model.history.changedSinceSaved(model));
    command(Command::UndoStep);
    EXPECT_TRUE(model.history.changedSinceSaved(model));
    command(Command::RedoStep);
    EXPECT_FALSE(model.history.changedSinceSaved(model));
}

}  // namespace
}  // namespace kestrix::testing
