#pragma once

// A figure's surface attributes as the materials of other programs: the colours, highlight,
// transparency, refraction and mirror of the shading model, turned into the values of an OBJ
// material library and of glTF's metallic-roughness model. Both are approximations: the
// renderer's highlight is the cosine of the half vector squared HILIGHT times, tinted with the
// figure's colour, and its mirror and refraction are traced.

#include "model/scene.h"

#include <array>
#include <string>

namespace kestrix {

// The values of an OBJ material (Kd, Ka, Ks 0 ... 1 per channel).
struct ObjMaterial {
    std::array<double, 3> diffuse{};
    std::array<double, 3> ambient{};
    std::array<double, 3> specular{};
    double shininess = 1.0;       // Ns: 2 to the power HILIGHT, at most 1000
    double dissolve = 1.0;        // d: 1 - TRANS / 255
    double opticalDensity = 1.0;  // Ni: REFRACT / 100
    // illum: 2 highlight, 3 reflection by ray tracing (a mirror), 6 refraction by ray tracing
    // (transparent).
    int illumination = 2;
};
ObjMaterial objMaterial(const Material& m, int ambient);

// glTF's factors; the colours linear, as glTF wants them.
struct PbrMaterial {
    std::array<double, 4> baseColour{};  // alpha 1 - TRANS / 255
    double metallic = 0.0;               // MIRROR / 255
    double roughness = 1.0;              // from the highlight's sharpness
    double ior = 1.0;                    // REFRACT / 100
    bool blend = false;                  // transparent
};
PbrMaterial pbrMaterial(const Material& m);

// The figure's attributes as the program names them, for a comment.
std::string materialSummary(const Material& m);

}  // namespace kestrix
