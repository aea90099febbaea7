#pragma once

// The modes and points the editing views leave before the click that runs an operation, set
// by hand, so that a test can run the same operation through the dispatcher and compare.

#include "model/figurestore.h"
#include "model/modes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrix::testing {

// What the views leave before the second click of a two-click operation.
inline void setTwoClicks(int16_t readyMode, ModelPoint first, ModelPoint second)
{
    sketch.setEntry(0, first);
    anchorPoint = first;
    cursorPoint = second;
    sketch.sketchCount = 1;
    EditMode = readyMode;
}

// ... and of a three-click one (rotate, scale): two points entered, the cursor at the third.
inline void setThreeClicks(int16_t readyMode, ModelPoint first, ModelPoint second, ModelPoint third)
{
    sketch.setEntry(0, first);
    sketch.setEntry(1, second);
    sketch.sketchCount = 2;
    anchorPoint = second;
    cursorPoint = third;
    EditMode = readyMode;
}

// Points entered by hand as the views enter them, for a line or a spline.
inline void setEnteredPoints(int16_t mode, const std::vector<ModelPoint>& points)
{
    for (size_t i = 0; i < points.size(); ++i)
        sketch.setEntry(static_cast<int>(i), points[i]);
    sketch.sketchCount = static_cast<int16_t>(points.size());
    anchorPoint = points.back();
    cursorPoint = points.back();
    AppMode = mode;
}

}  // namespace kestrix::testing
