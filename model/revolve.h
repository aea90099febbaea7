#pragma once

// The surface of revolution of the current profile.

#include "model/figurestore.h"
#include "model/orient.h"
#include "model/scene.h"

namespace kestrix {

// Turns the current profile about `centre` (the program passes cursorPoint), about the axis of
// the view the user works in, into a surface; the profile is left in the sketch arrays. A
// result that would not fit is refused (a caution, false, nothing written).
bool revolveProfile(FigureStore& store, SketchBuffer& sketch, ModelPoint centre,
                    const CreationParams& creation, ViewAxis axis);

}  // namespace kestrix
