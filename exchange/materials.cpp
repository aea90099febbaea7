/*
 * Converts a figure's integer attributes into OBJ and glTF material values. Both conversions share
 * the scaling of attributes to 0 ... 1 and the highlight exponent, but only glTF's colours are
 * made linear.
 */
#include "exchange/materials.h"

#include <algorithm>
#include <cmath>

namespace kestrix {

namespace {

// Values outside 0 ... 255 are held at the ends: -5 gives 0 and 300 gives 1.
double share(int16_t value)
{
    return std::clamp(value / 255.0, 0.0, 1.0);
}

// The Blinn-Phong exponent of the highlight: the cosine squared HILIGHT times.
double exponentOf(const Material& m)
{
    // HILIGHT 3 squares the cosine three times, which is the exponent 8. HILIGHT 10 would give
    // 1024 and is cut to 1000.
    return std::min(std::pow(2.0, std::clamp<int>(m.hilight, 0, 16)), 1000.0);
}

// The sRGB decoding curve: a channel of 128 is 0.502 on the screen and about 0.216 linear.
double linear(double screen)
{
    return screen <= 0.04045 ? screen / 12.92 : std::pow((screen + 0.055) / 1.055, 2.4);
}

}  // namespace

ObjMaterial objMaterial(const Material& m, int ambient)
{
    ObjMaterial out;
    const std::array<double, 3> colour = {share(m.colorR), share(m.colorG), share(m.colorB)};
    for (size_t c = 0; c < 3; ++c) {
        out.diffuse[c] = colour[c] * share(m.diffuse);
        out.ambient[c] = colour[c] * share(static_cast<int16_t>(ambient));
        out.specular[c] = colour[c] * share(m.specular);
    }
    out.shininess = exponentOf(m);
    out.dissolve = 1.0 - share(m.trans);
    out.opticalDensity = std::clamp(m.refract / 100.0, 0.001, 10.0);
    // Transparency wins over a mirror, as a material has just one illumination model.
    out.illumination = m.trans > 0 ? 6 : m.mirror > 0 ? 3 : 2;
    return out;
}

PbrMaterial pbrMaterial(const Material& m)
{
    PbrMaterial out;
    // Alpha is a coverage, not a colour, so it is not made linear.
    out.baseColour = {linear(share(m.colorR)), linear(share(m.colorG)), linear(share(m.colorB)),
                      1.0 - share(m.trans)};
    out.metallic = share(m.mirror);
    // A sharper highlight is a smoother surface: the usual match of a Blinn-Phong exponent n
    // to a roughness, (2 / (n + 2)) ^ (1/4); no highlight at all is fully rough.
    out.roughness = m.specular <= 0 ? 1.0 : std::pow(2.0 / (exponentOf(m) + 2.0), 0.25);
    out.ior = std::max(m.refract / 100.0, 1.0);
    out.blend = m.trans > 0;
    return out;
}

// Prints the stored integers, without the clamping of the conversions.
std::string materialSummary(const Material& m)
{
    return "colour " + std::to_string(m.colorR) + " " + std::to_string(m.colorG) + " " +
           std::to_string(m.colorB) + ", diffuse " + std::to_string(m.diffuse) + ", specular " +
           std::to_string(m.specular) + ", highlight " + std::to_string(m.hilight) + ", mirror " +
           std::to_string(m.mirror) + ", transparency " + std::to_string(m.trans) +
           ", refraction " + std::to_string(m.refract) + (m.smoothly == 1 ? ", smooth" : "");
}

}  // namespace kestrix
