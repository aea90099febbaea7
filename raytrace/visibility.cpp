#include "raytrace/visibility.h"

#include "raytrace/boxes.h"
#include "raytrace/intersect.h"
#include "raytrace/sidebyside.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace kestrix {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// A primary hit is nearer than this, as the search starts it.
constexpr double kNoHit = 30000.0;

// Scenes of fewer triangles never need the row-wise search.
constexpr size_t kFewTriangles = 4096;
// The rays searched through the hierarchy to decide, the triangles a search may pass to its
// test before it is cut short, and the mean beyond which the row-wise search is taken.
constexpr int kTrialGrid = 8;
constexpr int kTrialCap = 4096;
constexpr int kTrialMean = 512;

// Where the picture's points lie for the camera: a point P of the model is met by the ray of
// the picture's point (x, y) with x = w/2 + k a / c and y = h/2 + k b / c, where (a, b, c) are
// P - eye in the frame of the camera's right, down and forward, as Tracer::PrimaryRay builds
// the ray's direction from them.
struct Projection {
    Vec3 eye;
    double inverse[3][3] = {};
    double k = 0.0;
    double halfWidth = 0.0;
    double halfHeight = 0.0;
    bool usable = false;

    explicit Projection(const RenderInputs& inputs)
    {
        const CameraView& c = inputs.camera;
        eye = c.eye;
        const double dist = length(c.eye - c.lookAt);
        const Vec3 back = (c.eye - c.lookAt) / dist;
        const double w = inputs.width;
        const double h = inputs.height;
        const double ratio = std::min(w / inputs.referenceWidth, h / inputs.referenceHeight);
        k = 0.05 * dist * ratio * dist;
        halfWidth = 0.5 * w;
        halfHeight = 0.5 * h;
        // The columns right, -up and -back; their inverse.
        const Vec3 cols[3] = {c.cameraRight, -1.0 * c.cameraUp, -1.0 * back};
        const double m[3][3] = {{cols[0].x, cols[1].x, cols[2].x},
                                {cols[0].y, cols[1].y, cols[2].y},
                                {cols[0].z, cols[1].z, cols[2].z}};
        const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        usable = std::isfinite(det) && std::fabs(det) > 1e-12 && std::isfinite(k) && k > 0.0;
        if (!usable)
            return;
        for (int r = 0; r < 3; ++r) {
            for (int col = 0; col < 3; ++col) {
                const int r1 = (col + 1) % 3;
                const int r2 = (col + 2) % 3;
                const int c1 = (r + 1) % 3;
                const int c2 = (r + 2) % 3;
                inverse[r][col] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
            }
        }
    }

    // The picture's point of p and the side of the eye it lies on; false when p lies too near
    // the plane through the eye across the view for its point to be worked out.
    bool project(Vec3 p, double& x, double& y, double& side) const
    {
        const Vec3 v = p - eye;
        const double a = inverse[0][0] * v.x + inverse[0][1] * v.y + inverse[0][2] * v.z;
        const double b = inverse[1][0] * v.x + inverse[1][1] * v.y + inverse[1][2] * v.z;
        const double c = inverse[2][0] * v.x + inverse[2][1] * v.y + inverse[2][2] * v.z;
        if (!(std::fabs(c) > 1e-6 * (std::fabs(a) + std::fabs(b) + std::fabs(c))))
            return false;
        x = halfWidth + k * a / c;
        y = halfHeight + k * b / c;
        side = c;
        return std::isfinite(x) && std::isfinite(y);
    }
};

