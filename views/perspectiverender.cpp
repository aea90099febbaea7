#include "views/perspectiverender.h"

#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/scene.h"
#include "platform/files.h"
#include "platform/windowsystem.h"
#include "raytrace/render.h"
#include "resources/texts.h"
#include "ui/messages.h"
#include "ui/picture.h"
#include "ui/uistate.h"
#include "views/viewstate.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

namespace kestrix {

namespace {

constexpr int kTimerMilliseconds = 15;
constexpr ws::Window kDisabledDuringRender[] = {ws::Window::Top, ws::Window::Side,
                                                ws::Window::Front, ws::Window::Main};

std::chrono::milliseconds timeSlice{20};

void setCaption(const char* format, int width, int height, int percent = -1)
{
    char caption[96];
    if (percent >= 0) {
        std::snprintf(caption, sizeof caption, format, width, height, percent);
    } else {
        std::snprintf(caption, sizeof caption, format, width, height);
    }
    ws::SetWindowText(ws::Window::Perspective, caption);
}

// The window system for the render: every question owned by the perspective view, one at a
// time, on the thread of the message loop.
class ProgramRenderCallbacks : public RenderCallbacks {
public:
    bool askYesNo(const std::string& text, const std::string& caption) override
    {
        const Question open(*this);
        viewBusy = 1;
        const bool yes =
            ws::MessageBox(ws::Window::Perspective, text, caption, ws::MB_YESNO) == ws::IDYES;
        viewBusy = 0;
        return yes;
    }
    bool askOkCancel(const std::string& text, const std::string& caption) override
    {
        const Question open(*this);
        return ws::MessageBox(ws::Window::Perspective, text, caption, ws::MB_OKCANCEL) == ws::IDOK;
    }
    void showMessage(const std::string& text) override
    {
        const Question open(*this);
        kestrix::showMessage(text);
    }
    void beep() override { ws::MessageBeep(0); }
    std::string resolvePath(const std::string& path) override
    {
        return platform::resolveExisting(path).value_or(path);
    }
    bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) override
    {
        return platform::writeFileSafely(path, bytes) == platform::WriteResult::Done;
    }
    void busyCursor(int code) override
    {
        if (code != cursor_) {
            cursor_ = code;
            setCursorKind(code);
        }
    }
    void rowDone(int y) override
    {
        const RenderImage& image = renderImage;
        const int percent = (y + 1) * 100 / std::max<int>(image.imageHeight, 1);
        if (percent != percent_) {
            percent_ = percent;
            setCaption(texts::kRenderProgressCaption, image.imageWidth, image.imageHeight, percent);
        }
        ws::InvalidateRect(ws::Window::Perspective, false);
    }

    bool questionOpen() const { return questions_ > 0; }

private:
    struct Question {
        explicit Question(ProgramRenderCallbacks& c) : callbacks(c) { ++callbacks.questions_; }
        ~Question() { --callbacks.questions_; }
        ProgramRenderCallbacks& callbacks;
    };
    int questions_ = 0;
    int cursor_ = -1;
    int percent_ = -1;
};

// A running render: its own copies of the model and the scene, so that nothing the message
// loop does meanwhile reaches the tracing threads.
struct ProgramRender {
    FigureStore figures;
    Scene parameters;
    ProgramRenderCallbacks callbacks;
    std::unique_ptr<RenderJob> job;
    int width = 0;
    int height = 0;
    bool ending = false;
};

std::unique_ptr<ProgramRender> running;

void endRender()
{
    ProgramRender& r = *running;
    r.ending = true;
    ws::KillTimer(ws::Window::Perspective, RENDER_TIMER_ID);
    const RenderOutcome outcome = r.job->finish();
    viewBusy = 0;
    if (outcome == RenderOutcome::Finished) {
        shellState.perspectiveContent = CONTENT_RENDER_FINISHED;
        setCaption(texts::kPictureSizeCaption, r.width, r.height);
    } else {
        // Cancelled or never started: the wire frame comes back.
        shellState.perspectiveContent = CONTENT_MODEL;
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
    const std::unique_ptr<ProgramRender> ended = std::move(running);
    ws::UpdateWindow(ws::Window::Perspective);
}

void renderTimer()
{
    if (!running || running->ending || running->callbacks.questionOpen()) {
        return;
    }
    if (!running->job->advance(timeSlice)) {
        endRender();
    }
}

void cancelClick()
{
    if (!running || running->ending || running->callbacks.questionOpen() ||
        running->job->cancelled()) {
        return;
    }
    if (running->callbacks.askOkCancel(texts::kRenderCancelQuestion, texts::kRenderCancelCaption)) {
        ws::MessageBeep(0);
        // The next tick ends the render, outside any question.
        running->job->cancel();
    }
}

}  // namespace

bool renderRunning()
{
    return running != nullptr;
}

void setRenderTimeSlice(std::chrono::milliseconds slice)
{
    timeSlice = slice;
}

void renderFromDispatcher()
{
    if (running) {
        return;
    }
    for (ws::Window w : kDisabledDuringRender) {
        ws::EnableWindow(w, false);
    }
    running = std::make_unique<ProgramRender>();
    ProgramRender& r = *running;
    r.figures = model.store;
    r.parameters = model.scene;
    r.width = perspectiveClient.width;
    r.height = perspectiveClient.height;
    setCursorKind(10);
    ws::SetFocus(ws::Window::Perspective);
    setCaption(texts::kPictureSizeCaption, r.width, r.height);

    RenderRequest request;
    request.width = r.width;
    request.height = r.height;
    request.referenceWidth = viewState.referenceWidth;
    request.referenceHeight = viewState.referenceHeight;
    request.camera = currentCameraView();
    r.job = std::make_unique<RenderJob>(r.figures, r.parameters, request, r.callbacks, renderImage,
                                        paletteTables);
    viewBusy = 1;
    bool started = false;
    try {
        started = r.job->start();
    } catch (const std::bad_alloc&) {
        // Whatever the set-up could not hold, the render ends here and the program goes on.
        viewBusy = 0;
        showMessage(texts::kRenderMemoryError);
    }
    viewBusy = 0;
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
