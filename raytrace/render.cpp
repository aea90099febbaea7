#include "raytrace/render.h"

#include "raytrace/coverage.h"
#include "raytrace/fasttracer.h"
#include "raytrace/sidebyside.h"
#include "resources/texts.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

namespace kestrix {

namespace {

void release(RenderImage& image)
{
    image.held = false;
    image.rowsShown = 0;
    image.pixels.clear();
    image.pixels.shrink_to_fit();
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The picture's palette while it is traced, a copy the tracing threads can read.
struct Palette {
    uint8_t red[256] = {};
    uint8_t green[256] = {};
    uint8_t blue[256] = {};
};

// The palette indices of recent colours, so that a run of one colour is searched once.
struct QuantiseCache {
    uint32_t key[4096];
    uint8_t index[4096] = {};
    QuantiseCache() { std::fill(std::begin(key), std::end(key), 0xFFFFFFFFu); }
};

// Clamps the shown colour in place and gives its palette index.
uint8_t quantise(const Palette& p, QuantiseCache& cache, int colour[3])
{
    clampShownColour(colour);
    const uint32_t key = static_cast<uint32_t>(colour[0]) << 16 |
                         static_cast<uint32_t>(colour[1]) << 8 | static_cast<uint32_t>(colour[2]);
    const uint32_t slot = (key * 2654435761u) >> 20;
    if (cache.key[slot] != key) {
        cache.key[slot] = key;
        cache.index[slot] =
            GetNearestPaletteIndex(p.red, p.green, p.blue, 256, colour[0], colour[1], colour[2]);
    }
    return cache.index[slot];
}

// The picture's palette indices of the plane files' colours for its new palette, stretches of
// pixels side by side, a colour met again looked up once.
void quantiseAgain(RenderImage& image, const std::vector<uint8_t>& red,
                   const std::vector<uint8_t>& green, const std::vector<uint8_t>& blue,
                   WorkerPool& pool)
{
    Palette p;
    std::memcpy(p.red, image.paletteRed, sizeof p.red);
    std::memcpy(p.green, image.paletteGreen, sizeof p.green);
    std::memcpy(p.blue, image.paletteBlue, sizeof p.blue);
    const size_t pixels = image.pixels.size();
    const size_t pieces = std::clamp<size_t>(static_cast<size_t>(pool.threads()) * 4, 1,
                                             std::max<size_t>(pixels / 4096, 1));
    auto piece = [&](size_t k) {
        QuantiseCache cache;
        for (size_t at = pixels * k / pieces; at < pixels * (k + 1) / pieces; ++at) {
            int colour[3] = {red[at], green[at], blue[at]};
            image.pixels[at] = quantise(p, cache, colour);
        }
    };
    sideBySide(pool, pieces, piece);
}

// What a tracing thread noted about a pixel: it met a missing-picture question, or its colour
// depended on which figures' pictures were given up.
enum PixelNote : uint8_t {
    kAsked = 1,
    kConsulted = 2,
};

// One row as a tracing thread leaves it, in the job's one buffer of rows. From the second
// pixel on, the shown colour (the mean with the pixel before) and its palette index are
// worked out there too.
// Each on a cache line of its own, as neighbouring rows are traced on different threads.
struct alignas(64) TracedRow {
    int16_t* colour[3] = {};
    uint8_t* shown[3] = {};
    uint8_t* index = nullptr;
    uint8_t* notes = nullptr;
    // The notes of the row's pixels together.
    uint8_t allNotes = 0;
    // Pixels whose texel look-ups beeped, and how often, in pixel order.
    std::vector<std::pair<int, uint32_t>> beeps;
    // The state of the given-up pictures the row was traced with.
    uint32_t epoch = 0;
    std::atomic<bool> ready{false};
};

// The callbacks of a tracing thread. A missing-picture question stops the pixel there; the
// pixel loop traces it again on its own thread, where the question is asked in order. Beeps
// are counted for the pixel loop to sound.
struct TracingCallbacks : TracerCallbacks {
    bool answerNo = false;
    bool asked = false;
    uint32_t beeps = 0;

    bool askYesNo(const std::string&, const std::string&) override
    {
        if (answerNo) {
            return false;
        }
        asked = true;
        return true;
    }
    void beep() override { ++beeps; }
};

}  // namespace

struct RenderJob::State {
    State(const FigureStore& f, const Scene& p, const RenderRequest& r, RenderCallbacks& c,
          RenderImage& i, PaletteTables& t)
        : figures(f), parameters(p), request(r), callbacks(c), image(i), tables(t)
    {
    }

