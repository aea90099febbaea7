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

// The corner normal at v of a polygon whose corner i is the first equal to v: from the
// corners before and after it, skipping copies of v (the polygon wraps around), turned away
// from the centre. False when the polygon has no other corner or the normal is zero.
bool cornerNormal(const ModelPoint* corners, int size, int i, ModelPoint v, Vec3 centre,
                  Vec3& normal)
{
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
        return false;
    }
    const Vec3 at = toVec3(v);
    const Vec3 a = toVec3(corners[before]) - at;
    const Vec3 b = toVec3(corners[after]) - at;
    const double la = std::fmax(length(a), 0.01);
    const double lb = std::fmax(length(b), 0.01);
    const Vec3 c = cross(a / la, b / lb);
    const double lc = std::fmax(length(c), 0.01);
    normal = awayFrom(centre, at, c / lc);
    return !(normal == Vec3{});
}

// The vertex normal from the sum of `count` corner normals, added in polygon order.
VertexNormal fromSum(Vec3 sum, int count)
{
    VertexNormal out;
    if (count == 0) {
        return out;
    }
    const Vec3 mean = sum / static_cast<double>(count);
    out.usable = !(length(mean) < 0.01);
    out.unit = normalise(mean);
    return out;
}

// The smooth normal with the vertex normals from `vertexNormal(v)`.
template <typename Lookup>
Vec3 smoothNormal(const Lookup& vertexNormal, Vec3 centre, const Triangle& t, Vec3 n, Vec3 h)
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
    for (int k = 0; k < 3; ++k) {
        const Vec3 vk = toVec3(v[k]);
        const VertexNormal mean = vertexNormal(v[k]);
        u[k] = mean.usable ? mean.unit : n;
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

}  // namespace

int NeighbourNormals(const PolygonList& polygons, ModelPoint v, Vec3 centre,
                     std::vector<Vec3>& normals)
{
    int appended = 0;
    for (int p = 0; p < polygons.count(); ++p) {
        const ModelPoint* corners = polygons.polygon(p);
        const int size = polygons.size(p);
        int i = 0;
        while (i < size && !(corners[i] == v)) {
            ++i;
        }
        Vec3 n;
        if (i < size && cornerNormal(corners, size, i, v, centre, n)) {
            normals.push_back(n);
            ++appended;
        }
    }
    return appended;
}

VertexNormal MeanCornerNormal(const PolygonList& polygons, ModelPoint v, Vec3 centre)
{
    std::vector<Vec3> list;
    NeighbourNormals(polygons, v, centre, list);
    Vec3 sum;
    for (const Vec3& corner : list) {
        sum = sum + corner;
    }
    return fromSum(sum, static_cast<int>(list.size()));
}

void VertexNormals::build(const PolygonList& polygons, Vec3 centre)
{
    // The sums of the corner normals per corner, each in polygon order.
    struct Sum {
        uint64_t key = kFree;
        Vec3 sum;
        int count = 0;
    };
    size_t size = 16;
    while (size < 2 * polygons.points.size()) {
        size *= 2;
    }
    std::vector<Sum> sums(size);
    auto find = [&](uint64_t key) -> Sum& {
        size_t i = slotOf(key, size);
        while (sums[i].key != kFree && sums[i].key != key) {
            i = (i + 1) & (size - 1);
        }
        sums[i].key = key;
        return sums[i];
    };
    for (int p = 0; p < polygons.count(); ++p) {
        const ModelPoint* corners = polygons.polygon(p);
        const int n = polygons.size(p);
        for (int i = 0; i < n; ++i) {
            // A corner counts at its first place in the polygon.
            int j = 0;
            while (!(corners[j] == corners[i])) {
                ++j;
            }
            Sum& s = find(keyOf(corners[i]));
            Vec3 normal;
            if (j == i && cornerNormal(corners, n, i, corners[i], centre, normal)) {
                s.sum = s.sum + normal;
                ++s.count;
            }
        }
    }
    // Then the table kept, sized for the corners there are.
    size_t corners = 0;
    for (const Sum& sum : sums) {
        corners += sum.key != kFree ? 1 : 0;
    }
    size_t kept = 16;
    while (3 * kept < 4 * corners) {
        kept *= 2;
    }
    slots_.assign(kept, Slot{});
    for (const Sum& sum : sums) {
        if (sum.key == kFree) {
            continue;
        }
        size_t i = slotOf(sum.key, kept);
        while (slots_[i].key != kFree) {
            i = (i + 1) & (kept - 1);
        }
        slots_[i].key = sum.key;
        slots_[i].normal = fromSum(sum.sum, sum.count);
    }
}

VertexNormal VertexNormals::at(ModelPoint v) const
{
    if (slots_.empty()) {
        return {};
    }
    const uint64_t key = keyOf(v);
    const size_t size = slots_.size();
    size_t i = slotOf(key, size);
    while (slots_[i].key != kFree) {
        if (slots_[i].key == key) {
            return slots_[i].normal;
        }
        i = (i + 1) & (size - 1);
    }
    return {};
}

Vec3 SmoothNormal(const PolygonList& polygons, Vec3 centre, const Triangle& t, Vec3 n, Vec3 h)
{
    return smoothNormal([&](ModelPoint v) { return MeanCornerNormal(polygons, v, centre); }, centre,
                        t, n, h);
}

Vec3 SmoothNormal(const VertexNormals& normals, Vec3 centre, const Triangle& t, Vec3 n, Vec3 h)
{
    return smoothNormal([&](ModelPoint v) { return normals.at(v); }, centre, t, n, h);
}

}  // namespace kestrix
