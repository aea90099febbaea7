#include "raytrace/texture.h"

#include "../testbitmaps.h"
#include "../testdirectory.h"
#include "../testfiles.h"
#include "fixtures.h"
#include "model/modelstate.h"
#include "raytrace/tracer.h"
#include "resources/texts.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <deque>
#include <filesystem>

namespace kestrix {
namespace {

using testing::writeBytes;

using testing::lookFrom;
using testing::onlyLight;
using testing::putProfile;
using testing::putSphere;
using testing::wall;

// A picture file of the given depth: the colour table right after the 54 header bytes (entry
// i is red i, green 2i, blue 3i unless `colour` is given), then the pixel bytes as given.
std::vector<uint8_t> pictureFile(int bits, int width, int height,
                                 const std::vector<uint8_t>& pixels, int colour = -1)
{
    testing::BitmapFile file;
    file.bits = bits;
    file.width = width;
    file.height = height;
    for (int i = 0; i < 1 << bits; ++i) {
        const int c = colour < 0 ? i : colour;
        file.palette.push_back(
            {static_cast<uint8_t>(c), static_cast<uint8_t>(2 * c), static_cast<uint8_t>(3 * c)});
    }
    file.pixels = pixels;
    return file.bytes();
}

// Pixel bytes 0, 1, 2, ...: the texel tells which byte was read.
std::vector<uint8_t> countingBytes(int n)
{
    std::vector<uint8_t> bytes(n);
    for (int i = 0; i < n; ++i) {
        bytes[i] = static_cast<uint8_t>(i);
    }
    return bytes;
}

struct TexelCase {
    const char* name;
    int bits;
    int width;
    int height;
    int column;
    int row;
    // Offset from the start of the pixel bytes.
    int byte;
};

class Texel : public ::testing::TestWithParam<TexelCase> {};

TEST_P(Texel, RowsAreExactlyTheWidthLong)
{
    const TexelCase& c = GetParam();
    const std::vector<uint8_t> file = pictureFile(c.bits, c.width, c.height, countingBytes(200));
    MemoryPictureSource source(file);
    const PictureHeader header = readPictureHeader(source);
    const int64_t pixelStart = 54 + 4 * (1 << c.bits);
    EXPECT_EQ(texelOffset(header, c.column, c.row), pixelStart + c.byte);

    int16_t rgb[3];
    bool outside = true;
    ReadTexel(source, header, {static_cast<int16_t>(c.column), static_cast<int16_t>(c.row)}, false,
              rgb, &outside);
    EXPECT_FALSE(outside);
    // Entry i is (i, 2i, 3i); a 4-bit byte holds two indices, which are averaged.
    const int value = c.byte;
    const int first = c.bits == 4 ? value >> 4 : value;
    const int second = c.bits == 4 ? value & 15 : value;
    EXPECT_EQ(rgb[0], (first + second) >> 1);
    EXPECT_EQ(rgb[1], (2 * first + 2 * second) >> 1);
    EXPECT_EQ(rgb[2], (3 * first + 3 * second) >> 1);
}

INSTANTIATE_TEST_SUITE_P(Texture, Texel,
                         ::testing::Values(
                             // 8 bits: (W/2 + c) + (H/2 + r) x W.
                             TexelCase{"EightBitCentre", 8, 5, 4, 0, 0, 2 + 2 * 5},
                             TexelCase{"EightBitLeftOfCentre", 8, 5, 4, -2, 0, 0 + 2 * 5},
                             // A positive row counts one less.
                             TexelCase{"EightBitRowAbove", 8, 5, 4, 1, 1, 3 + 2 * 5},
                             TexelCase{"EightBitRowBelow", 8, 7, 4, 2, -2, 5 + 0},
                             // 4 bits: (H/2 + r) x (W/2) + c/2 + W/4, halves toward zero.
                             TexelCase{"FourBitCentre", 4, 5, 3, 0, 0, 1 * 2 + 0 + 1},
                             TexelCase{"FourBitNegativeHalfColumn", 4, 5, 3, -1, 0, 1 * 2 + 0 + 1},
                             TexelCase{"FourBitRight", 4, 7, 3, 3, -1, 0 * 3 + 1 + 1},
                             TexelCase{"FourBitWide", 4, 30, 5, 4, 2, 3 * 15 + 2 + 7}),
                         [](const auto& param) { return param.param.name; });

TEST(Texel, OffsetOutsideTheFileFallsBack)
{
    std::vector<uint8_t> file = pictureFile(8, 4, 4, countingBytes(16));
    const int64_t pixelStart = 54 + 1024;
    MemoryPictureSource source(file);
    PictureHeader header = readPictureHeader(source);
    int16_t rgb[3];
    bool outside = false;
    // Row 10 of a 4-row picture: past the end.
    ReadTexel(source, header, {0, 10}, false, rgb, &outside);
    EXPECT_TRUE(outside);
    // A whole mapping reads byte 0 of the file ('B', index 66).
    EXPECT_EQ(rgb[0], 66);
    // A partial mapping reads the byte after the start of the pixels.
    ReadTexel(source, header, {0, 10}, true, rgb, &outside);
    EXPECT_TRUE(outside);
    EXPECT_EQ(rgb[0], 1);
    // An offset equal to bfSize is outside too, and so is one past a bfSize that claims more
    // than the file holds.
    header.bfSize = static_cast<uint32_t>(pixelStart + 10);
    ReadTexel(source, header, {0, 0}, false, rgb, &outside);
    EXPECT_TRUE(outside);
    header.bfSize = 100000;
    ReadTexel(source, header, {-2, -2}, false, rgb, &outside);
    EXPECT_FALSE(outside);
    ReadTexel(source, header, {0, 4}, false, rgb, &outside);
    EXPECT_TRUE(outside);
}

TEST(Texel, ShortFileReadsZeros)
{
    const std::vector<uint8_t> file = {'B', 'M', 0, 0};
    MemoryPictureSource source(file);
    const PictureHeader header = readPictureHeader(source);
    EXPECT_EQ(header.biWidth, 0);
    int16_t rgb[3] = {9, 9, 9};
    bool outside = false;
    ReadTexel(source, header, {3, 3}, true, rgb, &outside);
    EXPECT_TRUE(outside);
    EXPECT_EQ(rgb[0], 0);
}

TEST(MappingPath, DirectoryGetsASeparator)
{
    MappingEntry e;
    std::strcpy(e.directory, "/home/pics");
    std::strcpy(e.fileName, "SKY.BMP");
    EXPECT_EQ(mappingPath(e), "/home/pics/SKY.BMP");
    std::strcpy(e.directory, "/home/pics/");
    EXPECT_EQ(mappingPath(e), "/home/pics/SKY.BMP");
}

TEST(WholeMapping, OriginShowsTheCentreAndThePoleAnEdge)
{
    MappingEntry e;
    e.placement = {100.0, 0.0, 0.0};  // origin picked on +X
    PictureHeader header;
    header.biWidth = 200;
    header.biHeight = 100;
    const Vec3 centre{0, 0, 0};
    auto at = [&](Vec3 hit) { return wholeMappingPosition(e, centre, hit, header); };
    EXPECT_EQ(at({100, 0, 0}).column, 0);
    EXPECT_EQ(at({100, 0, 0}).row, 0);
    // The pole is straight up: the top edge, H/2.
    EXPECT_EQ(at({0, 0, 100}).row, 50);
    // The opposite pole: 180 degrees are a shade under with the program's 1/pi.
    EXPECT_EQ(at({0, 0, -100}).row, -49);
    // A quarter turn either way: a quarter of the width (1/pi is a shade under, so trunc
    // gives 49), with opposite signs.
    EXPECT_EQ(at({0, 100, 0}).column, -49);
    EXPECT_EQ(at({0, -100, 0}).column, 49);
    EXPECT_EQ(at({0, 100, 0}).row, 0);
}

TEST(PartialMapping, PictureCoversTheFace)
{
    Figure face;
    const ModelPoint corners[4] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
    MappingEntry e;
    e.faceVertexCount = 4;
    for (int i = 0; i < 4; ++i) {
        face.setEntry(i, corners[i]);
        e.faceVertices[i] = static_cast<int16_t>(i);
    }
    e.placement = {1.0, 0.0, 0.0};  // along +X
    PictureHeader header;
    header.biWidth = 40;
    header.biHeight = 20;
    const Vec3 n{0, 0, 1};
    auto at = [&](double x, double y) {
        return partialMappingPosition(e, face, n, {x, y, 0}, header);
    };
    EXPECT_NEAR(at(50, 50).column, 0, 1);
    EXPECT_NEAR(at(50, 50).row, 0, 1);
    // The placement's direction runs down the rows, the one across it along the columns.
    // A quarter of the way in from either side is a quarter of the picture, with opposite
    // signs.
    const TexelPosition left = at(25, 50);
    const TexelPosition right = at(75, 50);
    EXPECT_NEAR(std::abs(left.row), 5, 1);
    EXPECT_NEAR(left.row, -right.row, 1);
    EXPECT_NEAR(left.column, 0, 1);
    const TexelPosition near = at(50, 25);
    const TexelPosition far = at(50, 75);
    EXPECT_NEAR(std::abs(near.column), 10, 1);
    EXPECT_NEAR(near.column, -far.column, 1);
    EXPECT_NEAR(near.row, 0, 1);
    // A face without width in the picture: column 0, row 0.
    e.faceVertexCount = 1;
    EXPECT_EQ(at(30, 30).column, 0);
    EXPECT_EQ(at(30, 30).row, 0);
}

// A face wider than 16 bits can measure: the picture still spans it from side to side.
TEST(PartialMapping, AFaceWiderThan32767UnitsKeepsItsWholeWidth)
{
    Figure face;
    const ModelPoint corners[4] = {
        {-50, -20000, 0}, {50, -20000, 0}, {50, 20000, 0}, {-50, 20000, 0}};
    MappingEntry e;
    e.faceVertexCount = 4;
    for (int i = 0; i < 4; ++i) {
        face.setEntry(i, corners[i]);
        e.faceVertices[i] = static_cast<int16_t>(i);
    }
    e.placement = {1.0, 0.0, 0.0};
    PictureHeader header;
    header.biWidth = 40;
    header.biHeight = 20;
    auto at = [&](double x, double y) {
        return partialMappingPosition(e, face, {0, 0, 1}, {x, y, 0}, header);
    };
    EXPECT_NEAR(at(0, 0).column, 0, 1);
    EXPECT_NEAR(std::abs(at(0, 10000).column), 10, 1);
    EXPECT_NEAR(at(0, 10000).column, -at(0, -10000).column, 1);
}

struct ScriptedCallbacks : TracerCallbacks {
    std::deque<bool> answers;
    std::vector<std::string> asked;
    std::vector<std::string> resolved;
    std::string directory;
    int beeps = 0;

