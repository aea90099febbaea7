#pragma once

// The command ids of the program: every menu item, the main window's push buttons, and the
// commands the views and the placement window send to the main window. The values are those
// the menu and the windows exchange in WM_COMMAND.

#include <cstdint>

namespace kestrix {

enum class Command : uint16_t {
    // File
    SavePattern = 100,
    LoadPattern = 101,
    SaveImage = 102,  // the file dialog of an image save, after its rectangle is known
    SavePartialImage = 103,
    SaveWholeImage = 104,
    LoadImage = 105,
    Exit = 106,
    NewModel = 107,
    Sound = 108,
    // Creation
    Line = 110,
    Spline = 111,
    Polygon = 112,
    Connect = 113,
    Commit = 114,
    // Edit
    Sweep = 120,
    Revolve = 121,
    Slice = 122,
    MoveFigure = 123,
    MovePoint = 124,
    Copy = 125,
    Rotate = 126,
    Scale = 127,
    Delete = 129,
    Execute = 130,
    Undo = 131,
    ContinuePointMove = 133,
    // Attributes and scene
    ColourSetting = 140,
    LightSetting = 141,
    ViewpointSetting = 142,
    ViewpointPicked = 143,
    ViewpointDisplay = 144,
    // Screens, grid and display
    ScreenTop = 152,
    ScreenFront = 153,
    ScreenSide = 154,
    ScreenPerspective = 155,
    FieldOfView = 156,
    GridNone = 157,
    Grid3 = 158,
    Grid5 = 159,
    MaterialSetting = 161,
    MappingSetting = 162,
    RayTrace = 164,
    CoordinateDisplay = 174,
    ClearImage = 176,
    // Ready-made solids
    Sphere = 190,
    Cone = 191,
    Cylinder = 192,
    Tetrahedron = 193,
    Hexahedron = 194,
    Octahedron = 195,
    Dodecahedron = 196,
    Icosahedron = 197,
    ScreenUnify = 199,
    Grid10 = 200,
    Grid15 = 201,
    Grid20 = 202,
    // Figure selection
    SelectForCreate = 210,
    SelectForEdit = 211,
    // The push buttons of the main window
    ButtonUp = 300,
    ButtonDown = 301,
    ButtonOk = 302,
    ButtonCancel = 303,
    // The views and the selection beyond the menu's own
    FitAll = 400,        // every figure, light and the viewpoint in the three views
    FitSelection = 401,  // the selected figures in the three views
    ZoomIn = 402,
    ZoomOut = 403,
    SelectAll = 404,
    SelectNone = 405,
    PlaceAtPointer = 406,  // a right click first moves the cursor point to the pointer
    SceneDisplay = 407,    // the lights and the viewpoint drawn in the three views
    UndoStep = 408,        // the history's undo and redo of every change
    RedoStep = 409,
    // The render menu's settings
    LivePreview = 410,  // the perspective view shows the ray-traced model as it stands
    Samples1 = 411,     // N x N rays a pixel in a render of the program
    Samples2 = 412,
    Samples3 = 413,
    Samples4 = 414,
    // Files
    SaveAllFigures = 430,      // every figure in use, whatever the selection
    SceneWithModel = 431,      // the scene and the mappings saved and opened beside the model
    RecentFile1 = 432,         // ... RecentFile1 + 7: the models last opened or saved
    RecentNone = 440,          // the list's place while it is empty
    DesktopFileDialog = 441,   // the desktop's file dialog in place of the program's
    OpenDropped = 442,         // a model dropped on the window, opened as a recent file is
    LoadDroppedPicture = 443,  // a picture dropped on the window, loaded as 画像ロード does
    // The keyboard, the language and the help
    EnterCoordinates = 204,  // Enter in the coordinate field: the typed point, placed
    CancelOperation = 420,   // Escape: the waiting operation given up whole
    LanguageJapanese = 421,
    LanguageEnglish = 422,
    Guide = 423,
    About = 424,
};

// The id a command travels as.
constexpr uint16_t commandId(Command command)
{
    return static_cast<uint16_t>(command);
}

}  // namespace kestrix
