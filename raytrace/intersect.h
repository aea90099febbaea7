#pragma once

// The per-triangle tests of a ray, shared by every nearest-hit and shadow search: the plane
// crossing, the widened box, the area test and the target test. They are pure functions of
// the triangle and the ray, so a search that visits triangles in another order still gives
// the same answer for each.
//
// The tests read a triangle through its terms (the plane, the box, the area): computed from
// the Triangle at every test (the reference path) or once per render (TriangleTerms, the fast
// path). Both run the same code on the same values, so they accept the same points.

#include "raytrace/tessellate.h"
#include "raytrace/vec3.h"

#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Twice-halved area of the parallelogram of a and b.
inline double halfParallelogram(Vec3 a, Vec3 b)
{
    const double ab = dot(a, b);
    return 0.5 * std::sqrt(dot(a, a) * dot(b, b) - ab * ab);
}

// The area test passes a point when its three areas add up to at most this.
inline double areaLimit(Vec3 v0, Vec3 v1, Vec3 v2)
{
    return halfParallelogram(v0 - v1, v2 - v1) + 0.01;
}

// The terms of a triangle as its tests read them, worked out from the triangle each time.
struct LiveTerms {
    const Triangle& t;

    Vec3 vertex(int v) const { return vertexOf(t, v); }
    Vec3 normal() const { return faceNormal(t); }
    double offset() const { return -dot(faceNormal(t), vertexOf(t, 1)); }
    double areaLimit() const
    {
        return kestrix::areaLimit(vertexOf(t, 0), vertexOf(t, 1), vertexOf(t, 2));
    }
    // The box of the corners, started from minima 3000 and maxima -3000.
    int boxLo(int c) const
    {
        int lo = 3000;
        for (int v = 0; v < 3; ++v) {
            lo = t.vertex[v][c] < lo ? t.vertex[v][c] : lo;
        }
        return lo;
    }
    int boxHi(int c) const
    {
        int hi = -3000;
        for (int v = 0; v < 3; ++v) {
            hi = t.vertex[v][c] > hi ? t.vertex[v][c] : hi;
        }
        return hi;
    }
};

// The same terms worked out once. A default-constructed one is left unset, so that large
// arrays of them are written only once, when they are filled.
struct TriangleTerms {
    double normalTerm[3];
    double offsetTerm;
    double areaLimitTerm;
    int16_t corners[3][3];
    int16_t lo[3];
    int16_t hi[3];

    TriangleTerms() = default;
    explicit TriangleTerms(const Triangle& t)
    {
        const LiveTerms live{t};
        const Vec3 n = live.normal();
        normalTerm[0] = n.x;
        normalTerm[1] = n.y;
        normalTerm[2] = n.z;
        offsetTerm = live.offset();
        areaLimitTerm = live.areaLimit();
        for (int v = 0; v < 3; ++v) {
            for (int c = 0; c < 3; ++c) {
                corners[v][c] = t.vertex[v][c];
            }
        }
        for (int c = 0; c < 3; ++c) {
            lo[c] = static_cast<int16_t>(live.boxLo(c));
            hi[c] = static_cast<int16_t>(live.boxHi(c));
        }
    }

    Vec3 vertex(int v) const
    {
        return {static_cast<double>(corners[v][0]), static_cast<double>(corners[v][1]),
                static_cast<double>(corners[v][2])};
    }
    Vec3 normal() const { return {normalTerm[0], normalTerm[1], normalTerm[2]}; }
    double offset() const { return offsetTerm; }
    double areaLimit() const { return areaLimitTerm; }
    int boxLo(int c) const { return lo[c]; }
    int boxHi(int c) const { return hi[c]; }
};

// True when the point, truncated to integers, lies in the triangle's box widened by one and
// spanning at least -3000 ... 3000.
template <typename Terms>
inline bool TriangleBoxTest(const Terms& t, Vec3 point)
{
    const int h[3] = {truncToInt16(point.x), truncToInt16(point.y), truncToInt16(point.z)};
    for (int c = 0; c < 3; ++c) {
        if (h[c] < t.boxLo(c) - 1 || h[c] > t.boxHi(c) + 1) {
            return false;
        }
    }
    return true;
}
inline bool TriangleBoxTest(const Triangle& t, Vec3 point)
{
    return TriangleBoxTest(LiveTerms{t}, point);
}

// The correctly rounded square root, NaN for a negative argument, without the library's
// error reporting (the area test's arguments often round to just below zero).
inline double rootOf(double v)
{
#if defined(__SSE2__)
    return _mm_cvtsd_f64(_mm_sqrt_sd(_mm_setzero_pd(), _mm_set_sd(v)));
#else
    return std::sqrt(v);
#endif
}

