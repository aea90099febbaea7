/*
 * Derives the picture plane's up and right vectors from the eye and look-at point, then projects
 * points through the eye onto that plane. An orbit turn needs the current frame to know which way
 * is sideways, so updateCamera computes the frame, moves the look-at point and computes it again.
 * The free functions work out the camera terms on each call, while PointProjection keeps them;
 * both must use the same arithmetic to agree.
 */
#include "raytrace/camera.h"

#include <cmath>

namespace kestrix {

namespace {

StoredDoubles toStored(Vec3 v)
{
    return {v.x, v.z, v.y};
}

// The frame for one eye and look-at point. False when it has no frame.
bool computeFrame(Vec3 eye, Vec3 lookAt, CameraFrame& out)
{
    // With the eye on the look-at point this is 0, and the division yields NaNs that the
    // finiteness test at the end catches.
    const double dist = length(lookAt - eye);
    const Vec3 d = (lookAt - eye) / dist;
    CameraFrame frame;
    if (d.x == 0.0 && d.y == 0.0) {
        // Looking straight down or up.
        frame.cameraUp = {0.0, 1.0, 0.0};
        frame.cameraRight = {1.0, 0.0, 0.0};
    } else {
        // Up: the point 200 above the look-at point, seen from the eye, on the picture plane.
        const Vec3 top = lookAt + Vec3{0.0, 0.0, 200.0};
        const Vec3 back = eye - lookAt;
        // Solves for the point of the line from top to the eye that lies at right angles to back.
        // Eye (300, 0, 100) and look-at (0, 0, 0) give t = -20000 / 80000 = -0.25 and onPlane
        // (-75, 0, 225).
        const double t = -dot(back, top - lookAt) / dot(back, eye - top);
        const Vec3 onPlane = top + t * (eye - top);
        frame.cameraUp = normalise(onPlane - lookAt);
        frame.cameraRight = normalise(cross(frame.cameraUp, d));
        if (2.0 * frame.cameraUp.z < 0.0) {
            frame.cameraUp = -frame.cameraUp;
        }
        // Right: the side of a reference point beside the look-at point.
        const double rx = d.y > 0.0 ? 1.0 : -1.0;
        const double ry = d.x > 0.0 ? -1.0 : 1.0;
        // Looking along (1, 0, 0), the reference is offset by (-1, -1, 0), so right becomes (0,
        // -1, 0), at distance 1, rather than (0, 1, 0), at 2.24.
        const Vec3 reference = lookAt + Vec3{rx, ry, 0.0};
        const double a = distance(reference, lookAt + frame.cameraRight);
        const double b = distance(reference, lookAt - frame.cameraRight);
        if (b < a) {
            frame.cameraRight = -frame.cameraRight;
        }
    }
    if (!isFinite(frame.cameraUp) || !isFinite(frame.cameraRight)) {
        return false;
    }
    out = frame;
    return true;
}

}  // namespace

OrbitCheck updateCamera(ViewPoint& viewPoint, int16_t orbitH, int16_t orbitV, CameraFrame& frame)
{
    OrbitCheck check;
    const Vec3 eye = toVec3(viewPoint.eye);
    Vec3 lookAt = toVec3(viewPoint.lookAt);
    CameraFrame computed = frame;
    if (!computeFrame(eye, lookAt, computed)) {
        return check;
    }
    const double dist = length(lookAt - eye);
    const Vec3 d = (lookAt - eye) / dist;
    const bool straight = d.x == 0.0 && d.y == 0.0;
    if (!straight && (orbitH != 0 || orbitV != 0)) {
        // Swing the look-at point about the eye; the horizontal turn has priority.
        Vec3 side;
        int a = 0;
        if (orbitH != 0) {
            side = orbitH < 0 ? -computed.cameraRight : computed.cameraRight;
            a = orbitH < 0 ? -orbitH : orbitH;
        } else {
            side = orbitV < 0 ? computed.cameraUp : -computed.cameraUp;
            a = orbitV < 0 ? -orbitV : orbitV;
        }
        // A linear blend, not a rotation by a degrees: 90 turns the sight line by 45 degrees and
        // 180 by 90, fully onto side. Scaling by dist / lm below restores the distance.
        const Vec3 m = ((180.0 - a) * d + static_cast<double>(a) * side) / 180.0;
        const double lm = length(m);
        const Vec3 moved = eye + Vec3{dist * m.x / lm, dist * m.y / lm, dist * m.z / lm};
        const double newDist = length(moved - eye);
        // An exact comparison, so rounding alone can set beep; the message needs a change in the
        // whole part.
        check.beep = newDist != dist;
        check.showMessage = std::trunc(newDist) != std::trunc(dist);
        lookAt = moved;
        viewPoint.lookAt = toStored(lookAt);
        computeFrame(eye, lookAt, computed);
    }
    frame = computed;
    return check;
}

PointProjection::PointProjection(const CameraView& view) : view_(view)
{
    // Comes first because sight_ and k_ are computed from it.
    dist_ = length(view.eye - view.lookAt);
    sight_ = (view.eye - view.lookAt) / dist_;
    k_ = 0.05 * dist_;
}

bool projectOnce(const CameraView& view, Vec3 p, PicturePoint& out)
{
    const double dist = length(view.eye - view.lookAt);
    const Vec3 n = (view.eye - view.lookAt) / dist;
    const Vec3 v = normalise(p - view.eye);
    const double c = dot(v, n);
    if (-0.01 < c && c < 0.01) {
        return false;
    }
    // Where the ray from the eye through p meets the picture plane.
    const double t = -dist / c;
    // For a point ahead c is negative, so t is positive: c = -0.5 gives twice dist.
    const Vec3 q = view.eye + t * v;
    const Vec3 r = q - view.lookAt;
    const double k = 0.05 * dist;
    out = {roundToInt16(k * dot(r, view.cameraRight)), roundToInt16(k * dot(r, view.cameraUp))};
    return true;
}

PicturePoint projectPoint(const CameraView& view, Vec3 p, PicturePoint& previous)
{
    projectOnce(view, p, previous);
    return previous;
}

SegmentEnd segmentEnd(const CameraView& view, Vec3 p)
{
    const Vec3 axis = normalise(view.eye - view.lookAt);
    // Measured at the eye, 0 for a point straight ahead; the factors turn radians into degrees.
    const double angle = std::acos(dot(axis, normalise(view.eye - p))) * 180.0 * 0.3183098861827565;
    return {distance(view.lookAt, p) > distance(view.eye, p), angle > 60.0};
}

int16_t segmentInView(const CameraView& view, Vec3 p1, Vec3 p2)
{
    return segmentInView(segmentEnd(view, p1), segmentEnd(view, p2));
}

}  // namespace kestrix
