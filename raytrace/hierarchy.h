#pragma once

// A bounding-volume hierarchy over the triangles of one render, for the searches of the fast
// path. A triangle's box holds every crossing point its triangle test can accept: the region
// of the box test (whose box starts from minima 3000 and maxima -3000, so it reaches out to
// +-3000 from a triangle beyond that range, and which compares truncated, saturated
// coordinates), cut down to where the area test can pass, with room for the rounding of that
// test. A search that visits every triangle whose box meets its stretch of the ray therefore
// meets every triangle the walk over all of them would accept.
//
// The hierarchy has eight children per node where the processor has AVX2 (tested eight at a
// time) and four elsewhere (four at a time), chosen when it is built; their boxes are in single
// precision rounded outward. Boxes only cull, so a box that is a little too large changes no
// answer; the box test is made so that its rounding never loses a box the ray meets.

#include "raytrace/boxes.h"
#include "raytrace/intersect.h"
#include "raytrace/tessellate.h"
#include "raytrace/vec3.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace kestrix {

class WorkerPool;

// One triangle of the render with what its tests need and where it comes from; left unset
// when default-constructed.
struct PreparedTriangle {
    TriangleTerms terms;
    // Every crossing the triangle test can accept lies in this box: a point outside it is a
    // certain miss, found before the box and area tests.
    FloatBox accepts;
    int16_t face;
    int16_t figure;
    // Its index within the figure, and its place in the walk over all figures in order.
    int32_t index;
    int32_t order;
    // True when every point of `accepts` passes the box test.
    bool boxPassed;
};

// The planes and crossing boxes of up to four triangles of one leaf by lane, so that a ray
// crosses them all at once; left unset when default-constructed. A lane past the leaf's end
// has a zero normal, which no ray crosses, and an empty box.
struct alignas(64) LeafPlanes {
    double normal[3][4];
    double offset[4];
    float lo[3][4];
    float hi[3][4];
    // The triangle of lane 0; the others follow it.
    uint32_t first;
};

// An allocator whose containers leave new elements default-initialised (unset, for the types
// above) instead of zeroed: the hierarchy fills its large arrays side by side afterwards.
template <typename T>
struct UnsetAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UnsetAllocator<U>;
    };
    UnsetAllocator() = default;
    template <typename U>
    UnsetAllocator(const UnsetAllocator<U>&) noexcept
    {
    }
    template <typename U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

class TriangleHierarchy {
public:
    // Nodes of four lanes, of eight (which only a processor with AVX2 can search), or eight
    // where the processor has AVX2. Either gives every search the same answer.
    enum class NodeWidth { Chosen, Four, Eight };
    // True when this processor can search eight-wide nodes.
    static bool wideNodesRun();

    // Builds the hierarchy over every triangle of the rendered figures on up to `threads`
    // threads.
    void build(const TriangleList& list, const std::vector<int16_t>& rendered, int threads = 1,
               NodeWidth width = NodeWidth::Chosen);
    // The same on a pool the caller shares.
    void build(const TriangleList& list, const std::vector<int16_t>& rendered, WorkerPool& pool,
               NodeWidth width = NodeWidth::Chosen);

    size_t triangleCount() const { return triangles_.size(); }
    // The triangles, in the hierarchy's own order.
    const PreparedTriangle* triangleData() const { return triangles_.data(); }

    // Calls leaf(triangle, crossing) for every triangle whose box meets the span and whose
    // plane the span's line crosses inside the triangle's crossing box (the crossing point as
    // planeCrossing gives it), nearest stretches first; a true result ends the search. Boxes whose
    // nearest point on the span lies farther from the origin than `bound` (read afresh at every
    // step) are skipped. The span must be usable.
    template <bool kNearestFirst = true, typename Leaf>
    void search(const RaySpan& ray, const double& bound, Leaf&& leaf) const
    {
        if (wide_) {
            searchWide<kNearestFirst>(ray, bound, leaf);
        } else {
            walk<kWidth, kNearestFirst>(nodes_.data(), ray, bound, leaf);
        }
    }

    // True when the nodes are eight-wide (the processor has AVX2 and the build was free to
    // choose them).
    bool wide() const { return wide_; }

    // Lanes of a node.
    static constexpr int kWidth = 4;

    // The test of a node's four children at a time: with SSE2 where the build has it, else a
    // lane at a time; both give the same bits.

    // The share by which a box's stretch of the span is widened at both ends: far above the
    // relative rounding of the single-precision box test (a few units of 2^-24).
    static constexpr float kWiden = 1.0f / (1 << 20);

