#pragma once

// The actions of the dispatcher that other files of the shell and the picks call.

#include "platform/windowsystem.h"
#include "resources/commands.h"

#include <cstdint>
#include <string>

namespace kestrix {

// Discards a held picture: releasePicture, perspectiveContent 0, all views refreshed.
void dropPicture();

// Runs a dialog modally by its resource name with the four views disabled around it; returns
// its result (-1 when it could not be created).
int runDialog(const std::string& resource, ws::DialogProc& proc);

// Sends the command to the main window, as a view or a button does.
void sendCommand(Command command, int32_t lParam = 0);

}  // namespace kestrix
