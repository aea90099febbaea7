#pragma once

// The rotations that place figures: the turn of workPoint about a view's axis, the plane-angle
// orientation of the ready-made solids, and the exact turn of one direction onto another.

#include "model/figurestore.h"

#include <cstdint>

namespace kestrix {

struct Vec3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// The axis of a turn in a view (the view the user works in): the top view turns about Z, the front
// view about Y, the side view about X.
enum class ViewAxis : int16_t { Z, Y, X };

// Degrees to radians and back, with the program's constants.
double degreesToRadians(double degrees);
double radiansToDegrees(double radians);

// Turns p about centre by `angle` degrees about the axis, truncating toward zero before the
// centre is added back. Returns false, leaving p as it was, when a result leaves 16 bits.
bool turnAboutAxis(ModelPoint& p, ModelPoint centre, double angle, ViewAxis axis);
// Turns workPoint about (cx, cy, cz) by `angle` degrees about the axis of the view the user
// works in. Returns false, leaving workPoint as it was, when a result leaves 16 bits.
bool rotateInView(ModelPoint& workPoint, int16_t cx, int16_t cy, int16_t cz, double angle,
                  ViewAxis axis);

// Turns p about c by the rotation composed from the plane angles between the reference axis r
// and the direction d, and rounds the result to integers (half away from zero). Exact for the
// solids' reference axis (0, 0, -1) and any d in a coordinate plane; approximate elsewhere.
void orientPoint(Vec3d d, Vec3d r, Vec3d c, Vec3d& p);

// A proper rotation as a 3 x 3 matrix acting on column vectors.
struct Rotation {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3d apply(Vec3d v) const;
};

// The rotation that turns direction r onto direction d, about r x d through the angle between
// them. When d is exactly opposite r: the half turn about the part of `viewAxis` that is
// perpendicular to r (the X axis when viewAxis is parallel to r, the Y axis when r lies along
// X). r and d must not be zero.
Rotation rotationBetween(Vec3d r, Vec3d d, ViewAxis viewAxis);

}  // namespace kestrix
