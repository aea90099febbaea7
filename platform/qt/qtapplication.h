#pragma once

// Start-up of the Qt application for the window system.

class QApplication;

namespace kestrix::ws::qt {

// Names the application, gives it the program's icon and a Japanese-capable font (a CJK font
// when one is installed).
void prepareApplication(QApplication& app);

}  // namespace kestrix::ws::qt
