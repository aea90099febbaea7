/*
 * Checks the palette functions on tables filled by hand, then whole renders of small scenes
 * against colours worked out separately. The palette tests need no scene: they compare the lookup
 * and the colour collection with a plain scan, with known counts or with the single-threaded
 * result. The render tests put figures and a light into the shared model, run RenderScene with
 * scripted answers, and read the result from three places: the plane files on disk, the picture in
 * memory and the calls recorded by the callbacks. The plane files hold the shown colours before
 * any palette is applied, so exact colours are compared there and palette indices in the picture.
 * The model has to be filled before the render is called, and a second render in the same test
 * finds the picture of the first still held.
 */
#include "raytrace/render.h"
#include "raytrace/coverage.h"
#include "raytrace/sidebyside.h"

#include "../testdirectory.h"
#include "../testfiles.h"
#include "fixtures.h"
#include "model/modelstate.h"
#include "resources/texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <utility>

namespace kestrix {
namespace {

using testing::fileBytes;

using testing::lookFrom;
using testing::onlyLight;
using testing::putProfile;
using testing::putSphere;
using testing::square;
using testing::wall;

// Plays the user: answers come from a queue prepared by the test, and what the render reports is
// kept for checking. writeFile is not overridden, so plane files really reach the disk.
struct ScriptedRender : RenderCallbacks {
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    // Used up from the front, one for each OK/Cancel question, whether it is about cancelling or
    // about the palette. With the queue empty the answer is false, so a test that sets nothing
    // gets the default palette.
    std::deque<bool> okAnswers;
    // The cancel click comes after this many pixels (-1: never).
    long cancelAfter = -1;
    // Raised by pixelDone and compared with cancelAfter, so it serves as the clock of the scripted
    // click.
    long pixels = 0;
    int beeps = 0;
    std::vector<int> cursors;
    std::vector<int> rows;

    bool askYesNo(const std::string&, const std::string&) override { return false; }
    void beep() override { ++beeps; }
    void showMessage(const std::string& text) override { messages.push_back(text); }
    bool askOkCancel(const std::string& text, const std::string&) override
    {
        questions.push_back(text);
        const bool answer = !okAnswers.empty() && okAnswers.front();
        if (!okAnswers.empty()) {
            okAnswers.pop_front();
        }
        return answer;
    }
    // Equality, not "at least": the click lasts only until the next pixel is done, so a cancel
    // that is declined is not asked about again. The count starts at 0 and only rises, so -1 never
    // matches.
    bool cancelClicked() override { return pixels == cancelAfter; }
    void busyCursor(int code) override { cursors.push_back(code); }
    void pixelDone(int, int) override { ++pixels; }
    void rowDone(int y) override { rows.push_back(y); }
};

// Each test gets its own plane directory, picture, tables and recorder, while the model is global
// and has to be reset.
class Render : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The figures and lights live in the global model, so without this a test would also draw
        // what an earlier one left there.
        testing::resetModel();
        image = RenderImage{};
    }

    // A W x H picture of a picture plane ten times as large, so that a few pixels show a
    // whole figure (the plane's scale grows with the eye distance).
    RenderRequest request(int w, int h, bool traceAll = false)
    {
        RenderRequest r;
        r.width = w;
        r.height = h;
        r.referenceWidth = 10 * w;
        r.referenceHeight = 10 * h;
        r.camera = testing::sceneCamera();
        r.planeDirectory = dir.string();
        // When false, only the pixels of the coverage mask are traced; tests that count pixels or
        // stop at a given one pass true, so that the count does not depend on the scene.
        r.traceAll = traceAll;
        return r;
    }

    // Passes the same image, tables and callbacks at each call, so two calls in one test see each
    // other's held picture and add to the same records.
    RenderOutcome render(const RenderRequest& r)
    {
        return RenderScene(model.store, model.scene, r, callbacks, image, tables);
    }

    // Read back from disk at each call; a later render overwrites the files, so a test that
    // compares two renders has to copy the first result before starting the second.
    std::vector<uint8_t> plane(const char* name) { return fileBytes(dir / name); }

