// The fast path renders the same bytes as the reference path: the three plane files, the
// bitmap file of the picture and every callback, scene by scene, on one thread and on several.

#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/modes.h"
#include "model/revolve.h"
#include "model/scene.h"
#include "model/solids.h"
#include "model/spline.h"
#include "raytrace/bmp.h"
#include "raytrace/coverage.h"
#include "raytrace/fasttracer.h"
#include "raytrace/hierarchy.h"
#include "raytrace/render.h"
#include "resources/texts.h"

#include "../../bench/scenes.h"
#include "../testfiles.h"
#include "fixtures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <thread>

namespace kestrix {
namespace {

using testing::fileBytes;
using testing::writeBytes;

using testing::lookFrom;
using testing::onlyLight;
using testing::putProfile;
using testing::square;
using testing::wall;

// Records every callback in order as one line each; answers questions from scripts.
struct RecordingRender : RenderCallbacks {
    std::vector<std::string> log;
    std::deque<bool> yesNo;
    bool optimise = false;
    bool alwaysNo = false;
    long pixels = 0;

    bool askYesNo(const std::string& text, const std::string&) override
    {
        // The tracing threads get well ahead of the pixel loop before the first answer.
        if (std::find_if(log.begin(), log.end(), [](const std::string& line) {
                return line.rfind("ask ", 0) == 0;
            }) == log.end()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        log.push_back("ask " + text);
        const bool answer = !yesNo.empty() && yesNo.front();
        if (!yesNo.empty()) {
            yesNo.pop_front();
        }
        return answer;
    }
    void beep() override { log.push_back("beep"); }
    void showMessage(const std::string& text) override { log.push_back("message " + text); }
    bool askOkCancel(const std::string& text, const std::string&) override
    {
        log.push_back("ok? " + text);
        return optimise;
    }
    void busyCursor(int code) override { log.push_back("cursor " + std::to_string(code)); }
    void pixelDone(int, int) override { ++pixels; }
    void rowDone(int y) override { log.push_back("row " + std::to_string(y)); }
    bool answersNoToMissingPictures() const override { return alwaysNo; }
};

// Everything a render leaves behind.
struct Result {
    RenderOutcome outcome = RenderOutcome::NotStarted;
    std::vector<uint8_t> planes[3];
    std::vector<uint8_t> bitmap;
    std::vector<std::string> log;
    long pixels = 0;
};

struct SceneSetup {
    std::function<void()> build;
    int width = 40;
    int height = 30;
    // Answers to the missing-picture questions; optimise the palette at the end.
    std::deque<bool> yesNo;
    bool optimise = false;
    bool alwaysNo = false;
    int samples = 1;
};

class FastPath : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::resetModel();
        dir = std::filesystem::temp_directory_path() /
              ("kestrix-fast-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    Result render(const SceneSetup& setup, TracePath path, int threads,
                  PrimarySearch search = PrimarySearch::Chosen)
    {
        ViewPoint v = model.scene.viewPoint;
        CameraFrame frame;
        updateCamera(v, 0, 0, frame);
        RenderRequest r;
        r.width = setup.width;
        r.height = setup.height;
        r.referenceWidth = 10 * setup.width;
        r.referenceHeight = 10 * setup.height;
        r.camera = {toVec3(v.eye), toVec3(v.lookAt), frame.cameraUp, frame.cameraRight};
        r.planeDirectory = dir.string();
        r.path = path;
        r.threads = threads;
        r.samples = setup.samples;
        r.primarySearch = search;
        RecordingRender callbacks;
        callbacks.yesNo = setup.yesNo;
        callbacks.optimise = setup.optimise;
        callbacks.alwaysNo = setup.alwaysNo;
        RenderImage image;
        PaletteTables tables;
        Result out;
        out.outcome = RenderScene(model.store, model.scene, r, callbacks, image, tables);
        out.planes[0] = fileBytes(dir / kPlaneFileRed);
        out.planes[1] = fileBytes(dir / kPlaneFileGreen);
        out.planes[2] = fileBytes(dir / kPlaneFileBlue);
        out.bitmap = writeBitmap8(image.imageWidth, image.imageHeight, image.pixels,
                                  image.paletteRed, image.paletteGreen, image.paletteBlue);
        out.log = callbacks.log;
        out.pixels = callbacks.pixels;
        return out;
    }

