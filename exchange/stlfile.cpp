/*
 * Builds a binary STL file as one byte vector: a fixed header, the triangle count, then a 50-byte
 * record for each triangle, with its numbers put low byte first whatever the host's byte order.
 * The triangles are summed in a first pass because the count stands before the records.
 */
#include "exchange/stlfile.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace kestrix {

namespace {

void putFloat(std::vector<uint8_t>& out, double value)
{
    const float f = static_cast<float>(value);
    uint32_t bits = 0;
    // Copying the bits avoids a pointer cast that would break the aliasing rules. 1.0 has the bits
    // 0x3F800000 and goes out as 00 00 80 3F.
    std::memcpy(&bits, &f, sizeof bits);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void putVector(std::vector<uint8_t>& out, Vec3 v)
{
    putFloat(out, v.x);
    putFloat(out, v.y);
    putFloat(out, v.z);
}

}  // namespace

std::vector<uint8_t> stlFile(const ExportModel& model, UpAxis up)
{
    uint32_t count = 0;
    for (const ExportFigure& f : model.figures)
        count += static_cast<uint32_t>(f.mesh.triangles.size());
    // An 80-byte header that must not start with "solid" (the text form's first word).
    std::vector<uint8_t> out(80, 0);
    const std::string header =
        "kestrix " + model.modelName + ", " + upAxisName(up) + " up, model units";
    // Cut at 80 bytes, so a long model name cannot write past the header; a short one leaves zeros
    // behind it.
    std::memcpy(out.data(), header.data(), std::min<size_t>(header.size(), 80));
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(count >> (8 * i)));
    for (const ExportFigure& f : model.figures) {
        const FigureMesh& mesh = f.mesh;
        for (size_t t = 0; t < mesh.triangles.size(); ++t) {
            // faceNormals runs parallel to triangles, so t indexes both.
            putVector(out, fileFromModel(mesh.faceNormals[t], up));
            for (int32_t corner : mesh.triangles[t])
                putVector(out, fileFromModel(toVec3(mesh.points[static_cast<size_t>(corner)]), up));
            out.push_back(0);  // attribute byte count
            out.push_back(0);
        }
    }
    return out;
}

}  // namespace kestrix
