// The history's bounds and its changed mark on a model of its own.

#include "model/history.h"
#include "model/modelstate.h"

#include <gtest/gtest.h>

#include <memory>

namespace kestrix {
namespace {

std::unique_ptr<ModelState> modelWithFigures(int figures, int entries)
{
    auto state = std::make_unique<ModelState>();
    for (int f = 0; f < figures; ++f) {
        Figure& figure = state->store.figures[f];
        figure.kind = FIGURE_PROFILE;
        figure.lastIndex = static_cast<int16_t>(entries - 1);
        for (int i = 0; i < entries; ++i)
            figure.setEntry(i, {static_cast<int16_t>(i + 1), static_cast<int16_t>(f), 1});
    }
    state->store.figureCount = static_cast<int16_t>(figures);
    return state;
}

// Past the most steps the oldest go; past the least they go while the steps take more than the
// budget; a save whose state has gone can no longer be reached by undo.
TEST(History, KeepsAtLeastAHundredStepsWithinItsBounds)
{
    const struct {
        int figures;
        int entries;
        int stepsMade;
        size_t stepsKept;
    } cases[] = {
        {1, 10, 600, HISTORY_MOST_STEPS},               // small steps: the count bounds them
        {MAX_FIGURES, 1500, 130, HISTORY_LEAST_STEPS},  // every figure each step: the budget
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.figures);
        auto state = modelWithFigures(c.figures, c.entries);
        History history;
        history.restart(*state);
        history.markSaved(*state);
        for (int step = 0; step < c.stepsMade; ++step) {
            for (int f = 0; f < c.figures; ++f)
                ++state->store.figures[f].z[step % c.entries];
            ASSERT_TRUE(history.record(*state, "step"));
        }
        EXPECT_EQ(history.steps.size(), c.stepsKept);
        EXPECT_EQ(history.done, c.stepsKept);
        EXPECT_EQ(history.savedAt, -1);
        while (history.canUndo())
            history.undo(*state);
        EXPECT_TRUE(history.changedSinceSaved(*state));
        // The oldest state kept: every step before it gone, each entry raised that many times.
        const int gone = c.stepsMade - static_cast<int>(c.stepsKept);
        EXPECT_EQ(state->store.figures[0].z[0], 1 + (gone + c.entries - 1) / c.entries);
    }
}

// A change in a part not considered is no step, and its value is not put back by undo.
TEST(History, OnlyTheConsideredPartsMakeAStep)
{
    auto state = modelWithFigures(1, 3);
    History history;
    history.restart(*state);
    state->scene.viewPoint.eye.x += 100;
    EXPECT_FALSE(history.record(*state, "view", PART_ALL & ~PART_VIEWPOINT));
    state->store.figures[0].x[0] = 42;
    state->scene.materials[0].mirror = 7;
    ASSERT_TRUE(history.record(*state, "edit", PART_ALL & ~PART_VIEWPOINT));
    EXPECT_EQ(history.steps.back().parts, PART_STORE | PART_MATERIALS);
    const double eye = state->scene.viewPoint.eye.x;
    EXPECT_EQ(history.undo(*state), "edit");
    EXPECT_EQ(state->store.figures[0].x[0], 1);
    EXPECT_EQ(state->scene.materials[0].mirror, 0);
    EXPECT_EQ(state->scene.viewPoint.eye.x, eye);
}

}  // namespace
}  // namespace kestrix
