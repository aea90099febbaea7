/*
 * Converts a pattern file into an OBJ, STL or GLB mesh, with materials and textures where the
 * options supply them. runExportCommand loads the inputs, has the model triangulated, builds one
 * mesh per figure that has triangles and lets addPictures attach the mapped pictures. The chosen
 * format's writer then produces bytes in memory, and disk writing begins once every file's content
 * is ready. Outputs are checked against the inputs twice: the mesh file's name before the model is
 * loaded, and the full list of files just before writing.
 */
#include "cli/exportcommand.h"

#include "cli/commandfiles.h"
#include "exchange/gltffile.h"
#include "exchange/mappedpicture.h"
#include "exchange/objfile.h"
#include "exchange/soundmesh.h"
#include "exchange/stlfile.h"
#include "model/figurestore.h"
#include "model/scene.h"
#include "platform/files.h"
#include "raytrace/bmp.h"
#include "raytrace/tessellate.h"
#include "raytrace/texture.h"
#include "raytrace/vec3.h"
#include "resources/texts.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kestrix {
namespace {

constexpr const char* kCommand = "kestrix export";

// None stands for an extension that names no known format, which runExportCommand refuses with 2.
enum class MeshFormat { None, Obj, Stl, Glb };

// Looks at the last extension in lower case, so "Cup.OBJ" is Obj. A bare ".obj" has no extension
// by the rules of std::filesystem and gives None, as does "-", so the mesh cannot go to standard
// output.
MeshFormat formatOf(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".obj")
        return MeshFormat::Obj;
    if (extension == ".stl")
        return MeshFormat::Stl;
    if (extension == ".glb")
        return MeshFormat::Glb;
    return MeshFormat::None;
}

// A name as one line of text in any of the formats (OBJ and MTL comments, the STL header,
// glTF's strings): control bytes, backslashes and bytes that are not UTF-8 as \xHH.
std::string shownName(const std::string& name)
{
    std::string out;
    for (size_t i = 0; i < name.size();) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (const size_t length = utf8SequenceLength(name, i); c >= 0x80 && length > 0) {
            out.append(name, i, length);
            i += length;
            continue;
        }
        // A line feed becomes \x0A and a backslash \x5C; escaping the backslash itself keeps a
        // name that really contains "\x0A" distinct from an escaped line feed.
        if (c < 0x20 || c == 0x7F || c == '\\' || c >= 0x80) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
    return out;
}

// A file name that every reader of OBJ and MTL takes as one word: anything but letters,
// digits, "._-+" and whole UTF-8 characters becomes "_".
std::string plainFileName(const std::string& name)
{
    std::string out;
    for (size_t i = 0; i < name.size();) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (const size_t length = utf8SequenceLength(name, i); c >= 0x80 && length > 0) {
            out.append(name, i, length);
            i += length;
            continue;
        }
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-' || c == '+';
        // Each replaced byte gives one "_", so "my skin" becomes "my_skin". Different names can
        // therefore become equal, which addPictures resolves by numbering.
        out += plain ? static_cast<char>(c) : '_';
        ++i;
    }
    return out.empty() ? std::string("_") : out;
}

// The first whole mapping of the figure, as the renderer's walk of the table meets it.
const MappingEntry* wholeMappingOf(const Scene& scene, int figure)
{
    for (const MappingEntry& e : scene.mapping) {
        // Integer division makes this kinds 8 to 11. Later entries for the same figure are
        // ignored.
        if (e.kind != 0 && e.kind / 4 == 2 && e.figure == figure)
            return &e;
    }
    return nullptr;
}

