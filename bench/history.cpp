// What the history of changes costs on a full store (every slot a figure of every entry): a
// hundred steps of one figure moved and a hundred of every figure moved, their time and the
// memory the steps hold (the counter `step_bytes`, and `steps` kept).

#include "model/history.h"
#include "model/figurestore.h"
#include "model/modelstate.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace kestrix;

std::unique_ptr<ModelState> fullStore()
{
    auto state = std::make_unique<ModelState>();
    FigureStore& store = state->store;
    for (int f = 0; f < MAX_FIGURES; ++f) {
        Figure& figure = store.figures[f];
        figure.kind = FIGURE_SURFACE;
        figure.lastIndex = MAX_ENTRIES - 1;
        for (int i = 0; i < MAX_ENTRIES; ++i)
            figure.setEntry(i, {static_cast<int16_t>(f + 1), static_cast<int16_t>(i % 500 + 1),
                                static_cast<int16_t>(i / 500 + 1)});
    }
    store.figureCount = MAX_FIGURES;
    return state;
}

// Argument: how many figures each step moves (1 or all of them).
void BM_HundredStepsOfAFullStore(benchmark::State& state)
{
    const int moved = static_cast<int>(state.range(0));
    auto model = fullStore();
    size_t bytes = 0;
    size_t kept = 0;
    for (auto _ : state) {
        History history;
        history.restart(*model);
        for (int step = 0; step < 100; ++step) {
            for (int f = 0; f < moved; ++f)
                for (int i = 0; i < MAX_ENTRIES; ++i)
                    ++model->store.figures[(step + f) % MAX_FIGURES].x[i];
            history.record(*model, "移動");
        }
        bytes = history.bytes();
        kept = history.steps.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["step_bytes"] = static_cast<double>(bytes);
    state.counters["steps"] = static_cast<double>(kept);
}
BENCHMARK(BM_HundredStepsOfAFullStore)
    ->Arg(1)
    ->Arg(MAX_FIGURES)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Undo and redo through the hundred steps of every figure moved.
void BM_UndoAndRedoHundredSteps(benchmark::State& state)
{
    auto model = fullStore();
    History history;
    history.restart(*model);
    for (int step = 0; step < 100; ++step) {
        for (int f = 0; f < MAX_FIGURES; ++f)
            ++model->store.figures[f].y[step];
        history.record(*model, "移動");
    }
    for (auto _ : state) {
        while (history.canUndo())
            history.undo(*model);
        while (history.canRedo())
            history.redo(*model);
    }
}
BENCHMARK(BM_UndoAndRedoHundredSteps)->Unit(benchmark::kMillisecond);

}  // namespace
