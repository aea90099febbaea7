#pragma once

// Binary glTF 2.0 files (.glb) of the figures, written with tinygltf: a mesh and a node per
// figure, its corners with their normals (smooth where the figure is smooth) and picture
// places, its material as metallic-roughness factors, and the pictures of whole mappings in
// the file's buffer.

#include "exchange/exportmodel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kestrix {

// The file; empty with a reason in `error` when the library could not write it. The up axis
// (Y or Z) is named in the asset's extras.
std::vector<uint8_t> glbFile(const ExportModel& model, UpAxis up, std::string& error);

}  // namespace kestrix
