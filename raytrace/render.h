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

#include <cstdint>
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
};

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
};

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

// Renders the picture into `image` (released first, and left released unless the render
// finishes). The program's state stays as it was; the caller sets perspectiveContent.
RenderOutcome RenderScene(const FigureStore& figures, const Scene& parameters,
                          const RenderRequest& request, RenderCallbacks& callbacks,
                          RenderImage& image, PaletteTables& tables);

// The same on the program's store, scene, picture and palette tables.
RenderOutcome RenderScene(const RenderRequest& request, RenderCallbacks& callbacks);

// Quantises one shown colour into the picture: returns its palette index and clamps the
// colour in place.
uint8_t ShowPixel(const RenderImage& image, int colour[3]);

}  // namespace kestrix
