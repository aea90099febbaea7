#pragma once

// The picture of a whole mapping as a texture: the bitmap as a PNG file, and where each corner
// of a figure's mesh falls on the globe the renderer wraps the picture on.

#include "exchange/exportmodel.h"
#include "exchange/soundmesh.h"
#include "model/figurestore.h"
#include "model/scene.h"
#include "raytrace/bmp.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kestrix {

// Per triangle corner of the mesh, its place in the picture of the whole mapping `entry`:
// the longitude across (the origin in the middle), the latitude down from the upward pole. A
// triangle across the longitude's seam gets u past 1 on that side; a corner at a pole takes
// the longitude of the triangle's other corners.
std::vector<std::array<TexturePlace, 3>> wholeMappingCorners(const Figure& figure,
                                                             const FigureMesh& mesh,
                                                             const MappingEntry& entry);

// The bitmap as a true-colour PNG file; empty when it cannot be made.
std::vector<uint8_t> picturePng(const BitmapPicture& picture);

}  // namespace kestrix
