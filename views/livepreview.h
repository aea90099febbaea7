#pragma once

// The live preview of the perspective view ("ライブ描画"): while it is on, the view shows the
// ray-traced picture of the model as it stands instead of the wire frame, first at a quarter
// of its size and then whole (raytrace/livetrace.h). What the picture shows is compared with
// the model after every command, every turn of the eye and on the view's timer, and traced
// again on the trace's own thread when it differs; the view shows only finished pictures.
// Nothing is traced while the view shows another picture (a render or a loaded image), is
// hidden or the store is empty.

#include "platform/surface.h"
#include "raytrace/livetrace.h"

#include <memory>

namespace kestrix {

// The timer of the live preview on the perspective view.
inline constexpr int LIVE_TIMER_ID = 410;
inline constexpr int LIVE_TIMER_MILLISECONDS = 10;

// The live preview in the views' state: the trace, what it was last given to trace, and the
// picture the view shows.
struct LivePreview {
    LivePreview();
    LiveTrace trace;
    // The scene last handed to the trace, to compare the model with; null while nothing is
    // traced.
    std::unique_ptr<LiveScene> traced;
    std::unique_ptr<LiveFrame> shown;
};

// Turns the preview on (the perspective view's timer, a trace of the model at once) or off
// (the trace paused, the wire frame back).
void setLivePreview(bool on);
// Looks whether the model still is what the picture shows and traces it again if not; shows a
// picture that has come out. Nothing while the preview is off.
void livePreviewCheck();
// Draws the newest picture over the whole client area in a repaint of the perspective view;
// false when the preview has none to show.
bool paintLivePreview(ws::DC& dc);

}  // namespace kestrix
