#pragma once

// The small scene the command-line tests render: a sphere of radius 18 at the origin over a
// square floor at Z = -19, saved as a pattern file.

#include "../testfiles.h"
#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/patternfile.h"
#include "model/solids.h"
#include "platform/testing/testwindowsystem.h"
#include "ui/messages.h"
#include "ui/uistate.h"

#include <filesystem>

namespace kestrix::testing {

// Builds the scene in the program's store and writes it to `path`; false when the sphere could
// not be built.
inline bool writeBallOverFloor(const std::filesystem::path& path)
{
    ws::testing::testWindowSystem().reset();
    ws::SetFocus(ws::Window::Top);
    ui.soundOn = 0;
    model.store = FigureStore{};
    model.anchorPoint = {0, 0, 0};
    model.cursorPoint = {18, 0, 0};
    if (!buildSphere(model))
        return false;
    Figure& floor = model.store.figures[1];
    const ModelPoint corners[5] = {
        {-60, -60, -19}, {60, -60, -19}, {60, 60, -19}, {-60, 60, -19}, {-60, -60, -19}};
    for (int i = 0; i < 5; ++i)
        floor.setEntry(i, corners[i]);
    floor.setMarker(5, END_MARK);
    floor.lastIndex = 5;
    floor.kind = FIGURE_PROFILE;
    writeBytes(path, encodePatternFile({&model.store.figures[0], &model.store.figures[1]}));
    return true;
}

}  // namespace kestrix::testing
