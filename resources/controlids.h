#pragma once

// The ids of the controls: those of the dialog layouts (resources/dialoglayouts.cpp) and of
// the main window's strip. The numbers are fixed: the controls' messages carry them, and
// session scripts name dialog controls by them (docs/scripts.md). Controls that a dialog
// addresses by index (a row per figure, material value, colour or light) are named by the id
// of the first and their count; the others in the run follow it one by one.

#include "resources/commands.h"

namespace kestrix {

// ---- The main window's strip --------------------------------------------------------------------

inline constexpr int CONTROL_STATUS = 200;     // the status line
inline constexpr int CONTROL_VALUE = 201;      // the value field
inline constexpr int CONTROL_HINT = 202;       // what the program waits for next
inline constexpr int CONTROL_SELECTION = 203;  // the figures chosen
// A point typed as "X Y Z" (or two numbers in the focused view's plane); Enter sends its id.
inline constexpr int CONTROL_COORDINATES = commandId(Command::EnterCoordinates);
// A push button sends its id to the main window: the command of the same id.
inline constexpr int BUTTON_UP = commandId(Command::ButtonUp);      // ▲
inline constexpr int BUTTON_DOWN = commandId(Command::ButtonDown);  // ▼
inline constexpr int BUTTON_OK = commandId(Command::ButtonOk);
inline constexpr int BUTTON_CANCEL = commandId(Command::ButtonCancel);

// ---- Every dialog -------------------------------------------------------------------------------

// The buttons that Enter and Escape press (the window system's IDOK and IDCANCEL). Every
// dialog takes them, also W_MAPPING, whose layout has no button 1: its OK is MAP_OK.
inline constexpr int ID_OK = 1;
inline constexpr int ID_CANCEL = 2;

// ---- DATA_IN1, SC_DATA: one value; DATA_IN2: two labelled values --------------------------------

inline constexpr int EDIT_1 = 500;
inline constexpr int EDIT_2 = 501;
inline constexpr int SCROLL_1 = 502;  // the bar of EDIT_1's value
inline constexpr int SCROLL_2 = 503;  // the bar of EDIT_2's value
inline constexpr int LABEL_1 = 506;
inline constexpr int LABEL_2 = 507;

// ---- P_SELECT: the figure selection -------------------------------------------------------------

inline constexpr int SELECT_PAGE_SCROLL = 502;  // vertical: the page of ten figures
// The two modes; RADIO_MULTIPLE + the store's singleSelect is the mode's button.
inline constexpr int RADIO_MULTIPLE = 504;
inline constexpr int RADIO_SINGLE = 505;
// One check box per figure of the page.
inline constexpr int FIRST_FIGURE_BUTTON = 506;
inline constexpr int FIGURE_BUTTONS = 10;
inline constexpr int SHOW_BUTTON = 516;  // "表示": the selection shown in the views

// ---- F_DSAVE, F_DLOAD: the file dialogs ---------------------------------------------------------

inline constexpr int FILE_LIST = 519;
inline constexpr int FILE_DIRECTORY = 520;  // the directory listed, a static
inline constexpr int FILE_NAME_EDIT = 521;  // F_DSAVE only

// ---- DATA2: the material ------------------------------------------------------------------------

// One row per value: MIRROR, TRANS, REFRACT, DIFFUSE, SPECULAR, HILIGHT; each a label, a
// bar and an edit.
inline constexpr int MATERIAL_LABEL = 612;
inline constexpr int MATERIAL_SCROLL = 618;
inline constexpr int MATERIAL_EDIT = 624;
inline constexpr int MATERIAL_ROWS = 6;
inline constexpr int SMOOTHLY_CHECK = 630;

// ---- COLOR: the colour --------------------------------------------------------------------------

// One row per component: red, green, blue; each a bar and an edit.
inline constexpr int COLOR_SCROLL = 633;
inline constexpr int COLOR_EDIT = 639;
inline constexpr int COLOR_ROWS = 3;

// ---- D_LIGHT: the lights ------------------------------------------------------------------------

// One row per light: its switch (a toggle button), its brightness bar and edit, its
// "位置指定" (position) button.
inline constexpr int LIGHT_EDIT = 652;
inline constexpr int LIGHT_SWITCH = 662;
inline constexpr int LIGHT_SCROLL = 672;
inline constexpr int LIGHT_POSITION = 682;
inline constexpr int LIGHT_ROWS = 10;

// ---- W_MAPPING: the picture-mapping table -------------------------------------------------------

inline constexpr int MAP_ENTRY_EDIT = 500;     // the entry's number, from 1
inline constexpr int MAP_FIGURE_TEXT = 501;    // the entry's figure, from 1
inline constexpr int MAP_ENTRY_SCROLL = 502;   // the entry
inline constexpr int MAP_FIGURE_SCROLL = 503;  // the entry's figure
inline constexpr int MAP_FILE_LIST = 519;
inline constexpr int MAP_DIRECTORY_TEXT = 520;
inline constexpr int MAP_FILE_TEXT = 521;
inline constexpr int MAP_POSITION = 646;  // "位置指定": the pick of the mapping's place
// The kinds none, partial, whole: the entry's kind is 4 · (button - MAP_KIND_NONE).
inline constexpr int MAP_KIND_NONE = 648;
inline constexpr int MAP_KIND_PART = 649;
inline constexpr int MAP_KIND_WHOLE = 650;
inline constexpr int MAP_OK = 651;

}  // namespace kestrix
