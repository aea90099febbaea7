#pragma once

// The handlers of the dispatcher's table, one file per concern: creation (createcommands.cpp),
// edit (editcommands.cpp), attributes (attributecommands.cpp), files and pictures
// (filecommands.cpp), screens and display (screencommands.cpp), the views' zoom, framing and
// selection (viewcommands.cpp), the render menu's settings (rendercommands.cpp), the picks and
// buttons (picks.cpp), and the helpers they share (commandhelpers.cpp).

#include "model/scene.h"
#include "platform/windowsystem.h"
#include "resources/commands.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace kestrix::commands {

// The history: what every command changed becomes a step (the command, and whether input was
// waiting before it); undo and redo of the steps.
void beforeCommand(Command command);
void afterCommand(Command command, bool waitedBefore);
void undoStepCommand();
void redoStepCommand();

// Shared helpers.
CreationParams& creation();
void showButtons(std::initializer_list<int> ids, bool shown);
void hideOkCancel();
int16_t clampValue(int value, int minimum, int maximum);
// The numeric dialogs' block for one value, and for two labelled values.
void askOne(const char* caption, int value, int minimum, int maximum);
void askTwo(const char* caption, const char* label1, int value1, int min1, int max1,
            const char* label2, int value2, int min2, int max2);
// DATA_IN1 and DATA_IN2 run on that block; their result.
int runOneValue(const char* caption, int value, int minimum, int maximum);
int runTwoValues(const char* caption, const char* label1, int value1, int min1, int max1,
                 const char* label2, int value2, int min2, int max2);
// Turns a menu flag over and sets the item's check mark.
void toggle(int16_t& flag, Command command);

// Creation.
void startCreation(Command command, int16_t mode);
void splineCommand();
void polygonCommand();
void commit();

// Edit and generation.
void sweepCommand();
void revolveCommand();
void sliceCommand();
void movePointCommand();
void continuePointMove();
// Commands that only enter an edit mode: move, copy, rotate, scale and the solids.
void editModeCommand(int16_t mode, bool forget);
void solidWithDialog(const char* caption, int16_t& corners, int16_t& ratio, int ratioMax,
                     int16_t mode);
void deleteCommand();
void undoCommand();
void execute(int32_t lParam);

// Attributes.
// The figure selection for creation or for edit: the command is the pick mode it sets.
void selectCommand(Command command);
void colourCommand();
void materialCommand();

// Files and pictures.
void newCommand();
void patternSaveCommand();
void saveAllFiguresCommand();
void recentFileCommand(int index);
void openDroppedCommand();
void loadDroppedPictureCommand();
void desktopFileDialogCommand();
void patternLoadCommand();
void imageSaveCommand();
void imageLoadCommand();
void wholeImageSave();
void renderCommand();
void imageClearCommand();
// The render menu's settings (rendercommands.cpp): the live preview on or off, and the
// samples of a render, n x n rays a pixel.
void livePreviewCommand();
void samplesCommand(int n);

// Screens and display.
void screenCommand(Command screen);
// Zoom of the three editing views about the focused one's centre (positive: closer).
void zoomCommand(int notches);
// Frames every figure, light and the viewpoint, or only the selected figures.
void frameCommand(bool selectionOnly);
// Multiple selection with every figure in use selected, or none.
void selectAllCommand(bool all);
void placeAtPointerCommand();
void sceneWithModelCommand();
void sceneDisplayCommand();
void gridCommand(Command grid);
void fieldOfViewCommand();
void viewpointSetting();

// The keyboard: Escape gives up the waiting operation whole (as many steps back as it takes,
// the modes 0 and the menus unlocked); Enter in the coordinate field places the point typed
// there ("X Y Z", or two numbers in the focused view's plane) as a right click would.
void cancelOperationCommand();
void enterCoordinatesCommand();

// The help and the language.
void guideCommand();
// The about box's text: the version, the build and the licence line.
std::string aboutText();
void aboutCommand();
// Speaks the language from now on and keeps the choice in the settings file.
void languageCommand(ws::Language language);

}  // namespace kestrix::commands