    const FigureStore& figures;
    const Scene& parameters;
    const RenderRequest request;
    RenderCallbacks& callbacks;
    RenderImage& image;
    PaletteTables& tables;

    int w = 0;
    int h = 0;
    size_t pixels = 0;
    std::vector<uint8_t> mask;
    std::string paths[3];
    // The shown colours, red, green and blue, pixel by pixel as they are shown (W x H each at
    // the end): the plane files' content and what the palette optimisation works on.
    std::vector<uint8_t> planes[3];
    Palette palette;
    std::unique_ptr<RenderInputs> inputs;
    std::unique_ptr<FastInputs> fast;
    // The pixel loop's own tracer: the reference path's, or the fast path's for the pixels it
    // traces again.
    std::unique_ptr<Tracer> tracer;

    bool started = false;
    bool finished = false;
    bool advancing = false;
    std::atomic<bool> cancelled{false};
    RenderOutcome outcome = RenderOutcome::NotStarted;
    // The next pixel to show and what the shown colour of the one after needs.
    int x = 0;
    int y = 0;
    int cursorCounter = 0;
    int previous[3] = {0, 0, 0};
    bool first = true;
    bool previousTracedAgain = false;
    size_t beepAt = 0;

    // The fast path's tracing threads. With one thread, the pixel loop traces each row itself.
    struct Worker {
        TracingCallbacks callbacks;
        std::unique_ptr<FastTracer> tracer;
        QuantiseCache quantised;
    };
    QuantiseCache quantised;
    std::unique_ptr<TracedRow[]> rows;
    // Every row's pixels, left unset until traced: colours first, then the bytes.
    std::unique_ptr<int16_t[]> rowColours;
    std::unique_ptr<uint8_t[]> rowBytes;
    std::vector<std::unique_ptr<Worker>> workers;
    // The set-up's pool, whose threads go on to trace (while `launched`) and then share the
    // tail, and the tracing threads beyond them.
    std::unique_ptr<WorkerPool> sharedPool;
    bool launched = false;
    std::function<void(size_t)> tracing;
    std::vector<std::thread> threads;
    std::atomic<int> nextRow{0};
    std::atomic<bool> stop{false};
    std::mutex readyMutex;
    std::condition_variable readyCondition;
    // The given-up pictures as the pixel loop has them so far; epoch counts their changes.
    std::mutex mappingMutex;
    int16_t mappingOff[MAX_FIGURES] = {};
    uint32_t epoch = 0;

    bool fastPath() const { return request.path == TracePath::Fast; }
    // True when some thread other than the pixel loop's traces the rows.
    bool tracedElsewhere() const
    {
        return (launched && sharedPool->threads() > 1) || !threads.empty();
    }
    bool start();
    // The colour of a pixel with the request's samples, into `colour`.
    void shade(Tracer& t, int px, int row, int16_t colour[3]);
    void traceRow(Worker& worker, int row);
    void traceRows(Worker& worker);
    bool rowReady(int row, std::chrono::steady_clock::time_point deadline);
    void showPixel();
    // True when the fast path's current row has no pixel to trace again and no beep, and the
    // pixel before was not traced again: its pixels show as traced.
    bool clean() const
    {
        if (!fastPath() || previousTracedAgain) {
            return false;
        }
        const TracedRow& row = rows[static_cast<size_t>(y)];
        return row.beeps.empty() && (row.allNotes & kAsked) == 0 &&
               ((row.allNotes & kConsulted) == 0 || row.epoch == epoch);
    }
    // Shows the pixels of a clean row up to `end`.
    void showTraced(int end);
    void tracePixelAgain(int16_t colour[3]);
    void shown(const int16_t colour[3], int out[3]);
    void endRow();
    void stopThreads();
};

bool RenderJob::State::start()
{
    w = request.width;
    h = request.height;
    if (w < 0 || h < 0 || w > 32767 || h > 32767 || request.referenceWidth <= 0 ||
        request.referenceHeight <= 0 || request.samples < 1 || request.samples > kMostSamples) {
        return false;
    }
    pixels = static_cast<size_t>(w) * static_cast<size_t>(h);

    const int count = !fastPath() ? 1
                      : request.threads > 0
                          ? request.threads
                          : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));

