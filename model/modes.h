#pragma once

// The values of the three input-mode words of the model's state (model/modelstate.h), which
// the dispatcher sets and the views read. At most one of AppMode and EditMode is non-zero at a
// time.

#include <cstdint>

namespace kestrix {

// Values of AppMode: the kind of figure drawn and its stage (01 waits for the first point).
inline constexpr int16_t MODE_LINE_WAIT = 0x1001;
inline constexpr int16_t MODE_LINE_POINTS = 0x1002;
inline constexpr int16_t MODE_SPLINE_WAIT = 0x1101;
inline constexpr int16_t MODE_SPLINE_POINTS = 0x1102;
inline constexpr int16_t MODE_POLYGON_CENTRE = 0x1201;
inline constexpr int16_t MODE_POLYGON_CORNER = 0x1202;

// Values of EditMode: the high byte names the operation, the low byte its stage.
inline constexpr int16_t EDIT_SWEEP_WAIT = 0x1401;
inline constexpr int16_t EDIT_SWEEP_READY = 0x1402;
inline constexpr int16_t EDIT_REVOLVE = 0x0015;
inline constexpr int16_t EDIT_SLICE = 0x1601;
inline constexpr int16_t EDIT_MOVE_WAIT = 0x1701;
inline constexpr int16_t EDIT_MOVE_READY = 0x1702;
inline constexpr int16_t EDIT_MOVE_POINT = 0x1801;
inline constexpr int16_t EDIT_COPY_WAIT = 0x1901;
inline constexpr int16_t EDIT_COPY_READY = 0x1902;
inline constexpr int16_t EDIT_ROTATE_WAIT = 0x2001;
inline constexpr int16_t EDIT_ROTATE_READY = 0x2002;
inline constexpr int16_t EDIT_SCALE_WAIT = 0x2101;
inline constexpr int16_t EDIT_SCALE_READY = 0x2102;
inline constexpr int16_t EDIT_SPHERE_WAIT = 0x3501;
inline constexpr int16_t EDIT_SPHERE_READY = 0x3502;
inline constexpr int16_t EDIT_CONE_WAIT = 0x3601;
inline constexpr int16_t EDIT_CONE_READY = 0x3602;
inline constexpr int16_t EDIT_CYLINDER_WAIT = 0x3701;
inline constexpr int16_t EDIT_CYLINDER_READY = 0x3702;
inline constexpr int16_t EDIT_TETRAHEDRON_WAIT = 0x3801;
inline constexpr int16_t EDIT_TETRAHEDRON_READY = 0x3802;
inline constexpr int16_t EDIT_HEXAHEDRON_WAIT = 0x3901;
inline constexpr int16_t EDIT_HEXAHEDRON_READY = 0x3902;
inline constexpr int16_t EDIT_OCTAHEDRON_WAIT = 0x4001;
inline constexpr int16_t EDIT_OCTAHEDRON_READY = 0x4002;
inline constexpr int16_t EDIT_DODECAHEDRON_WAIT = 0x4101;
inline constexpr int16_t EDIT_DODECAHEDRON_READY = 0x4102;
inline constexpr int16_t EDIT_ICOSAHEDRON_WAIT = 0x4201;
inline constexpr int16_t EDIT_ICOSAHEDRON_READY = 0x4202;

// Values of PickMode.
inline constexpr int16_t PICK_SELECT_CREATE = 210;
inline constexpr int16_t PICK_SELECT_EDIT = 211;
inline constexpr int16_t PICK_MAPPING_FACE = 0x0136;
inline constexpr int16_t PICK_MAPPING_ORIGIN = 0x0137;
inline constexpr int16_t PICK_MAPPING_PLACE = 0x0138;
inline constexpr int16_t PICK_MAPPING_PLACED = 0x013A;
inline constexpr int16_t PICK_MAPPING_ORIGIN_PLACED = 0x013B;
inline constexpr int16_t PICK_LIGHT_WAIT = 0x2301;
inline constexpr int16_t PICK_LIGHT_DRAG = 0x2302;
inline constexpr int16_t PICK_LIGHT_DONE = 0x2303;
inline constexpr int16_t PICK_VIEWPOINT_WAIT = 0x2401;
inline constexpr int16_t PICK_VIEWPOINT_DRAG = 0x2402;
inline constexpr int16_t PICK_VIEWPOINT_DONE = 0x2403;

}  // namespace kestrix
