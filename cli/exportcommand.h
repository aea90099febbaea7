#pragma once

// `kestrix export MODEL.PAT -o MODEL.obj|MODEL.stl|MODEL.glb`: the figures as sound meshes in
// a format other programs read (exchange/), with the materials of a settings file and the
// pictures of a mapping table.

#include "exchange/exportmodel.h"

#include <ostream>
#include <string>

namespace kestrix {

struct ExportCommandOptions {
    // A name, or "-" for standard input.
    std::string modelPath;
    // Its extension, .obj, .stl or .glb (any case), chooses the format.
    std::string outputPath;
    // The materials (and which figures are smooth), and the viewpoint open surfaces face;
    // empty: the defaults, and no material library.
    std::string settingsPath;
    // The pictures of whole mappings become the figures' textures; empty: none.
    std::string mappingPath;
    UpAxis up = UpAxis::FormatDefault;
};

// Builds the sound meshes of every figure of the pattern file from the renderer's triangles
// and writes them: OBJ (with a .mtl beside it given a settings file, and the mapped pictures
// beside it as PNG files), binary STL or binary glTF. Returns 0 when written, 1 when an input
// cannot be read, the model has no triangle or a file cannot be written (one line on err; the
// mesh file, written last, is not left), 2 for an extension of no known format.
int runExportCommand(const ExportCommandOptions& options, std::ostream& err);

}  // namespace kestrix
