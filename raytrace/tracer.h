#pragma once

// The ray tracer's reference path: primary rays, the nearest-hit and shadow searches,
// reflection and refraction up to nine levels, and the colouring of every hit. The read-only
// inputs of a render are built once (RenderInputs); all per-ray state lives in a Tracer, so
// several tracers can work on one render side by side.

#include "model/figurestore.h"
#include "model/scene.h"
#include "raytrace/camera.h"
#include "raytrace/intersect.h"
#include "raytrace/tessellate.h"
#include "raytrace/texture.h"
#include "raytrace/vec3.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kestrix {

class WorkerPool;

// What the tracer needs from the program while it works.
class TracerCallbacks {
public:
    virtual ~TracerCallbacks() = default;
    // A Yes/No question (a picture file is missing); true for Yes.
    virtual bool askYesNo(const std::string& text, const std::string& caption) = 0;
    // The default beep.
    virtual void beep() = 0;
    // The file to open for a picture path; the program looks names up case-insensitively.
    virtual std::string resolvePath(const std::string& path) { return path; }
};

// The read-only inputs of one render.
struct RenderInputs {
    const FigureStore* figures = nullptr;
    const Scene* scene = nullptr;
    CameraView camera;
    // The picture size W x H and the picture plane it shows.
    int width = 0;
    int height = 0;
    int referenceWidth = 0;
    int referenceHeight = 0;

    TriangleList triangles;
    // The rendered figures in index order.
    std::vector<int16_t> rendered;
    Vec3 centres[MAX_FIGURES];
    // The polygons of every rendered smooth-shaded figure.
    PolygonList polygons[MAX_FIGURES];
};

// Builds the inputs on up to `threads` threads: the triangle list and the per-figure data.
// Returns 0, or -1 with the message in *error when the triangle data cannot be held.
int16_t prepareRender(const FigureStore& figures, const Scene& parameters, const CameraView& view,
                      int width, int height, int referenceWidth, int referenceHeight,
                      RenderInputs& inputs, std::string* error = nullptr, int threads = 1);
// The same on a pool the caller shares.
int16_t prepareRender(const FigureStore& figures, const Scene& parameters, const CameraView& view,
                      int width, int height, int referenceWidth, int referenceHeight,
                      RenderInputs& inputs, std::string* error, WorkerPool& pool);

// The mapping table's entries of every figure: those that name it and have a kind, in table
// order.
struct MappingEntries {
    std::vector<int16_t> of[MAX_FIGURES];

    void build(const Scene& parameters);
};

// A triangle of a figure; figure -1 names none.
struct TriangleRef {
    int16_t figure = -1;
    int32_t triangle = -1;
    bool operator==(const TriangleRef&) const = default;
};

struct HitRecord {
    double nearestDistance = 30000.0;
    Vec3 hitPoint;
    Vec3 hitNormal;
    int16_t hitFace = 0;
    // The triangle of the best hit of the last search.
    TriangleRef hitTriangle;
};

inline constexpr int MAX_LEVELS = 9;

class Tracer {
public:
    Tracer(const RenderInputs& inputs, TracerCallbacks& callbacks);
    virtual ~Tracer() = default;

    // Clears every piece of state, as at the start of a render.
    void reset();

    // The colour of pixel (x, y) into pixelColour (which the caller set to the background).
    // Returns 1 when a picture question asked to stop this pixel, else 0. A point between
    // pixels traces the ray through it.
    int16_t ShadePixel(double x, double y);

    // The unit direction from the eye through pixel (x, y) of the W x H picture.
    Vec3 PrimaryRay(double x, double y) const;

    // Says which ray of the picture the next ShadePixel traces: ray `ray` of pixel row `row`
    // with n x n rays a pixel (sample row j, column i of pixel px is j * W * n + px * n + i),
    // so that a tracer that finds primary hits a row at a time can look its hit up. The next
    // primary search takes it; a tracer that does not look hits up ignores it.
    void aimPrimary(int row, int ray, int samples) { aim_ = {row, ray, samples}; }

    // The nearest triangle the ray crosses, skipping `from` (the triangle the ray starts on);
    // the figure index or NO_HIT. Fills `hit`. Ties keep the earlier figure and triangle.
    virtual int16_t FindNearestHit(Vec3 origin, Vec3 target, Vec3 direction, RayKind kind,
                                   TriangleRef from);
    // NO_HIT when the light reaches the point, FULL_SHADOW when an opaque figure lies between,
    // else the last transparent figure of the blockers in walk order.
    virtual int16_t ShadowTest(Vec3 point, Vec3 light, TriangleRef from);