    // The set-up's stages share one pool of threads.
    sharedPool = std::make_unique<WorkerPool>(count);
    WorkerPool& pool = *sharedPool;

    // The picture and its mask.
    try {
        mask = request.traceAll
                   ? std::vector<uint8_t>(pixels, 1)
                   : DrawCoverageMask(figures, request.camera, w, h, request.referenceWidth,
                                      request.referenceHeight, pool);
    } catch (const std::bad_alloc&) {
        callbacks.showMessage(texts::kRenderMemoryError);
        return false;
    }
    BuildDefaultPalette(tables, image);
    if (image.held) {
        callbacks.showMessage(texts::kPictureStillHeld);
    }
    release(image);
    image.imageWidth = static_cast<int16_t>(w);
    image.imageHeight = static_cast<int16_t>(h);
    image.pixels.assign(pixels, 0);
    std::memcpy(palette.red, image.paletteRed, sizeof palette.red);
    std::memcpy(palette.green, image.paletteGreen, sizeof palette.green);
    std::memcpy(palette.blue, image.paletteBlue, sizeof palette.blue);

    // A render whose plane files could not be written does not start; the files themselves
    // are written whole when it ends, so until then the earlier ones stay.
    paths[0] = planeFilePath(request.planeDirectory, kPlaneFileRed);
    paths[1] = planeFilePath(request.planeDirectory, kPlaneFileGreen);
    paths[2] = planeFilePath(request.planeDirectory, kPlaneFileBlue);
    for (int c = 0; c < 3; ++c) {
        if (!callbacks.canWriteFile(paths[c])) {
            callbacks.showMessage(texts::kPlaneFileOpenError);
            release(image);
            return false;
        }
    }
    // Room for every pixel, filled as the pixels are shown, in order: its pages are first
    // touched then, while the rows are traced, instead of all here.
    try {
        for (std::vector<uint8_t>& plane : planes) {
            plane.clear();
            plane.reserve(pixels);
        }
    } catch (const std::bad_alloc&) {
        callbacks.showMessage(texts::kRenderMemoryError);
        release(image);
        return false;
    }

    inputs = std::make_unique<RenderInputs>();
    std::string error;
    if (prepareRender(figures, parameters, request.camera, w, h, request.referenceWidth,
                      request.referenceHeight, *inputs, &error, pool) != 0) {
        callbacks.showMessage(error);
        release(image);
        outcome = RenderOutcome::Abandoned;
        return false;
    }

    if (!fastPath()) {
        tracer = std::make_unique<Tracer>(*inputs, callbacks);
        tracer->reset();
        return true;
    }
    try {
        const size_t width = static_cast<size_t>(w);
        rows.reset(new TracedRow[static_cast<size_t>(h)]);
        rowColours.reset(new int16_t[3 * pixels]);
        rowBytes.reset(new uint8_t[5 * pixels]);
        for (size_t r = 0; r < static_cast<size_t>(h); ++r) {
            TracedRow& row = rows[r];
            uint8_t* bytes = rowBytes.get() + 5 * width * r;
            for (size_t c = 0; c < 3; ++c) {
                row.colour[c] = rowColours.get() + (3 * r + c) * width;
                row.shown[c] = bytes + c * width;
            }
            row.index = bytes + 3 * width;
            row.notes = bytes + 4 * width;
        }
    } catch (const std::bad_alloc&) {
        rows.reset();
        rowColours.reset();
        rowBytes.reset();
        callbacks.showMessage(texts::kRenderMemoryError);
        release(image);
        return false;
    }
    fast = std::make_unique<FastInputs>();
    if (!fast->build(*inputs, callbacks, pool, request.primarySearch)) {
        callbacks.showMessage(texts::kNormalMemory);
        release(image);
        return false;
    }
    tracer = std::make_unique<FastTracer>(*inputs, *fast, callbacks);
    tracer->reset();
    for (int i = 0; i < count; ++i) {
        auto worker = std::make_unique<Worker>();
        worker->callbacks.answerNo = callbacks.answersNoToMissingPictures();
        worker->tracer = std::make_unique<FastTracer>(*inputs, *fast, worker->callbacks);
        worker->tracer->reset();
        workers.push_back(std::move(worker));
    }
    if (count == 1) {
        return true;
    }
    // The pool's threads trace, and as many more as it lacks; the threads that did start
    // trace every row.
    const size_t pooled = static_cast<size_t>(pool.threads() - 1);
    tracing = [this](size_t k) { traceRows(*workers[k]); };
    pool.launch(tracing);
    launched = true;
    for (size_t k = pooled; k < workers.size(); ++k) {
        try {
            threads.emplace_back([this, k] { traceRows(*workers[k]); });
        } catch (const std::system_error&) {
            break;
        }
    }
    return true;
}

