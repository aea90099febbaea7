#pragma once

// The main menu "ORVANEMENU": seven titles, their items with command ids and texts, and the
// submenus of the display title. The window-system layer builds the menu bar from this table;
// the program addresses items by command id and titles by position.

#include "resources/commands.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kestrix::resources {

inline constexpr const char* MENU_RESOURCE = "ORVANEMENU";
inline constexpr int MENU_TITLE_COUNT = 8;

enum class MenuEntryKind : int16_t { Item, Separator, Submenu };

struct MenuEntry {
    MenuEntryKind kind = MenuEntryKind::Item;
    int16_t id = 0;                       // command id of an item, 0 otherwise
    const char* text = "";                // UTF-8, with the "&" of the access key
    bool checked = false;                 // carries the check mark at start
    std::span<const MenuEntry> children;  // entries of a submenu
    // The keys that choose the item without the menu ("Ctrl+A"; several separated by "; ").
    const char* shortcut = "";
    // The keys work while the item's title is greyed: they end what greyed it.
    bool whileLocked = false;
};

struct MenuTitle {
    const char* text = "";
    std::span<const MenuEntry> entries;
};

// The titles in menu-bar order; a title's position is its index. The last, the help, is never
// greyed.
std::span<const MenuTitle> menuTitles();

// The item with the command id anywhere in the menu, or nullptr.
const MenuEntry* findMenuItem(int id);

// Every command of the menu's items, in menu order.
std::vector<Command> menuCommands();

// Position of the title whose menu (or submenu) holds the item, or -1.
int menuTitleOf(int id);

}  // namespace kestrix::resources
