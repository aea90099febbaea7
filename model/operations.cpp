// Placeholder bodies: the modelling operations are being written; each one here is replaced
// by its real implementation in the file of its concept.
#include "model/operations.h"

namespace kestrix {

void buildOpenSpline() {}
void buildClosedSpline() {}
void sweepProfile() {}
void revolveProfile() {}
void buildSphere() {}
void buildCone() {}
void buildCylinder() {}
void buildTetrahedron() {}
void buildHexahedron() {}
void buildOctahedron() {}
void buildDodecahedron() {}
void buildIcosahedron() {}
void moveTargets() {}
void copyTargets() {}
void rotateTargets() {}
void scaleTargets() {}
void selectPoint(int, int) {}
void movePoint() {}
void storePolygon() {}
void removeRepeatedPoints(int16_t) {}

}  // namespace kestrix