void RenderJob::State::traceRow(Worker& worker, int row)
{
    TracedRow& out = rows[static_cast<size_t>(row)];
    int16_t off[MAX_FIGURES];
    {
        const std::lock_guard<std::mutex> lock(mappingMutex);
        std::memcpy(off, mappingOff, sizeof off);
        out.epoch = epoch;
    }
    FastTracer& t = *worker.tracer;
    int16_t* const colours[3] = {out.colour[0], out.colour[1], out.colour[2]};
    uint8_t* const shownColours[3] = {out.shown[0], out.shown[1], out.shown[2]};
    uint8_t* const indices = out.index;
    uint8_t* const notesOf = out.notes;
    uint8_t allNotes = 0;
    int16_t before[3] = {0, 0, 0};
    for (int px = 0; px < w; ++px) {
        if (stop.load(std::memory_order_relaxed)) {
            return;
        }
        int16_t colour[3] = {parameters.background[0], parameters.background[1],
                             parameters.background[2]};
        uint8_t notes = 0;
        if (IsCovered(mask, w, px, row)) {
            std::memcpy(t.mappingOff, off, sizeof off);
            t.mappingConsulted = false;
            worker.callbacks.asked = false;
            worker.callbacks.beeps = 0;
            shade(t, px, row, colour);
            notes = static_cast<uint8_t>((worker.callbacks.asked ? kAsked : 0) |
                                         (t.mappingConsulted ? kConsulted : 0));
            if (worker.callbacks.beeps != 0) {
                out.beeps.emplace_back(px, worker.callbacks.beeps);
            }
        }
        const size_t at = static_cast<size_t>(px);
        notesOf[at] = notes;
        allNotes = static_cast<uint8_t>(allNotes | notes);
        for (int c = 0; c < 3; ++c) {
            colours[c][at] = colour[c];
        }
        if (px > 0) {
            int s[3];
            for (int c = 0; c < 3; ++c) {
                s[c] = (colour[c] + before[c]) / 2;
            }
            indices[at] = quantise(palette, worker.quantised, s);
            for (int c = 0; c < 3; ++c) {
                shownColours[c][at] = static_cast<uint8_t>(s[c]);
            }
        }
        std::memcpy(before, colour, sizeof before);
    }
    out.allNotes = allNotes;
    out.ready.store(true, std::memory_order_release);
    {
        const std::lock_guard<std::mutex> lock(readyMutex);
    }
    readyCondition.notify_all();
}

void RenderJob::State::traceRows(Worker& worker)
{
    for (;;) {
        if (stop.load(std::memory_order_relaxed)) {
            return;
        }
        const int row = nextRow.fetch_add(1);
        if (row >= h) {
            return;
        }
        try {
            traceRow(worker, row);
        } catch (const std::bad_alloc&) {
            // The pixel loop traces the whole row again itself.
            TracedRow& out = rows[static_cast<size_t>(row)];
            std::fill(out.notes, out.notes + w, uint8_t{kAsked});
            out.allNotes = kAsked;
            out.beeps.clear();
            out.ready.store(true, std::memory_order_release);
            {
                const std::lock_guard<std::mutex> lock(readyMutex);
            }
            readyCondition.notify_all();
        }
    }
}

