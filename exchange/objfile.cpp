/*
 * Writes figures as OBJ text and their materials as the matching library text. OBJ numbers
 * vertices, normals and picture places in three separate lists that run through the whole file, so
 * the counters outlive the figures while the tables that find repeats start afresh for each. A
 * figure's faces are gathered apart and added after the values they refer to. The two texts are
 * joined by figureName alone: the name a face group uses is the name the library defines.
 */
#include "exchange/objfile.h"

#include "exchange/materials.h"

#include <cstdio>
#include <map>
#include <tuple>

namespace kestrix {

namespace {

// %g with enough digits that a float or a short integer reads back as it was written.
void appendNumber(std::string& out, double value)
{
    char text[32];
    // Negative zero compares equal to 0 and is written as "0". It arises easily, as the turn to Y
    // up negates the model's y.
    std::snprintf(text, sizeof text, "%.9g", value == 0.0 ? 0.0 : value);
    out += text;
}

void appendTriple(std::string& out, const char* key, double a, double b, double c)
{
    out += key;
    for (double v : {a, b, c}) {
        out += " ";
        appendNumber(out, v);
    }
    out += "\n";
}

// Numbers given to distinct values in the order they come, counted on from `next` (OBJ counts
// from 1 over the whole file).
template <typename Key>
class Numbering {
public:
    // The value's number, and whether it is new.
    std::pair<int, bool> of(const Key& key, int& next)
    {
        // emplace stores `next` only for a new value, and only then does the counter move on, so
        // the numbers have no gaps and match the order of the lines written. The caller must write
        // a line whenever the value is reported as new.
        const auto [at, added] = numbers_.emplace(key, next);
        if (added)
            ++next;
        return {at->second, added};
    }

private:
    // Compares the doubles exactly: values that differ by a rounding error get numbers of their
    // own.
    std::map<Key, int> numbers_;
};

using NormalKey = std::tuple<double, double, double>;

}  // namespace

std::string figureName(int slot)
{
    return "figure" + std::to_string(slot + 1);
}

std::string objFile(const ExportModel& model, UpAxis up, const std::string& materialLibrary)
{
    std::string out = "# " + model.modelName + ", exported by kestrix\n";
    out += std::string("# up axis: ") + upAxisName(up) +
           (up == UpAxis::Y ? " (the model's Z, its Y toward -Z)" : " (the model's own)") +
           "; one unit is one model unit\n";
    // Without a library name both this line and the usemtl lines are left out, so the file refers
    // to no material.
    if (!materialLibrary.empty())
        out += "mtllib " + materialLibrary + "\n";
    int nextVertex = 1;
    int nextNormal = 1;
    int nextPlace = 1;
    for (const ExportFigure& figure : model.figures) {
        const FigureMesh& mesh = figure.mesh;
        const MeshAccount& a = mesh.account;
        const std::string name = figureName(mesh.figure);
        out += "o " + name + "\ng " + name + "\n";
        out += "# " + std::string(mesh.closed ? "closed" : "open") + ", " +
               std::to_string(a.renderer) +
               " triangles of the renderer: " + std::to_string(a.inside) + " inside, " +
               std::to_string(a.noArea) + " of no area and " + std::to_string(a.folded) +
               " folded left out, " + std::to_string(a.split) + " added by splits; " +
               std::to_string(a.written()) + " written\n";
        if (!materialLibrary.empty())
            out += "usemtl " + name + "\n";
        // The number of this figure's point 0. After a first figure of 8 points it is 9, and a
        // triangle corner with index 2 is written as 11.
        const int firstVertex = nextVertex;
        // The points are written once each, in mesh order, so the index in the mesh gives the
        // number directly. Unlike in glTF, a corner with several normals needs no copy, because a
        // face names the normal separately.
        for (const ModelPoint& p : mesh.points) {
            const Vec3 v = fileFromModel(toVec3(p), up);
            appendTriple(out, "v", v.x, v.y, v.z);
        }
        nextVertex += static_cast<int>(mesh.points.size());
        // The normals and picture places, each written once, and the faces that use them.
        Numbering<NormalKey> normals;
        // New for each figure, though the counters run on: a normal that two figures have in
        // common is written in both, under two numbers.
        Numbering<std::pair<double, double>> places;
        std::string faces;
        const bool textured = !figure.pictureCorners.empty();
        for (size_t t = 0; t < mesh.triangles.size(); ++t) {
            faces += "f";
            for (size_t k = 0; k < 3; ++k) {
                const Vec3 n = fileFromModel(mesh.cornerNormals[t][k], up);
                const auto [normal, newNormal] = normals.of({n.x, n.y, n.z}, nextNormal);
                if (newNormal)
                    appendTriple(out, "vn", n.x, n.y, n.z);
                // A corner reads vertex/place/normal, such as "11/4/7". Without a picture the
                // middle stays empty, "11//7", and both slashes are still needed.
                faces += " " + std::to_string(firstVertex + mesh.triangles[t][k]) + "/";
                if (textured) {
                    // OBJ counts the picture's v from its bottom edge.
                    const TexturePlace p = figure.pictureCorners[t][k];
                    // The flipped v is both the key and the value written: 0.25 from the top
                    // becomes 0.75 from the bottom.
                    const auto [place, newPlace] = places.of({p.u, 1.0 - p.v}, nextPlace);
                    if (newPlace) {
                        out += "vt ";
                        appendNumber(out, p.u);
                        out += " ";
                        appendNumber(out, 1.0 - p.v);
                        out += "\n";
                    }
                    faces += std::to_string(place);
                }
                faces += "/" + std::to_string(normal);
            }
            faces += "\n";
        }
        out += faces;
    }
    return out;
}

// Written for every figure, in the order of the OBJ file. `ambient` is the scene's light level on
// the 0 ... 255 scale and scales each figure's own colour.
std::string mtlFile(const ExportModel& model, int ambient)
{
    std::string out = "# Materials of " + model.modelName + ", exported by kestrix\n";
    for (const ExportFigure& figure : model.figures) {
        const ObjMaterial m = objMaterial(figure.material, ambient);
        out += "\nnewmtl " + figureName(figure.mesh.figure) + "\n";
        out += "# " + materialSummary(figure.material) + "\n";
        appendTriple(out, "Ka", m.ambient[0], m.ambient[1], m.ambient[2]);
        if (figure.texture >= 0) {
            // The picture takes the place of the colour, lit as the colour is.
            const double kd = figure.material.diffuse / 255.0;
            // Readers multiply the picture by Kd, so an equal grey dims it without tinting:
            // DIFFUSE 204 gives 0.8 in all three channels.
            appendTriple(out, "Kd", kd, kd, kd);
        } else {
            appendTriple(out, "Kd", m.diffuse[0], m.diffuse[1], m.diffuse[2]);
        }
        appendTriple(out, "Ks", m.specular[0], m.specular[1], m.specular[2]);
        out += "Ns ";
        appendNumber(out, m.shininess);
        out += "\nd ";
        appendNumber(out, m.dissolve);
        out += "\nNi ";
        appendNumber(out, m.opticalDensity);
        out += "\nillum " + std::to_string(m.illumination) + "\n";
        if (figure.texture >= 0)
            out += "map_Kd " + model.textures[static_cast<size_t>(figure.texture)].fileName + "\n";
    }
    return out;
}

}  // namespace kestrix
