// Every command the user can give has a handler: each menu item, each push button and each
// command another window sends the main window is in the dispatcher's table exactly once.

#include "resources/commands.h"
#include "resources/menu.h"
#include "shell/dispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace kestrix {
namespace {

int handlers(Command command)
{
    const auto table = commandTable();
    return static_cast<int>(std::count_if(table.begin(), table.end(), [&](const CommandEntry& e) {
        return e.command == command && e.handler != nullptr;
    }));
}

TEST(CommandTable, EveryMenuItemHasOneHandler)
{
    const std::vector<Command> items = resources::menuCommands();
    ASSERT_FALSE(items.empty());
    for (Command command : items)
        EXPECT_EQ(handlers(command), 1) << "menu item " << commandId(command);
}

TEST(CommandTable, EveryCommandOfTheWindowsAndButtonsHasOneHandler)
{
    // Sent by the views, the placement window and the push buttons, not on the menu.
    for (Command command : {Command::SaveImage, Command::Commit, Command::Execute,
                            Command::ContinuePointMove, Command::ViewpointPicked, Command::ButtonUp,
                            Command::ButtonDown, Command::ButtonOk, Command::ButtonCancel})
        EXPECT_EQ(handlers(command), 1) << "command " << commandId(command);
}

TEST(CommandTable, NoCommandIsListedTwice)
{
    std::map<uint16_t, int> seen;
    for (const CommandEntry& e : commandTable())
        EXPECT_EQ(++seen[commandId(e.command)], 1) << "command " << commandId(e.command);
}

}  // namespace
}  // namespace kestrix