    // Lanes of a wide node.
    static constexpr int kWideWidth = 8;

    // W children: their boxes by face (0 low, 1 high), axis and lane, and their references
    // (a node, a leaf of triangles, or kEmpty with an empty box). On whole cache lines of their
    // own: two for four lanes, four for eight.
    template <int W>
    struct alignas(64) NodeOf {
        float box[2][3][W];
        uint32_t child[W];
    };
    using Node = NodeOf<kWidth>;
    using WideNode = NodeOf<kWideWidth>;

    // The lanes whose boxes the span meets nearer than |t| = limit, as bits; near[i] is a
    // lower bound of the smallest |t| of lane i's part of the span.
    static int childrenMet(const Node& n, const RaySpan& ray, float limit, float near[4])
    {
#if defined(__SSE2__)
        const float* faces = &n.box[0][0][0];
        __m128 t0 = _mm_load_ps(ray.first);
        __m128 t1 = _mm_load_ps(ray.last);
        for (int c = 0; c < 3; ++c) {
            const __m128 high = _mm_load_ps(ray.originHigh[c]);
            const __m128 low = _mm_load_ps(ray.originLow[c]);
            const __m128 inverse = _mm_load_ps(ray.inverse[c]);
            const __m128 nearFace = _mm_load_ps(faces + ray.nearFace[c]);
            const __m128 farFace = _mm_load_ps(faces + ray.farFace[c]);
            const __m128 tn = _mm_mul_ps(_mm_sub_ps(_mm_sub_ps(nearFace, high), low), inverse);
            const __m128 tf = _mm_mul_ps(_mm_sub_ps(_mm_sub_ps(farFace, high), low), inverse);
            // A NaN (a face through the origin of a ray parallel to it) leaves the bound as
            // it was: the max and min take their second operand then.
            t0 = _mm_max_ps(tn, t0);
            t1 = _mm_min_ps(tf, t1);
        }
        const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
        const __m128 widen = _mm_set1_ps(kWiden);
        const __m128 w0 = _mm_sub_ps(t0, _mm_mul_ps(_mm_and_ps(t0, magnitude), widen));
        const __m128 w1 = _mm_add_ps(t1, _mm_mul_ps(_mm_and_ps(t1, magnitude), widen));
        const __m128 zero = _mm_setzero_ps();
        const __m128 nearest = _mm_max_ps(_mm_max_ps(w0, _mm_sub_ps(zero, w1)), zero);
        _mm_store_ps(near, nearest);
        return _mm_movemask_ps(
            _mm_and_ps(_mm_cmple_ps(w0, w1), _mm_cmple_ps(nearest, _mm_set1_ps(limit))));
#else
        return childrenMetOneByOne(n, ray, limit, near);
#endif
    }

    // Eight children at a time with AVX2, lane for lane the bits of the four-wide test; only
    // where the processor has it.
    [[gnu::target("avx2")]] static int childrenMetWide(const WideNode& n, const RaySpan& ray,
                                                       float limit, float near[8])
    {
#if defined(__x86_64__) || defined(__i386__)
        const float* faces = &n.box[0][0][0];
        __m256 t0 = _mm256_load_ps(ray.first);
        __m256 t1 = _mm256_load_ps(ray.last);
        for (int c = 0; c < 3; ++c) {
            const __m256 high = _mm256_load_ps(ray.originHigh[c]);
            const __m256 low = _mm256_load_ps(ray.originLow[c]);
            const __m256 inverse = _mm256_load_ps(ray.inverse[c]);
            const __m256 nearFace = _mm256_load_ps(faces + 2 * ray.nearFace[c]);
            const __m256 farFace = _mm256_load_ps(faces + 2 * ray.farFace[c]);
            const __m256 tn =
                _mm256_mul_ps(_mm256_sub_ps(_mm256_sub_ps(nearFace, high), low), inverse);
            const __m256 tf =
                _mm256_mul_ps(_mm256_sub_ps(_mm256_sub_ps(farFace, high), low), inverse);
            t0 = _mm256_max_ps(tn, t0);
            t1 = _mm256_min_ps(tf, t1);
        }
        const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
        const __m256 widen = _mm256_set1_ps(kWiden);
        const __m256 w0 = _mm256_sub_ps(t0, _mm256_mul_ps(_mm256_and_ps(t0, magnitude), widen));
        const __m256 w1 = _mm256_add_ps(t1, _mm256_mul_ps(_mm256_and_ps(t1, magnitude), widen));
        const __m256 zero = _mm256_setzero_ps();
        const __m256 nearest = _mm256_max_ps(_mm256_max_ps(w0, _mm256_sub_ps(zero, w1)), zero);
        _mm256_store_ps(near, nearest);
        return _mm256_movemask_ps(
            _mm256_and_ps(_mm256_cmp_ps(w0, w1, _CMP_LE_OQ),
                          _mm256_cmp_ps(nearest, _mm256_set1_ps(limit), _CMP_LE_OQ)));
#else
        return childrenMetOneByOne(n, ray, limit, near);
#endif
    }

    // The same, a lane at a time: the build's choice where SSE2 is missing.
    template <int W>
    static int childrenMetOneByOne(const NodeOf<W>& n, const RaySpan& ray, float limit,
                                   float near[W])
    {
        const float* faces = &n.box[0][0][0];
        int hits = 0;
        // A face's lanes start at (3 face + axis) W.
        constexpr int scale = W / kWidth;
        for (int i = 0; i < W; ++i) {
            float t0 = ray.first[i];
            float t1 = ray.last[i];
            for (int c = 0; c < 3; ++c) {
                const float tn = ((faces[scale * ray.nearFace[c] + i] - ray.originHigh[c][i]) -
                                  ray.originLow[c][i]) *
                                 ray.inverse[c][i];
                const float tf = ((faces[scale * ray.farFace[c] + i] - ray.originHigh[c][i]) -
                                  ray.originLow[c][i]) *
                                 ray.inverse[c][i];
                t0 = tn > t0 ? tn : t0;
                t1 = tf < t1 ? tf : t1;
            }
            const float w0 = t0 - std::fabs(t0) * kWiden;
            const float w1 = t1 + std::fabs(t1) * kWiden;
            const float back = 0.0f - w1;
            const float away = w0 > back ? w0 : back;
            near[i] = away > 0.0f ? away : 0.0f;
            hits |= w0 <= w1 && near[i] <= limit ? 1 << i : 0;
        }
        return hits;
    }

    // The lanes of a leaf's group whose planes the span's line crosses inside their crossing
    // boxes, as bits, with the crossing points by axis and lane in `at`: the same bits, lane by
    // lane, as planeCrossing and FloatBox::contains give. With SSE2 where the build has it,
    // else a lane at a time.
    static int crossingsMet(const LeafPlanes& g, const RaySpan& ray, double at[3][4])
    {
#if defined(__SSE2__)
        const __m128d sign = _mm_set1_pd(-0.0);
        const __m128d flat = _mm_set1_pd(0.09);
        const __m128d step = _mm_set1_pd(0.1);
        const __m128d o[3] = {_mm_set1_pd(ray.origin.x), _mm_set1_pd(ray.origin.y),
                              _mm_set1_pd(ray.origin.z)};
        const __m128d d[3] = {_mm_set1_pd(ray.direction.x), _mm_set1_pd(ray.direction.y),
                              _mm_set1_pd(ray.direction.z)};
        __m128 single[3][2];
        int crossed = 0;
        for (int h = 0; h < 2; ++h) {
            const int l = 2 * h;
            const __m128d nx = _mm_load_pd(&g.normal[0][l]);
            const __m128d ny = _mm_load_pd(&g.normal[1][l]);
            const __m128d nz = _mm_load_pd(&g.normal[2][l]);
            // The direction's component along the normal, as dot() sums it; nearly parallel
            // directions clamped to a tenth of the side they lean to.
            __m128d den = _mm_add_pd(_mm_add_pd(_mm_mul_pd(nx, d[0]), _mm_mul_pd(ny, d[1])),
                                     _mm_mul_pd(nz, d[2]));
            const __m128d small = _mm_cmple_pd(_mm_andnot_pd(sign, den), flat);
            const __m128d clamped = _mm_or_pd(_mm_and_pd(sign, den), step);
            crossed |= (~_mm_movemask_pd(_mm_cmpeq_pd(den, _mm_setzero_pd())) & 3) << l;
            den = _mm_or_pd(_mm_and_pd(small, clamped), _mm_andnot_pd(small, den));
            const __m128d height =
                _mm_add_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(nx, o[0]), _mm_mul_pd(ny, o[1])),
                                      _mm_mul_pd(nz, o[2])),
                           _mm_load_pd(&g.offset[l]));
            const __m128d along = _mm_div_pd(_mm_xor_pd(height, sign), den);
            for (int c = 0; c < 3; ++c) {
                const __m128d p = _mm_add_pd(o[c], _mm_mul_pd(along, d[c]));
                _mm_store_pd(&at[c][l], p);
                single[c][h] = _mm_cvtpd_ps(p);
            }
        }
        __m128 inside = _mm_castsi128_ps(_mm_set1_epi32(-1));
        for (int c = 0; c < 3; ++c) {
            const __m128 p = _mm_movelh_ps(single[c][0], single[c][1]);
            inside = _mm_and_ps(inside, _mm_and_ps(_mm_cmpge_ps(p, _mm_load_ps(g.lo[c])),
                                                   _mm_cmple_ps(p, _mm_load_ps(g.hi[c]))));
        }
        return crossed & _mm_movemask_ps(inside);
#else
        return crossingsMetOneByOne(g, ray, at);
#endif
    }

    // The same with AVX2, all four lanes in one pass; only where the processor has it.
    [[gnu::target("avx2")]] static int crossingsMetWide(const LeafPlanes& g, const RaySpan& ray,
                                                        double at[3][4])
    {
#if defined(__x86_64__) || defined(__i386__)
        const __m256d sign = _mm256_set1_pd(-0.0);
        const __m256d o[3] = {_mm256_set1_pd(ray.origin.x), _mm256_set1_pd(ray.origin.y),
                              _mm256_set1_pd(ray.origin.z)};
        const __m256d d[3] = {_mm256_set1_pd(ray.direction.x), _mm256_set1_pd(ray.direction.y),
                              _mm256_set1_pd(ray.direction.z)};
        const __m256d nx = _mm256_load_pd(g.normal[0]);
        const __m256d ny = _mm256_load_pd(g.normal[1]);
        const __m256d nz = _mm256_load_pd(g.normal[2]);
        // As the SSE2 test works it out, the same operations in the same order.
        __m256d den = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(nx, d[0]), _mm256_mul_pd(ny, d[1])),
                                    _mm256_mul_pd(nz, d[2]));
        const __m256d small =
            _mm256_cmp_pd(_mm256_andnot_pd(sign, den), _mm256_set1_pd(0.09), _CMP_LE_OQ);
        const __m256d clamped = _mm256_or_pd(_mm256_and_pd(sign, den), _mm256_set1_pd(0.1));
        const int crossed =
            ~_mm256_movemask_pd(_mm256_cmp_pd(den, _mm256_setzero_pd(), _CMP_EQ_OQ)) & 15;
        den = _mm256_blendv_pd(den, clamped, small);
        const __m256d height = _mm256_add_pd(
            _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(nx, o[0]), _mm256_mul_pd(ny, o[1])),
                          _mm256_mul_pd(nz, o[2])),
            _mm256_load_pd(g.offset));
        const __m256d along = _mm256_div_pd(_mm256_xor_pd(height, sign), den);
        __m128 inside = _mm_castsi128_ps(_mm_set1_epi32(-1));
        for (int c = 0; c < 3; ++c) {
            const __m256d p = _mm256_add_pd(o[c], _mm256_mul_pd(along, d[c]));
            _mm256_storeu_pd(at[c], p);
            const __m128 single = _mm256_cvtpd_ps(p);
            inside = _mm_and_ps(inside, _mm_and_ps(_mm_cmpge_ps(single, _mm_load_ps(g.lo[c])),
                                                   _mm_cmple_ps(single, _mm_load_ps(g.hi[c]))));
        }
        return crossed & _mm_movemask_ps(inside);
#else
        return crossingsMetOneByOne(g, ray, at);
#endif
    }

    // The same, a lane at a time: the build's choice where SSE2 is missing.
    static int crossingsMetOneByOne(const LeafPlanes& g, const RaySpan& ray, double at[3][4])
    {
        struct Lane {
            const LeafPlanes& g;
            int i;
            Vec3 normal() const { return {g.normal[0][i], g.normal[1][i], g.normal[2][i]}; }
            double offset() const { return g.offset[i]; }
        };
        int met = 0;
        for (int i = 0; i < kWidth; ++i) {
            Vec3 p;
            if (!planeCrossing(Lane{g, i}, ray.origin, ray.direction, p)) {
                continue;
            }
            at[0][i] = p.x;
            at[1][i] = p.y;
            at[2][i] = p.z;
            FloatBox box;
            for (int c = 0; c < 3; ++c) {
                box.lo[c] = g.lo[c][i];
                box.hi[c] = g.hi[c][i];
            }
            met |= box.contains(p) ? 1 << i : 0;
        }
        return met;
    }

    // The search over nodes of W lanes.
    template <int W, bool kNearestFirst, typename Leaf>
    [[gnu::always_inline]] inline void walk(const NodeOf<W>* nodes, const RaySpan& ray,
                                            const double& bound, Leaf& leaf) const
    {
        struct Entry {
            uint32_t ref;
            float near;
        };
        Entry stack[(W - 1) * (kMaxDepth + kLeafLevels) + 8];
        int top = 0;
        if (root_ == kEmpty) {
            return;
        }
        // The bound as a largest |t|, rounded up; worked out again after every leaf.
        float limit = ray.limitOf(bound);
        uint32_t ref = root_;
        for (;;) {
            if ((ref & kLeafFlag) == 0) {
                // A node: on to its nearest child met, the others on the stack farthest
                // first.
                const NodeOf<W>& n = nodes[ref];
                alignas(32) float near[W];
                int hits = 0;
                if constexpr (W == kWideWidth) {
                    hits = childrenMetWide(n, ray, limit, near);
                } else {
                    hits = childrenMet(n, ray, limit, near);
                }
                if (hits != 0 && !kNearestFirst) {
                    int i = std::countr_zero(static_cast<unsigned>(hits));
                    hits &= hits - 1;
                    ref = n.child[i];
                    while (hits != 0) {
                        i = std::countr_zero(static_cast<unsigned>(hits));
                        hits &= hits - 1;
                        stack[top++] = {n.child[i], near[i]};
                    }
                    continue;
                }
                if (hits != 0) {
                    const int base = top;
                    int i = std::countr_zero(static_cast<unsigned>(hits));
                    hits &= hits - 1;
                    Entry nearest{n.child[i], near[i]};
                    while (hits != 0) {
                        i = std::countr_zero(static_cast<unsigned>(hits));
                        hits &= hits - 1;
                        Entry e{n.child[i], near[i]};
                        if (e.near < nearest.near) {
                            std::swap(e, nearest);
                        }
                        int at = top++;
                        while (at > base && stack[at - 1].near < e.near) {
                            stack[at] = stack[at - 1];
                            --at;
                        }
                        stack[at] = e;
                    }
                    ref = nearest.ref;
                    continue;
                }
            } else {
                // A leaf: its triangles four at a time.
                const LeafPlanes* g = planes_.data() + leafFirst(ref);
                const uint32_t count = leafCount(ref);
                for (uint32_t done = 0; done < count; done += kWidth, ++g) {
                    alignas(32) double at[3][kWidth];
                    int met = 0;
                    if constexpr (W == kWideWidth) {
                        met = crossingsMetWide(*g, ray, at);
                    } else {
                        met = crossingsMet(*g, ray, at);
                    }
                    for (int m = met; m != 0; m &= m - 1) {
                        const int i = std::countr_zero(static_cast<unsigned>(m));
                        if (leaf(triangles_[g->first + static_cast<uint32_t>(i)],
                                 Vec3{at[0][i], at[1][i], at[2][i]})) {
                            return;
                        }
                    }
                }
                limit = ray.limitOf(bound);
            }
            // The next stretch on the stack still nearer than the limit.
            do {
                if (top == 0) {
                    return;
                }
                --top;
            } while (stack[top].near > limit);
            ref = stack[top].ref;
        }
    }

    // The eight-wide search, compiled for AVX2 with everything it calls.
    template <bool kNearestFirst, typename Leaf>
    [[gnu::target("avx2"), gnu::flatten]] void searchWide(const RaySpan& ray, const double& bound,
                                                          Leaf& leaf) const
    {
        walk<kWideWidth, kNearestFirst>(wideNodes_.data(), ray, bound, leaf);
    }

private:
    template <int W>
    friend class HierarchyBuilder;

    static constexpr int kMaxDepth = 60;
    // Leaves of more triangles than a reference holds become nodes of their own, at most this
    // many levels of them.
    static constexpr int kLeafLevels = 16;
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
    static constexpr uint32_t kLeafFlag = 0x80000000u;
    static constexpr int kCountBits = 4;

    static uint32_t leafFirst(uint32_t ref)
    {
        return (ref & ~kLeafFlag) >> kCountBits;
    }
    static uint32_t leafCount(uint32_t ref)
    {
        return ref & ((1u << kCountBits) - 1);
    }

    uint32_t root_ = kEmpty;
    std::vector<Node, UnsetAllocator<Node>> nodes_;
    std::vector<WideNode, UnsetAllocator<WideNode>> wideNodes_;
    bool wide_ = false;
    std::vector<PreparedTriangle, UnsetAllocator<PreparedTriangle>> triangles_;
    // The leaves' triangles in groups of four; a leaf's reference names its first group.
    std::vector<LeafPlanes, UnsetAllocator<LeafPlanes>> planes_;
};

}  // namespace kestrix
