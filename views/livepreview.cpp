/*
 * Keeps a ray-traced picture in step with the model and stretches it over the perspective view.
 * livePreviewCheck, called from the view's timer among others, compares the model and the view's
 * settings with the copy last handed to the trace, starts a new trace when they differ and
 * collects a finished frame. That frame reaches the screen through an invalidation: the next
 * repaint calls paintLivePreview. All state sits in views.live, which is created on the first
 * switch-on and afterwards only paused.
 */
#include "views/livepreview.h"

#include "model/modelstate.h"
#include "platform/files.h"
#include "platform/windowsystem.h"
#include "ui/picture.h"
#include "ui/uistate.h"
#include "views/perspectiverender.h"
#include "views/viewstate.h"

#include <cstring>
#include <type_traits>

namespace kestrix {

namespace {

// Padding may hold different bytes in equal objects, which would make memcmp report a change. The
// trait also fails for types with floating-point members, so doubles are compared by functions of
// their own below.
static_assert(std::has_unique_object_representations_v<FigureStore> &&
                  std::has_unique_object_representations_v<Material> &&
                  std::has_unique_object_representations_v<Lights>,
              "compared byte for byte: no padding");

template <typename T>
bool sameBytes(const T& a, const T& b)
{
    return std::memcmp(static_cast<const void*>(&a), static_cast<const void*>(&b), sizeof(T)) == 0;
}

bool sameDoubles(const StoredDoubles& a, const StoredDoubles& b)
{
    return std::memcmp(&a.x, &b.x, sizeof a.x) == 0 && std::memcmp(&a.z, &b.z, sizeof a.z) == 0 &&
           std::memcmp(&a.y, &b.y, sizeof a.y) == 0;
}

bool sameVec(const Vec3& a, const Vec3& b)
{
    return std::memcmp(&a.x, &b.x, sizeof a.x) == 0 && std::memcmp(&a.y, &b.y, sizeof a.y) == 0 &&
           std::memcmp(&a.z, &b.z, sizeof a.z) == 0;
}

bool sameMapping(const MappingEntry& a, const MappingEntry& b)
{
    // The name arrays are compared over their full size, so bytes behind a terminator count as
    // well.
    return a.figure == b.figure && a.face == b.face && a.kind == b.kind &&
           std::memcmp(a.directory, b.directory, sizeof a.directory) == 0 &&
           std::memcmp(a.fileName, b.fileName, sizeof a.fileName) == 0 &&
           sameDoubles(a.placement, b.placement) && a.faceVertexCount == b.faceVertexCount &&
           std::memcmp(a.faceVertices, b.faceVertices, sizeof a.faceVertices) == 0;
}

// Everything of the scene a render reads (the creation parameters are not among it); doubles
// by their bits, so that a copy is always the same.
bool sameScene(const Scene& a, const Scene& b)
{
    if (!sameBytes(a.materials, b.materials) || !sameBytes(a.lights, b.lights) ||
        !sameDoubles(a.viewPoint.eye, b.viewPoint.eye) ||
        !sameDoubles(a.viewPoint.lookAt, b.viewPoint.lookAt) || a.ambient != b.ambient ||
        !sameBytes(a.background, b.background))
        return false;
    for (int i = 0; i < MAPPING_COUNT; ++i) {
        if (!sameMapping(a.mapping[i], b.mapping[i]))
            return false;
    }
    return true;
}

// Covers the fields requestNow fills in. A field added there must be compared here too, or
// changing it would not start a new trace.
bool sameRequest(const RenderRequest& a, const RenderRequest& b)
{
    return a.width == b.width && a.height == b.height && a.referenceWidth == b.referenceWidth &&
           a.referenceHeight == b.referenceHeight && a.samples == b.samples &&
           sameVec(a.camera.eye, b.camera.eye) && sameVec(a.camera.lookAt, b.camera.lookAt) &&
           sameVec(a.camera.cameraUp, b.camera.cameraUp) &&
           sameVec(a.camera.cameraRight, b.camera.cameraRight);
}

// The picture the view would show of the model now.
RenderRequest requestNow()
{
    const ws::Size client = ws::GetClientSize(ws::Window::Perspective);
    RenderRequest r;
    r.width = client.width;
    r.height = client.height;
    r.referenceWidth = views.referenceWidth;
    r.referenceHeight = views.referenceHeight;
    r.camera = currentCameraView();
    r.samples = views.renderSamples;
    return r;
}

// The view shows the wire frame, which the preview replaces.
bool previewWanted()
{
    // Asked by the repaint as well as the check, so a frame that is still stored is not painted
    // once, say, a render has started.
    return views.livePreview != 0 && !ui.renderImage.held && !renderRunning() &&
           model.store.figureCount != 0 && ws::IsWindowVisible(ws::Window::Perspective);
}

void stopTracing(LivePreview& live)
{
    // The check comes here at every timer tick while no preview is wanted; without this return it
    // would pause the trace again each time.
    if (!live.traced && !live.shown)
        return;
    live.trace.pause();
    // With traced null the next wanted check finds nothing to compare with and starts a trace,
    // even if the model is unchanged.
    live.traced.reset();
    if (live.shown) {
        live.shown.reset();
        // Erases and repaints so that the wire frame can take the place of the dropped frame.
        ws::InvalidateRect(ws::Window::Perspective, true);
    }
}

std::string resolveForTexture(const std::string& path)
{
    // A path that cannot be resolved is passed on as it was given.
    return platform::resolveExisting(path).value_or(path);
}

}  // namespace

LivePreview::LivePreview() : trace(resolveForTexture) {}

void setLivePreview(bool on)
{
    // Set before the check below, which reads it through previewWanted.
    views.livePreview = on ? 1 : 0;
    if (on) {
        if (!views.live)
            views.live = std::make_unique<LivePreview>();
        ws::SetTimer(ws::Window::Perspective, LIVE_TIMER_ID, LIVE_TIMER_MILLISECONDS);
        livePreviewCheck();
        return;
    }
    ws::KillTimer(ws::Window::Perspective, LIVE_TIMER_ID);
    if (views.live)
        stopTracing(*views.live);
}

void livePreviewCheck()
{
    if (!views.live)
        return;
    LivePreview& live = *views.live;
    if (!previewWanted()) {
        stopTracing(live);
        return;
    }
    const RenderRequest request = requestNow();
    const bool same = live.traced && sameRequest(live.traced->request, request) &&
                      sameBytes(live.traced->figures, model.store) &&
                      sameScene(live.traced->parameters, model.scene);
    if (!same) {
        // Two copies are made: the trace takes ownership of one, and the other stays in traced for
        // later comparison. Neither refers to the model, which can go on changing while the trace
        // runs.
        auto scene = std::make_unique<LiveScene>();
        scene->figures = model.store;
        scene->parameters = model.scene;
        scene->request = request;
        live.trace.trace(std::make_unique<LiveScene>(*scene));
        live.traced = std::move(scene);
    }
    // Until a new frame arrives the earlier one stays in shown, so an edit does not bring the wire
    // frame back in between.
    if (std::unique_ptr<LiveFrame> frame = live.trace.takeFrame()) {
        live.shown = std::move(frame);
        // No erase is needed, since the frame covers the whole client area; erasing would only
        // flicker.
        ws::InvalidateRect(ws::Window::Perspective, false);
    }
}

bool paintLivePreview(ws::DC& dc)
{
    if (!views.live || !views.live->shown || !previewWanted())
        return false;
    const LiveFrame& frame = *views.live->shown;
    const ws::Size client = ws::GetClientSize(ws::Window::Perspective);
    // The frame keeps the size it was traced at and is stretched, so a smaller first picture, or
    // one traced before the window was resized, still fills the view.
    dc.StretchPicture(frame.rgb.data(), frame.width, frame.height, 0, 0, client.width,
                      client.height);
    return true;
}

}  // namespace kestrix
