#include "shell/settings.h"

#include "model/decimal.h"
#include "model/modelstate.h"
#include "model/scene.h"
#include "platform/profile.h"
#include "resources/texts.h"
#include "ui/messages.h"
#include "ui/uistate.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kestrix {

namespace {

constexpr const char* kSection = "Kestrix";
constexpr const char* kFileName = "VELDRA.INI";
// Holds every value the program writes, even "%f" of the largest double, so each comes back
// as it was written.
constexpr int kValueBufferSize = 400;
// The viewpoint keys carry the number the figure loop ends with.
constexpr int kViewPointIndex = MAX_FIGURES;

constexpr const char* kRectKeys[VIEW_RECT_COUNT][4] = {
    {"Txmin", "Tymin", "Txmax", "Tymax"},
    {"Fxmin", "Fymin", "Fxmax", "Fymax"},
    {"Sxmin", "Symin", "Sxmax", "Symax"},
    {"Pxmin", "Pymin", "Pxmax", "Pymax"},
};

// A signed 16-bit setting with the range the program keeps it in.
struct IntSetting {
    const char* key;
    int16_t CreationParams::*field;
    int16_t defaultValue;
    int minimum;
    int maximum;
};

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

std::string indexed(const char* key, int index)
{
    return key + std::to_string(index);
}

int16_t clampTo16(double value)
{
    if (!(value >= INT16_MIN)) {
        return INT16_MIN;
    }
    if (value > INT16_MAX) {
        return INT16_MAX;
    }
    return static_cast<int16_t>(value);
}

// D and the screen kind of the rectangle conversions.
struct ScreenForm {
    bool pixels = true;  // H = 400 or 480: pixels, y from the bottom of the main window
    int width = 640;     // W
    int height = 480;    // H
    int divisor = 640;   // D
    int mainHeight = 0;  // M
};

ScreenForm screenForm()
{
    const ws::Size screen = ws::GetScreenSize();
    ScreenForm form;
    form.width = screen.width;
    form.height = screen.height;
    form.mainHeight = ws::GetMainWindowHeight();
    form.pixels = screen.height == 400 || screen.height == 480;
    if (screen.height == 600) {
        form.divisor = 800;
    } else if (screen.height == 768) {
        form.divisor = 1024;
    } else {
        // Any other height scales by the screen width, as 800 x 600 and 1024 x 768 do.
        form.divisor = screen.width > 0 ? screen.width : 640;
    }
    return form;
}

std::string homeConfigDirectory()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        return xdg;
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return std::string(home) + "/.config";
    }
    return ".config";
}

}  // namespace

ws::Window viewWindowOf(int record)
{
    static constexpr ws::Window kWindows[VIEW_RECT_COUNT] = {
        ws::Window::Top, ws::Window::Front, ws::Window::Side, ws::Window::Perspective};
    return (record >= 0 && record < VIEW_RECT_COUNT) ? kWindows[record] : ws::Window::None;
}

std::array<ws::Rect, VIEW_RECT_COUNT> defaultLayoutSlots(int screenHeight)
{
    if (screenHeight == 400) {
        return {{{0, 0, 480, 336}, {480, 0, 160, 112}, {480, 110, 160, 112}, {480, 222, 160, 112}}};
    }
    return {{{0, 0, 480, 414}, {480, 0, 160, 138}, {480, 138, 160, 138}, {480, 276, 160, 138}}};
}

std::array<ws::Rect, VIEW_RECT_COUNT> unifiedRectangles()
{
    return {{{0, 0, 320, 207}, {0, 207, 320, 207}, {320, 207, 320, 207}, {320, 0, 320, 207}}};
}

std::string settingsFilePath()
{
    return homeConfigDirectory() + "/kestrix/" + kFileName;
}

int16_t parseSettingInteger(const std::string& text, int minimum, int maximum)
{
    return leadingInteger(text, minimum, maximum);
}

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
    if (stop == begin) {
        return 0.0;
    }
    if (error == std::errc::result_out_of_range || !std::isfinite(value)) {
        return fallback;
    }
    return negative ? -value : value;
}

