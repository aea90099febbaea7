#pragma once

// One reset of every global of the program.

namespace kestrix {

// Puts every global of the program in its start-up state: the model core, the windows' shared
// state, the dialogs' state, the views' state and the shell's dialog block and working copies.
// Used at start-up and by every test fixture.
void resetProgramState();

}  // namespace kestrix
