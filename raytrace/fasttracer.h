#pragma once

// The ray tracer's fast path: the searches of the reference path answered through a
// hierarchy of the render's triangles, and the pictures of the mapping table read once per
// render and looked up in memory. Every answer is the one the reference walk gives.

#include "raytrace/hierarchy.h"
#include "raytrace/shadowgrid.h"
#include "raytrace/smooth.h"
#include "raytrace/texture.h"
#include "raytrace/tracer.h"
#include "raytrace/visibility.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kestrix {

class WorkerPool;

// The picture files of the mapping table, read once for a render. The key is the path as the
// table names it.
class PictureCache {
public:
    // Reads the picture of every entry that names a figure and a kind as the mapping reads
    // it (readMappingPicture); a file that cannot be read is remembered as missing.
    void load(const Scene& parameters, TracerCallbacks& callbacks);

    // True when the path was looked at by load; *bytes is null for a missing file.
    bool find(const std::string& path, const std::vector<uint8_t>** bytes) const;
    // The paths (as the table names them) whose files are missing, in table order.
    const std::vector<std::string>& missing() const { return missing_; }

private:
    std::map<std::string, std::unique_ptr<std::vector<uint8_t>>> files_;
    std::vector<std::string> missing_;
};

// What the fast path shares between its tracers: the hierarchy, the pictures, each figure's
// own mapping entries and the vertex normals of the smooth-shaded figures.
struct FastInputs {
    TriangleHierarchy hierarchy;
    PictureCache pictures;
    MappingEntries mapping;
    VertexNormals vertexNormals[MAX_FIGURES];
    // The primary rays' nearest hits a row at a time, where the hierarchy serves them badly.
    PrimaryVisibility visibility;
    // The shadow searches through a grid, where the hierarchy cannot cull.
    ShadowGrid shadows;

    // Builds them all for the inputs on up to `threads` threads, or on a pool the caller
    // shares. False when the smooth figures' vertex normals could not be held.
    bool build(const RenderInputs& inputs, TracerCallbacks& callbacks, int threads = 1,
               PrimarySearch search = PrimarySearch::Chosen);
    bool build(const RenderInputs& inputs, TracerCallbacks& callbacks, WorkerPool& pool,
               PrimarySearch search = PrimarySearch::Chosen);
};

class FastTracer : public Tracer {
public:
    FastTracer(const RenderInputs& inputs, const FastInputs& fast, TracerCallbacks& callbacks);

    int16_t FindNearestHit(Vec3 origin, Vec3 target, Vec3 direction, RayKind kind,
                           TriangleRef from) override;
    int16_t ShadowTest(Vec3 point, Vec3 light, TriangleRef from) override;

protected:
    std::unique_ptr<PictureSource> openPicture(const std::string& path) override;

private:
    const FastInputs& fast_;
    // The nearest hits of the row of the primary ray aimed at last, when the row-wise search
    // serves the render.
    PrimaryVisibility::Row row_;
    // The opaque triangle that last shadowed a point from each light, tried first: points
    // near each other are mostly shadowed by the same triangle.
    struct Blocker {
        Vec3 light;
        const PreparedTriangle* triangle = nullptr;
    };
    Blocker blockers_[LIGHT_COUNT];
    int blockerCount_ = 0;
    ShadowGrid::Marks shadowMarks_;

    // The latest secondary searches and what they found. Every light pass casts the same
    // secondary rays (their directions do not depend on the light), so the passes after the
    // first find theirs here.
    struct Secondary {
        Vec3 origin;
        Vec3 target;
        Vec3 direction;
        TriangleRef from;
        int16_t figure = NO_HIT;
        HitRecord found;
    };
    static constexpr int kSecondaries = 16;
    Secondary secondaries_[kSecondaries];
    int secondaryCount_ = 0;
    int secondaryNext_ = 0;
    // Fills `hit` with the winner of a nearest-hit search.
    int16_t settleNearest(const PreparedTriangle& best, double distance, Vec3 point);
    int16_t searchNearest(Vec3 origin, Vec3 target, Vec3 direction, RayKind kind, TriangleRef from);
};

}  // namespace kestrix
