#include "raytrace/shadowgrid.h"

#include "raytrace/boxes.h"
#include "raytrace/intersect.h"
#include "raytrace/sidebyside.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestrix {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The entries the grid is sized for (a few per triangle at least), the most it may hold, and
// its most cells along an axis and in all.
constexpr double kEntriesPerTriangle = 32.0;
constexpr double kAimedEntries = 16.0 * 1024 * 1024;
constexpr size_t kMostEntries = size_t{64} * 1024 * 1024;
constexpr int kMostAlongAxis = 64;
constexpr long kMostCells = 32768;

double component(Vec3 v, int c)
{
    return c == 0 ? v.x : c == 1 ? v.y : v.z;
}

// Where a triangle's tests can accept points: inside its acceptance box and, when `reach` is
// finite, within `reach` of the triangle (so within the box of its corners widened by it).
struct Footprint {
    Vec3 corner[3];
    double reach = kInfinity;
    Bounds box;
    bool bounded = false;
};

const Triangle& triangleOf(const RenderInputs& inputs, const PreparedTriangle& p)
{
    return inputs.triangles.figures[p.figure].triangles[static_cast<size_t>(p.index)];
}

// The footprint of p, whose acceptance reach is `reach`.
Footprint footprintOf(const RenderInputs& inputs, const PreparedTriangle& p, double reach)
{
    const Triangle& t = triangleOf(inputs, p);
    Footprint f;
    for (int v = 0; v < 3; ++v)
        f.corner[v] = vertexOf(t, v);
    f.reach = reach;
    f.bounded = true;
    for (int c = 0; c < 3; ++c) {
        double lo = p.accepts.lo[c];
        double hi = p.accepts.hi[c];
        if (std::isfinite(f.reach)) {
            const double x[3] = {component(f.corner[0], c), component(f.corner[1], c),
                                 component(f.corner[2], c)};
            lo = std::max(lo, std::min({x[0], x[1], x[2]}) - f.reach);
            hi = std::min(hi, std::max({x[0], x[1], x[2]}) + f.reach);
        }
        f.box.lo[c] = lo;
        f.box.hi[c] = hi;
        f.bounded = f.bounded && std::isfinite(lo) && std::isfinite(hi);
    }
    return f;
}

}  // namespace

int ShadowGrid::cellOf(int c, double x) const
{
    const double at = std::floor((x - lo_[c]) / size_);
    if (!(at > 0.0))
        return 0;
    return at >= n_[c] - 1 ? n_[c] - 1 : static_cast<int>(at);
}

