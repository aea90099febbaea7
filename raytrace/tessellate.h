#pragma once

// The figures of a render as flat triangle lists with one face normal each, the polygons the
// triangles come from, and the figure centre and shape services shared with the rest of the
// tracer and the program.

#include "model/figurestore.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kestrix {

class WorkerPool;

// One triangle of a figure. Vertex v, coordinate c (0 X, 1 Y, 2 Z) in model units; the face
// normal's components times 10000, truncated toward zero.
struct Triangle {
    int16_t vertex[3][3] = {};
    int16_t face = 0;
    int32_t normal[3] = {};

    ModelPoint corner(int v) const { return {vertex[v][0], vertex[v][1], vertex[v][2]}; }
};

struct FigureTriangles {
    // The counting pass's estimate; never below 0 and never below the number stored.
    int32_t estimate = 0;
    std::vector<Triangle> triangles;

    int32_t count() const { return static_cast<int32_t>(triangles.size()); }
};

// One entry per figure slot, rendered or not.
struct TriangleList {
    FigureTriangles figures[MAX_FIGURES];
};

// How a figure is read: n is the index of its END_MARK (or where the scan stopped), r the
// index of its last ROW_MARK before that (0: a plain figure).
struct FigureShape {
    int n = 0;
    int r = 0;

    bool isMesh() const { return r != 0; }
    // Pairs of neighbouring rows of a mesh whose rows lie wholly in entries 0 ... n - 1: for
    // rows ended by the end mark (n - 2) / r; a last row cut short (a figure without an end
    // mark, or one whose lastIndex falls inside a row) is left out.
    int strips() const { return r <= 0 || n - 1 < r ? 0 : (n - 1) / r - 1; }
};

// Scans entries 0 ... lastIndex (below lastIndex when strictlyBelow) and never past the
// arrays.
FigureShape scanFigure(const Figure& figure, bool strictlyBelow = false);
// Entry index of (row, column) of a mesh with rows of r points.
inline int meshEntry(int r, int row, int column)
{
    return row == 0 ? column : row * r + 1 + column;
}

// The rule every walk of the tracer uses: the current figure alone in single-selection mode,
// else every selected figure in use. A free slot is never rendered.
bool isRendered(const FigureStore& figures, int index);

// The polygons of a figure in the order the tessellation hands them on; polygon i has face
// number i and holds points[start[i]] ... points[start[i + 1] - 1].
struct PolygonList {
    std::vector<ModelPoint> points;
    std::vector<int32_t> start{0};

    int count() const { return static_cast<int>(start.size()) - 1; }
    const ModelPoint* polygon(int i) const { return points.data() + start[i]; }
    int size(int i) const { return start[i + 1] - start[i]; }
};
PolygonList figurePolygons(const Figure& figure);
// For each polygon of figurePolygons, in its order: the row a closed row's polygon caps, or -1
// for a quad or the polygon of a plain figure. A row between two strips is capped twice, once
// by each.
std::vector<int> polygonCapRows(const Figure& figure);

// Scratch of the tessellation that outlives one polygon: the last choice of ChooseEar, which
// stands when no candidate is sharper than 180 degrees. Starts at 0 for every render and runs
// on from figure to figure. Figures are tessellated side by side from a guess of it, so the
// state also tells whether a figure made a choice of its own (`chosen`) and whether, before
// that, one fell back on the choice it started with (`inherited`).
struct TessellationState {
    int16_t earChoice = 0;
    bool chosen = false;
    bool inherited = false;
};

// The estimated triangle count of a figure (the counting pass).
int32_t estimateTriangles(const Figure& figure);

// Builds the triangles of every rendered figure, the figures on up to `threads` threads.
// Returns 0, or -1 with the message to show in *error after a memory failure (the list is
// then empty).
int16_t BuildTriangleList(const FigureStore& figures, TriangleList& list,
                          std::string* error = nullptr, int threads = 1);
// The same on a pool the caller shares.
int16_t BuildTriangleList(const FigureStore& figures, TriangleList& list, std::string* error,
                          WorkerPool& pool);
void FreeTriangleList(TriangleList& list);

// Ear removal of one polygon of n points (closing copy included) into `out` under `face`.
void TriangulatePolygon(const ModelPoint* polygon, int n, FigureTriangles& out, int16_t face,
                        TessellationState& state);
// Candidate c of the three in entries 3c ... 3c+2; returns the sharpest (0, 1 or 2).
int16_t ChooseEar(const ModelPoint candidates[9], TessellationState& state);
// Removes from the working polygon every entry equal to entry `index`; returns the new count.
int RemovePolygonVertex(ModelPoint* polygon, int index, int count);
// Appends the triangle unless it is degenerate.
void StoreTriangle(const ModelPoint triangle[3], FigureTriangles& out, int16_t face);

struct FigureCentre {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
// The mean of the figure's points, a mesh's points weighted by the quads that touch them.
FigureCentre ComputeFigureCentre(const Figure& figure);

}  // namespace kestrix
