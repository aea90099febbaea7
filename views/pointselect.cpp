// Choosing the point of move point. The choice is model state (pointIndex, sketch entry 0,
// anchorPoint), but it toggles the point marker in the views, so it lives with them.

#include "views/pointselect.h"
#include "model/editops.h"
#include "model/figurestore.h"
#include "model/modelstate.h"
#include "resources/commands.h"
#include "views/drawing.h"

namespace kestrix {

void selectPoint(Command button, PointStage stage)
{
    const Figure* slot = currentFigureSlot(model.store);
    if (slot == nullptr)
        return;
    const Figure& figure = *slot;

    if (stage == PointStage::Step || stage == PointStage::Remove) {
        drawPointMarker(model.sketch.entry(0));
        if (stage == PointStage::Remove)
            return;
    }
    if (stage == PointStage::Start)
        model.pointIndex = 0;
    if (model.pointIndex < 0 || model.pointIndex > lastPointIndex(figure))
        model.pointIndex = 0;

    // Step, passing over copies of the position the marker left (the closing point of a
    // ring); one pass over the figure at most, and no repeat without a step.
    const PointStep step = button == Command::ButtonUp     ? PointStep::Back
                           : button == Command::ButtonDown ? PointStep::Forward
                                                           : PointStep::None;
    const int passes = lastPointIndex(figure) + 1;
    int tries = 0;
    ModelPoint point;
    for (;;) {
        model.pointIndex = stepPointIndex(figure, model.pointIndex, step);
        point = figure.entry(model.pointIndex);
        ++tries;
        if (stage == PointStage::Start || step == PointStep::None ||
            !(point == model.anchorPoint) || tries > passes)
            break;
    }
    model.sketch.setEntry(0, point);
    model.anchorPoint = point;
    if (stage != PointStage::Continue)
        drawPointMarker(point);
}

}  // namespace kestrix
