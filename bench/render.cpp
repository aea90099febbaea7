// Whole renders of the scenes of scenes.h at 480 x 414 and 1280 x 1024 on the program's
// 480 x 414 picture plane: 1, 10 and 99 spheres over a mirroring floor, the 99 spheres
// smooth-shaded, the largest model (100 spheres of 2552 entries), and on all cores at the small
// size the hundred surfaces of random points. The reference path on the small size of the
// sphere scenes only; the fast path on one core and on all of them.
//
// The palette question is answered as `kestrix render` answers it: optimise. Reports the time
// per picture, the rays (primary, shadow and secondary searches) per second and per second and
// core, the set-up (start of the job), the trace (from there to the last row shown) and the
// tail (from the last row shown to the end of the job: the plane files, the palette's
// optimisation and the picture quantised again), the share of set-up and tail in the wall time
// (from the start of the job to its end), the release of the job's memory afterwards (in the
// time per picture, not in the wall time), and on all cores the speed-up over the same render
// on one core when that ran before.

#include "raytrace/render.h"
#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/scene.h"
#include "raytrace/camera.h"
#include "raytrace/coverage.h"
#include "raytrace/fasttracer.h"
#include "raytrace/sidebyside.h"
#include "resources/texts.h"
#include "scenes.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <tuple>

namespace {

using namespace kestrix;
using Clock = std::chrono::steady_clock;

enum SceneKind : int {
    kSpheres = 0,
    kSmoothSpheres = 1,
    kLargestModel = 2,
    kRandomSurfaces = 3,
};

void buildScene(int kind, int spheres)
{
    if (kind == kRandomSurfaces) {
        benchscenes::buildRandomSurfaces();
    } else if (kind == kLargestModel) {
        benchscenes::buildLargestModel();
    } else {
        benchscenes::buildSpheres(spheres, kind == kSmoothSpheres);
    }
}

// Answers the missing-picture questions No and the palette question OK, and notes when the
// last row was shown.
struct QuietRender : RenderCallbacks {
    int lastRow = -1;
    Clock::time_point lastRowShown;

