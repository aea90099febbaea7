// The views of the program with the largest model of scenes.h (100 spheres of 2552 entries), on
// the headless window system, whose drawing calls are recorded instead of shown:
//
// - BM_StartWithLargestModel: the program started with the model's pattern file, from the reset
//   of its state to the message loop's end, by which the four views have drawn the wire frames.
// - BM_RedrawView/view: one view painted again (1 top, 2 front, 3 side, 4 perspective).
// - BM_LivePreviewWhileDragging/drag: the still life of examples/ with its settings, the live
//   preview on in a perspective view of 480 x 414 on the picture plane of that size, for three
//   seconds of a drag at 60 moves a second: drag 0 moves the glass ball one unit a move (a
//   change of the store, as a drag of a figure makes it), drag 1 turns the eye with the left
//   button in the perspective view. The view's timer ticks every 10 ms, as the message loop
//   runs it. Reports the pictures shown a second (refreshes, and whole ones among them), how
//   old the scene a picture shows is when it is shown, the longest the message loop's thread
//   spent on one move and one tick, the repaint left out (the preview never makes it wait for a
//   trace; this window system records every pixel of a picture, which the real one does not
//   have to), and after the
//   drag how long until the last scene's whole picture is shown.
// - BM_LivePreviewPasses: the same scene of the still life traced from a standstill: the time
//   until its quarter picture is out and until its whole one is.
//
// The recorded calls of one iteration are dropped before the next, outside the time.

#include "../scenes.h"

#include "model/modelstate.h"
#include "model/patternfile.h"
#include "platform/testing/testwindowsystem.h"
#include "platform/windowsystem.h"
#include "resources/commands.h"
#include "shell/mainwindow.h"
#include "ui/picture.h"
#include "views/livepreview.h"
#include "views/viewgeometry.h"
#include "views/viewstate.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace kestrix;

// The largest model as a pattern file, and a settings directory of its own, written once.
const std::string& largestModelFile()
{
    static const std::string path = [] {
        const std::filesystem::path directory =
            std::filesystem::temp_directory_path() /
            ("kestrix-bench-views-" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory / "config");
        ::setenv("XDG_CONFIG_HOME", (directory / "config").c_str(), 1);
        benchscenes::buildLargestModel();
        const std::vector<uint8_t> bytes = encodePatternFile(patternTargets(model.store));
        const std::filesystem::path file = directory / "LARGEST.PAT";
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }();
    return path;
}

// The program's start on a screen of the default size, with the model.
void startProgram()
{
    ws::testing::testWindowSystem().reset();
    ws::testing::testWindowSystem().screen = {1024, 768};
    runProgram(largestModelFile());
}

int64_t recordedSegments()
{
    int64_t segments = 0;
    for (const ws::testing::DrawRecord& r : ws::testing::testWindowSystem().drawing) {
        if (r.op == "LineTo")
            ++segments;
        else if (r.op == "DrawSegments")
            segments += static_cast<int64_t>(r.points.size() / 2);
    }
    return segments;
}

void BM_StartWithLargestModel(benchmark::State& state)
{
    largestModelFile();
    int64_t segments = 0;
    for (auto _ : state) {
        startProgram();
        state.PauseTiming();
        segments = recordedSegments();
        ws::testing::testWindowSystem().reset();
        state.ResumeTiming();
    }
    state.counters["segments"] = static_cast<double>(segments);
}
BENCHMARK(BM_StartWithLargestModel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RedrawView(benchmark::State& state)
{
    startProgram();
    const ws::Window window = windowOfView(static_cast<ViewKind>(state.range(0)));
    int64_t segments = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ws::testing::testWindowSystem().drawing.clear();
        state.ResumeTiming();
        ws::InvalidateRect(window, true);
        ws::UpdateWindow(window);
        benchmark::ClobberMemory();
    }
    segments = recordedSegments();
    state.counters["segments"] = static_cast<double>(segments);
    ws::testing::testWindowSystem().reset();
}
BENCHMARK(BM_RedrawView)
    ->ArgName("view")
    ->DenseRange(VIEW_TOP, VIEW_PERSPECTIVE)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The still life opened in the program with its settings as the program's own.
void startWithStillLife()
{
    largestModelFile();
    const std::filesystem::path config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::create_directories(config / "kestrix");
    const std::filesystem::path examples = std::filesystem::path(KESTRIX_SOURCE_DIR) / "examples";
    std::filesystem::copy_file(examples / "STILL.INI", config / "kestrix" / "VELDRA.INI",
                               std::filesystem::copy_options::overwrite_existing);
    ws::testing::testWindowSystem().reset();
    ws::testing::testWindowSystem().screen = {1024, 768};
    runProgram((examples / "STILL.PAT").string());
    std::filesystem::remove(config / "kestrix" / "VELDRA.INI");
    ws::testing::testWindowSystem().window(ws::Window::Perspective).client = {480, 414};
    views.referenceWidth = 480;
    views.referenceHeight = 414;
}

