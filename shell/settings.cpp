/*
 * Carries the view rectangles, the scene, the switches, the recent files and the chosen language
 * between the program's shared state and its settings file. Rectangles are kept in the file in a
 * reference form of about 640 x 480 units. After reading, convertLoadedRectangles turns them into
 * screen positions; before writing, captureRectangles turns the windows back into the reference
 * form. writeSettingsInto does not capture by itself, so its caller must have the rectangles in
 * reference form already.
 */
#include "shell/settings.h"

#include "model/modelstate.h"
#include "platform/profile.h"
#include "resources/texts.h"
#include "scenefile/scenesettings.h"
#include "shell/language.h"
#include "shell/recentfiles.h"
#include "ui/messages.h"
#include "ui/uistate.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace kestrix {

namespace {

constexpr const char* kFileName = "VELDRA.INI";

// The program's own settings beyond the view rectangles and the scene: written only once they
// are on, so that a file of a session that never used them is the same as without them.
struct FlagSetting {
    const char* key;
    // A pointer to member lets one loop read and another write each switch, so a new one needs
    // only a table row.
    int16_t SharedFlags::*flag;
};
constexpr FlagSetting kFlagSettings[] = {
    {"PLACE_AT_POINTER", &SharedFlags::placeAtPointer},
    {"SCENE_DISPLAY", &SharedFlags::sceneDisplayOn},
    {"SCENE_APART", &SharedFlags::sceneApart},
    {"DESKTOP_FILE_DIALOG", &SharedFlags::desktopFileDialog},
};

// Rows follow the record order top, front, side, perspective. The third and fourth keys hold the
// width and the height, in spite of their names.
constexpr const char* kRectKeys[VIEW_RECT_COUNT][4] = {
    {"Txmin", "Tymin", "Txmax", "Tymax"},
    {"Fxmin", "Fymin", "Fxmax", "Fymax"},
    {"Sxmin", "Symin", "Sxmax", "Symax"},
    {"Pxmin", "Pymin", "Pxmax", "Pymax"},
};

// The negated test also catches NaN, which becomes INT16_MIN, since converting it would be
// undefined. 40000 gives 32767, and 12.9 gives 12.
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

// A 1920 x 1080 screen gets the divisor 1920; a width of 0 falls back to 640, so captureRectangles
// never divides by zero.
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

// XDG_CONFIG_HOME counts only as an absolute path; otherwise HOME is used, and without HOME the
// directory is relative to the current one.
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

// The order has to match the rows of kRectKeys. An index out of range gives Window::None.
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
    // The right column stacks three views of 138, together the 414 of the large view.
    return {{{0, 0, 480, 414}, {480, 0, 160, 138}, {480, 138, 160, 138}, {480, 276, 160, 138}}};
}

std::array<ws::Rect, VIEW_RECT_COUNT> unifiedRectangles()
{
    // Four equal quarters: top at the upper left, front below it, side at the lower right,
    // perspective above that.
    return {{{0, 0, 320, 207}, {0, 207, 320, 207}, {320, 207, 320, 207}, {320, 0, 320, 207}}};
}

std::string settingsFilePath()
{
    return homeConfigDirectory() + "/kestrix/" + kFileName;
}

// At least 32 units have to reach into the screen from each edge. An x of 620 is refused because
// it is above 608, and so is x = -100 with width 120, which ends at 20.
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

    // The rectangles, whose defaults are their current values. A record that would leave its
    // view too small to use or outside the screen keeps its default.
    for (int r = 0; r < VIEW_RECT_COUNT; ++r) {
        ws::Rect& rect = ui.viewRectangles.rect[r];
        const ws::Rect defaults = rect;
        int16_t* fields[4] = {&rect.x, &rect.y, &rect.width, &rect.height};
        for (int k = 0; k < 4; ++k) {
            *fields[k] =
                parseSettingInteger(file.get(SETTINGS_SECTION, kRectKeys[r][k],
                                             std::to_string(*fields[k]), SETTINGS_VALUE_BUFFER),
                                    INT16_MIN, INT16_MAX);
        }
        // One bad field puts back all four, so a record is never half read and half default.
        if (!usableReferenceRect(rect))
            rect = defaults;
    }

    // The scene, with the background and the mapping table cleared.
    readSceneSettings(file, model.scene);

    // A missing key reads as "0" and turns the switch off, whatever it was before.
    for (const FlagSetting& s : kFlagSettings) {
        ui.flags.*s.flag = parseSettingInteger(
            file.get(SETTINGS_SECTION, s.key, "0", SETTINGS_VALUE_BUFFER), 0, 1);
    }
    readRecentFiles(file);
}

// Call once after each reading: a second call would scale and shift again. On the 400 and 480 line
// screens only y moves, by the main window's height. Elsewhere the factors are 1/640 and 1/480, so
// at a divisor of 800 an x of 481 gives 601.25, cut to 601.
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

// The way back from window positions to the reference form, cut to whole units: at a divisor of
// 800, a window x of 601 gives 480.8 and so 480.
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
    // The error code keeps a failure from throwing; it is not looked at, and the result comes from
    // writeSettingsTo.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return writeSettingsTo(path);
}

bool writeSettingsTo(const std::string& path)
{
    captureRectangles();
    // Settings go into the document loaded from the existing file instead of an empty one. The
    // rectangles have been captured by then, even if the file is refused below.
    platform::ProfileDocument file = platform::ProfileDocument::load(path);
    // A file too large to be ours was never read: it is not replaced by one that is.
    if (file.tooLarge())
        return false;
    writeSettingsInto(file);
    return file.save(path);
}

void writeSettingsInto(platform::ProfileDocument& file)
{
    for (int r = 0; r < VIEW_RECT_COUNT; ++r) {
        const ws::Rect& rect = ui.viewRectangles.rect[r];
        const int16_t fields[4] = {rect.x, rect.y, rect.width, rect.height};
        for (int k = 0; k < 4; ++k) {
            file.set(SETTINGS_SECTION, kRectKeys[r][k], std::to_string(fields[k]));
        }
    }
    writeSceneSettings(file, model.scene);
    for (const FlagSetting& s : kFlagSettings) {
        const int16_t value = ui.flags.*s.flag;
        // A switch that is off is written only over an existing value; otherwise a stored 1 would
        // turn it on again at the next reading.
        if (value != 0 || file.get(SETTINGS_SECTION, s.key, "", SETTINGS_VALUE_BUFFER) != "")
            file.set(SETTINGS_SECTION, s.key, std::to_string(value));
    }
    writeRecentFiles(file);
    // With 0 no language is written; 2 stands for English and any other value for Japanese.
    if (ui.flags.languageChosen != 0) {
        file.set(SETTINGS_SECTION, kLanguageKey,
                 nameOfLanguage(ui.flags.languageChosen == 2 ? ws::Language::English
                                                             : ws::Language::Japanese));
    }
}

}  // namespace kestrix
