#pragma once

// The title screen: the program's picture in a 320 x 240 pop-up while the program starts.

#include "platform/windowsystem.h"

#include <cstdint>

namespace kestrix {

// The timer that ends the title screen's stay after start-up.
inline constexpr int TITLE_TIMER_ID = 1;
// How long the title screen stays once the program has started without a file to open.
inline constexpr int TITLE_MILLISECONDS = 1500;

// Paints the picture; a click or the timer hides the window.
int32_t TITLEWNDPROC(ws::Window window, uint16_t message, uint16_t wParam, int32_t lParam);

}  // namespace kestrix
