/*
 * Checks that settings survive the way to a file and back, and what a read makes of missing,
 * damaged or out-of-range values. The tests work through shared globals: writing takes the scene
 * from model.scene and the view rectangles from the windows, and reading fills model.scene and
 * ui.viewRectangles. Rectangles pass through a stored form independent of the screen, so after a
 * read convertLoadedRectangles() has to turn them into screen coordinates. The last two tests
 * stand apart from the fixture and cover the file's location and the number conversions.
 */
#include "shell/settings.h"

#include "../testdirectory.h"
#include "programfixture.h"

#include "model/modelstate.h"
#include "model/scene.h"
#include "platform/testing/testwindowsystem.h"
#include "shell/programstate.h"
#include "ui/uistate.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace kestrix {
namespace {

namespace fs = std::filesystem;
using ws::testing::testWindowSystem;

// A rectangle as four numbers, for comparing and printing.
using Quad = std::array<int, 4>;
Quad quad(const ws::Rect& r)
{
    return {r.x, r.y, r.width, r.height};
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the program's reset puts ui back to its fresh state, so the default
        // rectangles can only be set after it.
        testWindowSystem().reset();
        resetProgramState();
        setDefaultRectangles(480);
        path_ = (dir_ / "VELDRA.INI").string();
    }

