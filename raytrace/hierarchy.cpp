#include "raytrace/hierarchy.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kestrix {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Room left around every box for the rounding of crossing points and of the box clipping.
constexpr double kPad = 0.01;

// The area test's rounding, as a share of the products of the lengths it multiplies: far
// above what the few roundings of each square root's argument can add up to.
constexpr double kRounding = 1e-6;

double surface(const Bounds& b)
{
    const double dx = b.hi[0] - b.lo[0];
    const double dy = b.hi[1] - b.lo[1];
    const double dz = b.hi[2] - b.lo[2];
    return dx * dy + dy * dz + dz * dx;
}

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

double areaTestReach(const Triangle& t, double reach)
{
    // The test passes when the three areas a point makes with the edges add up to at most the
    // triangle's area A + 0.01. For a point H at distance d from the triangle, with H' its foot
    // on the plane and h its height above it, the excess of the true areas over A is at least
    //  - in the plane: the outer edges' lengths times H's distances beyond them, at least
    //    kappa d' with d' the distance of H' from the triangle and kappa = e_min A / e_max^2
    //    (e_min sin(theta_min / 2), with sin(theta_min) >= 2 A / e_max^2);
    //  - off the plane: P h^2 / (2 (sqrt(M^2 + h^2) + M)), P the perimeter, M = e_max + d'.
    // One of d' and h is at least d / sqrt(2). The rounding of the computed areas is below
    // kRounding times the products of the lengths involved, at most (e_max + d)^2 for each of
    // the three areas and e_max^2 for A. The distances for which the least excess beats the
    // largest slack are ruled out, in stretches, from `reach` down.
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
        return kInfinity;
    }
    const double kappa = eMin * area / (eMax * eMax) * (1.0 - 1e-9);
    const double root2 = std::sqrt(2.0);

    auto slack = [&](double d) {
        const double r = eMax + d;
        return (0.01 + 3.0 * kRounding * r * r + kRounding * eMax * eMax + 1e-9) * (1.0 + 1e-9);
    };
    // The least excess for distances in [a, b].
    auto excess = [&](double a, double b) {
        const double u = a / root2;
        const double inPlane = kappa * u;
        const double m = eMax + b;
        const double offPlane = 0.5 * perimeter * u * u / (std::sqrt(m * m + b * b) + m);
        return std::min(inPlane, offPlane) * (1.0 - 1e-9);
    };

    constexpr double kStep = 1.25;
    constexpr double kSmallest = 1e-3;
    double b = reach * (1.0 + 1e-9) + 1.0;
    while (b > kSmallest) {
        const double a = b / kStep;
        if (!(excess(a, b) > slack(b))) {
            return b;
        }
        b = a;
    }
    return kSmallest;
}

Bounds acceptanceBounds(const Triangle& t)
{
    Bounds b = boxTestBounds(t);
    bool bounded = true;
    double reach2 = 0.0;
    for (int c = 0; c < 3; ++c) {
        bounded = bounded && std::isfinite(b.lo[c]) && std::isfinite(b.hi[c]);
        reach2 += (b.hi[c] - b.lo[c]) * (b.hi[c] - b.lo[c]);
    }
    // Every point of the box test's region lies within its diagonal of the triangle.
    const double reach = areaTestReach(t, bounded ? std::sqrt(reach2) : kInfinity);
    const Bounds corners = cornerBounds(t);
    for (int c = 0; c < 3; ++c) {
        if (std::isfinite(reach)) {
            b.lo[c] = std::max(b.lo[c], corners.lo[c] - reach);
            b.hi[c] = std::min(b.hi[c], corners.hi[c] + reach);
        }
        b.lo[c] -= kPad;
        b.hi[c] += kPad;
    }
    return b;
}

void TriangleHierarchy::build(const TriangleList& list, const std::vector<int16_t>& rendered)
{
    nodes_.clear();
    std::vector<PlacedTriangle> placed;
    int32_t order = 0;
    for (int16_t f : rendered) {
        const std::vector<Triangle>& triangles = list.figures[f].triangles;
        for (size_t i = 0; i < triangles.size(); ++i, ++order) {
            const Triangle& t = triangles[i];
            // A zero normal makes every ray parallel to the plane: never crossed.
            if (t.normal[0] == 0 && t.normal[1] == 0 && t.normal[2] == 0) {
                continue;
            }
            placed.push_back({t, f, static_cast<int32_t>(i), order});
        }
    }
    boxes_.resize(placed.size());
    corners_.resize(placed.size());
    for (size_t i = 0; i < placed.size(); ++i) {
        boxes_[i] = acceptanceBounds(placed[i].triangle);
        corners_[i] = cornerBounds(placed[i].triangle);
    }
    triangles_ = std::move(placed);
    if (triangles_.empty()) {
        return;
    }
    nodes_.reserve(2 * triangles_.size());
    nodes_.emplace_back();
    buildNode(0, 0, static_cast<int32_t>(triangles_.size()), 0);
    boxes_.clear();
    boxes_.shrink_to_fit();
    corners_.clear();
    corners_.shrink_to_fit();
}

