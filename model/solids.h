#pragma once

// The ready-made solids, from the state's anchorPoint to its cursorPoint, with its creation
// parameters, into the current or next free slot (with none free the input mode ends).
// Each stores the whole figure (kind, lastIndex, count, singleSelect, the success tune) or is
// refused before anything is written (a caution, false).

namespace kestrix {

struct ModelState;

bool buildSphere(ModelState& state);
bool buildCone(ModelState& state);
bool buildCylinder(ModelState& state);
bool buildTetrahedron(ModelState& state);
bool buildHexahedron(ModelState& state);
bool buildOctahedron(ModelState& state);
bool buildDodecahedron(ModelState& state);
bool buildIcosahedron(ModelState& state);

}  // namespace kestrix
