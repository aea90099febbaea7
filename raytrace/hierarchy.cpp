#include "raytrace/hierarchy.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <system_error>
#include <thread>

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

FloatBox::FloatBox(const Bounds& b)
{
    for (int c = 0; c < 3; ++c) {
        lo[c] = roundedDown(b.lo[c]);
        hi[c] = roundedUp(b.hi[c]);
    }
}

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

void TriangleHierarchy::build(const TriangleList& list, const std::vector<int16_t>& rendered,
                              int threads)
{
    nodes_.clear();
    std::vector<PreparedTriangle> placed;
    sources_.clear();
    int32_t order = 0;
    for (int16_t f : rendered) {
        const std::vector<Triangle>& triangles = list.figures[f].triangles;
        for (size_t i = 0; i < triangles.size(); ++i, ++order) {
            const Triangle& t = triangles[i];
            // A zero normal makes every ray parallel to the plane: never crossed.
            if (t.normal[0] == 0 && t.normal[1] == 0 && t.normal[2] == 0) {
                continue;
            }
            PreparedTriangle p;
            p.face = t.face;
            p.figure = f;
            p.index = static_cast<int32_t>(i);
            p.order = order;
            placed.push_back(p);
            sources_.push_back(&t);
        }
    }
    const size_t count = placed.size();
    boxes_.resize(count);
    centres_.resize(count);
    corners_.resize(count);
    // The boxes, a share of the triangles on each thread.
    auto bound = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const Triangle& t = *sources_[i];
            boxes_[i] = acceptanceBounds(t);
            corners_[i] = cornerBounds(t);
            placed[i].terms = TriangleTerms(t);
            placed[i].accepts = FloatBox(boxes_[i]);
            for (int a = 0; a < 3; ++a) {
                centres_[i].c[a] = 0.5 * (corners_[i].lo[a] + corners_[i].hi[a]);
            }
        }
    };
    const size_t shares = std::clamp<size_t>(static_cast<size_t>(std::max(threads, 1)), 1,
                                             std::max<size_t>(count / 1024, 1));
    std::vector<std::thread> workers;
    for (size_t k = 1; k < shares; ++k) {
        try {
            workers.emplace_back(bound, count * k / shares, count * (k + 1) / shares);
        } catch (const std::system_error&) {
            bound(count * k / shares, count * (k + 1) / shares);
        }
    }
    bound(0, count / shares);
    for (std::thread& t : workers) {
        t.join();
    }

    index_.resize(count);
    std::iota(index_.begin(), index_.end(), 0);
    if (count != 0) {
        // The top levels here; below them each subtree on a thread of its own, then every
        // subtree's nodes after the top's, in the order of the subtrees.
        nodes_.reserve(2 * count);
        nodes_.emplace_back();
        int levels = 0;
        while ((1 << levels) < 2 * threads && threads > 1) {
            ++levels;
        }
        std::vector<Subtree> subtrees;
        buildNode(nodes_, 0, 0, static_cast<int32_t>(count), 0, threads > 1 ? levels : -1,
                  &subtrees);
        std::vector<std::vector<Node>> built(subtrees.size());
        auto buildSubtree = [&](size_t k) {
            built[k].reserve(2 * static_cast<size_t>(subtrees[k].end - subtrees[k].begin));
            built[k].emplace_back();
            buildNode(built[k], 0, subtrees[k].begin, subtrees[k].end, subtrees[k].depth, -1,
                      nullptr);
        };
        std::vector<std::thread> builders;
        for (size_t k = 1; k < subtrees.size(); ++k) {
            try {
                builders.emplace_back(buildSubtree, k);
            } catch (const std::system_error&) {
                buildSubtree(k);
            }
        }
        if (!subtrees.empty()) {
            buildSubtree(0);
        }
        for (std::thread& t : builders) {
            t.join();
        }
        for (size_t k = 0; k < subtrees.size(); ++k) {
            // Node i of the subtree, i >= 1, lands at base + i - 1; its root at the placeholder.
            const int32_t base = static_cast<int32_t>(nodes_.size());
            for (size_t i = 0; i < built[k].size(); ++i) {
                Node n = built[k][i];
                if (n.count == 0) {
                    n.first = base + n.first - 1;
                }
                if (i == 0) {
                    nodes_[static_cast<size_t>(subtrees[k].node)] = n;
                } else {
                    nodes_.push_back(n);
                }
            }
        }
    }
    // The triangles in leaf order.
    triangles_.clear();
    triangles_.reserve(count);
    for (int32_t i : index_) {
        triangles_.push_back(placed[static_cast<size_t>(i)]);
    }
    for (auto* v : {&boxes_, &corners_}) {
        v->clear();
        v->shrink_to_fit();
    }
    centres_.clear();
    centres_.shrink_to_fit();
    index_.clear();
    index_.shrink_to_fit();
    sources_.clear();
    sources_.shrink_to_fit();
}

