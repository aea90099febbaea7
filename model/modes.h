#pragma once

// The three input-mode words that the dispatcher sets and the views read. At most one of
// AppMode and EditMode is non-zero at a time.

#include <cstdint>

namespace kestrix {

extern int16_t AppMode;   // figure creation: 0x1001 ... 0x1202
extern int16_t EditMode;  // edit or generation: high byte the operation, low byte the stage
extern int16_t PickMode;  // picks for a dialog: 210, 211, 0x0136 ..., 0x2301 ..., 0x2401 ...

}  // namespace kestrix