    // Renders the scene with the reference path and with the fast path on one and on four
    // threads, its primary hits found as the scene is judged to need and row by row; every
    // byte must agree. Returns the reference result.
    Result renderAllWays(const SceneSetup& setup)
    {
        setup.build();
        const Result reference = render(setup, TracePath::Reference, 1);
        EXPECT_EQ(reference.outcome, RenderOutcome::Finished);
        for (const auto& [threads, search] :
             {std::pair{1, PrimarySearch::Chosen}, std::pair{4, PrimarySearch::Chosen},
              std::pair{1, PrimarySearch::ByRows}, std::pair{4, PrimarySearch::ByRows}}) {
            const Result fast = render(setup, TracePath::Fast, threads, search);
            const std::string where = std::to_string(threads) + " thread(s)" +
                                      (search == PrimarySearch::ByRows ? ", by rows" : "");
            EXPECT_EQ(fast.outcome, reference.outcome) << where;
            const char* names[3] = {"red", "green", "blue"};
            for (int c = 0; c < 3; ++c) {
                EXPECT_TRUE(fast.planes[c] == reference.planes[c])
                    << names[c] << " plane, " << where << ": "
                    << difference(fast.planes[c], reference.planes[c], setup.width);
            }
            EXPECT_TRUE(fast.bitmap == reference.bitmap)
                << "bitmap, " << where << ": " << difference(fast.bitmap, reference.bitmap, 0);
            EXPECT_EQ(fast.log, reference.log) << where;
            EXPECT_EQ(fast.pixels, reference.pixels) << where;
        }
        return reference;
    }

    // How many bytes differ, and where the first one is.
    static std::string difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                                  int width)
    {
        std::ostringstream out;
        if (a.size() != b.size()) {
            out << "sizes " << a.size() << " and " << b.size();
            return out.str();
        }
        size_t count = 0;
        size_t firstAt = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i] != b[i]) {
                firstAt = count == 0 ? i : firstAt;
                ++count;
            }
        }
        out << count << " bytes differ";
        if (count > 0) {
            out << ", the first at byte " << firstAt;
            if (width > 0) {
                out << " (x " << firstAt % static_cast<size_t>(width) << ", y "
                    << firstAt / static_cast<size_t>(width) << ")";
            }
            out << ": " << int(a[firstAt]) << " against " << int(b[firstAt]);
        }
        return out.str();
    }

    static int distinctColours(const Result& r)
    {
        std::set<int> colours;
        for (size_t p = 0; p < r.planes[0].size(); ++p) {
            colours.insert(r.planes[0][p] << 16 | r.planes[1][p] << 8 | r.planes[2][p]);
        }
        return static_cast<int>(colours.size());
    }

    // A solid from a model generator, from anchorPoint a to cursorPoint c, in slot f.
    static void solid(bool (*build)(ModelState&), int f, ModelPoint a, ModelPoint c)
    {
        model.store.currentFigure = static_cast<int16_t>(f);
        model.anchorPoint = a;
        model.cursorPoint = c;
        ASSERT_TRUE(build(model));
        model.store.figures[f].selected = 1;
        model.store.singleSelect = 0;
    }

    static Material& material(int f) { return model.scene.materials[f]; }

    // An 8-bit picture of w x h with a colour ramp per column, and a 4-bit one.
    void writePictures()
    {
        std::vector<uint8_t> indices;
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 18; ++x) {
                indices.push_back(static_cast<uint8_t>(x * 13 + y * 7));
            }
        }
        uint8_t red[256], green[256], blue[256];
        for (int i = 0; i < 256; ++i) {
            red[i] = static_cast<uint8_t>(i);
            green[i] = static_cast<uint8_t>(255 - i);
            blue[i] = static_cast<uint8_t>((i * 5) % 256);
        }
        writeBytes(dir / "ramp.bmp", writeBitmap8(18, 12, indices, red, green, blue));
    }

    void map(int k, int figure, int kind, const char* name, int face, StoredDoubles placement,
             const std::vector<int16_t>& corners)
    {
        MappingEntry& e = model.scene.mapping[k];
        e.figure = static_cast<int16_t>(figure);
        e.kind = static_cast<int16_t>(kind);
        e.face = static_cast<int16_t>(face);
        std::strcpy(e.directory, dir.string().c_str());
        std::strcpy(e.fileName, name);
        e.placement = placement;
        e.faceVertexCount = static_cast<int16_t>(corners.size());
        for (size_t i = 0; i < corners.size(); ++i) {
            e.faceVertices[i] = corners[i];
        }
    }

    std::filesystem::path dir;
};

