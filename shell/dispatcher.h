#pragma once

// The command dispatcher: every menu item, every push button of the main window and every
// command another window sends the main window becomes an action here, through one table of
// command ids and their handlers.

#include "resources/commands.h"

#include <cstdint>
#include <span>

namespace kestrix {

struct CommandEntry {
    Command command;
    void (*handler)(int32_t lParam);
};

// The dispatcher's table.
std::span<const CommandEntry> commandTable();

// Runs the command `id`; lParam is that of the WM_COMMAND and is passed on unchanged when a
// command is forwarded. Other ids do nothing.
void dispatchCommand(int id, int32_t lParam);

}  // namespace kestrix