void ShadowGrid::build(const RenderInputs& inputs, const TriangleHierarchy& hierarchy,
                       WorkerPool& pool, bool wanted)
{
    used_ = false;
    start_.clear();
    entries_.clear();
    everywhere_.clear();
    hierarchy_ = &hierarchy;
    triangles_ = hierarchy.triangleCount();
    const size_t count = triangles_;
    if (count == 0 || !wanted)
        return;
    const PreparedTriangle* triangles = hierarchy.triangleData();
    const size_t pieces =
        std::min<size_t>(count, static_cast<size_t>(std::max(1, pool.threads())) * 2);
    const auto first = [&](size_t piece) { return count * piece / pieces; };

    // The box of every bounded footprint, and the triangles' area.
    std::vector<Bounds> boxes(pieces);
    std::vector<double> areas(pieces, 0.0);
    std::vector<std::vector<uint32_t>> unbounded(pieces);
    // The acceptance reach of every triangle, worked out once for the passes below.
    std::vector<double> reaches(count);
    sideBySide(pool, pieces, [&](size_t piece) {
        for (size_t k = first(piece); k < first(piece + 1); ++k) {
            reaches[k] = acceptanceReach(triangleOf(inputs, triangles[k]));
            const Footprint f = footprintOf(inputs, triangles[k], reaches[k]);
            if (!f.bounded) {
                unbounded[piece].push_back(static_cast<uint32_t>(k));
                continue;
            }
            boxes[piece].add(f.box);
            areas[piece] +=
                0.5 * length(cross(f.corner[1] - f.corner[0], f.corner[2] - f.corner[0]));
        }
    });
    Bounds domain;
    double area = 0.0;
    for (size_t piece = 0; piece < pieces; ++piece) {
        domain.add(boxes[piece]);
        area += areas[piece];
        everywhere_.insert(everywhere_.end(), unbounded[piece].begin(), unbounded[piece].end());
    }
    double extent = 0.0;
    double farthest = 0.0;
    for (int c = 0; c < 3; ++c) {
        if (!(domain.lo[c] <= domain.hi[c])) {
            // Nothing bounded: every triangle is tried.
            domain.lo[c] = domain.hi[c] = 0.0;
        }
        extent = std::max(extent, domain.hi[c] - domain.lo[c]);
        farthest = std::max({farthest, std::fabs(domain.lo[c]), std::fabs(domain.hi[c])});
    }
    // A triangle of area A takes about 2 A / size^2 cells; the side that gives the aimed
    // entries, within the most cells.
    const double aimed = std::min(kAimedEntries, kEntriesPerTriangle * static_cast<double>(count));
    size_ = std::sqrt(2.0 * area / aimed);
    size_ = std::max({size_, extent / kMostAlongAxis, 1.0});
    for (;;) {
        long cells = 1;
        for (int c = 0; c < 3; ++c) {
            n_[c] = std::max(1, static_cast<int>(std::ceil((domain.hi[c] - domain.lo[c]) / size_)));
            n_[c] = std::min(n_[c], kMostAlongAxis);
            cells *= n_[c];
        }
        if (cells <= kMostCells)
            break;
        size_ *= 1.25;
    }
    for (int c = 0; c < 3; ++c) {
        // The grid covers the domain whatever the rounding of its cells' ends.
        const double middle = 0.5 * (domain.lo[c] + domain.hi[c]);
        lo_[c] = middle - 0.5 * n_[c] * size_;
    }
    pad_ = 1e-3 + 1e-9 * (farthest + extent);
    const size_t cells =
        static_cast<size_t>(n_[0]) * static_cast<size_t>(n_[1]) * static_cast<size_t>(n_[2]);

    // Calls emit(cell) for every cell, widened by pad_, that the footprint of triangle k may
    // meet, each once.
    const auto cellsOf = [&](size_t k, auto&& emit) {
        const Footprint f = footprintOf(inputs, triangles[k], reaches[k]);
        if (!f.bounded)
            return;
        int range[3][2];
        for (int c = 0; c < 3; ++c) {
            range[c][0] = cellOf(c, f.box.lo[c] - pad_);
            range[c][1] = cellOf(c, f.box.hi[c] + pad_);
        }
        const auto cellAt = [&](int a, int ia, int b, int ib, int c, int ic) {
            int at[3];
            at[a] = ia;
            at[b] = ib;
            at[c] = ic;
            return static_cast<uint32_t>((at[2] * n_[1] + at[1]) * n_[0] + at[0]);
        };
        // The plane's normal and offset, exact for the integer corners.
        const Vec3 normal = cross(f.corner[1] - f.corner[0], f.corner[2] - f.corner[0]);
        const double n[3] = {normal.x, normal.y, normal.z};
        int a = 0;
        for (int c = 1; c < 3; ++c)
            a = std::fabs(n[c]) > std::fabs(n[a]) ? c : a;
        if (!std::isfinite(f.reach) || !(std::fabs(n[a]) > 0.0)) {
            // Every cell of the box.
            for (int i = range[0][0]; i <= range[0][1]; ++i)
                for (int j = range[1][0]; j <= range[1][1]; ++j)
                    for (int l = range[2][0]; l <= range[2][1]; ++l)
                        emit(cellAt(0, i, 1, j, 2, l));
            return;
        }
        const int b = (a + 1) % 3;
        const int c = (a + 2) % 3;
        const double offset = -dot(normal, f.corner[0]);
        const double widen = f.reach + pad_;
        const double slack = 1e-9 * (farthest + extent + widen + 1.0);
        // The corners seen along axis a, and the edges' normals in that view.
        double pb[3];
        double pc[3];
        for (int v = 0; v < 3; ++v) {
            pb[v] = component(f.corner[v], b);
            pc[v] = component(f.corner[v], c);
        }
        for (int ib = range[b][0]; ib <= range[b][1]; ++ib) {
            const double b0 = lo_[b] + ib * size_ - widen;
            const double b1 = lo_[b] + (ib + 1) * size_ + widen;
            for (int ic = range[c][0]; ic <= range[c][1]; ++ic) {
                const double c0 = lo_[c] + ic * size_ - widen;
                const double c1 = lo_[c] + (ic + 1) * size_ + widen;
                // The points of the footprint in this column lie within `widen` of points of
                // the triangle in the column widened by `widen`: none unless the triangle,
                // seen along axis a, meets that rectangle.
                bool apart = false;
                for (int e = 0; e < 3 && !apart; ++e) {
                    const int q = (e + 1) % 3;
                    const double mb = pc[q] - pc[e];
                    const double mc = pb[e] - pb[q];
                    double lo = kInfinity;
                    double hi = -kInfinity;
                    for (int v = 0; v < 3; ++v) {
                        const double s = mb * pb[v] + mc * pc[v];
                        lo = std::min(lo, s);
                        hi = std::max(hi, s);
                    }
                    const double centre = mb * 0.5 * (b0 + b1) + mc * 0.5 * (c0 + c1);
                    const double half =
                        std::fabs(mb) * 0.5 * (b1 - b0) + std::fabs(mc) * 0.5 * (c1 - c0);
                    const double room = slack * (std::fabs(mb) + std::fabs(mc));
                    apart = hi < centre - half - room || lo > centre + half + room;
                }
                if (apart)
                    continue;
                // Where the plane lies along axis a over the rectangle, widened by `widen`.
                double lo = kInfinity;
                double hi = -kInfinity;
                for (const double x : {b0, b1}) {
                    for (const double y : {c0, c1}) {
                        const double h = -(offset + n[b] * x + n[c] * y) / n[a];
                        lo = std::min(lo, h);
                        hi = std::max(hi, h);
                    }
                }
                const double room = widen + slack * (1.0 + std::fabs(lo) + std::fabs(hi));
                const int i0 = std::max(range[a][0], cellOf(a, lo - room));
                const int i1 = std::min(range[a][1], cellOf(a, hi + room));
                for (int ia = i0; ia <= i1; ++ia)
                    emit(cellAt(a, ia, b, ib, c, ic));
            }
        }
    };

    // Counted by piece and cell, then placed: each cell's triangles in the hierarchy's order.
    std::vector<std::vector<uint32_t>> counts(pieces);
    sideBySide(pool, pieces, [&](size_t piece) {
        std::vector<uint32_t>& own = counts[piece];
        own.assign(cells, 0);
        for (size_t k = first(piece); k < first(piece + 1); ++k)
            cellsOf(k, [&](uint32_t cell) { ++own[cell]; });
    });
    size_t total = 0;
    start_.assign(cells + 1, 0);
    for (size_t cell = 0; cell < cells; ++cell) {
        start_[cell] = static_cast<uint32_t>(std::min(total, kMostEntries));
        for (size_t piece = 0; piece < pieces; ++piece) {
            const uint32_t n = counts[piece][cell];
            counts[piece][cell] = static_cast<uint32_t>(std::min(total, kMostEntries));
            total += n;
        }
    }
    if (total > kMostEntries) {
        start_.clear();
        everywhere_.clear();
        return;
    }
    start_[cells] = static_cast<uint32_t>(total);
    entries_.resize(total);
    sideBySide(pool, pieces, [&](size_t piece) {
        std::vector<uint32_t>& next = counts[piece];
        for (size_t k = first(piece); k < first(piece + 1); ++k)
            cellsOf(k, [&](uint32_t cell) { entries_[next[cell]++] = static_cast<uint32_t>(k); });
        next.clear();
        next.shrink_to_fit();
    });
    used_ = true;
}

