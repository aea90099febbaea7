#pragma once

// The scene parameters that outlive a run (the settings file reads and writes them) and that
// the dialogs, the views and the ray tracer share: the surface attributes of every figure
// slot, the ten lights, the viewpoint, the ambient level, the creation parameters, and the
// picture-mapping table.

#include "model/figurestore.h"

#include <cstdint>

namespace kestrix {

// Surface attributes of one figure slot (index as in the figure store).
struct Material {
    int16_t mirror = 0;
    int16_t trans = 0;
    int16_t refract = 100;
    int16_t diffuse = 255;
    int16_t specular = 255;
    int16_t hilight = 0;
    int16_t smoothly = 0;
    int16_t colorR = 125;
    int16_t colorG = 125;
    int16_t colorB = 125;
};

inline constexpr int LIGHT_COUNT = 10;

// A triple in storage order X, Z, Y.
struct StoredTriple {
    int16_t x = 0;
    int16_t z = 0;
    int16_t y = 0;
};

// The ten lights, each field one table indexed by light.
struct Lights {
    StoredTriple position[LIGHT_COUNT] = {{50, 110, -80}};
    StoredTriple target[LIGHT_COUNT] = {};
    int16_t intensity[LIGHT_COUNT] = {255};
    int16_t on[LIGHT_COUNT] = {1};
};

// Three doubles in storage order X, Z, Y.
struct StoredDoubles {
    double x = 0.0;
    double z = 0.0;
    double y = 0.0;
};

struct ViewPoint {
    StoredDoubles eye{-50.0, 60.0, -40.0};
    StoredDoubles lookAt{0.0, 0.0, 0.0};
};

struct CreationParams {
    int16_t splineData = 10;      // SPLINE_DATA
    int16_t polygonData = 6;      // POLYGON_DATA
    int16_t sweepData = 1;        // SWEEP_DATA
    int16_t revoleData = 6;       // REVOLE_DATA
    int16_t revoleAngle = 180;    // REVOLE_ANGLE
    int16_t psweepData = 1;       // PSWEEP_DATA
    int16_t coneData = 32;        // CONE_DATA
    int16_t coneRatio = 300;      // CONE_RATIO
    int16_t cylinderData = 32;    // CYLINDER_DATA
    int16_t cylinderRatio = 300;  // CYLINDER_RATIO
};

inline constexpr int MAPPING_COUNT = 100;
inline constexpr int MAPPING_DIRECTORY_SIZE = 81;
inline constexpr int MAPPING_FILE_NAME_SIZE = 15;
inline constexpr int MAPPING_FACE_VERTICES = 126;

// One entry of the picture-mapping table. kind / 4: 0 none, 1 partial (one face), 2 whole.
struct MappingEntry {
    int16_t figure = 0;
    int16_t face = 0;
    int16_t kind = 0;
    char directory[MAPPING_DIRECTORY_SIZE] = {};
    char fileName[MAPPING_FILE_NAME_SIZE] = {};
    // Whole mapping: the picked origin; partial: a unit direction in the face's plane.
    StoredDoubles placement;
    int16_t faceVertexCount = 0;
    int16_t faceVertices[MAPPING_FACE_VERTICES] = {};
};

struct Scene {
    Material materials[MAX_FIGURES];
    Lights lights;
    ViewPoint viewPoint;
    int16_t ambient = 80;
    int16_t background[3] = {0, 0, 0};
    CreationParams creation;
    MappingEntry mapping[MAPPING_COUNT];
};

}  // namespace kestrix
