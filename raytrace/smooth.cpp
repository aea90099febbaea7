#include "raytrace/smooth.h"

#include <cmath>
#include <utility>

namespace kestrix {

namespace {

int agreeingCoordinates(ModelPoint a, ModelPoint b)
{
    return (a.x == b.x ? 1 : 0) + (a.y == b.y ? 1 : 0) + (a.z == b.z ? 1 : 0);
}

bool within(Vec3 a, Vec3 b)
{
    const Vec3 d = a - b;
    return -0.01 < d.x && d.x < 0.01 && -0.01 < d.y && d.y < 0.01 && -0.01 < d.z && d.z < 0.01;
}

// A vector component of a triple in storage order: first X, second Z, third Y.
double storedComponent(Vec3 v, int i)
{
    return i == 0 ? v.x : (i == 1 ? v.z : v.y);
}

// Where the line through h along e meets the line through a along g, solved in the first
// coordinate pair, in storage order, whose denominator is not zero.
bool meetLines(Vec3 h, Vec3 e, Vec3 a, Vec3 g, Vec3& point)
{
    static constexpr int kPairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (const auto& pair : kPairs) {
        const double ea = storedComponent(e, pair[0]);
        const double eb = storedComponent(e, pair[1]);
        const double ga = storedComponent(g, pair[0]);
        const double gb = storedComponent(g, pair[1]);
        const double den = ea * gb - ga * eb;
        if (den != 0.0) {
            const double ha = storedComponent(h, pair[0]) - storedComponent(a, pair[0]);
            const double hb = storedComponent(h, pair[1]) - storedComponent(a, pair[1]);
            const double u = (ea * hb - eb * ha) / den;
            point = a + u * g;
            return true;
        }
    }
    return false;
}

// Per axis, the normal at p on the segment from a (normal ua) to b (normal ub); an axis along
// which the segment does not move takes the mean.
double blend(double a, double b, double p, double ua, double ub)
{
    if (b != a) {
        return ((b - p) * ua + (p - a) * ub) / (b - a);
    }
    return (ua + ub) * 0.5;
}

Vec3 blendNormal(Vec3 a, Vec3 b, Vec3 p, Vec3 ua, Vec3 ub)
{
    return normalise({blend(a.x, b.x, p.x, ua.x, ub.x), blend(a.y, b.y, p.y, ua.y, ub.y),
                      blend(a.z, b.z, p.z, ua.z, ub.z)});
}

// Turns n round when it points toward the centre; a tie keeps it.
Vec3 awayFrom(Vec3 centre, Vec3 at, Vec3 n)
{
    return distance(centre, at + n) < distance(centre, at - n) ? -n : n;
}

}  // namespace

int NeighbourNormals(const PolygonList& polygons, ModelPoint v, Vec3 centre,
                     std::vector<Vec3>& normals)
{
    int appended = 0;
    const Vec3 at = toVec3(v);
    for (int p = 0; p < polygons.count(); ++p) {
        const ModelPoint* corners = polygons.polygon(p);
        const int size = polygons.size(p);
        int i = 0;
        while (i < size && !(corners[i] == v)) {
            ++i;
        }
        if (i == size) {
            continue;
        }
        // The corners before and after v, skipping copies of v; the polygon wraps around.
        int before = -1;
        int after = -1;
        for (int step = 1; step < size; ++step) {
            const int j = (i - step + size) % size;
            if (!(corners[j] == v)) {
                before = j;
                break;
            }
        }
        for (int step = 1; step < size; ++step) {
            const int j = (i + step) % size;
            if (!(corners[j] == v)) {
                after = j;
                break;
            }
        }
        if (before < 0 || after < 0) {
            continue;
        }
        const Vec3 a = toVec3(corners[before]) - at;
        const Vec3 b = toVec3(corners[after]) - at;
        const double la = std::fmax(length(a), 0.01);
        const double lb = std::fmax(length(b), 0.01);
        const Vec3 c = cross(a / la, b / lb);
        const double lc = std::fmax(length(c), 0.01);
        const Vec3 n = awayFrom(centre, at, c / lc);
        if (!(n == Vec3{})) {
            normals.push_back(n);
            ++appended;
        }
    }
    return appended;
}

Vec3 SmoothNormal(const PolygonList& polygons, Vec3 centre, const Triangle& t, Vec3 n, Vec3 h)
{
    // The face normal away from the centre.
    if (distance(centre, h - n) > distance(centre, h + n)) {
        n = -n;
    }
    // Vertex order.
    ModelPoint v[3] = {t.corner(0), t.corner(1), t.corner(2)};
    if (agreeingCoordinates(v[0], v[2]) >= 2) {
        std::swap(v[2], v[1]);
        if (agreeingCoordinates(v[0], v[2]) >= 2) {
            std::swap(v[0], v[1]);
        }
    }
    // The mean corner normal at each vertex.
    Vec3 u[3];
    std::vector<Vec3> list;
    for (int k = 0; k < 3; ++k) {
        list.clear();
        const Vec3 vk = toVec3(v[k]);
        NeighbourNormals(polygons, v[k], centre, list);
        Vec3 sum;
        for (const Vec3& corner : list) {
            sum = sum + corner;
        }
        const Vec3 mean = list.empty() ? Vec3{} : sum / static_cast<double>(list.size());
        u[k] = (list.empty() || length(mean) < 0.01) ? n : normalise(mean);
        if (within(h, vk)) {
            return u[k];
        }
        if (distance(centre, vk - u[k]) > distance(centre, vk + u[k])) {
            u[k] = -u[k];
        }
    }
    for (Vec3& corner : u) {
        if (dot(corner, n) < 0.0) {
            corner = -corner;
        }
    }
    // The scan line through h parallel to V0-V2 meets V0-V1 at q and V1-V2 at r.
    const Vec3 p0 = toVec3(v[0]);
    const Vec3 p1 = toVec3(v[1]);
    const Vec3 p2 = toVec3(v[2]);
    Vec3 q;
    Vec3 r;
    if (!meetLines(h, p2 - p0, p0, p1 - p0, q) || !meetLines(h, p2 - p0, p1, p2 - p1, r)) {
        return n;
    }
    // Blends along the edges, then along the scan line. A blend that cancels out has no
    // direction: the face normal stands in.
    const Vec3 uq = blendNormal(p0, p1, q, u[0], u[1]);
    if (within(h, q)) {
        return isFinite(uq) ? uq : n;
    }
    const Vec3 ur = blendNormal(p1, p2, r, u[1], u[2]);
    const Vec3 result = blendNormal(q, r, h, uq, ur);
    return isFinite(result) ? result : n;
}

}  // namespace kestrix
