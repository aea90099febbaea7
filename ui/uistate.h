#pragma once

// What the windows share, as one state object, `ui`: the flags behind the menu's check marks,
// what the perspective window shows, the values of the picks, the working copy of the mapping
// table, the perspective client size, the screen metrics, the view rectangles, the status
// coordinates, the message flags, the menu lock, and the program's picture and camera.
//
// Who writes it: the shell's commands, picks and settings, the views' window procedures, the
// message functions (viewBusy), the menu state (the lock), the program's picture and camera
// (ui/picture.h), and the program's reset.

#include "model/figurestore.h"
#include "model/scene.h"
#include "platform/windowsystem.h"
#include "raytrace/camera.h"
#include "raytrace/palette.h"
#include "raytrace/renderimage.h"
#include "resources/commands.h"

#include <cstdint>
#include <string>

namespace kestrix {

// What the perspective window shows (perspectiveContent).
inline constexpr int16_t CONTENT_MODEL = 0;
inline constexpr int16_t CONTENT_LOADED_PICTURE = 1;
inline constexpr int16_t CONTENT_RENDER_STARTED = 2;
inline constexpr int16_t CONTENT_RENDER_FINISHED = 51;

// Selection state of the image-save commands (imageSelectMode).
inline constexpr int16_t IMAGE_SELECT_PARTIAL = 0x301;
inline constexpr int16_t IMAGE_SELECT_CONFIRMED = 0x302;
inline constexpr int16_t IMAGE_SELECT_WHOLE = 0x401;

// The shared flags of the windows and the values of the picks.
struct SharedFlags {
    int16_t connectOn = 0;           // "連結": lines closed on commit, splines built closed
    int16_t coordDisplayOn = 0;      // "座標表示"
    int16_t viewpointDisplayOn = 0;  // "視点表示"
    int16_t currentScreen = commandId(Command::ScreenTop);  // checked item of "画面切り替え"
    int16_t gridMenuItem = commandId(Command::GridNone);    // checked item of "グリット"
    int16_t perspectiveContent = CONTENT_MODEL;
    int16_t imageSelectMode = 0;
    int16_t faceCount = 0;          // faces to step through in a pick, or the slice's start
    int16_t pickedFace = 0;         // face chosen with ▲ ▼ in a partial mapping pick
    int16_t lightPickIndex = 0;     // light whose position D_LIGHT asked to pick
    int16_t mappingIndex = 0;       // mapping entry W_MAPPING shows
    int16_t savedSingleSelect = 0;  // singleSelect kept while a mapping pick runs
    // The editing view the cancel button addresses when the main view is not an editing view.
    ws::Window cancelTarget = ws::Window::Top;
    // "ポインタ位置に配置": a right click in an editing view first moves the cursor point to the
    // pointer, as a drag there would.
    int16_t placeAtPointer = 0;
    // "光源と視点の表示": the lights that are on, the eye and the look-at point drawn in the three
    // editing views, large enough to see.
    int16_t sceneDisplayOn = 0;
    // Off "描画設定をモデルと一緒に": a saved model gets no MODEL.INI and MODEL.MAP beside it
    // and an opened one takes none.
    int16_t sceneApart = 0;
    // "デスクトップのファイルダイアログ": the file commands ask with the desktop's dialog.
    int16_t desktopFileDialog = 0;
    // The language chosen from the menu in this session (0 none, 1 Japanese, 2 English), kept in
    // the settings file once chosen.
    int16_t languageChosen = 0;
};

// The perspective client size as last taken, with its halves.
struct PerspectiveClient {
    int16_t width = 462;
    int16_t height = 377;
    int16_t halfWidth = 231;
    int16_t halfHeight = 188;
};

// Screen metrics taken at start-up: W, H and the main window height M.
struct ScreenMetrics {
    int16_t width = 640;
    int16_t height = 480;
    int16_t mainHeight = 0;
};

// The four view windows in the order of the settings file: top, front, side, perspective.
inline constexpr int RECT_TOP = 0;
inline constexpr int RECT_FRONT = 1;
inline constexpr int RECT_SIDE = 2;
inline constexpr int RECT_PERSPECTIVE = 3;
inline constexpr int VIEW_RECT_COUNT = 4;

// x, y, width, height of each view window: in memory the screen position and size that
// MoveWindow takes; in the file (and before the settings convert them) the reference form.
struct ViewRectangles {
    ws::Rect rect[VIEW_RECT_COUNT];
};

// The coordinates the status line shows last; each editing view sets the two it shows.
struct StatusCoords {
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
};

struct UiState {
    SharedFlags flags;
    PerspectiveClient perspectiveClient;
    ScreenMetrics screenMetrics;
    ViewRectangles viewRectangles;
    // The mapping table as W_MAPPING and the mapping pick edit it, until the dialog's OK.
    MappingEntry workingMapping[MAPPING_COUNT];
    StatusCoords statusCoords;
    // The model point under the mouse (the editing views set it with the status coordinates).
    ModelPoint pointerPoint;
    // 1 while a message box of the program or a missing-picture question is open, and while
    // the render driver prepares a render.
    int16_t viewBusy = 0;
    // Menu "サウンド" checked: the sound cue plays.
    int16_t soundOn = 0;
    // While an operation waits for OK or cancel, the lock holds through every menu update.
    bool menuLock = false;
    // The picture the perspective view shows, with its palette tables.
    RenderImage renderImage;
    PaletteTables paletteTables;
    // The camera frame of the scene's viewpoint that the views project with.
    CameraFrame camera;
    // projectPoint keeps its previous result for a point it cannot project.
    PicturePoint lastProjected;
    // The last render from the menu: how many figures it took, of how many in use then (-1:
    // none yet), for the hint beside the status line.
    int16_t renderedFigures = -1;
    int16_t figuresAtRender = 0;
    // The model point under the pointer as it moves over an editing view, buttons held or not
    // (the coordinate no view shows from the status line), once it has moved over one.
    bool pointerShown = false;
    ModelPoint hoverPoint;
    // What the last command did, when it says so beside the status line until the next one
    // ("元に戻す: 回転移動").
    std::string notice;

    // Everything as at start-up (the picture released).
    void reset();
};

extern UiState ui;

// Takes the perspective view's client size into perspectiveClient.
void takePerspectiveClientSize();

}  // namespace kestrix