    bool askYesNo(const std::string& text, const std::string& caption) override
    {
        EXPECT_EQ(caption, texts::kTextureMissingCaption);
        asked.push_back(text);
        const bool answer = !answers.empty() && answers.front();
        if (!answers.empty()) {
            answers.pop_front();
        }
        return answer;
    }
    void beep() override { ++beeps; }
    // Names are matched without regard to case, as the program does.
    std::string resolvePath(const std::string& path) override
    {
        resolved.push_back(path);
        std::string lower = path;
        for (char& ch : lower) {
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        }
        return lower;
    }
};

class MappedRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::resetModel();
        // Every colour of the picture is (40, 80, 120): index 40 everywhere.
        writeBytes(dir / "green.bmp", pictureFile(8, 6, 6, std::vector<uint8_t>(36, 0), 40));
        lookFrom(0, -100, 0, 0, 0, 0);
        onlyLight(0, 0, -100, 0);
        model.scene.ambient = 0;
        model.scene.materials[0].specular = 0;
        model.scene.materials[1].specular = 0;
        // Figure 0 ahead of the eye: lit straight on, its light factor is 1.
        putProfile(0, wall(0, -30, 30, -30, 30));
    }
    void map(int k, int figure, int kind, const char* name, int face = 0)
    {
        MappingEntry& e = model.scene.mapping[k];
        e.figure = static_cast<int16_t>(figure);
        e.kind = static_cast<int16_t>(kind);
        e.face = static_cast<int16_t>(face);
        std::strcpy(e.directory, dir.string().c_str());
        std::strcpy(e.fileName, name);
        e.placement = {0.0, 0.0, -100.0};
        e.faceVertexCount = 4;
        for (int i = 0; i < 4; ++i) {
            e.faceVertices[i] = static_cast<int16_t>(i);
        }
    }

