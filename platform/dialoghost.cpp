/*
 * GetDialogDC supplies no device context: its result is always null.
 */
#include "platform/surface.h"
#include "platform/windowsystem.h"

namespace kestrix::ws {

std::unique_ptr<DC> DialogHost::GetDialogDC()
{
    return nullptr;
}

}  // namespace kestrix::ws
