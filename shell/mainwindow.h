#pragma once

// The main window: its procedure, start-up and shutdown, and the program's entry.

#include "platform/windowsystem.h"

#include <cstdint>
#include <string>

namespace kestrix {

// The main window's procedure: creation, close, destroy, move, clicks, and every command.
int32_t MAINWNDPROC(ws::Window window, uint16_t message, uint16_t wParam, int32_t lParam);

// Gives every window of the program its procedure.
void installWindowProcs();

// Installs the window procedures, creates the main window (which builds everything else),
// loads the pattern file if one is given, and runs the message loop. Returns the exit code.
int runProgram(const std::string& modelPath);

// Puts the four views into the default arrangement with the view of screen 152 (top), 153
// (front), 154 (side) or 155 (perspective) in the large slot.
void layoutForScreen(int screen);
// The 2 x 2 arrangement of the unify command.
void unifyScreens();
// Takes the picture-plane size from the top view's client area and selects the arrow.
void loadCursors();

}  // namespace kestrix
