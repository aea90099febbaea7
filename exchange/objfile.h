#pragma once

// Wavefront OBJ files of the figures: each figure an object with its group, its corners and
// normals shared (f v/vt/vn), and with materials a material library (.mtl) beside it with one
// material per figure, its picture as the diffuse texture.

#include "exchange/exportmodel.h"

#include <string>

namespace kestrix {

// The OBJ text; `materialLibrary` is the .mtl file's name beside it, "" for none. The up axis
// is Y or Z.
std::string objFile(const ExportModel& model, UpAxis up, const std::string& materialLibrary);
// The material library of the figures.
std::string mtlFile(const ExportModel& model, int ambient);

// The name figure slot f has in the files ("figure1" for slot 0).
std::string figureName(int slot);

}  // namespace kestrix
