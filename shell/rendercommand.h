#pragma once

// `kestrix render`: a render without windows, from the command line. (The render inside the
// program is views/perspectiverender.h.)

#include <ostream>
#include <string>

namespace kestrix {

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
