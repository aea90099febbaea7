#pragma once

// The child controls of the main window: the status line, the value field and the four push
// buttons. A push button sends its id to the main window as a command. The ids are those of
// the strip's layout (resources/dialoglayouts.cpp), defined with it.

#include "resources/controlids.h"
