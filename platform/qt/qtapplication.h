#pragma once

// Start-up of the Qt application for the window system.

#include "platform/windowsystem.h"

class QApplication;

namespace kestrix::ws::qt {

// Names the application, gives it the program's icon and a Japanese-capable font (a CJK font
// when one is installed).
void prepareApplication(QApplication& app);

// Installs the translations of the language on the application: for English the program's,
// for Japanese the toolkit's own (its buttons). False when a translation could not be loaded;
// the texts then stay as they are.
bool installLanguage(Language language);
// Japanese with no translation installed: a test's fresh start.
void resetLanguage();

}  // namespace kestrix::ws::qt
