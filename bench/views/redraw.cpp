// The views of the program with the largest model of scenes.h (100 spheres of 2552 entries), on
// the headless window system, whose drawing calls are recorded instead of shown:
//
// - BM_StartWithLargestModel: the program started with the model's pattern file, from the reset
//   of its state to the message loop's end, by which the four views have drawn the wire frames.
// - BM_RedrawView/view: one view painted again (1 top, 2 front, 3 side, 4 perspective).
//
// The recorded calls of one iteration are dropped before the next, outside the time.

#include "../scenes.h"

#include "model/modelstate.h"
#include "model/patternfile.h"
#include "platform/testing/testwindowsystem.h"
#include "platform/windowsystem.h"
#include "shell/mainwindow.h"
#include "shell/programstate.h"
#include "views/viewgeometry.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace
