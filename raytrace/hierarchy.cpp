#include "raytrace/hierarchy.h"

#include "raytrace/sidebyside.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>

namespace kestrix {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

}  // namespace

// Builds a binary hierarchy by binned surface-area splits, then folds it into nodes of four.
// Every range of triangles is a task: a large one is split once and its two parts become
// tasks, a small one is built down to its leaves; tasks run side by side on every thread.
template <int W>
class HierarchyBuilder {
public:
    using Node = TriangleHierarchy::NodeOf<W>;

    HierarchyBuilder(TriangleHierarchy& h, const TriangleList& list,
                     const std::vector<int16_t>& rendered, WorkerPool& pool)
        : h_(h), list_(list), rendered_(rendered), pool_(pool)
    {
    }

    void build();

private:
    static constexpr int kLeafSize = 4;
    static constexpr int kBins = 16;
    static constexpr int kMaxDepth = TriangleHierarchy::kMaxDepth;
    // Splits of larger ranges are chosen from about this many of their items.
    static constexpr int32_t kSample = 1 << 15;
    // Ranges split on every thread have more items than this.
    static constexpr int32_t kSharedSplit = 1 << 17;

    // What the split needs of one triangle, and where it is in the walk.
    struct Item {
        FloatBox accepts;
        int16_t cornerLo[3];
        int16_t cornerHi[3];
        int32_t walk;

        float centre(int c) const { return 0.5f * static_cast<float>(cornerLo[c] + cornerHi[c]); }
    };
    struct BinaryNode {
        FloatBox box;
        // A leaf: items first ... first + count - 1. Otherwise count is 0 and the children
        // are nodes first and first + 1, or, at the top, subtree `subtree` stands here.
        int32_t first = 0;
        int32_t count = 0;
        int32_t subtree = -1;
    };
    // A range built whole by one thread, and its nodes folded.
    struct Subtree {
        int32_t node = 0;
        std::vector<BinaryNode> nodes;
        std::vector<Node, UnsetAllocator<Node>> folded;
        uint32_t root = 0;
    };
    // A box of single-precision bounds grown item by item.
    struct Grower {
        float lo[3] = {std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::infinity()};
        float hi[3] = {-std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity()};
        void add(const float* l, const float* u)
        {
            for (int c = 0; c < 3; ++c) {
                lo[c] = std::min(lo[c], l[c]);
                hi[c] = std::max(hi[c], u[c]);
            }
        }
        void add(const Grower& g) { add(g.lo, g.hi); }
        double surface() const
        {
            const double dx = static_cast<double>(hi[0]) - lo[0];
            const double dy = static_cast<double>(hi[1]) - lo[1];
            const double dz = static_cast<double>(hi[2]) - lo[2];
            return dx * dy + dy * dz + dz * dx;
        }
    };
    // The box of a range's acceptance boxes and the box of their centres.
    struct Extent {
        Grower box;
        Grower centres;
        void add(const Item& item)
        {
            box.add(item.accepts.lo, item.accepts.hi);
            const float c[3] = {item.centre(0), item.centre(1), item.centre(2)};
            centres.add(c, c);
        }
    };
    struct Bin {
        Grower box;
        int32_t count = 0;
    };
    // A bin grown in the items' own 16-bit corners, six bounds at once; every corner is exact
    // in single precision, so the bin made of it at the end is the one grown in floats.
    struct CornerBin {
#if defined(__SSE2__)
        // Lanes 0 to 2 the least corners, 3 to 5 the greatest.
        __m128i low = _mm_set1_epi16(INT16_MAX);
        __m128i high = _mm_set1_epi16(INT16_MIN);
#else
        int16_t low[6] = {INT16_MAX, INT16_MAX, INT16_MAX, INT16_MAX, INT16_MAX, INT16_MAX};
        int16_t high[6] = {INT16_MIN, INT16_MIN, INT16_MIN, INT16_MIN, INT16_MIN, INT16_MIN};
#endif
        int32_t count = 0;

        void add(const Item& item)
        {
#if defined(__SSE2__)
            static_assert(offsetof(Item, cornerHi) == offsetof(Item, cornerLo) + 6 &&
                          offsetof(Item, cornerLo) + 16 <= sizeof(Item));
            const __m128i corners = _mm_loadu_si128(
                reinterpret_cast<const __m128i*>(static_cast<const void*>(item.cornerLo)));
            low = _mm_min_epi16(low, corners);
            high = _mm_max_epi16(high, corners);
#else
            for (int c = 0; c < 3; ++c) {
                low[c] = std::min(low[c], item.cornerLo[c]);
                high[3 + c] = std::max(high[3 + c], item.cornerHi[c]);
            }
#endif
            ++count;
        }
        void add(const CornerBin& other)
        {
#if defined(__SSE2__)
            low = _mm_min_epi16(low, other.low);
            high = _mm_max_epi16(high, other.high);
#else
            for (int c = 0; c < 6; ++c) {
                low[c] = std::min(low[c], other.low[c]);
                high[c] = std::max(high[c], other.high[c]);
            }
#endif
            count += other.count;
        }
        // The bin in floats; an empty one keeps the empty box.
        Bin bin() const
        {
            Bin b;
            if (count == 0) {
                return b;
            }
            int16_t least[8];
            int16_t greatest[8];
#if defined(__SSE2__)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(static_cast<void*>(least)), low);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(static_cast<void*>(greatest)), high);
#else
            std::copy(low, low + 6, least);
            std::copy(high, high + 6, greatest);
#endif
            for (int c = 0; c < 3; ++c) {
                b.box.lo[c] = least[c];
                b.box.hi[c] = greatest[3 + c];
            }
            b.count = count;
            return b;
        }
    };
    // A range of items still to split, under node `node`, with its extent.
    struct Range {
        int32_t node;
        int32_t begin;
        int32_t end;
        int depth;
        Extent extent;
    };
    struct Split {
        int axis = 0;
        int bin = -1;
        float low = 0.0f;
        float scale = 0.0f;
    };

    void makeItems();
    static int binOf(const Item& item, const Split& s)
    {
        const int b = static_cast<int>((item.centre(s.axis) - s.low) * s.scale);
        return std::clamp(b, 0, kBins - 1);
    }
    // Splits a range in two, true with the two parts in `parts`; false for a leaf. `shared`
    // bins and partitions it on every thread of the pool, with the same result.
    bool split(const Range& r, Range parts[2], bool shared = false);
    // The items of a range into the split's bins, a stretch of the sample per thread.
    void binShared(const Range& r, const Split& s, int32_t stride, CornerBin bins[kBins],
                   int32_t& sampled);
    // The range ordered as the serial partition orders it (the k-th item from the left that
    // belongs right swapped with the k-th from the right that belongs left), its stretches
    // looked at side by side; returns where the right part begins.
    int32_t partitionShared(const Range& r, const Split& s, Extent& lower, Extent& upper);
    // Splits the ranges far larger than a subtree one at a time on every thread; the ranges
    // left to the tasks are appended to `pending`.
    void splitTop(int32_t subtree, std::vector<Range>& pending);
    // Records the range in its node of `nodes`: a leaf, or a node whose children, the parts'
    // nodes, are appended.
    static void record(std::vector<BinaryNode>& nodes, const Range& r, bool leaf, Range parts[2]);
    // Splits a range on one thread, down to its leaves.
    void buildSerial(std::vector<BinaryNode>& nodes, const Range& r);
    void buildTasks(int32_t subtree, std::vector<Range> pending);
    void prepareTriangles();
    // The four-wide nodes into `out` of binary node `b` of `nodes` (a leaf or a node), as a
    // reference; the lanes where a subtree stands are noted in `later`.
    struct Later {
        uint32_t node;
        int lane;
        int32_t subtree;
    };
    using Folded = std::vector<Node, UnsetAllocator<Node>>;
    static uint32_t fold(const std::vector<BinaryNode>& nodes, int32_t b, Folded& out,
                         std::vector<Later>* later);
    static uint32_t leafReference(int32_t first, int32_t count, const FloatBox& box, Folded& out);
    // The top's nodes, then every subtree's after them.
    void gather();
    // The leaves' triangles in groups of four, the leaves' references naming them.
    void groupLeaves();
    uint32_t groupLeaf(uint32_t ref, size_t group);

    // The hierarchy's nodes of W lanes.
    Folded& nodes()
    {
        if constexpr (W == TriangleHierarchy::kWideWidth) {
            return h_.wideNodes_;
        } else {
            return h_.nodes_;
        }
    }

    TriangleHierarchy& h_;
    const TriangleList& list_;
    const std::vector<int16_t>& rendered_;
    WorkerPool& pool_;
    // Where each rendered figure's triangles start in the walk.
    std::vector<int32_t> walkStart_;
    std::vector<Item, UnsetAllocator<Item>> items_;
    Extent extent_;
    std::vector<BinaryNode> binary_;
    std::vector<Subtree> subtrees_;
    // The shared partition's scratch: which side each item goes to, and the places of the
    // items that change sides.
    std::vector<uint8_t, UnsetAllocator<uint8_t>> lowSide_;
    std::vector<int32_t, UnsetAllocator<int32_t>> leftMoves_;
    std::vector<int32_t, UnsetAllocator<int32_t>> rightMoves_;
};

template <int W>
void HierarchyBuilder<W>::makeItems()
{
    walkStart_.assign(1, 0);
    for (int16_t f : rendered_) {
        walkStart_.push_back(walkStart_.back() + list_.figures[f].count());
    }
    const size_t total = static_cast<size_t>(walkStart_.back());
    const size_t pieces = std::min<size_t>(static_cast<size_t>(pool_.threads()) * 4,
                                           std::max<size_t>(total / 512, 1));
    auto triangleAt = [&](size_t walk, size_t& figure) -> const Triangle& {
        while (static_cast<size_t>(walkStart_[figure + 1]) <= walk) {
            ++figure;
        }
        return list_.figures[rendered_[figure]]
            .triangles[walk - static_cast<size_t>(walkStart_[figure])];
    };
    // A zero normal makes every ray parallel to the plane: such a triangle is never crossed
    // and is left out. Counted first, then filled in walk order.
    auto crossable = [](const Triangle& t) {
        return t.normal[0] != 0 || t.normal[1] != 0 || t.normal[2] != 0;
    };
    std::vector<size_t> kept(pieces + 1, 0);
    pool_.run(pieces, [&](size_t k) {
        size_t figure = 0;
        size_t n = 0;
        for (size_t w = total * k / pieces; w < total * (k + 1) / pieces; ++w) {
            n += crossable(triangleAt(w, figure)) ? 1 : 0;
        }
        kept[k + 1] = n;
    });
    for (size_t k = 0; k < pieces; ++k) {
        kept[k + 1] += kept[k];
    }
    items_.resize(kept[pieces]);
    std::vector<Extent> extents(pieces);
    pool_.run(pieces, [&](size_t k) {
        size_t figure = 0;
        size_t at = kept[k];
        // The acceptance boxes eight at a time; a short last batch repeats its first.
        const Triangle* batch[8] = {};
        int32_t walks[8] = {};
        int waiting = 0;
        auto flush = [&] {
            for (int i = waiting; i < 8; ++i) {
                batch[i] = batch[0];
            }
            Bounds boxes[8];
            acceptanceBounds(batch, boxes);
            for (int i = 0; i < waiting; ++i) {
                const Triangle& t = *batch[i];
                Item& item = items_[at++];
                item.accepts = FloatBox(boxes[i]);
                for (int c = 0; c < 3; ++c) {
                    int lo = t.vertex[0][c];
                    int hi = lo;
                    for (int v = 1; v < 3; ++v) {
                        lo = std::min<int>(lo, t.vertex[v][c]);
                        hi = std::max<int>(hi, t.vertex[v][c]);
                    }
                    item.cornerLo[c] = static_cast<int16_t>(lo);
                    item.cornerHi[c] = static_cast<int16_t>(hi);
                }
                item.walk = walks[i];
                extents[k].add(item);
            }
            waiting = 0;
        };
        for (size_t w = total * k / pieces; w < total * (k + 1) / pieces; ++w) {
            const Triangle& t = triangleAt(w, figure);
            if (!crossable(t)) {
                continue;
            }
            batch[waiting] = &t;
            walks[waiting] = static_cast<int32_t>(w);
            if (++waiting == 8) {
                flush();
            }
        }
        if (waiting > 0) {
            flush();
        }
    });
    for (const Extent& e : extents) {
        extent_.box.add(e.box);
        extent_.centres.add(e.centres);
    }
}

template <int W>
void HierarchyBuilder<W>::binShared(const Range& r, const Split& s, int32_t stride,
                                    CornerBin bins[kBins], int32_t& sampled)
{
    const int32_t count = r.end - r.begin;
    sampled = (count + stride - 1) / stride;
    const size_t pieces = std::clamp<size_t>(static_cast<size_t>(sampled) / 4096, 1,
                                             static_cast<size_t>(pool_.threads()) * 2);
    std::vector<std::array<CornerBin, kBins>> partial(pieces);
    pool_.run(pieces, [&](size_t piece) {
        // Grown in the thread's own, as neighbouring pieces share cache lines.
        std::array<CornerBin, kBins> own;
        const int32_t from = static_cast<int32_t>(sampled * piece / pieces);
        const int32_t to = static_cast<int32_t>(sampled * (piece + 1) / pieces);
        for (int32_t i = from; i < to; ++i) {
            const Item& item = items_[static_cast<size_t>(r.begin + i * stride)];
            own[static_cast<size_t>(binOf(item, s))].add(item);
        }
        partial[piece] = own;
    });
    // Bounds and counts join exactly in any order.
    for (const std::array<CornerBin, kBins>& own : partial) {
        for (int b = 0; b < kBins; ++b) {
            bins[b].add(own[static_cast<size_t>(b)]);
        }
    }
}

template <int W>
int32_t HierarchyBuilder<W>::partitionShared(const Range& r, const Split& s, Extent& lower,
                                             Extent& upper)
{
    const int32_t count = r.end - r.begin;
    const size_t pieces = std::clamp<size_t>(static_cast<size_t>(count) / 8192, 1,
                                             static_cast<size_t>(pool_.threads()) * 2);
    auto from = [&](size_t piece) {
        return r.begin +
               static_cast<int32_t>(static_cast<int64_t>(count) * static_cast<int64_t>(piece) /
                                    static_cast<int64_t>(pieces));
    };
    lowSide_.resize(static_cast<size_t>(count));
    std::vector<Extent> lowers(pieces);
    std::vector<Extent> uppers(pieces);
    std::vector<int32_t> lows(pieces, 0);
    pool_.run(pieces, [&](size_t piece) {
        int32_t n = 0;
        Extent below;
        Extent above;
        for (int32_t k = from(piece); k < from(piece + 1); ++k) {
            const Item& item = items_[static_cast<size_t>(k)];
            const bool low = binOf(item, s) < s.bin;
            lowSide_[static_cast<size_t>(k - r.begin)] = low ? 1 : 0;
            (low ? below : above).add(item);
            n += low ? 1 : 0;
        }
        lowers[piece] = below;
        uppers[piece] = above;
        lows[piece] = n;
    });
    int32_t middle = r.begin;
    for (size_t piece = 0; piece < pieces; ++piece) {
        middle += lows[piece];
        lower.box.add(lowers[piece].box);
        lower.centres.add(lowers[piece].centres);
        upper.box.add(uppers[piece].box);
        upper.centres.add(uppers[piece].centres);
    }
    // Left of the middle the items that go right, counted from the left; right of it those
    // that go left, counted from the right.
    std::vector<int32_t> leftCount(pieces + 1, 0);
    std::vector<int32_t> rightCount(pieces + 1, 0);
    auto goesRight = [&](int32_t k) { return lowSide_[static_cast<size_t>(k - r.begin)] == 0; };
    pool_.run(pieces, [&](size_t piece) {
        int32_t left = 0;
        int32_t right = 0;
        for (int32_t k = from(piece); k < from(piece + 1); ++k) {
            if (k < middle) {
                left += goesRight(k) ? 1 : 0;
            } else {
                right += goesRight(k) ? 0 : 1;
            }
        }
        leftCount[piece + 1] = left;
        rightCount[piece] = right;
    });
    for (size_t piece = 0; piece < pieces; ++piece) {
        leftCount[piece + 1] += leftCount[piece];
    }
    for (size_t piece = pieces; piece-- > 0;) {
        rightCount[piece] += rightCount[piece + 1];
    }
    const size_t moves = static_cast<size_t>(leftCount[pieces]);
    leftMoves_.resize(moves);
    rightMoves_.resize(moves);
    pool_.run(pieces, [&](size_t piece) {
        size_t left = static_cast<size_t>(leftCount[piece]);
        size_t right = static_cast<size_t>(rightCount[piece + 1]);
        for (int32_t k = from(piece); k < from(piece + 1) && k < middle; ++k) {
            if (goesRight(k)) {
                leftMoves_[left++] = k;
            }
        }
        for (int32_t k = from(piece + 1) - 1; k >= from(piece) && k >= middle; --k) {
            if (!goesRight(k)) {
                rightMoves_[right++] = k;
            }
        }
    });
    const size_t swaps = std::clamp<size_t>(moves / 8192, 1, pieces);
    pool_.run(swaps, [&](size_t piece) {
        for (size_t m = moves * piece / swaps; m < moves * (piece + 1) / swaps; ++m) {
            std::swap(items_[static_cast<size_t>(leftMoves_[m])],
                      items_[static_cast<size_t>(rightMoves_[m])]);
        }
    });
    return middle;
}

