/*
 * Renders the model in two ways: in one blocking call for the command line, and in timed slices
 * inside the program while the message loop goes on. The command loads the global scene and store,
 * checks the pictures, renders and writes the files. The program copies store and scene into a
 * ProgramRender, starts a job, and lets timer ticks advance it until endRender puts the windows
 * back. Both ways draw into the shared renderImage and paletteTables, and each answers the
 * renderer's questions through its own RenderCallbacks class.
 */
#include "shell/rendercommand.h"

#include "model/figurestore.h"
#include "model/messages.h"
#include "model/patternfile.h"
#include "model/scene.h"
#include "platform/files.h"
#include "platform/windowsystem.h"
#include "raytrace/bmp.h"
#include "raytrace/camera.h"
#include "raytrace/palette.h"
#include "raytrace/png.h"
#include "raytrace/render.h"
#include "raytrace/renderimage.h"
#include "raytrace/tessellate.h"
#include "raytrace/texture.h"
#include "resources/texts.h"
#include "shell/settings.h"
#include "shell/shellstate.h"
#include "views/perceview.h"
#include "views/viewstate.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

namespace kestrix {

namespace {

// ---- kestrix render -------------------------------------------------------------------------

// A render with nobody to ask: missing pictures are answered No, messages are error lines.
class CommandLineRender : public RenderCallbacks {
public:
    // The answer to every OK/cancel question is fixed here by the optimise option, since nobody
    // can be asked later.
    CommandLineRender(std::ostream& err, bool optimise, bool progress, int height)
        : err_(err), optimise_(optimise), progress_(progress), height_(height)
    {
    }

