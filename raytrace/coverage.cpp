#include "raytrace/coverage.h"

#include "raytrace/sidebyside.h"
#include "raytrace/tessellate.h"

#include <algorithm>
#include <cmath>

namespace kestrix {

namespace {

void markSpan(std::vector<uint8_t>& mask, int width, int row, double from, double to)
{
    const double first = std::max(std::ceil(from), 0.0);
    const double last = std::min(std::floor(to), static_cast<double>(width - 1));
    if (!(first <= last)) {
        return;
    }
    uint8_t* line = mask.data() + static_cast<size_t>(row) * static_cast<size_t>(width);
    std::fill(line + static_cast<int>(first), line + static_cast<int>(last) + 1, uint8_t{1});
}

}  // namespace

namespace {

struct Crossing {
    double x;
    int winding;
};

// The rows a polygon can mark (see below): empty when it has no point or a point that is not
// finite.
bool polygonRows(const DevicePoint* polygon, size_t n, int height, int& firstRow, int& lastRow)
{
    if (n == 0) {
        return false;
    }
    double top = polygon[0].y;
    double bottom = polygon[0].y;
    for (size_t i = 0; i < n; ++i) {
        const DevicePoint& p = polygon[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return false;
        }
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const double first = std::max(std::ceil(top - 0.5), 0.0);
    const double last = std::min(std::floor(bottom + 0.5), static_cast<double>(height - 1));
    if (!(first <= last)) {
        return false;
    }
    firstRow = static_cast<int>(first);
    lastRow = static_cast<int>(last);
    return true;
}

// Marks the rows firstRow ... lastRow of one polygon; `crossings` is scratch.
void fillRows(const DevicePoint* polygon, size_t n, int width, int firstRow, int lastRow,
              std::vector<uint8_t>& mask, std::vector<Crossing>& crossings)
{
    for (int row = firstRow; row <= lastRow; ++row) {
        const double y = row;
        crossings.clear();
        for (size_t i = 0; i < n; ++i) {
            const DevicePoint a = polygon[i];
            const DevicePoint b = polygon[(i + 1) % n];
            // The interior: edges crossing the sample line, half-open at their lower end.
            if ((a.y <= y && y < b.y) || (b.y <= y && y < a.y)) {
                const double x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
                crossings.push_back({x, b.y > a.y ? 1 : -1});
            }
            // The outline: the part of the edge inside the row's band of height one.
            double t0 = 0.0;
            double t1 = 1.0;
            if (a.y == b.y) {
                if (std::fabs(a.y - y) > 0.5) {
                    continue;
                }
            } else {
                double ta = (y - 0.5 - a.y) / (b.y - a.y);
                double tb = (y + 0.5 - a.y) / (b.y - a.y);
                if (ta > tb) {
                    std::swap(ta, tb);
                }
                t0 = std::max(t0, ta);
                t1 = std::min(t1, tb);
                if (t0 > t1) {
                    continue;
                }
            }
            const double x0 = a.x + t0 * (b.x - a.x);
            const double x1 = a.x + t1 * (b.x - a.x);
            markSpan(mask, width, row, std::min(x0, x1) - 0.5, std::max(x0, x1) + 0.5);
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        int winding = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].winding;
            if (winding != 0) {
                markSpan(mask, width, row, crossings[i].x, crossings[i + 1].x);
            }
        }
    }
}

}  // namespace

// Rasterisation rule: pixel (x, y) is the unit square centred on device point (x, y), the
// point its primary ray passes through. It is covered when that centre lies inside the
// polygon by the winding rule, or when the square touches the polygon's outline (as a pen one
// pixel wide would), so no edge of a polygon leaves an untraced seam.
void fillPolygon(const std::vector<DevicePoint>& polygon, int width, int height,
                 std::vector<uint8_t>& mask)
{
    fillPolygon(polygon.data(), polygon.size(), width, height, 0, height - 1, mask);
}

void fillPolygon(const DevicePoint* polygon, size_t n, int width, int height, int bandFirst,
                 int bandLast, std::vector<uint8_t>& mask)
{
    int firstRow = 0;
    int lastRow = 0;
    if (width <= 0 || height <= 0 || !polygonRows(polygon, n, height, firstRow, lastRow)) {
        return;
    }
    std::vector<Crossing> crossings;
    fillRows(polygon, n, width, std::max(firstRow, bandFirst), std::min(lastRow, bandLast), mask,
             crossings);
}

std::vector<uint8_t> DrawCoverageMask(const FigureStore& figures, const CameraView& view, int width,
                                      int height, int referenceWidth, int referenceHeight,
                                      int threads)
{
    WorkerPool pool(threads);
    return DrawCoverageMask(figures, view, width, height, referenceWidth, referenceHeight, pool);
}

std::vector<uint8_t> DrawCoverageMask(const FigureStore& figures, const CameraView& view, int width,
                                      int height, int referenceWidth, int referenceHeight,
                                      WorkerPool& pool)
{
    std::vector<uint8_t> mask(
        static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)), 0);
    if (mask.empty() || referenceWidth <= 0 || referenceHeight <= 0) {
        return mask;
    }
    const double w = width;
    const double h = height;
    const double scale = std::min(w / referenceWidth, h / referenceHeight);
    const int bands = std::clamp(4 * pool.threads(), 1, height);
    auto bandOf = [&](int row) {
        return static_cast<size_t>(static_cast<int64_t>(row) * bands / height);
    };

    // One rendered figure's polygons: the projected points, which of them the projection
    // refused, the device points, and the polygons by band of rows.
    struct Placed {
        int32_t polygon;
        int firstRow;
        int lastRow;
    };
    struct Projected {
        int figure = 0;
        std::vector<PicturePoint> points;
        std::vector<uint8_t> refused;
        bool anyRefused = false;
        std::vector<int32_t> start;
        std::vector<DevicePoint> device;
        std::vector<std::vector<Placed>> inBand;
    };
    std::vector<Projected> projected;
    for (int f = 0; f < MAX_FIGURES; ++f) {
        if (isRendered(figures, f)) {
            projected.emplace_back().figure = f;
        }
    }
    auto place = [&](Projected& out) {
        out.device.resize(out.points.size());
        for (size_t i = 0; i < out.points.size(); ++i) {
            out.device[i] = {0.5 * w + scale * out.points[i].sx,
                             0.5 * h - scale * out.points[i].sy};
        }
        out.inBand.assign(static_cast<size_t>(bands), {});
        for (size_t p = 0; p + 1 < out.start.size(); ++p) {
            int firstRow = 0;
            int lastRow = 0;
            const size_t from = static_cast<size_t>(out.start[p]);
            const size_t n = static_cast<size_t>(out.start[p + 1]) - from;
            if (polygonRows(out.device.data() + from, n, height, firstRow, lastRow)) {
                for (size_t b = bandOf(firstRow); b <= bandOf(lastRow); ++b) {
                    out.inBand[b].push_back({static_cast<int32_t>(p), firstRow, lastRow});
                }
            }
        }
    };
    // The figures side by side. A point the projection refuses takes the place of the point
    // before it, as in the wire frame: the projection gives back `previous` then, and two
    // different ones tell a refusal from a result that happens to equal one of them.
    sideBySide(pool, projected.size(), [&](size_t k) {
        Projected& out = projected[k];
        const PolygonList polygons = figurePolygons(figures.figures[out.figure]);
        out.start = polygons.start;
        out.points.resize(polygons.points.size());
        out.refused.assign(polygons.points.size(), 0);
        for (size_t i = 0; i < polygons.points.size(); ++i) {
            const Vec3 p = toVec3(polygons.points[i]);
            PicturePoint previous{INT16_MIN, INT16_MIN};
            PicturePoint s = projectPoint(view, p, previous);
            if (s == PicturePoint{INT16_MIN, INT16_MIN}) {
                PicturePoint other{INT16_MAX, INT16_MAX};
                s = projectPoint(view, p, other);
                out.refused[i] = s == PicturePoint{INT16_MAX, INT16_MAX} ? 1 : 0;
                out.anyRefused = out.anyRefused || out.refused[i] != 0;
            }
            out.points[i] = s;
        }
        if (!out.anyRefused) {
            place(out);
        }
    });
    // The refused points in order, across the figures; their figures placed again.
    PicturePoint previous;
    for (Projected& figure : projected) {
        if (!figure.anyRefused) {
            if (!figure.points.empty()) {
                previous = figure.points.back();
            }
            continue;
        }
        for (size_t i = 0; i < figure.points.size(); ++i) {
            if (figure.refused[i] != 0) {
                figure.points[i] = previous;
            }
            previous = figure.points[i];
        }
        place(figure);
    }
    // Then each band filled by itself.
    sideBySide(pool, static_cast<size_t>(bands), [&](size_t b) {
        const int first = static_cast<int>((static_cast<int64_t>(b) * height + bands - 1) / bands);
        const int last =
            static_cast<int>((static_cast<int64_t>(b + 1) * height + bands - 1) / bands) - 1;
        std::vector<Crossing> crossings;
        for (const Projected& figure : projected) {
            for (const Placed& placed : figure.inBand[b]) {
                const size_t from = static_cast<size_t>(figure.start[placed.polygon]);
                const size_t n = static_cast<size_t>(figure.start[placed.polygon + 1]) - from;
                fillRows(figure.device.data() + from, n, width, std::max(placed.firstRow, first),
                         std::min(placed.lastRow, last), mask, crossings);
            }
        }
    });
    return mask;
}

}  // namespace kestrix