    // A sphere over a floor, lit from the side; in a 40 x 30 picture the sphere is some 13
    // pixels across and the floor fills the lower part.
    void sphereOnFloor()
    {
        lookFrom(0, -100, 30, 0, 0, 0);
        putSphere(0, {0, 0, 0}, 12);
        // The floor at -13 lies one unit under the lowest point of the sphere, which is at -12, so
        // the two do not touch.
        putProfile(1, square(-40, -40, 40, 40, -13));
        onlyLight(0, 60, -50, 60);
    }

    const testing::TestDirectory dir{"render"};
    RenderImage image;
    PaletteTables tables;
    ScriptedRender callbacks;
};

// The table is seven ramps of 32 entries followed by 32 blacks. Within a ramp, step k holds 8 * (k
// + 1), limited to 255: entry 30 gives 8 * 31 = 248, and entry 31 would give 256 and so holds 255.
TEST(Palette, DefaultEntries)
{
    PaletteTables t;
    RenderImage im;
    BuildDefaultPalette(t, im);
    struct Entry {
        int index, r, g, b;
    };
    for (const Entry e :
         {Entry{0, 0, 0, 8}, Entry{30, 0, 0, 248}, Entry{31, 0, 0, 255}, Entry{32, 8, 0, 8},
          Entry{63, 255, 0, 255}, Entry{64, 8, 0, 0}, Entry{95, 255, 0, 0}, Entry{127, 255, 255, 0},
          Entry{128, 0, 8, 0}, Entry{159, 0, 255, 0}, Entry{191, 0, 255, 255}, Entry{192, 8, 8, 8},
          Entry{223, 255, 255, 255}, Entry{224, 0, 0, 0}, Entry{255, 0, 0, 0}}) {
        EXPECT_EQ(im.paletteRed[e.index], e.r) << e.index;
        EXPECT_EQ(im.paletteGreen[e.index], e.g) << e.index;
        EXPECT_EQ(im.paletteBlue[e.index], e.b) << e.index;
        EXPECT_EQ(t.defaultBlue[e.index], e.b) << e.index;
    }
    // Black is first found at 224; a tie keeps the lowest index.
    EXPECT_EQ(GetNearestPaletteIndex(im, 0, 0, 0), 224);
    // Blue 4 is as far from entry 0 (blue 8) as from black at 224, squared distance 16 in both
    // cases, so the lower index wins.
    EXPECT_EQ(GetNearestPaletteIndex(im, 0, 0, 4), 0);
    EXPECT_EQ(GetNearestPaletteIndex(im, 255, 255, 255), 223);
}

// The nearest entry is looked up eight at a time: the same entry as the plain scan (the first
// of least squared distance) for any count, ties and colours out of range included.
TEST(Palette, NearestEntryIsTheFirstOfLeastDistance)
{
    // The reference scan. A least of -1 means nothing has been compared yet, the strict comparison
    // keeps the first of equal entries, and a count of 0 gives index 0.
    auto plain = [](const uint8_t* red, const uint8_t* green, const uint8_t* blue, int count, int r,
                    int g, int b) {
        int best = 0;
        long least = -1;
        for (int i = 0; i < count; ++i) {
            const long d = (red[i] - r) * (red[i] - r) + (green[i] - g) * (green[i] - g) +
                           (blue[i] - b) * (blue[i] - b);
            if (least < 0 || d < least) {
                best = i;
                least = d;
            }
        }
        return static_cast<uint8_t>(best);
    };
    // A few values only, so that many entries tie.
    uint32_t seed = 12345;
    // A fixed seed repeats the same sequence on each run. The upper 16 bits are taken because the
    // low bits of such a generator repeat after very few steps; the unsigned arithmetic wraps as
    // intended.
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
    };
    // Counts around the group size of eight: 7 is all remainder, 8 one full group, 9 a group and
    // one over, 256 full groups only.
    for (int count : {0, 1, 7, 8, 9, 17, 255, 256}) {
        for (int palette = 0; palette < 20; ++palette) {
            uint8_t red[256];
            uint8_t green[256];
            uint8_t blue[256];
            // All 256 entries are filled even for a smaller count, so a lookup that reads past the
            // count can find a nearer entry there and give itself away.
            for (int i = 0; i < 256; ++i) {
                red[i] = static_cast<uint8_t>(next(4) * 85);
                green[i] = static_cast<uint8_t>(next(4) * 85);
                blue[i] = static_cast<uint8_t>(palette % 2 == 0 ? next(256) : next(4) * 85);
            }
            for (int colour = 0; colour < 50; ++colour) {
                // Runs from -20 to 279, so both sides of the byte range are covered.
                const int r = next(300) - 20;
                const int g = next(256);
                const int b = colour % 5 == 0 ? 255 : next(256);
                ASSERT_EQ(GetNearestPaletteIndex(red, green, blue, count, r, g, b),
                          plain(red, green, blue, count, r, g, b))
                    << count << " " << r << " " << g << " " << b;
            }
        }
    }
}