// The distance from p to the nearest point of the triangle a, b, c.
double distanceToTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c)
{
    const Vec3 ab = b - a;
    const Vec3 ac = c - a;
    const Vec3 ap = p - a;
    const double d1 = dot(ab, ap);
    const double d2 = dot(ac, ap);
    if (d1 <= 0.0 && d2 <= 0.0)
        return length(ap);
    const Vec3 bp = p - b;
    const double d3 = dot(ab, bp);
    const double d4 = dot(ac, bp);
    if (d3 >= 0.0 && d4 <= d3)
        return length(bp);
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0) {
        const double t = d1 / (d1 - d3);
        return length(p - (a + t * ab));
    }
    const Vec3 cp = p - c;
    const double d5 = dot(ab, cp);
    const double d6 = dot(ac, cp);
    if (d6 >= 0.0 && d5 <= d6)
        return length(cp);
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0) {
        const double t = d2 / (d2 - d6);
        return length(p - (a + t * ac));
    }
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0.0 && (d4 - d3) >= 0.0 && (d5 - d6) >= 0.0) {
        const double t = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return length(p - (b + t * (c - b)));
    }
    const double sum = va + vb + vc;
    if (!(std::fabs(sum) > 0.0))
        return 0.0;  // no area: the least distance is not known better than this
    const double v = vb / sum;
    const double w = vc / sum;
    return length(p - (a + v * ab + w * ac));
}

double distanceToBox(Vec3 p, const FloatBox& box)
{
    const double c[3] = {p.x, p.y, p.z};
    double sum = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double lo = box.lo[i];
        const double hi = box.hi[i];
        const double d = c[i] < lo ? lo - c[i] : c[i] > hi ? c[i] - hi : 0.0;
        if (std::isfinite(d))
            sum += d * d;
        else
            return 0.0;
    }
    return std::sqrt(sum);
}

// The direction of a primary ray, as near as the decision needs it.
Vec3 trialDirection(const RenderInputs& inputs, double x, double y)
{
    const CameraView& c = inputs.camera;
    const double dist = length(c.eye - c.lookAt);
    const Vec3 back = (c.eye - c.lookAt) / dist;
    const double w = inputs.width;
    const double h = inputs.height;
    const double ratio = std::min(w / inputs.referenceWidth, h / inputs.referenceHeight);
    const double scale = 0.05 * dist * ratio;
    return normalise(((x - 0.5 * w) / scale) * c.cameraRight -
                     ((y - 0.5 * h) / scale) * c.cameraUp - dist * back);
}

// The test of the nearest-hit search of a primary ray: the crossing it accepts, and its
// distance from the eye.
bool primaryCrossing(const PreparedTriangle& p, const TestedRay& ray, Vec3& point, double& dist)
{
    if (!planeCrossing(p.terms, ray.origin, ray.direction, point) || !p.accepts.contains(point) ||
        !acceptsCrossing(p.terms, ray, point, p.boxPassed))
        return false;
    dist = length(ray.origin - point);
    return true;
}

}  // namespace

bool PrimaryVisibility::decide(const RenderInputs& inputs, const TriangleHierarchy& hierarchy) const
{
    if (hierarchy.triangleCount() < kFewTriangles || inputs.width <= 0 || inputs.height <= 0)
        return false;
    // A few rays over the picture searched as a primary ray is: how many triangles reach the
    // test before the search ends, each search cut short at a cap.
    long tested = 0;
    const CameraView& view = inputs.camera;
    for (int gy = 0; gy < kTrialGrid; ++gy) {
        for (int gx = 0; gx < kTrialGrid; ++gx) {
            const Vec3 d = trialDirection(inputs, (gx + 0.5) * inputs.width / kTrialGrid,
                                          (gy + 0.5) * inputs.height / kTrialGrid);
            const double along = length(d);
            if (!isFinite(view.eye) || !isFinite(d) || !(along > 0.0))
                return false;
            const double reach = kNoHit / along;
            const RaySpan span(view.eye, d, -reach - 0.01, reach * (1.0 + 1e-9) + 0.01, along);
            if (!span.usable)
                return false;
            const TestedRay ray(view.eye, view.lookAt, d, RAY_PRIMARY);
            double best = kNoHit;
            double bound = best * (1.0 + 1e-9) + 0.01;
            int count = 0;
            hierarchy.search(span, bound, [&](const PreparedTriangle& p, Vec3) {
                Vec3 point;
                double dist = 0.0;
                if (primaryCrossing(p, ray, point, dist) && dist < best) {
                    best = dist;
                    bound = best * (1.0 + 1e-9) + 0.01;
                }
                return ++count >= kTrialCap;
            });
            tested += count;
        }
    }
    return tested > static_cast<long>(kTrialGrid) * kTrialGrid * kTrialMean;
}