    static void setDefaultRectangles(int height)
    {
        const auto slots = defaultLayoutSlots(height);
        for (int r = 0; r < VIEW_RECT_COUNT; ++r) {
            ui.viewRectangles.rect[r] = slots[r];
        }
    }
    // mainHeight is the M of the rectangle cases: the views lie below the main window, so a view
    // at the very top of the layout has y = M on the screen.
    static void setScreen(int16_t width, int16_t height, int16_t mainHeight)
    {
        testWindowSystem().screen = {width, height};
        testWindowSystem().mainWindowHeight = mainHeight;
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // read that follows. An existing file is replaced.
    void writeFile(const std::string& text) const { std::ofstream(path_) << text; }
    // Lines come back without their line ends. A file that cannot be opened gives an empty list,
    // which the count of lines in the caller then reports.
    std::vector<std::string> fileLines() const
    {
        std::ifstream in(path_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    const testing::TestDirectory dir_{"settings"};
    std::string path_;
};

TEST_F(SettingsTest, FreshStartWithoutAFileGivesTheDefaults)
{
    // These values are moved off their defaults first. On an untouched scene a read that did
    // nothing could pass for one that sets the defaults.
    model.scene.materials[42].refract = 7;
    model.scene.lights.on[0] = 0;
    model.scene.viewPoint.eye.x = 3.0;
    model.scene.background[1] = 9;
    model.scene.mapping[3].figure = 5;
    model.scene.mapping[3].face = 6;
    model.scene.mapping[3].kind = 8;
    model.scene.mapping[3].faceVertexCount = 2;
    model.scene.mapping[3].faceVertices[1] = 4;
    readSettingsFrom(path_);

    EXPECT_EQ(model.scene.lights.on[0], 1);
    EXPECT_EQ(model.scene.lights.intensity[0], 255);
    EXPECT_EQ(model.scene.lights.position[0].x, 50);
    EXPECT_EQ(model.scene.lights.position[0].z, 110);
    EXPECT_EQ(model.scene.lights.position[0].y, -80);
    EXPECT_EQ(model.scene.lights.on[1], 0);
    EXPECT_EQ(model.scene.lights.intensity[9], 0);
    EXPECT_EQ(model.scene.viewPoint.eye.x, -50.0);
    EXPECT_EQ(model.scene.viewPoint.eye.y, -40.0);
    EXPECT_EQ(model.scene.viewPoint.eye.z, 60.0);
    EXPECT_EQ(model.scene.viewPoint.lookAt.x, 0.0);
    for (const Material& m : model.scene.materials) {
        EXPECT_EQ(m.refract, 100);
        EXPECT_EQ(m.diffuse, 255);
        EXPECT_EQ(m.specular, 255);
        // The sum of 375 fits 125 for each channel, the value that COLOR_B99 shows in the written
        // file below.
        EXPECT_EQ(m.colorR + m.colorG + m.colorB, 375);
        EXPECT_EQ(m.mirror + m.trans + m.hilight + m.smoothly, 0);
    }
    EXPECT_EQ(model.scene.creation.splineData, 10);
    EXPECT_EQ(model.scene.creation.cylinderRatio, 300);
    EXPECT_EQ(model.scene.ambient, 80);
    EXPECT_EQ(model.scene.background[1], 0);
    // The written file has no keys for mappings, yet a read clears them too, so no mapping of an
    // earlier scene outlives it.
    EXPECT_EQ(model.scene.mapping[3].figure, 0);
    EXPECT_EQ(model.scene.mapping[3].kind, 0);
    EXPECT_EQ(model.scene.mapping[3].faceVertexCount, 0);
    EXPECT_EQ(model.scene.mapping[3].faceVertices[1], 0);
    // SetUp put this slot there, and a read without a file leaves it as it is.
    EXPECT_EQ(quad(ui.viewRectangles.rect[RECT_SIDE]), (Quad{480, 138, 160, 138}));
}

TEST_F(SettingsTest, WrittenFileHoldsEveryKeyInOrderWithItsFormat)
{
    model.scene.viewPoint.eye.x = -123.456;
    model.scene.lights.position[3].x = -10000;
    // The windows where a 640 x 480 start puts them (M = 60).
    const ws::Window windows[] = {ws::Window::Top, ws::Window::Front, ws::Window::Side,
                                  ws::Window::Perspective};
    // One index serves both arrays, so windows[] has to follow the order of the RECT_ constants.
    // Adding 60 gives the place on the screen: the side view's y of 138 becomes 198, and writing
    // takes the 60 off again.
    for (int r = 0; r < VIEW_RECT_COUNT; ++r) {
        ws::Rect rect = defaultLayoutSlots(480)[r];
        rect.y = static_cast<int16_t>(rect.y + 60);
        ws::MoveWindow(windows[r], rect, false);
    }
    ASSERT_TRUE(writeSettingsTo(path_));
    const std::vector<std::string> lines = fileLines();
    ASSERT_EQ(lines.size(), 1u + 16 + 11 + 1000 + 6 + 80);
    EXPECT_EQ(lines[0], "[Kestrix]");
    EXPECT_EQ(lines[1], "Txmin=0");
    EXPECT_EQ(lines[16], "Pymax=138");
    EXPECT_EQ(lines[17], "SPLINE_DATA=10");
    EXPECT_EQ(lines[27], "AMBIENT_DATA=80");
    EXPECT_EQ(lines[28], "MIRROR_DATA0=0");
    // The spellings of the keys belong to the file format. A key respelt in the code would no
    // longer find its value in files already written.
    EXPECT_EQ(lines[32], "SPCULAR_DATA0=255");
    EXPECT_EQ(lines[33], "HAILIGHT_DATA0=0");
    EXPECT_EQ(lines[1027], "COLOR_B99=125");
    EXPECT_EQ(lines[1028], "VIEW_X100=-123.456000");
    // Points are written in the order x, z, y, so Z is the second line of the group and LAND_Y100
    // its sixth and last.
    EXPECT_EQ(lines[1029], "VIEW_Z100=60.000000");
    EXPECT_EQ(lines[1033], "LAND_Y100=0.000000");
    EXPECT_EQ(lines[1034], "LIGHT_X0=50");
    EXPECT_EQ(lines[1041], "LIGHT_SELECTER0=1");
    // Light 3 starts 3 * 8 = 24 lines after light 0: 1034 + 24 = 1058.
    EXPECT_EQ(lines[1058], "LIGHT_X3=-10000");
    for (const std::string& line : lines) {
        // A search that may only match at position 0 tests for the start of the line, so the text
        // may occur later in a line without failing.
        EXPECT_NE(line.rfind("VIEW_X0=", 0), 0u) << line;
    }

    // With a fresh scene in place, the two values checked next can only come from the file.
    model.scene = Scene{};
    readSettingsFrom(path_);
    EXPECT_EQ(model.scene.viewPoint.eye.x, -123.456);
    EXPECT_EQ(model.scene.lights.position[3].x, -10000);
}

TEST_F(SettingsTest, EveryValueComesBackAsItWasWritten)
{
    // A fixed seed gives the same draws on each run with the same standard library. It is also
    // traced below, so a failure prints it.
    const unsigned seed = 20240601;
    std::mt19937 random(seed);
    const auto pick = [&](int lo, int hi) {
        return static_cast<int16_t>(std::uniform_int_distribution<int>(lo, hi)(random));
    };
    Scene written;
    for (Material& m : written.materials) {
        // Values in braces are evaluated from left to right, so the sequence of draws is fixed.
        // The seventh is smoothly, which the reader keeps to 0 or 1.
        m = {pick(0, 255), pick(0, 255), pick(0, 255), pick(0, 255), pick(0, 255),
             pick(0, 255), pick(0, 1),   pick(0, 255), pick(0, 255), pick(0, 255)};
    }
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        written.lights.position[i] = {pick(-32768, 32767), pick(-32768, 32767), pick(-9, 9)};
        written.lights.target[i] = {pick(-500, 500), pick(-500, 500), pick(-500, 500)};
        written.lights.intensity[i] = pick(0, 255);
        written.lights.on[i] = pick(0, 1);
    }
    // The braces fill x, z, y: the checks below expect 0.000001 in eye.z and 987654.25 in eye.y.
    // The value 0.000001 is the smallest step that six decimals can hold; anything finer would not
    // come back equal.
    written.viewPoint.eye = {-1234.5, 0.000001, 987654.25};
    written.viewPoint.lookAt = {-1e300, -2.25, 3.125};  // "%f" of -1e300 is 308 characters
    written.ambient = pick(-300, 300);
    // Each draw stays inside the range that the reader enforces, since a value outside would come
    // back changed: a splineData of 11 would return as 10. If a range in the reader narrows, the
    // draw here has to follow.
    written.creation = {pick(2, 10),   pick(3, 32),         pick(1, 50), pick(2, 32),
                        pick(10, 360), pick(-32768, 32767), pick(3, 32), pick(100, 300),
                        pick(3, 32),   pick(100, 600)};
    model.scene = written;
    ASSERT_TRUE(writeSettingsTo(path_));
    model.scene = Scene{};
    readSettingsFrom(path_);

    SCOPED_TRACE(seed);
    for (int i = 0; i < MAX_FIGURES; ++i) {
        const Material& a = written.materials[i];
        const Material& b = model.scene.materials[i];
        // Comparing lists of int puts all ten values of a figure into one message, with the
        // figure's number behind it.
        EXPECT_EQ(std::vector<int>({a.mirror, a.trans, a.refract, a.diffuse, a.specular, a.hilight,
                                    a.smoothly, a.colorR, a.colorG, a.colorB}),
                  std::vector<int>({b.mirror, b.trans, b.refract, b.diffuse, b.specular, b.hilight,
                                    b.smoothly, b.colorR, b.colorG, b.colorB}))
            << "figure " << i;
    }
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        const Lights& a = written.lights;
        const Lights& b = model.scene.lights;
        EXPECT_EQ(
            std::vector<int>({a.position[i].x, a.position[i].z, a.position[i].y, a.target[i].x,
                              a.target[i].z, a.target[i].y, a.intensity[i], a.on[i]}),
            std::vector<int>({b.position[i].x, b.position[i].z, b.position[i].y, b.target[i].x,
                              b.target[i].z, b.target[i].y, b.intensity[i], b.on[i]}))
            << "light " << i;
    }
    EXPECT_EQ(model.scene.viewPoint.eye.x, -1234.5);
    EXPECT_EQ(model.scene.viewPoint.eye.z, 0.000001);
    EXPECT_EQ(model.scene.viewPoint.eye.y, 987654.25);
    EXPECT_EQ(model.scene.viewPoint.lookAt.z, -2.25);
    EXPECT_EQ(model.scene.viewPoint.lookAt.x, -1e300);
    EXPECT_EQ(model.scene.ambient, written.ambient);
    EXPECT_EQ(model.scene.creation.psweepData, written.creation.psweepData);
    EXPECT_EQ(model.scene.creation.revoleAngle, written.creation.revoleAngle);
    EXPECT_EQ(model.scene.creation.cylinderRatio, written.creation.cylinderRatio);
}

// One view rectangle in its three stages: as the window has it, as writing stores it, and as it
// comes back. The last may differ from the first by a line, because scaling there and back drops
// fractions.
struct RectCase {
    const char* name;
    int16_t screenWidth;
    int16_t screenHeight;
    ws::Rect window;    // on the screen, as GetWindowRect gives it
    ws::Rect stored;    // in the file
    ws::Rect restored;  // after reading and converting
};

// GoogleTest finds this function by the type of the parameter and prints the case with it;
// otherwise a failure would show the raw bytes of the struct.
void PrintTo(const RectCase& c, std::ostream* os)
{
    *os << c.screenWidth << " x " << c.screenHeight << ": window " << c.window << ", stored "
        << c.stored << ", restored " << c.restored;
}

TEST_F(SettingsTest, ARectangleThatWouldHideItsViewKeepsItsDefault)
{
    // The keys ending in max hold the width and height, not the far edge. So the side view runs
    // from -200 to -200 + 150 = -50 and never reaches the screen, while the perspective view is
    // 200 wide and 150 high.
    writeFile(
        "[Kestrix]\n"
        "Txmin=0\nTymin=0\nTxmax=0\nTymax=0\n"            // no size
        "Fxmin=9000\nFymin=0\nFxmax=160\nFymax=138\n"     // beyond the right edge
        "Sxmin=-200\nSymin=10\nSxmax=150\nSymax=138\n"    // wholly left of the screen
        "Pxmin=300\nPymin=200\nPxmax=200\nPymax=150\n");  // moved, still on the screen
    readSettingsFrom(path_);
    // SetUp has put these same slots into ui, so the three refused rectangles must equal them.
    const auto slots = defaultLayoutSlots(480);
    EXPECT_EQ(quad(ui.viewRectangles.rect[RECT_TOP]), quad(slots[RECT_TOP]));
    EXPECT_EQ(quad(ui.viewRectangles.rect[RECT_FRONT]), quad(slots[RECT_FRONT]));
    EXPECT_EQ(quad(ui.viewRectangles.rect[RECT_SIDE]), quad(slots[RECT_SIDE]));
    EXPECT_EQ(quad(ui.viewRectangles.rect[RECT_PERSPECTIVE]), (Quad{300, 200, 200, 150}));
}

class SettingsRectTest : public SettingsTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(SettingsRectTest, WindowIsStoredInTheReferenceFormAndRestored)
{
    const RectCase& c = GetParam();
    setScreen(c.screenWidth, c.screenHeight, 60);
    ws::MoveWindow(ws::Window::Front, c.window, false);
    ASSERT_TRUE(writeSettingsTo(path_));
    // Writing also leaves the stored form in ui, not only in the file.
    EXPECT_EQ(quad(ui.viewRectangles.rect[RECT_FRONT]), quad(c.stored));
    // Cleared so that the next check sees what the read brings, not what the write left.
    ui.viewRectangles = ViewRectangles{};
    readSettingsFrom(path_);
    EXPECT_EQ(quad(ui.viewRectangles.rect[RECT_FRONT]), quad(c.stored));
    // Reading alone leaves the stored form in ui. This separate step converts it in place for the
    // present screen and adds the main window's height again.
    convertLoadedRectangles();
    EXPECT_EQ(quad(ui.viewRectangles.rect[RECT_FRONT]), quad(c.restored));
}

// Fractions are dropped both ways. For Svga, y is 160 - 60 = 100 below the main window, 100 * 480
// / 644 gives 74, and back 74 * 644 / 480 gives 99, plus 60 is 159. The height goes 138 * 480 /
// 646 = 102 and back to 137. The last argument turns each case's name into part of the test's
// name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Screens, SettingsRectTest,
    ::testing::Values(
        // 640 x 480 and 640 x 400: pixels, y from the bottom of the main window (M = 60).
        RectCase{"Vga", 640, 480, {480, 70, 160, 138}, {480, 10, 160, 138}, {480, 70, 160, 138}},
        RectCase{"Short", 640, 400, {0, 60, 480, 336}, {0, 0, 480, 336}, {0, 60, 480, 336}},
        // 800 x 600: x 400 -> 320 -> 400; y and height through 644 and 646 lines.
        RectCase{"Svga", 800, 600, {400, 160, 200, 138}, {320, 74, 160, 102}, {400, 159, 200, 137}},
        RectCase{"Xga", 1024, 768, {512, 60, 512, 400}, {320, 0, 320, 236}, {512, 60, 512, 400}},
        // Any other height scales by the screen width.
        RectCase{"Sxga", 1280, 1024, {640, 60, 640, 500}, {320, 0, 320, 224}, {640, 60, 640, 499}}),
    [](const ::testing::TestParamInfo<RectCase>& p) { return p.param.name; });