// A colour whose largest channel exceeds 255 is scaled down as a whole, which keeps its hue, and
// only then are negatives raised to 0. For 300, 150, 0 the middle channel becomes 150 * 255 / 300
// = 127; for -20, 40, 510 it becomes 40 * 255 / 510 = 20, where clamping alone would leave 40.
// Darker colours are not scaled up.
TEST(Palette, ShownColourIsScaledThenClamped)
{
    struct Case {
        int in[3];
        int out[3];
    };
    for (const Case& c :
         {Case{{300, 150, 0}, {255, 127, 0}}, Case{{255, 255, 255}, {255, 255, 255}},
          Case{{-20, 40, 510}, {0, 20, 255}}, Case{{10, 20, 30}, {10, 20, 30}}}) {
        int colour[3] = {c.in[0], c.in[1], c.in[2]};
        clampShownColour(colour);
        EXPECT_EQ(colour[0], c.out[0]);
        EXPECT_EQ(colour[1], c.out[1]);
        EXPECT_EQ(colour[2], c.out[2]);
    }
}

TEST(Palette, OptimisedInFirstSeenOrder)
{
    // 255 colours, each seen several times, in a scrambled order.
    std::vector<uint8_t> r, g, b;
    std::vector<int> order;
    for (int i = 0; i < 1000; ++i) {
        // 37 and 255 share no factor, so the first 255 pixels show each colour once, in the order
        // 0, 37, 74 and so on; the remaining pixels only repeat them.
        const int colour = (i * 37) % 255;
        r.push_back(static_cast<uint8_t>(colour));
        g.push_back(static_cast<uint8_t>(255 - colour));
        b.push_back(static_cast<uint8_t>(colour / 2));
        if (std::find(order.begin(), order.end(), colour) == order.end()) {
            order.push_back(colour);
        }
    }
    PaletteTables t;
    // The return value is the tolerance that was needed; 0 means each colour has an entry of its
    // own.
    EXPECT_EQ(OptimisePalette(r, g, b, t), 0);
    ASSERT_EQ(t.optimisedCount, 255);
    for (int k = 0; k < 255; ++k) {
        EXPECT_EQ(t.optimisedRed[k], order[k]);
        EXPECT_EQ(t.optimisedGreen[k], 255 - order[k]);
        EXPECT_EQ(t.optimisedBlue[k], order[k] / 2);
    }
    // Entries past the count are zero.
    EXPECT_EQ(t.optimisedRed[255], 0);
}

TEST(Palette, OptimiseRaisesTheToleranceUntilTheColoursFit)
{
    // The 256 greys once each fit exactly; one more pixel after them, even a matching one,
    // fails the attempt, as 256 are already collected.
    std::vector<uint8_t> grey;
    for (int i = 0; i < 256; ++i) {
        grey.push_back(static_cast<uint8_t>(i));
    }
    PaletteTables t;
    EXPECT_EQ(OptimisePalette(grey, grey, grey, t), 0);
    EXPECT_EQ(t.optimisedCount, 256);
    grey.push_back(7);
    // At tolerance 1 each odd grey falls to the even one collected before it: 0 takes 1, 2 takes
    // 3, and so on. That leaves 128 entries, with grey 2 as entry 1, and the extra 7 matches the
    // entry of 6.
    EXPECT_EQ(OptimisePalette(grey, grey, grey, t), 1);
    EXPECT_EQ(t.optimisedCount, 128);
    EXPECT_EQ(t.optimisedRed[1], 2);
}

