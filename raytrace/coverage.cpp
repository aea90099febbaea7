#include "raytrace/coverage.h"

#include "raytrace/tessellate.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <thread>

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
    if (n == 0 || width <= 0 || height <= 0) {
        return;
    }
    double top = polygon[0].y;
    double bottom = polygon[0].y;
    for (size_t i = 0; i < n; ++i) {
        const DevicePoint& p = polygon[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return;
        }
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const int firstRow = static_cast<int>(
        std::max(std::ceil(top - 0.5), static_cast<double>(std::max(bandFirst, 0))));
    const int lastRow = static_cast<int>(
        std::min(std::floor(bottom + 0.5), static_cast<double>(std::min(bandLast, height - 1))));

    struct Crossing {
        double x;
        int winding;
    };
    std::vector<Crossing> crossings;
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

std::vector<uint8_t> DrawCoverageMask(const FigureStore& figures, const CameraView& view, int width,
                                      int height, int referenceWidth, int referenceHeight,
                                      int threads)
{
    std::vector<uint8_t> mask(
        static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)), 0);
    if (mask.empty() || referenceWidth <= 0 || referenceHeight <= 0) {
        return mask;
    }
    const double w = width;
    const double h = height;
    const double scale = std::min(w / referenceWidth, h / referenceHeight);
    // Every polygon projected first, in order: a refused point takes the previous point's
    // place, as in the wire frame.
    PicturePoint previous;
    std::vector<DevicePoint> device;
    std::vector<size_t> start{0};
    for (int f = 0; f < MAX_FIGURES; ++f) {
        if (!isRendered(figures, f)) {
            continue;
        }
        const PolygonList polygons = figurePolygons(figures.figures[f]);
        for (int p = 0; p < polygons.count(); ++p) {
            const ModelPoint* points = polygons.polygon(p);
            for (int i = 0; i < polygons.size(p); ++i) {
                const PicturePoint s = projectPoint(view, toVec3(points[i]), previous);
                device.push_back({0.5 * w + scale * s.sx, 0.5 * h - scale * s.sy});
            }
            start.push_back(device.size());
        }
    }
    // Then filled, each band of rows by itself.
    auto fillBand = [&](int first, int last) {
        for (size_t p = 0; p + 1 < start.size(); ++p) {
            fillPolygon(device.data() + start[p], start[p + 1] - start[p], width, height, first,
                        last, mask);
        }
    };
    const int bands = std::clamp(threads, 1, height);
    std::vector<std::thread> workers;
    for (int b = 1; b < bands; ++b) {
        try {
            workers.emplace_back(fillBand, height * b / bands, height * (b + 1) / bands - 1);
        } catch (const std::system_error&) {
            fillBand(height * b / bands, height * (b + 1) / bands - 1);
        }
    }
    fillBand(0, height / bands - 1);
    for (std::thread& t : workers) {
        t.join();
    }
    return mask;
}

}  // namespace kestrix