std::string formatSettingDouble(double value)
{
    char buffer[400];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (error != std::errc()) {
        return "0.000000";
    }
    return std::string(buffer, end);
}

bool usableReferenceRect(const ws::Rect& rect)
{
    // The reference form always spans a screen of about 640 x 480 units.
    constexpr int kMinimum = 32;
    constexpr int kReferenceWidth = 640;
    constexpr int kReferenceHeight = 480;
    return rect.width >= kMinimum && rect.height >= kMinimum && rect.x + rect.width >= kMinimum &&
           rect.x <= kReferenceWidth - kMinimum && rect.y + rect.height >= kMinimum &&
           rect.y <= kReferenceHeight - kMinimum;
}

void readSettings()
{
    readSettingsFrom(settingsFilePath());
}

void readSettingsFrom(const std::string& path)
{
    readSettingsFrom(platform::ProfileDocument::load(path));
}

void readSettingsFrom(const platform::ProfileDocument& file)
{
    if (file.tooLarge())
        showMessage(texts::kSettingsTooLarge);
    const auto text = [&](const std::string& key, const std::string& defaultText) {
        return file.get(kSection, key, defaultText, kValueBufferSize);
    };
    const auto integer = [&](const std::string& key, int defaultValue, int minimum, int maximum) {
        return parseSettingInteger(text(key, std::to_string(defaultValue)), minimum, maximum);
    };

    // 1. The rectangles, whose defaults are their current values. A record that would leave
    // its view too small to use or outside the screen keeps its default.
    for (int r = 0; r < VIEW_RECT_COUNT; ++r) {
        ws::Rect& rect = ui.viewRectangles.rect[r];
        const ws::Rect defaults = rect;
        int16_t* fields[4] = {&rect.x, &rect.y, &rect.width, &rect.height};
        for (int k = 0; k < 4; ++k) {
            *fields[k] = integer(kRectKeys[r][k], *fields[k], INT16_MIN, INT16_MAX);
        }
        if (!usableReferenceRect(rect))
            rect = defaults;
    }

    // 2. The creation parameters and the ambient level.
    for (const IntSetting& s : kCreationSettings) {
        model.scene.creation.*s.field = integer(s.key, s.defaultValue, s.minimum, s.maximum);
    }
    model.scene.ambient = integer(kAmbientKey, kAmbientDefault, INT16_MIN, INT16_MAX);

    // 3. The material of every figure slot.
    const Material defaults;
    for (int i = 0; i < MAX_FIGURES; ++i) {
        for (const MaterialSetting& s : kMaterialSettings) {
            model.scene.materials[i].*s.field =
                integer(indexed(s.key, i), defaults.*s.field, 0, s.maximum);
        }
        model.scene.mapping[i].kind = 0;
    }

    // 4. The viewpoint.
    const ViewPoint defaultView;
    for (const ViewPointSetting& s : kViewPointSettings) {
        StoredDoubles& target = s.eye ? model.scene.viewPoint.eye : model.scene.viewPoint.lookAt;
        const double fallback = (s.eye ? defaultView.eye : defaultView.lookAt).*s.field;
        target.*s.field = parseSettingDouble(
            text(indexed(s.key, kViewPointIndex), formatSettingDouble(fallback)), fallback);
    }

    // 5. The lights: light 0 has defaults of its own, the others 0.
    const Lights defaultLights;
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        Lights& l = model.scene.lights;
        const StoredTriple& p = defaultLights.position[i];
        const StoredTriple& t = defaultLights.target[i];
        l.position[i].x = integer(indexed("LIGHT_X", i), p.x, INT16_MIN, INT16_MAX);
        l.position[i].z = integer(indexed("LIGHT_Z", i), p.z, INT16_MIN, INT16_MAX);
        l.position[i].y = integer(indexed("LIGHT_Y", i), p.y, INT16_MIN, INT16_MAX);
        l.target[i].x = integer(indexed("DIRECTION_X", i), t.x, INT16_MIN, INT16_MAX);
        l.target[i].z = integer(indexed("DIRECTION_Z", i), t.z, INT16_MIN, INT16_MAX);
        l.target[i].y = integer(indexed("DIRECTION_Y", i), t.y, INT16_MIN, INT16_MAX);
        l.intensity[i] = integer(indexed("LIGHT_NO", i), defaultLights.intensity[i], 0, 255);
        l.on[i] = integer(indexed("LIGHT_SELECTER", i), defaultLights.on[i], 0, 1);
    }

    // 6. Nothing of the background or the picture mapping outlives a run.
    model.scene.background[0] = model.scene.background[1] = model.scene.background[2] = 0;
    for (MappingEntry& m : model.scene.mapping) {
        m.figure = 0;
        m.face = 0;
        m.kind = 0;
        m.faceVertexCount = 0;
        std::fill(std::begin(m.faceVertices), std::end(m.faceVertices), int16_t{0});
    }
}

