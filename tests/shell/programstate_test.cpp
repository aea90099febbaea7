// The resets put every field of every state object back: each state object's own reset, and
// the program's reset of all of them.

#include "../statefields.h"

#include "dialogs/dialogsstate.h"
#include "model/modelstate.h"
#include "platform/testing/testwindowsystem.h"
#include "shell/programstate.h"
#include "shell/shellstate.h"
#include "ui/uistate.h"
#include "views/livepreview.h"
#include "views/programrender.h"
#include "views/viewstate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kestrix::testing {

// Proves that a reset leaves no field behind, for the state objects one at a time and for the
// program's reset of all five. The lists below name the fields of the types held in the state
// objects, and the checks lean on two steps: dirty() changes the values, and compareFields()
// counts those compared and names those that differ. Each single test dirties an object, compares
// it with a fresh one, resets it and compares again. The last test does the same to the program's
// shared globals with one call of resetProgramState().
KESTRIX_FIELDS(ws::Rect, x, y, width, height);
KESTRIX_FIELDS(ws::Size, width, height);
KESTRIX_FIELDS(Vec3, x, y, z);
KESTRIX_FIELDS(SharedFlags, connectOn, coordDisplayOn, viewpointDisplayOn, currentScreen,
               gridMenuItem, perspectiveContent, imageSelectMode, faceCount, pickedFace,
               lightPickIndex, mappingIndex, savedSingleSelect, cancelTarget, placeAtPointer,
               sceneDisplayOn, sceneApart, desktopFileDialog, languageChosen);
KESTRIX_FIELDS(PerspectiveClient, width, height, halfWidth, halfHeight);
KESTRIX_FIELDS(ScreenMetrics, width, height, mainHeight);
KESTRIX_FIELDS(ViewRectangles, rect);
KESTRIX_FIELDS(StatusCoords, x, y, z);
KESTRIX_FIELDS(RenderImage, held, imageWidth, imageHeight, pixels, rowsShown, paletteRed,
               paletteGreen, paletteBlue);
KESTRIX_FIELDS(PaletteTables, defaultRed, defaultGreen, defaultBlue, optimisedRed, optimisedGreen,
               optimisedBlue, optimisedCount);
KESTRIX_FIELDS(CameraFrame, cameraUp, cameraRight);
KESTRIX_FIELDS(PicturePoint, sx, sy);
KESTRIX_FIELDS(UiState, flags, perspectiveClient, screenMetrics, viewRectangles, workingMapping,
               statusCoords, pointerPoint, viewBusy, soundOn, menuLock, renderImage, paletteTables,
               camera, lastProjected, renderedFigures, figuresAtRender, pointerShown, hoverPoint,
               notice);
KESTRIX_FIELDS(PlacementFrame, faceCentre, faceNormal, planeVertical, planeAcross);
KESTRIX_FIELDS(LineEnd, x, y);
KESTRIX_FIELDS(ViewPixel, x, y);
KESTRIX_FIELDS(ViewsState, viewHalfExtent, gridStep, originX, originY, originZ, referenceWidth,
               referenceHeight, orbitH, orbitV, orbitPending, sliceRows, faceVertexCount, crossAt,
               crossWas, placementFrame, lineEnd, lineEndWas, placementClient, perspectiveSelecting,
               stretchFailed, panning, panFrom, panOriginH, panOriginV, boxSelecting, boxFrom,
               boxTo, turning, turnFrom, turnAzimuth, turnElevation, renderTimeSlice, render,
               renderSamples, livePreview, live);
KESTRIX_FIELDS(FileSelection, fileFilter, fileDirectory, fileName, typedName, lastFilePath,
               currentDirectory);
KESTRIX_FIELDS(SelectPages, multiPageStart, singlePageStart);
KESTRIX_FIELDS(DialogsState, fileSelection, selectPages);
KESTRIX_FIELDS(DialogParams, caption, label1, label2, value1, value2, min1, max1, min2, max2);
KESTRIX_FIELDS(SelectionWork, workingSelected, workingFigure);
KESTRIX_FIELDS(WorkingCopies, material, colour, lights, selection, selectionBackup,
               singleSelectBackup);
