#pragma once

// The render driver: one whole ray-traced picture of the rendered figures, traced pixel by
// pixel in row order over the coverage mask, shown in the palette, written to the three
// colour plane files, and optionally given a palette of its own. Everything the driver does
// with the window system goes through RenderCallbacks.

#include "model/figurestore.h"
#include "model/scene.h"
#include "raytrace/camera.h"
#include "raytrace/palette.h"
#include "raytrace/renderimage.h"
#include "raytrace/tracer.h"
#include "raytrace/visibility.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kestrix {

inline constexpr const char* kPlaneFileRed = "MAPTEST.RED";
inline constexpr const char* kPlaneFileGreen = "MAPTEST.GRN";
inline constexpr const char* kPlaneFileBlue = "MAPTEST.BLE";

class RenderCallbacks : public TracerCallbacks {
public:
    // A message box with OK ("Open-Error", "hMemoryDC != NULL", ...).
    virtual void showMessage(const std::string& text) = 0;
    // An OK / Cancel question; true for OK.
    virtual bool askOkCancel(const std::string& text, const std::string& caption) = 0;
    // Polled after every pixel: true when a cancel click (a left double click or a right
    // click in the perspective window) has come since the last poll.
    virtual bool cancelClicked() { return false; }
    // The next frame of the busy cursor (cursor codes 11 ... 15), before a covered pixel.
    virtual void busyCursor(int code) { (void)code; }
    // Progress: a pixel has been shown (its index is in the picture), a row is complete.
    virtual void pixelDone(int x, int y)
    {
        (void)x;
        (void)y;
    }
    virtual void rowDone(int y) { (void)y; }
    // True when every missing-picture question is to be answered No without asking (a render
    // with nobody to ask); the fast path then answers on its tracing threads.
    virtual bool answersNoToMissingPictures() const { return false; }
    // True when the colour plane file can be written (asked before the render starts; the
    // file, if there is one, keeps its content).
    virtual bool canWriteFile(const std::string& path);
    // Writes a colour plane file whole, once, with the rows shown, when the render ends. False
    // when it cannot be written. The three files are written at once, on different threads:
    // an override must be safe to call so. The program and the command line write it with
    // their safe writer; this one writes plainly.
    virtual bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
};

// Which tracer renders: the fast path (a hierarchy of the triangles, rows traced on several
// threads) or the reference path (every ray walks every triangle). Both give the same bytes.
enum class TracePath { Fast, Reference };

struct RenderRequest {
    // The picture W x H (the perspective view's client size) and the picture plane it shows.
    int width = 0;
    int height = 0;
    int referenceWidth = 0;
    int referenceHeight = 0;
    CameraView camera;
    // Where the colour plane files go ("" for the current directory).
    std::string planeDirectory;
    // Trace every pixel instead of the covered ones.
    bool traceAll = false;
    TracePath path = TracePath::Fast;
    // Tracing threads of the fast path: 0 for one per core; 1 traces on the calling thread.
    int threads = 0;
    // N x N rays per pixel on a regular grid over its unit square (1 ... kMostSamples), their
    // colours averaged before the shown colour and the palette; 1 traces the pixel's own ray
    // alone. The covered pixels are those traced either way: a pixel is covered when its
    // square meets a figure.
    int samples = 1;
    // How the fast path finds the primary rays' nearest hits (raytrace/visibility.h).
    PrimarySearch primarySearch = PrimarySearch::Chosen;
};

inline constexpr int kMostSamples = 8;

enum class RenderOutcome {
    Finished,
    Cancelled,
    // Bad sizes, or the mask or a plane file could not be had: nothing was traced.
    NotStarted,
    // The triangle data could not be held.
    Abandoned,
};

// The path of a plane file in the request's directory.
std::string planeFilePath(const std::string& directory, const char* name);

// One render, shown in row order a stretch at a time, so that a caller with a message loop can
// go on handling messages between stretches. Every callback is made on the thread that calls
// the job; the fast path's tracing threads only trace.
class RenderJob {
public:
    // The store, the scene, the callbacks, the picture and the tables must outlive the job
    // and must not change while it runs.
    RenderJob(const FigureStore& figures, const Scene& parameters, const RenderRequest& request,
              RenderCallbacks& callbacks, RenderImage& image, PaletteTables& tables);
    ~RenderJob();
    RenderJob(const RenderJob&) = delete;
    RenderJob& operator=(const RenderJob&) = delete;

    // Sizes the picture, builds the palette, the mask, the plane files and the triangles, and
    // starts tracing. False when the render cannot start; finish() then tells why.
    bool start();
    // Shows traced pixels in row order for about `budget`, waiting for the tracing threads when
    // it catches up with them, and answers the questions that come up. True while pixels are
    // left to show; false once the picture is complete or the render was cancelled.
    bool advance(std::chrono::milliseconds budget);
    // Stops the render as a confirmed cancel question does (the caller beeps): the rows shown so
    // far stay in the plane files, the picture is dropped by finish().
    void cancel();
    bool cancelled() const;
    // Rows of the picture shown so far.
    int rowsShown() const;
    int height() const;
    // Ends the render: stops the tracing, closes the plane files and, for a complete picture,
    // asks the optimise question. Returns the outcome.
    RenderOutcome finish();

private:
    struct State;
    std::unique_ptr<State> s_;
};

// Renders the picture into `image` (released first, and left released unless the render
// finishes). The program's state stays as it was; the caller sets perspectiveContent.
RenderOutcome RenderScene(const FigureStore& figures, const Scene& parameters,
                          const RenderRequest& request, RenderCallbacks& callbacks,
                          RenderImage& image, PaletteTables& tables);

// Quantises one shown colour into the picture: returns its palette index and clamps the
// colour in place.
uint8_t ShowPixel(const RenderImage& image, int colour[3]);

}  // namespace kestrix
