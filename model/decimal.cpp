/*
 * Reads decimal integers from text in two ways: leadingInteger() takes the digits it finds and
 * clamps, while wholeInteger() refuses anything but a complete number in range.
 */
#include "model/decimal.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace kestrix {

size_t skipBlanksAndSign(std::string_view text, bool& negative)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    return i;
}

int16_t leadingInteger(std::string_view text, int minimum, int maximum)
{
    bool negative = false;
    size_t i = skipBlanksAndSign(text, negative);
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Far beyond 16 bits already: more digits cannot bring it back into range.
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), int64_t{1} << 40);
    }
    if (negative)
        value = -value;
    // Clamped after the sign is applied: "-40000" with a minimum of -32768 gives -32768. The
    // limits must themselves fit 16 bits, or the cast changes the result.
    return static_cast<int16_t>(std::clamp<int64_t>(value, minimum, maximum));
}

bool wholeInteger(std::string_view text, int minimum, int maximum, int& out)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // from_chars accepts no leading blank or plus sign, and "12a" stops before end, so all of
    // these fail and leave out unchanged.
    if (text.empty() || result.ec != std::errc() || result.ptr != end || value < minimum ||
        value > maximum) {
        return false;
    }
    out = value;
    return true;
}

}  // namespace kestrix