TEST_F(SettingsTest, MissingRectangleKeysKeepTheCurrentRectangles)
{
    // These are not the slots that SetUp chose, so a read that fell back to the 480-line defaults
    // for missing keys would show.
    setDefaultRectangles(400);
    writeFile("[Kestrix]\nTxmin=5\n");
    readSettingsFrom(path_);
    // Only x comes from the file; the other three numbers are the top slot for 400 lines. Each key
    // stands alone, and a rectangle need not be complete.
    EXPECT_EQ(quad(ui.viewRectangles.rect[RECT_TOP]), (Quad{5, 0, 480, 336}));
    EXPECT_EQ(quad(ui.viewRectangles.rect[RECT_PERSPECTIVE]), (Quad{480, 222, 160, 112}));
    EXPECT_EQ(quad(defaultLayoutSlots(600)[RECT_FRONT]), (Quad{480, 0, 160, 138}));
    EXPECT_EQ(quad(defaultLayoutSlots(400)[RECT_SIDE]), (Quad{480, 110, 160, 112}));
}

TEST_F(SettingsTest, SmoothlyLineMakesThatSlotSmooth)
{
    // The section is in lower case here, while writing gives [Kestrix]: its name is matched
    // without regard to case.
    writeFile("[kestrix]\nSMOOTHLY_DATA5=1\n");
    readSettingsFrom(path_);
    EXPECT_EQ(model.scene.materials[5].smoothly, 1);
    // The neighbours stay at 0, so the number at the end of the key picks exactly one slot.
    EXPECT_EQ(model.scene.materials[4].smoothly, 0);
    EXPECT_EQ(model.scene.materials[6].smoothly, 0);
}

