#pragma once

// The live trace: the model as it stands traced again and again on a thread of its own, first
// at a quarter of the picture (half as wide and half as high), then whole, each pass a render
// of its own (render.h) with nobody to ask: a missing picture is given up, the palette is the
// fixed one and no plane file is written. Only finished pictures come out; a pass that is
// stopped leaves nothing.

#include "model/figurestore.h"
#include "model/scene.h"
#include "raytrace/render.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kestrix {

// What a live trace renders: its own copies of the figures and the scene, and the request of
// the whole picture (its samples are the whole pass's; the quarter takes one ray a pixel).
struct LiveScene {
    FigureStore figures;
    Scene parameters;
    RenderRequest request;
};

// A finished picture of a live trace, in the colours its palette shows.
struct LiveFrame {
    // The number trace() gave the scene it shows, and which pass made it.
    uint64_t scene = 0;
    bool whole = false;
    int width = 0;
    int height = 0;
    // width x height RGB pixels, top row first.
    std::vector<uint8_t> rgb;
};

class LiveTrace {
public:
    // `resolvePath` finds a picture file for the texture look-ups; `seen` is told of every
    // picture as it comes out. Both are called on the trace's thread.
    explicit LiveTrace(std::function<std::string(const std::string&)> resolvePath = {},
                       std::function<void(const LiveFrame&)> seen = {});
    // Stops the pass that runs (a set-up under way is let finish) and ends the thread.
    ~LiveTrace();
    LiveTrace(const LiveTrace&) = delete;
    LiveTrace& operator=(const LiveTrace&) = delete;

    // Traces the scene from now on and returns its number. A whole pass of an earlier scene
    // stops at once; a quarter pass runs to its end first, so that a scene that changes all
    // the time is still shown.
    uint64_t trace(std::unique_ptr<LiveScene> scene);
    // Stops tracing without waiting; no picture comes out until trace() is called again.
    void pause();
    // The newest picture finished since the last call, or null.
    std::unique_ptr<LiveFrame> takeFrame();
    // Waits until the scene of the last trace() has its whole picture (or nothing is left to
    // trace); true when it has. For the tests and the benchmarks.
    bool waitForWhole(std::chrono::milliseconds limit);

private:
    void run();
    // Renders one pass of the scene; the picture, or null when it was stopped or failed.
    std::unique_ptr<LiveFrame> render(const LiveScene& scene, uint64_t number, bool whole);
    // Polled by a pass after every pixel: tracing is paused, or a whole pass's scene is no
    // longer the newest.
    bool stopWanted(uint64_t number, bool whole) const;

    std::function<std::string(const std::string&)> resolvePath_;
    std::function<void(const LiveFrame&)> seen_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::unique_ptr<LiveScene> pending_;
    uint64_t requested_ = 0;
    // The scene whose whole picture came out last.
    uint64_t wholeDone_ = 0;
    bool paused_ = true;
    // Counts the pauses: a pass that began before one shows nothing.
    uint64_t pauses_ = 0;
    bool quit_ = false;
    // A scene is being traced; nothing is left to trace.
    bool running_ = false;
    bool idle_ = true;
    // The newest number and the pause, for the passes' polling without the lock.
    std::atomic<uint64_t> requestedFlag_{0};
    std::atomic<bool> pausedFlag_{true};
    std::unique_ptr<LiveFrame> ready_;
    std::thread thread_;
};

}  // namespace kestrix
