#include "ui/uistate.h"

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
    perspectiveClient.halfWidth = static_cast<int16_t>(size.width / 2);
    perspectiveClient.halfHeight = static_cast<int16_t>(size.height / 2);
}

}  // namespace kestrix
