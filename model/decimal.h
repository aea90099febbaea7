#pragma once

// The decimal conversion of numbers typed into the dialogs and read from the settings file:
// optional blanks and an optional sign, then digits up to the first other character.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kestrix {

// Skips the blanks and the sign at the start of text; returns where the number begins and
// sets negative for a minus.
size_t skipBlanksAndSign(std::string_view text, bool& negative);

// The leading decimal integer of text (no digits give 0), clamped to minimum ... maximum: a
// long run of digits saturates instead of wrapping.
int16_t leadingInteger(std::string_view text, int minimum = INT16_MIN, int maximum = INT16_MAX);

// True when the whole of text is one decimal integer (an optional minus, then digits) in
// minimum ... maximum, stored in out; out is left as it was otherwise.
bool wholeInteger(std::string_view text, int minimum, int maximum, int& out);

}  // namespace kestrix
