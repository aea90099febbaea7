#include "cli/rendercommand.h"

#include "model/figurestore.h"
#include "model/patternfile.h"
#include "model/scene.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "raytrace/bmp.h"
#include "raytrace/camera.h"
#include "raytrace/palette.h"
#include "raytrace/png.h"
#include "raytrace/render.h"
#include "raytrace/renderimage.h"
#include "raytrace/tessellate.h"
#include "raytrace/texture.h"
#include "scenefile/mappingfile.h"
#include "scenefile/scenesettings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace kestrix {

// A mapping table of 100 entries is a few kilobytes: a larger file is something else.
constexpr size_t kMaxMappingFileBytes = 1 << 20;

namespace {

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
    void showMessage(const std::string& text) override { err_ << "kestrix: " << text << "\n"; }
    bool askOkCancel(const std::string&, const std::string&) override { return optimise_; }
    std::string resolvePath(const std::string& path) override
    {
        return platform::resolveExisting(path).value_or(path);
    }
    bool answersNoToMissingPictures() const override { return true; }
    bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) override
    {
        if (platform::writeFileSafely(path, bytes) == platform::WriteResult::Done)
            return true;
        // The three plane files are written side by side.
        const std::lock_guard<std::mutex> lock(planesMutex_);
        err_ << "kestrix: cannot write the colour plane file " << path << "\n";
        planesFailed_ = true;
        return false;
    }
    bool planesFailed() const
    {
        const std::lock_guard<std::mutex> lock(planesMutex_);
        return planesFailed_;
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
};

std::string lowerCase(std::string text)
{
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

}  // namespace

bool loadCommandLineModel(const std::string& path, FigureStore& store, std::ostream& err)
{
    const std::optional<std::string> found = platform::resolveExisting(path);
    const std::optional<std::vector<uint8_t>> bytes =
        found ? platform::readWholeFile(*found, MAX_PATTERN_FILE_BYTES) : std::nullopt;
    if (!bytes) {
        err << "kestrix: cannot open the pattern file " << path << "\n";
        return false;
    }
    const PatternFile file = parsePatternFile(*bytes);
    if (!file.ok()) {
        err << "kestrix: " << path << " is not a sound pattern file: " << file.error << "\n";
        return false;
    }
    store = FigureStore{};
    if (addPatternToStore(store, *bytes) != PatternLoad::Loaded) {
        err << "kestrix: cannot load the pattern file " << path << "\n";
        return false;
    }
    store.singleSelect = 0;
    for (Figure& f : store.figures) {
        f.selected = f.kind != FIGURE_EMPTY ? 1 : 0;
    }
    return true;
}

