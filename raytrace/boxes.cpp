#include "raytrace/boxes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KESTRIX_WIDE_BOUNDS 1
#endif

namespace kestrix {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Room left around every box for the rounding of crossing points and of the box clipping.
constexpr double kPad = 0.01;

// The area test's rounding, as a share of the products of the lengths it multiplies: far
// above what the few roundings of each square root's argument can add up to.
constexpr double kRounding = 1e-6;

// Room left around every single-precision box for the error of the box test's origin (the
// sum of two floats is within 2^-47 of it), for origins up to kFarthestOrigin.
constexpr double kFloatRoom = 1e-5;
constexpr double kFarthestOrigin = 1e9;
// Direction components beyond this would have no inverse in single precision.
constexpr double kLongestDirection = 1e30;

float toFloat(double v)
{
    if (v > std::numeric_limits<float>::max()) {
        return std::numeric_limits<float>::infinity();
    }
    if (v < -std::numeric_limits<float>::max()) {
        return -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(v);
}

// A float at or below v, and one at or above: v moved out by more than the conversion's
// rounding, which is below 2^-24 of it.
float roundedDown(double v)
{
    const double moved = v - std::fabs(v) * 0x1p-22;
    return moved > std::numeric_limits<float>::max() ? std::numeric_limits<float>::max()
                                                     : toFloat(moved);
}

float roundedUp(double v)
{
    const double moved = v + std::fabs(v) * 0x1p-22;
    return moved < -std::numeric_limits<float>::max() ? -std::numeric_limits<float>::max()
                                                      : toFloat(moved);
}

}  // namespace

FloatBox::FloatBox(const Bounds& b)
{
    for (int c = 0; c < 3; ++c) {
        lo[c] = roundedDown(b.lo[c] - kFloatRoom);
        hi[c] = roundedUp(b.hi[c] + kFloatRoom);
    }
}

RaySpan::RaySpan(Vec3 o, Vec3 d, double t0, double t1, double along)
    : origin(o),
      direction(d),
      from(t0),
      to(t1),
      scale(along * (1.0 - 1e-9)),
      inverseScale(1.0 / scale * (1.0 + 1e-12))
{
    usable = std::fabs(o.x) <= kFarthestOrigin && std::fabs(o.y) <= kFarthestOrigin &&
             std::fabs(o.z) <= kFarthestOrigin && std::fabs(d.x) <= kLongestDirection &&
             std::fabs(d.y) <= kLongestDirection && std::fabs(d.z) <= kLongestDirection &&
             std::isfinite(t0) && std::isfinite(t1);
    if (!usable) {
        return;
    }
    // Every value below is within single precision's range.
    const double oc[3] = {o.x, o.y, o.z};
    const double dc[3] = {d.x, d.y, d.z};
    for (int c = 0; c < 3; ++c) {
        const float high = static_cast<float>(oc[c]);
        const float rest = static_cast<float>(oc[c] - static_cast<double>(high));
        // A zero component gives an infinite inverse of its sign.
        const float inv = 1.0f / static_cast<float>(dc[c]);
        const int low = std::signbit(dc[c]) ? 1 : 0;
        nearFace[c] = (3 * low + c) * 4;
        farFace[c] = (3 * (1 - low) + c) * 4;
        for (int i = 0; i < 8; ++i) {
            originHigh[c][i] = high;
            originLow[c][i] = rest;
            inverse[c][i] = inv;
        }
    }
    // The widening of every box's stretch covers the rounding of the span's ends.
    const float t0f = toFloat(t0);
    const float t1f = toFloat(t1);
    for (int i = 0; i < 8; ++i) {
        first[i] = t0f;
        last[i] = t1f;
    }
}

namespace {

Bounds cornerBounds(const Triangle& t)
{
    Bounds b;
    for (int c = 0; c < 3; ++c) {
        for (int v = 0; v < 3; ++v) {
            b.lo[c] = std::min(b.lo[c], static_cast<double>(t.vertex[v][c]));
            b.hi[c] = std::max(b.hi[c], static_cast<double>(t.vertex[v][c]));
        }
    }
    return b;
}

}  // namespace

Bounds boxTestBounds(const Triangle& t)
{
    // The test passes when min - 1 <= trunc(h) <= max + 1, with the box starting from
    // minima 3000 and maxima -3000; trunc saturates at -32768 and 32767.
    Bounds b;
    for (int c = 0; c < 3; ++c) {
        int lo = 3000;
        int hi = -3000;
        for (int v = 0; v < 3; ++v) {
            lo = std::min<int>(lo, t.vertex[v][c]);
            hi = std::max<int>(hi, t.vertex[v][c]);
        }
        b.lo[c] = lo - 1 <= -32768 ? -kInfinity : lo - 2.0;
        b.hi[c] = hi + 1 >= 32767 ? kInfinity : hi + 2.0;
    }
    return b;
}

namespace {

// Where the area test can pass a point near the triangle: within `reach` of it, at most
// `reach` from it, with its foot on the plane at most `inPlane` from it and its height above
// the plane at most `offPlane`; every distance infinite when no bound can be given.
struct AreaTestRegion {
    double reach = kInfinity;
    double inPlane = kInfinity;
    double offPlane = kInfinity;
};

AreaTestRegion areaTestRegion(const Triangle& t, double reach)
{
    // The test passes when the three areas a point makes with the edges add up to at most the
    // triangle's area A + 0.01. For a point H at distance d from the triangle, with H' its foot
    // on the plane and h its height above it, the excess of the true areas over A is at least
    //  - in the plane: the outer edges' lengths times H's distances beyond them, at least
    //    kappa d' with d' the distance of H' from the triangle and kappa = e_min A / e_max^2
    //    (e_min sin(theta_min / 2), with sin(theta_min) >= 2 A / e_max^2);
    //  - off the plane: P h^2 / (2 (sqrt(M^2 + h^2) + M)), P the perimeter, M = e_max + d',
    //    which is at least P h^2 / (2 (2 M + h)).
    // One of d' and h is at least d / sqrt(2). The rounding of the computed areas is below
    // kRounding times the products of the lengths involved, at most (e_max + d)^2 for each of
    // the three areas and e_max^2 for A. Both least excesses grow with d, the largest slack
    // too: for the slack at a distance b, solving where each excess beats it gives a distance
    // a beyond which the test fails up to b. A few rounds, from `reach` down, settle a; with
    // the slack there, each bound alone limits d' and h.
    AreaTestRegion region;
    const Vec3 v0 = vertexOf(t, 0);
    const Vec3 v1 = vertexOf(t, 1);
    const Vec3 v2 = vertexOf(t, 2);
    const double e0 = length(v1 - v0);
    const double e1 = length(v2 - v1);
    const double e2 = length(v0 - v2);
    const double eMin = std::min({e0, e1, e2});
    const double eMax = std::max({e0, e1, e2});
    const double perimeter = e0 + e1 + e2;
    const double area = 0.5 * length(cross(v1 - v0, v2 - v0));
    if (!(area > 0.0) || !(eMin > 0.0) || !std::isfinite(reach)) {
        return region;
    }
    const double kappa = eMin * area / (eMax * eMax) * (1.0 - 1e-9);
    const double root2 = std::sqrt(2.0);
    constexpr double kMargin = 1.0 + 1e-6;

    auto slack = [&](double d) {
        const double r = eMax + d;
        return (0.01 + 3.0 * kRounding * r * r + kRounding * eMax * eMax + 1e-9) * (1.0 + 1e-9);
    };
    // The least height above the plane at which the off-plane excess, shaded by its
    // rounding, beats s with the foot at most `foot` from the triangle.
    auto above = [&](double s, double foot, double scale) {
        const double target = s / (1.0 - 1e-9);
        const double m = eMax + foot;
        // P h^2 > 2 s (2 m + h) with h = scale d.
        const double h =
            (target + std::sqrt(target * target + 4.0 * perimeter * target * m)) / perimeter;
        return h / scale * kMargin;
    };
    // The distance beyond which both least excesses beat s.
    auto beyond = [&](double s, double b) {
        const double inPlane = root2 * s / (1.0 - 1e-9) / kappa;
        return std::max(inPlane, above(s, b, 1.0 / root2)) * kMargin;
    };

    constexpr double kSmallest = 1e-3;
    double b = reach * (1.0 + 1e-9) + 1.0;
    for (int round = 0; round < 4; ++round) {
        const double a = beyond(slack(b), b);
        if (!(a < b)) {
            break;
        }
        b = a;
    }
    region.reach = std::max(b, kSmallest);
    const double s = slack(region.reach);
    region.inPlane = std::min(region.reach, s / (1.0 - 1e-9) / kappa * kMargin);
    region.offPlane = std::min(region.reach, above(s, region.inPlane, 1.0));
    return region;
}

}  // namespace

double areaTestReach(const Triangle& t, double reach)
{
    return areaTestRegion(t, reach).reach;
}

namespace {

// Where the area test can pass a point that also passes the box test: every point of the box
// test's region lies within its diagonal of the triangle.
AreaTestRegion acceptanceRegion(const Triangle& t, const Bounds& box)
{
    bool bounded = true;
    double reach2 = 0.0;
    for (int c = 0; c < 3; ++c) {
        bounded = bounded && std::isfinite(box.lo[c]) && std::isfinite(box.hi[c]);
        reach2 += (box.hi[c] - box.lo[c]) * (box.hi[c] - box.lo[c]);
    }
    return areaTestRegion(t, bounded ? std::sqrt(reach2) : kInfinity);
}

}  // namespace

double acceptanceReach(const Triangle& t)
{
    // An accepted point's foot on the plane lies within inPlane of the triangle, and the point
    // at most offPlane above it.
    const AreaTestRegion region = acceptanceRegion(t, boxTestBounds(t));
    if (!std::isfinite(region.reach))
        return kInfinity;
    return std::min(region.reach, region.inPlane + region.offPlane) * (1.0 + 1e-9) + kPad;
}

Bounds acceptanceBounds(const Triangle& t)
{
    Bounds b = boxTestBounds(t);
    // An accepted point is its foot on the plane, within inPlane of the triangle, plus at most
    // offPlane along the unit normal u: along axis c at most inPlane + offPlane |u_c| beyond
    // the corners.
    const AreaTestRegion region = acceptanceRegion(t, b);
    const Bounds corners = cornerBounds(t);
    const Vec3 u =
        normalise(cross(vertexOf(t, 1) - vertexOf(t, 0), vertexOf(t, 2) - vertexOf(t, 0)));
    const double along[3] = {std::fabs(u.x), std::fabs(u.y), std::fabs(u.z)};
    for (int c = 0; c < 3; ++c) {
        if (std::isfinite(region.reach)) {
            const double out = std::min(region.reach, region.inPlane + region.offPlane * along[c]);
            b.lo[c] = std::max(b.lo[c], corners.lo[c] - out);
            b.hi[c] = std::min(b.hi[c], corners.hi[c] + out);
        }
        b.lo[c] -= kPad;
        b.hi[c] += kPad;
    }
    return b;
}

#ifdef KESTRIX_WIDE_BOUNDS

namespace {

// Four lanes of doubles; every helper is inlined into the AVX2 function below.
#define KESTRIX_WIDE [[gnu::target("avx2"), gnu::always_inline]] inline

KESTRIX_WIDE __m256d all(double v)
{
    return _mm256_set1_pd(v);
}
KESTRIX_WIDE __m256d add(__m256d a, __m256d b)
{
    return _mm256_add_pd(a, b);
}
KESTRIX_WIDE __m256d sub(__m256d a, __m256d b)
{
    return _mm256_sub_pd(a, b);
}
KESTRIX_WIDE __m256d mul(__m256d a, __m256d b)
{
    return _mm256_mul_pd(a, b);
}
KESTRIX_WIDE __m256d div(__m256d a, __m256d b)
{
    return _mm256_div_pd(a, b);
}
KESTRIX_WIDE __m256d less(__m256d a, __m256d b)
{
    return _mm256_cmp_pd(a, b, _CMP_LT_OQ);
}
// std::min and std::max: the second only where it compares below (above) the first.
KESTRIX_WIDE __m256d lesser(__m256d a, __m256d b)
{
    return _mm256_blendv_pd(a, b, less(b, a));
}
KESTRIX_WIDE __m256d greater(__m256d a, __m256d b)
{
    return _mm256_blendv_pd(a, b, less(a, b));
}

struct WideVec {
    __m256d x, y, z;
};

KESTRIX_WIDE WideVec minus(const WideVec& a, const WideVec& b)
{
    return {sub(a.x, b.x), sub(a.y, b.y), sub(a.z, b.z)};
}
KESTRIX_WIDE __m256d lengthOf(const WideVec& a)
{
    return _mm256_sqrt_pd(add(add(mul(a.x, a.x), mul(a.y, a.y)), mul(a.z, a.z)));
}

// The terms of areaTestRegion that its rounds share.
struct WideRegion {
    __m256d eMax;
    __m256d perimeter;
    __m256d kappa;
};

constexpr double kShrink = 1.0 - 1e-9;
constexpr double kMargin = 1.0 + 1e-6;

KESTRIX_WIDE __m256d slackOf(const WideRegion& w, __m256d d)
{
    const __m256d r = add(w.eMax, d);
    const __m256d sum = add(add(add(all(0.01), mul(mul(all(3.0 * kRounding), r), r)),
                                mul(mul(all(kRounding), w.eMax), w.eMax)),
                            all(1e-9));
    return mul(sum, all(1.0 + 1e-9));
}

// The least height of areaTestRegion before its division by the scale and its margin.
KESTRIX_WIDE __m256d heightOf(const WideRegion& w, __m256d s, __m256d foot)
{
    const __m256d target = div(s, all(kShrink));
    const __m256d m = add(w.eMax, foot);
    const __m256d root =
        _mm256_sqrt_pd(add(mul(target, target), mul(mul(mul(all(4.0), w.perimeter), target), m)));
    return div(add(target, root), w.perimeter);
}

KESTRIX_WIDE __m256d beyondOf(const WideRegion& w, __m256d s, __m256d d, double root2)
{
    const __m256d inPlane = div(div(mul(all(root2), s), all(kShrink)), w.kappa);
    const __m256d above = mul(div(heightOf(w, s, d), all(1.0 / root2)), all(kMargin));
    return mul(greater(inPlane, above), all(kMargin));
}

#undef KESTRIX_WIDE

// acceptanceBounds of eight triangles, lane by lane the operations of areaTestRegion and of
// acceptanceBounds in their order (no contraction, every division and root correctly
// rounded), so that every bound is the same double. The two fours are worked side by side,
// as the rounds are long chains of divisions and roots.
[[gnu::target("avx2")]] void acceptanceBoundsWide(const Triangle* const (&t)[8], Bounds (&out)[8])
{
    constexpr int kHalves = 2;
    alignas(32) double corner[kHalves][3][3][4];
    alignas(32) double reach[kHalves][4];
    for (int i = 0; i < 8; ++i) {
        const int h = i / 4;
        const int lane = i % 4;
        out[i] = boxTestBounds(*t[i]);
        bool bounded = true;
        double reach2 = 0.0;
        for (int c = 0; c < 3; ++c) {
            const Bounds& box = out[i];
            bounded = bounded && std::isfinite(box.lo[c]) && std::isfinite(box.hi[c]);
            reach2 += (box.hi[c] - box.lo[c]) * (box.hi[c] - box.lo[c]);
            for (int v = 0; v < 3; ++v) {
                corner[h][v][c][lane] = static_cast<double>(t[i]->vertex[v][c]);
            }
        }
        reach[h][lane] = bounded ? std::sqrt(reach2) : kInfinity;
    }
    const double root2 = std::sqrt(2.0);
    WideRegion w[kHalves];
    WideVec n[kHalves];
    __m256d normal[kHalves];
    __m256d valid[kHalves];
    __m256d bound[kHalves];
    __m256d going[kHalves];
    for (int h = 0; h < kHalves; ++h) {
        WideVec v[3];
        for (int k = 0; k < 3; ++k) {
            v[k] = {_mm256_load_pd(corner[h][k][0]), _mm256_load_pd(corner[h][k][1]),
                    _mm256_load_pd(corner[h][k][2])};
        }
        const __m256d e0 = lengthOf(minus(v[1], v[0]));
        const __m256d e1 = lengthOf(minus(v[2], v[1]));
        const __m256d e2 = lengthOf(minus(v[0], v[2]));
        const __m256d eMin = lesser(lesser(e0, e1), e2);
        w[h].eMax = greater(greater(e0, e1), e2);
        w[h].perimeter = add(add(e0, e1), e2);
        const WideVec a = minus(v[1], v[0]);
        const WideVec b = minus(v[2], v[0]);
        n[h] = {sub(mul(a.y, b.z), mul(a.z, b.y)), sub(mul(a.z, b.x), mul(a.x, b.z)),
                sub(mul(a.x, b.y), mul(a.y, b.x))};
        normal[h] = lengthOf(n[h]);
        const __m256d area = mul(all(0.5), normal[h]);
        const __m256d zero = _mm256_setzero_pd();
        const __m256d reachV = _mm256_load_pd(reach[h]);
        valid[h] = _mm256_and_pd(_mm256_and_pd(less(zero, area), less(zero, eMin)),
                                 less(reachV, all(kInfinity)));
        w[h].kappa = mul(div(mul(eMin, area), mul(w[h].eMax, w[h].eMax)), all(kShrink));
        bound[h] = add(mul(reachV, all(1.0 + 1e-9)), all(1.0));
        going[h] = valid[h];
    }
    for (int round = 0; round < 4 && _mm256_movemask_pd(_mm256_or_pd(going[0], going[1])) != 0;
         ++round) {
        for (int h = 0; h < kHalves; ++h) {
            const __m256d next = beyondOf(w[h], slackOf(w[h], bound[h]), bound[h], root2);
            going[h] = _mm256_and_pd(going[h], less(next, bound[h]));
            bound[h] = _mm256_blendv_pd(bound[h], next, going[h]);
        }
    }
    alignas(32) double reaching[kHalves][3][4];
    for (int h = 0; h < kHalves; ++h) {
        const __m256d regionReach = greater(bound[h], all(1e-3));
        const __m256d s = slackOf(w[h], regionReach);
        const __m256d inPlane =
            lesser(regionReach, mul(div(div(s, all(kShrink)), w[h].kappa), all(kMargin)));
        const __m256d offPlane = lesser(regionReach, mul(heightOf(w[h], s, inPlane), all(kMargin)));
        const __m256d sign = all(-0.0);
        const __m256d along[3] = {_mm256_andnot_pd(sign, div(n[h].x, normal[h])),
                                  _mm256_andnot_pd(sign, div(n[h].y, normal[h])),
                                  _mm256_andnot_pd(sign, div(n[h].z, normal[h]))};
        for (int c = 0; c < 3; ++c) {
            _mm256_store_pd(reaching[h][c],
                            lesser(regionReach, add(inPlane, mul(offPlane, along[c]))));
        }
    }
    const int used = _mm256_movemask_pd(valid[0]) | _mm256_movemask_pd(valid[1]) << 4;
    for (int i = 0; i < 8; ++i) {
        const int h = i / 4;
        const int lane = i % 4;
        Bounds& box = out[i];
        for (int c = 0; c < 3; ++c) {
            if ((used >> i & 1) != 0) {
                const double outward = reaching[h][c][lane];
                const double* at[3] = {corner[h][0][c], corner[h][1][c], corner[h][2][c]};
                const double lo = std::min({at[0][lane], at[1][lane], at[2][lane]});
                const double hi = std::max({at[0][lane], at[1][lane], at[2][lane]});
                box.lo[c] = std::max(box.lo[c], lo - outward);
                box.hi[c] = std::min(box.hi[c], hi + outward);
            }
            box.lo[c] -= kPad;
            box.hi[c] += kPad;
        }
    }
}

}  // namespace

#endif

void acceptanceBounds(const Triangle* const (&t)[8], Bounds (&out)[8])
{
#ifdef KESTRIX_WIDE_BOUNDS
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide) {
        acceptanceBoundsWide(t, out);
        return;
    }
#endif
    for (int i = 0; i < 8; ++i) {
        out[i] = acceptanceBounds(*t[i]);
    }
}

}  // namespace kestrix
