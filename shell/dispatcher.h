#pragma once

// The command dispatcher: every menu item, every push button of the main window and every
// command another window sends the main window becomes an action here.

#include "platform/windowsystem.h"
#include "ui/controls.h"
#include "dialogs/filedialogs.h"
#include "shell/filecommands.h"

#include <cstdint>
#include <string>

namespace kestrix {

// The result of a dialog that asks for a position pick.
inline constexpr int DIALOG_PICK = 99;

// Runs the command `id`; lParam is that of the WM_COMMAND and is passed on unchanged when a
// command is forwarded. Other ids do nothing.
void dispatchCommand(int id, int32_t lParam);

// Discards a held picture: releasePicture, perspectiveContent 0, all views refreshed.
void dropPicture();

// Runs a dialog modally by its resource name with the four views disabled around it; returns
// its result (-1 when it could not be created).
int runDialog(const std::string& resource, ws::DialogProc& proc);

// Sends the command to the main window, as a view or a button does.
void sendCommand(int id, int32_t lParam = 0);

// Loads the pattern file named by fileSelection and refreshes, as command 101 does after OK;
// a file that is refused leaves everything as it was.
void loadSelectedPattern();
// The same for a file given by its whole path (the command line).
void loadPatternFromPath(const std::string& path);


}  // namespace kestrix