bool RenderJob::State::rowReady(int row, std::chrono::steady_clock::time_point deadline)
{
    TracedRow& r = rows[static_cast<size_t>(row)];
    if (r.ready.load(std::memory_order_acquire)) {
        return true;
    }
    if (!tracedElsewhere()) {
        traceRow(*workers.front(), row);
        return true;
    }
    std::unique_lock<std::mutex> lock(readyMutex);
    return readyCondition.wait_until(lock, deadline,
                                     [&] { return r.ready.load(std::memory_order_acquire); });
}

void RenderJob::State::shown(const int16_t colour[3], int out[3])
{
    for (int c = 0; c < 3; ++c) {
        out[c] = first ? colour[c] : (colour[c] + previous[c]) / 2;
        previous[c] = colour[c];
    }
    first = false;
}

void RenderJob::State::shade(Tracer& t, int px, int row, int16_t colour[3])
{
    const int n = request.samples;
    if (n == 1) {
        for (int c = 0; c < 3; ++c) {
            t.pixelColour[c] = parameters.background[c];
        }
        t.aimPrimary(row, px, 1);
        t.ShadePixel(px, row);
        for (int c = 0; c < 3; ++c) {
            colour[c] = t.pixelColour[c];
        }
        return;
    }
    // Rays through the centres of an N x N grid of cells over the unit square about the
    // pixel's own point; each sample's colour starts from the background. The mean is rounded
    // to the nearest, halves away from zero.
    int sum[3] = {0, 0, 0};
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            for (int c = 0; c < 3; ++c) {
                t.pixelColour[c] = parameters.background[c];
            }
            t.aimPrimary(row, (j * w + px) * n + i, n);
            t.ShadePixel(px + ((i + 0.5) / n - 0.5), row + ((j + 0.5) / n - 0.5));
            for (int c = 0; c < 3; ++c) {
                sum[c] += t.pixelColour[c];
            }
        }
    }
    const int count = n * n;
    for (int c = 0; c < 3; ++c) {
        const int half = sum[c] >= 0 ? count / 2 : -(count / 2);
        colour[c] = static_cast<int16_t>((sum[c] + half) / count);
    }
}

void RenderJob::State::tracePixelAgain(int16_t colour[3])
{
    shade(*tracer, x, y, colour);
    // A Yes gave a picture up: the tracing threads go on with the new state, and pixels they
    // traced with the old one are traced again here where it mattered.
    if (std::memcmp(tracer->mappingOff, mappingOff, sizeof mappingOff) != 0) {
        const std::lock_guard<std::mutex> lock(mappingMutex);
        std::memcpy(mappingOff, tracer->mappingOff, sizeof mappingOff);
        ++epoch;
    }
}

void RenderJob::State::showPixel()
{
    const size_t at = static_cast<size_t>(x);
    const bool covered = IsCovered(mask, w, x, y);
    if (covered) {
        callbacks.busyCursor(11 + cursorCounter / 10);
        cursorCounter = cursorCounter == 48 ? 0 : cursorCounter + 1;
    }
    int s[3];
    uint8_t index = 0;
    if (!fastPath()) {
        int16_t colour[3] = {parameters.background[0], parameters.background[1],
                             parameters.background[2]};
        if (covered) {
            shade(*tracer, x, y, colour);
        }
        shown(colour, s);
        index = quantise(palette, quantised, s);
    } else {
        TracedRow& row = rows[static_cast<size_t>(y)];
        int16_t colour[3];
        for (int c = 0; c < 3; ++c) {
            colour[c] = row.colour[c][at];
        }
        const uint8_t notes = row.notes[at];
        const bool again =
            covered && ((notes & kAsked) != 0 || ((notes & kConsulted) != 0 && row.epoch != epoch));
        // The beeps of the traced pixel sound now; a pixel traced again beeps by itself.
        uint32_t beeps = 0;
        if (beepAt < row.beeps.size() && row.beeps[beepAt].first == x) {
            beeps = row.beeps[beepAt++].second;
        }
        if (again) {
            tracePixelAgain(colour);
        } else {
            for (uint32_t b = 0; b < beeps; ++b) {
                callbacks.beep();
            }
        }
        if (x == 0 || again || previousTracedAgain) {
            shown(colour, s);
            index = quantise(palette, quantised, s);
        } else {
            for (int c = 0; c < 3; ++c) {
                s[c] = row.shown[c][at];
                previous[c] = colour[c];
            }
            first = false;
            index = row.index[at];
        }
        previousTracedAgain = again;
    }
    image.pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + at] = index;
    for (int c = 0; c < 3; ++c) {
        planes[c].push_back(static_cast<uint8_t>(s[c]));
    }
    callbacks.pixelDone(x, y);
    ++x;
    if (callbacks.cancelClicked() &&
        callbacks.askOkCancel(texts::kRenderCancelQuestion, texts::kRenderCancelCaption)) {
        cancelled = true;
        callbacks.beep();
    }
}

