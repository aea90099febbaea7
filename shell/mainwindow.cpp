/*
 * Builds the program's windows, answers the main window's messages and runs the program from start
 * to exit. runProgram installs the procedures and then sends WM_CREATE, on which onCreate sets up
 * settings, store, views, controls and menus in a fixed order. From then on MAINWNDPROC passes
 * commands to the dispatcher and handles closing, moving, dropped files and the autosave timer
 * itself. The view layouts share ui.viewRectangles, indexed by record: a layout fills the
 * rectangles first and moves the windows to them afterwards.
 */
#include "shell/mainwindow.h"

#include "resources/commands.h"

#include "dialogs/dialogsstate.h"
#include "dialogs/filedialogs.h"
#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/scene.h"
#include "platform/files.h"
#include "platform/windowsystem.h"
#include "raytrace/palette.h"
#include "raytrace/renderimage.h"
#include "resources/menu.h"
#include "resources/texts.h"
#include "shell/autosave.h"
#include "shell/dispatcher.h"
#include "shell/filecommands.h"
#include "shell/language.h"
#include "shell/picks.h"
#include "shell/programstate.h"
#include "shell/recentfiles.h"
#include "shell/settings.h"
#include "shell/shellstate.h"
#include "ui/controls.h"
#include "ui/menustate.h"
#include "ui/messages.h"
#include "ui/picture.h"
#include "ui/refresh.h"
#include "ui/uistate.h"
#include "views/editview.h"
#include "views/perceview.h"
#include "views/placement.h"
#include "views/titlescreen.h"
#include "views/viewstate.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <span>
#include <system_error>