TEST(Palette, OptimisedOnSeveralThreadsAsOnOne)
{
    // Pictures full of ties: colours that several collected ones match at the tolerance that
    // wins, runs of one colour, colours first seen late that recur in every stretch, noise that
    // takes a tolerance of more than 32, and the edges of 256 colours.
    using Picture = std::vector<uint8_t>[3];
    std::mt19937 random(7);
    // Clamped because the jitter around a cluster centre near 0 or 255 can leave the byte range.
    auto push = [](Picture& p, int r, int g, int b) {
        p[0].push_back(static_cast<uint8_t>(std::clamp(r, 0, 255)));
        p[1].push_back(static_cast<uint8_t>(std::clamp(g, 0, 255)));
        p[2].push_back(static_cast<uint8_t>(std::clamp(b, 0, 255)));
    };
    std::vector<std::pair<std::string, std::function<void(Picture&)>>> pictures = {
        {"clusters",
         [&](Picture& p) {
             std::uniform_int_distribution<int> centre(0, 255), jitter(-4, 4), run(1, 40);
             int c[3] = {0, 0, 0};
             // The inner loop advances i by one for each pixel, so the last run may carry the
             // picture up to 39 pixels past 300000.
             for (int i = 0; i < 300000;) {
                 if (i % 3000 == 0) {
                     c[0] = centre(random), c[1] = centre(random), c[2] = centre(random);
                 }
                 const int r = c[0] + jitter(random), g = c[1] + jitter(random),
                           b = c[2] + jitter(random);
                 for (int n = run(random); n > 0; --n, ++i) {
                     push(p, r, g, b);
                 }
             }
         }},
        {"noise",
         [&](Picture& p) {
             std::uniform_int_distribution<int> any(0, 255);
             for (int i = 0; i < 60000; ++i) {
                 push(p, any(random), any(random), any(random));
             }
         }},
        {"gradient",
         [&](Picture& p) {
             for (int y = 0; y < 300; ++y) {
                 for (int x = 0; x < 640; ++x) {
                     push(p, x * 255 / 639, y * 255 / 299, (x + y) % 256);
                 }
             }
         }},
        {"late colours recur",
         [&](Picture& p) {
             for (int i = 0; i < 200000; ++i) {
                 // Each stretch of 20000 pixels brings seven new colours: their k values span 18,
                 // less than the step of 23 between stretches, so none coincide and there are 70
                 // in all.
                 const int k = (i / 20000) * 23 + (i % 7) * 3;
                 push(p, k, 255 - k, (k * 5) % 256);
             }
         }},
        {"256 greys",
         [&](Picture& p) {
             for (int i = 0; i < 256; ++i) {
                 push(p, i, i, i);
             }
         }},
        {"256 greys and one more",
         [&](Picture& p) {
             for (int i = 0; i < 256; ++i) {
                 push(p, i, i, i);
             }
             push(p, 7, 7, 7);
         }},
        {"256 colours, the last seen last",
         [&](Picture& p) {
             for (int i = 0; i < 50000; ++i) {
                 // Multiplying by 3 modulo 256 keeps the 255 values distinct, so the single pixel
                 // pushed after the loop is the 256th colour and takes the last free entry.
                 push(p, (i % 255) * 3 % 256, 0, 9);
             }
             push(p, 200, 100, 50);
         }},
        {"empty", [](Picture&) {}},
    };
    for (auto& [name, make] : pictures) {
        Picture p;
        make(p);
        PaletteTables one;
        const int tolerance = OptimisePalette(p[0], p[1], p[2], one);
        for (int threads : {1, 3, 8}) {
            PaletteTables several;
            // Leftovers from an earlier use: the run on the pool has to set the count and also the
            // red entries past it, or the comparison over all 256 entries fails.
            std::fill(std::begin(several.optimisedRed), std::end(several.optimisedRed), 99);
            several.optimisedCount = -1;
            WorkerPool pool(threads);
            EXPECT_EQ(OptimisePalette(p[0], p[1], p[2], several, pool), tolerance)
                << name << ", " << threads << " threads";
            EXPECT_EQ(several.optimisedCount, one.optimisedCount) << name;
            for (int k = 0; k < 256; ++k) {
                ASSERT_TRUE(several.optimisedRed[k] == one.optimisedRed[k] &&
                            several.optimisedGreen[k] == one.optimisedGreen[k] &&
                            several.optimisedBlue[k] == one.optimisedBlue[k])
                    << name << ", " << threads << " threads, entry " << k;
            }
        }
    }
}

