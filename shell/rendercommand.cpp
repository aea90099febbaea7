// Placeholder body: the render driver is being written.
#include "shell/rendercommand.h"

namespace kestrix {

void renderFromDispatcher() {}

}  // namespace kestrix
