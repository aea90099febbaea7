#include "exchange/soundmesh.h"

#include "raytrace/smooth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <unordered_map>
#include <utility>

namespace kestrix {

namespace {

using Corners = std::array<int32_t, 3>;

struct IntVector {
    int64_t x = 0;
    int64_t y = 0;
    int64_t z = 0;
};

IntVector difference(ModelPoint a, ModelPoint b)
{
    return {int64_t{a.x} - b.x, int64_t{a.y} - b.y, int64_t{a.z} - b.z};
}

IntVector cross(IntVector a, IntVector b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

int64_t dot(IntVector a, IntVector b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

bool isZero(IntVector a)
{
    return a.x == 0 && a.y == 0 && a.z == 0;
}

uint64_t edgeKey(int32_t a, int32_t b)
{
    const auto low = static_cast<uint64_t>(std::min(a, b));
    const auto high = static_cast<uint64_t>(std::max(a, b));
    return low << 32 | high;
}

// The edges of the triangles: for each, the triangles that use it.
std::unordered_map<uint64_t, std::vector<int32_t>> edgesOf(const std::vector<Corners>& triangles)
{
    std::unordered_map<uint64_t, std::vector<int32_t>> edges;
    for (size_t t = 0; t < triangles.size(); ++t) {
        for (int k = 0; k < 3; ++k)
            edges[edgeKey(triangles[t][k], triangles[t][(k + 1) % 3])].push_back(
                static_cast<int32_t>(t));
    }
    return edges;
}

// True when the triangle runs a -> b.
bool runs(const Corners& t, int32_t a, int32_t b)
{
    for (int k = 0; k < 3; ++k) {
        if (t[k] == a && t[(k + 1) % 3] == b)
            return true;
    }
    return false;
}

void flip(Corners& t)
{
    std::swap(t[1], t[2]);
}

uint64_t pointKey(ModelPoint p)
{
    return static_cast<uint64_t>(static_cast<uint16_t>(p.x)) |
           static_cast<uint64_t>(static_cast<uint16_t>(p.y)) << 16 |
           static_cast<uint64_t>(static_cast<uint16_t>(p.z)) << 32;
}

// Where a surface's last row is meant to lie on its first (a sphere, an octahedron, a full
// revolve) but the truncation of the turned points left some a unit beside it, the last row's
// points are taken for the first row's.
std::unordered_map<uint64_t, ModelPoint> seamOf(const Figure& figure)
{
    std::unordered_map<uint64_t, ModelPoint> moved;
    const FigureShape shape = scanFigure(figure);
    const int last = shape.strips();
    if (!shape.isMesh() || last < 2)
        return moved;
    for (int c = 0; c < shape.r; ++c) {
        const ModelPoint first = figure.entry(meshEntry(shape.r, 0, c));
        const ModelPoint end = figure.entry(meshEntry(shape.r, last, c));
        if (std::abs(first.x - end.x) > 1 || std::abs(first.y - end.y) > 1 ||
            std::abs(first.z - end.z) > 1)
            return {};
        if (!(first == end))
            moved.emplace(pointKey(end), first);
    }
    return moved;
}

// Welds the corners of the renderer's triangles, leaving out the caps between strips.
void weld(const Figure& figure, const FigureTriangles& triangles, FigureMesh& mesh,
          std::vector<Corners>& out)
{
    const std::vector<int> capRows = polygonCapRows(figure);
    const int lastRow = scanFigure(figure).strips();
    const std::unordered_map<uint64_t, ModelPoint> seam = seamOf(figure);
    std::unordered_map<uint64_t, int32_t> index;
    for (const Triangle& t : triangles.triangles) {
        const int row = t.face >= 0 && static_cast<size_t>(t.face) < capRows.size()
                            ? capRows[static_cast<size_t>(t.face)]
                            : -1;
        if (row > 0 && row < lastRow) {
            ++mesh.account.inside;
            continue;
        }
        Corners c{};
        for (int v = 0; v < 3; ++v) {
            ModelPoint p = t.corner(v);
            if (const auto onSeam = seam.find(pointKey(p)); onSeam != seam.end())
                p = onSeam->second;
            const uint64_t key = pointKey(p);
            const auto [at, added] = index.emplace(key, static_cast<int32_t>(mesh.points.size()));
            if (added)
                mesh.points.push_back(p);
            c[static_cast<size_t>(v)] = at->second;
        }
        const IntVector n = cross(difference(mesh.points[c[1]], mesh.points[c[0]]),
                                  difference(mesh.points[c[2]], mesh.points[c[0]]));
        if (isZero(n)) {
            ++mesh.account.noArea;
            continue;
        }
        out.push_back(c);
    }
}

// Triangles on the same three corners cancel in pairs: a fold (two opposite windings) or a
// face given twice.
void dropFolds(FigureMesh& mesh, std::vector<Corners>& triangles)
{
    std::map<Corners, std::vector<size_t>> byCorners;
    for (size_t t = 0; t < triangles.size(); ++t) {
        Corners sorted = triangles[t];
        std::sort(sorted.begin(), sorted.end());
        byCorners[sorted].push_back(t);
    }
    std::vector<bool> dropped(triangles.size(), false);
    for (const auto& [corners, uses] : byCorners) {
        const size_t pairs = uses.size() / 2 * 2;
        for (size_t k = uses.size() - pairs; k < uses.size(); ++k)
            dropped[uses[k]] = true;
        mesh.account.folded += static_cast<int32_t>(pairs);
    }
    std::vector<Corners> kept;
    for (size_t t = 0; t < triangles.size(); ++t) {
        if (!dropped[t])
            kept.push_back(triangles[t]);
    }
    triangles = std::move(kept);
}

// Where an edge used by one triangle has corners of other open edges on it, in line, the
// triangle is split at them, so that the open edges meet: the ear removal passed over a point
// in line with its neighbours there, which the triangles beside the edge do use.
void closeTJunctions(FigureMesh& mesh, std::vector<Corners>& triangles)
{
    for (int pass = 0; pass < 64; ++pass) {
        const auto edges = edgesOf(triangles);
        std::vector<int32_t> openCorners;
        std::map<uint64_t, int> openEdges;
        for (const auto& [key, users] : edges) {
            if (users.size() != 1)
                continue;
            openEdges[key] = 1;
            openCorners.push_back(static_cast<int32_t>(key >> 32));
            openCorners.push_back(static_cast<int32_t>(key & 0xFFFFFFFFu));
        }
        std::sort(openCorners.begin(), openCorners.end());
        openCorners.erase(std::unique(openCorners.begin(), openCorners.end()), openCorners.end());
        bool changed = false;
        std::vector<bool> splitAlready(triangles.size(), false);
        std::vector<Corners> added;
        for (const auto& [key, ignored] : openEdges) {
            const int32_t t = edges.at(key)[0];
            if (splitAlready[static_cast<size_t>(t)])
                continue;
            const auto a0 = static_cast<int32_t>(key >> 32);
            const auto b0 = static_cast<int32_t>(key & 0xFFFFFFFFu);
            // The edge in the triangle's own direction, and its third corner.
            const Corners& triangle = triangles[static_cast<size_t>(t)];
            const int32_t a = runs(triangle, a0, b0) ? a0 : b0;
            const int32_t b = a == a0 ? b0 : a0;
            int32_t apex = triangle[0];
            for (int32_t c : triangle) {
                if (c != a && c != b)
                    apex = c;
            }
            const IntVector along = difference(mesh.points[b], mesh.points[a]);
            const int64_t whole = dot(along, along);
            std::vector<std::pair<int64_t, int32_t>> onEdge;
            for (int32_t c : openCorners) {
                const IntVector to = difference(mesh.points[c], mesh.points[a]);
                const int64_t at = dot(to, along);
                if (c != a && c != b && isZero(cross(along, to)) && at > 0 && at < whole)
                    onEdge.emplace_back(at, c);
            }
            if (onEdge.empty())
                continue;
            std::sort(onEdge.begin(), onEdge.end());
            // Only where the corners on the edge are joined by open edges all along.
            std::vector<int32_t> chain = {a};
            for (const auto& [at, c] : onEdge)
                chain.push_back(c);
            chain.push_back(b);
            bool joined = true;
            for (size_t k = 0; k + 1 < chain.size(); ++k)
                joined = joined && openEdges.count(edgeKey(chain[k], chain[k + 1])) != 0;
            if (!joined)
                continue;
            splitAlready[static_cast<size_t>(t)] = true;
            for (size_t k = 0; k + 1 < chain.size(); ++k)
                added.push_back({chain[k], chain[k + 1], apex});
            mesh.account.split += static_cast<int32_t>(chain.size()) - 2;
            changed = true;
        }
        if (!changed)
            return;
        std::vector<Corners> kept;
        for (size_t t = 0; t < triangles.size(); ++t) {
            if (!splitAlready[t])
                kept.push_back(triangles[t]);
        }
        kept.insert(kept.end(), added.begin(), added.end());
        triangles = std::move(kept);
    }
}

Vec3 pointOf(const FigureMesh& mesh, int32_t i)
{
    return toVec3(mesh.points[static_cast<size_t>(i)]);
}

// True when the segment from `from` to `to` passes through the triangle (not at its ends).
bool crosses(Vec3 from, Vec3 to, Vec3 p0, Vec3 p1, Vec3 p2)
{
    const Vec3 direction = to - from;
    const Vec3 e1 = p1 - p0;
    const Vec3 e2 = p2 - p0;
    const Vec3 h = cross(direction, e2);
    const double det = dot(e1, h);
    if (std::fabs(det) < 1e-12)
        return false;
    const Vec3 s = from - p0;
    const double u = dot(s, h) / det;
    if (u < 0.0 || u > 1.0)
        return false;
    const Vec3 q = cross(s, e1);
    const double v = dot(direction, q) / det;
    if (v < 0.0 || u + v > 1.0)
        return false;
    const double t = dot(e2, q) / det;
    return t > 1e-9 && t < 1.0 - 1e-9;
}

// The solid angle of the part's fronts seen from the viewpoint less that of its backs, over
// the triangles whose middle the figure's own triangles do not hide (at most a few hundred of
// them, evenly spread, to keep a large figure quick).
double seenFromFront(const FigureMesh& mesh, const std::vector<Corners>& triangles,
                     const std::vector<int32_t>& members, Vec3 viewpoint)
{
    constexpr size_t kSamples = 256;
    const size_t stride = std::max<size_t>(1, members.size() / kSamples);
    double seen = 0.0;
    for (size_t i = 0; i < members.size(); i += stride) {
        const int32_t m = members[i];
        const Corners& t = triangles[static_cast<size_t>(m)];
        const Vec3 p0 = pointOf(mesh, t[0]);
        const Vec3 p1 = pointOf(mesh, t[1]);
        const Vec3 p2 = pointOf(mesh, t[2]);
        const Vec3 middle = (p0 + p1 + p2) / 3.0;
        const Vec3 toEye = viewpoint - middle;
        const double far = length(toEye);
        if (far <= 0.0)
            continue;
        bool hidden = false;
        for (size_t o = 0; o < triangles.size() && !hidden; ++o) {
            const Corners& other = triangles[o];
            hidden = static_cast<int32_t>(o) != m &&
                     crosses(viewpoint, middle, pointOf(mesh, other[0]), pointOf(mesh, other[1]),
                             pointOf(mesh, other[2]));
        }
        if (!hidden)
            seen += dot(cross(p1 - p0, p2 - p0), toEye) / (far * far * far);
    }
    return seen;
}

// Each part (triangles joined across edges that two triangles share) wound one way: every
// shared edge run in opposite directions; a closed part outward, an open one toward the
// viewpoint. Returns true when every part is closed.
bool windParts(FigureMesh& mesh, std::vector<Corners>& triangles, Vec3 viewpoint)
{
    const auto edges = edgesOf(triangles);
    std::vector<int> part(triangles.size(), -1);
    bool allClosed = !triangles.empty();
    int parts = 0;
    for (size_t start = 0; start < triangles.size(); ++start) {
        if (part[start] >= 0)
            continue;
        // Across the shared edges from the first triangle, which keeps its winding.
        std::vector<int32_t> members = {static_cast<int32_t>(start)};
        part[start] = parts;
        bool closed = true;
        for (size_t next = 0; next < members.size(); ++next) {
            const Corners& t = triangles[static_cast<size_t>(members[next])];
            for (int k = 0; k < 3; ++k) {
                const int32_t a = t[k];
                const int32_t b = t[(k + 1) % 3];
                const std::vector<int32_t>& users = edges.at(edgeKey(a, b));
                if (users.size() != 2) {
                    closed = false;
                    continue;
                }
                const int32_t other = users[0] == members[next] ? users[1] : users[0];
                if (part[static_cast<size_t>(other)] >= 0)
                    continue;
                part[static_cast<size_t>(other)] = parts;
                if (runs(triangles[static_cast<size_t>(other)], a, b))
                    flip(triangles[static_cast<size_t>(other)]);
                members.push_back(other);
            }
        }
        // Outward: a positive volume. Toward the viewpoint: more of the front seen from there
        // than of the back.
        double measure = 0.0;
        if (closed) {
            const Vec3 origin = pointOf(mesh, triangles[start][0]);
            for (int32_t m : members) {
                const Corners& t = triangles[static_cast<size_t>(m)];
                measure += dot(pointOf(mesh, t[0]) - origin,
                               cross(pointOf(mesh, t[1]) - origin, pointOf(mesh, t[2]) - origin));
            }
        } else {
            measure = seenFromFront(mesh, triangles, members, viewpoint);
        }
        if (measure < 0.0) {
            for (int32_t m : members)
                flip(triangles[static_cast<size_t>(m)]);
        }
        allClosed = allClosed && closed;
        ++parts;
    }
    return allClosed;
}

// Drops the corners no triangle uses any more, keeping the order of the others.
void keepUsedPoints(FigureMesh& mesh, std::vector<Corners>& triangles)
{
    std::vector<int32_t> renumbered(mesh.points.size(), -1);
    for (const Corners& t : triangles) {
        for (int32_t c : t)
            renumbered[static_cast<size_t>(c)] = 0;
    }
    std::vector<ModelPoint> kept;
    for (size_t i = 0; i < mesh.points.size(); ++i) {
        if (renumbered[i] == 0) {
            renumbered[i] = static_cast<int32_t>(kept.size());
            kept.push_back(mesh.points[i]);
        }
    }
    mesh.points = std::move(kept);
    for (Corners& t : triangles) {
        for (int32_t& c : t)
            c = renumbered[static_cast<size_t>(c)];
    }
}

// The normals: of the winding, and for a smooth figure the renderer's vertex normals (the mean
// of the corner normals of the polygons there), turned to the face's side as the renderer
// turns them.
void addNormals(const Figure& figure, FigureMesh& mesh)
{
    VertexNormals vertexNormals;
    if (mesh.smooth) {
        const FigureCentre m = ComputeFigureCentre(figure);
        vertexNormals.build(figurePolygons(figure), {m.x, m.y, m.z});
    }
    for (const Corners& t : mesh.triangles) {
        const Vec3 p0 = pointOf(mesh, t[0]);
        const Vec3 face = normalise(cross(pointOf(mesh, t[1]) - p0, pointOf(mesh, t[2]) - p0));
        mesh.faceNormals.push_back(face);
        std::array<Vec3, 3> corners = {face, face, face};
        if (mesh.smooth) {
            for (size_t k = 0; k < 3; ++k) {
                // A vertex normal in the face's plane (where a cap's corners run in line and
                // give the cap no corner normal) is on neither side: the face's stands in.
                const VertexNormal n = vertexNormals.at(mesh.points[static_cast<size_t>(t[k])]);
                const double side = n.usable && isFinite(n.unit) ? dot(n.unit, face) : 0.0;
                if (std::fabs(side) > 1e-6)
                    corners[k] = side < 0.0 ? -n.unit : n.unit;
            }
        }
        mesh.cornerNormals.push_back(corners);
    }
}

}  // namespace

FigureMesh buildFigureMesh(const Figure& figure, int slot, const FigureTriangles& triangles,
                           bool smooth, Vec3 viewpoint)
{
    FigureMesh mesh;
    mesh.figure = slot;
    mesh.smooth = smooth;
    mesh.account.renderer = triangles.count();
    std::vector<Corners> work;
    weld(figure, triangles, mesh, work);
    dropFolds(mesh, work);
    closeTJunctions(mesh, work);
    mesh.closed = windParts(mesh, work, viewpoint);
    keepUsedPoints(mesh, work);
    mesh.triangles = std::move(work);
    addNormals(figure, mesh);
    return mesh;
}

EdgeCensus censusOf(const FigureMesh& mesh)
{
    std::map<std::pair<int32_t, int32_t>, int> runsOf;
    for (const Corners& t : mesh.triangles) {
        for (int k = 0; k < 3; ++k)
            ++runsOf[{t[k], t[(k + 1) % 3]}];
    }
    EdgeCensus census;
    for (const auto& [edge, count] : runsOf) {
        census.sameWay += count > 1 ? 1 : 0;
        if (edge.first > edge.second && runsOf.count({edge.second, edge.first}) != 0)
            continue;
        const auto back = runsOf.find({edge.second, edge.first});
        const int uses = count + (back != runsOf.end() ? back->second : 0);
        census.open += uses == 1 ? 1 : 0;
        census.nonManifold += uses > 2 ? 1 : 0;
    }
    return census;
}

double signedVolume6(const FigureMesh& mesh)
{
    double volume = 0.0;
    for (const Corners& t : mesh.triangles)
        volume += dot(pointOf(mesh, t[0]), cross(pointOf(mesh, t[1]), pointOf(mesh, t[2])));
    return volume;
}

}  // namespace kestrix
