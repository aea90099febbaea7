#pragma once

// Binary STL files of the figures: every triangle with the normal of its winding.

#include "exchange/exportmodel.h"

#include <cstdint>
#include <vector>

namespace kestrix {

// The file; its 80-byte header names the model and the up axis (Y or Z).
std::vector<uint8_t> stlFile(const ExportModel& model, UpAxis up);

}  // namespace kestrix
