#pragma once

// Talking to the user: the plain message box, the caution messages of the modelling
// operations, cursor shapes and the sound cue.

#include <cstdint>
#include <string>

namespace kestrix {

// The message box with caption "ﾒｯｾ-ｼﾞ", an exclamation icon and OK.
void showMessage(const std::string& text);
// Caution message 1, 2 or -1 (which also ends the input mode); returns the message box result
// (0 for -1).
int cautionMessage(int kind);
// Makes the model's operations show their cautions and play their tunes through the functions
// here.
void installProgramFeedback();
// Cursor codes 0, 1, 2, 10 and 11 ... 15; other codes leave the cursor as it is.
void setCursorKind(int kind);
// The success (0) or error (-1) tune, when sound is on.
void soundCue(int kind);

}  // namespace kestrix
