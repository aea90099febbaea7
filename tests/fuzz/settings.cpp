// Random text as the settings file, its scene read as the program reads it but from memory:
// every value stays within its range, the per-run values are cleared, and what is read is
// written and read back unchanged.
#include "model/scene.h"
#include "platform/profile.h"
#include "scenefile/scenesettings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace kestrix;

namespace {

// A failed check aborts instead of returning, because libFuzzer keeps an input as a finding when
// the process dies on it. Unlike assert, this also works in builds that define NDEBUG.
void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "settings fuzz check failed: %s\n", what);
        std::abort();
    }
}

// Both ends belong to the range.
bool within(int value, int lo, int hi)
{
    return value >= lo && value <= hi;
}

// Runs on the first reading, whatever the text was, so a value that was out of range in the text
// must have been corrected or dropped by the time it reaches the scene.
void checkRanges(const Scene& scene)
{
    const CreationParams& c = scene.creation;
    require(within(c.splineData, 2, 10) && within(c.polygonData, 3, 32) &&
                within(c.sweepData, 1, 50) && within(c.revoleData, 2, 32) &&
                within(c.revoleAngle, 10, 360) && within(c.coneData, 3, 32) &&
                within(c.coneRatio, 100, 300) && within(c.cylinderData, 3, 32) &&
                within(c.cylinderRatio, 100, 600),
            "creation parameters within their dialogs' ranges");
    for (const Material& m : scene.materials) {
        for (int v : {m.mirror, m.trans, m.refract, m.diffuse, m.specular, m.hilight, m.colorR,
                      m.colorG, m.colorB}) {
            require(within(v, 0, 255), "material value within 0 ... 255");
        }
        require(within(m.smoothly, 0, 1), "SMOOTHLY within 0 ... 1");
    }
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        require(within(scene.lights.intensity[i], 0, 255), "light intensity within 0 ... 255");
        require(within(scene.lights.on[i], 0, 1), "LIGHT_SELECTER within 0 ... 1");
    }
    const ViewPoint& v = scene.viewPoint;
    // The text can spell numbers too large for a double, so the coordinates have no range here but
    // must not be infinite or NaN.
    for (double d : {v.eye.x, v.eye.y, v.eye.z, v.lookAt.x, v.lookAt.y, v.lookAt.z}) {
        require(std::isfinite(d), "viewpoint finite");
    }
    require(scene.background[0] == 0 && scene.background[1] == 0 && scene.background[2] == 0,
            "background cleared");
    for (const MappingEntry& m : scene.mapping) {
        require(m.kind == 0 && m.figure == 0 && m.face == 0 && m.faceVertexCount == 0,
                "mapping table cleared");
    }
}

}  // namespace

// One run reads the text, checks the result, writes it to a new document, reads that back and
// compares the two readings. The random text itself is not compared, since out-of-range values in
// it need not survive the first reading.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The section header is supplied here, so the fuzzer's bytes start inside the section instead
    // of having to spell its name first.
    std::string text = "[Kestrix]\n";
    // The length is passed along, so a zero byte in the input does not cut the text short.
    text.append(reinterpret_cast<const char*>(data), size);
    // Kept between runs: a scene is large.
    static const Scene defaults;
    static Scene scene;
    // Without this reset, values from an earlier input would remain, and a failure could not be
    // reproduced from its input alone.
    scene = defaults;
    readSceneSettings(platform::ProfileDocument::parse(text), scene);
    checkRanges(scene);

    static Scene first;
    // A copy is needed because the second reading goes into the same static scene.
    first = scene;
    // Starts from an empty document, so only what writeSceneSettings stores can come back.
    platform::ProfileDocument written = platform::ProfileDocument::parse("");
    writeSceneSettings(written, scene);
    // Back to the defaults, so a value the writer left out shows as a difference instead of still
    // standing there from the first reading.
    scene = defaults;
    readSceneSettings(platform::ProfileDocument::parse(written.text()), scene);
    for (int i = 0; i < MAX_FIGURES; ++i) {
        const Material& a = first.materials[i];
        const Material& b = scene.materials[i];
        require(a.mirror == b.mirror && a.trans == b.trans && a.refract == b.refract &&
                    a.diffuse == b.diffuse && a.specular == b.specular && a.hilight == b.hilight &&
                    a.smoothly == b.smoothly && a.colorR == b.colorR && a.colorG == b.colorG &&
                    a.colorB == b.colorB,
                "a material reads back as written");
    }
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        const Lights& a = first.lights;
        const Lights& b = scene.lights;
        require(a.position[i].x == b.position[i].x && a.position[i].y == b.position[i].y &&
                    a.position[i].z == b.position[i].z && a.target[i].x == b.target[i].x &&
                    a.target[i].y == b.target[i].y && a.target[i].z == b.target[i].z &&
                    a.intensity[i] == b.intensity[i] && a.on[i] == b.on[i],
                "a light reads back as written");
    }
    // The viewpoint is compared as formatted text: digits that the format drops cannot return from
    // the file, so comparing the doubles themselves could fail on a correct round trip.
    const auto same = [](double a, double b) {
        return formatSettingDouble(a) == formatSettingDouble(b);
    };
    const ViewPoint& a = first.viewPoint;
    const ViewPoint& b = scene.viewPoint;
    require(same(a.eye.x, b.eye.x) && same(a.eye.y, b.eye.y) && same(a.eye.z, b.eye.z) &&
                same(a.lookAt.x, b.lookAt.x) && same(a.lookAt.y, b.lookAt.y) &&
                same(a.lookAt.z, b.lookAt.z),
            "the viewpoint reads back as written");
    const CreationParams& c1 = first.creation;
    const CreationParams& c2 = scene.creation;
    require(c1.splineData == c2.splineData && c1.polygonData == c2.polygonData &&
                c1.sweepData == c2.sweepData && c1.revoleData == c2.revoleData &&
                c1.revoleAngle == c2.revoleAngle && c1.psweepData == c2.psweepData &&
                c1.coneData == c2.coneData && c1.coneRatio == c2.coneRatio &&
                c1.cylinderData == c2.cylinderData && c1.cylinderRatio == c2.cylinderRatio &&
                first.ambient == scene.ambient,
            "the creation parameters read back as written");
    // A failure never gets this far, because require aborts.
    return 0;
}
