#pragma once

// The perspective camera: the frame of the picture plane computed from the viewpoint, the
// orbit turn of the look-at point, the projection of a model point onto the picture plane and
// the visibility test of a segment. The perspective view, the wire frame, the coverage mask
// and the primary rays all use it.

#include "model/scene.h"
#include "raytrace/vec3.h"

#include <cmath>
#include <cstdint>

namespace kestrix {

// Unit vectors of "up" and "right" on the perspective picture.
struct CameraFrame {
    Vec3 cameraUp{0.0, 0.0, 1.0};
    Vec3 cameraRight{1.0, 0.0, 0.0};
};

// Everything the projection and the primary rays read: the viewpoint and the frame.
struct CameraView {
    Vec3 eye;
    Vec3 lookAt;
    Vec3 cameraUp;
    Vec3 cameraRight;
};

// What the distance check of an orbit turn found; the caller sounds the beep and shows
// texts::kOrbitDistanceChanged.
struct OrbitCheck {
    bool beep = false;
    bool showMessage = false;
};

// Recomputes the frame from the viewpoint, first applying the pending orbit turn (orbitH,
// orbitV in -180 ... 180), which moves viewPoint.lookAt about the eye. A viewpoint that gives
// no frame (the eye on the look-at point) leaves the frame as it was.
OrbitCheck updateCamera(ViewPoint& viewPoint, int16_t orbitH, int16_t orbitV, CameraFrame& frame);

// A point of the picture plane in picture units from its centre, y up.
struct PicturePoint {
    int16_t sx = 0;
    int16_t sy = 0;
    bool operator==(const PicturePoint&) const = default;
};

// Projects p; a point the projection refuses (seen almost edge-on from the picture plane)
// gives `previous` back unchanged. `previous` is updated with every new result.
PicturePoint projectPoint(const CameraView& view, Vec3 p, PicturePoint& previous);

// Projects p into `out` and returns true, or returns false (out untouched) when the projection
// refuses it; projectPoint is this with `previous` for a refused point.
bool projectOnce(const CameraView& view, Vec3 p, PicturePoint& out);

// 0 when the segment p1-p2 is drawn, -1 when it is skipped.
int16_t segmentInView(const CameraView& view, Vec3 p1, Vec3 p2);

// What segmentInView asks of each end: whether the point is farther from the look-at point
// than from the eye, and whether it is more than 60 degrees off the line of sight. A segment is
// skipped when both its ends are beyond the eye or both are off the line.
struct SegmentEnd {
    bool beyondEye = false;
    bool offSight = false;
};
SegmentEnd segmentEnd(const CameraView& view, Vec3 p);

// The projection and the visibility test of many points under one camera, with what depends on
// the camera alone worked out once: each result is the one projectOnce and segmentEnd give.
class PointProjection {
public:
    explicit PointProjection(const CameraView& view);

    bool project(Vec3 p, PicturePoint& out) const
    {
        return projectAlong(p - view_.eye, length(p - view_.eye), out);
    }
    SegmentEnd end(Vec3 p) const { return endAt(p, length(view_.eye - p)); }
    // Both for one point, its distance from the eye taken once.
    bool projectAndTest(Vec3 p, PicturePoint& out, SegmentEnd& end) const
    {
        const double toEye = length(view_.eye - p);
        end = endAt(p, toEye);
        return projectAlong(p - view_.eye, toEye, out);
    }

private:
    bool projectAlong(Vec3 fromEye, double toEye, PicturePoint& out) const
    {
        const Vec3 v = fromEye / toEye;
        const double c = dot(v, sight_);
        if (-0.01 < c && c < 0.01) {
            return false;
        }
        // Where the ray from the eye through p meets the picture plane.
        const double t = -dist_ / c;
        const Vec3 q = view_.eye + t * v;
        const Vec3 r = q - view_.lookAt;
        out = {roundToInt16(k_ * dot(r, view_.cameraRight)),
               roundToInt16(k_ * dot(r, view_.cameraUp))};
        return true;
    }
    SegmentEnd endAt(Vec3 p, double toEye) const
    {
        const double c = dot(sight_, (view_.eye - p) / toEye);
        // Well away from 60 degrees the cosine answers; near it (and beyond -1, where the
        // angle is not a number) the angle is worked out.
        bool off = c >= -1.0 && c < 0.49;
        if (!off && !(c > 0.51)) {
            off = std::acos(c) * 180.0 * 0.3183098861827565 > 60.0;
        }
        return {distance(view_.lookAt, p) > toEye, off};
    }

    CameraView view_;
    // The eye's distance from the look-at point, the unit vector from the look-at point to the
    // eye, and the scale of the picture plane.
    double dist_ = 0.0;
    Vec3 sight_;
    double k_ = 0.0;
};

inline int16_t segmentInView(SegmentEnd a, SegmentEnd b)
{
    return (a.beyondEye && b.beyondEye) || (a.offSight && b.offSight) ? -1 : 0;
}

}  // namespace kestrix
