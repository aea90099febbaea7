#pragma once

// The program's picture and camera: the picture the perspective view shows with its palette
// tables, and the camera frame of the scene's viewpoint that the views project with. The ray
// tracer takes these as arguments; here they are the one instance the windows share.

#include "raytrace/camera.h"
#include "raytrace/palette.h"
#include "raytrace/renderimage.h"

#include <cstdint>

namespace kestrix {

// Discards the picture (memoryDC becomes 0).
void releasePicture();

// The scene's viewpoint with the program's frame.
CameraView currentCameraView();
// Recomputes the program's frame from the scene's viewpoint, first applying a pending orbit.
OrbitCheck updateCamera(int16_t orbitH, int16_t orbitV);
// Projects with the program's camera, keeping the previous result between calls.
PicturePoint projectPoint(double x, double y, double z);
// 0 when the segment p1-p2 is drawn in the perspective view, -1 when it is skipped.
int16_t segmentInView(Vec3 p1, Vec3 p2);

}  // namespace kestrix
