/*
 * Colours one pixel at a time: a primary ray finds the nearest triangle, then each lamp that is on
 * shades that hit through a shadow search, the lighting formula and a picture or plain colour, and
 * mirror and refraction rays recurse from it. The render inputs have to be prepared first, because
 * a tracer keeps just a reference to them. Methods hand results on through members: a search fills
 * one shared hit record, whose values are copied to a level's slots before the next search
 * overwrites them. Those slots work as a stack, where a ray cast from level d writes slot d + 1
 * and blending folds its colour back into d.
 */
#include "raytrace/tracer.h"

#include "raytrace/bmp.h"

#include "raytrace/sidebyside.h"
#include "raytrace/smooth.h"
#include "raytrace/texture.h"
#include "resources/texts.h"

#include <algorithm>
#include <cmath>

namespace kestrix {

// The pool made here lives for this one call; a caller that already has a pool avoids starting
// threads again by using the other overload.
int16_t prepareRender(const FigureStore& figures, const Scene& parameters, const CameraView& view,
                      int width, int height, int referenceWidth, int referenceHeight,
                      RenderInputs& inputs, std::string* error, int threads)
{
    WorkerPool pool(threads);
    return prepareRender(figures, parameters, view, width, height, referenceWidth, referenceHeight,
                         inputs, error, pool);
}

int16_t prepareRender(const FigureStore& figures, const Scene& parameters, const CameraView& view,
                      int width, int height, int referenceWidth, int referenceHeight,
                      RenderInputs& inputs, std::string* error, WorkerPool& pool)
{
    // The store and the scene are kept by address, so both must outlive the inputs and any tracer
    // that uses them. The camera is copied.
    inputs.figures = &figures;
    inputs.scene = &parameters;
    inputs.camera = view;
    inputs.width = width;
    inputs.height = height;
    inputs.referenceWidth = referenceWidth;
    inputs.referenceHeight = referenceHeight;
    // The inputs may be used for a second render. Figures that are hidden or no longer smooth are
    // not written below, so their old polygons have to be dropped here.
    inputs.rendered.clear();
    for (PolygonList& polygons : inputs.polygons) {
        polygons = PolygonList{};
    }
    if (BuildTriangleList(figures, inputs.triangles, error, pool) != 0) {
        return -1;
    }
    for (int f = 0; f < MAX_FIGURES; ++f) {
        if (isRendered(figures, f)) {
            inputs.rendered.push_back(static_cast<int16_t>(f));
        }
    }
    // The list of rendered figures is complete before this step and is only read in it, and each
    // call writes just the slots of its own figure, so calls can overlap without a lock.
    sideBySide(pool, inputs.rendered.size(), [&](size_t k) {
        const int16_t f = inputs.rendered[k];
        const FigureCentre m = ComputeFigureCentre(figures.figures[f]);
        inputs.centres[f] = {m.x, m.y, m.z};
        // IntersectTriangle makes the same test before it reads these polygons, so the two
        // conditions have to change together.
        if (parameters.materials[f].smoothly == 1) {
            inputs.polygons[f] = figurePolygons(figures.figures[f]);
        }
    });
    return 0;
}

Tracer::Tracer(const RenderInputs& inputs, TracerCallbacks& callbacks)
    : inputs_(inputs), callbacks_(callbacks)
{
}

// Turning mappings back on means a missing picture is asked about again, and dropping the
// conversions makes changed files be read anew. The zero in currentIndex is no usable refraction
// index; ShadePixel sets it to 1 before secondary rays start.
void Tracer::reset()
{
    hit = HitRecord{};
    convertedPictures_.clear();
    unreadablePictures_.clear();
    level = 0;
    for (int d = 0; d < MAX_LEVELS; ++d) {
        levelFigure[d] = 0;
        levelTriangle[d] = TriangleRef{};
        levelFace[d] = 0;
        levelOrigin[d] = levelDirection[d] = levelNormal[d] = levelPoint[d] = Vec3{};
        levelColour[d][0] = levelColour[d][1] = levelColour[d][2] = 0;
        levelWeight[d] = 0.0;
    }
    currentIndex = 0.0;
    pixelColour[0] = pixelColour[1] = pixelColour[2] = 0;
    lightFactor = specularTerm = 0.0;
    currentLight = shadowCode = 0;
    std::fill(std::begin(mappingOff), std::end(mappingOff), int16_t{0});
    texel[0] = texel[1] = texel[2] = 0;
    mappingConsulted = false;
}

// Builds the vector from the eye to a point on the plane through lookAt and normalises it. With
// width 800, both ratios 1 and a distance of 100, the scale is 5 pixels a unit, so x = 500 lies
// (500 - 400) / 5 = 20 units to the right of lookAt. The eye must differ from lookAt, or the
// distance divides by zero.
Vec3 Tracer::PrimaryRay(double x, double y) const
{
    const CameraView& c = inputs_.camera;
    const double dist = length(c.eye - c.lookAt);
    const Vec3 back = (c.eye - c.lookAt) / dist;
    // The isotropic scale of the picture plane in the picture, as the wire frame uses.
    const double w = inputs_.width;
    const double h = inputs_.height;
    // The smaller ratio keeps the whole reference area in view without distortion: at 1600 x 600
    // against 800 x 600 the ratios are 2 and 1, so 1 is used and the extra width shows more of the
    // scene.
    const double ratio = std::min(w / inputs_.referenceWidth, h / inputs_.referenceHeight);
    const double scale = 0.05 * dist * ratio;
    const double sx = (x - 0.5 * w) / scale;
    const double sy = (y - 0.5 * h) / scale;
    // Pixel rows grow downwards, so the up vector is subtracted.
    return normalise(sx * c.cameraRight - sy * c.cameraUp - dist * back);
}

namespace {

// Calls test(figure, index, triangle) for every triangle of the rendered figures in walk order
// but `from`; a true result ends the walk.
template <typename Test>
void walkTriangles(const RenderInputs& inputs, TriangleRef from, Test&& test)
{
    for (int16_t f : inputs.rendered) {
        const std::vector<Triangle>& triangles = inputs.triangles.figures[f].triangles;
        const int32_t count = static_cast<int32_t>(triangles.size());
        for (int32_t t = 0; t < count; ++t) {
            // Without this skip, rounding could make a ray hit the surface it starts on. A default
            // reference has figure -1, which matches no rendered figure, so nothing is skipped for
            // primary rays.
            if (f == from.figure && t == from.triangle) {
                continue;
            }
            if (test(f, t, triangles[static_cast<size_t>(t)])) {
                return;
            }
        }
    }
}

}  // namespace

// IntersectTriangle lowers nearestDistance with each hit it accepts, so the last accepted one is
// the nearest. Crossings at 50, 40 and 40 accept the first two and refuse the third. Hits at 30000
// or beyond are never accepted. After NO_HIT the point, normal and triangle in the record are
// still those of an earlier search.
int16_t Tracer::FindNearestHit(Vec3 origin, Vec3 target, Vec3 direction, RayKind kind,
                               TriangleRef from)
{
    hit.nearestDistance = 30000.0;
    int16_t best = NO_HIT;
    walkTriangles(inputs_, from, [&](int16_t f, int32_t t, const Triangle& triangle) {
        if (IntersectTriangle(origin, target, direction, triangle, kind, f, t)) {
            best = f;
            hit.hitFace = triangle.face;
            hit.hitTriangle = {f, t};
        }
        return false;
    });
    return best;
}

int16_t Tracer::ShadowTest(Vec3 point, Vec3 light, TriangleRef from)
{
    const Vec3 direction = (point - light) / length(point - light);
    hit.nearestDistance = 30000.0;
    int16_t last = NO_HIT;
    // Transparent blockers overwrite one another: if figures 2 and 5 are transparent and both lie
    // in the way, the result is 5 and figure 2 leaves no trace. An opaque figure 7 after them
    // turns the result into FULL_SHADOW.
    walkTriangles(inputs_, from, [&](int16_t f, int32_t t, const Triangle& triangle) {
        if (!IntersectTriangle(point, light, direction, triangle, RAY_SHADOW, f, t)) {
            return false;
        }
        // One opaque blocker decides; the rest of the list cannot change it.
        last = material(f).trans == 0 ? FULL_SHADOW : f;
        return last == FULL_SHADOW;
    });
    return last;
}

bool Tracer::IntersectTriangle(Vec3 origin, Vec3 target, Vec3 direction, const Triangle& triangle,
                               RayKind kind, int16_t figure, int32_t index)
{
    (void)index;
    Vec3 point;
    if (!crossesTriangle(triangle, origin, target, direction, kind, point)) {
        return false;
    }
    // A shadow ray needs just the fact of a crossing, so it leaves the point, normal and triangle
    // in the hit record alone.
    if (kind == RAY_SHADOW) {
        return true;
    }
    const double dist = length(origin - point);
    // The strict comparison makes the earlier of two equally distant hits win, and in this negated
    // form it also refuses a distance that is not a number.
    if (!(hit.nearestDistance > dist)) {
        return false;
    }
    // The normal is worked out after the distance test, so smoothing is not spent on triangles
    // that lie behind the best hit so far.
    Vec3 normal = faceNormal(triangle);
    if (material(figure).smoothly == 1) {
        normal = SmoothNormal(inputs_.polygons[figure], inputs_.centres[figure], triangle, normal,
                              point);
    }
    hit.hitNormal = normal;
    hit.hitPoint = point;
    hit.nearestDistance = dist;
    return true;
}

namespace {

// Keeps a divisor away from zero: 0.05 becomes 0.1, while 0.095 and the usual length 1 pass
// unchanged.
double floored(double value)
{
    return value < 0.09 ? 0.1 : value;
}

}  // namespace

// The normal is first turned to the side the ray comes from, so callers may pass it either way
// round. Direction (0.6, -0.8, 0) on normal (0, 1, 0) gives c = -0.8 and the result (0.6, 0.8, 0).
// The last comparison keeps the result on the normal's side of the surface.
Vec3 Tracer::ReflectDirection(Vec3 origin, Vec3 direction, Vec3 normal, Vec3 point) const
{
    if (distance(origin, point + normal) > distance(origin, point - normal)) {
        normal = -normal;
    }
    const double ld = floored(length(direction));
    const double ln = floored(length(normal));
    const double c = dot(direction, normal) / (ln * ld);
    Vec3 r = normalise(direction - (2.0 * c) * normal);
    if (distance(normal, r) > distance(normal, -r)) {
        r = -r;
    }
    return r;
}

Vec3 Tracer::RefractDirection(int16_t figure, Vec3 origin, Vec3 direction, Vec3 normal, Vec3 point)
{
    // The reflection fallback chooses its own side, so it gets the normal as it came in. The one
    // used below is turned away from the ray's origin, opposite to ReflectDirection.
    const Vec3 given = normal;
    if (distance(origin, point + normal) < distance(origin, point - normal)) {
        normal = -normal;
    }
    const double ld = floored(length(direction));
    const double ln = floored(length(normal));
    const double cosI = dot(direction, normal) / (ln * ld);
    // The material holds the index in hundredths, so 150 means 1.5. Meeting the index the ray is
    // already in counts as leaving, and the outside index 1 is used. The exact comparison of
    // doubles works because currentIndex was stored from this same product. It compares values,
    // not figures.
    double index = material(figure).refract * 0.01;
    if (index == currentIndex) {
        index = 1.0;
    }
    const double eta = currentIndex / index;
    const double root = eta * eta - 1.0 + cosI * cosI;
    if (root < 0.0) {
        // Total internal reflection.
        return ReflectDirection(origin, direction, given, point);
    }
    const double a = std::sqrt(1.0 - cosI * cosI) / eta;
    const double b = std::sqrt(root) / eta - a * cosI;
    Vec3 t = normalise(a * direction + b * normal);
    if (distance(normal, t) > distance(normal, -t)) {
        t = -t;
    }
    // The new index stays in force for the refraction rays that follow from deeper levels, which
    // is how the way out of a figure is recognised.
    currentIndex = index;
    return t;
}

int16_t Tracer::TraceSecondary()
{
    const int16_t d = level;
    // The last level casts no rays, because their results would go to slot d + 1, past the end of
    // the level arrays.
    if (d == MAX_LEVELS - 1) {
        return 0;
    }
    // The mirror ray is folded in first and the refraction ray then blends over that result, so
    // swapping the two changes the colour of a figure that has both.
    if (material(levelFigure[d]).mirror != 0) {
        const Vec3 reflected =
            ReflectDirection(levelOrigin[d], levelDirection[d], levelNormal[d], levelPoint[d]);
        const int16_t r = CastSecondaryRay(1, reflected);
        if (r == ABORT_PIXEL) {
            return 1;
        }
        if (r != NO_HIT) {
            // The recursion works on the hit at level, so level moves down for the call and is put
            // back before BlendLevel, which reads it too.
            level = static_cast<int16_t>(d + 1);
            TraceSecondary();
            level = d;
        }
        // A ray that hit nothing is blended as well, because CastSecondaryRay has then stored the
        // background as its colour.
        BlendLevel();
    }
    // Deeper calls write from slot d + 1 upwards, so the hit in slot d is still intact after the
    // mirror branch.
    const int16_t f = levelFigure[d];
    if (material(f).trans == 0) {
        return 0;
    }
    const Vec3 refracted =
        RefractDirection(f, levelOrigin[d], levelDirection[d], levelNormal[d], levelPoint[d]);
    const int16_t r = CastSecondaryRay(0, refracted);
    if (r == ABORT_PIXEL) {
        return 1;
    }
    if (r != NO_HIT) {
        level = static_cast<int16_t>(d + 1);
        TraceSecondary();
        level = d;
    }
    BlendLevel();
    return 0;
}

int16_t Tracer::CastSecondaryRay(int16_t mode, Vec3 direction)
{
    const int d = level;
    const Vec3 point = levelPoint[d];
    const int16_t f = levelFigure[d];
    const Vec3 target = point + 200.0 * direction;
    const int16_t r = FindNearestHit(point, target, direction, RAY_SECONDARY, levelTriangle[d]);
    const Material& m = material(f);
    // The weight is set before the miss is handled, since the background needs one too. A mirror
    // value of 255 gives weight 1 and 51 gives about 0.2.
    levelWeight[d + 1] = (mode == 0 ? m.trans : m.mirror) * (1.0 / 255.0);
    if (r == NO_HIT) {
        for (int c = 0; c < 3; ++c) {
            levelColour[d + 1][c] = inputs_.scene->background[c];
        }
        return NO_HIT;
    }
    // After a miss these slots keep old values, so they may be read only when a figure is
    // returned. They are filled before shading, which takes the new hit from them.
    levelFigure[d + 1] = r;
    levelTriangle[d + 1] = hit.hitTriangle;
    levelFace[d + 1] = hit.hitFace;
    levelOrigin[d + 1] = point;
    levelDirection[d + 1] = direction;
    levelNormal[d + 1] = hit.hitNormal;
    levelPoint[d + 1] = hit.hitPoint;
    return ShadeSecondaryHit(r) ? ABORT_PIXEL : r;
}

// Runs while level still names the parent hit, hence the d + 1 throughout. Light comes from
// currentLight alone, the lamp whose pass in ShadePixel is under way.
bool Tracer::ShadeSecondaryHit(int16_t figure)
{
    const int d = level;
    const Vec3 point = levelPoint[d + 1];
    const Vec3 normal = levelNormal[d + 1];
    const int16_t code = ShadowTest(point, lightPosition(currentLight), levelTriangle[d + 1]);
    LightFactor(figure, code, 1, normal, point, levelOrigin[d]);
    double colour[3] = {0.0, 0.0, 0.0};
    const Surface s = SurfaceColour(figure, point, levelFace[d + 1], normal, 10, 10, colour);
    if (s == Surface::Stop) {
        return true;
    }
    const Material& m = material(figure);
    // Plain and Unsettled both end in the material colour raised to at least 10, so a black
    // surface still responds to light.
    if (s != Surface::Settled) {
        colour[0] = std::max<int>(m.colorR, 10);
        colour[1] = std::max<int>(m.colorG, 10);
        colour[2] = std::max<int>(m.colorB, 10);
    }
    for (double& c : colour) {
        c = c * lightFactor;
    }
    // Here the code is a transparent blocker's figure index. Its trans value sets how much of the
    // lit colour passes: at t = 0.75, a tint of 100 and a colour of 60 give 25 + 45 = 70. The tint
    // is added after lighting and is not dimmed by it.
    if (code >= 0 && code < MAX_FIGURES) {
        const Material& b = material(code);
        const double t = b.trans / 255.0;
        const int tint[3] = {std::max<int>(b.colorR, 10), std::max<int>(b.colorG, 10),
                             std::max<int>(b.colorB, 10)};
        for (int c = 0; c < 3; ++c) {
            colour[c] = (1.0 - t) * tint[c] + t * colour[c];
        }
    }
    for (int c = 0; c < 3; ++c) {
        levelColour[d + 1][c] = truncToInt16(colour[c]);
    }
    return false;
}

// With weight 0.25, colours 100 and 200 blend to 75 + 50 = 125. Weight 1 replaces the upper colour
// entirely. Slot level + 1 must have its colour and weight set by CastSecondaryRay first.
void Tracer::BlendLevel()
{
    const int d = level;
    const double w = levelWeight[d + 1];
    for (int c = 0; c < 3; ++c) {
        levelColour[d][c] = truncToInt16((1.0 - w) * levelColour[d][c] + w * levelColour[d + 1][c]);
    }
}

namespace {

// True when a is nearer p than b is, as comparing distance(p, a) with distance(p, b) says:
// the squares decide unless they are within a hair of each other.
bool nearerThan(Vec3 p, Vec3 a, Vec3 b)
{
    const Vec3 da = p - a;
    const Vec3 db = p - b;
    const double sa = dot(da, da);
    const double sb = dot(db, db);
    if (sa < sb * (1.0 - 1e-12)) {
        return true;
    }
    // What falls through is a near tie, where rounding in the squares could give another answer
    // than the roots.
    if (sa > sb * (1.0 + 1e-12)) {
        return false;
    }
    return std::sqrt(sa) < std::sqrt(sb);
}

}  // namespace

int16_t Tracer::LightFactor(int16_t figure, int16_t code, int16_t mode, Vec3 normal, Vec3 point,
                            Vec3 eye)
{
    const Vec3 light = lightPosition(currentLight);
    Vec3 n = normal;
    // A secondary hit on a FIGURE_SURFACE figure turns its normal away from the figure's centre;
    // all other hits turn it towards the eye. Callers can therefore pass a normal of either sign.
    if (mode == 1 && inputs_.figures->figures[figure].kind == FIGURE_SURFACE) {
        if (nearerThan(inputs_.centres[figure], point + normal, point - normal)) {
            n = -normal;
        }
    } else if (nearerThan(eye, point - normal, point + normal)) {
        n = -normal;
    }
    const Vec3 lv = light - point;
    double diffuse = dot(lv, n) / (length(n) * length(lv));
    // A lamp behind the surface gives a negative cosine, which must not darken the ambient part.
    diffuse = diffuse > 0.0 ? diffuse : 0.0;

    const Vec3 v = (eye - point) / length(eye - point);
    const Vec3 l = lv / length(lv);
    const Vec3 halfway = v + l;
    double s = dot(halfway, n) / length(halfway);
    const Material& m = material(figure);
    // Each pass squares the term, so hilight is the power of two in the exponent: 3 gives the
    // eighth power, which takes 0.9 down to about 0.43. Larger values make smaller, sharper
    // highlights.
    for (int k = 0; k < m.hilight; ++k) {
        s = s * s;
    }
    s = s > 0.0 ? s : 0.0;
    specularTerm = s * m.specular / 255.0;

    const double ambient = inputs_.scene->ambient / 255.0;
    const double kd = m.diffuse / 255.0;
    const double intensity = inputs_.scene->lights.intensity[currentLight] / 255.0;
    // Full shadow leaves the ambient share, unscaled by the lamp's intensity. A transparent
    // blocker does not reduce the factor here; the callers mix its tint in afterwards. Otherwise,
    // with kd 1, diffuse 0.5, no highlight, ambient 0.2 and intensity 1 the factor is 0.7, and it
    // can rise above 1.
    if (code == FULL_SHADOW) {
        lightFactor = ambient;
    } else {
        lightFactor = (kd * diffuse + specularTerm + ambient) * intensity;
    }
    return code;
}

// Stores table indices in rising order, because SurfaceColour takes the first entry that applies.
// The condition has to match the one by which SurfaceColour passes over an entry, or the two walks
// would give different colours. A changed mapping table needs a new build.
void MappingEntries::build(const Scene& parameters)
{
    for (std::vector<int16_t>& entries : of) {
        entries.clear();
    }
    for (int k = 0; k < MAPPING_COUNT; ++k) {
        const MappingEntry& e = parameters.mapping[k];
        if (e.kind != 0 && e.figure >= 0 && e.figure < MAX_FIGURES) {
            of[e.figure].push_back(static_cast<int16_t>(k));
        }
    }
}

namespace {

// Every entry of the mapping table in order.
struct WholeTable {
    // Holds 0, 1, 2 and so on, so that SurfaceColour can run one loop over either this list or a
    // figure's own.
    int16_t entries[MAPPING_COUNT];
    WholeTable()
    {
        for (int k = 0; k < MAPPING_COUNT; ++k) {
            entries[k] = static_cast<int16_t>(k);
        }
    }
};
const WholeTable wholeTable;

}  // namespace

// The first entry that applies settles the colour and later ones are not looked at. Entries that
// do not concern this hit are counted, and the plain colour is used when that count reaches the
// full table. An entry passed over because mappings are off or its kind is neither 1 nor 2 stays
// uncounted, which leads to Unsettled.
Tracer::Surface Tracer::SurfaceColour(int16_t figure, Vec3 point, int16_t face, Vec3 normal,
                                      int floorPartial, int floorWhole, double colour[3])
{
    // The entries walked; an entry left out names another figure or has no kind, and counts.
    const int16_t* entries = wholeTable.entries;
    int walked = MAPPING_COUNT;
    if (mappingEntries_ != nullptr) {
        const std::vector<int16_t>& own = mappingEntries_->of[figure];
        entries = own.data();
        walked = static_cast<int>(own.size());
    }
    // Counting the omitted entries up front makes both walks end alike. If a figure has two
    // entries, the count starts at MAPPING_COUNT - 2, and two partial entries for other faces
    // bring it to the full number. A figure with no entries is Plain at once.
    int counted = MAPPING_COUNT - walked;
    for (int i = 0; i < walked; ++i) {
        const int k = entries[i];
        const MappingEntry& e = inputs_.scene->mapping[k];
        if (e.figure != figure || e.kind == 0) {
            ++counted;
            continue;
        }
        // Integer division sorts the kinds: 4 to 7 give 1, a mapping of one face, and 8 to 11 give
        // 2, a mapping of the whole figure.
        const int kind = e.kind / 4;
        // Has to be set before mappingOff is read, since the result depends on that switch
        // whichever way it stands.
        mappingConsulted = true;
        if (mappingOff[figure] == 1 || (kind != 1 && kind != 2)) {
            continue;
        }
        if (kind == 1 && e.face != face) {
            ++counted;
            continue;
        }
        const int floor = kind == 1 ? floorPartial : floorWhole;
        const int16_t r =
            kind == 1 ? PartialTexel(k, figure, point, normal) : WholeTexel(k, figure, point);
        if (r == 2) {
            return Surface::Stop;
        }
        // The floor lifts dark texels, so a texel value of 0 with a floor of 20 gives 20.
        for (int c = 0; c < 3; ++c) {
            colour[c] = std::max<int>(texel[c], floor);
        }
        return Surface::Settled;
    }
    if (counted == MAPPING_COUNT) {
        const Material& m = material(figure);
        colour[0] = std::max<int>(m.colorR, 10);
        colour[1] = std::max<int>(m.colorG, 10);
        colour[2] = std::max<int>(m.colorB, 10);
        return Surface::Plain;
    }
    return Surface::Unsettled;
}

int16_t Tracer::WholeTexel(int k, int16_t figure, Vec3 point)
{
    // The zero normal is a filler; the look-up reads the normal for partial mappings alone.
    return pictureLookUp(k, figure, point, Vec3{}, false);
}

int16_t Tracer::PartialTexel(int k, int16_t figure, Vec3 point, Vec3 normal)
{
    return pictureLookUp(k, figure, point, normal, true);
}

int16_t Tracer::pictureLookUp(int k, int16_t figure, Vec3 point, Vec3 normal, bool partial)
{
    // Returns with texel untouched. SurfaceColour has checked the switch already, so this matters
    // to direct callers of the texel methods.
    if (mappingOff[figure] == 1) {
        return 0;
    }
    const MappingEntry& e = inputs_.scene->mapping[k];
    const std::unique_ptr<PictureSource> source = openPicture(mappingPath(e));
    if (!source) {
        const bool stop = callbacks_.askYesNo(
            partial ? texts::kPartialTextureMissing : texts::kWholeTextureMissing,
            texts::kTextureMissingCaption);
        // Yes switches off mappings for the whole figure until reset, so its later hits raise no
        // further question. No is not remembered here, and the next look-up that finds the picture
        // missing asks again.
        if (stop) {
            mappingOff[figure] = 1;
            return 2;
        }
        // No: the figure's own colour for this look-up.
        const Material& m = material(figure);
        texel[0] = m.colorR;
        texel[1] = m.colorG;
        texel[2] = m.colorB;
        return 0;
    }
    const PictureHeader header = readPictureHeader(*source);
    const TexelPosition position =
        partial ? partialMappingPosition(e, inputs_.figures->figures[figure], normal, point, header)
                : wholeMappingPosition(e, inputs_.centres[figure], point, header);
    bool outside = false;
    ReadTexel(*source, header, position, partial, texel, &outside);
    // The look-up still counts as a success here, and the caller goes on with what texel holds.
    if (outside) {
        callbacks_.beep();
    }
    return 0;
}

std::unique_ptr<PictureSource> Tracer::openPicture(const std::string& path)
{
    std::unique_ptr<FilePictureSource> file = FilePictureSource::open(callbacks_.resolvePath(path));
    if (!file) {
        return nullptr;
    }
    // A file shorter than the buffer fills just its first bytes; the true count goes along to the
    // check so that the zeros after it are not taken for file content.
    uint8_t header[54] = {};
    const int64_t available = std::min<int64_t>(file->size(), 54);
    if (available > 0) {
        file->read(0, header, static_cast<int>(available));
    }
    if (readAsItIs(header, static_cast<size_t>(available))) {
        return file;
    }
    // A picture of another kind maps as its 8-bit conversion, made once per render.
    auto& held = convertedPictures_[path];
    // The entry is null just until the first attempt. A failed conversion leaves an empty but
    // non-null buffer, so a bad file is not converted again. The key is the path as given, not the
    // resolved one.
    if (!held) {
        std::vector<uint8_t> bytes(static_cast<size_t>(file->size()));
        if (!bytes.empty() && !file->read(0, bytes.data(), static_cast<int>(bytes.size()))) {
            bytes.clear();
        }
        MappingPicture picture = mappingPictureOf(std::move(bytes));
        held = std::make_shared<const std::vector<uint8_t>>(std::move(picture.bytes));
        if (!picture.ok) {
            held = std::make_shared<const std::vector<uint8_t>>();
            unreadablePictures_.insert(path);
        }
    }
    // An unreadable picture is reported like a missing file, so pictureLookUp puts the same
    // question for both.
    if (unreadablePictures_.count(path) != 0) {
        return nullptr;
    }
    return std::make_unique<HeldPictureSource>(held);
}

int16_t Tracer::ShadePixel(double x, double y)
{
    const CameraView& view = inputs_.camera;
    level = 0;
    const Vec3 direction = PrimaryRay(x, y);
    int16_t f = FindNearestHit(view.eye, view.lookAt, direction, RAY_PRIMARY, TriangleRef{});
    // The pixel keeps the background the caller put into pixelColour.
    if (f == NO_HIT) {
        return 0;
    }
    const Material& own = material(f);
    levelFigure[0] = f;
    // If no lamp is on, this unlit material colour is the final pixel.
    pixelColour[0] = own.colorR;
    pixelColour[1] = own.colorG;
    pixelColour[2] = own.colorB;
    for (int c = 0; c < 3; ++c) {
        levelColour[0][c] = pixelColour[c];
    }
    // The hit is copied to slot 0 because the searches for shadows and secondary rays reuse the
    // same record. Each lamp's pass below reads the slot again.
    levelOrigin[0] = view.eye;
    levelDirection[0] = direction;
    levelNormal[0] = hit.hitNormal;
    levelPoint[0] = hit.hitPoint;
    levelTriangle[0] = hit.hitTriangle;
    levelFace[0] = hit.hitFace;

    const Lights& lights = inputs_.scene->lights;
    for (int16_t l = 0; l < LIGHT_COUNT; ++l) {
        if (lights.on[l] == 0) {
            continue;
        }
        // These starting values survive when SurfaceColour returns Unsettled; Settled and Plain
        // overwrite them.
        double colour[3] = {static_cast<double>(pixelColour[0]),
                            static_cast<double>(pixelColour[1]),
                            static_cast<double>(pixelColour[2])};
        // Has to be set before the calls below, since LightFactor and the shading of secondary
        // hits read the lamp from this member.
        currentLight = l;
        const Vec3 point = levelPoint[0];
        const Vec3 normal = levelNormal[0];
        shadowCode = ShadowTest(point, lightPosition(l), levelTriangle[0]);
        LightFactor(f, shadowCode, 0, normal, point, view.eye);
        // A partial mapping gets the higher floor of 20 here, while secondary hits use 10 for both
        // kinds.
        if (SurfaceColour(f, point, levelFace[0], normal, 20, 10, colour) == Surface::Stop) {
            return 1;
        }
        for (int c = 0; c < 3; ++c) {
            levelColour[0][c] = truncToInt16(lightFactor * colour[c]);
        }
        if (shadowCode >= 0 && shadowCode < MAX_FIGURES) {
            const Material& b = material(shadowCode);
            const double t = b.trans * (1.0 / 255.0);
            const int tint[3] = {b.colorR, b.colorG, b.colorB};
            for (int c = 0; c < 3; ++c) {
                levelColour[0][c] = truncToInt16((1.0 - t) * tint[c] + t * colour[c]);
            }
        }
        // Refraction in the previous lamp's pass may have left another index behind, and each pass
        // starts outside the figures with 1.
        currentIndex = 1.0;
        if (TraceSecondary() == 1) {
            return 1;
        }
        f = levelFigure[0];
        for (int c = 0; c < 3; ++c) {
            pixelColour[c] = levelColour[0][c];
        }
    }
    return 0;
}

}  // namespace kestrix