// The pictures of the whole mappings, each once, as PNG files named after their bitmaps, and
// where the figures' corners fall in them. A missing picture leaves its figure plain (with a
// warning); a file that is no bitmap is refused.
bool addPictures(const FigureStore& store, const Scene& scene, ExportModel& model,
                 std::ostream& err)
{
    // Maps the path of a picture to its index in model.textures, or to -1 for a missing file, so
    // that figures sharing a picture share one texture and a missing one is warned about once.
    std::map<std::string, int> byPath;
    for (ExportFigure& figure : model.figures) {
        const MappingEntry* entry = wholeMappingOf(scene, figure.mesh.figure);
        if (entry == nullptr)
            continue;
        const std::string path = mappingPath(*entry);
        auto known = byPath.find(path);
        if (known == byPath.end()) {
            const std::optional<std::string> found = platform::resolveExisting(path);
            if (!found) {
                err << kCommand << ": warning: the picture file " << path
                    << " is missing; its figure keeps its own colour\n";
                byPath[path] = -1;
                continue;
            }
            // The picture as the renderer maps it: a bitmap of another kind as its conversion.
            const MappingPicture mapped = readMappingPicture(*found);
            // A failed conversion carries its detail into the same result as a failed read, so one
            // test below handles both.
            const BitmapResult picture =
                mapped.ok ? readBitmap(mapped.bytes) : BitmapResult{false, "", mapped.detail, {}};
            if (!picture.ok) {
                reportNotA(err, kCommand, path, "picture file", picture.detail);
                return false;
            }
            const std::string stem = plainFileName(std::filesystem::path(path).stem().string());
            std::string name = stem + ".png";
            // Pictures from different directories may share a stem: the first "skin" becomes
            // skin.png, the next skin-2.png, then skin-3.png.
            for (int n = 2; std::any_of(model.textures.begin(), model.textures.end(),
                                        [&](const MeshTexture& t) { return t.fileName == name; });
                 ++n)
                name = stem + "-" + std::to_string(n) + ".png";
            model.textures.push_back({name, picturePng(picture.picture)});
            known = byPath.emplace(path, static_cast<int>(model.textures.size()) - 1).first;
        }
        if (known->second < 0)
            continue;
        // Set for each figure, even when the picture was already known, because the corners depend
        // on the figure's own mesh and mapping entry.
        figure.texture = known->second;
        figure.pictureCorners =
            wholeMappingCorners(store.figures[figure.mesh.figure], figure.mesh, *entry);
    }
    return true;
}

// A file beside the output: its directory and the stem's name with another extension.
std::string beside(const std::string& output, const std::string& name)
{
    // For "out/cup.obj" and "cup.mtl" this gives "out/cup.mtl"; an output without a directory
    // gives the bare name.
    return (std::filesystem::path(output).parent_path() / name).string();
}

}  // namespace

