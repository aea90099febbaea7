#pragma once

// What the mesh files are written from: the figures' sound meshes with their materials and
// pictures, and the turn from the model's axes (Z up) to a file's.

#include "exchange/soundmesh.h"
#include "model/scene.h"
#include "raytrace/vec3.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrix {

// The up axis of a file: the model's own Z, or Y as most OBJ and glTF readers expect
// (x, y, z) -> (x, z, -y), a turn that keeps the windings.
enum class UpAxis { FormatDefault, Y, Z };

inline Vec3 fileFromModel(Vec3 v, UpAxis up)
{
    return up == UpAxis::Y ? Vec3{v.x, v.z, -v.y} : v;
}
inline const char* upAxisName(UpAxis up)
{
    return up == UpAxis::Y ? "Y" : "Z";
}

// A place in a picture: 0 ... 1 from its left edge, 0 ... 1 from its top edge; u may run past
// 1 where a triangle crosses the picture's seam (the picture repeats).
struct TexturePlace {
    double u = 0.0;
    double v = 0.0;
};

// A picture of a whole mapping as the mesh files carry it.
struct MeshTexture {
    std::string fileName;  // written beside an OBJ under this name
    std::vector<uint8_t> png;
};

struct ExportFigure {
    FigureMesh mesh;
    Material material;
    // The figure's picture (an index into the textures, -1 for none) and, per triangle
    // corner, where the corner falls in it.
    int texture = -1;
    std::vector<std::array<TexturePlace, 3>> pictureCorners;
};

struct ExportModel {
    // The pattern file's name, for the files' comments.
    std::string modelName;
    // The figures' materials came from a settings file.
    bool materials = false;
    std::vector<ExportFigure> figures;
    std::vector<MeshTexture> textures;
};

}  // namespace kestrix
