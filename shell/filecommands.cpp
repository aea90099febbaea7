#include "shell/filecommands.h"

#include "dialogs/dialogs.h"
#include "dialogs/dialogsstate.h"
#include "dialogs/filedialogs.h"
#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/modes.h"
#include "model/patternfile.h"
#include "platform/files.h"
#include "platform/windowsystem.h"
#include "resources/texts.h"
#include "shell/actions.h"
#include "shell/commandset.h"
#include "shell/modelfiles.h"
#include "shell/picks.h"
#include "shell/recentfiles.h"
#include "shell/shellstate.h"
#include "ui/hints.h"
#include "ui/messages.h"
#include "ui/picture.h"
#include "ui/refresh.h"
#include "ui/uistate.h"
#include "views/imagefile.h"
#include "views/perspectiverender.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

namespace kestrix {

namespace commands {
bool chooseFile(bool save, const char* caption, const char* filter);
}

namespace {

// The figures to the file, and what the user is told when it cannot be written.
bool writePatternFigures(const std::string& path, const std::vector<const Figure*>& figures)
{
    switch (platform::writeFileSafely(path, encodePatternFile(figures))) {
        case platform::WriteResult::Done:
            return true;
        case platform::WriteResult::CannotOpen:
            showMessage(texts::kFileCannotOpen);
            return false;
        case platform::WriteResult::CannotWrite:
            showMessage(texts::kFileCannotWrite);
            return false;
    }
    return false;
}

// After a save: the scene beside the file, and a file holding every figure in use is the
// model as saved.
void afterPatternSave(const std::string& path, const std::vector<const Figure*>& written)
{
    if (ui.flags.sceneApart == 0 && !writeFilesBesidePattern(path, written))
        return;
    if (written.size() == figuresInUse(model.store).size())
        model.history.markSaved(model);
}

// The free slots that a load fills, in the order it fills them.
std::vector<int> freeSlots()
{
    std::vector<int> slots;
    for (int slot = 0; slot < MAX_FIGURES; ++slot)
        if (model.store.figures[slot].kind == FIGURE_EMPTY)
            slots.push_back(slot);
    return slots;
}

}  // namespace

bool savePatternFile(const std::string& path)
{
    const std::vector<const Figure*> targets = patternTargets(model.store);
    if (!writePatternFigures(path, targets))
        return false;
    afterPatternSave(path, targets);
    rememberFile(path);
    return true;
}

bool loadPatternFile(const std::string& path)
{
    const std::optional<std::vector<uint8_t>> bytes =
        platform::readWholeFile(path, MAX_PATTERN_FILE_BYTES);
    if (!bytes) {
        showMessage(texts::kFileCannotOpen);
        return false;
    }
    // Figures added to an unchanged empty model make the model the file holds.
    const bool fresh = model.store.figureCount == 0 &&
                       (shell.savedByCommand || !model.history.changedSinceSaved(model));
    const int before = model.store.figureCount;
    std::vector<int> slots = freeSlots();
    switch (addPatternToStore(model.store, *bytes)) {
        case PatternLoad::Loaded: {
            const int added = model.store.figureCount - before;
            slots.resize(static_cast<size_t>(added));
            // Opening a model takes its whole scene; figures added to others their own part.
            const std::string beside =
                ui.flags.sceneApart == 0 ? takeFilesBesidePattern(path, slots, fresh) : "";
            if (fresh && !beside.empty())
                refreshCamera();
            char notice[256];
            if (beside.empty())
                std::snprintf(notice, sizeof notice, ws::tr(texts::kLoadedFormat).c_str(), added);
            else
                std::snprintf(notice, sizeof notice, ws::tr(texts::kLoadedBesideFormat).c_str(),
                              added, beside.c_str());
            ui.notice = notice;
            if (fresh)
                shell.savedByCommand = true;
            rememberFile(path);
            return true;
        }
        case PatternLoad::Broken:
            showMessage(texts::kFileBroken);
            return false;
        case PatternLoad::NoSpace:
            showMessage(texts::kNoFreeFigureSpace);
            return false;
        case PatternLoad::NotPattern:
            showMessage(texts::kNotPatternFile);
            return false;
    }
    return false;
}

bool saveAllFigures()
{
    if (!commands::chooseFile(true, texts::kPatternSaveCaption, texts::kPatternFilter))
        return false;
    const std::vector<const Figure*> figures = figuresInUse(model.store);
    const std::string path = selectedFilePath(".PAT");
    if (!writePatternFigures(path, figures))
        return false;
    afterPatternSave(path, figures);
    rememberFile(path);
    return true;
}

bool askToSaveChanges()
{
    if (!model.history.changedSinceSaved(model))
        return true;
    switch (ws::MessageBox(ws::Window::Main, texts::kSaveChangesQuestion,
                           texts::kSaveChangesCaption, ws::MB_YESNOCANCEL | ws::MB_ICONQUESTION)) {
        case ws::IDYES:
            return saveAllFigures();
        case ws::IDNO:
            return true;
        default:
            return false;
    }
}

bool savePattern()
{
    return savePatternFile(selectedFilePath(".PAT"));
}

bool loadPattern()
{
    return loadPatternFile(selectedFilePath(".PAT"));
}

namespace commands {

// What command 101 does after the figures of a file were added. A refused file changed
// nothing, so it keeps the picture and the UNDO too.
void afterPatternLoad()
{
    if (ui.renderImage.held) {
        releasePicture();
        ui.flags.perspectiveContent = CONTENT_MODEL;
    }
    refreshAllViews();
    forgetUndo(model.store);
}

// F_DSAVE or F_DLOAD with the caption and filter (or the desktop's dialog, when the setting
// asks for it); true when it ended with OK.
bool chooseFile(bool save, const char* caption, const char* filter)
{
    shell.dialogParams.caption = caption;
    dialogs.fileSelection.fileFilter = filter;
    if (ui.flags.desktopFileDialog != 0 && ws::HasDesktopFileDialog()) {
        const std::optional<std::string> chosen =
            ws::DesktopFileDialog(save, caption, filter, dialogs.fileSelection.fileDirectory);
        if (!chosen)
            return false;
        const std::filesystem::path file(*chosen);
        const std::string directory = file.parent_path().string();
        dialogs.fileSelection.fileDirectory = directory.empty() ? std::string() : directory + "/";
        dialogs.fileSelection.fileName = file.filename().string();
        updateLastFilePath();
        return true;
    }
    if (save) {
        DLGBOXPROC_DSAVE proc(caption);
        return runDialog("F_DSAVE", proc) == 1;
    }
    DLGBOXPROC_DLOAD proc(caption);
    return runDialog("F_DLOAD", proc) == 1;
}

void patternSaveCommand()
{
    // A save of fewer figures than are in use says so first: the rest would not be in the file.
    const size_t written = patternTargets(model.store).size();
    const size_t inUse = figuresInUse(model.store).size();
    if (written < inUse) {
        char question[160];
        std::snprintf(question, sizeof question, ws::tr(texts::kPartialSaveQuestion).c_str(),
                      static_cast<int>(inUse), static_cast<int>(written));
        if (ws::MessageBox(ws::Window::Main, question, texts::kPartialSaveCaption,
                           ws::MB_OKCANCEL | ws::MB_ICONQUESTION) != ws::IDOK)
            return;
    }
    if (!chooseFile(true, texts::kPatternSaveCaption, texts::kPatternFilter))
        return;
    savePattern();
    forgetUndo(model.store);
}

void saveAllFiguresCommand()
{
    saveAllFigures();
    forgetUndo(model.store);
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
    forgetUndo(model.store);
    soundCue(0);
}

void imageLoadCommand()
{
    if (chooseFile(false, texts::kImageLoadCaption, texts::kBitmapFilter))
        loadPictureFile(dialogs.fileSelection.fileDirectory + dialogs.fileSelection.fileName);
}

void wholeImageSave()
{
    ui.flags.imageSelectMode = IMAGE_SELECT_WHOLE;
    const ws::Size client = ws::GetClientSize(ws::Window::Perspective);
    model.sketch.sketchX[0] = 0;
    model.sketch.sketchY[0] = 0;
    model.sketch.sketchX[1] = client.width;
    model.sketch.sketchY[1] = client.height;
    imageSaveCommand();
}

void renderCommand()
{
    if (ui.renderImage.held) {
        releasePicture();
        refreshAllViews();
    }
    ui.flags.perspectiveContent = CONTENT_RENDER_STARTED;
    takePerspectiveClientSize();
    // The render runs on while messages are handled: it disables the top, side and front
    // views and the main window, and enables them again when it ends.
    renderFromDispatcher();
}

void imageClearCommand()
{
    if (ui.renderImage.held)
        releasePicture();
    ws::InvalidateRect(ws::Window::Perspective, true);
    ws::UpdateWindow(ws::Window::Perspective);
    const ws::Size client = ws::GetClientSize(ws::Window::Perspective);
    char caption[64];
    std::snprintf(caption, sizeof caption, ws::tr(texts::kPerspectiveSizeCaption).c_str(),
                  client.width, client.height);
    ws::SetWindowText(ws::Window::Perspective, caption);
}

void newCommand()
{
    if (askToSaveChanges())
        clearModel();
}

void recentFileCommand(int index)
{
    if (index < 0 || index >= static_cast<int>(shell.recentFiles.size()))
        return;
    const std::string path = shell.recentFiles[static_cast<size_t>(index)];
    if (!platform::fileExists(path)) {
        showMessage(texts::kFileCannotOpen);
        updateRecentMenu();
        return;
    }
    openPatternFile(path);
}

void openDroppedCommand()
{
    openPatternFile(shell.droppedPath);
}

void loadDroppedPictureCommand()
{
    loadPictureFile(shell.droppedPath);
}

void desktopFileDialogCommand()
{
    ui.flags.desktopFileDialog = ui.flags.desktopFileDialog != 0 ? 0 : 1;
    ws::CheckMenuItem(commandId(Command::DesktopFileDialog), ui.flags.desktopFileDialog != 0);
}

}  // namespace commands

void clearModel()
{
    clearStore(model.store);
    // New changes the model: an UNDO pending from before must not act on the empty store.
    forgetUndo(model.store);
    if (ui.renderImage.held)
        releasePicture();
    model.EditMode = 0;
    model.AppMode = 0;
    model.PickMode = 0;
    ui.flags.perspectiveContent = CONTENT_MODEL;
    refreshAllViews();
    // The empty model needs no saving; undoing the new brings back a changed one.
    shell.savedByCommand = true;
}

void openPatternFile(const std::string& path)
{
    if (!askToSaveChanges())
        return;
    clearModel();
    loadPatternFromPath(path);
}

void loadPictureFile(const std::string& path)
{
    const int16_t before = ui.flags.perspectiveContent;
    ui.flags.perspectiveContent = CONTENT_LOADED_PICTURE;
    if (!loadBitmapFile(path)) {
        // The earlier picture stays; with none, the views must not wait for one.
        if (!ui.renderImage.held)
            ui.flags.perspectiveContent = before;
        refreshAllViews();
        return;
    }
    refreshAllViews();
    soundCue(0);
}

void loadSelectedPattern()
{
    if (loadPattern())
        commands::afterPatternLoad();
}

void loadPatternFromPath(const std::string& path)
{
    const std::filesystem::path file(path);
    const std::string directory = file.parent_path().string();
    dialogs.fileSelection.fileDirectory = directory.empty() ? std::string() : directory + "/";
    dialogs.fileSelection.fileName = file.filename().string();
    updateLastFilePath();
    if (loadPatternFile(path))
        commands::afterPatternLoad();
    // Opened before any command (the program's start): the model as loaded is the start of the
    // history and needs no saving.
    if (!model.history.started) {
        model.history.restart(model);
        shell.savedByCommand = false;
    }
    writeHintLine();
}

}  // namespace kestrix
