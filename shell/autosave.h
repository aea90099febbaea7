#pragma once

// Autosave: a few seconds after a change the program writes the model (its figures, their
// scene and mappings, and the slots they are in) to the user's state folder, through the safe
// writer. A clean exit removes those files; a start that finds the files of a program that
// ended otherwise offers to restore them. Each running program holds the lock of its own
// session's files, so two programs never share them.

#include <string>

namespace kestrix {

// $XDG_STATE_HOME/kestrix, else ~/.local/state/kestrix.
std::string autosaveDirectory();

// Looks for a session left behind and asks whether to restore it (the newest, when there are
// several); then takes a session of its own and turns autosave on. True when a model was
// restored.
bool startAutosave();
// After a command: the autosave is due a few seconds after the model changed (or was saved).
void noteChangeForAutosave();
// The autosave's timer: writes the model, or removes the files of a model saved since.
void autosaveNow();
// A clean exit: the session's files go.
void endAutosave();

inline constexpr int AUTOSAVE_TIMER_ID = 2;
inline constexpr int AUTOSAVE_MILLISECONDS = 2000;

}  // namespace kestrix