TEST_F(Render, EmptySceneIsBlack)
{
    ASSERT_EQ(render(request(16, 8)), RenderOutcome::Finished);
    EXPECT_TRUE(image.held);
    EXPECT_EQ(image.imageWidth, 16);
    EXPECT_EQ(image.imageHeight, 8);
    EXPECT_EQ(image.pixels, std::vector<uint8_t>(16 * 8, 224));
    EXPECT_EQ(plane(kPlaneFileRed), std::vector<uint8_t>(16 * 8, 0));
    EXPECT_EQ(plane(kPlaneFileBlue), std::vector<uint8_t>(16 * 8, 0));
    // The busy cursor is set for traced pixels only; with no figure the mask covers nothing, yet
    // the rows are still reported and the palette question is still asked.
    EXPECT_TRUE(callbacks.cursors.empty());
    EXPECT_EQ(callbacks.questions, std::vector<std::string>{texts::kOptimiseQuestion});
    EXPECT_EQ(callbacks.rows.size(), 8u);
}

TEST_F(Render, ShownColourAveragesWithThePixelBefore)
{
    sphereOnFloor();
    const RenderRequest r = request(24, 18, true);
    ASSERT_EQ(render(r), RenderOutcome::Finished);
    // Each pixel traced on its own, then the driver's rule: the mean with the pixel before in
    // row order (the last of the row above for the first of a row), scaled and clamped.
    RenderInputs inputs;
    // Sizes and camera must equal those of the request, or the pixels traced here would belong to
    // other rays. A return of 0 means the scene was accepted.
    ASSERT_EQ(prepareRender(model.store, model.scene, r.camera, 24, 18, 240, 180, inputs), 0);
    std::vector<std::array<int, 3>> traced;
    for (int y = 0; y < 18; ++y) {
        for (int x = 0; x < 24; ++x) {
            // A fresh tracer for each pixel, so that no state can pass from one pixel to the next
            // and the averaging below is the only link between neighbours.
            Tracer t(inputs, callbacks);
            t.reset();
            t.ShadePixel(x, y);
            traced.push_back({t.pixelColour[0], t.pixelColour[1], t.pixelColour[2]});
        }
    }
    const std::vector<uint8_t> red = plane(kPlaneFileRed);
    const std::vector<uint8_t> green = plane(kPlaneFileGreen);
    ASSERT_EQ(red.size(), traced.size());
    int lit = 0;
    for (size_t p = 0; p < traced.size(); ++p) {
        int shown[3];
        for (int c = 0; c < 3; ++c) {
            // The mean is taken with the traced colour of the pixel before, not with its shown
            // one, so the effect does not run on along the row: 100 followed by 51 shows (51 +
            // 100) / 2 = 75. The very first pixel has none before it and keeps its own colour.
            shown[c] = p == 0 ? traced[p][c] : (traced[p][c] + traced[p - 1][c]) / 2;
        }
        clampShownColour(shown);
        ASSERT_EQ(red[p], shown[0]) << "pixel " << p;
        ASSERT_EQ(green[p], shown[1]) << "pixel " << p;
        EXPECT_EQ(image.pixels[p], GetNearestPaletteIndex(image, shown[0], shown[1], shown[2]));
        lit += shown[0] > 0 ? 1 : 0;
    }
    // Guards against a black picture, for which the comparisons above would also hold.
    EXPECT_GT(lit, 100);
}

