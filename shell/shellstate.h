#pragma once

// The shell's own state, one object, `shell`: the block the numeric dialogs are filled from and
// the working copies that the dialogs edit until OK (the mapping table's working copy is shared
// with the views, ui/uistate.h).
//
// Who writes it: the shell's commands that run a dialog (they fill the block and the copies
// and apply them on OK), the history's hooks of the dispatcher (the operation, the saved
// mark), the autosave, and the program's reset.

#include "dialogs/dialogs.h"
#include "model/scene.h"
#include "platform/filelock.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kestrix {

// What the dialogs edit until they end with OK.
struct WorkingCopies {
    Material material;              // DATA2: all values but the colour
    int16_t colour[3] = {};         // COLOR: red, green, blue
    Lights lights;                  // D_LIGHT
    SelectionWork selection;        // P_SELECT
    SelectionWork selectionBackup;  // the selection before P_SELECT, for cancel
    int16_t singleSelectBackup = 0;
};

struct ShellState {
    DialogParams dialogParams;
    WorkingCopies working;
    // The command that began the input mode under way (0: none): the history names the change
    // that mode makes after it.
    uint16_t operation = 0;
    // The command under way left the model as a file now holds it (a save of every figure, a
    // load into an empty model, a new one): its step is the state saved.
    bool savedByCommand = false;
    // Autosave (shell/autosave.h): on in the program, off in a replay; the session whose files
    // this program writes and the lock that keeps them its own; whether its timer runs, what
    // the files hold (the history's revision) and whether they are there.
    bool autosaveOn = false;
    int autosaveSession = -1;
    std::shared_ptr<platform::FileLock> autosaveLock;
    bool autosavePending = false;
    uint64_t autosavedRevision = 0;
    bool autosaveHeld = false;
    // The models last opened or saved, the newest first (at most eight), kept in the settings
    // file; and the file a drop asks to open.
    std::vector<std::string> recentFiles;
    std::string droppedPath;

    // Everything as at start-up.
    void reset();
};

extern ShellState shell;

}  // namespace kestrix