TEST_F(FastPath, SolidsOverAFloor)
{
    SceneSetup s;
    s.build = [] {
        lookFrom(0, -160, 60, 0, 0, 0);
        solid(buildSphere, 0, {-30, 0, 0}, {-10, 0, 0});
        solid(buildHexahedron, 1, {20, 10, -10}, {40, 10, -10});
        solid(buildCone, 2, {10, -30, -20}, {10, -30, 10});
        putProfile(3, square(-80, -80, 80, 80, -22));
        material(0).colorR = 200;
        material(1).colorB = 30;
        material(2).hilight = 3;
        onlyLight(0, 80, -90, 120);
    };
    s.optimise = true;
    const Result r = renderAllWays(s);
    EXPECT_GT(distinctColours(r), 20);
}

TEST_F(FastPath, SweepAndRevolve)
{
    SceneSetup s;
    s.build = [] {
        lookFrom(20, -150, 70, 0, 0, 0);
        // A closed triangle swept upwards.
        const std::vector<ModelPoint> profile = {
            {-40, -10, -20}, {-10, -10, -20}, {-25, 15, -20}, {-40, -10, -20}};
        testing::putProfile(0, profile);
        for (size_t i = 0; i < profile.size(); ++i) {
            model.sketch.setEntry(static_cast<int>(i), profile[i]);
        }
        model.sketch.setEntry(static_cast<int>(profile.size()), {END_MARK, END_MARK, END_MARK});
        model.scene.creation.sweepData = 3;
        model.cursorPoint = {-40, -10, 25};
        model.store.currentFigure = 0;
        ASSERT_TRUE(
            sweepProfile(model.store, model.sketch, model.cursorPoint, model.scene.creation));
        model.store.figures[0].kind = FIGURE_SURFACE;
        // A vase turned about the vertical axis through (30, 0).
        testing::putProfile(1, {{30, 0, -20}, {45, 0, -10}, {40, 0, 10}, {50, 0, 25}});
        model.scene.creation.revoleData = 12;
        model.scene.creation.revoleAngle = 360;
        model.cursorPoint = {30, 0, 0};
        model.store.currentFigure = 1;
        ASSERT_TRUE(revolveProfile(model.store, model.sketch, model.cursorPoint,
                                   model.scene.creation, ViewAxis::Z));
        model.store.figures[1].kind = FIGURE_SURFACE;
        putProfile(2, square(-90, -90, 90, 90, -21));
        onlyLight(0, -60, -100, 90);
    };
    const Result r = renderAllWays(s);
    EXPECT_GT(distinctColours(r), 10);
}

TEST_F(FastPath, MirrorsFacingEachOther)
{
    SceneSetup s;
    s.build = [] {
        lookFrom(0, -120, 10, 0, 0, 0);
        putProfile(0, wall(-40, -60, 60, -30, 40));
        putProfile(1, wall(40, -60, 60, -30, 40));
        material(0).mirror = 255;
        material(1).mirror = 200;
        solid(buildSphere, 2, {0, 0, 0}, {12, 0, 0});
        material(2).colorG = 220;
        onlyLight(0, 30, -80, 60);
    };
    s.width = 36;
    s.height = 28;
    renderAllWays(s);
}

TEST_F(FastPath, TransparentFigureCastsAShadowAndRefracts)
{
    SceneSetup s;
    s.build = [] {
        lookFrom(30, -140, 90, 0, 0, 0);
        putProfile(0, square(-80, -80, 80, 80, -20));
        putProfile(1, square(-30, -30, 20, 20, 20));
        material(1).trans = 180;
        material(1).refract = 150;
        material(1).colorR = 250;
        solid(buildSphere, 2, {30, -20, 0}, {45, -20, 0});
        material(2).trans = 120;
        material(2).refract = 130;
        // An opaque blocker among the transparent ones.
        putProfile(3, square(40, 30, 70, 60, 30));
        onlyLight(0, -20, -10, 140);
    };
    renderAllWays(s);
}

TEST_F(FastPath, SmoothShadingAndSeveralLights)
{
    SceneSetup s;
    s.build = [] {
        lookFrom(-40, -120, 50, 0, 0, 0);
        solid(buildSphere, 0, {0, 0, 0}, {25, 0, 0});
        material(0).smoothly = 1;
        material(0).hilight = 2;
        solid(buildCylinder, 1, {40, 30, -20}, {40, 30, 20});
        material(1).smoothly = 1;
        putProfile(2, square(-90, -90, 90, 90, -26));
        onlyLight(0, 80, -90, 120);
        model.scene.lights.on[3] = 1;
        model.scene.lights.position[3] = {-100, 40, -60};
        model.scene.lights.intensity[3] = 150;
        model.scene.lights.on[9] = 1;
        model.scene.lights.position[9] = {0, 200, 0};
        model.scene.lights.intensity[9] = 90;
    };
    s.optimise = true;
    const Result r = renderAllWays(s);
    EXPECT_GT(distinctColours(r), 30);
}