bool loadCommandLineScene(const std::string& path, Scene& scene, std::ostream& err)
{
    scene = Scene{};
    if (path.empty()) {
        return true;
    }
    const std::optional<std::string> found = platform::resolveExisting(path);
    const std::optional<std::vector<uint8_t>> bytes =
        found ? platform::readWholeFile(*found, platform::ProfileDocument::kMaxFileBytes + 1)
              : std::nullopt;
    if (!bytes) {
        err << "kestrix: cannot open the settings file " << path << "\n";
        return false;
    }
    if (bytes->size() > platform::ProfileDocument::kMaxFileBytes) {
        err << "kestrix: " << path << " is larger than 1 MiB: it is not a settings file\n";
        return false;
    }
    const platform::ProfileDocument file = platform::ProfileDocument::parse(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    // The program's section must be there; values out of range are kept in range by the
    // reader.
    if (!file.hasSection(SETTINGS_SECTION)) {
        err << "kestrix: " << path << " is not a settings file: it has no [Kestrix] section\n";
        return false;
    }
    readSceneSettings(file, scene);
    return true;
}

namespace {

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
// (exit 2), and its directory must take a new file (exit 1).
int checkOutputs(const RenderCommandOptions& options, std::ostream& err)
{
    std::vector<std::pair<std::string, const char*>> outputs = {{options.outputPath, "-o"}};
    if (!options.pngPath.empty())
        outputs.emplace_back(options.pngPath, "--png");
    std::vector<std::pair<std::string, const char*>> inputs = {{options.modelPath, "pattern"}};
    if (!options.settingsPath.empty())
        inputs.emplace_back(options.settingsPath, "settings");
    if (!options.mappingPath.empty())
        inputs.emplace_back(options.mappingPath, "mapping");
    for (const auto& [output, flag] : outputs) {
        for (const auto& [input, what] : inputs) {
            if (sameFile(output, input)) {
                err << "kestrix: " << flag << " " << output << " is the " << what
                    << " file; it is not overwritten\n";
                return 2;
            }
        }
    }
    if (outputs.size() == 2 && sameFile(outputs[0].first, outputs[1].first)) {
        err << "kestrix: -o and --png name the same file " << options.pngPath << "\n";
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
            err << "kestrix: cannot write " << output << ": the directory " << directory.string()
                << " does not exist or cannot be written\n";
            return 1;
        }
    }
    // The colour plane files go to the current directory.
    if (::access(".", W_OK | X_OK) != 0) {
        err << "kestrix: the colour plane files cannot be written in the current directory\n";
        return 1;
    }
    return 0;
}

void putBigEndian(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void putChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data)
{
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    putBigEndian(out, crc32(typed.data(), typed.size()));
}

// The traced colours of the colour plane files just written, as a PNG file of 8-bit RGB
// pixels (stored deflate blocks). Bytes missing from a plane are 0.
std::vector<uint8_t> truecolourPng(int width, int height)
{
    std::vector<uint8_t> planes[3];
    const char* names[3] = {kPlaneFileRed, kPlaneFileGreen, kPlaneFileBlue};
    for (int c = 0; c < 3; ++c)
        planes[c] =
            platform::readWholeFile(planeFilePath("", names[c])).value_or(std::vector<uint8_t>());
    const size_t w = static_cast<size_t>(width);
    std::vector<uint8_t> raw;
    raw.reserve((3 * w + 1) * static_cast<size_t>(height));
    for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
        raw.push_back(0);  // no filter
        for (size_t x = 0; x < w; ++x) {
            for (const std::vector<uint8_t>& plane : planes) {
                const size_t at = y * w + x;
                raw.push_back(at < plane.size() ? plane[at] : 0);
            }
        }
    }
    std::vector<uint8_t> zlib = {0x78, 0x01};
    for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const size_t size = std::min<size_t>(65535, raw.size() - at);
        zlib.push_back(at + size >= raw.size() ? 1 : 0);
        zlib.push_back(static_cast<uint8_t>(size));
        zlib.push_back(static_cast<uint8_t>(size >> 8));
        zlib.push_back(static_cast<uint8_t>(~size));
        zlib.push_back(static_cast<uint8_t>(~size >> 8));
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                    raw.begin() + static_cast<std::ptrdiff_t>(at + size));
        if (raw.empty())
            break;
    }
    putBigEndian(zlib, adler32(raw.data(), raw.size()));

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    putBigEndian(header, static_cast<uint32_t>(width));
    putBigEndian(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no lace
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", zlib);
    putChunk(out, "IEND", {});
    return out;
}

// The table of the mapping file or the entries given, in place of the scene's.
bool applyMapping(const RenderCommandOptions& options, Scene& scene, std::ostream& err)
{
    std::vector<MappingEntry> table = options.mappingTable;
    if (!options.mappingPath.empty()) {
        const std::optional<std::string> found = platform::resolveExisting(options.mappingPath);
        const std::optional<std::vector<uint8_t>> bytes =
            found ? platform::readWholeFile(*found, kMaxMappingFileBytes + 1) : std::nullopt;
        if (!bytes) {
            err << "kestrix: cannot open the mapping file " << options.mappingPath << "\n";
            return false;
        }
        if (bytes->size() > kMaxMappingFileBytes) {
            err << "kestrix: " << options.mappingPath
                << " is larger than 1 MiB: it is not a mapping table\n";
            return false;
        }
        std::string error;
        const std::string base = std::filesystem::path(*found).parent_path().string();
        if (!parseMappingTable(std::string(bytes->begin(), bytes->end()), base, table, error)) {
            err << "kestrix: " << options.mappingPath << " " << error << "\n";
            return false;
        }
    }
    for (int i = 0; i < MAPPING_COUNT; ++i)
        scene.mapping[i] = i < static_cast<int>(table.size()) ? table[i] : MappingEntry{};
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
    if (!loadCommandLineScene(options.settingsPath, *scene, err) ||
        !loadCommandLineModel(options.modelPath, *store, err) ||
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
        err << "kestrix: the picture could not be rendered\n";
        return 1;
    }
    // The plane files are part of the render's output: without them it has failed.
    if (callbacks.planesFailed())
        return 1;

    const std::vector<uint8_t> bitmap =
        writeBitmap8(image.imageWidth, image.imageHeight, image.pixels, image.paletteRed,
                     image.paletteGreen, image.paletteBlue);
    if (!platform::writeWholeFile(options.outputPath, bitmap)) {
        err << "kestrix: cannot write " << options.outputPath << "\n";
        return 1;
    }
    if (!options.pngPath.empty()) {
        const std::vector<uint8_t> png = truecolourPng(image.imageWidth, image.imageHeight);
        if (!platform::writeWholeFile(options.pngPath, png)) {
            err << "kestrix: cannot write " << options.pngPath << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace kestrix
