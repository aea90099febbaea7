#pragma once

// Ray tracing: from the menu (command 164), the render of the perspective view, and from the
// command line, `kestrix render`, a render without windows.

#include <chrono>
#include <ostream>
#include <string>

namespace kestrix {

// Starts the render of the perspective window's client size and returns at once; the
// dispatcher has released any earlier picture and set perspectiveContent to 2. Rows are traced
// on worker threads and shown from the perspective view's timer; the top, front and side views
// and the main window stay disabled until the render ends (then perspectiveContent is 51, or 0
// when it was cancelled or could not start). Nothing happens while a render runs.
void renderFromDispatcher();

// True from renderFromDispatcher until the render has ended.
bool renderRunning();

// How long one timer tick of the render shows pixels (20 ms unless a test sets it).
void setRenderTimeSlice(std::chrono::milliseconds slice);

// What `kestrix render` was asked for.
struct RenderCommandOptions {
    std::string modelPath;
    std::string outputPath;
    // Empty: the scene's defaults; no PNG file.
    std::string settingsPath;
    std::string pngPath;
    int width = 480;
    int height = 414;
    // 0: the picture's own size.
    int planeWidth = 0;
    int planeHeight = 0;
    bool optimise = false;
    bool traceAll = false;
    bool reference = false;
    // 0: every core.
    int threads = 0;
    // Progress lines on err (the caller decides: when it is a terminal).
    bool progress = false;
};

// Renders the figures of the pattern file, all selected, with the scene of the settings file,
// and writes the picture as an 8-bit bitmap file (and a PNG file); the colour plane files go
// to the current directory. A missing picture of a mapping is answered No, with a warning.
// Returns 0 when done, 1 when an input could not be used or the picture not written (one
// line on err for each fault).
int runRenderCommand(const RenderCommandOptions& options, std::ostream& err);

}  // namespace kestrix
