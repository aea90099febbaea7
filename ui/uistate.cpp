/*
 * Holds the state the windows share and puts it back to its start-up values, along with the
 * variables that the message, refresh, menu and picture code own.
 */
#include "ui/uistate.h"

#include "model/reset.h"
#include "ui/menustate.h"
#include "ui/messages.h"
#include "ui/picture.h"
#include "ui/refresh.h"

namespace kestrix {

ShellState shellState;
PerspectiveClient perspectiveClient;
ScreenMetrics screenMetrics;
ViewRectangles viewRectangles;
MappingEntry workingMapping[MAPPING_COUNT];

void takePerspectiveClientSize()
{
    const ws::Size size = ws::GetClientSize(ws::Window::Perspective);
    perspectiveClient.width = size.width;
    perspectiveClient.height = size.height;
    // Integer division drops the odd pixel: a height of 377 gives 188.
    perspectiveClient.halfWidth = static_cast<int16_t>(size.width / 2);
    perspectiveClient.halfHeight = static_cast<int16_t>(size.height / 2);
}

void resetUiState()
{
    resetToDefault(shellState);
    resetToDefault(perspectiveClient);
    resetToDefault(screenMetrics);
    resetToDefault(viewRectangles);
    for (MappingEntry& entry : workingMapping)
        resetToDefault(entry);
    statusCoords = {};
    pointerPoint = {};
    viewBusy = 0;
    soundOn = 0;
    // Clears only the flag; the menu itself changes with the next updateMenus.
    resetMenuLock();
    resetPicture();
    installProgramFeedback();
}

}  // namespace kestrix
