/*
 * Keeps the shell's single state object and hands its reset to resetToDefault.
 */
#include "shell/shellstate.h"

#include "model/reset.h"

namespace kestrix {

ShellState shell;

void ShellState::reset()
{
    resetToDefault(*this);
}

}  // namespace kestrix
