#pragma once

// Smooth shading: a normal that varies across a triangle, interpolated from the mean corner
// normals of the polygons that meet at each of its vertices.

#include "raytrace/tessellate.h"
#include "raytrace/vec3.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrix {

// The unit normal at hit point h of triangle t of a figure with these polygons and centre;
// n is the triangle's face normal (stored normal x 0.0001). The corner normals are gathered
// from the polygons afresh.
Vec3 SmoothNormal(const PolygonList& polygons, Vec3 centre, const Triangle& t, Vec3 n, Vec3 h);

// Appends to `normals` the corner normal at v of every polygon with a corner equal to v,
// turned away from the centre; returns how many were appended.
int NeighbourNormals(const PolygonList& polygons, ModelPoint v, Vec3 centre,
                     std::vector<Vec3>& normals);

// What a smooth normal takes from a vertex: the mean of its corner normals, normalised, when
// it has some and their mean is not too short to give a direction.
struct VertexNormal {
    bool usable = false;
    Vec3 unit;
};

// The vertex normal of v from the polygons.
VertexNormal MeanCornerNormal(const PolygonList& polygons, ModelPoint v, Vec3 centre);

// The vertex normals of every corner of one figure's polygons, worked out once; each is the
// one MeanCornerNormal gives.
class VertexNormals {
public:
    void build(const PolygonList& polygons, Vec3 centre);
    // Unusable for a point that is no polygon's corner.
    VertexNormal at(ModelPoint v) const;

private:
    static uint64_t keyOf(ModelPoint v)
    {
        return static_cast<uint64_t>(static_cast<uint16_t>(v.x)) |
               static_cast<uint64_t>(static_cast<uint16_t>(v.y)) << 16 |
               static_cast<uint64_t>(static_cast<uint16_t>(v.z)) << 32;
    }
    static constexpr uint64_t kFree = ~uint64_t{0};
    // Where a key's search starts in a table of `size` slots, a power of two.
    static size_t slotOf(uint64_t key, size_t size)
    {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & (size - 1);
    }
    struct Slot {
        uint64_t key = kFree;
        VertexNormal normal;
    };
    // Open addressing, a power of two of slots, at most three in four of them used.
    std::vector<Slot> slots_;
};

// SmoothNormal with the vertex normals worked out beforehand; the same result.
Vec3 SmoothNormal(const VertexNormals& normals, Vec3 centre, const Triangle& t, Vec3 n, Vec3 h);

}  // namespace kestrix
