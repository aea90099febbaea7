#pragma once

// Beside the status line: the figures chosen ("選択 3/13"), and what the program waits for in
// the mode it is in ("球体: 基点を右クリック · Ctrl+右クリックで戻る"); with no mode waiting,
// how many figures the picture shown was rendered of, or where the pointer is.

#include <string>

namespace kestrix {

// The step the current modes wait for next; empty when none waits for input in the views.
std::string modeHint();
// "選択 n/m": the figures a render or an edit takes, of those in use.
std::string selectionText();
// Writes both, the hint falling back to the render's figures or the pointer's position.
void writeHintLine();

}  // namespace kestrix