int32_t TriangleHierarchy::buildNode(int32_t node, int32_t begin, int32_t end, int depth)
{
    Bounds bounds;
    Bounds centres;
    for (int32_t i = begin; i < end; ++i) {
        bounds.add(boxes_[static_cast<size_t>(i)]);
        const Bounds& c = corners_[static_cast<size_t>(i)];
        Bounds mid;
        for (int a = 0; a < 3; ++a) {
            mid.lo[a] = mid.hi[a] = 0.5 * (c.lo[a] + c.hi[a]);
        }
        centres.add(mid);
    }
    nodes_[static_cast<size_t>(node)].bounds = bounds;
    const int32_t count = end - begin;
    int axis = 0;
    for (int a = 1; a < 3; ++a) {
        if (centres.hi[a] - centres.lo[a] > centres.hi[axis] - centres.lo[axis]) {
            axis = a;
        }
    }
    const double extent = centres.hi[axis] - centres.lo[axis];
    if (count <= kLeafSize || depth >= kMaxDepth || !(extent > 0.0)) {
        nodes_[static_cast<size_t>(node)].first = begin;
        nodes_[static_cast<size_t>(node)].count = count;
        return node;
    }

    // Binned surface-area split over the corner boxes' centres.
    constexpr int kBins = 16;
    struct Bin {
        Bounds box;
        int32_t count = 0;
    };
    Bin bins[kBins];
    auto binOf = [&](int32_t i) {
        const Bounds& c = corners_[static_cast<size_t>(i)];
        const double centre = 0.5 * (c.lo[axis] + c.hi[axis]);
        const int b = static_cast<int>((centre - centres.lo[axis]) / extent * kBins);
        return std::clamp(b, 0, kBins - 1);
    };
    for (int32_t i = begin; i < end; ++i) {
        Bin& bin = bins[binOf(i)];
        bin.box.add(corners_[static_cast<size_t>(i)]);
        ++bin.count;
    }
    double rightCost[kBins] = {};
    Bounds right;
    int32_t rightCount = 0;
    for (int b = kBins - 1; b > 0; --b) {
        right.add(bins[b].box);
        rightCount += bins[b].count;
        rightCost[b] = rightCount == 0 ? 0.0 : surface(right) * rightCount;
    }
    Bounds left;
    int32_t leftCount = 0;
    int split = -1;
    double best = kInfinity;
    for (int b = 1; b < kBins; ++b) {
        left.add(bins[b - 1].box);
        leftCount += bins[b - 1].count;
        if (leftCount == 0 || leftCount == count) {
            continue;
        }
        const double cost = surface(left) * leftCount + rightCost[b];
        if (cost < best) {
            best = cost;
            split = b;
        }
    }

    int32_t middle = begin;
    std::vector<int32_t> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), begin);
    if (split > 0) {
        const auto mid = std::stable_partition(order.begin(), order.end(),
                                               [&](int32_t i) { return binOf(i) < split; });
        middle = begin + static_cast<int32_t>(mid - order.begin());
    } else {
        // All centres in one bin: halve by centre.
        const auto centreOf = [&](int32_t i) {
            const Bounds& c = corners_[static_cast<size_t>(i)];
            return c.lo[axis] + c.hi[axis];
        };
        std::nth_element(order.begin(), order.begin() + count / 2, order.end(),
                         [&](int32_t a, int32_t b) { return centreOf(a) < centreOf(b); });
        middle = begin + count / 2;
    }
    // Apply the permutation to the three arrays of this range.
    {
        std::vector<PlacedTriangle> t(static_cast<size_t>(count));
        std::vector<Bounds> bx(static_cast<size_t>(count));
        std::vector<Bounds> cr(static_cast<size_t>(count));
        for (int32_t k = 0; k < count; ++k) {
            const size_t from = static_cast<size_t>(order[static_cast<size_t>(k)]);
            t[static_cast<size_t>(k)] = triangles_[from];
            bx[static_cast<size_t>(k)] = boxes_[from];
            cr[static_cast<size_t>(k)] = corners_[from];
        }
        std::copy(t.begin(), t.end(), triangles_.begin() + begin);
        std::copy(bx.begin(), bx.end(), boxes_.begin() + begin);
        std::copy(cr.begin(), cr.end(), corners_.begin() + begin);
    }

    const int32_t children = static_cast<int32_t>(nodes_.size());
    nodes_.emplace_back();
    nodes_.emplace_back();
    nodes_[static_cast<size_t>(node)].first = children;
    nodes_[static_cast<size_t>(node)].count = 0;
    buildNode(children, begin, middle, depth + 1);
    buildNode(children + 1, middle, end, depth + 1);
    return node;
}

}  // namespace kestrix
