#pragma once

// What a figure can hold: the coordinates a point can take and the entries a figure has room
// for. An operation computes its whole result first, in a FigureDraft that keeps the exact
// values, and either stores it whole or refuses it with a caution, leaving the store as it was.

#include "model/feedback.h"
#include "model/figurestore.h"

#include <cstdint>
#include <vector>

namespace kestrix {

// The highest lastIndex a figure may have: entries 0 ... lastIndex travel to a pattern file.
inline constexpr int MAX_LAST_INDEX = MAX_ENTRIES - 1;

// A double to 16 bits without undefined behaviour: saturates at -32768 ... 32767, NaN is 0.
int16_t saturateToInt16(double value);
// The nearest integer, a fraction of exactly one half going away from zero.
double roundHalfAway(double value);
// True when the integral value fits a 16-bit intermediate (workPoint) without saturating.
bool fitsInt16(double value);
// True when the integral values can be stored as a figure's point: each within
// -32767 ... 32767 and X not equal to ROW_MARK.
bool isStorable(double x, double y, double z);

// The caution of a refused operation, with the error tone.
void showRefusal(Refusal why);

// A point whose coordinates are integral doubles, exact before they meet 16 bits.
struct ExactPoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// The entries an operation is about to write into a figure.
class FigureDraft {
public:
    // A draft of entries 0 ... size - 1; size never exceeds MAX_ENTRIES.
    explicit FigureDraft(int size);

    void setPoint(int index, ExactPoint point);
    void setPoint(int index, ModelPoint point);
    void setMarker(int index, int16_t marker);
    // Entry `index` repeats entry `from`.
    void repeat(int index, int from);
    ExactPoint point(int index) const;
    // Records that an intermediate 16-bit value did not fit.
    void failIntermediate() { intermediateFailed_ = true; }

    // OutOfRange when an intermediate or a point does not fit, else None.
    Refusal check() const;
    // Writes every entry that was set; only after check() gave None.
    void writeTo(Figure& figure) const;

private:
    struct Entry {
        ExactPoint point;
        int16_t marker = 0;
        bool set = false;
    };
    std::vector<Entry> entries_;
    bool intermediateFailed_ = false;
};

}  // namespace kestrix
