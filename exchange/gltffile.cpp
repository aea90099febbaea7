/*
 * Builds a binary glTF file in memory by filling one tinygltf model and letting the library
 * serialize it. Pictures, vertex arrays and index lists are all appended to a single byte buffer
 * as views, and the index a helper returns is what the next object stores to refer to them.
 * Textures go in first, then for each figure its material, if wanted, and its mesh, so an index
 * passed on names an object already in the model. The helpers write to buffer 0 and scene 0, which
 * have to exist before the first of them runs.
 */
#include "exchange/gltffile.h"

#include "exchange/materials.h"
#include "exchange/objfile.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <sstream>
#include <tuple>

namespace kestrix {

namespace {

constexpr int kArrayBuffer = TINYGLTF_TARGET_ARRAY_BUFFER;
constexpr int kElementBuffer = TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER;

// Appends the bytes to the one buffer as a view of their own, on a four-byte boundary.
int addView(tinygltf::Model& file, const void* bytes, size_t size, int target)
{
    std::vector<unsigned char>& data = file.buffers[0].data;
    // Rounds the end of the buffer up to a multiple of four with zero bytes: after a 10-byte
    // picture it grows to 12, and the view starts there. The offset must be read after this step,
    // and the padding belongs to no view. Floats and 32-bit indices need the alignment, since a
    // PNG before them can have any length.
    data.resize((data.size() + 3) / 4 * 4, 0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = data.size();
    view.byteLength = size;
    view.target = target;
    const auto* first = static_cast<const unsigned char*>(bytes);
    data.insert(data.end(), first, first + size);
    file.bufferViews.push_back(view);
    return static_cast<int>(file.bufferViews.size()) - 1;
}

// An accessor of `components` floats per element over a view of its own, with its bounds.
int addFloats(tinygltf::Model& file, const std::vector<float>& values, int components, int type,
              bool bounds)
{
    tinygltf::Accessor accessor;
    accessor.bufferView = addView(file, values.data(), values.size() * sizeof(float), kArrayBuffer);
    accessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    // Elements, not floats: 72 floats with 3 components make 24 vertices. The length of the values
    // has to be a multiple of the components.
    accessor.count = values.size() / static_cast<size_t>(components);
    accessor.type = type;
    // glTF requires the bounds for POSITION only, so the other attributes go without. They are
    // taken from the floats as stored, not from the model's doubles, so they match the data
    // exactly.
    if (bounds) {
        accessor.minValues.assign(static_cast<size_t>(components),
                                  std::numeric_limits<double>::max());
        accessor.maxValues.assign(static_cast<size_t>(components),
                                  std::numeric_limits<double>::lowest());
        for (size_t i = 0; i < values.size(); ++i) {
            const size_t c = i % static_cast<size_t>(components);
            accessor.minValues[c] = std::min<double>(accessor.minValues[c], values[i]);
            accessor.maxValues[c] = std::max<double>(accessor.maxValues[c], values[i]);
        }
    }
    file.accessors.push_back(accessor);
    return static_cast<int>(file.accessors.size()) - 1;
}

// Indices are written as 32-bit numbers whatever the vertex count, so no figure needs another
// component type. They count from 0 within the figure's own vertex arrays.
int addIndices(tinygltf::Model& file, const std::vector<uint32_t>& indices)
{
    tinygltf::Accessor accessor;
    accessor.bufferView =
        addView(file, indices.data(), indices.size() * sizeof(uint32_t), kElementBuffer);
    accessor.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
    accessor.count = indices.size();
    accessor.type = TINYGLTF_TYPE_SCALAR;
    file.accessors.push_back(accessor);
    return static_cast<int>(file.accessors.size()) - 1;
}

// Appends the figure's material and returns its index. `texture` is used directly as a glTF
// texture index, which holds because addTextures adds one texture per picture, in the model's
// order, to an empty list.
int addMaterial(tinygltf::Model& file, const ExportFigure& figure, int texture)
{
    const PbrMaterial m = pbrMaterial(figure.material);
    tinygltf::Material material;
    material.name = figureName(figure.mesh.figure);
    material.pbrMetallicRoughness.baseColorFactor = {m.baseColour.begin(), m.baseColour.end()};
    // glTF multiplies the picture by the base colour, so red, green and blue become 1 to leave the
    // picture unchanged. The fourth factor, alpha, is kept and still carries the figure's
    // transparency.
    if (texture >= 0) {
        // The picture takes the place of the colour.
        std::fill_n(material.pbrMetallicRoughness.baseColorFactor.begin(), 3, 1.0);
        material.pbrMetallicRoughness.baseColorTexture.index = texture;
    }
    material.pbrMetallicRoughness.metallicFactor = m.metallic;
    material.pbrMetallicRoughness.roughnessFactor = m.roughness;
    material.alphaMode = m.blend ? "BLEND" : "OPAQUE";
    // An open surface shows both its sides in the renderer.
    material.doubleSided = !figure.mesh.closed;
    // Refraction is traced only through transparent figures.
    if (m.blend) {
        // An extension used by a material must also be listed in the file's extensionsUsed;
        // glbFile does that after all the materials are made.
        tinygltf::Value::Object ior;
        ior["ior"] = tinygltf::Value(m.ior);
        material.extensions["KHR_materials_ior"] = tinygltf::Value(ior);
    }
    file.materials.push_back(material);
    return static_cast<int>(file.materials.size()) - 1;
}

// One vertex per corner, normal and picture place that differ.
void addMesh(tinygltf::Model& file, const ExportFigure& figure, UpAxis up, int material)
{
    const FigureMesh& mesh = figure.mesh;
    const bool textured = !figure.pictureCorners.empty();
    using Key = std::tuple<int32_t, double, double, double, double, double>;
    // glTF has one index for all attributes of a vertex, so a corner is repeated where its normal
    // or picture place differs. A flat-shaded cube without a picture has 8 corners with 3 normals
    // each: 24 vertices for the 36 indices of its 12 triangles. Where the normals agree, as on a
    // smooth surface, the triangles share the vertex.
    std::map<Key, uint32_t> vertices;
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> places;
    std::vector<uint32_t> indices;
    for (size_t t = 0; t < mesh.triangles.size(); ++t) {
        for (size_t k = 0; k < 3; ++k) {
            const int32_t corner = mesh.triangles[t][k];
            const Vec3 n = fileFromModel(mesh.cornerNormals[t][k], up);
            // Without a picture the place is 0, 0 for every corner, so it never splits a vertex.
            const TexturePlace p = textured ? figure.pictureCorners[t][k] : TexturePlace{};
            // The number offered is the count before insertion, which is the row the new vertex
            // takes in the arrays below. For a key already present, emplace keeps the old number
            // and nothing is appended, so numbers and rows stay in step.
            const auto [at, added] = vertices.emplace(Key{corner, n.x, n.y, n.z, p.u, p.v},
                                                      static_cast<uint32_t>(vertices.size()));
            if (added) {
                const Vec3 v = fileFromModel(toVec3(mesh.points[static_cast<size_t>(corner)]), up);
                positions.insert(positions.end(), {static_cast<float>(v.x), static_cast<float>(v.y),
                                                   static_cast<float>(v.z)});
                normals.insert(normals.end(), {static_cast<float>(n.x), static_cast<float>(n.y),
                                               static_cast<float>(n.z)});
                if (textured)
                    places.insert(places.end(), {static_cast<float>(p.u), static_cast<float>(p.v)});
            }
            indices.push_back(at->second);
        }
    }
    tinygltf::Primitive primitive;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    primitive.attributes["POSITION"] = addFloats(file, positions, 3, TINYGLTF_TYPE_VEC3, true);
    primitive.attributes["NORMAL"] = addFloats(file, normals, 3, TINYGLTF_TYPE_VEC3, false);
    if (textured)
        primitive.attributes["TEXCOORD_0"] = addFloats(file, places, 2, TINYGLTF_TYPE_VEC2, false);
    primitive.indices = addIndices(file, indices);
    // -1 leaves the primitive without a material, and readers then use glTF's default one.
    primitive.material = material;
    tinygltf::Mesh gltfMesh;
    gltfMesh.name = figureName(mesh.figure);
    gltfMesh.primitives.push_back(primitive);
    file.meshes.push_back(gltfMesh);
    // The node carries no transform: the points are already in model units and turned to the
    // file's up axis. A mesh is shown only through a node listed in the scene.
    tinygltf::Node node;
    node.name = gltfMesh.name;
    node.mesh = static_cast<int>(file.meshes.size()) - 1;
    file.nodes.push_back(node);
    file.scenes[0].nodes.push_back(static_cast<int>(file.nodes.size()) - 1);
}

// The pictures as images in the buffer, each a texture that repeats across the seam.
void addTextures(tinygltf::Model& file, const ExportModel& model)
{
    // Leaves early so that a file without pictures has no unused sampler.
    if (model.textures.empty())
        return;
    tinygltf::Sampler sampler;
    sampler.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
    sampler.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR;
    // Across the picture u can run past 1 at the seam, so it has to repeat. Downward v ends at the
    // poles, and clamping keeps the top and bottom edges from blending into each other.
    sampler.wrapS = TINYGLTF_TEXTURE_WRAP_REPEAT;
    sampler.wrapT = TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
    file.samplers.push_back(sampler);
    for (const MeshTexture& texture : model.textures) {
        tinygltf::Image image;
        image.name = texture.fileName;
        image.mimeType = "image/png";
        // Target 0 because picture bytes are neither vertex nor index data.
        image.bufferView = addView(file, texture.png.data(), texture.png.size(), 0);
        file.images.push_back(image);
        tinygltf::Texture gltfTexture;
        gltfTexture.source = static_cast<int>(file.images.size()) - 1;
        gltfTexture.sampler = 0;
        file.textures.push_back(gltfTexture);
    }
}

}  // namespace

// `up` must be settled as Y or Z beforehand: FormatDefault would leave the points unturned and be
// named Z in the extras.
std::vector<uint8_t> glbFile(const ExportModel& model, UpAxis up, std::string& error)
{
    tinygltf::Model file;
    file.asset.version = "2.0";
    file.asset.generator = "kestrix";
    tinygltf::Value::Object extras;
    extras["model"] = tinygltf::Value(model.modelName);
    extras["upAxis"] = tinygltf::Value(std::string(upAxisName(up)));
    extras["unit"] = tinygltf::Value(std::string("one model unit"));
    file.asset.extras = tinygltf::Value(extras);
    // The one buffer and the one scene, which addView and addMesh reach as element 0.
    file.buffers.emplace_back();
    file.scenes.emplace_back();
    file.defaultScene = 0;
    addTextures(file, model);
    for (const ExportFigure& figure : model.figures) {
        const int material = model.materials ? addMaterial(file, figure, figure.texture) : -1;
        addMesh(file, figure, up, material);
    }
    // Names the extension once, however many materials use it, and not at all when no figure is
    // transparent.
    for (const tinygltf::Material& m : file.materials) {
        if (m.extensions.count("KHR_materials_ior") != 0) {
            file.extensionsUsed.push_back("KHR_materials_ior");
            break;
        }
    }
    std::ostringstream stream;
    tinygltf::TinyGLTF writer;
    // The last two arguments ask for compact JSON and the binary container, which holds the buffer
    // in the same stream.
    if (!writer.WriteGltfSceneToStream(&file, stream, false, true)) {
        error = "the glTF library could not write the file";
        return {};
    }
    const std::string bytes = stream.str();
    return {bytes.begin(), bytes.end()};
}

}  // namespace kestrix