    void prepare()
    {
        const CameraView view = testing::sceneCamera();
        ASSERT_EQ(prepareRender(model.store, model.scene, view, 100, 100, 100, 100, inputs), 0);
        tracer = std::make_unique<Tracer>(inputs, callbacks);
        tracer->reset();
    }

    std::vector<int> shade(int x = 50, int y = 50, int16_t* result = nullptr)
    {
        tracer->pixelColour[0] = tracer->pixelColour[1] = tracer->pixelColour[2] = 0;
        const int16_t r = tracer->ShadePixel(x, y);
        if (result != nullptr) {
            *result = r;
        }
        return {tracer->pixelColour[0], tracer->pixelColour[1], tracer->pixelColour[2]};
    }

    const testing::TestDirectory dir{"texture"};
    RenderInputs inputs;
    ScriptedCallbacks callbacks;
    std::unique_ptr<Tracer> tracer;
};

TEST_F(MappedRender, WholeAndPartialPicturesColourTheirFaces)
{
    map(0, 0, 8, "GREEN.BMP");
    prepare();
    EXPECT_EQ(shade(), (std::vector<int>{40, 80, 120}));
    EXPECT_EQ(callbacks.resolved.back(), dir.string() + "/GREEN.BMP");
    EXPECT_TRUE(callbacks.asked.empty());

    // A partial mapping of face 0 (the whole wall) takes the picture with its floor of 20;
    // of another face it leaves the plain colour.
    model.scene.mapping[0] = MappingEntry{};
    map(1, 0, 4, "GREEN.BMP", 0);
    prepare();
    EXPECT_EQ(shade(), (std::vector<int>{40, 80, 120}));
    model.scene.mapping[1].face = 3;
    prepare();
    EXPECT_EQ(shade(), (std::vector<int>{125, 125, 125}));
}