TEST_F(Render, SamplesAverageAGridOfRaysBeforeTheShownColour)
{
    // 2 x 2 rays per pixel at a quarter pixel from its point, averaged to the nearest, then
    // the rule of one ray: the plane files hold the averaged colours, on both paths, of the
    // covered pixels or of all.
    sphereOnFloor();
    constexpr int w = 24;
    constexpr int h = 18;
    RenderInputs inputs;
    const RenderRequest one = request(w, h);
    ASSERT_EQ(prepareRender(model.store, model.scene, one.camera, w, h, 10 * w, 10 * h, inputs), 0);
    const std::vector<uint8_t> covered =
        DrawCoverageMask(model.store, one.camera, w, h, 10 * w, 10 * h);
    ASSERT_EQ(render(one), RenderOutcome::Finished);
    // Kept before the loop below overwrites the file; the sampled picture has to differ from it,
    // which shows that the samples had an effect.
    const std::vector<uint8_t> oneRay = plane(kPlaneFileRed);
    for (const bool traceAll : {true, false}) {
        std::vector<std::array<int, 3>> averaged;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const bool traced = traceAll || IsCovered(covered, w, x, y);
                std::array<int, 3> sum = {0, 0, 0};
                for (const double dy : {-0.25, 0.25}) {
                    for (const double dx : {-0.25, 0.25}) {
                        Tracer t(inputs, callbacks);
                        t.reset();
                        // A pixel outside the mask is not shaded and adds the colour that reset
                        // leaves, but it still takes its place in the list, as the next pixel
                        // averages with it.
                        if (traced) {
                            t.ShadePixel(x + dx, y + dy);
                        }
                        for (int c = 0; c < 3; ++c) {
                            sum[c] += t.pixelColour[c];
                        }
                    }
                }
                // Adding half the divisor rounds to the nearest: a sum of 6 gives 2, a sum of 5
                // gives 1.
                averaged.push_back({(sum[0] + 2) / 4, (sum[1] + 2) / 4, (sum[2] + 2) / 4});
            }
        }
        // The two paths, and one or three threads, must agree to the last digit with the same
        // expected colours.
        for (const auto& [path, threads] :
             {std::pair{TracePath::Reference, 1}, std::pair{TracePath::Fast, 1},
              std::pair{TracePath::Fast, 3}}) {
            RenderRequest r = request(w, h, traceAll);
            r.samples = 2;
            r.path = path;
            r.threads = threads;
            ASSERT_EQ(render(r), RenderOutcome::Finished);
            const std::vector<uint8_t> planes[3] = {plane(kPlaneFileRed), plane(kPlaneFileGreen),
                                                    plane(kPlaneFileBlue)};
            ASSERT_EQ(planes[0].size(), averaged.size());
            for (size_t p = 0; p < averaged.size(); ++p) {
                int shown[3];
                for (int c = 0; c < 3; ++c) {
                    shown[c] = p == 0 ? averaged[p][c] : (averaged[p][c] + averaged[p - 1][c]) / 2;
                }
                clampShownColour(shown);
                for (int c = 0; c < 3; ++c) {
                    ASSERT_EQ(planes[c][p], shown[c])
                        << "pixel " << p << ", channel " << c << ", threads " << threads
                        << (traceAll ? ", all traced" : "");
                }
            }
            EXPECT_NE(planes[0], oneRay);
        }
    }
    // One sample above the limit is refused before any tracing rather than reduced to the limit.
    RenderRequest tooMany = request(w, h);
    tooMany.samples = kMostSamples + 1;
    EXPECT_EQ(render(tooMany), RenderOutcome::NotStarted);
}

