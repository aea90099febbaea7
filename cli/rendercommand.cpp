#include "cli/rendercommand.h"

#include "cli/commandfiles.h"
#include "exchange/png.h"
#include "model/figurestore.h"
#include "model/scene.h"
#include "platform/files.h"
#include "raytrace/bmp.h"
#include "raytrace/camera.h"
#include "raytrace/palette.h"
#include "raytrace/render.h"
#include "raytrace/renderimage.h"
#include "raytrace/tessellate.h"
#include "raytrace/texture.h"
#include "resources/texts.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace kestrix {

namespace {

constexpr const char* kCommand = "kestrix render";

// The exit code of a render that a SIGINT stopped, as a shell reports such a command.
constexpr int kExitInterrupted = 130;

std::atomic<bool> interruptedFlag{false};

void noteInterrupt(int)
{
    interruptedFlag.store(true);
}

bool interrupted()
{
    return interruptedFlag.load();
}

// While it lives, the first SIGINT stops the render at the next pixel (a second one ends the
// process at once, as usual).
class InterruptScope {
public:
    InterruptScope()
    {
        interruptedFlag.store(false);
        // A render started with SIGINT ignored (in the background of a script) keeps it so.
        ::sigaction(SIGINT, nullptr, &previous_);
        if (previous_.sa_handler == SIG_IGN)
            return;
        struct sigaction action {};
        action.sa_handler = noteInterrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(SIGINT, &action, nullptr);
    }
    ~InterruptScope() { ::sigaction(SIGINT, &previous_, nullptr); }
    InterruptScope(const InterruptScope&) = delete;
    InterruptScope& operator=(const InterruptScope&) = delete;

private:
    struct sigaction previous_ {};
};

// ---- kestrix render -------------------------------------------------------------------------

// A render with nobody to ask: missing pictures are answered No, messages are error lines.
class CommandLineRender : public RenderCallbacks {
public:
    CommandLineRender(std::ostream& err, bool optimise, bool progress, int height)
        : err_(err), optimise_(optimise), progress_(progress), height_(height)
    {
    }

    bool askYesNo(const std::string&, const std::string&) override { return false; }
    void beep() override {}
    void showMessage(const std::string& text) override { err_ << kCommand << ": " << text << "\n"; }
    bool askOkCancel(const std::string&, const std::string&) override { return optimise_; }
    std::string resolvePath(const std::string& path) override
    {
        return platform::resolveExisting(path).value_or(path);
    }
    bool answersNoToMissingPictures() const override { return true; }
    // A SIGINT asks to stop, as a confirmed cancel click does in the program.
    bool cancelClicked() override { return interrupted(); }
    // Whether the plane file could be written, asked without creating it.
    bool canWriteFile(const std::string& path) override
    {
        const std::filesystem::path name(path);
        const std::string directory =
            name.has_parent_path() ? name.parent_path().string() : std::string(".");
        struct stat st {};
        const bool exists = ::stat(path.c_str(), &st) == 0;
        return ::access(directory.c_str(), W_OK | X_OK) == 0 && !(exists && S_ISDIR(st.st_mode));
    }
    bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) override
    {
        // A render stopped by a signal keeps its picture in memory only: no file is written.
        if (interrupted())
            return true;
        const bool written = platform::writeFileSafely(path, bytes, platform::NameLookup::Exact) ==
                             platform::WriteResult::Done;
        // The three plane files are written side by side.
        const std::lock_guard<std::mutex> lock(planesMutex_);
        planes_[std::filesystem::path(path).filename().string()] = bytes;
        if (written)
            return true;
        err_ << kCommand << ": " << fillText(texts::kCommandCannotWrite, {path}) << "\n";
        planesFailed_ = true;
        return false;
    }
    bool planesFailed() const
    {
        const std::lock_guard<std::mutex> lock(planesMutex_);
        return planesFailed_;
    }
    // The bytes written as the plane file of that name; empty when none was.
    std::vector<uint8_t> plane(const char* name) const
    {
        const std::lock_guard<std::mutex> lock(planesMutex_);
        const auto found = planes_.find(name);
        return found != planes_.end() ? found->second : std::vector<uint8_t>();
    }
    void rowDone(int y) override
    {
        if (progress_) {
            err_ << "\rkestrix: rendering " << (y + 1) * 100 / std::max(height_, 1) << "%"
                 << (y + 1 == height_ ? "\n" : "") << std::flush;
        }
    }

private:
    std::ostream& err_;
    bool optimise_;
    bool progress_;
    int height_;
    mutable std::mutex planesMutex_;
    bool planesFailed_ = false;
    std::map<std::string, std::vector<uint8_t>> planes_;
};

