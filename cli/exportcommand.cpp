#include "cli/exportcommand.h"

#include "cli/rendercommand.h"
#include "model/figurestore.h"
#include "model/scene.h"
#include "platform/files.h"
#include "raytrace/smooth.h"
#include "raytrace/tessellate.h"
#include "raytrace/vec3.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kestrix {
namespace {

enum class MeshFormat { None, Obj, Stl };

MeshFormat formatOf(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".obj")
        return MeshFormat::Obj;
    if (extension == ".stl")
        return MeshFormat::Stl;
    return MeshFormat::None;
}

// The stored face normal (components times 10000) as a unit vector; (0, 0, 0) stays so.
Vec3 unitFaceNormal(const Triangle& t)
{
    const Vec3 n{t.normal[0] / 10000.0, t.normal[1] / 10000.0, t.normal[2] / 10000.0};
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    return length > 0.0 ? Vec3{n.x / length, n.y / length, n.z / length} : n;
}

// %g with enough digits that a float or a short integer reads back as it was written.
void appendNumber(std::string& out, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value == 0.0 ? 0.0 : value);
    out += text;
}

std::vector<uint8_t> objFile(const FigureStore& store, const Scene& scene, const TriangleList& list,
                             const std::string& modelName)
{
    std::string out = "# " + modelName + ", exported by kestrix\n";
    int vertices = 0;
    for (int f = 0; f < MAX_FIGURES; ++f) {
        const FigureTriangles& triangles = list.figures[f];
        if (triangles.triangles.empty())
            continue;
        const Figure& figure = store.figures[f];
        const bool smooth = scene.materials[f].smoothly == 1;
        PolygonList polygons;
        Vec3 centre;
        if (smooth) {
            polygons = figurePolygons(figure);
            const FigureCentre m = ComputeFigureCentre(figure);
            centre = {m.x, m.y, m.z};
        }
        out += "g figure" + std::to_string(f + 1) + "\n";
        for (const Triangle& t : triangles.triangles) {
            const Vec3 face = unitFaceNormal(t);
            for (int v = 0; v < 3; ++v) {
                out += "v";
                for (int c = 0; c < 3; ++c) {
                    out += " ";
                    appendNumber(out, t.vertex[v][c]);
                }
                const Vec3 corner{static_cast<double>(t.vertex[v][0]),
                                  static_cast<double>(t.vertex[v][1]),
                                  static_cast<double>(t.vertex[v][2])};
                const Vec3 n = smooth ? SmoothNormal(polygons, centre, t, face, corner) : face;
                out += "\nvn ";
                appendNumber(out, n.x);
                out += " ";
                appendNumber(out, n.y);
                out += " ";
                appendNumber(out, n.z);
                out += "\n";
            }
            const std::string a = std::to_string(vertices + 1);
            const std::string b = std::to_string(vertices + 2);
            const std::string c = std::to_string(vertices + 3);
            out += "f " + a + "//" + a + " " + b + "//" + b + " " + c + "//" + c + "\n";
            vertices += 3;
        }
    }
    return {out.begin(), out.end()};
}

void putFloat(std::vector<uint8_t>& out, double value)
{
    const float f = static_cast<float>(value);
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

std::vector<uint8_t> stlFile(const TriangleList& list, const std::string& modelName)
{
    uint32_t count = 0;
    for (const FigureTriangles& f : list.figures)
        count += static_cast<uint32_t>(f.triangles.size());
    // An 80-byte header that must not start with "solid" (the text form's first word).
    std::vector<uint8_t> out(80, 0);
    const std::string header = "kestrix " + modelName;
    std::memcpy(out.data(), header.data(), std::min<size_t>(header.size(), 80));
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(count >> (8 * i)));
    for (const FigureTriangles& f : list.figures) {
        for (const Triangle& t : f.triangles) {
            const Vec3 n = unitFaceNormal(t);
            putFloat(out, n.x);
            putFloat(out, n.y);
            putFloat(out, n.z);
            for (int v = 0; v < 3; ++v) {
                for (int c = 0; c < 3; ++c)
                    putFloat(out, t.vertex[v][c]);
            }
            out.push_back(0);  // attribute byte count
            out.push_back(0);
        }
    }
    return out;
}

}  // namespace

int runExportCommand(const ExportCommandOptions& options, std::ostream& err)
{
    const MeshFormat format = formatOf(options.outputPath);
    if (format == MeshFormat::None) {
        err << "kestrix export: " << options.outputPath
            << " ends in neither .obj nor .stl: no format to write\n";
        return 2;
    }
    const auto store = std::make_unique<FigureStore>();
    const auto scene = std::make_unique<Scene>();
    if (!loadCommandLineScene(options.settingsPath, *scene, err) ||
        !loadCommandLineModel(options.modelPath, *store, err))
        return 1;
    auto list = std::make_unique<TriangleList>();
    std::string error;
    if (BuildTriangleList(*store, *list, &error) != 0) {
        err << "kestrix export: " << error << "\n";
        return 1;
    }
    int32_t count = 0;
    for (const FigureTriangles& f : list->figures)
        count += f.count();
    if (count == 0) {
        err << "kestrix export: " << options.modelPath << " has no figure with a surface\n";
        return 1;
    }
    const std::string name = std::filesystem::path(options.modelPath).filename().string();
    const std::vector<uint8_t> bytes =
        format == MeshFormat::Obj ? objFile(*store, *scene, *list, name) : stlFile(*list, name);
    if (!platform::writeWholeFile(options.outputPath, bytes)) {
        err << "kestrix export: cannot write " << options.outputPath << "\n";
        return 1;
    }
    return 0;
}

}  // namespace kestrix