    bool askYesNo(const std::string&, const std::string&) override { return false; }
    void beep() override {}
    void showMessage(const std::string& text) override { err_ << "kestrix: " << text << "\n"; }
    bool askOkCancel(const std::string&, const std::string&) override { return optimise_; }
    std::string resolvePath(const std::string& path) override
    {
        return platform::resolveExisting(path).value_or(path);
    }
    bool answersNoToMissingPictures() const override { return true; }
    void rowDone(int y) override
    {
        if (progress_) {
            // The carriage return rewrites one line in place, and only the last row ends it. With
            // a height of 414, row 206 gives 207 * 100 / 414 = 50%.
            err_ << "\rkestrix: rendering " << (y + 1) * 100 / std::max(height_, 1) << "%"
                 << (y + 1 == height_ ? "\n" : "") << std::flush;
        }
    }

private:
    std::ostream& err_;
    bool optimise_;
    bool progress_;
    int height_;
};

std::string lowerCase(std::string text)
{
    for (char& c : text) {
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values other than EOF, which a signed char can hold.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Loads the pattern file into an empty store, every figure selected, multiple selection.
bool loadModel(const std::string& path, std::ostream& err)
{
    const std::optional<std::string> found = platform::resolveExisting(path);
    const std::optional<std::vector<uint8_t>> bytes =
        found ? platform::readWholeFile(*found, MAX_PATTERN_FILE_BYTES) : std::nullopt;
    if (!bytes) {
        err << "kestrix: cannot open the pattern file " << path << "\n";
        return false;
    }
    // The bytes are parsed and counted before the store is cleared, so a file refused here leaves
    // the store as it was and gets its own error line. Only then does loadPatternFile load it by
    // its path.
    const PatternFile file = parsePatternFile(*bytes);
    if (!file.ok()) {
        err << "kestrix: " << path << " is not a sound pattern file: " << file.error << "\n";
        return false;
    }
    if (file.count > MAX_FIGURES) {
        err << "kestrix: " << path << " holds " << file.count << " figures, more than "
            << MAX_FIGURES << "\n";
        return false;
    }
    store = FigureStore{};
    if (!loadPatternFile(*found)) {
        err << "kestrix: cannot load the pattern file " << path << "\n";
        return false;
    }
    store.singleSelect = 0;
    for (Figure& f : store.figures) {
        // Empty slots stay unselected; every other figure takes part.
        f.selected = f.kind != FIGURE_EMPTY ? 1 : 0;
    }
    return true;
}

// The scene of the settings file read as the program reads it, or the defaults.
bool loadScene(const std::string& path, std::ostream& err)
{
    scene = Scene{};
    if (path.empty()) {
        return true;
    }
    const std::optional<std::string> found = platform::resolveExisting(path);
    const std::optional<std::vector<uint8_t>> bytes =
        found ? platform::readWholeFile(*found) : std::nullopt;
    if (!bytes) {
        err << "kestrix: cannot open the settings file " << path << "\n";
        return false;
    }
    // The program's section must be there; values out of range are kept in range by the
    // reader.
    std::istringstream lines(std::string(bytes->begin(), bytes->end()));
    std::string line;
    bool section = false;
    // The section name may follow blanks or tabs and be in any letter case, so "  [KESTRIX]" is
    // found. The search has to come before readSettingsFrom, which returns nothing that would tell
    // a file without the section from a good one.
    while (!section && std::getline(lines, line)) {
        const size_t first = line.find_first_not_of(" \t");
        section =
            first != std::string::npos && lowerCase(line.substr(first)).rfind("[kestrix]", 0) == 0;
    }
    if (!section) {
        err << "kestrix: " << path << " is not a settings file: it has no [Kestrix] section\n";
        return false;
    }
    readSettingsFrom(*found);
    return true;
}

// Warns of missing pictures of the mappings of rendered figures (answered No); refuses a
// picture file that is not a 4- or 8-bit bitmap.
bool checkPictures(std::ostream& err)
{
    std::set<std::string> seen;
    for (const MappingEntry& e : scene.mapping) {
        // Kinds go in groups of four: 4 to 7 give 1 and 8 to 11 give 2, the two groups checked for
        // a picture file here. The figure index is tested for range before isRendered gets it.
        const int kind = e.kind / 4;
        if (e.kind == 0 || (kind != 1 && kind != 2) || e.figure < 0 || e.figure >= MAX_FIGURES ||
            !isRendered(store, e.figure)) {
            continue;
        }
        const std::string path = mappingPath(e);
        // Several mappings may share one picture; the set makes sure that it is read and reported
        // once.
        if (!seen.insert(path).second) {
            continue;
        }
        const std::optional<std::string> found = platform::resolveExisting(path);
        if (!found) {
            err << "kestrix: warning: the picture file " << path
                << " is missing; its figure keeps its own colour there\n";
            continue;
        }
        const BitmapResult picture = readBitmapFile(*found);
        if (!picture.ok || (picture.picture.bitCount != 4 && picture.picture.bitCount != 8)) {
            err << "kestrix: " << path << " is not a 4- or 8-bit bitmap picture\n";
            return false;
        }
    }
    return true;
}

// ---- The render inside the program ----------------------------------------------------------

constexpr int kTimerMilliseconds = 15;
// Disabled when a render starts and enabled again by endRender, which therefore has to run on
// every way out.
constexpr ws::Window kDisabledDuringRender[] = {ws::Window::Top, ws::Window::Side,
                                                ws::Window::Front, ws::Window::Main};

std::chrono::milliseconds timeSlice{20};

// A negative percent means a format with two numbers, otherwise the format takes three; format and
// arguments have to agree. Text beyond 95 characters is cut off.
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
        // Held while the box is open, so that timer ticks and clicks arriving meanwhile leave the
        // job alone.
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
    void busyCursor(int code) override
    {
        // The cursor is set only when the code changes; the start value of -1 lets the first code
        // from 0 up through.
        if (code != cursor_) {
            cursor_ = code;
            setCursorKind(code);
        }
    }
    void rowDone(int y) override
    {
        const RenderImage& image = renderImage;
        // The caption is written only when the whole percent changes. With 414 rows, rows 0 to 3
        // give 0 and row 4 gives 500 / 414 = 1, so the first four rows set it once.
        const int percent = (y + 1) * 100 / std::max<int>(image.imageHeight, 1);
        if (percent != percent_) {
            percent_ = percent;
            setCaption(texts::kRenderProgressCaption, image.imageWidth, image.imageHeight, percent);
        }
        ws::InvalidateRect(ws::Window::Perspective, false);
    }

    bool questionOpen() const { return questions_ > 0; }

private:
    // Counts a question for as long as the object lives, so the count goes down again on every
    // return path, and nested questions keep questionOpen() true until the last one closes.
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
    // Declared after the figures, parameters and callbacks it is built on, so it is destroyed
    // before them. Keep that order.
    std::unique_ptr<RenderJob> job;
    int width = 0;
    int height = 0;
    // Set first thing in endRender; from then on ticks and cancel clicks return at once.
    bool ending = false;
};

// Holds a value from the start of renderFromDispatcher to the end of endRender, and is what
// renderRunning() reports.
std::unique_ptr<ProgramRender> running;

// Needs a render in running. The timer and the hooks go before finish(), so no tick or click can
// act on a job that is being closed. The reference r points into running, so the reset comes after
// its last use, and the repaint after the reset finds renderRunning() false.
void endRender()
{
    ProgramRender& r = *running;
    r.ending = true;
    ws::KillTimer(ws::Window::Perspective, RENDER_TIMER_ID);
    setPerspectiveRenderHooks({});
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
    running.reset();
    ws::UpdateWindow(ws::Window::Perspective);
}

// One tick gives the job one time slice; a false answer from advance() ends the render. While a
// question is open the tick does nothing, so the render cannot be ended beneath it.
void renderTimer()
{
    if (!running || running->ending || running->callbacks.questionOpen()) {
        return;
    }
    if (!running->job->advance(timeSlice)) {
        endRender();
    }
}

// Ignored while a question is open or once the job is cancelled, so there is one cancel question
// at a time and none after an OK. The pointer in running stays good across the box, because ticks
// return while it is open and only a tick could end a started render.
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

// Read again at each tick, so a new slice also applies to a render already running.
void setRenderTimeSlice(std::chrono::milliseconds slice)
{
    timeSlice = slice;
}

// Starts a render of the perspective view's size; a call during a running render does nothing. The
// windows are disabled and the copies made before the job is built on them.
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
    r.figures = store;
    r.parameters = scene;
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
    const bool started = r.job->start();
    viewBusy = 0;
    // A job that does not start goes through endRender as well, which enables the windows again
    // and brings back the cursor and the wire frame. The hooks and the timer are set only after a
    // good start.
    if (!started) {
        endRender();
        return;
    }
    setPerspectiveRenderHooks({renderTimer, cancelClick});
    ws::SetTimer(ws::Window::Perspective, RENDER_TIMER_ID, kTimerMilliseconds);
}

int runRenderCommand(const RenderCommandOptions& options, std::ostream& err)
{
    // The order matters: checkPictures needs both the scene's mappings and the loaded, selected
    // figures. The first failure stops the chain with its own error line.
    if (!loadScene(options.settingsPath, err) || !loadModel(options.modelPath, err) ||
        !checkPictures(err)) {
        return 1;
    }
    // The camera is worked out on a copy, so the scene's viewpoint stays as loaded.
    ViewPoint view = scene.viewPoint;
    CameraFrame frame;
    updateCamera(view, 0, 0, frame);

    RenderRequest request;
    request.width = options.width;
    request.height = options.height;
    // A plane size of 0 or less falls back to the picture's own: width 480 with planeWidth 0 gives
    // 480, with planeWidth 640 it gives 640.
    request.referenceWidth = options.planeWidth > 0 ? options.planeWidth : options.width;
    request.referenceHeight = options.planeHeight > 0 ? options.planeHeight : options.height;
    request.camera = {toVec3(view.eye), toVec3(view.lookAt), frame.cameraUp, frame.cameraRight};
    request.traceAll = options.traceAll;
    request.path = options.reference ? TracePath::Reference : TracePath::Fast;
    request.threads = options.threads;
    CommandLineRender callbacks(err, options.optimise, options.progress, options.height);
    // Any outcome but Finished returns 1 before the bitmap or the PNG file is written.
    if (RenderScene(store, scene, request, callbacks, renderImage, paletteTables) !=
        RenderOutcome::Finished) {
        err << "kestrix: the picture could not be rendered\n";
        return 1;
    }

    const RenderImage& image = renderImage;
    const std::vector<uint8_t> bitmap =
        writeBitmap8(image.imageWidth, image.imageHeight, image.pixels, image.paletteRed,
                     image.paletteGreen, image.paletteBlue);
    if (!platform::writeWholeFile(options.outputPath, bitmap)) {
        err << "kestrix: cannot write " << options.outputPath << "\n";
        return 1;
    }
    if (!options.pngPath.empty()) {
        const std::vector<uint8_t> png =
            writePng8(image.imageWidth, image.imageHeight, image.pixels, image.paletteRed,
                      image.paletteGreen, image.paletteBlue);
        // The bitmap is already on disk here, so it remains even when the PNG file fails and the
        // command returns 1.
        if (!platform::writeWholeFile(options.pngPath, png)) {
            err << "kestrix: cannot write " << options.pngPath << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace kestrix
