#pragma once

// The shadow searches of scenes the hierarchy cannot search well: where the triangles are as
// large as the model, so that every shadow ray's stretch meets the boxes of nearly all of them
// and proving a point lit tests almost every triangle. A grid of cells over the model holds in
// each cell every triangle whose tests can accept a point of it (within the triangle's reach,
// inside its acceptance box); a shadow ray's stretch passes through few cells, and the
// triangles of those cells are all that can block it. Each triangle met is tested as the
// hierarchy's search tests it, so the answer is the same.

#include "raytrace/hierarchy.h"
#include "raytrace/tracer.h"
#include "raytrace/vec3.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kestrix {

class WorkerPool;

class ShadowGrid {
public:
    // Builds the grid over the hierarchy's triangles on the pool when `wanted`; a grid that
    // would hold too many entries is not built (used() stays false).
    void build(const RenderInputs& inputs, const TriangleHierarchy& hierarchy, WorkerPool& pool,
               bool wanted = true);
    bool used() const { return used_; }

    // What one searcher keeps from search to search, so that each cell and each triangle is
    // taken once by a search.
    struct Marks {
        std::vector<uint32_t> triangles;
        std::vector<uint32_t> cells;
        std::vector<uint32_t> met;
        std::vector<double> breaks;
        uint32_t stamp = 0;
    };

    // Calls test(triangle) once for every triangle whose tests may accept a point of
    // origin + t direction with t in [from, to] (and perhaps others), the cells nearest the
    // end `to` first; a true result ends the search.
    template <typename Test>
    void search(Vec3 origin, Vec3 direction, double from, double to, Marks& marks,
                Test&& test) const
    {
        if (!used_)
            return;
        if (marks.triangles.size() != triangles_ || marks.cells.size() != start_.size()) {
            marks.triangles.assign(triangles_, 0);
            marks.cells.assign(start_.size(), 0);
            marks.stamp = 0;
        }
        if (++marks.stamp == 0) {
            std::fill(marks.triangles.begin(), marks.triangles.end(), 0);
            std::fill(marks.cells.begin(), marks.cells.end(), 0);
            marks.stamp = 1;
        }
        const uint32_t stamp = marks.stamp;
        const PreparedTriangle* triangles = hierarchy_->triangleData();
        const auto take = [&](uint32_t k) {
            if (marks.triangles[k] == stamp)
                return false;
            marks.triangles[k] = stamp;
            return test(triangles[k]);
        };
        for (const uint32_t k : everywhere_) {
            if (take(k))
                return;
        }
        cellsAlong(origin, direction, from, to, marks);
        for (const uint32_t cell : marks.met) {
            for (uint32_t at = start_[cell]; at < start_[cell + 1]; ++at) {
                if (take(entries_[at]))
                    return;
            }
        }
    }

private:
    // The cells of the stretch, widened by `pad_`, into marks.met, those nearest `to` first,
    // each once.
    void cellsAlong(Vec3 origin, Vec3 direction, double from, double to, Marks& marks) const;
    // The cell of a coordinate along axis c, clamped to the grid.
    int cellOf(int c, double x) const;

    bool used_ = false;
    const TriangleHierarchy* hierarchy_ = nullptr;
    size_t triangles_ = 0;
    // The grid: cubes of side `size_` from `lo_`, n_ of them along each axis, cell
    // (i, j, k) at (k n_[1] + j) n_[0] + i.
    double lo_[3] = {};
    double size_ = 1.0;
    int n_[3] = {1, 1, 1};
    // Room around every cell and every stretch for the rounding of the points that decide.
    double pad_ = 0.0;
    // The triangles of cell c: entries_[start_[c]] ... entries_[start_[c + 1] - 1], in the
    // hierarchy's order; start_ has one more element than there are cells.
    std::vector<uint32_t> start_;
    std::vector<uint32_t> entries_;
    // The triangles whose tests can accept points that no box of the grid bounds.
    std::vector<uint32_t> everywhere_;
};

}  // namespace kestrix
