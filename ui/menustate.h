#pragma once

// The menu follows the model and the input mode: greyed items and titles, and the renewed
// perspective caption.

namespace kestrix {

// Title positions of the main menu.
inline constexpr int TITLE_FILE = 0;
inline constexpr int TITLE_CREATE = 1;
inline constexpr int TITLE_EDIT = 2;
inline constexpr int TITLE_SOLIDS = 3;
inline constexpr int TITLE_SELECT = 4;
inline constexpr int TITLE_SETTINGS = 5;
inline constexpr int TITLE_RENDER = 6;

// Recomputes the menu from the figure count, the UNDO state, the selection mode and the
// current figure's kind; redraws the menu bar and renews the perspective caption.
void updateMenus();
// Greys the titles (and the creation items while a figure is drawn) while an operation waits
// for OK or cancel.
void lockMenus();
// Undoes lockMenus. Until then every updateMenus keeps the lock.
void unlockMenus();
// True between lockMenus and unlockMenus.
bool menusLocked();
// Enables (1) or disables (0) the four views; other values do nothing.
void setViewsEnabled(int flag);
// The perspective caption for the client size: "画像 ..." while a picture is held.
void setPerspectiveCaption(int width, int height);

}  // namespace kestrix