// Warns of missing pictures of the mappings of rendered figures (answered No); refuses a
// picture file that the mapping cannot read (a bitmap of another kind than 4 or 8 bits is
// read as its 8-bit conversion).
bool checkPictures(const FigureStore& store, const Scene& scene, std::ostream& err)
{
    std::set<std::string> seen;
    for (const MappingEntry& e : scene.mapping) {
        const int kind = e.kind / 4;
        if (e.kind == 0 || (kind != 1 && kind != 2) || e.figure < 0 || e.figure >= MAX_FIGURES ||
            !isRendered(store, e.figure)) {
            continue;
        }
        const std::string path = mappingPath(e);
        if (!seen.insert(path).second) {
            continue;
        }
        const std::optional<std::string> found = platform::resolveExisting(path);
        if (!found) {
            err << kCommand << ": warning: the picture file " << path
                << " is missing; its figure keeps its own colour there\n";
            continue;
        }
        const MappingPicture picture = readMappingPicture(*found);
        if (!picture.ok) {
            reportNotA(err, kCommand, path, "picture file", picture.detail);
            return false;
        }
        if (!picture.converted) {
            // The mapping's own form must be a sound bitmap file too.
            const BitmapResult plain = readBitmap(picture.bytes);
            if (!plain.ok) {
                reportNotA(err, kCommand, path, "picture file", plain.detail);
                return false;
            }
        }
    }
    return true;
}

// Before anything is rendered: no output may be an input or another output (exit 2), and the
// directory of each must take a new file (exit 1). Standard input and output are no file.
int checkOutputs(const RenderCommandOptions& options, const std::vector<MappingEntry>& table,
                 std::ostream& err)
{
    std::vector<NamedFile> inputs = {{options.modelPath, "the pattern file"},
                                     {options.settingsPath, "the settings file"},
                                     {options.mappingPath, "the mapping table"}};
    for (const NamedFile& picture : picturesOf(table))
        inputs.push_back(picture);
    std::vector<NamedFile> outputs = {{options.bitmapPath, "-o"}, {options.pngPath, "--png"}};
    for (const char* plane : {kPlaneFileRed, kPlaneFileGreen, kPlaneFileBlue})
        outputs.push_back({plane, "the plane file"});
    if (const int refused = refuseOutputsThatAreInputs(kCommand, inputs, outputs, err);
        refused != 0)
        return refused;
    for (const std::string& output : {options.bitmapPath, options.pngPath}) {
        if (output.empty() || isStandardStream(output))
            continue;
        const std::filesystem::path target(platform::finalTarget(output));
        const std::filesystem::path directory =
            target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
        std::error_code ec;
        if (!std::filesystem::is_directory(directory, ec) ||
            ::access(directory.c_str(), W_OK | X_OK) != 0) {
            err << kCommand << ": " << fillText(texts::kCommandCannotWrite, {output})
                << ": the directory " << directory.string()
                << " does not exist or cannot be written\n";
            return 1;
        }
    }
    // The colour plane files go to the current directory.
    if (::access(".", W_OK | X_OK) != 0) {
        err << kCommand << ": the colour plane files cannot be written in the current directory\n";
        return 1;
    }
    return 0;
}