TEST_F(Render, CoverageMaskTracesEveryPixelThatHits)
{
    sphereOnFloor();
    putProfile(2, wall(-60, 40, 70, -40, 30));
    ASSERT_EQ(render(request(40, 30, false)), RenderOutcome::Finished);
    const std::vector<uint8_t> masked[3] = {plane(kPlaneFileRed), plane(kPlaneFileGreen),
                                            plane(kPlaneFileBlue)};
    // One cursor call is made for each traced pixel, so this is the number of pixels the mask let
    // through.
    const size_t tracedWithMask = callbacks.cursors.size();
    // Starts the records afresh; otherwise the calls of the first render would be added to the
    // count of the second.
    callbacks = ScriptedRender{};
    ASSERT_EQ(render(request(40, 30, true)), RenderOutcome::Finished);
    EXPECT_EQ(plane(kPlaneFileRed), masked[0]);
    EXPECT_EQ(plane(kPlaneFileGreen), masked[1]);
    EXPECT_EQ(plane(kPlaneFileBlue), masked[2]);
    // The mask does leave pixels out.
    EXPECT_EQ(callbacks.cursors.size(), 40u * 30u);
    EXPECT_LT(tracedWithMask, 40u * 30u);
    EXPECT_GT(tracedWithMask, 100u);
}

TEST_F(Render, SilhouetteAndShadowSide)
{
    lookFrom(0, -100, 0, 0, 0, 0);
    putSphere(0, {0, 0, 0}, 12);
    onlyLight(0, 200, -100, 0);
    ASSERT_EQ(render(request(40, 40)), RenderOutcome::Finished);
    const std::vector<uint8_t> red = plane(kPlaneFileRed);
    auto at = [&](int x, int y) { return static_cast<int>(red[static_cast<size_t>(y) * 40 + x]); };
    // 0.5 pixels per unit: the sphere is some 12 pixels across the middle.
    EXPECT_GT(at(20, 20), 0);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{39, 0}, std::pair{20, 5},
                               std::pair{5, 20}, std::pair{35, 20}, std::pair{20, 36}}) {
        EXPECT_EQ(at(x, y), 0) << x << ", " << y;
    }
    // The light is on the right.
    EXPECT_GT(at(23, 20), at(17, 20));
}

TEST_F(Render, CancelKeepsTheCompleteRowsOnly)
{
    sphereOnFloor();
    // The click comes after 47 pixels: two full rows of 20 and seven of the third. Those seven are
    // counted as done but not written, so each file ends at 40 bytes.
    callbacks.cancelAfter = 2 * 20 + 7;
    callbacks.okAnswers = {true};
    ASSERT_EQ(render(request(20, 10, true)), RenderOutcome::Cancelled);
    EXPECT_FALSE(image.held);
    EXPECT_TRUE(image.pixels.empty());
    EXPECT_EQ(callbacks.questions, std::vector<std::string>{texts::kRenderCancelQuestion});
    EXPECT_EQ(callbacks.beeps, 1);
    EXPECT_EQ(plane(kPlaneFileRed).size(), 2u * 20u);
    EXPECT_EQ(plane(kPlaneFileBlue).size(), 2u * 20u);
    EXPECT_EQ(callbacks.pixels, 2 * 20 + 7);

    // Answering Cancel to the question goes on to the end.
    callbacks = ScriptedRender{};
    callbacks.cancelAfter = 5;
    // The first answer declines the cancel, the second the optimised palette.
    callbacks.okAnswers = {false, false};
    ASSERT_EQ(render(request(20, 10, true)), RenderOutcome::Finished);
    EXPECT_EQ(callbacks.questions,
              (std::vector<std::string>{texts::kRenderCancelQuestion, texts::kOptimiseQuestion}));
    EXPECT_EQ(plane(kPlaneFileRed).size(), 200u);
    EXPECT_TRUE(image.held);
}

TEST_F(Render, SecondRenderReportsTheHeldPicture)
{
    ASSERT_EQ(render(request(8, 8)), RenderOutcome::Finished);
    EXPECT_TRUE(callbacks.messages.empty());
    ASSERT_EQ(render(request(8, 8)), RenderOutcome::Finished);
    // The message does not stop the render: it finishes and replaces the held picture. The single
    // entry belongs to the second call, as the list was empty after the first.
    EXPECT_EQ(callbacks.messages, std::vector<std::string>{texts::kPictureStillHeld});
}

