#pragma once

// The user's language: the one the desktop's locale asks for, the one the settings file keeps,
// and the menu's choice between Japanese and English.

#include "platform/windowsystem.h"

#include <optional>
#include <string>

namespace kestrix {

// The settings file's key of the language chosen from the menu ("ja" or "en"), written only
// once one has been chosen.
inline constexpr const char* kLanguageKey = "LANGUAGE";

// The first of LANGUAGE (its first entry), LC_ALL, LC_MESSAGES and LANG that is set and not
// empty decides: Japanese for a Japanese locale ("ja", "ja_JP.UTF-8"), for C and POSIX and
// when none is set; English for every other.
ws::Language languageOfLocale(const char* language, const char* all, const char* messages,
                              const char* lang);
// The same from the process's environment.
ws::Language languageOfEnvironment();

// "ja" or "en", as --lang and the settings file name them.
std::optional<ws::Language> languageNamed(const std::string& name);
const char* nameOfLanguage(ws::Language language);

// The language the program starts in: the command line's (--lang, empty when not given), else
// the one the settings file keeps, else the locale's.
ws::Language startLanguage(const std::string& option, const std::string& settingsPath);

// Checks the menu item of the language in force.
void checkLanguageItems();

}  // namespace kestrix