void BM_LivePreviewWhileDragging(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    using std::chrono::duration;
    const bool turnEye = state.range(0) == 1;
    startWithStillLife();
    const ws::Window view = ws::Window::Perspective;
    ws::SendMessage(ws::Window::Main, ws::WM_COMMAND, commandId(Command::LivePreview), 0);
    int pictures = 0;
    int whole = 0;
    double age = 0.0;
    double settle = 0.0;
    double longest = 0.0;
    for (auto _ : state) {
        // When each scene was handed to the trace, by its number.
        std::vector<Clock::time_point> traced{Clock::now(), Clock::now()};
        const LiveScene* lastTraced = views.live->traced.get();
        const LiveFrame* lastShown = views.live->shown.get();
        const auto look = [&] {
            if (views.live->traced.get() != lastTraced) {
                lastTraced = views.live->traced.get();
                traced.push_back(Clock::now());
            }
        };
        double busy = 0.0;
        const auto tick = [&] {
            const Clock::time_point from = Clock::now();
            ws::testing::testWindowSystem().fireTimers();
            busy += duration<double, std::milli>(Clock::now() - from).count();
            // The repaint: on this window system a record of every pixel, not timed.
            ws::testing::testWindowSystem().pump();
            ws::testing::testWindowSystem().drawing.clear();
            const LiveFrame* shown = views.live->shown.get();
            if (shown != nullptr && shown != lastShown) {
                lastShown = shown;
                ++pictures;
                whole += shown->whole ? 1 : 0;
                if (shown->scene < traced.size())
                    age +=
                        duration<double, std::milli>(Clock::now() - traced[shown->scene]).count();
            }
        };
        ws::SendMessage(view, ws::WM_LBUTTONDOWN, ws::MK_LBUTTON, ws::MAKELPARAM(240, 207));
        const Clock::time_point start = Clock::now();
        const auto moveEvery = std::chrono::microseconds(16667);
        const auto tickEvery = std::chrono::milliseconds(LIVE_TIMER_MILLISECONDS);
        Clock::time_point nextMove = start;
        Clock::time_point nextTick = start + tickEvery;
        for (int move = 0; Clock::now() - start < std::chrono::seconds(3);) {
            std::this_thread::sleep_until(std::min(nextMove, nextTick));
            busy = 0.0;
            if (Clock::now() >= nextMove) {
                const Clock::time_point from = Clock::now();
                ++move;
                // Back and forth over 40 units.
                const int step = (move / 40) % 2 == 0 ? 1 : -1;
                if (turnEye) {
                    const int x = 240 + ((move / 40) % 2 == 0 ? move % 40 : 40 - move % 40);
                    ws::SendMessage(view, ws::WM_MOUSEMOVE, ws::MK_LBUTTON, ws::MAKELPARAM(x, 207));
                } else {
                    Figure& ball = model.store.figures[1];
                    for (int i = 0; i < MAX_ENTRIES; ++i) {
                        if (ball.x[i] != ROW_MARK && ball.x[i] != END_MARK)
                            ball.x[i] = static_cast<int16_t>(ball.x[i] + step);
                    }
                    // What a drag's handler does after it changed the model.
                    livePreviewCheck();
                }
                busy += duration<double, std::milli>(Clock::now() - from).count();
                look();
                nextMove += moveEvery;
            }
            if (Clock::now() >= nextTick) {
                tick();
                nextTick += tickEvery;
            }
            longest = std::max(longest, busy);
        }
        ws::SendMessage(view, ws::WM_LBUTTONUP, 0, ws::MAKELPARAM(240, 207));
        const Clock::time_point released = Clock::now();
        views.live->trace.waitForWhole(std::chrono::seconds(10));
        tick();
        settle = duration<double, std::milli>(Clock::now() - released).count();
        state.SetIterationTime(duration<double>(released - start).count());
    }
    const double seconds = 3.0 * static_cast<double>(state.iterations());
    state.counters["refreshes_per_s"] = pictures / seconds;
    state.counters["whole_per_s"] = whole / seconds;
    state.counters["picture_age_ms"] = pictures > 0 ? age / pictures : 0.0;
    state.counters["settle_ms"] = settle;
    state.counters["longest_ui_ms"] = longest;
    state.counters["threads"] = std::thread::hardware_concurrency();
    views.reset();
    ws::testing::testWindowSystem().reset();
}
void BM_LivePreviewPasses(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    using std::chrono::duration;
    startWithStillLife();
    LiveScene scene;
    scene.figures = model.store;
    scene.parameters = model.scene;
    scene.request.width = 480;
    scene.request.height = 414;
    scene.request.referenceWidth = 480;
    scene.request.referenceHeight = 414;
    scene.request.camera = currentCameraView();
    Clock::time_point quarterOut;
    LiveTrace trace({}, [&](const LiveFrame& frame) {
        if (!frame.whole)
            quarterOut = Clock::now();
    });
    double quarter = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        trace.trace(std::make_unique<LiveScene>(scene));
        trace.waitForWhole(std::chrono::seconds(10));
        state.SetIterationTime(duration<double>(Clock::now() - start).count());
        quarter += duration<double, std::milli>(quarterOut - start).count();
    }
    state.counters["quarter_ms"] = quarter / static_cast<double>(state.iterations());
    ws::testing::testWindowSystem().reset();
}
BENCHMARK(BM_LivePreviewPasses)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_LivePreviewWhileDragging)
    ->ArgName("drag")
    ->DenseRange(0, 1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
