/*
 * Puts the model's shared globals back to their defaults by assigning in place, so references and
 * pointers to them stay valid across a reset.
 */
#include "model/reset.h"

#include "model/editops.h"
#include "model/figurestore.h"
#include "model/modes.h"
#include "model/orient.h"
#include "model/scene.h"

namespace kestrix {

void resetModelState()
{
    resetToDefault(store);
    resetToDefault(sketch);
    resetToDefault(backupFigure);
    resetToDefault(scene);
    cursorPoint = {};
    anchorPoint = {};
    workPoint = {};
    pointIndex = 0;
    AppMode = 0;
    EditMode = 0;
    PickMode = 0;
}

}  // namespace kestrix