template <int W>
bool HierarchyBuilder<W>::split(const Range& r, Range parts[2], bool shared)
{
    const int32_t count = r.end - r.begin;
    const Grower& centres = r.extent.centres;
    Split s;
    for (int a = 1; a < 3; ++a) {
        if (centres.hi[a] - centres.lo[a] > centres.hi[s.axis] - centres.lo[s.axis]) {
            s.axis = a;
        }
    }
    const float extent = centres.hi[s.axis] - centres.lo[s.axis];
    if (count <= kLeafSize || r.depth >= kMaxDepth || !(extent > 0.0f)) {
        return false;
    }
    s.low = centres.lo[s.axis];
    s.scale = static_cast<float>(kBins) / extent;

    // Binned surface-area cost over the corner boxes of the centres' bins; for a large range
    // over a regular sample of its items.
    const int32_t stride = std::max<int32_t>(1, count / kSample);
    int32_t sampled = 0;
    CornerBin corners[kBins];
    if (shared) {
        binShared(r, s, stride, corners, sampled);
    }
    for (int32_t k = shared ? r.end : r.begin; k < r.end; k += stride, ++sampled) {
        const Item& item = items_[static_cast<size_t>(k)];
        corners[binOf(item, s)].add(item);
    }
    Bin bins[kBins];
    for (int b = 0; b < kBins; ++b) {
        bins[b] = corners[b].bin();
    }
    double rightCost[kBins] = {};
    Grower right;
    int32_t rightCount = 0;
    for (int b = kBins - 1; b > 0; --b) {
        right.add(bins[b].box);
        rightCount += bins[b].count;
        rightCost[b] = rightCount == 0 ? 0.0 : right.surface() * rightCount;
    }
    Grower left;
    int32_t leftCount = 0;
    double best = kInfinity;
    for (int b = 1; b < kBins; ++b) {
        left.add(bins[b - 1].box);
        leftCount += bins[b - 1].count;
        if (leftCount == 0 || leftCount == sampled) {
            continue;
        }
        const double cost = left.surface() * leftCount + rightCost[b];
        if (cost < best) {
            best = cost;
            s.bin = b;
        }
    }

    const auto first = items_.begin() + r.begin;
    const auto last = items_.begin() + r.end;
    int32_t middle = r.begin + count / 2;
    Extent lower;
    Extent upper;
    if (s.bin < 0) {
        // All centres in one bin: halve by centre.
        std::nth_element(first, first + count / 2, last, [&](const Item& a, const Item& b) {
            return a.centre(s.axis) < b.centre(s.axis);
        });
        for (int32_t k = r.begin; k < r.end; ++k) {
            (k < middle ? lower : upper).add(items_[static_cast<size_t>(k)]);
        }
    } else if (shared) {
        middle = partitionShared(r, s, lower, upper);
    } else {
        // Left of the split bin first, the parts' extents grown on the way.
        int32_t i = r.begin;
        int32_t j = r.end - 1;
        for (;;) {
            while (i <= j && binOf(items_[static_cast<size_t>(i)], s) < s.bin) {
                lower.add(items_[static_cast<size_t>(i++)]);
            }
            while (i <= j && binOf(items_[static_cast<size_t>(j)], s) >= s.bin) {
                upper.add(items_[static_cast<size_t>(j--)]);
            }
            if (i >= j) {
                break;
            }
            std::swap(items_[static_cast<size_t>(i)], items_[static_cast<size_t>(j)]);
        }
        middle = i;
    }
    parts[0] = {0, r.begin, middle, r.depth + 1, lower};
    parts[1] = {0, middle, r.end, r.depth + 1, upper};
    return true;
}

template <int W>
void HierarchyBuilder<W>::record(std::vector<BinaryNode>& nodes, const Range& r, bool leaf,
                                 Range parts[2])
{
    BinaryNode n;
    for (int c = 0; c < 3; ++c) {
        n.box.lo[c] = r.extent.box.lo[c];
        n.box.hi[c] = r.extent.box.hi[c];
    }
    if (leaf) {
        n.first = r.begin;
        n.count = r.end - r.begin;
    } else {
        n.first = static_cast<int32_t>(nodes.size());
        nodes.emplace_back();
        nodes.emplace_back();
        parts[0].node = n.first;
        parts[1].node = n.first + 1;
    }
    nodes[static_cast<size_t>(r.node)] = n;
}

template <int W>
void HierarchyBuilder<W>::buildSerial(std::vector<BinaryNode>& nodes, const Range& r)
{
    Range parts[2];
    const bool leaf = !split(r, parts);
    record(nodes, r, leaf, parts);
    if (!leaf) {
        buildSerial(nodes, parts[0]);
        buildSerial(nodes, parts[1]);
    }
}

template <int W>
void HierarchyBuilder<W>::splitTop(int32_t subtree, std::vector<Range>& pending)
{
    // Worth it while a range is larger than a quarter of the items and far larger than what
    // waking the threads for each of a split's passes costs.
    const int32_t count = static_cast<int32_t>(items_.size());
    const int32_t large = std::max({subtree, count / 4, kSharedSplit});
    std::vector<Range> top{{0, 0, count, 0, extent_}};
    if (pool_.threads() == 1) {
        pending = std::move(top);
        return;
    }
    while (!top.empty()) {
        const Range r = top.back();
        top.pop_back();
        if (r.end - r.begin <= large) {
            pending.push_back(r);
            continue;
        }
        Range parts[2];
        const bool leaf = !split(r, parts, true);
        record(binary_, r, leaf, parts);
        if (!leaf) {
            top.push_back(parts[0]);
            top.push_back(parts[1]);
        }
    }
    std::vector<uint8_t, UnsetAllocator<uint8_t>>().swap(lowSide_);
    std::vector<int32_t, UnsetAllocator<int32_t>>().swap(leftMoves_);
    std::vector<int32_t, UnsetAllocator<int32_t>>().swap(rightMoves_);
}

