#pragma once

// The dialogs' state, one object, `dialogs`: the file selection the file dialogs and the file
// commands share, and the page starts of the figure-selection dialog, kept between openings.
//
// Who writes it: the file dialogs and the mapping dialog (the directory and the name), the
// figure-selection dialog (its pages), the shell's file commands, and the program's reset.

#include "dialogs/dialogs.h"
#include "dialogs/filedialogs.h"

namespace kestrix {

struct DialogsState {
    FileSelection fileSelection;
    SelectPages selectPages;

    // Everything as at start-up.
    void reset();
};

extern DialogsState dialogs;

}  // namespace kestrix
