/*
 * Moves the scene's values between a Scene and the text values of a settings document. Tables pair
 * a key with a pointer to the member that holds its value, and reading and writing walk the same
 * tables, so the two agree on keys and fields; the lights are spelled out by hand in both and must
 * be kept in step. On the way in an integer is clamped to its range, and a missing key supplies
 * its default as text to the same conversion. On the way out values are written as they stand.
 */
#include "scenefile/scenesettings.h"

#include "model/decimal.h"
#include "model/figurestore.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iterator>
#include <system_error>

namespace kestrix {

namespace {

// The viewpoint keys carry the number the figure loop ends with.
constexpr int kViewPointIndex = MAX_FIGURES;

// A signed 16-bit setting with the range the program keeps it in.
struct IntSetting {
    const char* key;
    int16_t CreationParams::*field;
    int16_t defaultValue;
    int minimum;
    int maximum;
};

// The columns are key, field, default, minimum and maximum: a stored SPLINE_DATA of 25 is read as
// 10, and one of 1 as 2. The keys must keep their spelling, since a changed key would no longer
// find the value in an existing file. The order of the rows is the order in which they are
// written.
const IntSetting kCreationSettings[] = {
    {"SPLINE_DATA", &CreationParams::splineData, 10, 2, 10},
    {"POLYGON_DATA", &CreationParams::polygonData, 6, 3, 32},
    {"SWEEP_DATA", &CreationParams::sweepData, 1, 1, 50},
    {"REVOLE_DATA", &CreationParams::revoleData, 6, 2, 32},
    {"REVOLE_ANGLE", &CreationParams::revoleAngle, 180, 10, 360},
    {"PSWEEP_DATA", &CreationParams::psweepData, 1, INT16_MIN, INT16_MAX},
    {"CONE_DATA", &CreationParams::coneData, 32, 3, 32},
    {"CONE_RATIO", &CreationParams::coneRatio, 300, 100, 300},
    {"CYLINDER_DATA", &CreationParams::cylinderData, 32, 3, 32},
    {"CYLINDER_RATIO", &CreationParams::cylinderRatio, 300, 100, 600},
};
constexpr const char* kAmbientKey = "AMBIENT_DATA";
constexpr int16_t kAmbientDefault = 80;

struct MaterialSetting {
    const char* key;
    int16_t Material::*field;
    int maximum;  // from 0
};

const MaterialSetting kMaterialSettings[] = {
    {"MIRROR_DATA", &Material::mirror, 255},    {"TRANS_DATA", &Material::trans, 255},
    {"REFRACT_DATA", &Material::refract, 255},  {"DIFFUSE_DATA", &Material::diffuse, 255},
    {"SPCULAR_DATA", &Material::specular, 255}, {"HAILIGHT_DATA", &Material::hilight, 255},
    {"SMOOTHLY_DATA", &Material::smoothly, 1},  {"COLOR_R", &Material::colorR, 255},
    {"COLOR_G", &Material::colorG, 255},        {"COLOR_B", &Material::colorB, 255},
};

struct ViewPointSetting {
    const char* key;
    double StoredDoubles::*field;
    bool eye;  // else lookAt
};

const ViewPointSetting kViewPointSettings[] = {
    {"VIEW_X", &StoredDoubles::x, true},  {"VIEW_Z", &StoredDoubles::z, true},
    {"VIEW_Y", &StoredDoubles::y, true},  {"LAND_X", &StoredDoubles::x, false},
    {"LAND_Z", &StoredDoubles::z, false}, {"LAND_Y", &StoredDoubles::y, false},
};

// Puts the number straight behind the key: COLOR_R and 3 give COLOR_R3.
std::string indexed(const char* key, int index)
{
    return key + std::to_string(index);
}

}  // namespace

int16_t parseSettingInteger(const std::string& text, int minimum, int maximum)
{
    return leadingInteger(text, minimum, maximum);
}

// Takes the sign off first and converts the rest from its start, ignoring what follows the number:
// -2.5x gives -2.5.
double parseSettingDouble(const std::string& text, double fallback)
{
    bool negative = false;
    const size_t i = skipBlanksAndSign(text, negative);
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        return 0.0;  // a second sign: nothing convertible
    }
    // Digits or a decimal point must come first: "nan" and "inf" are not numbers here.
    if (i >= text.size() || !(std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'))
        return 0.0;
    double value = 0.0;
    const char* begin = text.data() + i;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::general);
    // A lone decimal point passes the test above but converts nothing, so it ends here.
    if (stop == begin) {
        return 0.0;
    }
    // 1e999 lands here, and so does -1e999: the fallback is returned without applying the sign.
    if (error == std::errc::result_out_of_range || !std::isfinite(value)) {
        return fallback;
    }
    return negative ? -value : value;
}

std::string formatSettingDouble(double value)
{
    // The longest finite value takes 317 characters: a sign, 309 digits, the point and six
    // decimals.
    char buffer[400];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (error != std::errc()) {
        return "0.000000";
    }
    // to_chars writes no closing NUL, so the string is built from its two ends.
    return std::string(buffer, end);
}

void readSceneSettings(const platform::ProfileDocument& file, Scene& scene)
{
    const auto text = [&](const std::string& key, const std::string& defaultText) {
        return file.get(SETTINGS_SECTION, key, defaultText, SETTINGS_VALUE_BUFFER);
    };
    // The default goes in as text and comes back through the same conversion and clamping as a
    // stored value.
    const auto integer = [&](const std::string& key, int defaultValue, int minimum, int maximum) {
        return parseSettingInteger(text(key, std::to_string(defaultValue)), minimum, maximum);
    };

    // The creation parameters and the ambient level.
    for (const IntSetting& s : kCreationSettings) {
        scene.creation.*s.field = integer(s.key, s.defaultValue, s.minimum, s.maximum);
    }
    scene.ambient = integer(kAmbientKey, kAmbientDefault, INT16_MIN, INT16_MAX);

    // The material of every figure slot.
    const Material defaults;
    for (int i = 0; i < MAX_FIGURES; ++i) {
        for (const MaterialSetting& s : kMaterialSettings) {
            // The defaults come from a Material as constructed. A COLOR_R of 300 is read as 255,
            // and a SMOOTHLY_DATA of 5 as 1.
            scene.materials[i].*s.field =
                integer(indexed(s.key, i), defaults.*s.field, 0, s.maximum);
        }
        scene.mapping[i].kind = 0;
    }

    // The viewpoint.
    const ViewPoint defaultView;
    for (const ViewPointSetting& s : kViewPointSettings) {
        StoredDoubles& target = s.eye ? scene.viewPoint.eye : scene.viewPoint.lookAt;
        // Serves twice: as text with six decimals when the key is missing, and as it is when the
        // stored number is too large.
        const double fallback = (s.eye ? defaultView.eye : defaultView.lookAt).*s.field;
        target.*s.field = parseSettingDouble(
            text(indexed(s.key, kViewPointIndex), formatSettingDouble(fallback)), fallback);
    }

    // The lights: light 0 has defaults of its own, the others 0.
    const Lights defaultLights;
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        Lights& l = scene.lights;
        const StoredTriple& p = defaultLights.position[i];
        const StoredTriple& t = defaultLights.target[i];
        l.position[i].x = integer(indexed("LIGHT_X", i), p.x, INT16_MIN, INT16_MAX);
        l.position[i].z = integer(indexed("LIGHT_Z", i), p.z, INT16_MIN, INT16_MAX);
        l.position[i].y = integer(indexed("LIGHT_Y", i), p.y, INT16_MIN, INT16_MAX);
        l.target[i].x = integer(indexed("DIRECTION_X", i), t.x, INT16_MIN, INT16_MAX);
        l.target[i].z = integer(indexed("DIRECTION_Z", i), t.z, INT16_MIN, INT16_MAX);
        l.target[i].y = integer(indexed("DIRECTION_Y", i), t.y, INT16_MIN, INT16_MAX);
        // Unlike the coordinates above, these two have narrow ranges: the level stays within 0 to
        // 255, and the switch is 0 or 1.
        l.intensity[i] = integer(indexed("LIGHT_NO", i), defaultLights.intensity[i], 0, 255);
        l.on[i] = integer(indexed("LIGHT_SELECTER", i), defaultLights.on[i], 0, 1);
    }