KESTRIX_FIELDS(ShellState, dialogParams, working, operation, savedByCommand, autosaveOn,
               autosaveSession, autosaveLock, autosavePending, autosavedRevision, autosaveHeld,
               recentFiles, droppedPath);

namespace {

// Names at most the first 20 differing values, so that a reset that misses a whole array does not
// flood the failure message. Each name brings its own leading space, which is why the messages end
// in a bare colon.
std::string listed(const FieldComparison& c)
{
    std::string text;
    for (size_t i = 0; i < c.differing.size() && i < 20; ++i)
        text += " " + c.differing[i];
    return text;
}

// A dirtied object differs from a fresh one in every value; after its reset in none.
template <typename State>
void expectResetComplete()
{
    // Both objects live on the heap, so the size of a state object does not weigh on the stack of
    // the test.
    const auto fresh = std::make_unique<State>();
    const auto state = std::make_unique<State>();
    dirty(*state);
    const FieldComparison dirtied = compareFields(*state, *fresh);
    // With nothing compared, the two checks after this would hold trivially: 0 equals 0, and an
    // empty list is empty. A failure here leaves only this helper, which must return void for
    // ASSERT to compile.
    ASSERT_GT(dirtied.compared, 0u);
    // A value that still equals the fresh one here would also equal it after a reset that forgot
    // it, so the check after the reset would prove nothing for that value.
    EXPECT_EQ(dirtied.differing.size(), dirtied.compared)
        << "values the dirtying missed; it must reach every field";

    state->reset();
    const FieldComparison reset = compareFields(*state, *fresh);
    EXPECT_TRUE(reset.differing.empty()) << "fields the reset keeps:" << listed(reset);
}

TEST(StateReset, ModelStateIsComplete)
{
    expectResetComplete<ModelState>();
}

TEST(StateReset, UiStateIsComplete)
{
    expectResetComplete<UiState>();
}

TEST(StateReset, ViewsStateIsComplete)
{
    expectResetComplete<ViewsState>();
}

TEST(StateReset, DialogsStateIsComplete)
{
    expectResetComplete<DialogsState>();
}

TEST(StateReset, ShellStateIsComplete)
{
    expectResetComplete<ShellState>();
}

// The program's reset reaches every state object: all of them dirtied, then reset, equal fresh
// ones but for the feedback the program installs.
TEST(StateReset, ProgramResetPutsEveryStateObjectBack)
{
    // Starts from a clean headless window system, so nothing an earlier test left there plays into
    // this one.
    ws::testing::testWindowSystem().reset();
    // All five are dirtied before the single reset, so an object that the reset skips shows up in
    // the comparisons below.
    dirty(model);
    dirty(ui);
    dirty(views);
    dirty(dialogs);
    dirty(shell);

    resetProgramState();

    // This must come before the pointer is copied into the fresh model: after the copy both sides
    // agree whatever the value is, so a missing feedback would go unnoticed.
    ASSERT_NE(model.feedback, nullptr) << "the program's cautions are installed again";
    const auto freshModel = std::make_unique<ModelState>();
    freshModel->feedback = model.feedback;
    // Uses EXPECT, so one object that keeps values does not stop the others from being reported.
    const auto check = [](const FieldComparison& c, const char* name) {
        EXPECT_TRUE(c.differing.empty()) << name << " keeps:" << listed(c);
    };
    check(compareFields(model, *freshModel), "model");
    // The temporary fresh object lives until the end of the whole statement, so the reference
    // stays valid while the fields are compared.
    check(compareFields(ui, *std::make_unique<UiState>()), "ui");
    check(compareFields(views, *std::make_unique<ViewsState>()), "views");
    check(compareFields(dialogs, *std::make_unique<DialogsState>()), "dialogs");
    check(compareFields(shell, *std::make_unique<ShellState>()), "shell");
}

}  // namespace
}  // namespace kestrix::testing
