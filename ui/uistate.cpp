#include "ui/uistate.h"

#include "model/reset.h"

namespace kestrix {

UiState ui;

void takePerspectiveClientSize()
{
    const ws::Size size = ws::GetClientSize(ws::Window::Perspective);
    ui.perspectiveClient.width = size.width;
    ui.perspectiveClient.height = size.height;
    ui.perspectiveClient.halfWidth = static_cast<int16_t>(size.width / 2);
    ui.perspectiveClient.halfHeight = static_cast<int16_t>(size.height / 2);
}

void UiState::reset()
{
    // The picture's memory goes back too; assigning the empty default would keep it.
    releasePicture(renderImage);
    resetToDefault(*this);
}

}  // namespace kestrix
