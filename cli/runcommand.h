#pragma once

// `kestrix run SCRIPT`: a session replayed line by line on the headless window system, its
// saves written as the program writes them. Linked only into the replaying executable and the
// tests, never beside the real window system.

#include "model/figurestore.h"

#include <memory>
#include <ostream>
#include <string>

namespace kestrix {

// Where a session starts: its screen and settings file (the script's own "screen" and
// "settings" lines give what these leave empty or zero).
struct ReplaySetup {
    int screenWidth = 0;
    int screenHeight = 0;
    std::string settingsPath;
    // Relative file names of the script's "settings" line are taken from here.
    std::string scriptDirectory;
};

// How a replay ended: done, or stopped at a line (counted from 1) for a reason.
struct ReplayResult {
    bool done = false;
    int line = 0;
    std::string reason;
    // The store as it was when the session closed the program (which releases it); null when
    // the session did not close it.
    std::shared_ptr<const FigureStore> closedStore;
};

// Starts the program on the headless window system (its settings from the setup, never the
// user's) and carries out every line of the script, in this process's program state. The
// program stays as the script left it.
ReplayResult replayScript(const std::string& script, const ReplaySetup& setup);

struct RunCommandOptions {
    std::string scriptPath;
    ReplaySetup setup;
    bool dump = false;  // print the store at the end as `kestrix dump --json` does
    // Where the session's mapping table goes at the end (docs/mapping.md); empty: nowhere.
    std::string saveMappingPath;
};

// Replays the script file. Returns 0 when every line was carried out, 1 when the file cannot
// be read or a line cannot be carried out (one line on err with the line number and reason).
int runRunCommand(const RunCommandOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kestrix