    // The triangle test of every search; for primary and secondary rays it keeps the hit
    // when it is the nearest so far.
    bool IntersectTriangle(Vec3 origin, Vec3 target, Vec3 direction, const Triangle& triangle,
                           RayKind kind, int16_t figure, int32_t index);

    Vec3 ReflectDirection(Vec3 origin, Vec3 direction, Vec3 normal, Vec3 point) const;
    // Updates currentIndex; a total internal reflection reflects and leaves it.
    Vec3 RefractDirection(int16_t figure, Vec3 origin, Vec3 direction, Vec3 normal, Vec3 point);

    // The mirror and refraction rays of the hit at `level`. Returns 1 to stop the pixel.
    int16_t TraceSecondary();
    // Casts one secondary ray from the hit at `level`; mode 1 reflection, 0 refraction.
    int16_t CastSecondaryRay(int16_t mode, Vec3 direction);
    // Folds the colour of level + 1 into the colour of level.
    void BlendLevel();

    // Lighting of a hit by currentLight: writes lightFactor and specularTerm. Mode 0 a
    // primary hit, 1 a secondary one; eye is where the hit is seen from.
    int16_t LightFactor(int16_t figure, int16_t code, int16_t mode, Vec3 normal, Vec3 point,
                        Vec3 eye);

    enum class Surface { Settled, Plain, Unsettled, Stop };
    // The colour of figure f at a hit from the mapping table or its plain colour, with floors
    // for partial and whole mappings. Plain: the plain colour raised to 10. Unsettled: colour
    // is left as it was. Stop: a picture question asked to stop.
    Surface SurfaceColour(int16_t figure, Vec3 point, int16_t face, Vec3 normal, int floorPartial,
                          int floorWhole, double colour[3]);
    // Texel look-ups: 0, or 2 when the user chose to stop; the texel lands in `texel`.
    int16_t WholeTexel(int k, int16_t figure, Vec3 point);
    int16_t PartialTexel(int k, int16_t figure, Vec3 point, Vec3 normal);

    // Per-ray and per-pixel state.
    HitRecord hit;
    int16_t level = 0;
    int16_t levelFigure[MAX_LEVELS] = {};
    TriangleRef levelTriangle[MAX_LEVELS];
    int16_t levelFace[MAX_LEVELS] = {};
    Vec3 levelOrigin[MAX_LEVELS];
    Vec3 levelDirection[MAX_LEVELS];
    Vec3 levelNormal[MAX_LEVELS];
    Vec3 levelPoint[MAX_LEVELS];
    int16_t levelColour[MAX_LEVELS][3] = {};
    double levelWeight[MAX_LEVELS] = {};
    double currentIndex = 1.0;
    int16_t pixelColour[3] = {};
    double lightFactor = 0.0;
    double specularTerm = 0.0;
    int16_t currentLight = 0;
    int16_t shadowCode = 0;
    int16_t mappingOff[MAX_FIGURES] = {};
    int16_t texel[3] = {};
    // Set whenever a colour depended on mappingOff (a mapping entry of the hit figure was
    // looked at); the caller clears it.
    bool mappingConsulted = false;

protected:
    struct Aim {
        int row = -1;
        int ray = 0;
        int samples = 0;
    };
    // The aim of the primary ray now searched, taken once.
    Aim takeAim()
    {
        const Aim aim = aim_;
        aim_.row = -1;
        return aim;
    }

    const RenderInputs& inputs_;
    TracerCallbacks& callbacks_;
    Aim aim_;
    // When set, the colour of a hit walks only its figure's own mapping entries; the others
    // would only be counted. Otherwise it walks the whole table.
    const MappingEntries* mappingEntries_ = nullptr;

    const Material& material(int f) const { return inputs_.scene->materials[f]; }
    Vec3 lightPosition(int l) const { return toVec3(inputs_.scene->lights.position[l]); }
    int16_t pictureLookUp(int k, int16_t figure, Vec3 point, Vec3 normal, bool partial);
    // The picture file of a mapping (path as the table names it, before the program's name
    // lookup), or null when it cannot be opened. The reference path opens the file afresh for
    // every texel.
    virtual std::unique_ptr<PictureSource> openPicture(const std::string& path);
    // The pictures of other kinds than the mapping's own form, as their 8-bit conversions, and
    // those that cannot be read, by path: worked out once per render.
    std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> convertedPictures_;
    std::set<std::string> unreadablePictures_;
    // Colours the new hit at level + 1; true when a picture question asked to stop.
    bool ShadeSecondaryHit(int16_t figure);
};

}  // namespace kestrix