TEST_F(FastPath, WholeAndPartialPictures)
{
    writePictures();
    SceneSetup s;
    s.build = [this] {
        lookFrom(0, -120, 20, 0, 0, 0);
        solid(buildSphere, 0, {-25, 0, 0}, {-5, 0, 0});
        map(0, 0, 8, "RAMP.BMP", 0, {-25.0, 0.0, -40.0}, {});
        putProfile(1, wall(10, 5, 60, -30, 30));
        map(1, 1, 4, "ramp.bmp", 0, {0.0, 1.0, 0.0}, {0, 1, 2, 3});
        putProfile(2, square(-90, -90, 90, 90, -30));
        onlyLight(0, 0, -100, 60);
    };
    const Result r = renderAllWays(s);
    EXPECT_GT(distinctColours(r), 30);
}

// Entries that settle no colour: a kind that is neither partial nor whole leaves each light
// pass's colour as the pass before left it, a partial mapping of another face is counted like
// an entry of another figure, and an entry of a figure that is not rendered changes nothing.
TEST_F(FastPath, MappingEntriesThatSettleNothing)
{
    writePictures();
    SceneSetup s;
    s.build = [this] {
        lookFrom(0, -120, 20, 0, 0, 0);
        solid(buildSphere, 0, {-25, 0, 0}, {-5, 0, 0});
        map(3, 0, 12, "ramp.bmp", 0, {-25.0, 0.0, -40.0}, {});
        putProfile(1, wall(10, 5, 60, -30, 30));
        map(5, 1, 4, "ramp.bmp", 7, {0.0, 1.0, 0.0}, {0, 1, 2, 3});
        map(9, 6, 8, "ramp.bmp", 0, {0.0, 0.0, 0.0}, {});
        putProfile(2, square(-90, -90, 90, 90, -30));
        material(2).mirror = 100;
        onlyLight(0, 0, -100, 60);
        model.scene.lights.on[4] = 1;
        model.scene.lights.position[4] = {-80, 40, -50};
        model.scene.lights.intensity[4] = 120;
    };
    const Result r = renderAllWays(s);
    EXPECT_GT(distinctColours(r), 10);
}