int runExportCommand(const ExportCommandOptions& options, std::ostream& err)
{
    const MeshFormat format = formatOf(options.outputPath);
    if (format == MeshFormat::None) {
        err << kCommand << ": "
            << fillText(texts::kCommandUnknownFormat,
                        {"-o", options.outputPath, ".obj, .stl or .glb"})
            << "\n";
        return 2;
    }
    const auto store = std::make_unique<FigureStore>();
    const auto scene = std::make_unique<Scene>();
    std::vector<MappingEntry> table;
    // Loaded ahead of the other inputs because the pictures it names must be among the inputs of
    // the check below.
    if (!options.mappingPath.empty() &&
        !loadCommandLineMapping(options.mappingPath, table, err, kCommand))
        return 1;
    // The outputs known from the command line are checked before anything else is done.
    std::vector<NamedFile> inputs = {{options.modelPath, "the pattern file"},
                                     {options.settingsPath, "the settings file"},
                                     {options.mappingPath, "the mapping table"}};
    for (const NamedFile& picture : picturesOf(table))
        inputs.push_back(picture);
    if (const int refused =
            refuseOutputsThatAreInputs(kCommand, inputs, {{options.outputPath, "-o"}}, err);
        refused != 0)
        return refused;
    if (!loadCommandLineScene(options.settingsPath, *scene, err, kCommand) ||
        !loadCommandLineModel(options.modelPath, *store, err, kCommand))
        return 1;
    // Must follow the loading of the scene, whose own table it replaces.
    if (!options.mappingPath.empty())
        useMappingTable(table, *scene);
    auto list = std::make_unique<TriangleList>();
    std::string error;
    if (BuildTriangleList(*store, *list, &error) != 0) {
        err << kCommand << ": " << error << "\n";
        return 1;
    }

    ExportModel model;
    model.modelName = isStandardStream(options.modelPath)
                          ? std::string(texts::kCommandStandardInput)
                          : shownName(std::filesystem::path(options.modelPath).filename().string());
    // Without a settings file an OBJ is written alone, with no library and no picture files beside
    // it.
    model.materials = !options.settingsPath.empty();
    const Vec3 viewpoint = toVec3(scene->viewPoint.eye);
    for (int f = 0; f < MAX_FIGURES; ++f) {
        // Skipping figures means that a position in model.figures is not a figure number;
        // addPictures goes by mesh.figure instead.
        if (list->figures[f].triangles.empty())
            continue;
        ExportFigure figure;
        figure.material = scene->materials[f];
        figure.mesh = buildFigureMesh(store->figures[f], f, list->figures[f],
                                      scene->materials[f].smoothly == 1, viewpoint);
        // The mesh can come out empty even though the renderer's list had triangles, so it is
        // tested again.
        if (!figure.mesh.triangles.empty())
            model.figures.push_back(std::move(figure));
    }
    if (model.figures.empty()) {
        err << kCommand << ": " << shownInput(options.modelPath)
            << " has no figure with a surface\n";
        return 1;
    }
    if (!addPictures(*store, *scene, model, err))
        return 1;

    // The files to write, the mesh file last.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    const std::filesystem::path output(options.outputPath);
    if (format == MeshFormat::Obj) {
        // With no axis chosen, OBJ and GLB are written with Y up and STL with Z up.
        const UpAxis up = options.up == UpAxis::FormatDefault ? UpAxis::Y : options.up;
        std::string library;
        if (model.materials) {
            // The library's name is also written into the OBJ, so it must be one word there: "cup
            // 1.obj" gets "cup_1.mtl".
            library = plainFileName(output.stem().string()) + ".mtl";
            const std::string text = mtlFile(model, scene->ambient);
            files.emplace_back(beside(options.outputPath, library),
                               std::vector<uint8_t>(text.begin(), text.end()));
            for (const MeshTexture& t : model.textures)
                files.emplace_back(beside(options.outputPath, t.fileName), t.png);
        }
        const std::string text = objFile(model, up, library);
        files.emplace_back(options.outputPath, std::vector<uint8_t>(text.begin(), text.end()));
    } else if (format == MeshFormat::Stl) {
        const UpAxis up = options.up == UpAxis::FormatDefault ? UpAxis::Z : options.up;
        files.emplace_back(options.outputPath, stlFile(model, up));
    } else {
        const UpAxis up = options.up == UpAxis::FormatDefault ? UpAxis::Y : options.up;
        std::vector<uint8_t> bytes = glbFile(model, up, error);
        // No bytes means failure, with the reason in error.
        if (bytes.empty()) {
            err << kCommand << ": " << error << "\n";
            return 1;
        }
        files.emplace_back(options.outputPath, std::move(bytes));
    }
    // Every file written, beside the mesh file too, is an output of the rule.
    std::vector<NamedFile> outputs;
    for (const auto& written : files)
        outputs.push_back({written.first, written.first == options.outputPath ? "-o" : "the file"});
    // Catches names that were unknown at the first check: with -o cup.obj, a settings file named
    // cup.mtl in the same directory would be overwritten by the library.
    if (const int refused = refuseOutputsThatAreInputs(kCommand, inputs, outputs, err);
        refused != 0)
        return refused;
    for (const auto& [path, bytes] : files) {
        // The exact name is used because the check above compared outputs by that name. Stopping
        // at the first failure means the mesh file, last in the list, is not reached unless the
        // files beside it were written.
        if (!platform::writeWholeFile(path, bytes, platform::NameLookup::Exact)) {
            reportCannotWrite(err, kCommand, path);
            return 1;
        }
    }
    return 0;
}

}  // namespace kestrix
