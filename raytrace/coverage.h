#pragma once

// The coverage mask of a render: which pixels of the picture the rendered figures' polygons
// cover, so that only those are traced.

#include "model/figurestore.h"
#include "raytrace/camera.h"

#include <cstdint>
#include <vector>

namespace kestrix {

class WorkerPool;

// W x H bytes, top row first: 1 where a pixel is covered. The polygons the tessellation hands
// on are projected point by point onto the picture plane, which is mapped isotropically onto
// the W x H picture as the wire frame maps it. With threads above 1 the polygons are filled
// in bands of rows side by side (the mask is the same).
std::vector<uint8_t> DrawCoverageMask(const FigureStore& figures, const CameraView& view, int width,
                                      int height, int referenceWidth, int referenceHeight,
                                      int threads = 1);
// The same on a pool the caller shares.
std::vector<uint8_t> DrawCoverageMask(const FigureStore& figures, const CameraView& view, int width,
                                      int height, int referenceWidth, int referenceHeight,
                                      WorkerPool& pool);

// True when pixel (x, y) of a W-wide mask is covered.
inline bool IsCovered(const std::vector<uint8_t>& mask, int width, int x, int y)
{
    return mask[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] != 0;
}

// A device point of the picture.
struct DevicePoint {
    double x = 0.0;
    double y = 0.0;
};

// Marks in the mask the pixels one polygon covers (see the rule in coverage.cpp), in rows
// firstRow ... lastRow only when they are given.
void fillPolygon(const std::vector<DevicePoint>& polygon, int width, int height,
                 std::vector<uint8_t>& mask);
void fillPolygon(const DevicePoint* polygon, size_t n, int width, int height, int firstRow,
                 int lastRow, std::vector<uint8_t>& mask);

}  // namespace kestrix
