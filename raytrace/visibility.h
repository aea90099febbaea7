#pragma once

// The nearest hits of the primary rays found a row of the picture at a time, triangle by
// triangle, for scenes the hierarchy cannot search well: where the triangles are so large and
// so many that every ray's stretch meets the boxes of most of them (a model of surfaces of
// random points), so that each ray would test nearly every triangle. Here the triangles are
// taken in order of their least distance from the eye; each is tested only against the rays
// of the row that pass through the region of the picture it can be met in and whose nearest
// hit so far is not nearer than it can be; the row is done once no triangle left can be nearer
// than every ray's hit. Each ray gets exactly the triangle its search through the hierarchy
// finds: the same tests decide, the nearest wins and the earliest in walk order among equals.

#include "raytrace/hierarchy.h"
#include "raytrace/tracer.h"
#include "raytrace/vec3.h"

#include <cstdint>
#include <vector>

namespace kestrix {

class WorkerPool;

// Which search finds the primary rays' nearest hits: the one the scene is judged to need,
// the row-wise one, or each ray's own through the hierarchy. Each gives the same hits. The
// shadow searches follow: through the grid where the primary rays go by rows.
enum class PrimarySearch { Chosen, ByRows, ByRays };

class PrimaryVisibility {
public:
    // Works out, on the pool, whether the hierarchy's searches of the primary rays would
    // visit so many triangles that the row-wise search is cheaper (a few rays are searched to
    // find out), and when it is, prepares every triangle's least distance and region.
    void build(const RenderInputs& inputs, const TriangleHierarchy& hierarchy, WorkerPool& pool,
               PrimarySearch search = PrimarySearch::Chosen);
    bool used() const { return used_; }
    // True when the scene was judged (or told) to be one the hierarchy cannot cull, whether
    // or not the row-wise search could then be prepared.
    bool crowded() const { return crowded_; }

    // The rays of one pixel row of the picture with n x n rays a pixel, as Tracer::shade casts
    // them: sample row j and column i of pixel px is ray j * (width * n) + px * n + i.
    struct Row {
        int row = -1;
        int samples = 0;
        std::vector<Vec3> directions;
        // The triangle each ray's nearest-hit search finds, or null for none.
        std::vector<const PreparedTriangle*> nearest;
    };
    // Fills `out` for the row, with the directions `tracer` gives the rays.
    void trace(int row, int samples, const Tracer& tracer, Row& out) const;

private:
    // What a triangle's tests can accept, as the picture sees it: its least distance from
    // the eye, and the rays it can meet, those whose point of the picture lies within `margin`
    // of the triangle of `corner` (or within the box alone, or anywhere).
    struct Region {
        double least = 0.0;
        float lo[2];
        float hi[2];
        float corner[3][2];
        float margin = 0.0f;
        bool everywhere = false;
        bool boxOnly = false;
    };
    bool decide(const RenderInputs& inputs, const TriangleHierarchy& hierarchy) const;
    void prepare(const RenderInputs& inputs, const TriangleHierarchy& hierarchy, WorkerPool& pool);
    // The stretch of x (a point of the picture) where the region meets the line at y.
    bool across(const Region& r, double y, double& x0, double& x1) const;

    bool used_ = false;
    bool crowded_ = false;
    const TriangleHierarchy* hierarchy_ = nullptr;
    Vec3 eye_;
    Vec3 lookAt_;
    int width_ = 0;
    std::vector<Region> regions_;  // by the hierarchy's triangle
    std::vector<uint32_t> order_;  // the triangles, least distance first
};

}  // namespace kestrix
