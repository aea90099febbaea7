/*
 * Runs one ray-tracing render inside the program, from its start to its end. renderFromDispatcher
 * copies the model and scene into views.render, starts the job and sets a timer; each tick then
 * lets the job advance until it reports that nothing is left, and endRender restores the windows
 * and caption. A non-null views.render is what marks a render as running. A confirmed cancel click
 * just marks the job, and the following tick ends it. The callbacks count their open questions,
 * and ticks and clicks do nothing while that count is above zero.
 */
#include "views/perspectiverender.h"

#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/scene.h"
#include "platform/files.h"
#include "platform/windowsystem.h"
#include "raytrace/render.h"
#include "raytrace/tessellate.h"
#include "resources/texts.h"
#include "ui/messages.h"
#include "ui/picture.h"
#include "ui/uistate.h"
#include "views/livepreview.h"
#include "views/programrender.h"
#include "views/viewstate.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

namespace kestrix {

namespace {

constexpr int kTimerMilliseconds = 15;
// One list serves both the disabling at the start and the enabling in endRender. The perspective
// view is left out because it has to receive the cancel clicks.
constexpr ws::Window kDisabledDuringRender[] = {ws::Window::Top, ws::Window::Side,
                                                ws::Window::Front, ws::Window::Main};

// Without a percent the format gets two numbers, with one it gets three, so a translated text must
// keep the same placeholders in the same order. Longer text is cut to fit the buffer.
void setCaption(const char* format, int width, int height, int percent = -1)
{
    char caption[96];
    const std::string local = ws::tr(format);
    if (percent >= 0) {
        std::snprintf(caption, sizeof caption, local.c_str(), width, height, percent);
    } else {
        std::snprintf(caption, sizeof caption, local.c_str(), width, height);
    }
    ws::SetWindowText(ws::Window::Perspective, caption);
}

// Also reached when start() failed, before any timer was set. ending is set before finish(), so a
// tick or click handled meanwhile returns at once instead of ending the render twice.
void endRender()
{
    ProgramRender& r = *views.render;
    r.ending = true;
    ws::KillTimer(ws::Window::Perspective, RENDER_TIMER_ID);
    const RenderOutcome outcome = r.job->finish();
    ui.viewBusy = 0;
    if (outcome == RenderOutcome::Finished) {
        ui.flags.perspectiveContent = CONTENT_RENDER_FINISHED;
        setCaption(texts::kPictureSizeCaption, r.width, r.height);
    } else {
        // Cancelled or never started: the wire frame comes back.
        ui.flags.perspectiveContent = CONTENT_MODEL;
        const ws::Size client = ws::GetClientSize(ws::Window::Perspective);
        setCaption(texts::kPerspectiveSizeCaption, client.width, client.height);
    }
    for (ws::Window w : kDisabledDuringRender) {
        ws::EnableWindow(w, true);
    }
    ws::SetFocus(ws::Window::Perspective);
    setCursorKind(0);
    ws::InvalidateRect(ws::Window::Perspective, true);
    // The job's triangles and hierarchy are released after the picture is painted.
    const std::unique_ptr<ProgramRender> ended = std::move(views.render);
    // views.render is already null here, so renderRunning() is false during this paint, while the
    // local pointer still keeps the object alive.
    ws::UpdateWindow(ws::Window::Perspective);
}

void renderTimer()
{
    if (!views.render || views.render->ending || views.render->callbacks.questionOpen()) {
        return;
    }
    if (!views.render->job->advance(views.renderTimeSlice)) {
        endRender();
    }
}

void cancelClick()
{
    // The cancelled() test keeps a second click before the next tick from asking again.
    if (!views.render || views.render->ending || views.render->callbacks.questionOpen() ||
        views.render->job->cancelled()) {
        return;
    }
    if (views.render->callbacks.askOkCancel(texts::kRenderCancelQuestion,
                                            texts::kRenderCancelCaption)) {
        ws::MessageBeep(0);
        // The next tick ends the render, outside any question.
        views.render->job->cancel();
    }
}

}  // namespace

bool ProgramRenderCallbacks::askYesNo(const std::string& text, const std::string& caption)
{
    const Question open(*this);
    ui.viewBusy = 1;
    const bool yes =
        ws::MessageBox(ws::Window::Perspective, text, caption, ws::MB_YESNO) == ws::IDYES;
    ui.viewBusy = 0;
    return yes;
}

bool ProgramRenderCallbacks::askOkCancel(const std::string& text, const std::string& caption)
{
    const Question open(*this);
    return ws::MessageBox(ws::Window::Perspective, text, caption, ws::MB_OKCANCEL) == ws::IDOK;
}

void ProgramRenderCallbacks::showMessage(const std::string& text)
{
    const Question open(*this);
    // The qualified name is needed: the member hides the free function, and an unqualified call
    // would recurse.
    kestrix::showMessage(text);
}

void ProgramRenderCallbacks::beep()
{
    ws::MessageBeep(0);
}

std::string ProgramRenderCallbacks::resolvePath(const std::string& path)
{
    // When nothing existing is found, the path goes back unchanged.
    return platform::resolveExisting(path).value_or(path);
}

bool ProgramRenderCallbacks::writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return platform::writeFileSafely(path, bytes) == platform::WriteResult::Done;
}

