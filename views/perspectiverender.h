#pragma once

// The render inside the program (command 164): traced on worker threads and shown in the
// perspective view from its timer, with the cancel question on a cancel click.

#include <chrono>

namespace kestrix {

// The timer of a running render on the perspective view.
inline constexpr int RENDER_TIMER_ID = 164;

// Starts the render of the perspective window's client size and returns at once; the
// dispatcher has released any earlier picture and set perspectiveContent to 2. Rows are traced
// on worker threads and shown from the perspective view's timer; the top, front and side views
// and the main window stay disabled until the render ends (then perspectiveContent is 51, or 0
// when it was cancelled or could not start). Nothing happens while a render runs.
void renderFromDispatcher();

// True from renderFromDispatcher until the render has ended.
bool renderRunning();

// How long one timer tick of the render shows pixels (20 ms unless a test sets it).
void setRenderTimeSlice(std::chrono::milliseconds slice);

// Ends a running render at once, without a picture: its threads are stopped and its memory
// released (the program's reset).
void stopRender();

// The perspective view's render timer ticked: shows the next stretch of pixels, or ends the
// render. Nothing while no render runs or a question of it is open.
void renderTimerTick();
// A left double click, a right click or a right double click in the perspective view while a
// render runs: asks whether to cancel it.
void renderCancelClick();

}  // namespace kestrix
