// Tessellation of a full store: 100 spheres from the sphere generator, all selected, turned
// into triangle lists once per iteration.

#include "raytrace/tessellate.h"
#include "model/feedback.h"
#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/scene.h"
#include "model/solids.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kestrix;

// Starts from an empty store and a default scene, so nothing an earlier benchmark left behind
// changes the triangle count.
void buildSpheres()
{
    setFeedback(nullptr);
    model.store = FigureStore{};
    model.scene = Scene{};
    for (int i = 0; i < MAX_FIGURES; ++i) {
        // A grid of ten columns with centres from -450 to 450, 100 apart: i = 37 gives x = 250 and
        // y = -150.
        const int16_t x = static_cast<int16_t>(-450 + 100 * (i % 10));
        const int16_t y = static_cast<int16_t>(-450 + 100 * (i / 10));
        model.anchorPoint = {x, y, 0};
        model.cursorPoint = {static_cast<int16_t>(x + 40), y, 0};
        buildSphere(model);
    }
    model.store.singleSelect = 0;
    // Selection is set by hand after the last sphere; empty slots stay unselected.
    for (Figure& f : model.store.figures) {
        f.selected = f.kind != FIGURE_EMPTY ? 1 : 0;
    }
}

void BM_BuildTriangleList(benchmark::State& state)
{
    buildSpheres();
    // Declared outside the loop, so its construction is not timed.
    TriangleList list;
    int64_t triangles = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildTriangleList(model.store, list));
        // Reset in each iteration, so it ends as the count of one list; the multiplication by the
        // iterations below relies on that.
        triangles = 0;
        for (const FigureTriangles& f : list.figures) {
            triangles += f.count();
        }
        benchmark::ClobberMemory();
    }
    state.counters["figures"] = model.store.figureCount;
    state.counters["triangles"] = static_cast<double>(triangles);
    state.SetItemsProcessed(state.iterations() * triangles);
}

BENCHMARK(BM_BuildTriangleList)
    ->Name("BuildTriangleList/100Spheres")
    ->Unit(benchmark::kMillisecond);

}  // namespace
