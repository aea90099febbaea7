#pragma once

// The modes and points the editing views leave before the click that runs an operation, set
// by hand, so that a test can run the same operation through the dispatcher and compare.

#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/modes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrix::testing {

// What the views leave before the second click of a two-click operation.
inline void setTwoClicks(int16_t readyMode, ModelPoint first, ModelPoint second)
{
    model.sketch.setEntry(0, first);
    model.anchorPoint = first;
    model.cursorPoint = second;
    model.sketch.sketchCount = 1;
    model.EditMode = readyMode;
}

// ... and of a three-click one (rotate, scale): two points entered, the cursor at the third.
inline void setThreeClicks(int16_t readyMode, ModelPoint first, ModelPoint second, ModelPoint third)
{
    model.sketch.setEntry(0, first);
    model.sketch.setEntry(1, second);
    model.sketch.sketchCount = 2;
    model.anchorPoint = second;
    model.cursorPoint = third;
    model.EditMode = readyMode;
}

// Points entered by hand as the views enter them, for a line or a spline.
inline void setEnteredPoints(int16_t mode, const std::vector<ModelPoint>& points)
{
    for (size_t i = 0; i < points.size(); ++i)
        model.sketch.setEntry(static_cast<int>(i), points[i]);
    model.sketch.sketchCount = static_cast<int16_t>(points.size());
    model.anchorPoint = points.back();
    model.cursorPoint = points.back();
    model.AppMode = mode;
}

}  // namespace kestrix::testing