void PrimaryVisibility::build(const RenderInputs& inputs, const TriangleHierarchy& hierarchy,
                              WorkerPool& pool, PrimarySearch search)
{
    used_ = false;
    crowded_ = false;
    regions_.clear();
    order_.clear();
    hierarchy_ = &hierarchy;
    const bool used = search == PrimarySearch::ByRows ||
                      (search == PrimarySearch::Chosen && decide(inputs, hierarchy));
    crowded_ = used;
    if (!used || !Projection(inputs).usable)
        return;
    prepare(inputs, hierarchy, pool);
    used_ = true;
}

void PrimaryVisibility::prepare(const RenderInputs& inputs, const TriangleHierarchy& hierarchy,
                                WorkerPool& pool)
{
    eye_ = inputs.camera.eye;
    lookAt_ = inputs.camera.lookAt;
    width_ = inputs.width;
    const Projection projection(inputs);
    const size_t count = hierarchy.triangleCount();
    regions_.resize(count);
    const PreparedTriangle* triangles = hierarchy.triangleData();
    const size_t pieces = std::min<size_t>(count, static_cast<size_t>(pool.threads()) * 8);
    sideBySide(pool, pieces, [&](size_t piece) {
        for (size_t k = count * piece / pieces; k < count * (piece + 1) / pieces; ++k) {
            const PreparedTriangle& p = triangles[k];
            const Triangle& t =
                inputs.triangles.figures[p.figure].triangles[static_cast<size_t>(p.index)];
            Region& r = regions_[k];
            const double reach = acceptanceReach(t);
            const Vec3 v[3] = {vertexOf(t, 0), vertexOf(t, 1), vertexOf(t, 2)};
            // Every point the tests accept lies within `reach` of the triangle and inside its
            // box: no nearer the eye than either allows.
            double least = distanceToBox(eye_, p.accepts);
            if (std::isfinite(reach))
                least = std::max(least, distanceToTriangle(eye_, v[0], v[1], v[2]) - reach);
            r.least = std::max(0.0, least * (1.0 - 1e-9) - 1e-6);
            // Its rays: those through the triangle widened by `reach` (within the cubes about
            // its corners), or through its box, on one side of the eye.
            r.everywhere = true;
            r.boxOnly = false;
            double lo[2] = {kInfinity, kInfinity};
            double hi[2] = {-kInfinity, -kInfinity};
            double margin = 0.0;
            bool projected = true;
            double side = 0.0;
            const auto take = [&](Vec3 q, double& x, double& y) {
                double s = 0.0;
                if (!projection.project(q, x, y, s) || (side != 0.0 && (s > 0.0) != (side > 0.0)))
                    return false;
                side = s;
                lo[0] = std::min(lo[0], x);
                lo[1] = std::min(lo[1], y);
                hi[0] = std::max(hi[0], x);
                hi[1] = std::max(hi[1], y);
                return true;
            };
            if (std::isfinite(reach)) {
                for (int c = 0; c < 3 && projected; ++c) {
                    double cx = 0.0;
                    double cy = 0.0;
                    projected = take(v[c], cx, cy);
                    r.corner[c][0] = static_cast<float>(cx);
                    r.corner[c][1] = static_cast<float>(cy);
                    for (int n = 0; n < 8 && projected; ++n) {
                        const Vec3 q{v[c].x + ((n & 1) != 0 ? reach : -reach),
                                     v[c].y + ((n & 2) != 0 ? reach : -reach),
                                     v[c].z + ((n & 4) != 0 ? reach : -reach)};
                        double qx = 0.0;
                        double qy = 0.0;
                        projected = take(q, qx, qy);
                        margin = std::max({margin, std::fabs(qx - cx), std::fabs(qy - cy)});
                    }
                }
            } else {
                r.boxOnly = true;
                for (int n = 0; n < 8 && projected; ++n) {
                    const Vec3 q{(n & 1) != 0 ? p.accepts.hi[0] : p.accepts.lo[0],
                                 (n & 2) != 0 ? p.accepts.hi[1] : p.accepts.lo[1],
                                 (n & 4) != 0 ? p.accepts.hi[2] : p.accepts.lo[2]};
                    double qx = 0.0;
                    double qy = 0.0;
                    projected = isFinite(q) && take(q, qx, qy);
                }
            }
            if (!projected)
                continue;
            // Room for the rounding of the rays' directions and of these points.
            margin += 0.5 + 1e-6 * (std::fabs(lo[0]) + std::fabs(hi[0]) + std::fabs(lo[1]) +
                                    std::fabs(hi[1]));
            r.everywhere = false;
            r.margin = static_cast<float>(margin * (1.0 + 1e-6)) + 0.5f;
            for (int a = 0; a < 2; ++a) {
                r.lo[a] = static_cast<float>(lo[a] - margin) - 1.0f;
                r.hi[a] = static_cast<float>(hi[a] + margin) + 1.0f;
            }
        }
    });
    order_.resize(count);
    for (size_t k = 0; k < count; ++k)
        order_[k] = static_cast<uint32_t>(k);
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
        return regions_[a].least < regions_[b].least ||
               (regions_[a].least == regions_[b].least && a < b);
    });
}

