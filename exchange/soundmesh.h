#pragma once

// A figure's triangles as other programs need them. The renderer's triangles come one by one,
// as the ear removal makes them; here a figure's corners that coincide become one vertex, and
// the surface is mended where the renderer needs no mending: the caps of rows between two
// strips (inside a solid, and there twice), triangles of no area, triangles folded onto each
// other (at a sphere's poles), and corners on another triangle's edge (where the ear removal
// passed over a point in line with its neighbours). Then every inner edge is run both ways, a
// closed part is wound outward and an open one toward the viewpoint, and the normals are those
// of the winding, or for a smooth figure the renderer's smooth normals on the face's side.

#include "model/figurestore.h"
#include "raytrace/tessellate.h"
#include "raytrace/vec3.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kestrix {

// What became of the renderer's triangles of a figure.
struct MeshAccount {
    int32_t renderer = 0;  // the renderer's triangles
    int32_t inside = 0;    // the caps of rows between two strips, dropped
    int32_t noArea = 0;    // of no area once welded, dropped
    int32_t folded = 0;    // on the same three corners as another, dropped in pairs
    int32_t split = 0;     // added where a corner lay on an edge
    int32_t written() const { return renderer - inside - noArea - folded + split; }
};

struct FigureMesh {
    int figure = 0;  // its slot
    // The welded corners, in the order the renderer's triangles first name them.
    std::vector<ModelPoint> points;
    // Counter-clockwise seen from the side the figure shows (outside, or toward the viewpoint).
    std::vector<std::array<int32_t, 3>> triangles;
    // Per triangle: the unit normal of its winding (right-hand rule).
    std::vector<Vec3> faceNormals;
    // Per triangle corner: the face normal, or for a smooth figure the smooth normal there.
    std::vector<std::array<Vec3, 3>> cornerNormals;
    bool smooth = false;
    // Every edge is shared by exactly two triangles, run in opposite directions.
    bool closed = false;
    MeshAccount account;
};

// The mesh of figure `slot` from its triangles in the renderer's list; `viewpoint` is where an
// open surface's front looks.
FigureMesh buildFigureMesh(const Figure& figure, int slot, const FigureTriangles& triangles,
                           bool smooth, Vec3 viewpoint);

// What a mesh's edges are: used by one triangle (open), by more than two, and run the same
// way by two of their triangles. A closed figure has none of any.
struct EdgeCensus {
    int open = 0;
    int nonManifold = 0;
    int sameWay = 0;
};
EdgeCensus censusOf(const FigureMesh& mesh);
// Six times the volume the triangles enclose (positive when wound outward).
double signedVolume6(const FigureMesh& mesh);

}  // namespace kestrix