TEST_F(SettingsTest, ValuesFromTheFileAreKeptInTheirRanges)
{
    // Integers out of range go to the nearest bound instead of being refused, and text without a
    // leading number counts as 0 before the bounds apply: CYLINDER_DATA=abc becomes 0 and then 3,
    // the least allowed.
    writeFile(
        "[Kestrix]\n"
        "SPLINE_DATA=500\nPOLYGON_DATA=1\nSWEEP_DATA=0\nREVOLE_DATA=99\nREVOLE_ANGLE=5\n"
        "PSWEEP_DATA=99999\nCONE_DATA=2\nCONE_RATIO=301\nCYLINDER_DATA=abc\n"
        "CYLINDER_RATIO=601\nAMBIENT_DATA=-40000\n"
        "MIRROR_DATA0=300\nTRANS_DATA0=-1\nREFRACT_DATA0=12abc\nSMOOTHLY_DATA0=7\n"
        "COLOR_G0=65536\n"
        "VIEW_X100=inf\nVIEW_Z100=nan\nVIEW_Y100=1e999\nLAND_X100=abc\nLAND_Z100=2.5e1\n"
        "LAND_Y100=+7.25xyz\n"
        "LIGHT_X0=70000\nLIGHT_Z0=-70000\nLIGHT_NO0=999\nLIGHT_SELECTER0=2\nLIGHT_NO1=-3\n"
        "LIGHT_SELECTER1=-1\nDIRECTION_Y2=99999999999999999999\n");
    readSettingsFrom(path_);
    const CreationParams& c = model.scene.creation;
    EXPECT_EQ(
        std::vector<int>({c.splineData, c.polygonData, c.sweepData, c.revoleData, c.revoleAngle,
                          c.psweepData, c.coneData, c.coneRatio, c.cylinderData, c.cylinderRatio}),
        std::vector<int>({10, 3, 1, 32, 10, 32767, 3, 300, 3, 600}));
    EXPECT_EQ(model.scene.ambient, -32768);
    // REFRACT_DATA0=12abc keeps its leading digits. COLOR_G0=65536 would be 0 if it were cut to 16
    // bits first, so the 255 shows that the bounds apply to the wide value.
    const Material& m = model.scene.materials[0];
    EXPECT_EQ(std::vector<int>({m.mirror, m.trans, m.refract, m.smoothly, m.colorG}),
              std::vector<int>({255, 0, 12, 1, 255}));
    const ViewPoint& v = model.scene.viewPoint;
    EXPECT_EQ(v.eye.x, 0.0);  // "inf" and "nan" are no numbers: 0
    EXPECT_EQ(v.eye.z, 0.0);
    EXPECT_EQ(v.eye.y, -40.0);   // too large for a double: the default
    EXPECT_EQ(v.lookAt.x, 0.0);  // not a number: 0
    EXPECT_EQ(v.lookAt.z, 25.0);
    EXPECT_EQ(v.lookAt.y, 7.25);
    const Lights& l = model.scene.lights;
    // The coordinates stop at the limits of 16 bits, even for the twenty digits of DIRECTION_Y2,
    // which must not wrap round. The switch takes only 0 or 1: 2 gives 1, and -1 gives 0.
    EXPECT_EQ(std::vector<int>({l.position[0].x, l.position[0].z, l.intensity[0], l.on[0],
                                l.intensity[1], l.on[1], l.target[2].y}),
              std::vector<int>({32767, -32768, 255, 1, 0, 0, 32767}));
}

