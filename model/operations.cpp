// Placeholder bodies: the modelling operations are being written; each one here is replaced
// by its real implementation in the file of its concept.
#include "model/operations.h"

namespace kestrix {

int16_t pointIndex = 0;

bool buildOpenSpline() { return false; }
bool buildClosedSpline() { return false; }
bool sweepProfile() { return false; }
bool revolveProfile() { return false; }
bool buildSphere() { return false; }
bool buildCone() { return false; }
bool buildCylinder() { return false; }
bool buildTetrahedron() { return false; }
bool buildHexahedron() { return false; }
bool buildOctahedron() { return false; }
bool buildDodecahedron() { return false; }
bool buildIcosahedron() { return false; }
bool moveTargets() { return false; }
bool copyTargets() { return false; }
bool rotateTargets() { return false; }
bool scaleTargets() { return false; }
void selectPoint(int, int) {}
bool movePoint() { return false; }
bool storePolygon() { return false; }
void removeRepeatedPoints(int16_t) {}

}  // namespace kestrix
