#pragma once

// The settings file VELDRA.INI, section "Kestrix": the view window rectangles, and the scene
// values of the model's state (their keys and conversions are scenefile/scenesettings.h). Read
// once at start-up, written once at close.

#include "platform/profile.h"
#include "platform/windowsystem.h"
#include "scenefile/scenesettings.h"
#include "ui/uistate.h"

#include <array>
#include <cstdint>
#include <string>

namespace kestrix {

// The window of each rectangle record.
ws::Window viewWindowOf(int record);

// The default arrangement in the reference form, slot 1 (large) to slot 4, for a screen of
// height H: one table for H = 400, one for every other height.
std::array<ws::Rect, VIEW_RECT_COUNT> defaultLayoutSlots(int screenHeight);
// The 2 x 2 arrangement of the unify command, in the reference form (top, front, side,
// perspective).
std::array<ws::Rect, VIEW_RECT_COUNT> unifiedRectangles();

// $XDG_CONFIG_HOME/kestrix/VELDRA.INI (default ~/.config/kestrix/VELDRA.INI).
std::string settingsFilePath();

// Fills the rectangles (their current values are the defaults of their keys) and every scene
// value from the settings file, keeping each value within the range the program can use; then
// clears the background and the mapping table.
void readSettings();
void readSettingsFrom(const std::string& path);
// The same from a document already read (a file over 1 MiB, refused by its reading, is
// reported and its defaults stay).
void readSettingsFrom(const platform::ProfileDocument& file);

// True when a rectangle in the reference form leaves its view large enough to use and at
// least partly on the screen.
bool usableReferenceRect(const ws::Rect& rect);

// Turns the four rectangle records from the reference form into screen positions.
void convertLoadedRectangles();
// Takes the four view windows' rectangles into the records in the reference form.
void captureRectangles();

// Captures the rectangles, then writes every key (creating the directory when needed).
// Returns false when the file could not be written.
bool writeSettings();
bool writeSettingsTo(const std::string& path);
// Sets every key of the rectangles and the scene in the document (the rectangles as they are
// held, not captured from the windows).
void writeSettingsInto(platform::ProfileDocument& file);

}  // namespace kestrix