void RenderJob::State::showTraced(int end)
{
    const TracedRow& row = rows[static_cast<size_t>(y)];
    uint8_t* picture = image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    while (x < end && !cancelled) {
        const size_t at = static_cast<size_t>(x);
        if (IsCovered(mask, w, x, y)) {
            callbacks.busyCursor(11 + cursorCounter / 10);
            cursorCounter = cursorCounter == 48 ? 0 : cursorCounter + 1;
        }
        picture[at] = row.index[at];
        for (int c = 0; c < 3; ++c) {
            planes[c].push_back(row.shown[c][at]);
            previous[c] = row.colour[c][at];
        }
        callbacks.pixelDone(x, y);
        ++x;
        if (callbacks.cancelClicked() &&
            callbacks.askOkCancel(texts::kRenderCancelQuestion, texts::kRenderCancelCaption)) {
            cancelled = true;
            callbacks.beep();
        }
    }
    first = false;
    previousTracedAgain = false;
}

void RenderJob::State::endRow()
{
    image.rowsShown = y + 1;
    callbacks.rowDone(y);
    ++y;
    x = 0;
    beepAt = 0;
}

void RenderJob::State::stopThreads()
{
    stop = true;
    for (std::thread& t : threads) {
        if (t.joinable()) {
            t.join();
        }
    }
    threads.clear();
    if (launched) {
        sharedPool->finish();
        launched = false;
    }
}

RenderJob::RenderJob(const FigureStore& figures, const Scene& parameters,
                     const RenderRequest& request, RenderCallbacks& callbacks, RenderImage& image,
                     PaletteTables& tables)
    : s_(std::make_unique<State>(figures, parameters, request, callbacks, image, tables))
{
}

RenderJob::~RenderJob()
{
    s_->stopThreads();
}

bool RenderJob::start()
{
    if (s_->started || s_->finished) {
        return s_->started;
    }
    try {
        s_->started = s_->start();
    } catch (const std::bad_alloc&) {
        s_->stopThreads();
        s_->callbacks.showMessage(texts::kRenderMemoryError);
        release(s_->image);
        s_->started = false;
    }
    return s_->started;
}

bool RenderJob::advance(std::chrono::milliseconds budget)
{
    State& s = *s_;
    if (!s.started || s.finished || s.cancelled) {
        return false;
    }
    // A picture discarded under the render ends it.
    if (s.image.pixels.size() != s.pixels) {
        s.cancelled = true;
        return false;
    }
    // A question asked below may run a message loop that comes back here.
    if (s.advancing) {
        return true;
    }
    s.advancing = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{s.advancing};
    const auto deadline = std::chrono::steady_clock::now() + budget;
    while (s.y < s.h) {
        if (s.fastPath() && !s.rowReady(s.y, deadline)) {
            return true;
        }
        while (s.x < s.w && !s.cancelled) {
            if (s.x > 0 && s.clean()) {
                s.showTraced(std::min(s.w, (s.x | 15) + 1));
            } else {
                s.showPixel();
            }
            if ((s.x & 15) == 0 && s.x < s.w && std::chrono::steady_clock::now() > deadline) {
                return !s.cancelled;
            }
        }
        if (s.cancelled) {
            return false;
        }
        s.endRow();
        if (s.y < s.h && std::chrono::steady_clock::now() > deadline) {
            return true;
        }
    }
    return false;
}

void RenderJob::cancel()
{
    s_->cancelled = true;
}

bool RenderJob::cancelled() const
{
    return s_->cancelled;
}

int RenderJob::rowsShown() const
{
    return s_->y;
}

