#pragma once

// `kestrix export MODEL.PAT -o MODEL.obj|MODEL.stl [--settings FILE]`: the triangles the
// renderer makes of a model, in a mesh format other programs read.

#include <ostream>
#include <string>

namespace kestrix {

struct ExportCommandOptions {
    std::string modelPath;
    std::string outputPath;  // its extension, .obj or .stl (any case), chooses the format
    // The materials say which figures are smooth (vertex normals in OBJ); empty: defaults.
    std::string settingsPath;
};

// Tessellates every figure of the pattern file as the renderer does and writes the triangles:
// OBJ with a group per figure and a normal per corner (the face normal, or for a smooth
// figure the renderer's smooth normal at the corner), or binary STL with the face normals.
// Returns 0 when written, 1 when the model cannot be read, has no triangle or the file cannot
// be written (one line on err; no file is left), 2 for an extension of no known format.
int runExportCommand(const ExportCommandOptions& options, std::ostream& err);

}  // namespace kestrix
