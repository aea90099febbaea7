#pragma once

// The scene half of the settings file VELDRA.INI, section "Kestrix": the creation parameters,
// the ambient level, the materials of all figure slots, the viewpoint and the ten lights (the
// scene values of model/scene.h), with the conversions of the file's values. The program's
// settings (shell/settings.h) add the view rectangles; the command line reads the scene alone.

#include "model/scene.h"
#include "platform/profile.h"

#include <cstdint>
#include <string>

namespace kestrix {

// The section every key of the program lives in.
inline constexpr const char* SETTINGS_SECTION = "Kestrix";
// Holds every value the program writes, even "%f" of the largest double, so each comes back
// as it was written.
inline constexpr int SETTINGS_VALUE_BUFFER = 400;

// Fills every scene value from the document, keeping each within the range the program can
// use (a missing key gives its default); then clears the background and the mapping table,
// which never outlive a run.
void readSceneSettings(const platform::ProfileDocument& file, Scene& scene);
// Sets every scene key in the document, in the order the file has always had them.
void writeSceneSettings(platform::ProfileDocument& file, const Scene& scene);

// The conversions of the settings file: a decimal integer (optional sign, digits up to the
// first other character, none gives 0) clamped to minimum ... maximum, and a decimal number
// (none gives 0.0, and so do "nan" and "inf"; a value too large for a double gives the
// fallback).
int16_t parseSettingInteger(const std::string& text, int minimum = INT16_MIN,
                            int maximum = INT16_MAX);
double parseSettingDouble(const std::string& text, double fallback);
// "%f": six decimals, independent of the locale.
std::string formatSettingDouble(double value);

}  // namespace kestrix
