#pragma once

// Position picks for the light, viewpoint and mapping dialogs, and the main window's four
// push buttons (▲, ▼, OK, cancel) that confirm, step or cancel picks and waiting operations.

#include "resources/commands.h"

#include <cstdint>

namespace kestrix {

// Recomputes the camera frame from the viewpoint and repaints the perspective view.
void refreshCamera();
// LightSetting: opens D_LIGHT, after a finished light pick with the picked position in the
// working copy.
void lightSetting();
// ViewpointPicked: takes the picked eye and look-at point when a viewpoint pick has finished.
void viewpointPicked();
// MappingSetting: opens W_MAPPING, after a finished mapping pick with the working copy kept.
void mappingSetting();
// ButtonUp (▲) and ButtonDown (▼): step the face of a mapping pick or the point of a point
// move.
void stepButton(Command button);
// ButtonOk: confirms a pick or the waiting operation.
void okButton(int32_t lParam);
// ButtonCancel: cancels a pick, or makes the main editing view cancel its operation.
void cancelButton(int32_t lParam);

}  // namespace kestrix
