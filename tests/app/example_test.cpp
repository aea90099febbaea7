// The sample model of examples/: built here through the program's modelling operations and
// saved with savePattern, with its settings file; the committed files must be exactly what
// this makes (KESTRIX_UPDATE_EXAMPLES=1 writes them anew). Then `kestrix render` draws it and
// Python's image library and ImageMagick read the picture back.

#include "../testdirectory.h"
#include "../testfiles.h"
#include "dialogs/dialogsstate.h"
#include "dialogs/filedialogs.h"
#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/modes.h"
#include "model/patternfile.h"
#include "model/revolve.h"
#include "model/scene.h"
#include "model/solids.h"
#include "model/spline.h"
#include "platform/testing/testwindowsystem.h"
#include "shell/filecommands.h"
#include "shell/settings.h"
#include "shell/shellstate.h"
#include "ui/focus.h"
#include "ui/messages.h"
#include "ui/uistate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kestrix {
namespace {

using testing::fileBytes;
using testing::fileText;
using testing::shellQuoted;

namespace fs = std::filesystem;

// Where the committed sample lives, found from this file's own place in the tree.
const fs::path kExamples =
    fs::path(__FILE__).parent_path().parent_path().parent_path() / "examples";
constexpr const char* kModel = "STILL.PAT";
constexpr const char* kSettings = "STILL.INI";

// Runs a shell command in dir; its exit code, its output in out.txt.
int runIn(const fs::path& dir, const std::string& command)
{
    return testing::runInDirectory(dir, command + " >out.txt 2>&1");
}

void commit(const std::vector<ModelPoint>& points, bool closed)
{
    model.sketch.sketchCount = static_cast<int16_t>(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        model.sketch.setEntry(static_cast<int>(i), points[i]);
    }
    commitProfile(model, closed);
}

// A table top with a glass ball, a cone, a cylinder, a turned vase and a swept prism on it,
// built as the user's operations build them, saved into dir with the settings.
void makeStillLife(const fs::path& dir)
{
    ws::testing::testWindowSystem().reset();
    ws::SetFocus(ws::Window::Top);
    ui.soundOn = 0;
    model.store = FigureStore{};
    model.sketch = SketchBuffer{};
    model.scene = Scene{};
    model.AppMode = model.EditMode = model.PickMode = 0;

    // 0: the table top, a closed profile of four corners.
    commit({{-60, -50, 0}, {60, -50, 0}, {60, 50, 0}, {-60, 50, 0}}, true);
    // 1: the ball.
    model.store.currentFigure = 1;
    model.anchorPoint = {-8, -12, 11};
    model.cursorPoint = {3, -12, 11};
    ASSERT_TRUE(buildSphere(model));
    // 2: a cone and 3: a cylinder, standing on the table: drawn in the front view, their axis
    // upwards.
    ws::SetFocus(ws::Window::Front);
    model.store.currentFigure = 2;
    model.anchorPoint = {20, 14, 30};
    model.cursorPoint = {20, 14, 0};
    ASSERT_TRUE(buildCone(model));
    model.store.currentFigure = 3;
    model.anchorPoint = {32, -16, 0};
    model.cursorPoint = {32, -16, 16};
    ASSERT_TRUE(buildCylinder(model));
    // 4: a vase, its outline turned about the vertical axis through (-28, 18).
    ws::SetFocus(ws::Window::Top);
    commit({{-28, 18, 0}, {-20, 18, 2}, {-17, 18, 10}, {-20, 18, 18}, {-18, 18, 26}}, false);
    model.scene.creation.revoleData = 16;
    model.scene.creation.revoleAngle = 360;
    model.cursorPoint = {-28, 18, 0};
    ASSERT_TRUE(revolveProfile(model.store, model.sketch, model.cursorPoint, model.scene.creation,
                               focusedViewAxis()));
    model.store.figures[model.store.currentFigure].kind = FIGURE_SURFACE;
    // 5: a triangle swept upwards into a prism.
    const std::vector<ModelPoint> triangle = {{40, 30, 0}, {52, 28, 0}, {46, 38, 0}};
    commit(triangle, true);
    for (int i = 0; i < 4; ++i) {
        model.sketch.setEntry(i, model.store.figures[model.store.currentFigure].entry(i));
    }
    model.sketch.setEntry(4, {END_MARK, END_MARK, END_MARK});
    model.scene.creation.sweepData = 2;
    model.cursorPoint = {40, 30, 16};
    ASSERT_TRUE(sweepProfile(model.store, model.sketch, model.cursorPoint, model.scene.creation));
    model.store.figures[model.store.currentFigure].kind = FIGURE_SURFACE;

    // Everything selected, saved as the data save command saves it.
    model.store.singleSelect = 0;
    for (Figure& f : model.store.figures) {
        f.selected = f.kind != FIGURE_EMPTY ? 1 : 0;
    }
    dialogs.fileSelection.fileDirectory = dir.string() + "/";
    dialogs.fileSelection.fileName = kModel;
    // The settings file beside the model is written whole below, with the view rectangles.
    ui.flags.sceneApart = 1;
    ASSERT_TRUE(savePattern());
    ui.flags.sceneApart = 0;

    // The scene: a mirroring table, a glass ball, smooth round things, two lights.
    auto colour = [](int f, int r, int g, int b) {
        model.scene.materials[f].colorR = static_cast<int16_t>(r);
        model.scene.materials[f].colorG = static_cast<int16_t>(g);
        model.scene.materials[f].colorB = static_cast<int16_t>(b);
    };
    colour(0, 150, 110, 70);
    model.scene.materials[0].mirror = 70;
    colour(1, 200, 230, 255);
    model.scene.materials[1].trans = 170;
    model.scene.materials[1].refract = 140;
    model.scene.materials[1].smoothly = 1;
    model.scene.materials[1].hilight = 3;
    colour(2, 230, 80, 60);
    colour(3, 70, 170, 90);
    model.scene.materials[3].smoothly = 1;
    colour(4, 240, 220, 90);
    model.scene.materials[4].smoothly = 1;
    model.scene.materials[4].hilight = 2;
    colour(5, 90, 110, 230);
    model.scene.viewPoint.eye = {10.0, 50.0, -80.0};
    model.scene.viewPoint.lookAt = {2.0, 8.0, 5.0};
    model.scene.ambient = 60;
    model.scene.lights.on[0] = 1;
    model.scene.lights.position[0] = {-70, 120, -90};
    model.scene.lights.intensity[0] = 255;
    model.scene.lights.on[1] = 1;
    model.scene.lights.position[1] = {90, 60, -40};
    model.scene.lights.intensity[1] = 120;
    // The views in the default arrangement of a 640 x 480 screen, as a run would leave them.
    ws::testing::testWindowSystem().screen = {640, 480};
    const auto slots = defaultLayoutSlots(480);
    for (int r = 0; r < VIEW_RECT_COUNT; ++r) {
        ui.viewRectangles.rect[r] = slots[r];
    }
    convertLoadedRectangles();
    for (int r = 0; r < VIEW_RECT_COUNT; ++r) {
        ws::MoveWindow(viewWindowOf(r), ui.viewRectangles.rect[r], false);
    }
    shell.recentFiles.clear();  // the example's settings name no file of this machine
    ASSERT_TRUE(writeSettingsTo((dir / kSettings).string()));
}

class Example : public ::testing::Test {
protected:
    void SetUp() override { kestrix = KESTRIX_BINARY; }