TEST_F(FastPath, MissingPictureAnswersTakeEffectInPixelOrder)
{
    SceneSetup s;
    s.build = [this] {
        lookFrom(0, -120, 20, 0, 0, 0);
        solid(buildSphere, 0, {-25, 0, 0}, {-5, 0, 0});
        map(0, 0, 8, "NONE.BMP", 0, {-25.0, 0.0, -40.0}, {});
        putProfile(1, wall(10, 5, 60, -30, 30));
        map(1, 1, 4, "NONE.BMP", 0, {0.0, 1.0, 0.0}, {0, 1, 2, 3});
        // A mirror shows the sphere again further down the picture.
        putProfile(2, square(-90, -90, 90, 90, -30));
        material(2).mirror = 128;
        onlyLight(0, 0, -100, 60);
    };
    // No a few times, then Yes gives up one figure's picture; the other's is asked for until
    // its own Yes.
    s.yesNo = {false, false, false, false, true, false, false, false, false, false, false, true};
    const Result r = renderAllWays(s);
    int asked = 0;
    for (const std::string& line : r.log) {
        asked += line.rfind("ask ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(asked, 12);

    // Answered No without asking, on the tracing threads.
    s.yesNo.clear();
    const Result askedNo = render(s, TracePath::Reference, 1);
    s.alwaysNo = true;
    const Result silent = render(s, TracePath::Fast, 4);
    EXPECT_EQ(silent.planes[0], askedNo.planes[0]);
    EXPECT_EQ(silent.planes[2], askedNo.planes[2]);
}

TEST_F(FastPath, GivenUpPictureReachesPixelsTracedBeforeTheAnswer)
{
    writePictures();
    SceneSetup s;
    s.build = [this] {
        lookFrom(0, -120, 0, 0, 0, 0);
        // A surface of two faces, left and right. The left one takes a picture that exists;
        // the right one reaches the whole mapping of a missing picture. Once that is given up,
        // the left face shows its plain colour too, also where the tracing threads traced it
        // before the answer.
        testing::putMesh(0, {{{-30, 0, 20}, {0, 0, 20}, {30, 0, 20}},
                             {{-30, 0, -20}, {0, 0, -20}, {30, 0, -20}}});
        map(0, 0, 4, "ramp.bmp", 0, {0.0, 1.0, 0.0}, {0, 1, 5, 4});
        map(1, 0, 8, "NONE.BMP", 0, {0.0, 0.0, -40.0}, {});
        onlyLight(0, 0, -100, 60);
    };
    s.yesNo = {true};
    const Result r = renderAllWays(s);
    EXPECT_EQ(
        std::count(r.log.begin(), r.log.end(), std::string("ask ") + texts::kWholeTextureMissing),
        1);
}

TEST_F(FastPath, HitsBehindTheEyeAndTies)
{
    SceneSetup s;
    s.build = [] {
        // The eye between two walls: the one behind it is nearer, and primary rays take it.
        lookFrom(0, 0, 0, 0, 100, 0);
        putProfile(0, wall(80, -200, 200, -200, 200));
        putProfile(1, wall(-30, -8, 8, -6, 6));
        material(0).colorB = 250;
        material(1).colorR = 250;
        // Two figures on the same plane: the earlier one shows.
        putProfile(2, wall(60, -60, -15, -40, 0));
        putProfile(3, wall(60, -60, -15, -40, 0));
        material(2).colorG = 250;
        material(3).colorG = 20;
        onlyLight(0, 0, 20, 0);
    };
    const Result r = renderAllWays(s);
    // The wall behind the eye fills the middle of the picture; the earlier of the two walls
    // on one plane shows at the lower left.
    const size_t centre = 15 * 40 + 20;
    EXPECT_GT(r.planes[0][centre], r.planes[2][centre]);
    const size_t lowerLeft = 25 * 40 + 3;
    EXPECT_GT(r.planes[1][lowerLeft], r.planes[0][lowerLeft]);
}

// The benchmark's scenes, small: the 99 spheres over their mirror smooth-shaded, and the
// largest model (100 spheres of 2552 entries, some smooth), each on its own picture plane.
//
// The reference path tries every one of the largest model's triangles for each ray, so under
// a sanitizer its picture is smaller: the same model and set-up, glass, mirror, smooth and
// flat spheres and their shadows still in it. The spheres' picture stays whole: the smaller
// ones tried lose its one ray that runs exactly along a triangle's plane.
#ifdef KESTRIX_SANITIZED_TESTS
constexpr int kLargestModelSize[2] = {8, 7};
#else
constexpr int kLargestModelSize[2] = {12, 10};
#endif

TEST_F(FastPath, SmoothSpheresOverAMirror)
{
    SceneSetup s;
    s.build = [] { benchscenes::buildSpheres(99, true); };
    s.width = 24;
    s.height = 20;
    s.optimise = true;
    const Result r = renderAllWays(s);
    EXPECT_GT(distinctColours(r), 40);
}

TEST_F(FastPath, LargestModel)
{
    SceneSetup s;
    s.build = [] { benchscenes::buildLargestModel(true); };
    s.width = kLargestModelSize[0];
    s.height = kLargestModelSize[1];
    const Result r = renderAllWays(s);
    EXPECT_GT(distinctColours(r), 20);
}

// Figures beyond 3000 from the origin, where the box test reaches back to 3000, and near the
// end of the 16-bit range, where it is unbounded; slivers among them, whose area test lets
// points through from farther away.
TEST_F(FastPath, FarFiguresAndSlivers)
{
    SceneSetup s;
    s.build = [] {
        lookFrom(32700, -40, 5, 32700, 50, 0);
        putProfile(0, wall(100, 30000, 32767, -40, 40));
        putProfile(1, {{32680, 40, -20}, {32767, 40, -19}, {32730, 40, 25}, {32680, 40, -20}});
        putProfile(2, {{32650, 60, -30}, {32766, 61, -29}, {32650, 60, -28}, {32650, 60, -30}});
        putProfile(3, {{32660, 20, 10}, {32750, 20, 10}, {32700, 21, 12}, {32660, 20, 10}});
        // One edge of one unit, the others of a thousand.
        putProfile(4, {{31700, 30, -5}, {31701, 30, -5}, {32740, 31, 6}, {31700, 30, -5}});
        material(4).colorR = 250;
        material(4).colorB = 250;
        material(1).colorR = 240;
        material(2).colorG = 240;
        material(3).colorB = 240;
        material(0).mirror = 120;
        onlyLight(0, 32600, -80, 60);
    };
    const Result r = renderAllWays(s);
    EXPECT_GT(distinctColours(r), 10);
}

// Random walls, squares and solids with random materials and lights; the seed is printed.
TEST_F(FastPath, RandomScenes)
{
    for (unsigned seed : {11u, 12u, 13u, 14u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        testing::resetModel();
        SceneSetup s;
        s.width = 32;
        s.height = 24;
        s.build = [seed] {
            std::mt19937 random(seed);
            auto in = [&](int lo, int hi) {
                return std::uniform_int_distribution<int>(lo, hi)(random);
            };
            lookFrom(in(-80, 80), -150, in(-20, 90), 0, 0, 0);
            for (int f = 0; f < 8; ++f) {
                const int x = in(-60, 40);
                const int y = in(-60, 40);
                const int z = in(-40, 30);
                switch (in(0, 3)) {
                    case 0:
                        putProfile(f, square(x, y, x + in(5, 50), y + in(5, 50), z));
                        break;
                    case 1:
                        putProfile(f, wall(y, x, x + in(5, 50), z, z + in(5, 50)));
                        break;
                    case 2:
                        solid(buildSphere, f,
                              {static_cast<int16_t>(x), static_cast<int16_t>(y),
                               static_cast<int16_t>(z)},
                              {static_cast<int16_t>(x + in(3, 20)), static_cast<int16_t>(y),
                               static_cast<int16_t>(z)});
                        break;
                    default:
                        solid(buildOctahedron, f,
                              {static_cast<int16_t>(x), static_cast<int16_t>(y),
                               static_cast<int16_t>(z)},
                              {static_cast<int16_t>(x + in(3, 20)), static_cast<int16_t>(y),
                               static_cast<int16_t>(z)});
                        break;
                }
                Material& m = material(f);
                m.mirror = static_cast<int16_t>(in(0, 3) == 0 ? in(50, 255) : 0);
                m.trans = static_cast<int16_t>(in(0, 3) == 0 ? in(50, 255) : 0);
                m.refract = static_cast<int16_t>(in(80, 200));
                m.smoothly = static_cast<int16_t>(in(0, 4) == 0 ? 1 : 0);
                m.hilight = static_cast<int16_t>(in(0, 4));
                m.colorR = static_cast<int16_t>(in(0, 255));
                m.colorG = static_cast<int16_t>(in(0, 255));
                m.colorB = static_cast<int16_t>(in(0, 255));
            }
            onlyLight(0, in(-100, 100), in(-100, 100), in(20, 150));
            model.scene.lights.on[5] = 1;
            model.scene.lights.position[5] = {static_cast<int16_t>(in(-100, 100)),
                                              static_cast<int16_t>(in(20, 150)),
                                              static_cast<int16_t>(in(-100, 100))};
            model.scene.lights.intensity[5] = static_cast<int16_t>(in(50, 255));
        };
        renderAllWays(s);
    }
}

// Surfaces of random points: triangles so large that every ray meets the boxes of most of
// them, seen from outside the cloud and from inside it (hits on both sides of the eye), with
// mirrors, a transparent figure and several rays a pixel, and lights in front of the cloud,
// behind it, beside it and within it (so that shadow rays cross it whole or from the middle);
// the seed is printed.
TEST_F(FastPath, SurfacesOfRandomPoints)
{
    struct Case {
        const char* name;
        bool inside;
        int samples;
        bool glass;
        // Up to two lights, (x, y, z); y = -200 is between the eye and the cloud.
        std::vector<std::array<int, 3>> lights;
    };
    const Case cases[] = {
        {"outside, a light in front", false, 1, false, {{40, -200, 90}}},
        {"outside, lights behind and beside, glass",
         false,
         1,
         true,
         {{-20, 300, 10}, {400, 0, 30}}},
        {"outside, a light within, glass", false, 2, true, {{10, 5, -15}}},
        {"inside, lights within and in front", true, 2, false, {{-30, 20, 10}, {60, -200, 120}}},
    };
    for (unsigned seed : {21u, 22u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", " + c.name);
            testing::resetModel();
            SceneSetup s;
            s.width = 20;
            s.height = 16;
            s.samples = c.samples;
            s.build = [seed, &c] {
                std::mt19937 random(seed);
                auto in = [&](int lo, int hi) {
                    return static_cast<int16_t>(std::uniform_int_distribution<int>(lo, hi)(random));
                };
                if (c.inside)
                    lookFrom(0, 0, 0, 10, 40, 5);
                else
                    lookFrom(30, -400, 60, 0, 0, 0);
                for (int f = 0; f < 3; ++f)
                    benchscenes::putRandomSurface(f, 8, 8, 80, random);
                for (int f = 0; f < 3; ++f) {
                    material(f).colorR = in(0, 255);
                    material(f).colorG = in(0, 255);
                    material(f).colorB = in(0, 255);
                    material(f).mirror = static_cast<int16_t>(f == 1 ? 150 : 0);
                }
                if (c.glass) {
                    material(2).trans = 160;
                    material(2).refract = 130;
                }
                for (size_t l = 0; l < c.lights.size(); ++l) {
                    const auto [x, y, z] = c.lights[l];
                    if (l == 0) {
                        onlyLight(0, x, y, z);
                    } else {
                        model.scene.lights.on[l] = 1;
                        model.scene.lights.intensity[l] = 180;
                        model.scene.lights.position[l] = {static_cast<int16_t>(x),
                                                          static_cast<int16_t>(z),
                                                          static_cast<int16_t>(y)};
                    }
                }
            };
            renderAllWays(s);
        }
    }
}

// The shadow searches through the grid give the reference walk's answer for points on the
// triangles (starting from them) and points anywhere, lights in the cloud, far from it, near
// the points (where one triangle or none decides) and on the points themselves, opaque and
// transparent blockers.
TEST_F(FastPath, ShadowsThroughTheGridAreThoseOfTheReferenceWalk)
{
    std::mt19937 random(7);
    lookFrom(0, -3000, 0, 0, 0, 0);
    for (int f = 0; f < 4; ++f)
        benchscenes::putRandomSurface(f, 12, 12, 200, random);
    material(1).trans = 120;
    material(3).trans = 200;
    const CameraView view = testing::sceneCamera();
    RenderInputs inputs;
    ASSERT_EQ(prepareRender(model.store, model.scene, view, 48, 40, 480, 414, inputs, nullptr, 4),
              0);
    RecordingRender callbacks;
    FastInputs fast;
    ASSERT_TRUE(fast.build(inputs, callbacks, 4, PrimarySearch::ByRows));
    ASSERT_TRUE(fast.shadows.used());
    FastTracer tracer(inputs, fast, callbacks);
    Tracer reference(inputs, callbacks);
    tracer.reset();
    reference.reset();
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    auto anywhere = [&](double range) {
        return Vec3{uniform(-range, range), uniform(-range, range), uniform(-range, range)};
    };
    int answers[3] = {0, 0, 0};
    for (int q = 0; q < 3000; ++q) {
        // A point of a triangle, or one anywhere.
        Vec3 point = anywhere(250.0);
        TriangleRef from;
        if (q % 3 != 0) {
            const int f = q % 4;
            const auto& triangles = inputs.triangles.figures[f].triangles;
            const int32_t t = static_cast<int32_t>(random() % triangles.size());
            const Triangle& tri = triangles[static_cast<size_t>(t)];
            double a = uniform(0.0, 1.0);
            double b = uniform(0.0, 1.0);
            if (a + b > 1.0) {
                a = 1.0 - a;
                b = 1.0 - b;
            }
            point = vertexOf(tri, 0) + a * (vertexOf(tri, 1) - vertexOf(tri, 0)) +
                    b * (vertexOf(tri, 2) - vertexOf(tri, 0));
            from = {static_cast<int16_t>(f), t};
        }
        // Lights anywhere, and lights near the point, where one triangle or none decides.
        const double reaches[] = {0.5, 3.0, 12.0, 40.0, 150.0, 30000.0};
        const double reach = reaches[(q / 3) % 6];
        Vec3 light = q % 2 == 0 ? anywhere(q % 4 == 0 ? 30000.0 : 220.0)
                                : point + reach * normalise(anywhere(1.0));
        if (q % 97 == 0)
            light = point;
        SCOPED_TRACE("query " + std::to_string(q));
        const int16_t expected = reference.ShadowTest(point, light, from);
        ASSERT_EQ(tracer.ShadowTest(point, light, from), expected);
        ++answers[expected == NO_HIT ? 0 : expected == FULL_SHADOW ? 1 : 2];
    }
    // Lit points, shadowed ones and ones behind glass alone.
    EXPECT_GT(answers[0], 100);
    EXPECT_GT(answers[1], 100);
    EXPECT_GT(answers[2], 10);
}

// The row-wise search is taken where the hierarchy's searches of the primary rays would test
// most triangles (the surfaces of random points), and left where they do not (the largest
// model); the row search finds what each ray's search finds.
TEST_F(FastPath, TheRowWiseSearchIsTakenWhereTheHierarchyCannotServe)
{
    struct Case {
        const char* name;
        std::function<void()> build;
        bool rows;
    };
    const Case cases[] = {
        {"random surfaces",
         [] {
             std::mt19937 random(5);
             lookFrom(0, -3000, 0, 0, 0, 0);
             for (int f = 0; f < 8; ++f)
                 benchscenes::putRandomSurface(f, 30, 30, 1000, random);
         },
         true},
        {"largest model", [] { benchscenes::buildLargestModel(true); }, false},
        {"spheres", [] { benchscenes::buildSpheres(99, true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::resetModel();
        c.build();
        ViewPoint v = model.scene.viewPoint;
        CameraFrame frame;
        updateCamera(v, 0, 0, frame);
        const CameraView view{toVec3(v.eye), toVec3(v.lookAt), frame.cameraUp, frame.cameraRight};
        RenderInputs inputs;
        ASSERT_EQ(
            prepareRender(model.store, model.scene, view, 48, 40, 480, 414, inputs, nullptr, 4), 0);
        RecordingRender callbacks;
        FastInputs fast;
        ASSERT_TRUE(fast.build(inputs, callbacks, 4));
        EXPECT_EQ(fast.visibility.used(), c.rows);
        EXPECT_EQ(fast.shadows.used(), c.rows);
        if (!c.rows)
            continue;
        // A row found both ways.
        FastTracer tracer(inputs, fast, callbacks);
        tracer.reset();
        PrimaryVisibility::Row row;
        fast.visibility.trace(20, 1, tracer, row);
        int hits = 0;
        for (int px = 0; px < 48; ++px) {
            const Vec3 d = tracer.PrimaryRay(px, 20);
            const int16_t f = tracer.FindNearestHit(view.eye, view.lookAt, d, RAY_PRIMARY, {});
            const PreparedTriangle* p = row.nearest[static_cast<size_t>(px)];
            ASSERT_EQ(f, p != nullptr ? p->figure : NO_HIT) << px;
            if (p != nullptr) {
                EXPECT_EQ(tracer.hit.hitTriangle, (TriangleRef{p->figure, p->index})) << px;
                ++hits;
            }
        }
        EXPECT_GT(hits, 24);
    }
}

// The coverage mask drawn on several threads is the mask of the polygons projected one point
// after the other and filled one by one, also where the projection refuses points (beside the
// eye) and a refused point takes the place of the one before it, across figures too.
TEST_F(FastPath, CoverageMaskIsTheSameOnEveryThreadCount)
{
    lookFrom(0, -100, 0, 0, 0, 0);
    solid(buildSphere, 0, {-20, 0, 0}, {-5, 0, 0});
    // Points at the eye's depth are refused; the last point of one figure and the first of
    // the next among them.
    putProfile(1, {{10, -20, -10}, {40, -20, -10}, {50, -100, 5}, {10, -20, -10}});
    putProfile(2, {{60, -100, 0}, {20, 0, 20}, {40, 0, 30}, {30, 0, 5}, {60, -100, 0}});
    putProfile(3, square(-60, -60, 60, 60, -25));
    ViewPoint v = model.scene.viewPoint;
    CameraFrame frame;
    updateCamera(v, 0, 0, frame);
    const CameraView view{toVec3(v.eye), toVec3(v.lookAt), frame.cameraUp, frame.cameraRight};
    const int w = 90;
    const int h = 70;
    const double scale = std::min(double(w) / 300, double(h) / 200);

    std::vector<uint8_t> expected(static_cast<size_t>(w * h), 0);
    PicturePoint previous;
    int refused = 0;
    for (int f = 0; f < 4; ++f) {
        const PolygonList polygons = figurePolygons(model.store.figures[f]);
        for (int p = 0; p < polygons.count(); ++p) {
            std::vector<DevicePoint> device;
            for (int i = 0; i < polygons.size(p); ++i) {
                const PicturePoint before = previous;
                const PicturePoint s = projectPoint(view, toVec3(polygons.polygon(p)[i]), previous);
                refused += s == before && previous == before ? 1 : 0;
                device.push_back({0.5 * w + scale * s.sx, 0.5 * h - scale * s.sy});
            }
            fillPolygon(device, w, h, expected);
        }
    }
    EXPECT_GE(refused, 3);
    for (int threads : {1, 3, 8}) {
        EXPECT_EQ(DrawCoverageMask(model.store, view, w, h, 300, 200, threads), expected)
            << threads << " thread(s)";
    }
}

}  // namespace
}  // namespace kestrix
