#pragma once

// The models last opened or saved: eight at most, the newest first, in the file menu and in
// the settings file. A file that is no longer there leaves the list when the menu is shown.

#include "platform/profile.h"

#include <string>

namespace kestrix {

// Puts the file first (by its whole path) and shows the menu again.
void rememberFile(const std::string& path);
// Drops the files that are gone and shows the list in the menu.
void updateRecentMenu();
// The settings keys RECENT_FILE1 ... RECENT_FILE8; written only once the list has held a file.
void readRecentFiles(const platform::ProfileDocument& file);
void writeRecentFiles(platform::ProfileDocument& file);

}  // namespace kestrix