void ProgramRenderCallbacks::busyCursor(int code)
{
    if (code != cursor_) {
        cursor_ = code;
        setCursorKind(code);
    }
}

void ProgramRenderCallbacks::rowDone(int y)
{
    const RenderImage& image = ui.renderImage;
    // With 480 rows, row 239 gives 240 * 100 / 480 = 50. The caption is rewritten when the whole
    // percent changes, not for each row; max avoids a division by zero.
    const int percent = (y + 1) * 100 / std::max<int>(image.imageHeight, 1);
    if (percent != percent_) {
        percent_ = percent;
        setCaption(texts::kRenderProgressCaption, image.imageWidth, image.imageHeight, percent);
    }
    ws::InvalidateRect(ws::Window::Perspective, false);
}

bool renderRunning()
{
    return views.render != nullptr;
}

void stopRender()
{
    if (!views.render)
        return;
    ws::KillTimer(ws::Window::Perspective, RENDER_TIMER_ID);
    // The job is still null between the creation of views.render and that of the RenderJob.
    if (views.render->job)
        views.render->job->cancel();
    views.render.reset();
}

void setRenderTimeSlice(std::chrono::milliseconds slice)
{
    views.renderTimeSlice = slice;
}

void renderFromDispatcher()
{
    if (views.render) {
        return;
    }
    for (ws::Window w : kDisabledDuringRender) {
        ws::EnableWindow(w, false);
    }
    // Created before livePreviewCheck, so renderRunning() is already true when that runs.
    views.render = std::make_unique<ProgramRender>();
    // The live preview leaves every core to the render.
    livePreviewCheck();
    ProgramRender& r = *views.render;
    r.figures = model.store;
    // How many figures the picture takes, of those in use, for the hint beside the status line.
    ui.renderedFigures = 0;
    ui.figuresAtRender = 0;
    for (int f = 0; f < MAX_FIGURES; ++f) {
        if (r.figures.figures[f].kind == FIGURE_EMPTY)
            continue;
        ++ui.figuresAtRender;
        ui.renderedFigures += isRendered(r.figures, f) ? 1 : 0;
    }
    r.parameters = model.scene;
    r.width = ui.perspectiveClient.width;
    r.height = ui.perspectiveClient.height;
    setCursorKind(10);
    ws::SetFocus(ws::Window::Perspective);
    setCaption(texts::kPictureSizeCaption, r.width, r.height);

    RenderRequest request;
    request.width = r.width;
    request.height = r.height;
    request.referenceWidth = views.referenceWidth;
    request.referenceHeight = views.referenceHeight;
    request.camera = currentCameraView();
    request.samples = views.renderSamples;
    // The job gets the copies held in r, so they must be filled before this point. rowDone reads
    // its size from the same ui.renderImage.
    r.job = std::make_unique<RenderJob>(r.figures, r.parameters, request, r.callbacks,
                                        ui.renderImage, ui.paletteTables);
    ui.viewBusy = 1;
    bool started = false;
    try {
        started = r.job->start();
    } catch (const std::bad_alloc&) {
        // Whatever the set-up could not hold, the render ends here and the program goes on.
        ui.viewBusy = 0;
        showMessage(texts::kRenderMemoryError);
    }
    ui.viewBusy = 0;
    // A caught bad_alloc leaves started false as well, so both kinds of failure go through
    // endRender, which enables the windows and brings back the wire frame.
    if (!started) {
        endRender();
        return;
    }
    ws::SetTimer(ws::Window::Perspective, RENDER_TIMER_ID, kTimerMilliseconds);
}

void renderTimerTick()
{
    renderTimer();
}

void renderCancelClick()
{
    cancelClick();
}

}  // namespace kestrix
