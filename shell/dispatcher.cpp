#include "shell/dispatcher.h"

#include "dialogs/dialogs.h"
#include "model/figurestore.h"
#include "dialogs/filedialogs.h"
#include "ui/messages.h"
#include "model/modes.h"
#include "model/editops.h"
#include "model/polygon.h"
#include "model/revolve.h"
#include "model/solids.h"
#include "views/pointselect.h"
#include "model/spline.h"
#include "model/patternfile.h"
#include "model/polygon.h"
#include "model/scene.h"
#include "platform/windowsystem.h"
#include "raytrace/renderimage.h"
#include "resources/texts.h"
#include "shell/mainwindow.h"
#include "ui/menustate.h"
#include "shell/picks.h"
#include "shell/rendercommand.h"
#include "shell/shellstate.h"
#include "views/drawing.h"
#include "views/imagefile.h"
#include "ui/refresh.h"
#include "views/slice.h"
#include "views/viewstate.h"
#include "ui/picture.h"
#include "ui/focus.h"
#include "views/perspectiverender.h"
#include "ui/uistate.h"
#include "ui/controls.h"
#include "shell/filecommands.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <initializer_list>

namespace kestrix {
namespace {

CreationParams& creation()
{
    return scene.creation;
}

void showButtons(std::initializer_list<int> ids, bool shown)
{
    for (int id : ids)
        ws::ShowControl(id, shown);
}

void hideOkCancel()
{
    showButtons({BUTTON_OK, BUTTON_CANCEL}, false);
}

int16_t clampValue(int value, int minimum, int maximum)
{
    return static_cast<int16_t>(std::clamp(value, minimum, maximum));
}

// Fills the numeric dialogs' block for one value.
void askOne(const char* caption, int value, int minimum, int maximum)
{
    dialogParams.caption = caption;
    dialogParams.label1.clear();
    dialogParams.label2.clear();
    dialogParams.value1 = static_cast<int16_t>(value);
    dialogParams.min1 = static_cast<int16_t>(minimum);
    dialogParams.max1 = static_cast<int16_t>(maximum);
}

// ... and for two labelled values.
void askTwo(const char* caption, const char* label1, int value1, int min1, int max1,
            const char* label2, int value2, int min2, int max2)
{
    askOne(caption, value1, min1, max1);
    dialogParams.label1 = label1;
    dialogParams.label2 = label2;
    dialogParams.value2 = static_cast<int16_t>(value2);
    dialogParams.min2 = static_cast<int16_t>(min2);
    dialogParams.max2 = static_cast<int16_t>(max2);
}

int runOneValue(const char* caption, int value, int minimum, int maximum)
{
    askOne(caption, value, minimum, maximum);
    DLGBOXPROC proc(dialogParams);
    return runDialog("DATA_IN1", proc);
}

int runTwoValues(const char* caption, const char* label1, int value1, int min1, int max1,
                 const char* label2, int value2, int min2, int max2)
{
    askTwo(caption, label1, value1, min1, max1, label2, value2, min2, max2);
    DLGBOXPROC2 proc(dialogParams);
    return runDialog("DATA_IN2", proc);
}

// ---- Creation and commit ----

void startCreation(int id, int16_t mode)
{
    if (id == 110 && currentKind() != FIGURE_EMPTY)
        store.currentFigure = findFreeSlot(store.currentFigure);
    AppMode = mode;
    EditMode = 0;
    PickMode = 0;
    store.singleSelect = 1;
    forgetUndo();
    dropPicture();
}

void splineCommand()
{
    if (runOneValue(texts::kSplineDataCaption, creation().splineData, 2, 10) != 1)
        return;
    // Kept within the dialog's range: a larger step count makes curves longer than a figure.
    creation().splineData = clampValue(dialogParams.value1, 2, 10);
    startCreation(111, MODE_SPLINE_WAIT);
}

void polygonCommand()
{
    if (runOneValue(texts::kPolygonDataCaption, creation().polygonData, 3, 32) != 1)
        return;
    creation().polygonData = clampValue(dialogParams.value1, 3, 32);
    startCreation(112, MODE_POLYGON_CENTRE);
}

// After a slot search for a spline or polygon: false (with caution -1) when none is free.
bool takeFreeSlot()
{
    store.currentFigure = slotForNewFigure();
    if (store.currentFigure < 0) {
        cautionMessage(-1);
        return false;
    }
    return true;
}

// A figure was stored by a commit: it counts, and no earlier UNDO may bring back a slot the
// new figure now holds.
void figureStored(int16_t lastIndex)
{
    Figure& figure = store.figures[store.currentFigure];
    figure.kind = FIGURE_PROFILE;
    figure.lastIndex = lastIndex;
    ++store.figureCount;
    forgetUndo();
}

// The tail of every commit.
void commitTail(bool cautionAtLimit)
{
    hideOkCancel();
    if (cautionAtLimit && store.figureCount == MAX_FIGURES)
        cautionMessage(2);
    unlockMenus();
    refreshAllViews();
}

// The rubber polygon of (anchorPoint, cursorPoint), drawn again in XOR, goes.
void erasePolygonRubber()
{
    const auto outline = polygonOutline(anchorPoint, cursorPoint, creation().polygonData);
    const auto point = [](const OutlinePoint& p) {
        return ModelPoint{clampValue(p.x, -32768, 32767), clampValue(p.y, -32768, 32767),
                          clampValue(p.z, -32768, 32767)};
    };
    for (ws::Window view : {ws::Window::Top, ws::Window::Front, ws::Window::Side}) {
        for (size_t k = 0; k + 1 < outline.size(); ++k)
            drawRubberLine(point(outline[k]), point(outline[k + 1]), view);
    }
}

void commitLine()
{
    drawRubberLineInEditingViews(anchorPoint, cursorPoint);
    const int16_t before = store.figureCount;
    commitProfile(shellState.connectOn == 1);
    if (store.figureCount == before) {
        // No free slot: caution -1 has ended the mode, so nothing waits for OK any more.
        hideOkCancel();
        unlockMenus();
        return;
    }
    forgetUndo();
    AppMode = MODE_LINE_WAIT;
    commitTail(false);  // commitProfile has shown the limit caution itself
}

void commitSpline()
{
    drawRubberLineInEditingViews(anchorPoint, cursorPoint);
    const int16_t before = store.currentFigure;
    if (!takeFreeSlot()) {
        commitTail(true);
        return;
    }
    Figure& figure = store.figures[store.currentFigure];
    const int count = std::clamp<int>(sketch.sketchCount, 0, MAX_SKETCH_POINTS);
    for (int i = 0; i < count; ++i)
        figure.setEntry(i, sketch.entry(i));
    sketch.sketchCount = static_cast<int16_t>(count);
    removeRepeatedPoints(store.currentFigure);
    const bool built = shellState.connectOn == 1 ? buildClosedSpline() : buildOpenSpline();
    if (built) {
        const int points = std::clamp<int>(sketch.sketchCount, 0, MAX_ENTRIES - 1);
        figure.setMarker(points, END_MARK);
        figureStored(static_cast<int16_t>(points));
        soundCue(0);
    } else {
        store.currentFigure = before;  // nothing was stored in the slot the search found
    }
    AppMode = MODE_SPLINE_WAIT;
    sketch.sketchCount = 0;
    commitTail(true);
}

void commitPolygon()
{
    erasePolygonRubber();
    store.undoFigure = store.currentFigure;
    if (!takeFreeSlot()) {
        sketch.sketchCount = 0;
        commitTail(true);
        return;
    }
    if (anchorPoint == cursorPoint) {
        store.currentFigure = store.undoFigure;
        cautionMessage(1);
    } else if (storePolygon()) {
        figureStored(static_cast<int16_t>(creation().polygonData + 1));
        soundCue(0);
    } else {
        store.currentFigure = store.undoFigure;  // refused: the found slot stays free
    }
    AppMode = MODE_POLYGON_CENTRE;
    sketch.sketchCount = 0;
    commitTail(true);
}

void commit()
{
    switch (AppMode) {
        case MODE_LINE_POINTS:
            commitLine();
            break;
        case MODE_SPLINE_POINTS:
            commitSpline();
            break;
        case MODE_POLYGON_CORNER:
            commitPolygon();
            break;
        default:
            commitTail(true);
            break;
    }
}

// ---- Edit and generation set-ups ----

void enterEdit(int16_t mode)
{
    EditMode = mode;
    AppMode = 0;
    PickMode = 0;
}

void startGeneration(int16_t mode)
{
    enterEdit(mode);
    showButtons({BUTTON_OK, BUTTON_CANCEL}, true);
    lockMenus();
    forgetUndo();
    dropPicture();
}

void sweepCommand()
{
    if (currentKind() != FIGURE_PROFILE)
        return;
    if (runOneValue(texts::kSweepDataCaption, creation().sweepData, 1, 50) != 1)
        return;
    creation().sweepData = clampValue(dialogParams.value1, 1, 50);
    startGeneration(EDIT_SWEEP_WAIT);
}

void revolveCommand()
{
    if (currentKind() != FIGURE_PROFILE)
        return;
    if (runTwoValues(texts::kRevolveDataCaption, texts::kRevolveDivisionLabel,
                     creation().revoleData, 2, 32, texts::kRevolveAngleLabel,
                     creation().revoleAngle, 10, 360) != 1)
        return;
    creation().revoleData = clampValue(dialogParams.value1, 2, 32);
    creation().revoleAngle = clampValue(dialogParams.value2, 10, 360);
    startGeneration(EDIT_REVOLVE);
}

void sliceCommand()
{
    if (currentKind() != FIGURE_PROFILE)
        return;
    dropPicture();
    ws::ShowControl(CONTROL_STATUS, false);
    showButtons({BUTTON_OK, BUTTON_CANCEL}, true);
    const Figure& figure = store.figures[store.currentFigure];
    shellState.faceCount = figure.lastIndex;
    store.undoFigure = 0;
    sketch.sketchCount = 0;
    const ModelPoint first = figure.entry(0);
    sketch.setEntry(0, first);
    sketch.setEntry(1, first);
    anchorPoint = first;
    cursorPoint = first;
    sliceRows = 0;
    drawPointMarker(first);
    drawRubberLineInEditingViews(sketch.entry(0), sketch.entry(1));
    enterEdit(EDIT_SLICE);
    forgetUndo();
    lockMenus();
}

void movePointCommand()
{
    if (currentKind() == FIGURE_EMPTY)
        return;
    dropPicture();
    ws::ShowControl(CONTROL_STATUS, false);
    showButtons({BUTTON_UP, BUTTON_DOWN, BUTTON_OK, BUTTON_CANCEL}, true);
    saveBackupFigure();
    store.singleSelect = 1;
    enterEdit(EDIT_MOVE_POINT);
    shellState.faceCount = 0;
    pointIndex = 0;
    selectPoint(124, 0);
    drawRubberLineInEditingViews(sketch.entry(0), cursorPoint);
    lockMenus();
}

void continuePointMove()
{
    lockMenus();
    EditMode = EDIT_MOVE_POINT;
    selectPoint(133, 4);
    drawRubberLineInEditingViews(sketch.entry(0), cursorPoint);
}

// Commands that only enter an edit mode: move, copy, rotate, scale and the solids.
void editModeCommand(int16_t mode, bool forget)
{
    dropPicture();
    enterEdit(mode);
    if (forget)
        forgetUndo();
}

void solidWithDialog(const char* caption, int16_t& corners, int16_t& ratio, int ratioMax,
                     int16_t mode)
{
    if (runTwoValues(caption, texts::kCornerCountLabel, corners, 3, 32, texts::kBaseRatioLabel,
                     ratio, 100, ratioMax) != 1)
        return;
    corners = clampValue(dialogParams.value1, 3, 32);
    ratio = clampValue(dialogParams.value2, 100, ratioMax);
    enterEdit(mode);
    forgetUndo();
    dropPicture();
}

// ---- Delete and UNDO ----

// True when a delete has a figure to free: asking, and offering an UNDO, for nothing would
// mislead.
bool anythingToDelete()
{
    for (int i = 0; i < MAX_FIGURES; ++i) {
        if (isTarget(i) && store.figures[i].kind != FIGURE_EMPTY)
            return true;
    }
    return false;
}

void deleteCommand()
{
    if (!anythingToDelete()) {
        ws::MessageBeep(0);
        return;
    }
    if (renderImage.held) {
        releasePicture();
        shellState.perspectiveContent = CONTENT_MODEL;
    }
    if (ws::MessageBox(ws::GetFocus(), texts::kDeleteQuestion, texts::kDeleteCaption,
                       ws::MB_OKCANCEL) != ws::IDOK) {
        store.undoKind = UNDO_NONE;
        return;
    }
    store.undoKind = deleteTargets();
    if (store.singleSelect == 0) {
        deselectDeleted();
    } else {
        store.undoFigure = store.currentFigure;
        store.currentFigure = findNextUsed(store.currentFigure);
    }
    refreshAllViews();
}

void undoCommand()
{
    dropPicture();
    if (store.undoKind == UNDO_DELETE) {
        restoreDeleted();
        refreshAllViews();
    } else if (store.undoKind == UNDO_SURFACE) {
        truncateToProfile();
        refreshAllViews();
    } else {
        ws::MessageBeep(0);
    }
    // Forget first, so the menu no longer offers UNDO.
    store.undoKind = UNDO_NONE;
    updateMenus();
}

// ---- Execute ----

// After a sweep or revolve; a refused one leaves the profile as it was.
void surfaceMade(bool built)
{
    EditMode = 0;
    if (!built || !currentFigureValid())
        return;
    soundCue(0);
    store.figures[store.currentFigure].kind = FIGURE_SURFACE;
    store.undoKind = UNDO_SURFACE;
}

bool buildSolid(int16_t mode)
{
    switch (mode) {
        case EDIT_SPHERE_READY:
            buildSphere();
            return true;
        case EDIT_CONE_READY:
            buildCone();
            return true;
        case EDIT_CYLINDER_READY:
            buildCylinder();
            return true;
        case EDIT_TETRAHEDRON_READY:
            buildTetrahedron();
            return true;
        case EDIT_HEXAHEDRON_READY:
            buildHexahedron();
            return true;
        case EDIT_OCTAHEDRON_READY:
            buildOctahedron();
            return true;
        case EDIT_DODECAHEDRON_READY:
            buildDodecahedron();
            return true;
        case EDIT_ICOSAHEDRON_READY:
            buildIcosahedron();
            return true;
        default:
            return false;
    }
}

void execute(int32_t lParam)
{
    switch (EditMode) {
        case EDIT_SWEEP_READY:
            hideOkCancel();
            surfaceMade(sweepProfile());
            break;
        case EDIT_REVOLVE:
            hideOkCancel();
            surfaceMade(revolveProfile(focusedViewAxis()));
            break;
        case EDIT_SLICE:
            hideOkCancel();
            ws::ShowControl(CONTROL_STATUS, true);
            // A surface only when a row was added (after an UNDO lastIndex lies one past the
            // end mark, so comparing it with the start would tell wrongly).
            if (currentFigureValid())
                store.figures[store.currentFigure].kind =
                    sliceRows > 0 ? FIGURE_SURFACE : FIGURE_PROFILE;
            store.undoKind = UNDO_SURFACE;
            EditMode = 0;
            break;
        case EDIT_MOVE_READY:
            if (moveTargets())
                soundCue(0);
            store.undoKind = UNDO_NONE;
            EditMode = EDIT_MOVE_WAIT;
            break;
        case EDIT_MOVE_POINT:
            EditMode = 0;
            if (movePoint())
                soundCue(0);
            refreshAllViews();
            sendCommand(133, lParam);
            return;
        case EDIT_COPY_READY:
            if (copyTargets())
                soundCue(0);
            store.undoKind = UNDO_NONE;
            EditMode = EDIT_COPY_WAIT;
            break;
        case EDIT_ROTATE_READY:
            rotateTargets(focusedViewAxis());
            store.undoKind = UNDO_NONE;
            EditMode = EDIT_ROTATE_WAIT;
            break;
        case EDIT_SCALE_READY:
            scaleTargets();
            store.undoKind = UNDO_NONE;
            EditMode = EDIT_SCALE_WAIT;
            break;
        default: {
            const int16_t mode = EditMode;
            if (!buildSolid(mode))
                return;
            store.undoKind = UNDO_NONE;
            EditMode = static_cast<int16_t>(mode - 1);
            break;
        }
    }
    if (store.undoKind == UNDO_NONE)
        forgetUndo();
    unlockMenus();
    refreshAllViews();
    hideOkCancel();
}

// ---- Figure selection, colour and material ----

void selectCommand(int id)
{
    PickMode = static_cast<int16_t>(id);
    for (int i = 0; i < MAX_FIGURES; ++i)
        working.selection.workingSelected[i] = store.figures[i].selected;
    working.selection.workingFigure = store.currentFigure;
    working.selectionBackup = working.selection;
    working.singleSelectBackup = store.singleSelect;
    dialogParams.caption = texts::kSelectCaption;
    DLGBOXPROC_PLAN proc(working.selection, dialogParams.caption);
    const bool ok = runDialog("P_SELECT", proc) == 1;
    if (ok)
        store.undoKind = UNDO_NONE;
    else
        store.singleSelect = working.singleSelectBackup;  // cancel leaves the mode as it was
    const SelectionWork& chosen = ok ? working.selection : working.selectionBackup;
    for (int i = 0; i < MAX_FIGURES; ++i)
        store.figures[i].selected = chosen.workingSelected[i];
    store.currentFigure = chosen.workingFigure;
    refreshAllViews();
}

template <typename Apply>
void applyToTargets(Apply apply)
{
    if (store.singleSelect == 0) {
        for (int i = 0; i < MAX_FIGURES; ++i) {
            if (isTarget(i))
                apply(scene.materials[i]);
        }
    } else if (currentFigureValid()) {
        apply(scene.materials[store.currentFigure]);
    }
}

void colourCommand()
{
    if (!currentFigureValid())
        return;
    const Material& current = scene.materials[store.currentFigure];
    working.colour[0] = current.colorR;
    working.colour[1] = current.colorG;
    working.colour[2] = current.colorB;
    DLGBOXPROC_COLOR proc(working.colour, renderImage.paletteRed, renderImage.paletteGreen,
                          renderImage.paletteBlue);
    if (runDialog("COLOR", proc) != 1)
        return;
    applyToTargets([](Material& m) {
        m.colorR = working.colour[0];
        m.colorG = working.colour[1];
        m.colorB = working.colour[2];
    });
}

void materialCommand()
{
    forgetUndo();
    if (!currentFigureValid())
        return;
    working.material = scene.materials[store.currentFigure];
    DLGBOXPROC_DATA proc(working.material);
    if (runDialog("DATA2", proc) != 1)
        return;
    applyToTargets([](Material& m) {
        const Material& w = working.material;
        m.mirror = w.mirror;
        m.trans = w.trans;
        m.refract = w.refract;
        m.diffuse = w.diffuse;
        m.specular = w.specular;
        m.hilight = w.hilight;
        m.smoothly = w.smoothly;
    });
}

// ---- Files and pictures ----

// What command 101 does after the figures of a file were added. A refused file changed
// nothing, so it keeps the picture and the UNDO too.
void afterPatternLoad()
{
    if (renderImage.held) {
        releasePicture();
        shellState.perspectiveContent = CONTENT_MODEL;
    }
    refreshAllViews();
    forgetUndo();
}

// F_DSAVE or F_DLOAD with the caption and filter; true when it ended with OK.
bool chooseFile(bool save, const char* caption, const char* filter)
{
    dialogParams.caption = caption;
    fileSelection.fileFilter = filter;
    if (save) {
        DLGBOXPROC_DSAVE proc(caption);
        return runDialog("F_DSAVE", proc) == 1;
    }
    DLGBOXPROC_DLOAD proc(caption);
    return runDialog("F_DLOAD", proc) == 1;
}

void patternSaveCommand()
{
    if (!chooseFile(true, texts::kPatternSaveCaption, texts::kPatternFilter))
        return;
    savePattern();
    forgetUndo();
}

void patternLoadCommand()
{
    if (chooseFile(false, texts::kPatternLoadCaption, texts::kPatternFilter))
        loadSelectedPattern();
}

void imageSaveCommand()
{
    if (!chooseFile(true, texts::kImageSaveCaption, texts::kBitmapFilter))
        return;
    if (!saveBitmapFile())
        return;
    forgetUndo();
    soundCue(0);
}

void imageLoadCommand()
{
    if (!chooseFile(false, texts::kImageLoadCaption, texts::kBitmapFilter))
        return;
    const int16_t before = shellState.perspectiveContent;
    shellState.perspectiveContent = CONTENT_LOADED_PICTURE;
    if (!loadBitmapFile(fileSelection.fileDirectory + fileSelection.fileName)) {
        // The earlier picture stays; with none, the views must not wait for one.
        if (!renderImage.held)
            shellState.perspectiveContent = before;
        refreshAllViews();
        return;
    }
    refreshAllViews();
    soundCue(0);
}

void wholeImageSave()
{
    shellState.imageSelectMode = IMAGE_SELECT_WHOLE;
    const ws::Size client = ws::GetClientSize(ws::Window::Perspective);
    sketch.sketchX[0] = 0;
    sketch.sketchY[0] = 0;
    sketch.sketchX[1] = client.width;
    sketch.sketchY[1] = client.height;
    imageSaveCommand();
}

void renderCommand()
{
    if (renderImage.held) {
        releasePicture();
        refreshAllViews();
    }
    shellState.perspectiveContent = CONTENT_RENDER_STARTED;
    takePerspectiveClientSize();
    // The render runs on while messages are handled: it disables the top, side and front
    // views and the main window, and enables them again when it ends.
    renderFromDispatcher();
}

void imageClearCommand()
{
    if (renderImage.held)
        releasePicture();
    ws::InvalidateRect(ws::Window::Perspective, true);
    ws::UpdateWindow(ws::Window::Perspective);
    const ws::Size client = ws::GetClientSize(ws::Window::Perspective);
    char caption[64];
    std::snprintf(caption, sizeof caption, texts::kPerspectiveSizeCaption, client.width,
                  client.height);
    ws::SetWindowText(ws::Window::Perspective, caption);
}

void newCommand()
{
    clearStore();
    // New changes the model: an UNDO pending from before must not act on the empty store.
    forgetUndo();
    if (renderImage.held)
        releasePicture();
    EditMode = 0;
    AppMode = 0;
    PickMode = 0;
    shellState.perspectiveContent = CONTENT_MODEL;
    refreshAllViews();
}

// ---- Toggles, screens and grid ----

void toggle(int16_t& flag, int id)
{
    flag = flag == 1 ? 0 : 1;
    ws::CheckMenuItem(id, flag == 1);
}

void screenCommand(int id)
{
    ws::CheckMenuItem(shellState.currentScreen, false);
    shellState.currentScreen = static_cast<int16_t>(id);
    ws::CheckMenuItem(id, true);
    if (id == 199) {
        unifyScreens();
        return;
    }
    layoutForScreen(id);
    static constexpr ws::Window views[] = {ws::Window::Top, ws::Window::Front, ws::Window::Side,
                                           ws::Window::Perspective};
    ws::SetFocus(views[id - 152]);
}

void gridCommand(int id)
{
    static constexpr struct {
        int id;
        int16_t step;
    } kGrids[] = {{157, 0}, {158, 3}, {159, 5}, {200, 10}, {201, 15}, {202, 20}};
    if (shellState.gridMenuItem == id)
        return;
    int16_t step = 0;
    for (const auto& grid : kGrids) {
        if (grid.id == id)
            step = grid.step;
    }
    ws::CheckMenuItem(shellState.gridMenuItem, false);
    ws::CheckMenuItem(id, true);
    shellState.gridMenuItem = static_cast<int16_t>(id);
    viewState.gridStep = step;
    refreshEditingViews();
}

void fieldOfViewCommand()
{
    askOne(texts::kScreenDataCaption, viewState.viewHalfExtent, 230, 30000);
    DLGBOXPROC_SC proc(dialogParams);
    if (runDialog("SC_DATA", proc) != 1)
        return;
    // The typed text is not clamped by the dialog: a half extent of 0 or below has no view.
    viewState.viewHalfExtent = clampValue(dialogParams.value1, 230, 30000);
    refreshAllViews();
}

void viewpointSetting()
{
    dropPicture();
    AppMode = 0;
    EditMode = 0;
    PickMode = PICK_VIEWPOINT_WAIT;
}

}  // namespace

void loadSelectedPattern()
{
    if (loadPattern())
        afterPatternLoad();
}

void loadPatternFromPath(const std::string& path)
{
    const std::filesystem::path file(path);
    const std::string directory = file.parent_path().string();
    fileSelection.fileDirectory = directory.empty() ? std::string() : directory + "/";
    fileSelection.fileName = file.filename().string();
    updateLastFilePath();
    if (loadPatternFile(path))
        afterPatternLoad();
}

void dropPicture()
{
    if (!renderImage.held)
        return;
    releasePicture();
    shellState.perspectiveContent = CONTENT_MODEL;
    refreshAllViews();
}

int runDialog(const std::string& resource, ws::DialogProc& proc)
{
    setViewsEnabled(0);
    const int result = ws::DialogBox(resource, proc);
    setViewsEnabled(1);
    return result;
}

void sendCommand(int id, int32_t lParam)
{
    ws::SendMessage(ws::Window::Main, ws::WM_COMMAND, static_cast<uint16_t>(id), lParam);
}

void dispatchCommand(int id, int32_t lParam)
{
    // While a render runs nothing may change what it shows (the Enter key of the perspective
    // view still reaches here).
    if (renderRunning())
        return;
    switch (id) {
        case 107:
            newCommand();
            break;
        case 100:
            patternSaveCommand();
            break;
        case 101:
            patternLoadCommand();
            break;
        case 103:
            shellState.imageSelectMode = IMAGE_SELECT_PARTIAL;
            break;
        case 104:
            wholeImageSave();
            break;
        case 102:
            imageSaveCommand();
            break;
        case 105:
            imageLoadCommand();
            break;
        case 106:
            ws::SendMessage(ws::Window::Main, ws::WM_CLOSE, 0, 0);
            break;
        case 110:
            startCreation(110, MODE_LINE_WAIT);
            break;
        case 111:
            splineCommand();
            break;
        case 112:
            polygonCommand();
            break;
        case 113:
            toggle(shellState.connectOn, 113);
            forgetUndo();
            break;
        case 114:
            commit();
            break;
        case 120:
            sweepCommand();
            break;
        case 121:
            revolveCommand();
            break;
        case 122:
            sliceCommand();
            break;
        case 123:
            editModeCommand(EDIT_MOVE_WAIT, false);
            break;
        case 124:
            movePointCommand();
            break;
        case 125:
            editModeCommand(EDIT_COPY_WAIT, true);
            break;
        case 126:
            editModeCommand(EDIT_ROTATE_WAIT, true);
            break;
        case 127:
            editModeCommand(EDIT_SCALE_WAIT, true);
            break;
        case 129:
            deleteCommand();
            break;
        case 130:
            execute(lParam);
            break;
        case 131:
            undoCommand();
            break;
        case 133:
            continuePointMove();
            break;
        case 190:
            editModeCommand(EDIT_SPHERE_WAIT, true);
            break;
        case 191:
            solidWithDialog(texts::kConeDataCaption, creation().coneData, creation().coneRatio, 300,
                            EDIT_CONE_WAIT);
            break;
        case 192:
            solidWithDialog(texts::kCylinderDataCaption, creation().cylinderData,
                            creation().cylinderRatio, 600, EDIT_CYLINDER_WAIT);
            break;
        case 193:
            editModeCommand(EDIT_TETRAHEDRON_WAIT, true);
            break;
        case 194:
            editModeCommand(EDIT_HEXAHEDRON_WAIT, true);
            break;
        case 195:
            editModeCommand(EDIT_OCTAHEDRON_WAIT, true);
            break;
        case 196:
            editModeCommand(EDIT_DODECAHEDRON_WAIT, true);
            break;
        case 197:
            editModeCommand(EDIT_ICOSAHEDRON_WAIT, true);
            break;
        case 174:
            toggle(shellState.coordDisplayOn, 174);
            refreshEditingViews();
            break;
        case 210:
        case 211:
            selectCommand(id);
            break;
        case 156:
            fieldOfViewCommand();
            break;
        case 152:
        case 153:
        case 154:
        case 155:
        case 199:
            screenCommand(id);
            break;
        case 157:
        case 158:
        case 159:
        case 200:
        case 201:
        case 202:
            gridCommand(id);
            break;
        case 108:
            toggle(soundOn, 108);
            break;
        case 141:
            lightSetting();
            break;
        case 144:
            toggle(shellState.viewpointDisplayOn, 144);
            refreshEditingViews();
            break;
        case 142:
            viewpointSetting();
            break;
        case 143:
            viewpointPicked();
            break;
        case 140:
            colourCommand();
            break;
        case 162:
            mappingSetting();
            break;
        case 161:
            materialCommand();
            break;
        case 164:
            renderCommand();
            break;
        case 176:
            imageClearCommand();
            break;
        case 300:
        case 301:
            stepButton(id);
            break;
        case 302:
            okButton(lParam);
            break;
        case 303:
            cancelButton(lParam);
            break;
        default:
            break;
    }
}

}  // namespace kestrix
