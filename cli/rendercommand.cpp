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

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
    bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) override
    {
        const bool written = platform::writeFileSafely(path, bytes) == platform::WriteResult::Done;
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

std::string lowerCase(std::string text)
{
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Warns of missing pictures of the mappings of rendered figures (answered No); refuses a
// picture file that is not a 4- or 8-bit bitmap.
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
        const BitmapResult picture = readBitmapFile(*found);
        if (!picture.ok || (picture.picture.bitCount != 4 && picture.picture.bitCount != 8)) {
            reportNotA(err, kCommand, path, "picture file",
                       picture.ok ? "it is not a 4- or 8-bit bitmap" : picture.detail);
            return false;
        }
    }
    return true;
}

// The file a name stands for, as the program opens it: device and inode of the existing match
// (through symlinks), or nothing when no file of that name exists yet.
std::optional<std::pair<dev_t, ino_t>> fileIdentity(const std::string& path)
{
    const std::optional<std::string> found = platform::resolveExisting(path);
    struct stat st {};
    if (!found || ::stat(found->c_str(), &st) != 0)
        return std::nullopt;
    return std::make_pair(st.st_dev, st.st_ino);
}

bool sameFile(const std::string& a, const std::string& b)
{
    const auto ia = fileIdentity(a);
    const auto ib = fileIdentity(b);
    if (ia && ib)
        return *ia == *ib;
    if (ia || ib)
        return false;
    // Neither exists yet: the same when the second write would find the first one's file,
    // which the case-insensitive look-up does for names that differ only in case.
    const std::filesystem::path pa(platform::finalTarget(platform::resolveForWriting(a)));
    const std::filesystem::path pb(platform::finalTarget(platform::resolveForWriting(b)));
    return pa.parent_path() == pb.parent_path() &&
           lowerCase(pa.filename().string()) == lowerCase(pb.filename().string());
}

// Before anything is rendered: an output may not be one of the inputs or the other output
// (exit 2), and its directory must take a new file (exit 1). Standard input and output are
// no file.
int checkOutputs(const RenderCommandOptions& options, std::ostream& err)
{
    std::vector<std::pair<std::string, const char*>> outputs;
    for (const auto& [path, flag] :
         {std::make_pair(options.bitmapPath, "-o"), std::make_pair(options.pngPath, "--png")}) {
        if (!path.empty() && !isStandardStream(path))
            outputs.emplace_back(path, flag);
    }
    std::vector<std::pair<std::string, const char*>> inputs;
    if (!isStandardStream(options.modelPath))
        inputs.emplace_back(options.modelPath, "pattern");
    if (!options.settingsPath.empty())
        inputs.emplace_back(options.settingsPath, "settings");
    if (!options.mappingPath.empty())
        inputs.emplace_back(options.mappingPath, "mapping");
    for (const auto& [output, flag] : outputs) {
        for (const auto& [input, what] : inputs) {
            if (sameFile(output, input)) {
                err << kCommand << ": " << flag << " " << output << " is the " << what
                    << " file; it is not overwritten\n";
                return 2;
            }
        }
    }
    if (outputs.size() == 2 && sameFile(outputs[0].first, outputs[1].first)) {
        err << kCommand << ": -o and --png name the same file " << options.pngPath << "\n";
        return 2;
    }
    for (const auto& [output, flag] : outputs) {
        const std::filesystem::path target(
            platform::finalTarget(platform::resolveForWriting(output)));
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

// The table of the mapping file or the entries given, in place of the scene's.
bool applyMapping(const RenderCommandOptions& options, Scene& scene, std::ostream& err)
{
    std::vector<MappingEntry> table = options.mappingTable;
    if (!options.mappingPath.empty() &&
        !loadCommandLineMapping(options.mappingPath, table, err, kCommand))
        return false;
    useMappingTable(table, scene);
    return true;
}

}  // namespace

int runRenderCommand(const RenderCommandOptions& options, std::ostream& err)
{
    if (const int refused = checkOutputs(options, err); refused != 0)
        return refused;
    // The model, the scene and the picture of this render alone (the store and the scene are
    // too large for the stack).
    const auto store = std::make_unique<FigureStore>();
    const auto scene = std::make_unique<Scene>();
    if (!loadCommandLineScene(options.settingsPath, *scene, err, kCommand) ||
        !loadCommandLineModel(options.modelPath, *store, err, kCommand) ||
        !applyMapping(options, *scene, err) || !checkPictures(*store, *scene, err)) {
        return 1;
    }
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
    if (RenderScene(*store, *scene, request, callbacks, image, *tables) !=
        RenderOutcome::Finished) {
        err << kCommand << ": the picture could not be rendered\n";
        return 1;
    }
    // The plane files are part of the render's output: without them it has failed.
    if (callbacks.planesFailed())
        return 1;

    if (!options.bitmapPath.empty()) {
        const std::vector<uint8_t> bitmap =
            writeBitmap8(image.imageWidth, image.imageHeight, image.pixels, image.paletteRed,
                         image.paletteGreen, image.paletteBlue);
        if (!writeOutput(options.bitmapPath, bitmap)) {
            reportCannotWrite(err, kCommand, options.bitmapPath);
            return 1;
        }
    }
    if (!options.pngPath.empty()) {
        const std::vector<uint8_t> png =
            writePngRgb(image.imageWidth, image.imageHeight,
                        tracedColours(callbacks, image.imageWidth, image.imageHeight));
        if (png.empty() || !writeOutput(options.pngPath, png)) {
            reportCannotWrite(err, kCommand, options.pngPath);
            return 1;
        }
    }
    return 0;
}

}  // namespace kestrix