    bool askYesNo(const std::string&, const std::string&) override { return false; }
    void beep() override {}
    void showMessage(const std::string&) override {}
    bool askOkCancel(const std::string& text, const std::string&) override
    {
        return text == texts::kOptimiseQuestion;
    }
    void rowDone(int y) override
    {
        if (y == lastRow) {
            lastRowShown = Clock::now();
        }
    }
};

RenderRequest requestFor(int width, int height)
{
    ViewPoint v = model.scene.viewPoint;
    CameraFrame frame;
    updateCamera(v, 0, 0, frame);
    RenderRequest r;
    r.width = width;
    r.height = height;
    r.referenceWidth = 480;
    r.referenceHeight = 414;
    r.camera = {toVec3(v.eye), toVec3(v.lookAt), frame.cameraUp, frame.cameraRight};
    r.planeDirectory =
        (std::filesystem::temp_directory_path() / ("kestrix-bench-" + std::to_string(::getpid())))
            .string();
    std::filesystem::create_directories(r.planeDirectory);
    return r;
}

// Counts the searches of every covered pixel; the same for both paths.
struct CountingTracer : FastTracer {
    using FastTracer::FastTracer;
    int64_t rays = 0;
    int16_t FindNearestHit(Vec3 origin, Vec3 target, Vec3 direction, RayKind kind,
                           TriangleRef from) override
    {
        ++rays;
        return FastTracer::FindNearestHit(origin, target, direction, kind, from);
    }
    int16_t ShadowTest(Vec3 point, Vec3 light, TriangleRef from) override
    {
        ++rays;
        return FastTracer::ShadowTest(point, light, from);
    }
};

using SceneKey = std::tuple<int, int, int, int>;

int64_t raysPerPicture(const SceneKey& key, const RenderRequest& r)
{
    static std::map<SceneKey, int64_t> known;
    if (known.count(key) != 0) {
        return known[key];
    }
    QuietRender callbacks;
    RenderInputs inputs;
    prepareRender(model.store, model.scene, r.camera, r.width, r.height, r.referenceWidth,
                  r.referenceHeight, inputs);
    const int threads = static_cast<int>(std::thread::hardware_concurrency());
    FastInputs fast;
    fast.build(inputs, callbacks, threads);
    const std::vector<uint8_t> mask = DrawCoverageMask(model.store, r.camera, r.width, r.height,
                                                       r.referenceWidth, r.referenceHeight);
    // A row at a time on every core, each ray aimed as the render aims it: the searches are
    // the same whichever way they are answered.
    std::atomic<int64_t> rays{0};
    sideBySide(threads, static_cast<size_t>(r.height), [&](size_t row) {
        const int y = static_cast<int>(row);
        CountingTracer tracer(inputs, fast, callbacks);
        tracer.reset();
        for (int x = 0; x < r.width; ++x) {
            if (IsCovered(mask, r.width, x, y)) {
                tracer.aimPrimary(y, x, 1);
                tracer.ShadePixel(x, y);
            }
        }
        rays += tracer.rays;
    });
    known[key] = rays;
    return rays;
}

// Arguments: scene kind, spheres, width, height, path (0 reference, 1 fast), threads (0 all
// cores).
void BM_Render(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    const int spheres = static_cast<int>(state.range(1));
    buildScene(kind, spheres);
    RenderRequest r =
        requestFor(static_cast<int>(state.range(2)), static_cast<int>(state.range(3)));
    r.path = state.range(4) == 0 ? TracePath::Reference : TracePath::Fast;
    r.threads = static_cast<int>(state.range(5));
    const int threads =
        r.threads > 0 ? r.threads : static_cast<int>(std::thread::hardware_concurrency());
    QuietRender callbacks;
    callbacks.lastRow = r.height - 1;
    RenderImage image;
    PaletteTables tables;
    double setup = 0.0;
    double trace = 0.0;
    double tail = 0.0;
    double wall = 0.0;
    double release = 0.0;
    for (auto _ : state) {
        const Clock::time_point begin = Clock::now();
        auto job =
            std::make_unique<RenderJob>(model.store, model.scene, r, callbacks, image, tables);
        const bool started = job->start();
        const Clock::time_point traced = Clock::now();
        callbacks.lastRowShown = traced;
        if (started) {
            while (job->advance(std::chrono::hours(1))) {
            }
        }
        benchmark::DoNotOptimize(job->finish());
        const Clock::time_point end = Clock::now();
        // The job's triangles and hierarchy go with it, after the picture is done.
        job.reset();
        release += std::chrono::duration<double>(Clock::now() - end).count();
        setup += std::chrono::duration<double>(traced - begin).count();
        trace += std::chrono::duration<double>(callbacks.lastRowShown - traced).count();
        tail += std::chrono::duration<double>(end - callbacks.lastRowShown).count();
        wall += std::chrono::duration<double>(end - begin).count();
    }
    const SceneKey key{kind, spheres, r.width, r.height};
    const int64_t rays = raysPerPicture(key, r);
    const double iterations = static_cast<double>(state.iterations());
    state.counters["rays"] = static_cast<double>(rays);
    state.counters["rays/s"] = benchmark::Counter(static_cast<double>(rays),
                                                  benchmark::Counter::kIsIterationInvariantRate);
    state.counters["rays/s/core"] = benchmark::Counter(
        static_cast<double>(rays) / threads, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["threads"] = threads;
    state.counters["setup_ms"] = 1000.0 * setup / iterations;
    state.counters["trace_ms"] = 1000.0 * trace / iterations;
    state.counters["tail_ms"] = 1000.0 * tail / iterations;
    state.counters["release_ms"] = 1000.0 * release / iterations;
    state.counters["serial%"] = wall > 0.0 ? 100.0 * (setup + tail) / wall : 0.0;
    // The speed-up of all cores over one, from the one-core render of the same picture.
    static std::map<SceneKey, double> oneCore;
    if (r.path == TracePath::Fast && threads == 1) {
        oneCore[key] = wall / iterations;
    } else if (r.path == TracePath::Fast && oneCore.count(key) != 0 && wall > 0.0) {
        state.counters["speed-up"] = oneCore[key] / (wall / iterations);
    }
    std::filesystem::remove_all(r.planeDirectory);
}

void arguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"scene", "spheres", "w", "h", "fast", "threads"});
    const std::pair<int, int> sizes[] = {{480, 414}, {1280, 1024}};
    for (const auto& [kind, spheres] :
         {std::pair{kSpheres, 1}, std::pair{kSpheres, 10}, std::pair{kSpheres, 99},
          std::pair{kSmoothSpheres, 99}, std::pair{kLargestModel, 100}}) {
        if (kind == kSpheres) {
            b->Args({kind, spheres, 480, 414, 0, 1});
        }
        for (const auto& [w, h] : sizes) {
            b->Args({kind, spheres, w, h, 1, 1});
            b->Args({kind, spheres, w, h, 1, 0});
        }
    }
    // The surfaces of random points, whose primary hits are found a row at a time.
    b->Args({kRandomSurfaces, 100, 480, 414, 1, 0});
}

BENCHMARK(BM_Render)->Apply(arguments)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
