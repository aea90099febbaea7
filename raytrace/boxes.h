#pragma once

// The boxes of the fast path's searches: the region where a triangle's tests can accept a
// crossing, in double and in single precision rounded outward, and a ray's stretch with the
// terms of the four-wide box test worked out once.

#include "raytrace/intersect.h"
#include "raytrace/tessellate.h"
#include "raytrace/vec3.h"

#include <cmath>
#include <limits>

namespace kestrix {

struct Bounds {
    double lo[3] = {std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::infinity()};
    double hi[3] = {-std::numeric_limits<double>::infinity(),
                    -std::numeric_limits<double>::infinity(),
                    -std::numeric_limits<double>::infinity()};

    void add(const Bounds& b)
    {
        for (int c = 0; c < 3; ++c) {
            lo[c] = b.lo[c] < lo[c] ? b.lo[c] : lo[c];
            hi[c] = b.hi[c] > hi[c] ? b.hi[c] : hi[c];
        }
    }
};

// Where the box test of the triangle can pass: every point whose truncated coordinates lie in
// the widened box. An axis that reaches the ends of the 16-bit range is unbounded there.
Bounds boxTestBounds(const Triangle& t);

// How far from the triangle a point can lie and still pass the area test within `reach` of
// it, rounding included; infinity when no bound can be given (a sliver, or no reach).
double areaTestReach(const Triangle& t, double reach);

// The box of every point the triangle test of `t` can accept, a little enlarged.
Bounds acceptanceBounds(const Triangle& t);
// The same boxes of eight triangles at once, bit for bit: with AVX2, where the processor has
// it, the same operations in the same order side by side.
void acceptanceBounds(const Triangle* const (&t)[8], Bounds (&out)[8]);
// How far from the triangle a point its test can accept may lie, a little enlarged; infinity
// when no bound can be given.
double acceptanceReach(const Triangle& t);

// A box in single precision, every bound rounded outward from the double one; left unset
// when default-constructed.
struct FloatBox {
    float lo[3];
    float hi[3];

    FloatBox() = default;
    explicit FloatBox(const Bounds& b);
    // All six comparisons are made, for one branch on their result. The point is rounded to
    // single precision, which never moves it out of a box it lies in.
    bool contains(Vec3 p) const
    {
        const float x = static_cast<float>(p.x);
        const float y = static_cast<float>(p.y);
        const float z = static_cast<float>(p.z);
        return (x >= lo[0]) & (x <= hi[0]) & (y >= lo[1]) & (y <= hi[1]) & (z >= lo[2]) &
               (z <= hi[2]);
    }
};

// A stretch of a line, origin + t * direction for t in [from, to], with the terms of the box
// tests worked out once.
struct RaySpan {
    Vec3 origin;
    Vec3 direction;
    double from = 0.0;
    double to = 0.0;
    // |direction|, a hair shortened: near * scale never exceeds a true distance along it.
    double scale = 0.0;

    // Single precision, eight lanes each (a four-wide node test reads the first four): the
    // origin as the sum of two floats (so that a box face minus the origin keeps its relative
    // precision), the inverse direction and the span. Per axis, where a four-wide node's boxes
    // keep the face met first and the face met last (twice that for eight lanes).
    alignas(32) float originHigh[3][8];
    alignas(32) float originLow[3][8];
    alignas(32) float inverse[3][8];
    alignas(32) float first[8];
    alignas(32) float last[8];
    int nearFace[3];
    int farFace[3];
    // 1 / scale, a hair enlarged.
    double inverseScale = 0.0;
    // Where the ray's search may stop: the largest |t|, rounded up, whose point is no farther
    // from the origin than `bound`. The product's rounding is far below the hair added.
    float limitOf(double bound) const
    {
        const double t = bound * inverseScale;
        return t < 3.0e38 ? static_cast<float>(t * (1.0 + 1e-6))
                          : std::numeric_limits<float>::infinity();
    }
    // False when the origin is too far out for the single-precision tests (the lanes above
    // are then left unset); the caller then searches another way.
    bool usable = true;

    RaySpan(Vec3 o, Vec3 d, double t0, double t1) : RaySpan(o, d, t0, t1, length(d)) {}
    // The same, with |d| as the caller has worked it out.
    RaySpan(Vec3 o, Vec3 d, double t0, double t1, double along);
};

}  // namespace kestrix
