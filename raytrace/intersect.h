#pragma once

// The per-triangle tests of a ray, shared by every nearest-hit and shadow search: the plane
// crossing, the widened box, the area test and the target test. They are pure functions of
// the triangle and the ray, so a search that visits triangles in another order still gives
// the same answer for each.

#include "raytrace/tessellate.h"
#include "raytrace/vec3.h"

#include <cmath>
#include <cstdint>

namespace kestrix {

enum RayKind : int16_t {
    RAY_PRIMARY = 0,
    RAY_SHADOW = 1,
    RAY_SECONDARY = 2,
};

inline constexpr int16_t NO_HIT = 999;
inline constexpr int16_t FULL_SHADOW = 888;
inline constexpr int16_t ABORT_PIXEL = 1000;

inline Vec3 vertexOf(const Triangle& t, int v)
{
    return {static_cast<double>(t.vertex[v][0]), static_cast<double>(t.vertex[v][1]),
            static_cast<double>(t.vertex[v][2])};
}

// The stored face normal scaled back (it is not exactly unit length).
inline Vec3 faceNormal(const Triangle& t)
{
    return {t.normal[0] * 0.0001, t.normal[1] * 0.0001, t.normal[2] * 0.0001};
}

// True when the point, truncated to integers, lies in the triangle's box widened by one and
// spanning at least -3000 ... 3000.
inline bool TriangleBoxTest(const Triangle& t, Vec3 point)
{
    const int h[3] = {truncToInt16(point.x), truncToInt16(point.y), truncToInt16(point.z)};
    for (int c = 0; c < 3; ++c) {
        int lo = 3000;
        int hi = -3000;
        for (int v = 0; v < 3; ++v) {
            lo = t.vertex[v][c] < lo ? t.vertex[v][c] : lo;
            hi = t.vertex[v][c] > hi ? t.vertex[v][c] : hi;
        }
        if (h[c] < lo - 1 || h[c] > hi + 1) {
            return false;
        }
    }
    return true;
}

// Twice-halved area of the parallelogram of a and b.
inline double halfParallelogram(Vec3 a, Vec3 b)
{
    const double ab = dot(a, b);
    return 0.5 * std::sqrt(dot(a, a) * dot(b, b) - ab * ab);
}

// True when the three triangles the point makes with the edges add up to the triangle's area.
inline bool InsideTriangle(const Triangle& t, Vec3 point)
{
    const Vec3 v[3] = {vertexOf(t, 0), vertexOf(t, 1), vertexOf(t, 2)};
    const double area = halfParallelogram(v[0] - v[1], v[2] - v[1]);
    double sum = 0.0;
    for (int k = 0; k < 3; ++k) {
        const int j = k == 0 ? 2 : k - 1;
        sum += halfParallelogram(v[k] - point, v[j] - point);
    }
    return sum <= area + 0.01;
}

// True when the point is nearer the target than the origin is.
inline bool CloserToTarget(Vec3 origin, Vec3 target, Vec3 point)
{
    return distance(point, target) < distance(origin, target);
}

// Where the line through origin along direction meets the triangle's plane; false when the
// direction lies in the plane. A nearly parallel direction is clamped, not rejected.
inline bool planeCrossing(const Triangle& t, Vec3 origin, Vec3 direction, Vec3& point)
{
    const Vec3 n = faceNormal(t);
    const double d = -dot(n, vertexOf(t, 1));
    double den = dot(n, direction);
    if (std::fabs(den) <= 0.09) {
        if (den == 0.0) {
            return false;
        }
        den = den < 0.0 ? -0.1 : 0.1;
    }
    const double along = -(dot(n, origin) + d) / den;
    point = origin + along * direction;
    return true;
}

// Steps of the triangle test before the nearest-hit comparison: true when the ray of this kind
// crosses the triangle at `point`. Shadow and secondary rays start on a surface: they accept
// only crossings nearer their target than their origin, never the origin itself.
inline bool crossesTriangle(const Triangle& t, Vec3 origin, Vec3 target, Vec3 direction,
                            RayKind kind, Vec3& point)
{
    if (!planeCrossing(t, origin, direction, point)) {
        return false;
    }
    if (!TriangleBoxTest(t, point)) {
        return false;
    }
    bool inside = InsideTriangle(t, point);
    if (kind != RAY_PRIMARY) {
        if (inside) {
            inside = CloserToTarget(origin, target, point);
        }
        if (point == origin) {
            return false;
        }
    }
    return inside;
}

}  // namespace kestrix
