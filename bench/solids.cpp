// The ready-made solid generators: one solid built into an empty store per iteration, along
// an oblique direction in the front view's plane.

#include "model/solids.h"
#include "model/feedback.h"
#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/scene.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kestrix;

template <bool (*Build)(ModelState&)>
void BM_Solid(benchmark::State& state)
{
    setFeedback(nullptr);
    model.scene.creation = CreationParams{};
    model.anchorPoint = {120, -40, 35};
    model.cursorPoint = {220, -40, 95};
    for (auto _ : state) {
        // Slot 0 is free again for every solid (a few stores, next to the generator's work).
        model.store.figures[0].kind = FIGURE_EMPTY;
        model.store.figureCount = 0;
        model.store.currentFigure = 0;
        benchmark::DoNotOptimize(Build(model));
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_Solid<buildSphere>)->Name("Sphere");
BENCHMARK(BM_Solid<buildCone>)->Name("Cone");
BENCHMARK(BM_Solid<buildCylinder>)->Name("Cylinder");
BENCHMARK(BM_Solid<buildTetrahedron>)->Name("Tetrahedron");
BENCHMARK(BM_Solid<buildHexahedron>)->Name("Hexahedron");
BENCHMARK(BM_Solid<buildOctahedron>)->Name("Octahedron");
BENCHMARK(BM_Solid<buildDodecahedron>)->Name("Dodecahedron");
BENCHMARK(BM_Solid<buildIcosahedron>)->Name("Icosahedron");

}  // namespace
