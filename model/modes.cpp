/*
 * Gives the mode words their storage; each starts at zero.
 */
#include "model/modes.h"

namespace kestrix {

int16_t AppMode = 0;
int16_t EditMode = 0;
int16_t PickMode = 0;

}  // namespace kestrix
