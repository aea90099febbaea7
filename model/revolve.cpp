// The surface of revolution: the current profile turned about an axis through a centre (the
// program passes cursorPoint).

#include "model/revolve.h"
#include "model/capacity.h"
#include "model/figurestore.h"
#include "model/orient.h"
#include "model/scene.h"

namespace kestrix {

bool revolveProfile(FigureStore& store, SketchBuffer& sketch, ModelPoint centre,
                    const CreationParams& creation, ViewAxis axis)
{
    Figure* slot = currentFigureSlot(store);
    if (slot == nullptr)
        return false;
    Figure& figure = *slot;
    const int divisions = creation.revoleData < 1 ? 1 : creation.revoleData;
    const double step = double(creation.revoleAngle) / divisions;

    // The profile: the points before the end mark.
    int c = 0;
    const int last = figure.lastIndex < MAX_ENTRIES ? figure.lastIndex : MAX_ENTRIES;
    while (c < last && figure.x[c] != END_MARK)
        ++c;
    if (c == 0) {
        feedback().beep();
        return false;
    }
    const long long lastIndex = static_cast<long long>(divisions + 1) * c + 2;
    if (c > MAX_SKETCH_POINTS || lastIndex > MAX_LAST_INDEX) {
        showRefusal(Refusal::TooLong);
        return false;
    }

    // Row k is the profile turned by k steps about the focused view's axis.
    FigureDraft draft(static_cast<int>(lastIndex));
    draft.setMarker(c, ROW_MARK);
    double angle = 0.0;
    for (int k = 1; k <= divisions; ++k) {
        angle += step;
        for (int j = 0; j < c; ++j) {
            ModelPoint p = figure.entry(j);
            if (!turnAboutAxis(p, centre, angle, axis))
                draft.failIntermediate();
            draft.setPoint(k * c + j + 1, p);
        }
    }
    draft.setMarker((divisions + 1) * c + 1, END_MARK);
    const Refusal refusal = draft.check();
    if (refusal != Refusal::None) {
        showRefusal(refusal);
        return false;
    }

    // The profile is left in the sketch arrays, the revolve's scratch space.
    for (int j = 0; j < c; ++j)
        sketch.setEntry(j, figure.entry(j));
    draft.writeTo(figure);
    figure.lastIndex = static_cast<int16_t>(lastIndex);
    return true;
}

}  // namespace kestrix
