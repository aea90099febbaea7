#pragma once

// Smooth shading: a normal that varies across a triangle, interpolated from the mean corner
// normals of the polygons that meet at each of its vertices.

#include "raytrace/tessellate.h"
#include "raytrace/vec3.h"

#include <vector>

namespace kestrix {

// The unit normal at hit point h of triangle t of a figure with these polygons and centre;
// n is the triangle's face normal (stored normal x 0.0001).
Vec3 SmoothNormal(const PolygonList& polygons, Vec3 centre, const Triangle& t, Vec3 n, Vec3 h);

// Appends to `normals` the corner normal at v of every polygon with a corner equal to v,
// turned away from the centre; returns how many were appended.
int NeighbourNormals(const PolygonList& polygons, ModelPoint v, Vec3 centre,
                     std::vector<Vec3>& normals);

}  // namespace kestrix