TEST_F(Render, MissingPlaneDirectoryDoesNotStart)
{
    RenderRequest r = request(8, 8);
    r.planeDirectory = (dir / "no" / "such").string();
    EXPECT_EQ(render(r), RenderOutcome::NotStarted);
    EXPECT_EQ(callbacks.messages, std::vector<std::string>{texts::kPlaneFileOpenError});
    EXPECT_FALSE(image.held);
    // Back to a directory that exists, so that the zero reference width alone is the reason for
    // the refusal.
    r = request(8, 8);
    r.referenceWidth = 0;
    EXPECT_EQ(render(r), RenderOutcome::NotStarted);
}

// The three plane files are written side by side; one that fails is reported once, and the
// other two are still written whole.
TEST_F(Render, APlaneFileThatCannotBeWrittenIsReportedOnce)
{
    struct FailingGreen : ScriptedRender {
        // The files are written on several threads, so the list needs the lock; the write itself
        // stays outside it, so that the writes can still overlap.
        std::mutex mutex;
        std::vector<std::string> written;
        bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) override
        {
            if (path.find(kPlaneFileGreen) != std::string::npos) {
                return false;
            }
            const bool done = RenderCallbacks::writeFile(path, bytes);
            const std::lock_guard<std::mutex> lock(mutex);
            written.push_back(path);
            return done;
        }
    } failing;
    sphereOnFloor();
    RenderRequest r = request(20, 10, true);
    r.threads = 4;
    // Called directly because render() would pass the fixture's own callbacks.
    ASSERT_EQ(RenderScene(model.store, model.scene, r, failing, image, tables),
              RenderOutcome::Finished);
    EXPECT_EQ(failing.messages, std::vector<std::string>{texts::kPlaneFileOpenError});
    EXPECT_EQ(failing.written.size(), 2u);
    EXPECT_EQ(plane(kPlaneFileRed).size(), 200u);
    EXPECT_EQ(plane(kPlaneFileBlue).size(), 200u);
    // Asked for before the render, so there, but empty.
    EXPECT_TRUE(plane(kPlaneFileGreen).empty());
}

TEST_F(Render, BusyCursorCyclesThroughFiveFrames)
{
    // All pixels are traced because the scene is empty and the mask would leave no pixel to set
    // the cursor.
    ASSERT_EQ(render(request(10, 10, true)), RenderOutcome::Finished);
    ASSERT_EQ(callbacks.cursors.size(), 100u);
    for (size_t i = 0; i < 100; ++i) {
        // The cycle is 49 pixels long: codes 11 to 14 last ten pixels each and 15 only nine, so
        // pixel 48 still shows 15 and pixel 49 starts again at 11.
        EXPECT_EQ(callbacks.cursors[i], 11 + static_cast<int>(i % 49) / 10) << i;
    }
}

TEST_F(Render, OptimisedPaletteHoldsThePicturesColours)
{
    sphereOnFloor();
    // No cancel is scripted here, so this one answer goes to the palette question.
    callbacks.okAnswers = {true};
    ASSERT_EQ(render(request(30, 20, true)), RenderOutcome::Finished);
    const std::vector<uint8_t> red = plane(kPlaneFileRed);
    const std::vector<uint8_t> green = plane(kPlaneFileGreen);
    const std::vector<uint8_t> blue = plane(kPlaneFileBlue);
    ASSERT_GT(tables.optimisedCount, 1);
    for (size_t p = 0; p < red.size(); ++p) {
        const uint8_t i = image.pixels[p];
        // The picture may only point at collected entries, as those past the count hold no colour
        // of the picture.
        ASSERT_LT(i, tables.optimisedCount);
        if (tables.optimisedCount < 256) {
            // Few colours: each pixel is shown in its exact colour.
            EXPECT_EQ(image.paletteRed[i], red[p]);
            EXPECT_EQ(image.paletteGreen[i], green[p]);
            EXPECT_EQ(image.paletteBlue[i], blue[p]);
        }
    }
}

}  // namespace
}  // namespace kestrix
