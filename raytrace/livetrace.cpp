/*
 * Renders preview pictures on one background thread, a quick reduced pass first and then a full
 * one for the same scene. Callers hand over a scene, which replaces a waiting one, and collect the
 * latest finished frame. One mutex guards the shared state. Atomic copies of the pause state and
 * the newest scene number let a running render see that it is unwanted without taking that mutex.
 */
#include "raytrace/livetrace.h"

#include "resources/texts.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <new>
#include <utility>

namespace kestrix {

namespace {

// A pass's part of a render's questions, with nobody to ask: a missing picture is given up
// for the look-up (the command line's answer), the palette stays the fixed one, no plane file
// is written, and a pass that is no longer wanted is cancelled as a confirmed cancel click
// cancels a render.
class LiveCallbacks : public RenderCallbacks {
public:
    // `resolve` is kept by reference, so the function passed in must outlive this object;
    // `stopWanted` is owned.
    LiveCallbacks(std::function<bool()> stopWanted,
                  const std::function<std::string(const std::string&)>& resolve)
        : stopWanted_(std::move(stopWanted)), resolve_(resolve)
    {
    }

    bool askYesNo(const std::string&, const std::string&) override { return false; }
    void beep() override {}
    std::string resolvePath(const std::string& path) override
    {
        return resolve_ ? resolve_(path) : path;
    }
    void showMessage(const std::string&) override {}
    // Agrees only to the cancel question, so a stop reported by `cancelClicked` is confirmed at
    // once, while other questions get a refusal.
    bool askOkCancel(const std::string& text, const std::string&) override
    {
        return text == texts::kRenderCancelQuestion;
    }
    bool cancelClicked() override { return stopWanted_(); }
    bool answersNoToMissingPictures() const override { return true; }
    bool canWriteFile(const std::string&) override { return true; }
    bool writeFile(const std::string&, const std::vector<uint8_t>&) override { return true; }

private:
    std::function<bool()> stopWanted_;
    const std::function<std::string(const std::string&)>& resolve_;
};

// How long one stretch of a pass shows pixels before the pass looks whether it is still
// wanted while it waits for its rows.
constexpr std::chrono::milliseconds kStretch{2};

}  // namespace

LiveTrace::LiveTrace(std::function<std::string(const std::string&)> resolvePath,
                     std::function<void(const LiveFrame&)> seen)
    : resolvePath_(std::move(resolvePath)), seen_(std::move(seen))
{
    // Started in the body, once the members exist, because `run` uses them immediately.
    thread_ = std::thread([this] { run(); });
}

// Raising the pause flag as well as `quit_` makes a running pass stop early, so the join need not
// wait for a whole picture.
LiveTrace::~LiveTrace()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        paused_ = true;
        pausedFlag_ = true;
        pending_.reset();
    }
    changed_.notify_all();
    thread_.join();
}

uint64_t LiveTrace::trace(std::unique_ptr<LiveScene> scene)
{
    uint64_t number = 0;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        pending_ = std::move(scene);
        number = ++requested_;
        requestedFlag_ = number;
        paused_ = false;
        pausedFlag_ = false;
        idle_ = false;
    }
    changed_.notify_all();
    return number;
}

void LiveTrace::pause()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    paused_ = true;
    pausedFlag_ = true;
    // Lets `run` drop a frame begun before this pause even if `trace` has already cleared
    // `paused_` again.
    ++pauses_;
    pending_.reset();
    ready_.reset();
    idle_ = !running_;
    changed_.notify_all();
}

// Moving out leaves `ready_` null, so a second call returns null until another pass delivers.
std::unique_ptr<LiveFrame> LiveTrace::takeFrame()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return std::move(ready_);
}

bool LiveTrace::waitForWhole(std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // `idle_` ends the wait early when the work was paused or failed; the result is then false
    // unless the newest scene was completed.
    changed_.wait_for(lock, limit, [this] { return wholeDone_ == requested_ || idle_; });
    return wholeDone_ == requested_ && requested_ != 0;
}

// A newer scene interrupts only the whole pass. The quick pass runs on, so a steady stream of
// scenes still yields pictures. A stale relaxed read merely delays the stop.
bool LiveTrace::stopWanted(uint64_t number, bool whole) const
{
    return pausedFlag_.load(std::memory_order_relaxed) ||
           (whole && requestedFlag_.load(std::memory_order_relaxed) != number);
}

void LiveTrace::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return quit_ || pending_ != nullptr; });
        if (quit_)
            return;
        const std::unique_ptr<LiveScene> scene = std::move(pending_);
        // Read under the same lock as the scene, so the number belongs to it: `trace` sets both
        // together.
        const uint64_t number = requested_;
        const uint64_t pauses = pauses_;
        running_ = true;
        lock.unlock();

        bool whole = false;
        for (const bool pass : {false, true}) {
            std::unique_ptr<LiveFrame> frame = render(*scene, number, pass);
            lock.lock();
            const bool wanted = frame != nullptr && pauses == pauses_;
            if (wanted) {
                // Called on the render thread with `mutex_` held, so `seen_` must not call back
                // into methods that lock it.
                if (seen_)
                    seen_(*frame);
                ready_ = std::move(frame);
                whole = pass;
            }
            // A newer scene waits: its quarter comes before this one's whole picture.
            const bool goOn = wanted && pending_ == nullptr && !paused_;
            lock.unlock();
            if (!goOn)
                break;
        }
        lock.lock();
        if (whole)
            wholeDone_ = number;
        running_ = false;
        idle_ = pending_ == nullptr;
        changed_.notify_all();
    }
}

std::unique_ptr<LiveFrame> LiveTrace::render(const LiveScene& scene, uint64_t number, bool whole)
{
    RenderRequest request = scene.request;
    if (!whole) {
        // Halving both sides gives about a quarter of the pixels: 641 x 480 becomes 320 x 240. The
        // minimum of 1 keeps a one-pixel side.
        request.width = std::max(request.width / 2, 1);
        request.height = std::max(request.height / 2, 1);
        request.samples = 1;
    }
    // Tests the original size, since the clamp above would turn zero into 1.
    if (scene.request.width <= 0 || scene.request.height <= 0)
        return nullptr;
    try {
        LiveCallbacks callbacks([this, number, whole] { return stopWanted(number, whole); },
                                resolvePath_);
        RenderImage image;
        PaletteTables tables;
        RenderJob job(scene.figures, scene.parameters, request, callbacks, image, tables);
        if (job.start()) {
            while (job.advance(kStretch) && !stopWanted(number, whole)) {
            }
        }
        // Asked again because a stop can arrive after the last stretch.
        if (job.finish() != RenderOutcome::Finished || stopWanted(number, whole))
            return nullptr;
        auto frame = std::make_unique<LiveFrame>();
        frame->scene = number;
        frame->whole = whole;
        frame->width = image.imageWidth;
        frame->height = image.imageHeight;
        // Three bytes for each palette index: pixel 2 fills bytes 6, 7 and 8.
        frame->rgb.resize(image.pixels.size() * 3);
        for (size_t p = 0; p < image.pixels.size(); ++p) {
            const uint8_t i = image.pixels[p];
            frame->rgb[3 * p] = image.paletteRed[i];
            frame->rgb[3 * p + 1] = image.paletteGreen[i];
            frame->rgb[3 * p + 2] = image.paletteBlue[i];
        }
        return frame;
    } catch (const std::bad_alloc&) {
        // Running out of memory costs only this frame; the thread lives on for later scenes.
        return nullptr;
    }
}

}  // namespace kestrix