TEST_F(MappedRender, MissingPictureQuestions)
{
    // Figure 1 in front of figure 0, where the ray of pixel (0, 50) passes.
    putProfile(1, wall(-10, -15, -5, -10, 10));
    map(0, 0, 8, "NONE.BMP");
    map(1, 1, 4, "NONE.BMP", 0);
    prepare();

    // No: the figure's own colour, and the question comes again at the next look-up.
    callbacks.answers = {false, false};
    EXPECT_EQ(shade(), (std::vector<int>{125, 125, 125}));
    EXPECT_EQ(shade(), (std::vector<int>{125, 125, 125}));
    EXPECT_EQ(callbacks.asked,
              (std::vector<std::string>{texts::kWholeTextureMissing, texts::kWholeTextureMissing}));

    // Yes: the pixel stops and the figure's picture is given up for the render.
    callbacks.asked.clear();
    callbacks.answers = {true};
    int16_t result = 0;
    shade(50, 50, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(tracer->mappingOff[0], 1);
    EXPECT_EQ(shade(50, 50, &result), (std::vector<int>{125, 125, 125}));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(callbacks.asked.size(), 1u);

    // Another figure's picture is still asked for, with the partial mapping's question.
    shade(0, 50);
    ASSERT_EQ(callbacks.asked.size(), 2u);
    EXPECT_EQ(callbacks.asked.back(), texts::kPartialTextureMissing);
    EXPECT_EQ(tracer->mappingOff[1], 0);
}

}  // namespace
}  // namespace kestrix