    std::string render(const std::string& extra)
    {
        return shellQuoted(kestrix) + " render " + shellQuoted((kExamples / kModel).string()) +
               " --settings " + shellQuoted((kExamples / kSettings).string()) +
               " -o STILL.BMP --size 160x138 --plane 480x414" + extra;
    }

    const testing::TestDirectory dir{"example"};
    std::string kestrix;
};

TEST_F(Example, FilesAreWhatTheModellingOperationsMake)
{
    makeStillLife(dir);
    if (std::getenv("KESTRIX_UPDATE_EXAMPLES") != nullptr) {
        fs::copy_file(dir / kModel, kExamples / kModel, fs::copy_options::overwrite_existing);
        fs::copy_file(dir / kSettings, kExamples / kSettings, fs::copy_options::overwrite_existing);
    }
    EXPECT_EQ(model.store.figureCount, 6);
    EXPECT_TRUE(fileBytes(dir / kModel) == fileBytes(kExamples / kModel))
        << "examples/" << kModel << " differs from what the operations make; "
        << "KESTRIX_UPDATE_EXAMPLES=1 writes it anew";
    EXPECT_EQ(fileText(dir / kSettings), fileText(kExamples / kSettings));
}

TEST_F(Example, RenderedBitmapHasItsSizeAndPalette)
{
    ASSERT_EQ(runIn(dir, render(" --default-palette")), 0) << fileText(dir / "out.txt");
    const std::string py = testing::pythonWithImageLibrary();
    ASSERT_FALSE(py.empty()) << "no python3 with the image library (python3-pil)";
    // The default palette: seven ramps of 32 and 32 blacks.
    const std::string check =
        "import sys\n"
        "from PIL import Image\n"
        "im = Image.open('STILL.BMP')\n"
        "assert im.format == 'BMP' and im.mode == 'P' and im.size == (160, 138), "
        "(im.format, im.mode, im.size)\n"
        "p = im.getpalette()\n"
        "assert len(p) == 768, len(p)\n"
        "ramps = [(0,0,1),(1,0,1),(1,0,0),(1,1,0),(0,1,0),(0,1,1),(1,1,1),(0,0,0)]\n"
        "for i in range(256):\n"
        "    v = 255 if i % 32 == 31 else 8 * (i % 32 + 1)\n"
        "    assert tuple(p[3*i:3*i+3]) == tuple(v * c for c in ramps[i // 32]), i\n"
        "print(len(set(im.convert('RGB').getdata())))\n";
    std::ofstream(dir / "check.py") << check;
    ASSERT_EQ(runIn(dir, py + " check.py"), 0) << fileText(dir / "out.txt");
    EXPECT_GT(std::stoi(fileText(dir / "out.txt")), 20);

    ASSERT_EQ(runIn(dir, "identify -format '%m %w %h %z %k %[colorspace]\\n' STILL.BMP"), 0)
        << fileText(dir / "out.txt");
    std::istringstream identified(fileText(dir / "out.txt"));
    std::string format;
    int width = 0, height = 0, depth = 0, colours = 0;
    identified >> format >> width >> height >> depth >> colours;
    EXPECT_EQ(format, "BMP3");
    EXPECT_EQ(width, 160);
    EXPECT_EQ(height, 138);
    EXPECT_EQ(depth, 8);
    EXPECT_GT(colours, 20);
    ASSERT_EQ(runIn(dir, "identify -verbose STILL.BMP"), 0);
    EXPECT_NE(fileText(dir / "out.txt").find("Colormap entries: 256"), std::string::npos);
}

TEST_F(Example, OptimisedPaletteStartsWithTheFirstPixel)
{
    ASSERT_EQ(runIn(dir, render(" --optimise")), 0) << fileText(dir / "out.txt");
    const std::string py = testing::pythonWithImageLibrary();
    ASSERT_FALSE(py.empty()) << "no python3 with the image library (python3-pil)";
    // Colours are collected in row order from the top left; every pixel shows a colour of the
    // palette.
    const std::string check =
        "from PIL import Image\n"
        "im = Image.open('STILL.BMP')\n"
        "p = im.getpalette()\n"
        "rgb = im.convert('RGB')\n"
        "assert tuple(p[0:3]) == rgb.getpixel((0, 0)), (p[0:3], rgb.getpixel((0, 0)))\n"
        "entries = set(tuple(p[3*i:3*i+3]) for i in range(256))\n"
        "assert set(rgb.getdata()) <= entries\n";
    std::ofstream(dir / "check.py") << check;
    EXPECT_EQ(runIn(dir, py + " check.py"), 0) << fileText(dir / "out.txt");
}

}  // namespace
}  // namespace kestrix
