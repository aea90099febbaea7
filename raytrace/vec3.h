#pragma once

// Three doubles by axis (X, Y, Z) and the few operations the tracer needs. Every sum of three
// terms runs X, then Y, then Z, so that results round the same way wherever they are computed.

#include "model/figurestore.h"
#include "model/scene.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace kestrix {

struct Vec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    bool operator==(const Vec3&) const = default;
};

inline Vec3 operator+(Vec3 a, Vec3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator-(Vec3 a)
{
    return {-a.x, -a.y, -a.z};
}
inline Vec3 operator*(double s, Vec3 a)
{
    return {s * a.x, s * a.y, s * a.z};
}
inline Vec3 operator/(Vec3 a, double s)
{
    return {a.x / s, a.y / s, a.z / s};
}

inline double dot(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline double length(Vec3 a)
{
    return std::sqrt(dot(a, a));
}
inline Vec3 cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// a / |a|, component by component (a division, not a multiplication by the reciprocal).
inline Vec3 normalise(Vec3 a)
{
    return a / length(a);
}
inline double distance(Vec3 a, Vec3 b)
{
    return length(a - b);
}

inline Vec3 toVec3(ModelPoint p)
{
    return {static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z)};
}
inline Vec3 toVec3(const StoredDoubles& d)
{
    return {d.x, d.y, d.z};
}
inline Vec3 toVec3(const StoredTriple& t)
{
    return {static_cast<double>(t.x), static_cast<double>(t.y), static_cast<double>(t.z)};
}

inline bool isFinite(Vec3 a)
{
    return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z);
}

// A double stored into a 16-bit integer: truncated toward zero, saturated, NaN giving 0.
inline int16_t truncToInt16(double v)
{
    if (!(v == v)) {
        return 0;
    }
    if (v >= 32767.0) {
        return 32767;
    }
    if (v <= -32768.0) {
        return -32768;
    }
    return static_cast<int16_t>(v);
}

// The same for a 32-bit integer.
inline int32_t truncToInt32(double v)
{
    if (!(v == v)) {
        return 0;
    }
    if (v >= 2147483647.0) {
        return std::numeric_limits<int32_t>::max();
    }
    if (v <= -2147483648.0) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(v);
}

// Rounded half away from zero to a 16-bit integer, saturated, NaN giving 0.
inline int16_t roundToInt16(double v)
{
    if (!(v == v)) {
        return 0;
    }
    return truncToInt16(std::round(v));
}

}  // namespace kestrix
