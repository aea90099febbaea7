#pragma once

// The session script of `kestrix run` and `kestrix --record`: one line per message or answer,
// in a small text format (docs/scripts.md). Parsing and writing only; replaying is
// cli/runcommand.h.

#include "platform/windowsystem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrix {

enum class ScriptLineKind {
    Blank,     // empty or a comment
    Screen,    // the screen size (and main window height) the program lays itself out in
    Settings,  // the settings file the session starts from
    Model,     // the pattern file the program opens at start-up
    Message,   // a message sent to a window: command, mouse, key, scroll, focus, drop
    Size,      // a window's client size, with the WM_SIZE it gets
    Dialog,    // how the next dialog is answered
    Answer,    // the answer to the next message box that asks
    File,      // the name typed into the next file dialog, then OK
    Desktop,   // what the next desktop file dialog gives: a file, or nothing (cancelled)
};

// One action of the user in a dialog.
struct DialogAction {
    enum class Kind { Type, Click, Focus, Scroll, Select, DoubleClick };
    Kind kind = Kind::Click;
    int id = 0;
    std::string text;  // Type
    int code = 0;      // Scroll: the scroll code
    int value = 0;     // Scroll: the thumb position; Select, DoubleClick: the line
    bool vertical = false;

    bool operator==(const DialogAction&) const = default;
};

struct ScriptLine {
    ScriptLineKind kind = ScriptLineKind::Blank;
    // Message, Size
    ws::Window window = ws::Window::None;
    uint16_t message = 0;
    uint16_t wParam = 0;
    int32_t lParam = 0;
    // Screen, Size
    int width = 0;
    int height = 0;
    int mainHeight = 0;  // Screen: 0 keeps the default
    // Settings and Model (a path), Dialog (the resource name), File (the name)
    std::string text;
    std::vector<DialogAction> actions;
    // Message WM_DROPFILES: the files dropped, in their order
    std::vector<std::string> files;
    // Desktop: the file chosen (text) with IDOK, or IDCANCEL
    // Answer: IDOK, IDCANCEL, IDYES or IDNO
    int answer = 0;
};

// Reads one line (without its newline). On a fault returns nothing and sets `error` to the
// reason, without the line number.
std::optional<ScriptLine> parseScriptLine(const std::string& text, std::string& error);

// The line that parseScriptLine reads back as `line`.
std::string formatScriptLine(const ScriptLine& line);

// The lines of a message the format holds (commands to the main window, mouse messages,
// keys, scroll codes and a view gaining the focus); false for any other message.
bool scriptHoldsMessage(ws::Window window, uint16_t message);

// The name of a window in scripts ("top"), and of a command ("Line"), empty when it has none.
std::string scriptWindowName(ws::Window window);
std::string scriptCommandName(uint16_t id);

}  // namespace kestrix
