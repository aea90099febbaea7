/*
 * Holds the dialogs and the main window's child controls as constant tables, so callers read
 * positions, ids and texts as data and nothing is built at run time. Each dialog has its own array
 * of controls, and kDialogs ties such an array to a resource name, a caption and a size.
 * findDialogLayout picks one entry by name, dialogLayouts hands out the whole table, and
 * mainWindowControls hands out the separate strip of the main window. The results point into these
 * tables, which live as long as the program, so no caller owns or frees them.
 */
#include "resources/dialoglayouts.h"

#include "resources/controlids.h"
#include "resources/texts.h"

namespace kestrix::resources {

namespace {

using K = ControlKind;

// clang-format off

// The label above the field says what the number is (the caption's text).
constexpr ControlLayout kDataIn1[] = {
    {LABEL_1, K::Static, "", 12, 6, 140, 10},
    {EDIT_1, K::Edit, "", 12, 20, 36, 12},
    {SCROLL_1, K::HScroll, "", 56, 21, 96, 10},
    {ID_OK, K::DefaultButton, "了解", 22, 46, 50, 14},
    {ID_CANCEL, K::PushButton, "取消", 92, 46, 50, 14},
};

// Uses the same ids as kDataIn1, so code that handles label, field, bar and buttons by id can
// serve both. The field is 44 units wide instead of 36, and the bar and buttons are moved right to
// make room for it.
constexpr ControlLayout kScData[] = {
    {LABEL_1, K::Static, "", 12, 6, 152, 10},
    {EDIT_1, K::Edit, "", 12, 20, 44, 12},
    {SCROLL_1, K::HScroll, "", 64, 21, 100, 10},
    {ID_OK, K::DefaultButton, "了解", 28, 46, 50, 14},
    {ID_CANCEL, K::PushButton, "取消", 98, 46, 50, 14},
};

// Two rows of label, field and bar, 18 units apart. The ids ending in _1 form the upper row and
// those ending in _2 the lower one, so a change to one row's ids must keep its three controls
// together.
constexpr ControlLayout kDataIn2[] = {
    {LABEL_1, K::Static, "", 10, 11, 60, 10},
    {EDIT_1, K::Edit, "", 74, 9, 36, 12},
    {SCROLL_1, K::HScroll, "", 116, 10, 80, 10},
    {LABEL_2, K::Static, "", 10, 29, 60, 10},
    {EDIT_2, K::Edit, "", 74, 27, 36, 12},
    {SCROLL_2, K::HScroll, "", 116, 28, 80, 10},
    {ID_OK, K::DefaultButton, "了解", 38, 54, 50, 14},
    {ID_CANCEL, K::PushButton, "取消", 118, 54, 50, 14},
};

// The ten check boxes take consecutive ids from FIRST_FIGURE_BUTTON, so the box in row n (from 0)
// has the id FIRST_FIGURE_BUTTON + n and stands at y = 16 + 12 * n; the last, n = 9, is at 124.
// The captions "001:" to "010:" have the form of texts::kFigureButtonFormat and are only the
// starting texts of the first ten numbers. A row added here needs a free id after the block and a
// taller frame and scroll bar.
constexpr ControlLayout kPSelect[] = {
    {kNoId, K::GroupBox, "図形", 6, 4, 106, 142},
    {FIRST_FIGURE_BUTTON, K::CheckBox, "001:", 14, 16, 70, 11},
    {FIRST_FIGURE_BUTTON + 1, K::CheckBox, "002:", 14, 28, 70, 11},
    {FIRST_FIGURE_BUTTON + 2, K::CheckBox, "003:", 14, 40, 70, 11},
    {FIRST_FIGURE_BUTTON + 3, K::CheckBox, "004:", 14, 52, 70, 11},
    {FIRST_FIGURE_BUTTON + 4, K::CheckBox, "005:", 14, 64, 70, 11},
    {FIRST_FIGURE_BUTTON + 5, K::CheckBox, "006:", 14, 76, 70, 11},
    {FIRST_FIGURE_BUTTON + 6, K::CheckBox, "007:", 14, 88, 70, 11},
    {FIRST_FIGURE_BUTTON + 7, K::CheckBox, "008:", 14, 100, 70, 11},
    {FIRST_FIGURE_BUTTON + 8, K::CheckBox, "009:", 14, 112, 70, 11},
    {FIRST_FIGURE_BUTTON + 9, K::CheckBox, "010:", 14, 124, 70, 11},
    {SELECT_PAGE_SCROLL, K::VScroll, "", 92, 14, 12, 124},
    {kNoId, K::GroupBox, "属性", 120, 4, 70, 46},
    {RADIO_MULTIPLE, K::RadioButton, "複数", 128, 17, 56, 11},
    {RADIO_SINGLE, K::RadioButton, "単体", 128, 32, 56, 11},
    {SHOW_BUTTON, K::PushButton, "表示", 126, 62, 58, 14},
    {ID_OK, K::DefaultButton, "了解", 126, 108, 58, 14},
    {ID_CANCEL, K::PushButton, "取消", 126, 128, 58, 14},
};

// The directory is a Static with an id, because its text is filled in later, while the labels
// beside it keep their text and take kNoId. The name field pushes the list down to y = 40; it ends
// at 124, as in kFDLoad, so both dialogs can have the same size.
constexpr ControlLayout kFDSave[] = {
    {kNoId, K::Static, "ﾌｧｲﾙ名", 8, 9, 40, 10},
    {FILE_NAME_EDIT, K::Edit, "", 50, 7, 72, 12},
    {kNoId, K::Static, "ﾃﾞｨﾚｸﾄﾘ", 8, 25, 40, 10},
    {FILE_DIRECTORY, K::Static, "", 50, 25, 128, 10},
    {FILE_LIST, K::ListBox, "", 8, 40, 114, 84},
    {ID_OK, K::DefaultButton, "了解", 130, 42, 48, 14},
    {ID_CANCEL, K::PushButton, "取消", 130, 62, 48, 14},
};

// Shares FILE_DIRECTORY, FILE_LIST and the button ids with kFDSave but has no FILE_NAME_EDIT, so
// code common to both dialogs must not count on that field. The space it would take goes to the
// list, which starts at y = 24 instead of 40.
constexpr ControlLayout kFDLoad[] = {
    {kNoId, K::Static, "ﾃﾞｨﾚｸﾄﾘ", 8, 9, 40, 10},
    {FILE_DIRECTORY, K::Static, "", 50, 9, 128, 10},
    {FILE_LIST, K::ListBox, "", 8, 24, 114, 100},
    {ID_OK, K::DefaultButton, "了解", 130, 26, 48, 14},
    {ID_CANCEL, K::PushButton, "取消", 130, 46, 48, 14},
};

// Six rows, each with a label, a bar and a field whose ids are MATERIAL_LABEL, MATERIAL_SCROLL and
// MATERIAL_EDIT plus the row number, so the row follows from an id by subtraction. Row r has its
// label at y = 9 + 14 * r: DIFFUSE, row 3, is at 51. The three id blocks must each keep six
// consecutive values free, or the controls of one block would take ids of another. Here the labels
// have ids too, unlike the fixed labels of the colour and light dialogs.
constexpr ControlLayout kData2[] = {
    {MATERIAL_LABEL, K::Static, "MIRROR", 8, 9, 46, 10},
    {MATERIAL_SCROLL, K::HScroll, "", 56, 9, 112, 10},
    {MATERIAL_EDIT, K::Edit, "", 174, 8, 38, 12},
    {MATERIAL_LABEL + 1, K::Static, "TRANS", 8, 23, 46, 10},
    {MATERIAL_SCROLL + 1, K::HScroll, "", 56, 23, 112, 10},
    {MATERIAL_EDIT + 1, K::Edit, "", 174, 22, 38, 12},
    {MATERIAL_LABEL + 2, K::Static, "REFRACT", 8, 37, 46, 10},
    {MATERIAL_SCROLL + 2, K::HScroll, "", 56, 37, 112, 10},
    {MATERIAL_EDIT + 2, K::Edit, "", 174, 36, 38, 12},
    {MATERIAL_LABEL + 3, K::Static, "DIFFUSE", 8, 51, 46, 10},
    {MATERIAL_SCROLL + 3, K::HScroll, "", 56, 51, 112, 10},
    {MATERIAL_EDIT + 3, K::Edit, "", 174, 50, 38, 12},
    {MATERIAL_LABEL + 4, K::Static, "SPECULAR", 8, 65, 46, 10},
    {MATERIAL_SCROLL + 4, K::HScroll, "", 56, 65, 112, 10},
    {MATERIAL_EDIT + 4, K::Edit, "", 174, 64, 38, 12},
    {MATERIAL_LABEL + 5, K::Static, "HILIGHT", 8, 79, 46, 10},
    {MATERIAL_SCROLL + 5, K::HScroll, "", 56, 79, 112, 10},
    {MATERIAL_EDIT + 5, K::Edit, "", 174, 78, 38, 12},
    {SMOOTHLY_CHECK, K::CheckBox, "SMOOTHLY", 8, 96, 72, 11},
    {ID_OK, K::DefaultButton, "了解", 56, 114, 50, 14},
    {ID_CANCEL, K::PushButton, "取消", 124, 114, 50, 14},
};

// The colour swatch is drawn at pixels (336, 9) to (376, 117): the controls keep left of it.
constexpr ControlLayout kColor[] = {
    {kNoId, K::Static, "赤（Ｒ）", 6, 11, 38, 10},
    {COLOR_SCROLL, K::HScroll, "", 46, 11, 78, 10},
    {COLOR_EDIT, K::Edit, "", 130, 10, 30, 12},
    {kNoId, K::Static, "緑（Ｇ）", 6, 29, 38, 10},
    {COLOR_SCROLL + 1, K::HScroll, "", 46, 29, 78, 10},
    {COLOR_EDIT + 1, K::Edit, "", 130, 28, 30, 12},
    {kNoId, K::Static, "青（Ｂ）", 6, 47, 38, 10},
    {COLOR_SCROLL + 2, K::HScroll, "", 46, 47, 78, 10},
    {COLOR_EDIT + 2, K::Edit, "", 130, 46, 30, 12},
    {ID_OK, K::DefaultButton, "了解", 36, 68, 50, 14},
    {ID_CANCEL, K::PushButton, "取消", 104, 68, 50, 14},
};

// One row per light: number, switch, brightness bar and field, position button.
constexpr ControlLayout kDLight[] = {
    {kNoId, K::Static, "1:", 6, 8, 16, 10},
    {LIGHT_SWITCH, K::ToggleButton, "OFF", 24, 6, 28, 12},
    {LIGHT_SCROLL, K::HScroll, "", 56, 7, 100, 10},
    {LIGHT_EDIT, K::Edit, "", 160, 6, 26, 12},
    {LIGHT_POSITION, K::PushButton, "位置指定", 190, 6, 40, 12},
    {kNoId, K::Static, "2:", 6, 22, 16, 10},
    {LIGHT_SWITCH + 1, K::ToggleButton, "OFF", 24, 20, 28, 12},
    {LIGHT_SCROLL + 1, K::HScroll, "", 56, 21, 100, 10},
    {LIGHT_EDIT + 1, K::Edit, "", 160, 20, 26, 12},
    {LIGHT_POSITION + 1, K::PushButton, "位置指定", 190, 20, 40, 12},
    {kNoId, K::Static, "3:", 6, 36, 16, 10},
    {LIGHT_SWITCH + 2, K::ToggleButton, "OFF", 24, 34, 28, 12},
    {LIGHT_SCROLL + 2, K::HScroll, "", 56, 35, 100, 10},
    {LIGHT_EDIT + 2, K::Edit, "", 160, 34, 26, 12},
    {LIGHT_POSITION + 2, K::PushButton, "位置指定", 190, 34, 40, 12},
    {kNoId, K::Static, "4:", 6, 50, 16, 10},
    {LIGHT_SWITCH + 3, K::ToggleButton, "OFF", 24, 48, 28, 12},
    {LIGHT_SCROLL + 3, K::HScroll, "", 56, 49, 100, 10},
    {LIGHT_EDIT + 3, K::Edit, "", 160, 48, 26, 12},
    {LIGHT_POSITION + 3, K::PushButton, "位置指定", 190, 48, 40, 12},
    {kNoId, K::Static, "5:", 6, 64, 16, 10},
    {LIGHT_SWITCH + 4, K::ToggleButton, "OFF", 24, 62, 28, 12},
    {LIGHT_SCROLL + 4, K::HScroll, "", 56, 63, 100, 10},
    {LIGHT_EDIT + 4, K::Edit, "", 160, 62, 26, 12},
    {LIGHT_POSITION + 4, K::PushButton, "位置指定", 190, 62, 40, 12},
    {kNoId, K::Static, "6:", 6, 78, 16, 10},
    {LIGHT_SWITCH + 5, K::ToggleButton, "OFF", 24, 76, 28, 12},
    {LIGHT_SCROLL + 5, K::HScroll, "", 56, 77, 100, 10},
    {LIGHT_EDIT + 5, K::Edit, "", 160, 76, 26, 12},
    {LIGHT_POSITION + 5, K::PushButton, "位置指定", 190, 76, 40, 12},
    {kNoId, K::Static, "7:", 6, 92, 16, 10},
    {LIGHT_SWITCH + 6, K::ToggleButton, "OFF", 24, 90, 28, 12},
    {LIGHT_SCROLL + 6, K::HScroll, "", 56, 91, 100, 10},
    {LIGHT_EDIT + 6, K::Edit, "", 160, 90, 26, 12},
    {LIGHT_POSITION + 6, K::PushButton, "位置指定", 190, 90, 40, 12},
    {kNoId, K::Static, "8:", 6, 106, 16, 10},
    {LIGHT_SWITCH + 7, K::ToggleButton, "OFF", 24, 104, 28, 12},
    {LIGHT_SCROLL + 7, K::HScroll, "", 56, 105, 100, 10},
    {LIGHT_EDIT + 7, K::Edit, "", 160, 104, 26, 12},
    {LIGHT_POSITION + 7, K::PushButton, "位置指定", 190, 104, 40, 12},
    {kNoId, K::Static, "9:", 6, 120, 16, 10},
    {LIGHT_SWITCH + 8, K::ToggleButton, "OFF", 24, 118, 28, 12},
    {LIGHT_SCROLL + 8, K::HScroll, "", 56, 119, 100, 10},
    {LIGHT_EDIT + 8, K::Edit, "", 160, 118, 26, 12},
    {LIGHT_POSITION + 8, K::PushButton, "位置指定", 190, 118, 40, 12},
    {kNoId, K::Static, "10:", 6, 134, 16, 10},
    {LIGHT_SWITCH + 9, K::ToggleButton, "OFF", 24, 132, 28, 12},
    {LIGHT_SCROLL + 9, K::HScroll, "", 56, 133, 100, 10},
    {LIGHT_EDIT + 9, K::Edit, "", 160, 132, 26, 12},
    {LIGHT_POSITION + 9, K::PushButton, "位置指定", 190, 132, 40, 12},
    {ID_OK, K::DefaultButton, "了解", 60, 150, 50, 14},
    {ID_CANCEL, K::PushButton, "取消", 130, 150, 50, 14},
};

// The accepting button has its own id, MAP_OK, and is a plain PushButton, whereas the other
// dialogs use ID_OK with DefaultButton. This table therefore marks no button for Enter, and a
// handler that waits for ID_OK will not see a click on it. Cancel keeps the common ID_CANCEL.
constexpr ControlLayout kWMapping[] = {
    {kNoId, K::Static, "ﾏｯﾋﾟﾝｸﾞ番号", 6, 8, 56, 10},
    {MAP_ENTRY_EDIT, K::Edit, "", 64, 6, 26, 12},
    {MAP_ENTRY_SCROLL, K::HScroll, "", 94, 7, 140, 10},
    {kNoId, K::Static, "図形番号", 6, 24, 56, 10},
    {MAP_FIGURE_TEXT, K::Static, "", 64, 24, 26, 10},
    {MAP_FIGURE_SCROLL, K::HScroll, "", 94, 23, 140, 10},
    {kNoId, K::Static, "ﾌｧｲﾙ名", 6, 40, 56, 10},
    {MAP_FILE_TEXT, K::Static, "", 64, 40, 120, 10},
    {kNoId, K::Static, "ﾃﾞｨﾚｸﾄﾘ", 6, 54, 56, 10},
    {MAP_DIRECTORY_TEXT, K::Static, "", 64, 54, 170, 10},
    {MAP_FILE_LIST, K::ListBox, "", 6, 68, 110, 96},
    {kNoId, K::GroupBox, "種類", 124, 66, 60, 54},
    {MAP_KIND_NONE, K::RadioButton, "無し", 132, 78, 48, 11},
    {MAP_KIND_PART, K::RadioButton, "部分", 132, 91, 48, 11},
    {MAP_KIND_WHOLE, K::RadioButton, "全体", 132, 104, 48, 11},
    {MAP_POSITION, K::PushButton, "位置指定", 190, 70, 46, 14},
    {MAP_OK, K::PushButton, "了解", 190, 128, 46, 14},
    {ID_CANCEL, K::PushButton, "取消", 190, 148, 46, 14},
};

// Width and height are in dialog units, so COLOR with 196 by 90 becomes 392 by 180 pixels. That
// leaves room for its swatch, which ends at pixel 376, while the controls end at unit 160, pixel
// 320. Each span takes its length from its array, so a control added above needs no count changed
// here, but the size must still enclose it. Names must stay unique, since the lookup stops at the
// first match.
constexpr DialogLayout kDialogs[] = {
    {"DATA_IN1", "", 164, 68, kDataIn1},
    {"SC_DATA", "", 176, 68, kScData},
    {"DATA_IN2", "", 206, 76, kDataIn2},
    {"P_SELECT", "図形選択", 196, 152, kPSelect},
    {"F_DSAVE", "", 186, 132, kFDSave},
    {"F_DLOAD", "", 186, 132, kFDLoad},
    {"DATA2", "", 220, 136, kData2},
    {"COLOR", "", 196, 90, kColor},
    {"D_LIGHT", "", 236, 172, kDLight},
    {"W_MAPPING", "", 242, 170, kWMapping},
};

// These rectangles are pixels and must not be multiplied by kDialogUnitPixels. The status line
// covers x from 5 to 385 and so lies across the arrow buttons and the value field, which occupy 25
// to 190; if both were shown at once they would be drawn over each other.
constexpr ControlLayout kMainControls[] = {
    {BUTTON_OK, K::PushButton, "OK", 500, 1, 60, 22},
    {BUTTON_CANCEL, K::PushButton, "ｷｬﾝｾﾙ", 570, 1, 60, 22},
    {CONTROL_STATUS, K::Static, "", 5, 3, 380, 20},
    {BUTTON_UP, K::PushButton, "▲", 25, 3, 45, 17},
    {BUTTON_DOWN, K::PushButton, "▼", 85, 3, 45, 17},
    {CONTROL_VALUE, K::Static, "", 145, 3, 45, 17},
    {CONTROL_SELECTION, K::Static, "", 390, 3, 105, 20},
    {CONTROL_HINT, K::Static, "", 640, 3, 250, 20},
    // Its text is what the empty field shows.
    {CONTROL_COORDINATES, K::Edit, texts::kCoordinatesPrompt, 895, 2, 125, 21},
};

// clang-format on

}  // namespace

// Searches the table from the top and compares whole names with case, so "DATA_IN1" is found and
// "data_in1" gives null. Callers must test for null before they use the result.
const DialogLayout* findDialogLayout(std::string_view name)
{
    // The loop variable has to be a reference: the address returned below must be that of the
    // table entry, not of a copy that ends with the loop pass.
    for (const DialogLayout& layout : kDialogs) {
        if (name == layout.name) {
            return &layout;
        }
    }
    return nullptr;
}

// The order is that of kDialogs. The span refers to the table itself, so it can be kept and
// nothing is copied.
std::span<const DialogLayout> dialogLayouts()
{
    return kDialogs;
}

// Kept apart from dialogLayouts because the unit differs: pixels here, dialog units there. The
// entries have no enclosing DialogLayout, so no name or size comes with them.
std::span<const ControlLayout> mainWindowControls()
{
    return kMainControls;
}

}  // namespace kestrix::resources
