#pragma once

// A bounding-volume hierarchy over the triangles of one render, for the searches of the fast
// path. A triangle's box holds every crossing point its triangle test can accept: the region
// of the box test (whose box starts from minima 3000 and maxima -3000, so it reaches out to
// +-3000 from a triangle beyond that range, and which compares truncated, saturated
// coordinates), cut down to where the area test can pass, with room for the rounding of that
// test. A search that visits every triangle whose box meets its stretch of the ray therefore
// meets every triangle the walk over all of them would accept.

#include "raytrace/intersect.h"
#include "raytrace/tessellate.h"
#include "raytrace/vec3.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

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

// A box in single precision, every bound rounded outward from the double one.
struct FloatBox {
    float lo[3] = {};
    float hi[3] = {};

    FloatBox() = default;
    explicit FloatBox(const Bounds& b);
    // All six comparisons are made, for one branch on their result.
    bool contains(Vec3 p) const
    {
        return (p.x >= lo[0]) & (p.x <= hi[0]) & (p.y >= lo[1]) & (p.y <= hi[1]) & (p.z >= lo[2]) &
               (p.z <= hi[2]);
    }
};

// One triangle of the render with what its tests need and where it comes from.
struct PreparedTriangle {
    TriangleTerms terms;
    // Every crossing the triangle test can accept lies in this box: a point outside it is a
    // certain miss, found before the box and area tests.
    FloatBox accepts;
    int16_t face = 0;
    int16_t figure = 0;
    // Its index within the figure, and its place in the walk over all figures in order.
    int32_t index = 0;
    int32_t order = 0;
};

// A stretch of a line, origin + t * direction for t in [from, to].
struct RaySpan {
    Vec3 origin;
    Vec3 direction;
    double from = 0.0;
    double to = 0.0;
    double inverse[3] = {};
    bool flat[3] = {};
    // |direction|, a hair shortened: near * scale never exceeds a true distance along it.
    double scale = 0.0;

    RaySpan(Vec3 o, Vec3 d, double t0, double t1) : origin(o), direction(d), from(t0), to(t1)
    {
        const double components[3] = {d.x, d.y, d.z};
        for (int c = 0; c < 3; ++c) {
            flat[c] = components[c] == 0.0;
            inverse[c] = flat[c] ? 0.0 : 1.0 / components[c];
        }
        scale = length(d) * (1.0 - 1e-9);
    }
};

class TriangleHierarchy {
public:
    // Builds the hierarchy over every triangle of the rendered figures, the boxes on up to
    // `threads` threads.
    void build(const TriangleList& list, const std::vector<int16_t>& rendered, int threads = 1);

    size_t triangleCount() const { return triangles_.size(); }

    // Calls leaf(triangle) for every triangle whose box meets the span, nearest stretches
    // first; a true result ends the search. Boxes whose nearest point on the span lies farther
    // from the origin than `bound` (read afresh at every step) are skipped.
    template <typename Leaf>
    void search(const RaySpan& ray, const double& bound, Leaf&& leaf) const
    {
        struct Entry {
            int32_t node;
            double near;
        };
        Entry stack[kMaxDepth + 2];
        int top = 0;
        double t0 = 0.0;
        double t1 = 0.0;
        if (nodes_.empty() || !clip(nodes_[0].bounds, ray, t0, t1)) {
            return;
        }
        stack[top++] = {0, nearest(t0, t1)};
        while (top > 0) {
            const Entry e = stack[--top];
            if (e.near * ray.scale > bound) {
                continue;
            }
            const Node& n = nodes_[static_cast<size_t>(e.node)];
            if (n.count > 0) {
                for (int32_t i = n.first; i < n.first + n.count; ++i) {
                    if (leaf(triangles_[static_cast<size_t>(i)])) {
                        return;
                    }
                }
                continue;
            }
            double a0 = 0.0;
            double a1 = 0.0;
            double b0 = 0.0;
            double b1 = 0.0;
            const bool hitA = clip(nodes_[static_cast<size_t>(n.first)].bounds, ray, a0, a1);
            const bool hitB = clip(nodes_[static_cast<size_t>(n.first) + 1].bounds, ray, b0, b1);
            const double nearA = hitA ? nearest(a0, a1) : 0.0;
            const double nearB = hitB ? nearest(b0, b1) : 0.0;
            // The nearer child is searched first, so it goes on the stack last.
            if (hitA && hitB) {
                if (nearA <= nearB) {
                    stack[top++] = {n.first + 1, nearB};
                    stack[top++] = {n.first, nearA};
                } else {
                    stack[top++] = {n.first, nearA};
                    stack[top++] = {n.first + 1, nearB};
                }
            } else if (hitA) {
                stack[top++] = {n.first, nearA};
            } else if (hitB) {
                stack[top++] = {n.first + 1, nearB};
            }
        }
    }

private:
    static constexpr int kMaxDepth = 60;
    static constexpr int kLeafSize = 4;

    struct Node {
        Bounds bounds;
        // A leaf: triangles first ... first + count - 1. Otherwise count is 0 and the children
        // are nodes first and first + 1.
        int32_t first = 0;
        int32_t count = 0;
    };

    // The part [t0, t1] of the span inside the box; false when there is none.
    static bool clip(const Bounds& b, const RaySpan& ray, double& t0, double& t1)
    {
        t0 = ray.from;
        t1 = ray.to;
        const double o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
        for (int c = 0; c < 3; ++c) {
            if (ray.flat[c]) {
                if (o[c] < b.lo[c] || o[c] > b.hi[c]) {
                    return false;
                }
                continue;
            }
            double ta = (b.lo[c] - o[c]) * ray.inverse[c];
            double tb = (b.hi[c] - o[c]) * ray.inverse[c];
            if (ta > tb) {
                const double swap = ta;
                ta = tb;
                tb = swap;
            }
            t0 = ta > t0 ? ta : t0;
            t1 = tb < t1 ? tb : t1;
            if (!(t0 <= t1)) {
                return false;
            }
        }
        return true;
    }

    // The smallest |t| in [t0, t1].
    static double nearest(double t0, double t1)
    {
        if (t0 > 0.0) {
            return t0;
        }
        if (t1 < 0.0) {
            return -t1;
        }
        return 0.0;
    }

    // A range of triangles whose subtree is still to build, rooted at `node`.
    struct Subtree {
        int32_t node;
        int32_t begin;
        int32_t end;
        int depth;
    };
    // Fills node `node` of `nodes` for triangles begin ... end - 1 and builds below it; at
    // stopDepth the range is left to `subtrees` instead.
    void buildNode(std::vector<Node>& nodes, int32_t node, int32_t begin, int32_t end, int depth,
                   int stopDepth, std::vector<Subtree>* subtrees);

    std::vector<Node> nodes_;
    std::vector<PreparedTriangle> triangles_;
    std::vector<const Triangle*> sources_;
    // While building, per triangle: its acceptance box, the box of its corners and that box's
    // centre for the cost of a split; and the triangles' order, which the splits rearrange.
    struct Centre {
        double c[3] = {};
    };
    std::vector<Bounds> boxes_;
    std::vector<Bounds> corners_;
    std::vector<Centre> centres_;
    std::vector<int32_t> index_;
};

}  // namespace kestrix
