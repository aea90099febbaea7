#pragma once

// The child controls of the main window: the status line, the value field and the four push
// buttons. A push button sends its id to the main window as a command.

namespace kestrix {

inline constexpr int CONTROL_STATUS = 200;
inline constexpr int CONTROL_VALUE = 201;
inline constexpr int BUTTON_UP = 300;
inline constexpr int BUTTON_DOWN = 301;
inline constexpr int BUTTON_OK = 302;
inline constexpr int BUTTON_CANCEL = 303;

}  // namespace kestrix