void TriangleHierarchy::buildNode(std::vector<Node>& nodes, int32_t node, int32_t begin,
                                  int32_t end, int depth, int stopDepth,
                                  std::vector<Subtree>* subtrees)
{
    if (depth == stopDepth) {
        subtrees->push_back({node, begin, end, depth});
        return;
    }
    Bounds bounds;
    Bounds centres;
    for (int32_t k = begin; k < end; ++k) {
        const size_t i = static_cast<size_t>(index_[static_cast<size_t>(k)]);
        bounds.add(boxes_[i]);
        for (int a = 0; a < 3; ++a) {
            centres.lo[a] = std::min(centres.lo[a], centres_[i].c[a]);
            centres.hi[a] = std::max(centres.hi[a], centres_[i].c[a]);
        }
    }
    nodes[static_cast<size_t>(node)].bounds = bounds;
    const int32_t count = end - begin;
    int axis = 0;
    for (int a = 1; a < 3; ++a) {
        if (centres.hi[a] - centres.lo[a] > centres.hi[axis] - centres.lo[axis]) {
            axis = a;
        }
    }
    const double extent = centres.hi[axis] - centres.lo[axis];
    if (count <= kLeafSize || depth >= kMaxDepth || !(extent > 0.0)) {
        nodes[static_cast<size_t>(node)].first = begin;
        nodes[static_cast<size_t>(node)].count = count;
        return;
    }

    // Binned surface-area split over the corner boxes' centres.
    constexpr int kBins = 16;
    struct Bin {
        Bounds box;
        int32_t count = 0;
    };
    Bin bins[kBins];
    auto binOf = [&](int32_t i) {
        const double centre = centres_[static_cast<size_t>(i)].c[axis];
        const int b = static_cast<int>((centre - centres.lo[axis]) / extent * kBins);
        return std::clamp(b, 0, kBins - 1);
    };
    for (int32_t k = begin; k < end; ++k) {
        const int32_t i = index_[static_cast<size_t>(k)];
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

    const auto first = index_.begin() + begin;
    const auto last = index_.begin() + end;
    int32_t middle = begin + count / 2;
    if (split > 0) {
        middle =
            begin +
            static_cast<int32_t>(
                std::partition(first, last, [&](int32_t i) { return binOf(i) < split; }) - first);
    } else {
        // All centres in one bin: halve by centre.
        std::nth_element(first, first + count / 2, last, [&](int32_t a, int32_t b) {
            return centres_[static_cast<size_t>(a)].c[axis] <
                   centres_[static_cast<size_t>(b)].c[axis];
        });
    }

    const int32_t children = static_cast<int32_t>(nodes.size());
    nodes.emplace_back();
    nodes.emplace_back();
    nodes[static_cast<size_t>(node)].first = children;
    nodes[static_cast<size_t>(node)].count = 0;
    buildNode(nodes, children, begin, middle, depth + 1, stopDepth, subtrees);
    buildNode(nodes, children + 1, middle, end, depth + 1, stopDepth, subtrees);
}

}  // namespace kestrix