template <int W>
void HierarchyBuilder<W>::buildTasks(int32_t subtree, std::vector<Range> pending)
{
    // The ranges still to do; a range of at most `subtree` items is built and folded whole by
    // one thread, as a subtree of its own.
    std::mutex mutex;
    std::condition_variable ready;
    std::vector<std::unique_ptr<Subtree>> built;
    int working = 0;
    bool failed = false;
    std::exception_ptr failure;
    pool_.run(static_cast<size_t>(pool_.threads()), [&](size_t) {
        for (;;) {
            Range r;
            {
                std::unique_lock<std::mutex> lock(mutex);
                ready.wait(lock, [&] { return failed || !pending.empty() || working == 0; });
                if (failed || pending.empty()) {
                    return;
                }
                r = pending.back();
                pending.pop_back();
                ++working;
            }
            try {
                if (r.end - r.begin <= subtree) {
                    auto tree = std::make_unique<Subtree>();
                    tree->node = r.node;
                    tree->nodes.reserve(static_cast<size_t>(r.end - r.begin));
                    tree->nodes.emplace_back();
                    Range root = r;
                    root.node = 0;
                    buildSerial(tree->nodes, root);
                    tree->folded.reserve(tree->nodes.size() / 2 + 1);
                    tree->root = fold(tree->nodes, 0, tree->folded, nullptr);
                    std::vector<BinaryNode>().swap(tree->nodes);
                    const std::lock_guard<std::mutex> lock(mutex);
                    BinaryNode& top = binary_[static_cast<size_t>(r.node)];
                    for (int c = 0; c < 3; ++c) {
                        top.box.lo[c] = r.extent.box.lo[c];
                        top.box.hi[c] = r.extent.box.hi[c];
                    }
                    top.subtree = static_cast<int32_t>(built.size());
                    built.push_back(std::move(tree));
                } else {
                    Range parts[2];
                    const bool leaf = !split(r, parts);
                    const std::lock_guard<std::mutex> lock(mutex);
                    record(binary_, r, leaf, parts);
                    if (!leaf) {
                        pending.push_back(parts[0]);
                        pending.push_back(parts[1]);
                    }
                }
            } catch (...) {
                const std::lock_guard<std::mutex> lock(mutex);
                failed = true;
                failure = std::current_exception();
            }
            {
                const std::lock_guard<std::mutex> lock(mutex);
                --working;
            }
            ready.notify_all();
        }
    });
    if (failure) {
        std::rethrow_exception(failure);
    }
    subtrees_.resize(built.size());
    for (size_t k = 0; k < built.size(); ++k) {
        subtrees_[k] = std::move(*built[k]);
    }
}

template <int W>
void HierarchyBuilder<W>::prepareTriangles()
{
    auto& out = h_.triangles_;
    out.resize(items_.size());
    const size_t pieces = static_cast<size_t>(pool_.threads()) * 4;
    pool_.run(pieces, [&](size_t piece) {
        const size_t end = items_.size() * (piece + 1) / pieces;
        for (size_t k = items_.size() * piece / pieces; k < end; ++k) {
            const Item& item = items_[k];
            const size_t at = static_cast<size_t>(
                std::upper_bound(walkStart_.begin(), walkStart_.end(), item.walk) -
                walkStart_.begin() - 1);
            const int16_t f = rendered_[at];
            const int32_t index = item.walk - walkStart_[at];
            const Triangle& t = list_.figures[f].triangles[static_cast<size_t>(index)];
            PreparedTriangle& p = out[k];
            p.terms = TriangleTerms(t);
            p.accepts = item.accepts;
            p.face = t.face;
            p.figure = f;
            p.index = index;
            p.order = item.walk;
            // The box test passes every point whose coordinates lie between its integer
            // bounds.
            p.boxPassed = true;
            for (int c = 0; c < 3; ++c) {
                p.boxPassed = p.boxPassed && p.accepts.lo[c] >= p.terms.boxLo(c) - 1 &&
                              p.accepts.hi[c] <= p.terms.boxHi(c) + 1;
            }
        }
    });
}

namespace {

// An empty lane's box, which no span meets.
FloatBox emptyBox()
{
    FloatBox box;
    for (int c = 0; c < 3; ++c) {
        box.lo[c] = std::numeric_limits<float>::infinity();
        box.hi[c] = -std::numeric_limits<float>::infinity();
    }
    return box;
}

}  // namespace