int RenderJob::height() const
{
    return s_->h;
}

RenderOutcome RenderJob::finish()
{
    State& s = *s_;
    if (s.finished) {
        return s.outcome;
    }
    s.finished = true;
    s.stopThreads();
    if (!s.started) {
        return s.outcome;
    }
    if (s.y < s.h) {
        s.cancelled = true;
    }
    // The triangles, the hierarchy and the traced rows stay until the job goes: releasing
    // them takes long on a large model, and the picture is not kept waiting for it.

    // The plane files hold the rows shown, written whole once, side by side: each write
    // waits for its own file to reach the disk.
    const size_t rowsShown = static_cast<size_t>(std::min(s.y, s.h)) * static_cast<size_t>(s.w);
    bool written[3] = {false, false, false};
    for (int c = 0; c < 3; ++c) {
        s.planes[c].resize(rowsShown);
    }
    // The set-up's threads share the tail, then end with it.
    const std::unique_ptr<WorkerPool> tail = std::move(s.sharedPool);
    WorkerPool& pool = *tail;
    sideBySide(pool, 3,
               [&](size_t c) { written[c] = s.callbacks.writeFile(s.paths[c], s.planes[c]); });
    if (!written[0] || !written[1] || !written[2]) {
        s.callbacks.showMessage(texts::kPlaneFileOpenError);
    }
    if (s.cancelled) {
        release(s.image);
        s.outcome = RenderOutcome::Cancelled;
        return s.outcome;
    }

    // The picture's own palette, on request.
    RenderImage& image = s.image;
    PaletteTables& tables = s.tables;
    if (s.callbacks.askOkCancel(texts::kOptimiseQuestion, texts::kOptimiseCaption)) {
        const std::vector<uint8_t>& red = s.planes[0];
        const std::vector<uint8_t>& green = s.planes[1];
        const std::vector<uint8_t>& blue = s.planes[2];
        // The reference path keeps the pixel-by-pixel collection, which the fast path's
        // must match.
        if (s.fastPath()) {
            OptimisePalette(red, green, blue, tables, pool);
        } else {
            OptimisePalette(red, green, blue, tables);
        }
        for (int i = 0; i < 256; ++i) {
            image.paletteRed[i] = static_cast<uint8_t>(tables.optimisedRed[i]);
            image.paletteGreen[i] = static_cast<uint8_t>(tables.optimisedGreen[i]);
            image.paletteBlue[i] = static_cast<uint8_t>(tables.optimisedBlue[i]);
        }
        quantiseAgain(image, red, green, blue, pool);
    } else {
        for (int i = 0; i < 256; ++i) {
            image.paletteRed[i] = static_cast<uint8_t>(tables.defaultRed[i]);
            image.paletteGreen[i] = static_cast<uint8_t>(tables.defaultGreen[i]);
            image.paletteBlue[i] = static_cast<uint8_t>(tables.defaultBlue[i]);
        }
    }
    image.held = true;
    image.rowsShown = s.h;
    s.outcome = RenderOutcome::Finished;
    return s.outcome;
}

std::string planeFilePath(const std::string& directory, const char* name)
{
    if (directory.empty()) {
        return name;
    }
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

bool RenderCallbacks::canWriteFile(const std::string& path)
{
    // Opened for appending: an existing file keeps its content.
    File f(std::fopen(path.c_str(), "ab"));
    return f != nullptr;
}

bool RenderCallbacks::writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    File f(std::fopen(path.c_str(), "wb"));
    if (!f)
        return false;
    const bool whole =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
    return std::fclose(f.release()) == 0 && whole;
}

uint8_t ShowPixel(const RenderImage& image, int colour[3])
{
    clampShownColour(colour);
    return GetNearestPaletteIndex(image, colour[0], colour[1], colour[2]);
}

RenderOutcome RenderScene(const FigureStore& figures, const Scene& parameters,
                          const RenderRequest& request, RenderCallbacks& callbacks,
                          RenderImage& image, PaletteTables& tables)
{
    RenderJob job(figures, parameters, request, callbacks, image, tables);
    if (job.start()) {
        while (job.advance(std::chrono::hours(1))) {
        }
    }
    return job.finish();
}

}  // namespace kestrix
