#pragma once

// The layouts of the dialog resources and of the main window's child controls: for each
// control its id, kind, text and rectangle. Dialog rectangles are in dialog units
// (kDialogUnitPixels pixels each way); the main window's controls are in pixels.

#include <cstdint>
#include <span>
#include <string_view>

namespace kestrix::resources {

enum class ControlKind : int16_t {
    Static,
    Edit,
    HScroll,
    VScroll,
    PushButton,
    DefaultButton,  // the push button that Enter presses
    CheckBox,
    ToggleButton,  // a check box drawn as a push button that stays down while checked
    RadioButton,
    GroupBox,
    ListBox,
};

// Id of a control the program never addresses (labels, group frames).
inline constexpr int16_t kNoId = -1;

struct ControlLayout {
    int16_t id;
    ControlKind kind;
    const char* text;
    int16_t x;
    int16_t y;
    int16_t width;
    int16_t height;
};

struct DialogLayout {
    const char* name;
    const char* caption;
    int16_t width;
    int16_t height;
    std::span<const ControlLayout> controls;
};

inline constexpr int kDialogUnitPixels = 2;

// The layout of a dialog resource by its name (DATA_IN1, ...), or null.
const DialogLayout* findDialogLayout(std::string_view name);
std::span<const DialogLayout> dialogLayouts();

// The child controls of the main window: the status line, the value field, the push buttons
// "▲", "▼", "OK", "ｷｬﾝｾﾙ", the selection, the hint and the field of a typed point (their ids
// in resources/controlids.h), in pixels of the strip.
std::span<const ControlLayout> mainWindowControls();

}  // namespace kestrix::resources