template <int W>
uint32_t HierarchyBuilder<W>::leafReference(int32_t first, int32_t count, const FloatBox& box,
                                            Folded& out)
{
    // More triangles than a reference holds make a node of up to four smaller leaves; a
    // range of 2^27 triangles needs 12 levels of them.
    constexpr int32_t kMost = (1 << TriangleHierarchy::kCountBits) - 1;
    if (count <= kMost) {
        return TriangleHierarchy::kLeafFlag |
               static_cast<uint32_t>(first) << TriangleHierarchy::kCountBits |
               static_cast<uint32_t>(count);
    }
    const uint32_t at = static_cast<uint32_t>(out.size());
    out.emplace_back();
    const int32_t parts = std::min<int32_t>(W, (count + kMost - 1) / kMost);
    for (int i = 0; i < W; ++i) {
        uint32_t ref = TriangleHierarchy::kEmpty;
        FloatBox b = emptyBox();
        if (i < parts) {
            const int32_t from = first + count * i / parts;
            const int32_t to = first + count * (i + 1) / parts;
            ref = leafReference(from, to - from, box, out);
            b = box;
        }
        Node& n = out[at];
        n.child[i] = ref;
        for (int c = 0; c < 3; ++c) {
            n.box[0][c][i] = b.lo[c];
            n.box[1][c][i] = b.hi[c];
        }
    }
    return at;
}

template <int W>
uint32_t HierarchyBuilder<W>::fold(const std::vector<BinaryNode>& nodes, int32_t b, Folded& out,
                                   std::vector<Later>* later)
{
    const BinaryNode& node = nodes[static_cast<size_t>(b)];
    if (node.count > 0) {
        return leafReference(node.first, node.count, node.box, out);
    }
    // The two children, then, while there is room, the inner child of largest surface
    // replaced by its own two; a subtree's root stays whole.
    int32_t kids[W] = {node.first, node.first + 1};
    int count = 2;
    while (count < W) {
        int widest = -1;
        double surface = -1.0;
        for (int i = 0; i < count; ++i) {
            const BinaryNode& k = nodes[static_cast<size_t>(kids[i])];
            if (k.count > 0 || k.subtree >= 0) {
                continue;
            }
            Grower g;
            g.add(k.box.lo, k.box.hi);
            const double area = g.surface();
            if (widest < 0 || area > surface) {
                surface = area;
                widest = i;
            }
        }
        if (widest < 0) {
            break;
        }
        const int32_t inner = nodes[static_cast<size_t>(kids[widest])].first;
        kids[widest] = inner;
        kids[count++] = inner + 1;
    }
    const uint32_t at = static_cast<uint32_t>(out.size());
    out.emplace_back();
    for (int i = 0; i < W; ++i) {
        uint32_t ref = TriangleHierarchy::kEmpty;
        FloatBox box = emptyBox();
        if (i < count) {
            const BinaryNode& k = nodes[static_cast<size_t>(kids[i])];
            box = k.box;
            if (k.subtree >= 0) {
                later->push_back({at, i, k.subtree});
            } else {
                ref = fold(nodes, kids[i], out, later);
            }
        }
        Node& n = out[at];
        n.child[i] = ref;
        for (int c = 0; c < 3; ++c) {
            n.box[0][c][i] = box.lo[c];
            n.box[1][c][i] = box.hi[c];
        }
    }
    return at;
}

template <int W>
void HierarchyBuilder<W>::gather()
{
    // The top folded first, then each subtree's nodes at its base, side by side.
    Folded& all = nodes();
    std::vector<Later> later;
    const BinaryNode& top = binary_[0];
    const bool whole = top.subtree >= 0;
    if (!whole) {
        h_.root_ = fold(binary_, 0, all, &later);
    }
    std::vector<size_t> base(subtrees_.size() + 1, all.size());
    for (size_t k = 0; k < subtrees_.size(); ++k) {
        base[k + 1] = base[k] + subtrees_[k].folded.size();
    }
    all.resize(base.back());
    auto moved = [&](uint32_t ref, size_t k) {
        return ref == TriangleHierarchy::kEmpty || (ref & TriangleHierarchy::kLeafFlag) != 0
                   ? ref
                   : ref + static_cast<uint32_t>(base[k]);
    };
    pool_.run(subtrees_.size(), [&](size_t k) {
        const Folded& nodes = subtrees_[k].folded;
        for (size_t i = 0; i < nodes.size(); ++i) {
            Node n = nodes[i];
            for (uint32_t& child : n.child) {
                child = moved(child, k);
            }
            all[base[k] + i] = n;
        }
    });
    for (const Later& l : later) {
        const size_t k = static_cast<size_t>(l.subtree);
        all[l.node].child[l.lane] = moved(subtrees_[k].root, k);
    }
    if (whole) {
        h_.root_ = moved(subtrees_[static_cast<size_t>(top.subtree)].root,
                         static_cast<size_t>(top.subtree));
    }
}

template <int W>
void HierarchyBuilder<W>::build()
{
    makeItems();
    const int32_t count = static_cast<int32_t>(items_.size());
    if (count == 0) {
        return;
    }
    binary_.emplace_back();
    // Subtrees of at most a share of the items, enough of them to keep every thread busy.
    const int32_t subtree = std::max<int32_t>(2048, count / (8 * pool_.threads()));
    std::vector<Range> pending;
    splitTop(subtree, pending);
    buildTasks(subtree, std::move(pending));
    prepareTriangles();
    std::vector<Item, UnsetAllocator<Item>>().swap(items_);
    gather();
    std::vector<BinaryNode>().swap(binary_);
    std::vector<Subtree>().swap(subtrees_);
    groupLeaves();
}

