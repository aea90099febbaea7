#pragma once

// The ready-made solids, from anchorPoint to cursorPoint, into the current or next free slot.
// Each stores the whole figure (kind, lastIndex, count, singleSelect, the success tune) or is
// refused before anything is written (a caution, false).

namespace kestrix {

bool buildSphere();
bool buildCone();
bool buildCylinder();
bool buildTetrahedron();
bool buildHexahedron();
bool buildOctahedron();
bool buildDodecahedron();
bool buildIcosahedron();

}  // namespace kestrix