TEST(SettingsFile, LivesInTheConfigDirectoryWhichWritingCreates)
{
    const testing::TestDirectory root("settings-home");
    const testing::EnvironmentVariable xdg("XDG_CONFIG_HOME");
    const testing::EnvironmentVariable home("HOME");

    // The path follows the environment at the time of each call, so it cannot be worked out once
    // and kept.
    xdg.set((root / "xdg").string());
    EXPECT_EQ(settingsFilePath(), (root / "xdg" / "kestrix" / "VELDRA.INI").string());
    // Writing asks the windows for their rectangles, and this test has no fixture to put the
    // window system in order.
    testWindowSystem().reset();
    EXPECT_TRUE(writeSettings());
    EXPECT_TRUE(fs::is_regular_file(root / "xdg" / "kestrix" / "VELDRA.INI"));

    xdg.set("relative/path");  // not absolute: ignored
    home.set((root / "home").string());
    EXPECT_EQ(settingsFilePath(), (root / "home" / ".config" / "kestrix" / "VELDRA.INI").string());
    // Unset leads to the same place as a relative path: .config below the home directory.
    xdg.unset();
    EXPECT_EQ(settingsFilePath(), (root / "home" / ".config" / "kestrix" / "VELDRA.INI").string());
}

TEST(SettingsNumbers, ConversionsFollowTheOldRules)
{
    // Leading blanks and one sign are accepted, then digits up to the first other character. A
    // second sign ends the number before it has a digit, so "--7" gives 0.
    EXPECT_EQ(parseSettingInteger(" -12x3"), -12);
    EXPECT_EQ(parseSettingInteger("+7"), 7);
    EXPECT_EQ(parseSettingInteger("--7"), 0);
    EXPECT_EQ(parseSettingInteger(""), 0);
    EXPECT_EQ(parseSettingInteger("40000"), 32767);
    // The two further arguments are the least and the greatest value allowed.
    EXPECT_EQ(parseSettingInteger("5", 10, 20), 10);
    EXPECT_EQ(parseSettingDouble("-123.456000", 1.0), -123.456);
    EXPECT_EQ(parseSettingDouble("1.5e2junk", 1.0), 150.0);
    // The second argument is used only for a number too large for a double, as in the 1e999 case.
    // Text that is no number gives 0, not that default.
    EXPECT_EQ(parseSettingDouble("junk", 1.0), 0.0);
    EXPECT_EQ(parseSettingDouble("-inf", 1.0), 0.0);
    EXPECT_EQ(parseSettingDouble("nan", 1.0), 0.0);
    EXPECT_EQ(parseSettingDouble("-nan", 1.0), 0.0);
    EXPECT_EQ(parseSettingDouble(" .5", 1.0), 0.5);
    EXPECT_EQ(parseSettingDouble("1e999", 1.0), 1.0);
    EXPECT_EQ(formatSettingDouble(-123.456), "-123.456000");
    // "%f" of the C locale, whatever locale the program runs in.
    for (double v : {0.0000005, 0.0000015, 1e20, -0.0, 2.5, 1e-7, 123456789.123456789, 0.1 + 0.2,
                     -50.0, 1e300}) {
        // The longest text is that of 1e300: 301 digits, the point, six decimals and the closing
        // zero make 309 characters, so 400 is enough. A larger value in the list may need more
        // room.
        char expected[400];
        std::snprintf(expected, sizeof expected, "%f", v);
        EXPECT_EQ(formatSettingDouble(v), expected) << v;
    }
}

}  // namespace
}  // namespace kestrix