template <int W>
uint32_t HierarchyBuilder<W>::groupLeaf(uint32_t ref, size_t group)
{
    const uint32_t first = TriangleHierarchy::leafFirst(ref);
    const uint32_t count = TriangleHierarchy::leafCount(ref);
    for (uint32_t done = 0; done < count; done += TriangleHierarchy::kWidth, ++group) {
        LeafPlanes& g = h_.planes_[group];
        g.first = first + done;
        for (uint32_t i = 0; i < TriangleHierarchy::kWidth; ++i) {
            const bool used = done + i < count;
            const PreparedTriangle* p = used ? &h_.triangles_[first + done + i] : nullptr;
            for (int c = 0; c < 3; ++c) {
                g.normal[c][i] = used ? p->terms.normalTerm[c] : 0.0;
                g.lo[c][i] = used ? p->accepts.lo[c] : std::numeric_limits<float>::infinity();
                g.hi[c][i] = used ? p->accepts.hi[c] : -std::numeric_limits<float>::infinity();
            }
            g.offset[i] = used ? p->terms.offsetTerm : 0.0;
        }
    }
    return TriangleHierarchy::kLeafFlag |
           static_cast<uint32_t>(group - (count + TriangleHierarchy::kWidth - 1) /
                                             TriangleHierarchy::kWidth)
               << TriangleHierarchy::kCountBits |
           count;
}

template <int W>
void HierarchyBuilder<W>::groupLeaves()
{
    auto& nodes = this->nodes();
    auto isLeaf = [](uint32_t ref) {
        return ref != TriangleHierarchy::kEmpty && (ref & TriangleHierarchy::kLeafFlag) != 0;
    };
    auto groupsOf = [](uint32_t ref) {
        return (TriangleHierarchy::leafCount(ref) + TriangleHierarchy::kWidth - 1) /
               TriangleHierarchy::kWidth;
    };
    if (isLeaf(h_.root_)) {
        h_.planes_.resize(groupsOf(h_.root_));
        h_.root_ = groupLeaf(h_.root_, 0);
        return;
    }
    // The groups numbered in node order: counted by stretches of nodes side by side, then
    // filled.
    const size_t pieces = std::max<size_t>(
        1, std::min<size_t>(static_cast<size_t>(pool_.threads()) * 4, nodes.size() / 64));
    std::vector<size_t> base(pieces + 1, 0);
    pool_.run(pieces, [&](size_t piece) {
        size_t groups = 0;
        for (size_t k = nodes.size() * piece / pieces; k < nodes.size() * (piece + 1) / pieces;
             ++k) {
            for (uint32_t child : nodes[k].child) {
                groups += isLeaf(child) ? groupsOf(child) : 0;
            }
        }
        base[piece + 1] = groups;
    });
    for (size_t k = 0; k < pieces; ++k) {
        base[k + 1] += base[k];
    }
    h_.planes_.resize(base[pieces]);
    pool_.run(pieces, [&](size_t piece) {
        size_t group = base[piece];
        for (size_t k = nodes.size() * piece / pieces; k < nodes.size() * (piece + 1) / pieces;
             ++k) {
            for (uint32_t& child : nodes[k].child) {
                if (isLeaf(child)) {
                    const size_t groups = groupsOf(child);
                    child = groupLeaf(child, group);
                    group += groups;
                }
            }
        }
    });
}

bool TriangleHierarchy::wideNodesRun()
{
#if defined(__x86_64__) || defined(__i386__)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

void TriangleHierarchy::build(const TriangleList& list, const std::vector<int16_t>& rendered,
                              int threads, NodeWidth width)
{
    WorkerPool pool(threads);
    build(list, rendered, pool, width);
}

void TriangleHierarchy::build(const TriangleList& list, const std::vector<int16_t>& rendered,
                              WorkerPool& pool, NodeWidth width)
{
    nodes_.clear();
    wideNodes_.clear();
    triangles_.clear();
    planes_.clear();
    root_ = kEmpty;
    wide_ = width == NodeWidth::Eight || (width == NodeWidth::Chosen && wideNodesRun());
    if (wide_) {
        HierarchyBuilder<kWideWidth> builder(*this, list, rendered, pool);
        builder.build();
        wideNodes_.shrink_to_fit();
    } else {
        HierarchyBuilder<kWidth> builder(*this, list, rendered, pool);
        builder.build();
        nodes_.shrink_to_fit();
    }
}

}  // namespace kestrix