// True when the three triangles the point makes with the edges add up to the triangle's area.
template <typename Terms>
inline bool InsideTriangle(const Terms& t, Vec3 point)
{
    // Each corner's offset and its square serve the two areas it belongs to.
    Vec3 p[3];
    double square[3];
    for (int k = 0; k < 3; ++k) {
        p[k] = t.vertex(k) - point;
        square[k] = dot(p[k], p[k]);
    }
    double sum = 0.0;
    for (int k = 0; k < 3; ++k) {
        const int j = k == 0 ? 2 : k - 1;
        const double pq = dot(p[k], p[j]);
        sum += 0.5 * rootOf(square[k] * square[j] - pq * pq);
    }
    return sum <= t.areaLimit();
}
inline bool InsideTriangle(const Triangle& t, Vec3 point)
{
    return InsideTriangle(LiveTerms{t}, point);
}

// True when the point is nearer the target than the origin is; `reach` is the origin's
// distance from the target. The squares decide unless they are within a hair of each other,
// where the distance itself is compared.
inline bool CloserToTarget(Vec3 target, double reach, Vec3 point)
{
    const Vec3 d = point - target;
    const double square = dot(d, d);
    const double limit = reach * reach;
    if (square < limit * (1.0 - 1e-12)) {
        return true;
    }
    if (square > limit * (1.0 + 1e-12)) {
        return false;
    }
    return rootOf(square) < reach;
}
inline bool CloserToTarget(Vec3 origin, Vec3 target, Vec3 point)
{
    return CloserToTarget(target, distance(origin, target), point);
}

// Where the line through origin along direction meets the triangle's plane; false when the
// direction lies in the plane. A nearly parallel direction is clamped, not rejected.
template <typename Terms>
inline bool planeCrossing(const Terms& t, Vec3 origin, Vec3 direction, Vec3& point)
{
    const Vec3 n = t.normal();
    double den = dot(n, direction);
    if (std::fabs(den) <= 0.09) {
        if (den == 0.0) {
            return false;
        }
        den = den < 0.0 ? -0.1 : 0.1;
    }
    const double along = -(dot(n, origin) + t.offset()) / den;
    point = origin + along * direction;
    return true;
}

// A ray as the triangle tests read it. Shadow and secondary rays compare against `reach`,
// the origin's distance from the target: worked out once for a search of many triangles
// (`oncePerRay`), else only when a crossing gets as far as that comparison.
struct TestedRay {
    Vec3 origin;
    Vec3 target;
    Vec3 direction;
    RayKind kind = RAY_PRIMARY;
    bool reachKnown = false;
    double reach = 0.0;

    TestedRay(Vec3 o, Vec3 t, Vec3 d, RayKind k, bool oncePerRay = true)
        : origin(o),
          target(t),
          direction(d),
          kind(k),
          reachKnown(oncePerRay && k != RAY_PRIMARY),
          reach(reachKnown ? distance(o, t) : 0.0)
    {
    }
    double reachOfOrigin() const { return reachKnown ? reach : distance(origin, target); }
};

// The steps after the plane crossing: true when the ray accepts the crossing `point`. Shadow
// and secondary rays start on a surface: they accept only crossings nearer their target than
// their origin, never the origin itself. `inBox`: the point is known to pass the box test.
template <typename Terms>
inline bool acceptsCrossing(const Terms& t, const TestedRay& ray, Vec3 point, bool inBox = false)
{
    if (!inBox && !TriangleBoxTest(t, point)) {
        return false;
    }
    bool inside = InsideTriangle(t, point);
    if (ray.kind != RAY_PRIMARY) {
        if (inside) {
            inside = CloserToTarget(ray.target, ray.reachOfOrigin(), point);
        }
        if (point == ray.origin) {
            return false;
        }
    }
    return inside;
}

// The triangle test before the nearest-hit comparison: true when the ray crosses the
// triangle at `point`.
template <typename Terms>
inline bool crossesTriangle(const Terms& t, const TestedRay& ray, Vec3& point)
{
    return planeCrossing(t, ray.origin, ray.direction, point) && acceptsCrossing(t, ray, point);
}
inline bool crossesTriangle(const Triangle& t, Vec3 origin, Vec3 target, Vec3 direction,
                            RayKind kind, Vec3& point)
{
    return crossesTriangle(LiveTerms{t}, TestedRay(origin, target, direction, kind, false), point);
}

}  // namespace kestrix
