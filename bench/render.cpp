// Whole renders: 1, 10 and 99 spheres from the sphere generator over a mirroring floor (the
// store then holds up to 100 figures), one sphere transparent, two lights, at 480 x 414 and
// 1280 x 1024 on the program's 480 x 414 picture plane. The reference path on the small size
// only; the fast path on one core and on all of them. Reports the time per picture and the
// rays (primary, shadow and secondary searches) per second.

#include "raytrace/render.h"
#include "model/figurestore.h"
#include "model/scene.h"
#include "model/solids.h"
#include "platform/testing/testwindowsystem.h"
#include "raytrace/camera.h"
#include "raytrace/coverage.h"
#include "raytrace/fasttracer.h"
#include "ui/messages.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <tuple>

namespace {

using namespace kestrix;

void buildScene(int spheres)
{
    ws::testing::testWindowSystem().reset();
    ws::SetFocus(ws::Window::Top);
    soundOn = 0;
    store = FigureStore{};
    scene = Scene{};
    const int columns = spheres == 1 ? 1 : (spheres <= 10 ? 5 : 10);
    const int radius = spheres == 1 ? 20 : (spheres <= 10 ? 10 : 6);
    const int spacing = spheres == 1 ? 0 : (spheres <= 10 ? 24 : 12);
    const int rows = (spheres + columns - 1) / columns;
    for (int i = 0; i < spheres; ++i) {
        const int x = (i % columns) * spacing - (columns - 1) * spacing / 2;
        const int y = (i / columns) * spacing - (rows - 1) * spacing / 2;
        store.currentFigure = static_cast<int16_t>(i);
        anchorPoint = {static_cast<int16_t>(x), static_cast<int16_t>(y), 0};
        cursorPoint = {static_cast<int16_t>(x + radius), static_cast<int16_t>(y), 0};
        buildSphere();
        Material& m = scene.materials[i];
        m.colorR = static_cast<int16_t>(60 + (i * 37) % 190);
        m.colorG = static_cast<int16_t>(60 + (i * 71) % 190);
        m.colorB = static_cast<int16_t>(60 + (i * 13) % 190);
        m.hilight = 2;
    }
    // The first sphere is glass.
    scene.materials[0].trans = 150;
    scene.materials[0].refract = 140;

    // The floor, a mirror.
    Figure& floor = store.figures[spheres];
    const int16_t h = static_cast<int16_t>(-radius - 1);
    const ModelPoint corners[5] = {
        {-70, -70, h}, {70, -70, h}, {70, 70, h}, {-70, 70, h}, {-70, -70, h}};
    for (int i = 0; i < 5; ++i) {
        floor.setEntry(i, corners[i]);
    }
    floor.setMarker(5, END_MARK);
    floor.lastIndex = 5;
    floor.kind = FIGURE_PROFILE;
    scene.materials[spheres].mirror = 96;
    scene.materials[spheres].colorB = 200;

    store.singleSelect = 0;
    for (Figure& f : store.figures) {
        f.selected = f.kind != FIGURE_EMPTY ? 1 : 0;
    }
    scene.viewPoint.eye = {0.0, 50.0, -75.0};
    scene.viewPoint.lookAt = {0.0, 0.0, 0.0};
    scene.lights.on[0] = 1;
    scene.lights.position[0] = {60, 120, -80};
    scene.lights.intensity[0] = 255;
    scene.lights.on[1] = 1;
    scene.lights.position[1] = {-90, 80, -30};
    scene.lights.intensity[1] = 160;
}

struct QuietRender : RenderCallbacks {
    bool askYesNo(const std::string&, const std::string&) override { return false; }
    void beep() override {}
    void showMessage(const std::string&) override {}
    bool askOkCancel(const std::string&, const std::string&) override { return false; }
};

RenderRequest requestFor(int width, int height)
{
    ViewPoint v = scene.viewPoint;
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

int64_t raysPerPicture(const RenderRequest& r)
{
    static std::map<std::tuple<int, int, int>, int64_t> known;
    const auto key = std::make_tuple(store.figureCount, r.width, r.height);
    if (known.count(key) != 0) {
        return known[key];
    }
    QuietRender callbacks;
    RenderInputs inputs;
    prepareRender(store, scene, r.camera, r.width, r.height, r.referenceWidth, r.referenceHeight,
                  inputs);
    FastInputs fast;
    fast.build(inputs, callbacks);
    CountingTracer tracer(inputs, fast, callbacks);
    tracer.reset();
    const std::vector<uint8_t> mask =
        DrawCoverageMask(store, r.camera, r.width, r.height, r.referenceWidth, r.referenceHeight);
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            if (IsCovered(mask, r.width, x, y)) {
                tracer.ShadePixel(x, y);
            }
        }
    }
    known[key] = tracer.rays;
    return tracer.rays;
}

// Arguments: spheres, width, height, path (0 reference, 1 fast), threads (0 all cores).
void BM_Render(benchmark::State& state)
{
    const int spheres = static_cast<int>(state.range(0));
    buildScene(spheres);
    RenderRequest r =
        requestFor(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    r.path = state.range(3) == 0 ? TracePath::Reference : TracePath::Fast;
    r.threads = static_cast<int>(state.range(4));
    QuietRender callbacks;
    RenderImage image;
    PaletteTables tables;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RenderScene(store, scene, r, callbacks, image, tables));
    }
    const int64_t rays = raysPerPicture(r);
    state.counters["rays"] = static_cast<double>(rays);
    state.counters["rays/s"] = benchmark::Counter(static_cast<double>(rays),
                                                  benchmark::Counter::kIsIterationInvariantRate);
    state.counters["threads"] = r.threads > 0 ? r.threads : std::thread::hardware_concurrency();
    std::filesystem::remove_all(r.planeDirectory);
}

void arguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"spheres", "w", "h", "fast", "threads"});
    for (int spheres : {1, 10, 99}) {
        b->Args({spheres, 480, 414, 0, 1});
        for (const auto& [w, h] : {std::pair{480, 414}, std::pair{1280, 1024}}) {
            b->Args({spheres, w, h, 1, 1});
            b->Args({spheres, w, h, 1, 0});
        }
    }
}

BENCHMARK(BM_Render)->Apply(arguments)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
