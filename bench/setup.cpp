// The set-up of a fast-path render, piece by piece, on the 99-sphere scene and the largest
// model at 1280 x 1024: the triangle list and per-figure data, the coverage mask and the
// hierarchy, on one thread and on all cores.

#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/scene.h"
#include "raytrace/camera.h"
#include "raytrace/coverage.h"
#include "raytrace/fasttracer.h"
#include "raytrace/tracer.h"
#include "scenes.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

using namespace kestrix;

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;

// Reads the global scene, so it must run after buildScene. The view point is copied first, which
// leaves the scene's own unchanged whatever updateCamera does to its argument; frame has to be
// filled before its up and right vectors are read.
CameraView cameraOfScene()
{
    ViewPoint v = model.scene.viewPoint;
    CameraFrame frame;
    updateCamera(v, 0, 0, frame);
    return {toVec3(v.eye), toVec3(v.lookAt), frame.cameraUp, frame.cameraRight};
}

void buildScene(int which)
{
    if (which == 0) {
        benchscenes::buildSpheres(99);
    } else {
        benchscenes::buildLargestModel();
    }
}

// The thread count is the second benchmark argument; zero or less selects the hardware's count.
int threadsOf(const benchmark::State& state)
{
    return state.range(1) > 0 ? static_cast<int>(state.range(1))
                              : static_cast<int>(std::thread::hardware_concurrency());
}

// Answers No to every question, so that building the hierarchy never waits for a user.
struct NoQuestions : TracerCallbacks {
    bool askYesNo(const std::string&, const std::string&) override { return false; }
    void beep() override {}
};

// Arguments: scene (0 the 99 spheres, 1 the largest model), threads (0 all cores).
void BM_PrepareRender(benchmark::State& state)
{
    // Scene, camera and thread count are settled before the loop, where the benchmark's clock is
    // not yet running.
    buildScene(static_cast<int>(state.range(0)));
    const CameraView view = cameraOfScene();
    const int threads = threadsOf(state);
    for (auto _ : state) {
        // A fresh object each time keeps one iteration from reusing another's data; its
        // destruction falls within the measured time.
        RenderInputs inputs;
        benchmark::DoNotOptimize(prepareRender(model.store, model.scene, view, kWidth, kHeight, 480,
                                               414, inputs, nullptr, threads));
    }
}

void BM_CoverageMask(benchmark::State& state)
{
    buildScene(static_cast<int>(state.range(0)));
    const CameraView view = cameraOfScene();
    const int threads = threadsOf(state);
    for (auto _ : state) {
        // The mask is a temporary that lives until the end of this statement, so its release is
        // timed too.
        benchmark::DoNotOptimize(
            DrawCoverageMask(model.store, view, kWidth, kHeight, 480, 414, threads).data());
    }
}

void BM_Hierarchy(benchmark::State& state)
{
    buildScene(static_cast<int>(state.range(0)));
    const CameraView view = cameraOfScene();
    RenderInputs inputs;
    // The hierarchy is built from these inputs, so they are prepared once outside the loop and
    // shared by all iterations.
    prepareRender(model.store, model.scene, view, kWidth, kHeight, 480, 414, inputs);
    const int threads = threadsOf(state);
    NoQuestions callbacks;
    for (auto _ : state) {
        FastInputs fast;
        fast.build(inputs, callbacks, threads);
        benchmark::DoNotOptimize(fast.hierarchy.triangleCount());
    }
}

void arguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"scene", "threads"});
    // Gives four runs per benchmark: {0, 1}, {0, 0}, {1, 1} and {1, 0}, one thread before all
    // cores for each scene.
    for (int which : {0, 1}) {
        b->Args({which, 1});
        b->Args({which, 0});
    }
}

// Wall time is the measure because the default, the main thread's CPU time, would miss work done
// on other threads.
BENCHMARK(BM_PrepareRender)->Apply(arguments)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CoverageMask)->Apply(arguments)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Hierarchy)->Apply(arguments)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