void ShadowGrid::cellsAlong(Vec3 origin, Vec3 direction, double from, double to, Marks& marks) const
{
    marks.met.clear();
    const double o[3] = {origin.x, origin.y, origin.z};
    const double d[3] = {direction.x, direction.y, direction.z};
    // The stretch within the grid widened by one: far more than the rounding of these steps.
    double t0 = from;
    double t1 = to;
    for (int c = 0; c < 3 && t0 <= t1; ++c) {
        const double lo = lo_[c] - 1.0;
        const double hi = lo_[c] + n_[c] * size_ + 1.0;
        if (d[c] == 0.0) {
            if (o[c] < lo || o[c] > hi)
                return;
            continue;
        }
        double a = (lo - o[c]) / d[c];
        double b = (hi - o[c]) / d[c];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    if (!(t0 <= t1))
        return;
    // Where the stretch passes from cell to cell along each axis: between those breaks it
    // lies in one cell, up to the rounding that pad_ covers.
    std::vector<double>& breaks = marks.breaks;
    breaks.clear();
    breaks.push_back(t0);
    breaks.push_back(t1);
    for (int c = 0; c < 3; ++c) {
        if (d[c] == 0.0)
            continue;
        const int i0 = cellOf(c, o[c] + t0 * d[c]);
        const int i1 = cellOf(c, o[c] + t1 * d[c]);
        for (int i = std::min(i0, i1) + 1; i <= std::max(i0, i1); ++i) {
            const double t = (lo_[c] + i * size_ - o[c]) / d[c];
            if (t > t0 && t < t1)
                breaks.push_back(t);
        }
    }
    std::sort(breaks.begin(), breaks.end());
    const uint32_t stamp = marks.stamp;
    for (size_t s = breaks.size() - 1; s > 0; --s) {
        const double ta = breaks[s - 1];
        const double tb = breaks[s];
        int range[3][2];
        for (int c = 0; c < 3; ++c) {
            const double xa = o[c] + ta * d[c];
            const double xb = o[c] + tb * d[c];
            range[c][0] = cellOf(c, std::min(xa, xb) - pad_);
            range[c][1] = cellOf(c, std::max(xa, xb) + pad_);
        }
        for (int k = range[2][0]; k <= range[2][1]; ++k) {
            for (int j = range[1][0]; j <= range[1][1]; ++j) {
                for (int i = range[0][0]; i <= range[0][1]; ++i) {
                    const uint32_t cell = static_cast<uint32_t>((k * n_[1] + j) * n_[0] + i);
                    if (marks.cells[cell] != stamp) {
                        marks.cells[cell] = stamp;
                        marks.met.push_back(cell);
                    }
                }
            }
        }
    }
}

}  // namespace kestrix
