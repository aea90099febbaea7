/*
 * Repaints the views after a change and then brings the menus, status line and hint up to date, in
 * that order.
 */
#include "ui/refresh.h"

#include "model/modelstate.h"
#include "platform/windowsystem.h"
#include "resources/texts.h"
#include "ui/controls.h"
#include "ui/hints.h"
#include "ui/menustate.h"
#include "ui/uistate.h"

#include <cstdio>
#include <initializer_list>

namespace kestrix {

namespace {

// Finishes a pending repaint, then marks the whole client area for another with erasing.
void repaint(std::initializer_list<ws::Window> views)
{
    for (ws::Window view : views) {
        // Done first so that a repaint already pending is finished on its own and not merged into
        // the new one.
        ws::UpdateWindow(view);
        ws::InvalidateRect(view, true);
    }
    // Runs before the hint is written because it may abandon a mode when the store is full, and
    // the hint depends on the mode.
    updateMenus();
    writeStatusLine();
    writeHintLine();
}

}  // namespace

std::string statusLineText(int x, int y, int z, int figureCount)
{
    char text[80];
    std::snprintf(text, sizeof text, texts::kStatusLineFormat, x, y, z, figureCount);
    return text;
}

void writeStatusLine()
{
    ws::SetControlText(CONTROL_STATUS, statusLineText(ui.statusCoords.x, ui.statusCoords.y,
                                                      ui.statusCoords.z, model.store.figureCount));
}

void refreshAllViews()
{
    repaint({ws::Window::Perspective, ws::Window::Top, ws::Window::Front, ws::Window::Side});
}

void refreshEditingViews()
{
    repaint({ws::Window::Top, ws::Window::Front, ws::Window::Side});
}

}  // namespace kestrix
