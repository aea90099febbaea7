#include "raytrace/fasttracer.h"

#include "raytrace/bmp.h"

#include "raytrace/sidebyside.h"
#include "raytrace/smooth.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

namespace kestrix {

namespace {

// How far along a ray the searches look: primary rays accept hits nearer than 30000 on either
// side of the eye, secondary rays crossings with 0 < t < 400, shadow rays crossings between the
// point and as far beyond the light again. The margins are far wider than the rounding of the
// tests that decide.
constexpr double kPrimaryReach = 30000.0;
constexpr double kSecondaryReach = 400.0;
constexpr double kMargin = 0.01;

}  // namespace

void PictureCache::load(const Scene& parameters, TracerCallbacks& callbacks)
{
    files_.clear();
    missing_.clear();
    for (const MappingEntry& e : parameters.mapping) {
        const int kind = e.kind / 4;
        if (e.kind == 0 || (kind != 1 && kind != 2) || e.figure < 0 || e.figure >= MAX_FIGURES) {
            continue;
        }
        const std::string path = mappingPath(e);
        if (files_.count(path) != 0) {
            continue;
        }
        // A picture that cannot be read maps as a missing one, never as noise.
        MappingPicture picture = readMappingPicture(callbacks.resolvePath(path));
        if (picture.ok) {
            files_[path] = std::make_unique<std::vector<uint8_t>>(std::move(picture.bytes));
        } else {
            files_[path] = nullptr;
            missing_.push_back(path);
        }
    }
}

// Three outcomes: false for a path never loaded, true with null for a file that could not be
// opened, true with the bytes otherwise. The pointer is good until the next load clears the files.
bool PictureCache::find(const std::string& path, const std::vector<uint8_t>** bytes) const
{
    const auto it = files_.find(path);
    if (it == files_.end()) {
        return false;
    }
    *bytes = it->second.get();
    return true;
}

bool FastInputs::build(const RenderInputs& inputs, TracerCallbacks& callbacks, int threads,
                       PrimarySearch search)
{
    WorkerPool pool(threads);
    return build(inputs, callbacks, pool, search);
}

bool FastInputs::build(const RenderInputs& inputs, TracerCallbacks& callbacks, WorkerPool& pool,
                       PrimarySearch search)
{
    hierarchy.build(inputs.triangles, inputs.rendered, pool);
    visibility.build(inputs, hierarchy, pool, search);
    shadows.build(inputs, hierarchy, pool, visibility.crowded());
    pictures.load(*inputs.scene, callbacks);
    mapping.build(*inputs.scene);
    // The smooth figures' vertex normals, a figure at a time per thread.
    std::vector<int16_t> smooth;
    for (int16_t f : inputs.rendered) {
        if (inputs.scene->materials[f].smoothly == 1) {
            smooth.push_back(f);
        }
    }
    try {
        sideBySide(pool, smooth.size(), [&](size_t k) {
            const int16_t f = smooth[k];
            vertexNormals[f].build(inputs.polygons[f], inputs.centres[f]);
        });
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

FastTracer::FastTracer(const RenderInputs& inputs, const FastInputs& fast,
                       TracerCallbacks& callbacks)
    : Tracer(inputs, callbacks), fast_(fast)
{
    mappingEntries_ = &fast.mapping;
}

int16_t FastTracer::FindNearestHit(Vec3 origin, Vec3 target, Vec3 direction, RayKind kind,
                                   TriangleRef from)
{
    if (kind != RAY_SECONDARY) {
        return searchNearest(origin, target, direction, kind, from);
    }
    // The same bits ask the same question: a search is a function of its arguments alone.
    auto same = [](const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    // Comparing bits treats 0.0 and -0.0 as different, which costs no more than a repeated search.
    for (int i = 0; i < secondaryCount_; ++i) {
        const Secondary& s = secondaries_[i];
        if (same(s.origin, origin) && same(s.direction, direction) && same(s.target, target) &&
            s.from == from) {
            // A miss leaves all but the distance as it was.
            if (s.figure == NO_HIT) {
                hit.nearestDistance = s.found.nearestDistance;
            } else {
                hit = s.found;
            }
            return s.figure;
        }
    }
    const int16_t figure = searchNearest(origin, target, direction, kind, from);
    Secondary& s = secondaries_[secondaryNext_];
    s = {origin, target, direction, from, figure, hit};
    // The slots form a ring. With 4 of them, next would run 1, 2, 3, 0 and the count 1, 2, 3, 4;
    // after that the count stays full and the oldest answer is overwritten.
    secondaryNext_ = (secondaryNext_ + 1) % kSecondaries;
    secondaryCount_ =
        std::max(secondaryCount_, secondaryNext_ == 0 ? kSecondaries : secondaryNext_);
    return figure;
}

int16_t FastTracer::searchNearest(Vec3 origin, Vec3 target, Vec3 direction, RayKind kind,
                                  TriangleRef from)
{
    if (!isFinite(origin) || !isFinite(direction) || (kind != RAY_PRIMARY && !isFinite(target))) {
        return Tracer::FindNearestHit(origin, target, direction, kind, from);
    }
    const double along = length(direction);
    if (!(along > 0.0)) {
        return Tracer::FindNearestHit(origin, target, direction, kind, from);
    }
    // A primary hit is nearer than 30000, |t| |direction| < 30000; a secondary crossing is
    // nearer its target, P + 200 direction, than P is: 0 < t < 400 whatever the length.
    const double reach = kind == RAY_PRIMARY ? kPrimaryReach / along : kSecondaryReach;
    const RaySpan span(origin, direction, kind == RAY_PRIMARY ? -reach - kMargin : -kMargin,
                       reach * (1.0 + 1e-9) + kMargin, along);
    if (!span.usable) {
        return Tracer::FindNearestHit(origin, target, direction, kind, from);
    }
    hit.nearestDistance = 30000.0;
    const TestedRay ray(origin, target, direction, kind);

    // The winner of the walk: the smallest distance below 30000, the earliest in walk order
    // among equals.
    const PreparedTriangle* best = nullptr;
    double bestDistance = 30000.0;
    Vec3 bestPoint;
    const Aim aim = takeAim();
    if (kind == RAY_PRIMARY && aim.row >= 0 && fast_.visibility.used()) {
        // The same winner, found with the ray's whole row.
        if (row_.row != aim.row || row_.samples != aim.samples)
            fast_.visibility.trace(aim.row, aim.samples, *this, row_);
        const size_t at = static_cast<size_t>(aim.ray);
        if (at < row_.nearest.size() &&
            std::memcmp(&row_.directions[at], &direction, sizeof direction) == 0) {
            best = row_.nearest[at];
            if (best == nullptr)
                return NO_HIT;
            planeCrossing(best->terms, origin, direction, bestPoint);
            bestDistance = length(origin - bestPoint);
            return settleNearest(*best, bestDistance, bestPoint);
        }
    }
    double bound = bestDistance * (1.0 + 1e-9) + kMargin;
    fast_.hierarchy.search(span, bound, [&](const PreparedTriangle& p, Vec3 point) {
        if ((p.figure == from.figure && p.index == from.triangle) ||
            !acceptsCrossing(p.terms, ray, point, p.boxPassed)) {
            return false;
        }
        const double dist = length(origin - point);
        if (dist < bestDistance ||
            (best != nullptr && dist == bestDistance && p.order < best->order)) {
            best = &p;
            bestDistance = dist;
            bestPoint = point;
            bound = bestDistance * (1.0 + 1e-9) + kMargin;
        }
        return false;
    });
    if (best == nullptr) {
        return NO_HIT;
    }
    return settleNearest(*best, bestDistance, bestPoint);
}

int16_t FastTracer::settleNearest(const PreparedTriangle& best, double distance, Vec3 point)
{
    const Triangle& triangle =
        inputs_.triangles.figures[best.figure].triangles[static_cast<size_t>(best.index)];
    Vec3 normal = faceNormal(triangle);
    if (material(best.figure).smoothly == 1) {
        normal = SmoothNormal(fast_.vertexNormals[best.figure], inputs_.centres[best.figure],
                              triangle, normal, point);
    }
    hit.hitNormal = normal;
    hit.hitPoint = point;
    hit.nearestDistance = distance;
    hit.hitFace = best.face;
    hit.hitTriangle = {best.figure, best.index};
    return best.figure;
}

int16_t FastTracer::ShadowTest(Vec3 point, Vec3 light, TriangleRef from)
{
    const Vec3 direction = (point - light) / length(point - light);
    const double along = length(direction);
    if (!isFinite(point) || !isFinite(light) || !isFinite(direction) || !(along > 0.0)) {
        return Tracer::ShadowTest(point, light, from);
    }
    // Crossings nearer the light than the point is: t in (-2 |P - L|, 0).
    const double stretch = 2.0 * length(point - light) / along;
    const RaySpan span(point, direction, -stretch * (1.0 + 1e-9) - kMargin, kMargin, along);
    if (!span.usable) {
        return Tracer::ShadowTest(point, light, from);
    }
    hit.nearestDistance = 30000.0;
    const TestedRay ray(point, light, direction, RAY_SHADOW);
    // One opaque blocker decides, whichever it is.
    auto blocksAt = [&](const PreparedTriangle& p, Vec3 crossing) {
        return !(p.figure == from.figure && p.index == from.triangle) &&
               acceptsCrossing(p.terms, ray, crossing, p.boxPassed);
    };
    auto blocks = [&](const PreparedTriangle& p) {
        Vec3 crossing;
        return planeCrossing(p.terms, point, direction, crossing) && p.accepts.contains(crossing) &&
               blocksAt(p, crossing);
    };
    Blocker* cached = nullptr;
    for (int i = 0; i < blockerCount_ && cached == nullptr; ++i) {
        cached = blockers_[i].light == light ? &blockers_[i] : nullptr;
    }
    if (cached == nullptr && blockerCount_ < LIGHT_COUNT) {
        cached = &blockers_[blockerCount_++];
        cached->light = light;
    }
    if (cached != nullptr && cached->triangle != nullptr && blocks(*cached->triangle)) {
        return FULL_SHADOW;
    }

    const double unbounded = std::numeric_limits<double>::infinity();
    const PreparedTriangle* opaque = nullptr;
    const PreparedTriangle* last = nullptr;
    auto leaf = [&](const PreparedTriangle& p, Vec3 crossing) {
        if (!blocksAt(p, crossing)) {
            return false;
        }
        if (material(p.figure).trans == 0) {
            opaque = &p;
            return true;
        }
        if (last == nullptr || p.order > last->order) {
            last = &p;
        }
        return false;
    };
    if (fast_.shadows.used()) {
        // The triangles of the cells the stretch passes through, tested as the hierarchy's
        // leaves test theirs. The test of the distance from the light, which acceptsCrossing
        // makes too, comes first: most crossings lie beyond the light's reach, and it is cheap.
        fast_.shadows.search(
            point, direction, span.from, span.to, shadowMarks_, [&](const PreparedTriangle& p) {
                Vec3 crossing;
                return planeCrossing(p.terms, point, direction, crossing) &&
                       p.accepts.contains(crossing) &&
                       CloserToTarget(light, ray.reachOfOrigin(), crossing) && leaf(p, crossing);
            });
    } else {
        fast_.hierarchy.search<false>(span, unbounded, leaf);
    }
    if (opaque != nullptr) {
        if (cached != nullptr) {
            cached->triangle = opaque;
        }
        return FULL_SHADOW;
    }
    return last == nullptr ? NO_HIT : last->figure;
}

std::unique_ptr<PictureSource> FastTracer::openPicture(const std::string& path)
{
    const std::vector<uint8_t>* bytes = nullptr;
    if (!fast_.pictures.find(path, &bytes)) {
        return Tracer::openPicture(path);
    }
    // The file is already known to be missing, so null is returned without trying the disk again;
    // only paths never loaded go to the base class.
    if (bytes == nullptr) {
        return nullptr;
    }
    return std::make_unique<MemoryPictureSource>(*bytes);
}

}  // namespace kestrix
