#pragma once

// The ready-made solids and the directions two clicks in one view can give them, for the tests
// of the generators and of the solids the program builds.

#include <cmath>
#include <ostream>

namespace kestrix::testing {

enum class Solid {
    Sphere,
    Cone,
    Cylinder,
    Tetrahedron,
    Hexahedron,
    Octahedron,
    Dodecahedron,
    Icosahedron
};

inline const char* nameOf(Solid solid)
{
    switch (solid) {
        case Solid::Sphere:
            return "Sphere";
        case Solid::Cone:
            return "Cone";
        case Solid::Cylinder:
            return "Cylinder";
        case Solid::Tetrahedron:
            return "Tetrahedron";
        case Solid::Hexahedron:
            return "Hexahedron";
        case Solid::Octahedron:
            return "Octahedron";
        case Solid::Dodecahedron:
            return "Dodecahedron";
        case Solid::Icosahedron:
            return "Icosahedron";
    }
    return "?";
}

inline void PrintTo(Solid solid, std::ostream* os)
{
    *os << nameOf(solid);
}

inline constexpr Solid kAllSolids[] = {Solid::Sphere,       Solid::Cone,       Solid::Cylinder,
                                       Solid::Tetrahedron,  Solid::Hexahedron, Solid::Octahedron,
                                       Solid::Dodecahedron, Solid::Icosahedron};

struct Direction {
    const char* name;
    int dx;
    int dy;
    int dz;
};

inline std::ostream& operator<<(std::ostream& os, const Direction& d)
{
    return os << d.name << " (" << d.dx << ", " << d.dy << ", " << d.dz << ")";
}

// In a view's plane at the given angle, radius 120.
inline Direction inPlane(const char* name, char plane, double degrees)
{
    const double a = degrees * 3.14159265358979323846 / 180.0;
    const int u = static_cast<int>(std::lround(120.0 * std::cos(a)));
    const int v = static_cast<int>(std::lround(120.0 * std::sin(a)));
    switch (plane) {
        case 'z':
            return {name, u, v, 0};  // top view: X, Y
        case 'y':
            return {name, u, 0, v};  // front view: X, Z
        default:
            return {name, 0, u, v};  // side view: Y, Z
    }
}

inline const Direction kDirections[] = {
    {"PlusX", 120, 0, 0},
    {"MinusX", -120, 0, 0},
    {"PlusY", 0, 120, 0},
    {"MinusY", 0, -120, 0},
    {"Up", 0, 0, 120},
    {"Down", 0, 0, -120},
    inPlane("Top30", 'z', 30),
    inPlane("Top135", 'z', 135),
    inPlane("Top200", 'z', 200),
    inPlane("Top315", 'z', 315),
    inPlane("Front30", 'y', 30),
    inPlane("Front135", 'y', 135),
    inPlane("Front200", 'y', 200),
    inPlane("Front315", 'y', 315),
    inPlane("Side30", 'x', 30),
    inPlane("Side135", 'x', 135),
    inPlane("Side200", 'x', 200),
    inPlane("Side315", 'x', 315),
    // Within a degree of an axis, where whole-degree tests of the plane angles decide.
    {"NearPlusXTowardY", 120, 1, 0},
    {"NearMinusXTowardY", -120, 1, 0},
    {"NearDownTowardMinusY", 0, -1, -120},
    {"NearlyUpTowardX", 1, 0, 120},
    {"NearlyUpTowardY", 0, 1, 120},
    {"NearlyUpTowardMinusX", -1, 0, 120},
};

}  // namespace kestrix::testing
