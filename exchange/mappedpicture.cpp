/*
 * Turns a whole mapping into texture data: a place in the picture for each triangle corner, and
 * the bitmap itself as PNG bytes. Each triangle is handled alone in a fixed order: angles to
 * places, then the seam, then corners without a longitude, whose average relies on the seam being
 * settled.
 */
#include "exchange/mappedpicture.h"

#include "exchange/png.h"
#include "raytrace/tessellate.h"
#include "raytrace/texture.h"

#include <algorithm>
#include <cmath>

namespace kestrix {

std::vector<std::array<TexturePlace, 3>> wholeMappingCorners(const Figure& figure,
                                                             const FigureMesh& mesh,
                                                             const MappingEntry& entry)
{
    const FigureCentre m = ComputeFigureCentre(figure);
    const Vec3 centre{m.x, m.y, m.z};
    std::vector<std::array<TexturePlace, 3>> out;
    out.reserve(mesh.triangles.size());
    for (const std::array<int32_t, 3>& t : mesh.triangles) {
        std::array<TexturePlace, 3> corners{};
        std::array<bool, 3> known{};
        for (size_t k = 0; k < 3; ++k) {
            const GlobeAngles a =
                wholeMappingAngles(entry, centre, toVec3(mesh.points[static_cast<size_t>(t[k])]));
            // Longitude 0 falls on u 0.5 and -90 on 0.25; latitude 90 falls on v 0.5.
            corners[k] = {0.5 + a.longitude / 360.0, a.latitude / 180.0};
            known[k] = std::isfinite(a.longitude);
            if (!std::isfinite(a.latitude))
                corners[k].v = 0.5;
        }
        // Across the seam (longitude +-180) the corners on the left go round once more.
        double low = 2.0;
        // Starting values outside the range of u: with no known corner the spread is negative, and
        // nothing is shifted.
        double high = -1.0;
        for (size_t k = 0; k < 3; ++k) {
            if (known[k]) {
                low = std::min(low, corners[k].u);
                high = std::max(high, corners[k].u);
            }
        }
        for (size_t k = 0; k < 3; ++k) {
            // Longitudes 170, 175 and -175 give u 0.972, 0.986 and 0.014. The spread exceeds half
            // the picture, so the last becomes 1.014; otherwise the triangle would run backwards
            // across nearly the whole picture.
            if (known[k] && high - low > 0.5 && corners[k].u < 0.5)
                corners[k].u += 1.0;
        }
        // A pole has no longitude of its own.
        double sum = 0.0;
        int count = 0;
        for (size_t k = 0; k < 3; ++k) {
            if (known[k]) {
                sum += corners[k].u;
                ++count;
            }
        }
        for (size_t k = 0; k < 3; ++k) {
            // The mean of the known corners: 0.986 and 1.014 give 1.0. Before the seam step they
            // would have given 0.5, the opposite side.
            if (!known[k])
                corners[k].u = count > 0 ? sum / count : 0.5;
        }
        out.push_back(corners);
    }
    return out;
}

std::vector<uint8_t> picturePng(const BitmapPicture& picture)
{
    const int32_t w = picture.width;
    const int32_t h = picture.height;
    if (w <= 0 || h <= 0)
        return {};
    std::vector<uint8_t> rgb;
    // Widened before multiplying, so a large picture does not overflow 32 bits.
    rgb.reserve(3 * static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const Rgb c = picture.pixel(x, y);
            rgb.insert(rgb.end(), {c.red, c.green, c.blue});
        }
    }
    return writePngRgb(w, h, rgb);
}

}  // namespace kestrix
