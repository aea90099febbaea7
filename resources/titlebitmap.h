#pragma once

// The title screen's picture "BITMAP": an 8-bit bitmap file of 318 x 238 pixels (TITLE.BMP,
// made by scripts/make-title), built into the program.

#include <cstdint>
#include <span>

namespace kestrix::resources {

std::span<const uint8_t> titleBitmap();

}  // namespace kestrix::resources
