#pragma once

// `kestrix render`: a render without windows, from the command line, of a model and a scene of
// its own. (The render inside the program is views/perspectiverender.h.)

#include "model/scene.h"

#include <ostream>
#include <string>
#include <vector>

namespace kestrix {

// What `kestrix render` was asked for.
struct RenderCommandOptions {
    // A name, or "-" for standard input.
    std::string modelPath;
    // The 8-bit picture and the traced colours' PNG; empty: not written; "-": standard output
    // (at most one of them).
    std::string bitmapPath;
    std::string pngPath;
    // Empty: the scene's defaults.
    std::string settingsPath;
    int width = 480;
    int height = 414;
    // 0: the picture's own size.
    int planeWidth = 0;
    int planeHeight = 0;
    // The picture's own palette; false: the fixed one.
    bool optimise = true;
    bool traceAll = false;
    bool reference = false;
    // 0: every core.
    int threads = 0;
    // N x N rays per pixel (RenderRequest::samples).
    int samples = 1;
    // The mapping table of this file (docs/mapping.md), or, when no file is named, these
    // entries; the settings file holds none.
    std::string mappingPath;
    std::vector<MappingEntry> mappingTable;
    // Progress lines on err (the caller decides: when it is a terminal).
    bool progress = false;
};

// Renders the figures of the pattern file, all selected, with the scene of the settings file,
// and writes the picture as an 8-bit bitmap file and the traced colours as a true-colour PNG
// file (either or both); the colour plane files go to the current directory. A missing
// picture of a mapping is answered No, with a warning. Returns 0 when done, 1 when an input
// could not be used or the picture not written (one line on err for each fault), 2 when an
// output would replace an input.
int runRenderCommand(const RenderCommandOptions& options, std::ostream& err);

}  // namespace kestrix
