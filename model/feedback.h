#pragma once

// How the modelling operations reach the user: the cautions of an operation that cannot be
// done, the success tune and the default beep. The program installs its message boxes and
// sound (ui/messages.h); while none is installed nothing is shown, so the model runs without
// any window system.

#include <cstdint>

namespace kestrix {

// Why an operation was refused.
enum class Refusal : int16_t {
    None,
    TooLong,     // more entries than a figure or the sketch buffer holds
    OutOfRange,  // a coordinate outside -32767 ... 32767, or an X equal to a marker value
};

class Feedback {
public:
    virtual ~Feedback() = default;
    // Caution message 1 (the same point twice), 2 (the figure limit reached) or -1 (no free
    // slot); only the message, nothing else changes.
    virtual void caution(int kind) = 0;
    // The caution of a refused operation, with the error tone.
    virtual void refusal(Refusal why) = 0;
    // The success tune of a stored figure.
    virtual void success() = 0;
    // The default beep.
    virtual void beep() = 0;
};

// The feedback in force (a silent one until the program installs its own); null restores the
// silent one.
Feedback& feedback();
void setFeedback(Feedback* installed);

struct ModelState;

// Caution -1: there is no free slot to draw into, so the input mode ends.
void cautionNoFreeSlot(ModelState& state);

}  // namespace kestrix