    // Nothing of the background or the picture mapping outlives a run.
    scene.background[0] = scene.background[1] = scene.background[2] = 0;
    // Kind 0 marks an entry as unused; its picture names and placement are left as they were.
    for (MappingEntry& m : scene.mapping) {
        m.figure = 0;
        m.face = 0;
        m.kind = 0;
        m.faceVertexCount = 0;
        std::fill(std::begin(m.faceVertices), std::end(m.faceVertices), int16_t{0});
    }
}

void writeSceneSettings(platform::ProfileDocument& file, const Scene& scene)
{
    const auto put = [&](const std::string& key, int value) {
        file.set(SETTINGS_SECTION, key, std::to_string(value));
    };

    for (const IntSetting& s : kCreationSettings) {
        // Written without a range check; a value outside its range is clamped when it is next
        // read.
        put(s.key, scene.creation.*s.field);
    }
    put(kAmbientKey, scene.ambient);
    for (int i = 0; i < MAX_FIGURES; ++i) {
        for (const MaterialSetting& s : kMaterialSettings) {
            put(indexed(s.key, i), scene.materials[i].*s.field);
        }
    }
    for (const ViewPointSetting& s : kViewPointSettings) {
        const StoredDoubles& source = s.eye ? scene.viewPoint.eye : scene.viewPoint.lookAt;
        // Six decimals are kept, so 0.1234567 comes back as 0.123457.
        file.set(SETTINGS_SECTION, indexed(s.key, kViewPointIndex),
                 formatSettingDouble(source.*s.field));
    }
    // The eight keys of a light are set together before those of the next.
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        const Lights& l = scene.lights;
        put(indexed("LIGHT_X", i), l.position[i].x);
        put(indexed("LIGHT_Z", i), l.position[i].z);
        put(indexed("LIGHT_Y", i), l.position[i].y);
        put(indexed("DIRECTION_X", i), l.target[i].x);
        put(indexed("DIRECTION_Z", i), l.target[i].z);
        put(indexed("DIRECTION_Y", i), l.target[i].y);
        put(indexed("LIGHT_NO", i), l.intensity[i]);
        put(indexed("LIGHT_SELECTER", i), l.on[i]);
    }
}

}  // namespace kestrix
