/*
 * Turns a centre and a corner point into a closed polygon in the current figure. The outline is
 * computed first in 32-bit coordinates, then copied into a draft that is checked as a whole. A
 * refusal therefore leaves the figure untouched.
 */
#include "model/polygon.h"

#include "model/capacity.h"
#include "model/orient.h"
#include "model/scene.h"

#include <cmath>
#include <cstdlib>

namespace kestrix {

std::vector<OutlinePoint> polygonOutline(ModelPoint centre, ModelPoint corner, int corners)
{
    std::vector<OutlinePoint> outline;
    // Also guards the division by `corners` and the `front()` call below.
    if (corners < 1)
        return outline;
    const double rh = std::abs(corner.x - centre.x);
    const double rv = std::abs(corner.y - centre.y);
    // With centre y 0 and corner y 20, the start is -90 degrees and the first vertex lies at y =
    // -20.
    const double start = corner.y < centre.y ? 90.0 : -90.0;
    const double step = 360.0 / corners;
    double turned = 0.0;
    for (int k = 0; k < corners; ++k) {
        const double theta = degreesToRadians(start + turned);
        outline.push_back({static_cast<int32_t>(std::trunc(std::cos(theta) * rh + centre.x)),
                           static_cast<int32_t>(std::trunc(std::sin(theta) * rv + centre.y)),
                           centre.z});
        turned += step;
    }
    // Copying the first vertex closes the outline exactly, whereas recomputing it at 360 degrees
    // could truncate differently.
    outline.push_back(outline.front());
    return outline;
}

bool storePolygon(FigureStore& store, ModelPoint centre, ModelPoint corner, int16_t polygonData)
{
    Figure* figure = currentFigureSlot(store);
    if (figure == nullptr)
        return false;
    const int corners = polygonData < 3 ? 3 : polygonData;
    if (corners + 1 > MAX_LAST_INDEX) {
        showRefusal(Refusal::TooLong);
        return false;
    }
    const std::vector<OutlinePoint> outline = polygonOutline(centre, corner, corners);
    // Six corners fill entries 0 to 6 with vertices and put the end mark at 7.
    FigureDraft draft(corners + 2);
    for (int k = 0; k <= corners; ++k) {
        const OutlinePoint& p = outline[static_cast<size_t>(k)];
        draft.setPoint(k, ExactPoint{double(p.x), double(p.y), double(p.z)});
    }
    draft.setMarker(corners + 1, END_MARK);
    const Refusal refusal = draft.check();
    if (refusal != Refusal::None) {
        showRefusal(refusal);
        return false;
    }
    draft.writeTo(*figure);
    return true;
}

}  // namespace kestrix
