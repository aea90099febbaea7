/*
 * Small steps shared by the commands: letting go of a held picture, running a dialog while the
 * views are disabled, and passing a command to the main window as a WM_COMMAND message.
 */
#include "shell/actions.h"

#include "platform/windowsystem.h"
#include "ui/menustate.h"
#include "ui/picture.h"
#include "ui/refresh.h"
#include "ui/uistate.h"

namespace kestrix {

void dropPicture()
{
    if (!ui.renderImage.held)
        return;
    releasePicture();
    ui.flags.perspectiveContent = CONTENT_MODEL;
    refreshAllViews();
}

int runDialog(const std::string& resource, ws::DialogProc& proc)
{
    setViewsEnabled(0);
    const int result = ws::DialogBox(resource, proc);
    setViewsEnabled(1);
    return result;
}

void sendCommand(Command command, int32_t lParam)
{
    ws::SendMessage(ws::Window::Main, ws::WM_COMMAND, commandId(command), lParam);
}

}  // namespace kestrix