namespace kestrix {
namespace {

// The perspective view stands last, so it is the last to be given the focus in layoutForScreen.
constexpr ws::Window VIEWS[VIEW_RECT_COUNT] = {ws::Window::Top, ws::Window::Front, ws::Window::Side,
                                               ws::Window::Perspective};

// The four views in the records' order, top, front, side, perspective.
void moveViewsToRectangles()
{
    for (int record = 0; record < VIEW_RECT_COUNT; ++record)
        ws::MoveWindow(viewWindowOf(record), ui.viewRectangles.rect[record], true);
}

// The layout slots of the screen height become the rectangles, slot 1 = top ... slot 4.
void setDefaultRectangles()
{
    const auto slots = defaultLayoutSlots(ui.screenMetrics.height);
    for (int record = 0; record < VIEW_RECT_COUNT; ++record)
        ui.viewRectangles.rect[record] = slots[record];
}

// Goes down into submenus by calling itself. An entry not marked as checked is left alone rather
// than unchecked, so the checks onCreate has already set from the settings survive on such items.
void applyInitialChecks(std::span<const resources::MenuEntry> entries)
{
    for (const resources::MenuEntry& entry : entries) {
        if (entry.kind == resources::MenuEntryKind::Submenu)
            applyInitialChecks(entry.children);
        else if (entry.kind == resources::MenuEntryKind::Item && entry.checked)
            ws::CheckMenuItem(entry.id, true);
    }
}

std::string valueFieldText(int value)
{
    // snprintf cuts the text to 15 characters and the closing zero if the format should give more.
    char text[16];
    std::snprintf(text, sizeof text, texts::kValueFieldFormat, value);
    return text;
}

void createControls()
{
    ws::SetControlText(BUTTON_OK, texts::kOkButton);
    ws::SetControlText(BUTTON_CANCEL, texts::kCancelButton);
    ui.statusCoords = {ui.pointerPoint.x, ui.pointerPoint.y, ui.pointerPoint.z};
    ws::SetControlText(CONTROL_STATUS, statusLineText(ui.pointerPoint.x, ui.pointerPoint.y,
                                                      ui.pointerPoint.z, model.store.figureCount));
    ws::SetControlText(BUTTON_UP, texts::kUpButton);
    ws::SetControlText(BUTTON_DOWN, texts::kDownButton);
    ws::SetControlText(CONTROL_VALUE, valueFieldText(model.scene.creation.psweepData));
    for (int id : {BUTTON_OK, BUTTON_CANCEL, CONTROL_STATUS, BUTTON_UP, BUTTON_DOWN, CONTROL_VALUE})
        ws::ShowControl(id, true);
    // Of the six controls only the status line stays visible. The buttons come up later, for
    // instance when a mapping pick starts.
    for (int id : {BUTTON_CANCEL, BUTTON_OK, BUTTON_UP, BUTTON_DOWN, CONTROL_VALUE})
        ws::ShowControl(id, false);
}

void createViews()
{
    const char* captions[VIEW_RECT_COUNT] = {texts::kTopViewCaption, texts::kFrontViewCaption,
                                             texts::kSideViewCaption,
                                             texts::kPerspectiveViewCaption};
    for (int record = 0; record < VIEW_RECT_COUNT; ++record) {
        const ws::Window view = viewWindowOf(record);
        ws::SetWindowText(view, captions[record]);
        ws::MoveWindow(view, ui.viewRectangles.rect[record], false);
        ws::ShowWindow(view, true);
        ws::UpdateWindow(view);
    }
    // Must follow the loop, when the perspective window has its rectangle, and precede the
    // caption, which is given the width and height. loadCursors later replaces these with the top
    // view's size.
    takePerspectiveClientSize();
    setPerspectiveCaption(ui.perspectiveClient.width, ui.perspectiveClient.height);
}

void setScrollBars()
{
    const ws::Window perspective = ws::Window::Perspective;
    for (int bar = 0; bar < 2; ++bar)
        ws::SetScrollRange(perspective, bar, -180, 180);
    ws::SetScrollPos(perspective, 0, views.orbitH);
    ws::SetScrollPos(perspective, 1, views.orbitV);

    struct Origins {
        ws::Window view;
        int horizontal;
        int vertical;
    };
    // Each origin coordinate drives bars in two views, and the vertical bars take it negated: with
    // originY 100 the top view's vertical bar goes to -100 and the side view's horizontal bar to
    // 100. The range is symmetric about 0, so the change of sign cannot take a position out of it.
    const Origins origins[] = {
        {ws::Window::Top, views.originX, -views.originY},
        {ws::Window::Front, views.originX, -views.originZ},
        {ws::Window::Side, views.originY, -views.originZ},
    };
    for (const Origins& o : origins) {
        for (int bar = 0; bar < 2; ++bar)
            ws::SetScrollRange(o.view, bar, -SCROLL_LIMIT, SCROLL_LIMIT);
        ws::SetScrollPos(o.view, 0, o.horizontal);
        ws::SetScrollPos(o.view, 1, o.vertical);
    }
}

// The title screen in the centre of the screen, in front of the views.
void showTitleScreen()
{
    const ws::Size screen = ws::GetScreenSize();
    // Half of what the title leaves free goes on each side: a screen of 1920 x 1080 puts its
    // corner at 800, 420.
    ws::MoveWindow(ws::Window::Title,
                   {static_cast<int16_t>((screen.width - 320) / 2),
                    static_cast<int16_t>((screen.height - 240) / 2), 320, 240},
                   false);
    ws::ShowWindow(ws::Window::Title, true);
    ws::UpdateWindow(ws::Window::Title);
}

int32_t onCreate()
{
    const ws::Size screen = ws::GetScreenSize();
    // Kept before anything else is built, because the default layout reads the height from here,
    // and onMove the strip the main window is held to.
    ui.screenMetrics = {screen.width, screen.height, ws::GetMainWindowHeight()};

    // The title screen stays up while everything else is built.
    showTitleScreen();
    ui.perspectiveClient = PerspectiveClient{};

    // The defaults go in before the settings are read, so a rectangle that readSettings leaves
    // alone still has a value. The menu checks come after it, since they show flags as they stand
    // then.
    setDefaultRectangles();
    readSettings();
    convertLoadedRectangles();
    ws::CheckMenuItem(commandId(Command::PlaceAtPointer), ui.flags.placeAtPointer != 0);
    checkLanguageItems();
    ws::CheckMenuItem(commandId(Command::SceneDisplay), ui.flags.sceneDisplayOn != 0);
    // The flag has the opposite sense to the menu item: the item is checked while sceneApart is 0.
    ws::CheckMenuItem(commandId(Command::SceneWithModel), ui.flags.sceneApart == 0);
    ws::CheckMenuItem(commandId(Command::DesktopFileDialog), ui.flags.desktopFileDialog != 0);
    updateRecentMenu();
    createStore(model.store, model.backupFigure);
    BuildDefaultPalette(ui.paletteTables, ui.renderImage);  // also the colour dialog's palette
    ws::ShowWindow(ws::Window::Title, false);

    createViews();
    ws::MoveWindow(ws::Window::Mapping, {160, 90, 300, 300}, false);
    // The mapping window stays hidden until okButton shows it, once a face has been picked.
    ws::ShowWindow(ws::Window::Mapping, false);
    loadCursors();
    setCursorKind(0);

    createControls();
    for (const resources::MenuTitle& title : resources::menuTitles())
        applyInitialChecks(title.entries);
    updateMenus();
    dialogs.fileSelection.fileName = texts::kPatternFilter;
    setScrollBars();
    // cancelButton sends its click to this window and changes it only for the top, front and side
    // screens, so it has to name an editing view from the start.
    ui.flags.cancelTarget = ws::Window::Top;

    setCursorKind(2);
    refreshCamera();
    return 0;
}

void removeFile(const char* name)
{
    // With an error code passed in, remove does not throw on a file system error, so a file that
    // cannot be deleted does not stop the closing.
    std::error_code error;
    std::filesystem::remove(name, error);  // a missing file is no error
}

void onClose()
{
    // Asked before anything is shut down: if the answer is to stay, the program goes on with its
    // store and autosave untouched.
    if (!askToSaveChanges())
        return;
    endAutosave();
    setCursorKind(10);
    writeSettings();
    removeFile("MAPTEST.RED");
    removeFile("MAPTEST.GRN");
    removeFile("MAPTEST.BLE");
    // One little-endian 16-bit word 0.
    platform::writeFileSafely("TRACE.ENV", {0, 0});
    destroyStore(model.store);
    setCursorKind(0);
    // The main window's own procedure answers this with PostQuitMessage, which ends the message
    // loop in runProgram. It therefore comes last, after the settings are written and the store is
    // gone.
    ws::SendMessage(ws::Window::Main, ws::WM_DESTROY, 0, 0);
}

bool hasExtension(const std::string& path, const char* extension)
{
    // The name's extension is put in capitals and includes the dot, so "model.pat" gives ".PAT"
    // and callers must pass theirs in that form. The cast to unsigned char is needed because
    // toupper is undefined for negative values other than EOF.
    std::string found = std::filesystem::path(path).extension().string();
    for (char& c : found)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return found == extension;
}

// A model dropped on the window opens (the first of them); else a picture loads as 画像ロード
// loads one.
void onDrop()
{
    const std::vector<std::string> files = ws::DroppedFiles();
    // The whole list is searched for a model before any picture is considered: dropping A.BMP and
    // B.PAT together opens B.PAT. When neither kind is found, the loop ends and the beep follows.
    for (const char* extension : {".PAT", ".BMP"}) {
        const auto file = std::find_if(files.begin(), files.end(), [extension](const auto& f) {
            return hasExtension(f, extension);
        });
        if (file == files.end())
            continue;
        // The path reaches the command through this shared field, not as an argument. It is
        // cleared once the dispatch returns, so the command has to take it before then.
        shell.droppedPath = *file;
        dispatchCommand(commandId(std::string(extension) == ".PAT" ? Command::OpenDropped
                                                                   : Command::LoadDroppedPicture),
                        0);
        shell.droppedPath.clear();
        return;
    }
    ws::MessageBeep(0);
}

void onMove()
{
    const ws::Rect strip{0, 0, ui.screenMetrics.width, ui.screenMetrics.mainHeight};
    const ws::Rect now = ws::GetWindowRect(ws::Window::Main);
    // Moves only when something differs. A WM_MOVE brought on by the move itself then finds the
    // window in place and ends here, instead of starting another move.
    if (now.x != strip.x || now.y != strip.y || now.width != strip.width ||
        now.height != strip.height)
        ws::MoveWindow(ws::Window::Main, strip, true);
}

}  // namespace

void loadCursors()
{
    const ws::Size client = ws::GetClientSize(ws::Window::Top);
    views.referenceWidth = client.width;
    views.referenceHeight = client.height;
    ui.perspectiveClient.width = client.width;
    ui.perspectiveClient.height = client.height;
    // Integer division drops the odd pixel: a width of 401 gives a half of 200.
    ui.perspectiveClient.halfWidth = static_cast<int16_t>(client.width / 2);
    ui.perspectiveClient.halfHeight = static_cast<int16_t>(client.height / 2);
    setCursorKind(0);
}

void layoutForScreen(int screen)
{
    for (ws::Window view : VIEWS)
        ws::SetFocus(view);
    // Which record (view) takes slot 1 ... slot 4.
    static constexpr int order[4][VIEW_RECT_COUNT] = {
        {RECT_TOP, RECT_FRONT, RECT_SIDE, RECT_PERSPECTIVE},
        {RECT_FRONT, RECT_SIDE, RECT_TOP, RECT_PERSPECTIVE},
        {RECT_SIDE, RECT_TOP, RECT_FRONT, RECT_PERSPECTIVE},
        {RECT_PERSPECTIVE, RECT_TOP, RECT_FRONT, RECT_SIDE},
    };
    // Guards the row index below, which is the distance from ScreenTop. The four commands must
    // keep consecutive numbers in the order of the table's rows.
    if (screen < commandId(Command::ScreenTop) || screen > commandId(Command::ScreenPerspective))
        return;
    const auto slots = defaultLayoutSlots(ui.screenMetrics.height);
    // Screen 154 picks row 2: the side view gets slot 1, top slot 2, front slot 3 and perspective
    // slot 4.
    for (int slot = 0; slot < VIEW_RECT_COUNT; ++slot)
        ui.viewRectangles.rect[order[screen - commandId(Command::ScreenTop)][slot]] = slots[slot];
    convertLoadedRectangles();
    moveViewsToRectangles();
}

void unifyScreens()
{
    const auto rects = unifiedRectangles();
    for (int record = 0; record < VIEW_RECT_COUNT; ++record)
        ui.viewRectangles.rect[record] = rects[record];
    convertLoadedRectangles();
    moveViewsToRectangles();
}

int32_t MAINWNDPROC(ws::Window, uint16_t message, uint16_t wParam, int32_t lParam)
{
    switch (message) {
        case ws::WM_CREATE:
            return onCreate();
        case ws::WM_CLOSE:
            // A close the user turns down also returns 0 and simply leaves the window open.
            onClose();
            return 0;
        case ws::WM_DESTROY:
            ws::PostQuitMessage(0);
            return 0;
        case ws::WM_MOVE:
            onMove();
            return 0;
        case ws::WM_TIMER:
            // Ticks of any other timer that arrive here are ignored.
            if (wParam == AUTOSAVE_TIMER_ID)
                autosaveNow();
            return 0;
        case ws::WM_DROPFILES:
            onDrop();
            return 0;
        case ws::WM_LBUTTONDOWN:
        case ws::WM_RBUTTONDOWN:
            ws::MessageBeep(0);
            return 0;
        case ws::WM_COMMAND:
            dispatchCommand(wParam, lParam);
            return 0;
        default:
            return 0;
    }
}

void installWindowProcs()
{
    // Has to run before runProgram sends WM_CREATE, since that message is what makes onCreate
    // build everything.
    ws::SetWindowProc(ws::Window::Main, MAINWNDPROC);
    ws::SetWindowProc(ws::Window::Perspective, PERCEWNDPROC);
    ws::SetWindowProc(ws::Window::Title, TITLEWNDPROC);
    ws::SetWindowProc(ws::Window::Mapping, MAPPINGWNDPROC);
    installEditingViewProcs();
}

int runProgram(const std::string& modelPath)
{
    resetProgramState();
    installWindowProcs();
    // A negative result of creation ends the program with exit code -1 before the main window is
    // shown.
    if (ws::SendMessage(ws::Window::Main, ws::WM_CREATE, 0, 0) < 0)
        return -1;
    ws::ShowWindow(ws::Window::Main, true);
    ws::UpdateWindow(ws::Window::Main);
    // When this returns true, the path given is not loaded and no title appears.
    if (startAutosave()) {
        // The work restored comes first; the file named can be loaded to it afterwards.
    } else if (!modelPath.empty()) {
        loadPatternFromPath(modelPath);
    } else {
        // Setting up takes no time that anyone would see the title in: it stays a moment
        // once the program runs (a click ends it), but never keeps a file waiting.
        showTitleScreen();
        // The timer belongs to the title window, so its ticks go to that window's procedure and
        // not to MAINWNDPROC.
        ws::SetTimer(ws::Window::Title, TITLE_TIMER_ID, TITLE_MILLISECONDS);
    }
    return ws::RunMessageLoop();
}

}  // namespace kestrix