void convertLoadedRectangles()
{
    const ScreenForm form = screenForm();
    for (ws::Rect& rect : ui.viewRectangles.rect) {
        if (form.pixels) {
            rect.y = clampTo16(static_cast<double>(rect.y) + form.mainHeight);
            continue;
        }
        const int d = form.divisor;
        const int h = form.height + 46;
        rect.x = clampTo16(std::trunc(static_cast<double>(rect.x * d) * 0.0015625));
        rect.y = clampTo16(std::trunc(static_cast<double>(h * rect.y) * 0.0020833333333333333) +
                           form.mainHeight);
        rect.width = clampTo16(std::trunc(static_cast<double>(rect.width * d) * 0.0015625));
        rect.height =
            clampTo16(std::trunc(static_cast<double>(rect.height * h) * 0.0020833333333333333));
    }
}

void captureRectangles()
{
    const ScreenForm form = screenForm();
    for (int r = 0; r < VIEW_RECT_COUNT; ++r) {
        const ws::Rect window = ws::GetWindowRect(viewWindowOf(r));
        ws::Rect& rect = ui.viewRectangles.rect[r];
        if (form.pixels) {
            rect = window;
            rect.y = clampTo16(static_cast<double>(window.y) - form.mainHeight);
            continue;
        }
        const double d = form.divisor;
        const double h = form.height + 44;
        rect.x = clampTo16(std::trunc(window.x / d * 640.0));
        rect.y = clampTo16(std::trunc((window.y - form.mainHeight) / h * 480.0));
        rect.width = clampTo16(std::trunc(window.width / d * 640.0));
        rect.height = clampTo16(std::trunc(window.height / h * 480.0));
    }
}

bool writeSettings()
{
    const std::string path = settingsFilePath();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return writeSettingsTo(path);
}

bool writeSettingsTo(const std::string& path)
{
    captureRectangles();
    platform::ProfileDocument file = platform::ProfileDocument::load(path);
    // A file too large to be ours was never read: it is not replaced by one that is.
    if (file.tooLarge())
        return false;
    writeSettingsInto(file);
    return file.save(path);
}

void writeSettingsInto(platform::ProfileDocument& file)
{
    const auto put = [&](const std::string& key, int value) {
        file.set(kSection, key, std::to_string(value));
    };

    for (int r = 0; r < VIEW_RECT_COUNT; ++r) {
        const ws::Rect& rect = ui.viewRectangles.rect[r];
        const int16_t fields[4] = {rect.x, rect.y, rect.width, rect.height};
        for (int k = 0; k < 4; ++k) {
            put(kRectKeys[r][k], fields[k]);
        }
    }
    for (const IntSetting& s : kCreationSettings) {
        put(s.key, model.scene.creation.*s.field);
    }
    put(kAmbientKey, model.scene.ambient);
    for (int i = 0; i < MAX_FIGURES; ++i) {
        for (const MaterialSetting& s : kMaterialSettings) {
            put(indexed(s.key, i), model.scene.materials[i].*s.field);
        }
    }
    for (const ViewPointSetting& s : kViewPointSettings) {
        const StoredDoubles& source =
            s.eye ? model.scene.viewPoint.eye : model.scene.viewPoint.lookAt;
        file.set(kSection, indexed(s.key, kViewPointIndex), formatSettingDouble(source.*s.field));
    }
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        const Lights& l = model.scene.lights;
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
