#pragma once

// Repainting the views after a change, and the status line.

#include <string>

namespace kestrix {

// Repaints the perspective view and the three editing views, updates the menus and rewrites
// the status line.
void refreshAllViews();
// The same without the perspective view.
void refreshEditingViews();
// The menu update that every refresh runs; the shell installs it at start-up.
using MenuUpdater = void (*)();
void setMenuUpdater(MenuUpdater updater);

}  // namespace kestrix
