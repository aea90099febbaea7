/*
 * Turns a command id into an action by looking it up in a constant table of ids and captureless
 * lambdas, most of which just call a handler of the commands namespace. dispatchCommand wraps the
 * handler in the work common to all commands: the history step, the autosave note, the live
 * preview check and the hint line. Handlers may send further commands while they run; a depth
 * counter folds those into the step of the command that started them. Nothing is dispatched during
 * a render.
 */
#include "shell/dispatcher.h"
#include "shell/autosave.h"

#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/modes.h"
#include "platform/windowsystem.h"
#include "resources/texts.h"
#include "shell/commandset.h"
#include "shell/picks.h"
#include "ui/hints.h"
#include "ui/messages.h"
#include "ui/refresh.h"
#include "ui/uistate.h"
#include "views/livepreview.h"
#include "views/perspectiverender.h"

#include <algorithm>
#include <new>

namespace kestrix {

namespace {

using namespace commands;

// Every command and what it does; the lParam is that of the WM_COMMAND.
constexpr CommandEntry kCommands[] = {
    {Command::NewModel, [](int32_t) { newCommand(); }},
    {Command::SavePattern, [](int32_t) { patternSaveCommand(); }},
    {Command::SaveAllFigures, [](int32_t) { saveAllFiguresCommand(); }},
    {Command::RecentFile1, [](int32_t) { recentFileCommand(0); }},
    {static_cast<Command>(commandId(Command::RecentFile1) + 1),
     [](int32_t) { recentFileCommand(1); }},
    {static_cast<Command>(commandId(Command::RecentFile1) + 2),
     [](int32_t) { recentFileCommand(2); }},
    {static_cast<Command>(commandId(Command::RecentFile1) + 3),
     [](int32_t) { recentFileCommand(3); }},
    {static_cast<Command>(commandId(Command::RecentFile1) + 4),
     [](int32_t) { recentFileCommand(4); }},
    {static_cast<Command>(commandId(Command::RecentFile1) + 5),
     [](int32_t) { recentFileCommand(5); }},
    {static_cast<Command>(commandId(Command::RecentFile1) + 6),
     [](int32_t) { recentFileCommand(6); }},
    {static_cast<Command>(commandId(Command::RecentFile1) + 7),
     [](int32_t) { recentFileCommand(7); }},
    {Command::RecentNone, [](int32_t) {}},
    {Command::DesktopFileDialog, [](int32_t) { desktopFileDialogCommand(); }},
    {Command::OpenDropped, [](int32_t) { openDroppedCommand(); }},
    {Command::LoadDroppedPicture, [](int32_t) { loadDroppedPictureCommand(); }},
    {Command::LoadPattern, [](int32_t) { patternLoadCommand(); }},
    {Command::SavePartialImage, [](int32_t) { ui.flags.imageSelectMode = IMAGE_SELECT_PARTIAL; }},
    {Command::SaveWholeImage, [](int32_t) { wholeImageSave(); }},
    {Command::SaveImage, [](int32_t) { imageSaveCommand(); }},
    {Command::LoadImage, [](int32_t) { imageLoadCommand(); }},
    {Command::Exit, [](int32_t) { ws::SendMessage(ws::Window::Main, ws::WM_CLOSE, 0, 0); }},
    {Command::Line, [](int32_t) { startCreation(Command::Line, MODE_LINE_WAIT); }},
    {Command::Spline, [](int32_t) { splineCommand(); }},
    {Command::Polygon, [](int32_t) { polygonCommand(); }},
    {Command::Connect,
     [](int32_t) {
         // commitLine and commitSpline read this flag only when the figure is committed, so
         // turning it over halfway through a sketch still decides how that figure is built. For a
         // spline, 1 selects buildClosedSpline and any other value buildOpenSpline.
         toggle(ui.flags.connectOn, Command::Connect);
         // Drops the undo kept in the model store, as startCreation and figureStored do; the step
         // history is handled separately, around the handler in dispatchCommand.
         forgetUndo(model.store);
     }},
    {Command::Commit, [](int32_t) { commit(); }},
    {Command::Sweep, [](int32_t) { sweepCommand(); }},
    {Command::Revolve, [](int32_t) { revolveCommand(); }},
    {Command::Slice, [](int32_t) { sliceCommand(); }},
    {Command::MoveFigure, [](int32_t) { editModeCommand(EDIT_MOVE_WAIT, false); }},
    {Command::MovePoint, [](int32_t) { movePointCommand(); }},
    {Command::Copy, [](int32_t) { editModeCommand(EDIT_COPY_WAIT, true); }},
    {Command::Rotate, [](int32_t) { editModeCommand(EDIT_ROTATE_WAIT, true); }},
    {Command::Scale, [](int32_t) { editModeCommand(EDIT_SCALE_WAIT, true); }},
    {Command::Delete, [](int32_t) { deleteCommand(); }},
    {Command::Execute, [](int32_t lParam) { execute(lParam); }},
    {Command::Undo, [](int32_t) { undoCommand(); }},
    {Command::ContinuePointMove, [](int32_t) { continuePointMove(); }},
    {Command::Sphere, [](int32_t) { editModeCommand(EDIT_SPHERE_WAIT, true); }},
    {Command::Cone,
     [](int32_t) {
         // The corner count and the ratio go in by reference to the fields of
         // model.scene.creation, so whatever solidWithDialog stores there becomes part of the
         // scene's parameters. The 300 is the upper limit for the ratio, and the last argument is
         // the edit mode to enter.
         solidWithDialog(texts::kConeDataCaption, creation().coneData, creation().coneRatio, 300,
                         EDIT_CONE_WAIT);
     }},
    {Command::Cylinder,
     [](int32_t) {
         // Same path as the cone, but with the cylinder's own two fields, so the two solids keep
         // separate settings, and with a ratio limit of 600.
         solidWithDialog(texts::kCylinderDataCaption, creation().cylinderData,
                         creation().cylinderRatio, 600, EDIT_CYLINDER_WAIT);
     }},
    {Command::Tetrahedron, [](int32_t) { editModeCommand(EDIT_TETRAHEDRON_WAIT, true); }},
    {Command::Hexahedron, [](int32_t) { editModeCommand(EDIT_HEXAHEDRON_WAIT, true); }},
    {Command::Octahedron, [](int32_t) { editModeCommand(EDIT_OCTAHEDRON_WAIT, true); }},
    {Command::Dodecahedron, [](int32_t) { editModeCommand(EDIT_DODECAHEDRON_WAIT, true); }},
    {Command::Icosahedron, [](int32_t) { editModeCommand(EDIT_ICOSAHEDRON_WAIT, true); }},
    {Command::CoordinateDisplay,
     [](int32_t) {
         // The flag has to change before the refresh, so that the editing views are redrawn with
         // the new setting.
         toggle(ui.flags.coordDisplayOn, Command::CoordinateDisplay);
         refreshEditingViews();
     }},
    {Command::SelectForCreate, [](int32_t) { selectCommand(Command::SelectForCreate); }},
    {Command::SelectForEdit, [](int32_t) { selectCommand(Command::SelectForEdit); }},
    {Command::FieldOfView, [](int32_t) { fieldOfViewCommand(); }},
    {Command::ScreenTop, [](int32_t) { screenCommand(Command::ScreenTop); }},
    {Command::ScreenFront, [](int32_t) { screenCommand(Command::ScreenFront); }},
    {Command::ScreenSide, [](int32_t) { screenCommand(Command::ScreenSide); }},
    {Command::ScreenPerspective, [](int32_t) { screenCommand(Command::ScreenPerspective); }},
    {Command::ScreenUnify, [](int32_t) { screenCommand(Command::ScreenUnify); }},
    {Command::GridNone, [](int32_t) { gridCommand(Command::GridNone); }},
    {Command::Grid3, [](int32_t) { gridCommand(Command::Grid3); }},
    {Command::Grid5, [](int32_t) { gridCommand(Command::Grid5); }},
    {Command::Grid10, [](int32_t) { gridCommand(Command::Grid10); }},
    {Command::Grid15, [](int32_t) { gridCommand(Command::Grid15); }},
    {Command::Grid20, [](int32_t) { gridCommand(Command::Grid20); }},
    {Command::Sound, [](int32_t) { toggle(ui.soundOn, Command::Sound); }},
    {Command::LightSetting, [](int32_t) { lightSetting(); }},
    {Command::ViewpointDisplay,
     [](int32_t) {
         // As with the coordinate display, the flag is turned over first and the views are redrawn
         // after it.
         toggle(ui.flags.viewpointDisplayOn, Command::ViewpointDisplay);
         refreshEditingViews();
     }},
    {Command::ViewpointSetting, [](int32_t) { viewpointSetting(); }},
    {Command::ViewpointPicked, [](int32_t) { viewpointPicked(); }},
    {Command::ColourSetting, [](int32_t) { colourCommand(); }},
    {Command::MappingSetting, [](int32_t) { mappingSetting(); }},
    {Command::MaterialSetting, [](int32_t) { materialCommand(); }},
    {Command::RayTrace, [](int32_t) { renderCommand(); }},
    {Command::ClearImage, [](int32_t) { imageClearCommand(); }},
    {Command::FitAll, [](int32_t) { frameCommand(false); }},
    {Command::FitSelection, [](int32_t) { frameCommand(true); }},
    {Command::ZoomIn, [](int32_t) { zoomCommand(1); }},
    {Command::ZoomOut, [](int32_t) { zoomCommand(-1); }},
    {Command::SelectAll, [](int32_t) { selectAllCommand(true); }},
    {Command::SelectNone, [](int32_t) { selectAllCommand(false); }},
    {Command::PlaceAtPointer, [](int32_t) { placeAtPointerCommand(); }},
    {Command::SceneWithModel, [](int32_t) { sceneWithModelCommand(); }},
    {Command::SceneDisplay, [](int32_t) { sceneDisplayCommand(); }},
    {Command::UndoStep, [](int32_t) { undoStepCommand(); }},
    {Command::RedoStep, [](int32_t) { redoStepCommand(); }},
    {Command::LivePreview, [](int32_t) { livePreviewCommand(); }},
    {Command::Samples1, [](int32_t) { samplesCommand(1); }},
    {Command::Samples2, [](int32_t) { samplesCommand(2); }},
    {Command::Samples3, [](int32_t) { samplesCommand(3); }},
    {Command::Samples4, [](int32_t) { samplesCommand(4); }},
    {Command::ButtonUp, [](int32_t) { stepButton(Command::ButtonUp); }},
    {Command::ButtonDown, [](int32_t) { stepButton(Command::ButtonDown); }},
    {Command::ButtonOk, [](int32_t lParam) { okButton(lParam); }},
    {Command::ButtonCancel, [](int32_t lParam) { cancelButton(lParam); }},
    // The keyboard, the language and the help
    {Command::CancelOperation, [](int32_t) { cancelOperationCommand(); }},
    {Command::EnterCoordinates, [](int32_t) { enterCoordinatesCommand(); }},
    {Command::LanguageJapanese, [](int32_t) { languageCommand(ws::Language::Japanese); }},
    {Command::LanguageEnglish, [](int32_t) { languageCommand(ws::Language::English); }},
    {Command::Guide, [](int32_t) { guideCommand(); }},
    {Command::About, [](int32_t) { aboutCommand(); }},
};

}  // namespace

std::span<const CommandEntry> commandTable()
{
    // The span refers to the constant table itself, which has static storage, so it stays valid
    // for the whole run and callers need not copy it.
    return kCommands;
}

// Finds the entry, notes whether input was waiting, runs the handler and then does the closing
// work. It can be entered again from inside a handler, so anything added here must suit nested
// calls too.
void dispatchCommand(int id, int32_t lParam)
{
    // While a render runs nothing may change what it shows (the Enter key of the perspective
    // view still reaches here).
    if (renderRunning())
        return;
    // A linear search in which the first match wins, so an id entered twice would only ever reach
    // its earlier handler. The recent files take eight consecutive ids, from RecentFile1 to
    // RecentFile1 + 7, which no other command may share.
    const auto entry =
        std::find_if(std::begin(kCommands), std::end(kCommands),
                     [id](const CommandEntry& e) { return commandId(e.command) == id; });
    // An unknown id leaves before any bookkeeping: no history step, no autosave note and no new
    // hint line.
    if (entry == std::end(kCommands))
        return;
    // Must be read before the handler runs, because handlers change these modes. Line chosen with
    // all three modes at 0 gives false here, although startCreation then sets AppMode;
    // afterCommand needs the earlier state.
    const bool waited = model.AppMode != 0 || model.EditMode != 0 || model.PickMode != 0;
    // A command that a command sends is part of it: only the outermost one is a step.
    static int depth = 0;
    // Kept in a local because depth changes below. A command from the menu finds depth 0 and is
    // outermost; one that its handler dispatches finds depth 1 and is not, so the closing work
    // runs once for the pair.
    const bool outermost = depth == 0;
    // The history is told before the handler can change the model, and the matching afterCommand
    // depends on the same flag, so the two calls stay paired.
    if (outermost)
        beforeCommand(entry->command);
    ++depth;
    // Catching the failed allocation here, rather than further out, lets the lines below still
    // run. Otherwise depth would stay above 0, and no later command would count as outermost or
    // become a step.
    try {
        // The lParam goes to every handler, but only Execute, ButtonOk and ButtonCancel use it;
        // the other lambdas ignore it.
        entry->handler(lParam);
    } catch (const std::bad_alloc&) {
        // What the command had not done yet stays undone; the program goes on.
        showMessage(texts::kBitmapMemory);
    }
    --depth;
    // Reached after a memory failure as well, so the changes a handler made before it ran out of
    // memory still belong to a step. For nested commands this is left to the outermost call, which
    // sees the combined result.
    if (outermost) {
        afterCommand(entry->command, waited);
        noteChangeForAutosave();
        livePreviewCheck();
    }
    // Runs at every depth. A nested command writes the line while the outer handler is still at
    // work, and the outer call writes it again once the final modes are set.
    writeHintLine();
}

}  // namespace kestrix
