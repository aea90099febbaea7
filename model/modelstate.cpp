/*
 * Defines the shared model state, whose reset works in place through resetToDefault.
 */
#include "model/modelstate.h"

#include "model/reset.h"

namespace kestrix {

ModelState model;

void ModelState::reset()
{
    resetToDefault(*this);
}

}  // namespace kestrix