// The traced colours of the plane files the render wrote, as 8-bit RGB pixels; bytes missing
// from a plane are 0.
std::vector<uint8_t> tracedColours(const CommandLineRender& render, int width, int height)
{
    const std::vector<uint8_t> planes[3] = {
        render.plane(kPlaneFileRed), render.plane(kPlaneFileGreen), render.plane(kPlaneFileBlue)};
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<uint8_t> rgb(3 * count, 0);
    for (size_t at = 0; at < count; ++at) {
        for (int c = 0; c < 3; ++c) {
            if (at < planes[c].size())
                rgb[3 * at + static_cast<size_t>(c)] = planes[c][at];
        }
    }
    return rgb;
}

// The table of the mapping file, or the entries given.
bool loadTable(const RenderCommandOptions& options, std::vector<MappingEntry>& table,
               std::ostream& err)
{
    table = options.mappingTable;
    return options.mappingPath.empty() ||
           loadCommandLineMapping(options.mappingPath, table, err, kCommand);
}

}  // namespace

int runRenderCommand(const RenderCommandOptions& options, std::ostream& err)
{
    // The table is read first: the pictures it names are inputs too.
    std::vector<MappingEntry> table;
    if (!loadTable(options, table, err))
        return 1;
    if (const int refused = checkOutputs(options, table, err); refused != 0)
        return refused;
    // The model, the scene and the picture of this render alone (the store and the scene are
    // too large for the stack).
    const auto store = std::make_unique<FigureStore>();
    const auto scene = std::make_unique<Scene>();
    if (!loadCommandLineScene(options.settingsPath, *scene, err, kCommand) ||
        !loadCommandLineModel(options.modelPath, *store, err, kCommand)) {
        return 1;
    }
    useMappingTable(table, *scene);
    if (!checkPictures(*store, *scene, err))
        return 1;
    ViewPoint view = scene->viewPoint;
    CameraFrame frame;
    updateCamera(view, 0, 0, frame);

    RenderRequest request;
    request.width = options.width;
    request.height = options.height;
    request.referenceWidth = options.planeWidth > 0 ? options.planeWidth : options.width;
    request.referenceHeight = options.planeHeight > 0 ? options.planeHeight : options.height;
    request.camera = {toVec3(view.eye), toVec3(view.lookAt), frame.cameraUp, frame.cameraRight};
    request.traceAll = options.traceAll;
    request.path = options.reference ? TracePath::Reference : TracePath::Fast;
    request.threads = options.threads;
    request.samples = options.samples;
    CommandLineRender callbacks(err, options.optimise, options.progress, options.height);
    RenderImage image;
    const auto tables = std::make_unique<PaletteTables>();
    const InterruptScope interrupt;
    const RenderOutcome outcome = RenderScene(*store, *scene, request, callbacks, image, *tables);
    if (interrupted()) {
        err << (options.progress ? "\n" : "") << kCommand << ": stopped; no file was written\n";
        return kExitInterrupted;
    }
    if (outcome != RenderOutcome::Finished) {
        err << kCommand << ": the picture could not be rendered\n";
        return 1;
    }
    // The plane files are part of the render's output: without them it has failed.
    if (callbacks.planesFailed())
        return 1;

    if (!options.bitmapPath.empty() && !interrupted()) {
        const std::vector<uint8_t> bitmap =
            writeBitmap8(image.imageWidth, image.imageHeight, image.pixels, image.paletteRed,
                         image.paletteGreen, image.paletteBlue);
        if (!writeOutput(options.bitmapPath, bitmap)) {
            reportCannotWrite(err, kCommand, options.bitmapPath);
            return 1;
        }
    }
    if (!options.pngPath.empty() && !interrupted()) {
        const std::vector<uint8_t> png =
            writePngRgb(image.imageWidth, image.imageHeight,
                        tracedColours(callbacks, image.imageWidth, image.imageHeight));
        if (png.empty() || !writeOutput(options.pngPath, png)) {
            reportCannotWrite(err, kCommand, options.pngPath);
            return 1;
        }
    }
    return interrupted() ? kExitInterrupted : 0;
}

}  // namespace kestrix