bool PrimaryVisibility::across(const Region& r, double y, double& x0, double& x1) const
{
    if (r.everywhere) {
        x0 = -kInfinity;
        x1 = kInfinity;
        return true;
    }
    if (y < r.lo[1] || y > r.hi[1])
        return false;
    if (r.boxOnly) {
        x0 = r.lo[0];
        x1 = r.hi[0];
        return true;
    }
    // The triangle's stretch within the band y +- margin, widened by the margin.
    const double m = r.margin;
    const double band[2] = {y - m, y + m};
    double lo = kInfinity;
    double hi = -kInfinity;
    for (int c = 0; c < 3; ++c) {
        const double ax = r.corner[c][0];
        const double ay = r.corner[c][1];
        if (ay >= band[0] && ay <= band[1]) {
            lo = std::min(lo, ax);
            hi = std::max(hi, ax);
        }
        const double bx = r.corner[(c + 1) % 3][0];
        const double by = r.corner[(c + 1) % 3][1];
        for (double edge : band) {
            if ((ay - edge) * (by - edge) < 0.0) {
                const double x = ax + (bx - ax) * (edge - ay) / (by - ay);
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        }
    }
    if (!(lo <= hi))
        return false;
    x0 = lo - m - 1.0;
    x1 = hi + m + 1.0;
    return true;
}

void PrimaryVisibility::trace(int row, int samples, const Tracer& tracer, Row& out) const
{
    const int n = samples;
    const size_t perRow = static_cast<size_t>(width_) * static_cast<size_t>(n);
    const size_t rays = perRow * static_cast<size_t>(n);
    out.row = row;
    out.samples = n;
    out.directions.resize(rays);
    out.nearest.assign(rays, nullptr);
    std::vector<double> sampleY(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j)
        sampleY[static_cast<size_t>(j)] = n == 1 ? row : row + ((j + 0.5) / n - 0.5);
    const auto sampleX = [&](size_t q) {
        const int px = static_cast<int>(q / static_cast<size_t>(n));
        const int i = static_cast<int>(q % static_cast<size_t>(n));
        return n == 1 ? static_cast<double>(px) : px + ((i + 0.5) / n - 0.5);
    };
    for (int j = 0; j < n; ++j) {
        for (size_t q = 0; q < perRow; ++q)
            out.directions[static_cast<size_t>(j) * perRow + q] =
                tracer.PrimaryRay(sampleX(q), sampleY[static_cast<size_t>(j)]);
    }
    if (rays == 0)
        return;
    // Per sample row, the nearest distance found so far of each ray, with the largest of every
    // stretch of them above (a tree of maxima), so that the rays no triangle can improve are
    // passed over in a few steps.
    size_t leaves = 1;
    while (leaves < perRow)
        leaves *= 2;
    std::vector<double> tree(2 * leaves * static_cast<size_t>(n), -kInfinity);
    for (int j = 0; j < n; ++j) {
        double* t = tree.data() + 2 * leaves * static_cast<size_t>(j);
        for (size_t q = 0; q < perRow; ++q)
            t[leaves + q] = kNoHit;
        for (size_t node = leaves - 1; node > 0; --node)
            t[node] = std::max(t[2 * node], t[2 * node + 1]);
    }
    const PreparedTriangle* triangles = hierarchy_->triangleData();
    const auto test = [&](const PreparedTriangle& p, int j, size_t q) {
        double* t = tree.data() + 2 * leaves * static_cast<size_t>(j);
        const size_t ray = static_cast<size_t>(j) * perRow + q;
        const TestedRay tested(eye_, lookAt_, out.directions[ray], RAY_PRIMARY);
        Vec3 point;
        double dist = 0.0;
        if (!primaryCrossing(p, tested, point, dist))
            return;
        const PreparedTriangle* best = out.nearest[ray];
        const double bestDistance = t[leaves + q];
        if (dist < bestDistance ||
            (best != nullptr && dist == bestDistance && p.order < best->order)) {
            out.nearest[ray] = &p;
            t[leaves + q] = dist;
            for (size_t node = (leaves + q) / 2; node > 0; node /= 2)
                t[node] = std::max(t[2 * node], t[2 * node + 1]);
        }
    };
    // The rays q0 ... q1 of sample row j that the triangle may still improve.
    const auto visit = [&](auto& self, const PreparedTriangle& p, double least, int j, size_t node,
                           size_t first, size_t last, size_t q0, size_t q1) -> void {
        const double* t = tree.data() + 2 * leaves * static_cast<size_t>(j);
        if (last < q0 || first > q1 || t[node] < least)
            return;
        if (node >= leaves) {
            test(p, j, node - leaves);
            return;
        }
        const size_t middle = (first + last) / 2;
        self(self, p, least, j, 2 * node, first, middle, q0, q1);
        self(self, p, least, j, 2 * node + 1, middle + 1, last, q0, q1);
    };
    double farthest = kNoHit;
    size_t taken = 0;
    for (const uint32_t k : order_) {
        const Region& r = regions_[k];
        // No triangle left is nearer than the hit of every ray.
        if (r.least > farthest)
            break;
        if ((++taken & 255) == 0) {
            farthest = -kInfinity;
            for (int j = 0; j < n; ++j)
                farthest = std::max(farthest, tree[2 * leaves * static_cast<size_t>(j) + 1]);
        }
        for (int j = 0; j < n; ++j) {
            double x0 = 0.0;
            double x1 = 0.0;
            if (!across(r, sampleY[static_cast<size_t>(j)], x0, x1))
                continue;
            // The rays whose points lie in x0 ... x1, one more on each side.
            const double from = std::ceil((x0 + 0.5) * n - 0.5) - 1.0;
            const double to = std::floor((x1 + 0.5) * n - 0.5) + 1.0;
            if (to < 0.0 || from > static_cast<double>(perRow - 1))
                continue;
            const size_t q0 = from < 0.0 ? 0 : static_cast<size_t>(from);
            const size_t q1 =
                to > static_cast<double>(perRow - 1) ? perRow - 1 : static_cast<size_t>(to);
            visit(visit, triangles[k], r.least, j, 1, 0, leaves - 1, q0, q1);
        }
    }
}

}  // namespace kestrix
