// `kestrix render` and `kestrix dump` as the user runs them: the binary in a directory of its
// own, its exit code, its standard error and the files it leaves.

#include "../testdirectory.h"
#include "../testfiles.h"
#include "ballscene.h"
#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/patternfile.h"
#include "model/scene.h"
#include "model/solids.h"
#include "platform/testing/testwindowsystem.h"
#include "raytrace/bmp.h"
#include "shell/settings.h"
#include "ui/messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace kestrix {
namespace {

using testing::fileBytes;
using testing::fileText;
using testing::pythonWithImageLibrary;
using testing::runInDirectory;
using testing::shellQuoted;
using testing::writeBytes;

namespace fs = std::filesystem;

struct Outcome {
    int code = -1;
    std::string err;
    std::string out;
};

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        kestrix = KESTRIX_BINARY;
        ASSERT_TRUE(fs::exists(kestrix)) << kestrix;
    }

    // Runs kestrix with the arguments in the test's directory.
    Outcome run(const std::vector<std::string>& args)
    {
        std::string command = shellQuoted(kestrix);
        for (const std::string& a : args) {
            command += " " + shellQuoted(a);
        }
        Outcome r;
        r.code = runInDirectory(dir, command + " >out.txt 2>err.txt");
        r.err = fileText(dir / "err.txt");
        r.out = fileText(dir / "out.txt");
        return r;
    }

    // A sphere over a floor, saved as a pattern file in the test's directory.
    void writeModel(const std::string& name)
    {
        ASSERT_TRUE(testing::writeBallOverFloor(dir / name));
    }

    static int lines(const std::string& text)
    {
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }

    std::string kestrix;
    const testing::TestDirectory dir{"app"};
};

// An output that would replace an input, or the other output, is refused before anything is
// rendered; the inputs stay byte for byte.
TEST_F(CommandLine, OutputsNeverOverwriteTheInputs)
{
    writeModel("MODEL.PAT");
    std::ofstream(dir / "SCENE.INI") << "[Kestrix]\nAMBIENT_DATA=90\n";
    fs::create_symlink("MODEL.PAT", dir / "LINK.BMP");
    const auto model = fileBytes(dir / "MODEL.PAT");
    const auto settings = fileBytes(dir / "SCENE.INI");
    struct Case {
        std::vector<std::string> args;
        const char* what;
    };
    const Case cases[] = {
        {{"render", "MODEL.PAT", "-o", "MODEL.PAT"}, "the name must end in .bmp or .png"},
        {{"render", "MODEL.PAT", "-o", "LINK.BMP"}, "pattern"},
        {{"render", "MODEL.PAT", "-o", "P.BMP", "--png", "MODEL.PAT"}, "pattern"},
        {{"render", "model.pat", "-o", "P.BMP", "--png", "MODEL.PAT"}, "pattern"},
        {{"render", "MODEL.PAT", "--settings", "SCENE.INI", "--png", "SCENE.INI"}, "settings"},
        {{"render", "MODEL.PAT", "-o", "P.BMP", "--png", "P.BMP"}, "same file"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.code, 2) << c.args.back();
        EXPECT_NE(r.err.find(c.what), std::string::npos) << r.err;
        EXPECT_EQ(fileBytes(dir / "MODEL.PAT"), model);
        EXPECT_EQ(fileBytes(dir / "SCENE.INI"), settings);
        EXPECT_FALSE(fs::exists(dir / "P.BMP"));
        EXPECT_FALSE(fs::exists(dir / "MAPTEST.RED")) << "rendered before refusing";
    }
    EXPECT_TRUE(fs::is_symlink(dir / "LINK.BMP"));

    // An output directory that does not exist is found before the render, not after it.
    const Outcome missing = run({"render", "MODEL.PAT", "-o", "no/such/P.BMP"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("no/such/P.BMP"), std::string::npos) << missing.err;
    EXPECT_FALSE(fs::exists(dir / "MAPTEST.RED"));

    // Output names are taken exactly as given: another case is another file, made anew, while
    // the input of the other case stays as it was.
    const Outcome cased = run({"render", "MODEL.PAT", "-o", "P.BMP", "--png", "model.pat",
                               "--settings", "SCENE.INI", "--size", "8x8"});
    EXPECT_EQ(cased.code, 0) << cased.err;
    EXPECT_EQ(fileBytes(dir / "MODEL.PAT"), model);
    EXPECT_TRUE(fs::exists(dir / "model.pat"));
}

TEST_F(CommandLine, SettingsFilesOverOneMebibyteAreRefusedAndAByteOrderMarkIsSkipped)
{
    writeModel("M.PAT");
    std::ofstream(dir / "BIG.INI") << "[Kestrix]\n" << std::string(2 * 1024 * 1024, ';');
    const Outcome big = run({"render", "M.PAT", "--settings", "BIG.INI", "-o", "P.BMP"});
    EXPECT_EQ(big.code, 1);
    EXPECT_NE(big.err.find("larger than 1 MiB"), std::string::npos) << big.err;
    EXPECT_FALSE(fs::exists(dir / "P.BMP"));

    std::ofstream(dir / "BOM.INI") << "\xEF\xBB\xBF[Kestrix]\r\nAMBIENT_DATA=200\r\n";
    const Outcome bom =
        run({"render", "M.PAT", "--settings", "BOM.INI", "-o", "P.BMP", "--size", "16x16"});
    EXPECT_EQ(bom.code, 0) << bom.err;
    EXPECT_TRUE(fs::exists(dir / "P.BMP"));
}

// A full disk (writes past 8 KiB fail; the signal that would end the process is ignored): the
// render fails with exit 1 and the earlier plane files stay as they were.
TEST_F(CommandLine, APlaneFileThatCannotBeWrittenFailsTheRenderAndKeepsTheEarlierOne)
{
    writeModel("M.PAT");
    ASSERT_EQ(run({"render", "M.PAT", "-o", "P.BMP", "--size", "16x16"}).code, 0);
    const auto earlier = fileBytes(dir / "MAPTEST.RED");
    ASSERT_EQ(earlier.size(), 256u);
    const int code = runInDirectory(dir, "trap '' XFSZ; ulimit -f 16; " + shellQuoted(kestrix) +
                                             " render M.PAT -o Q.BMP --size 128x128 2>err.txt");
    EXPECT_EQ(code, 1);
    EXPECT_NE(fileText(dir / "err.txt").find("MAPTEST.RED"), std::string::npos)
        << fileText(dir / "err.txt");
    EXPECT_EQ(fileBytes(dir / "MAPTEST.RED"), earlier);
    EXPECT_FALSE(fs::exists(dir / "Q.BMP"));
}

// Renders side by side in one directory each write their own right picture and traced
// colours: each of its own size, compared with the same renders made one at a time.
TEST_F(CommandLine, RendersSideBySideInOneDirectoryEachGiveTheirOwnPictures)
{
    writeModel("M.PAT");
    const std::string k = shellQuoted(kestrix);
    for (int count : {2, 8, 16}) {
        SCOPED_TRACE(count);
        const fs::path alone = dir / ("alone" + std::to_string(count));
        const fs::path together = dir / ("together" + std::to_string(count));
        for (const fs::path& d : {alone, together}) {
            fs::create_directories(d);
            fs::copy_file(dir / "M.PAT", d / "M.PAT");
        }
        std::string oneByOne = "true";
        std::string sideBySide = "(";
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            const std::string render = k + " render M.PAT -o " + n + ".BMP --png " + n +
                                       ".png --threads 2 --size " + std::to_string(60 + 7 * i) +
                                       "x" + std::to_string(50 + 5 * i);
            oneByOne += " && " + render;
            sideBySide += render + " & ";
        }
        sideBySide += "wait)";
        ASSERT_EQ(runInDirectory(alone, oneByOne), 0);
        ASSERT_EQ(runInDirectory(together, sideBySide), 0);
        for (int i = 0; i < count; ++i) {
            for (const std::string& name : {std::to_string(i) + ".BMP", std::to_string(i) + ".png"})
                EXPECT_TRUE(fileBytes(together / name) == fileBytes(alone / name)) << name;
        }
        // Each plane file is whole: one render's, not a mixture.
        const uintmax_t planeSize = fs::file_size(together / "MAPTEST.RED");
        bool whole = false;
        for (int i = 0; i < count; ++i)
            whole = whole || planeSize == static_cast<uintmax_t>((60 + 7 * i) * (50 + 5 * i));
        EXPECT_TRUE(whole) << planeSize;
    }
}

TEST_F(CommandLine, BadUsageExitsWithTwo)
{
    writeModel("M.PAT");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"render"},
             {"render", "M.PAT"},
             {"render", "-o", "P.BMP"},
             {"render", "M.PAT", "-o"},
             {"render", "M.PAT", "N.PAT", "-o", "P.BMP"},
             {"render", "M.PAT", "-o", "P.BMP", "--size", "480"},
             {"render", "M.PAT", "-o", "P.BMP", "--size", "0x10"},
             {"render", "M.PAT", "-o", "P.BMP", "--plane", "10x40000"},
             {"render", "M.PAT", "-o", "P.BMP", "--threads", "0"},
             {"render", "M.PAT", "-o", "P.BMP", "--threads", "two"},
             {"render", "M.PAT", "-o", "P.BMP", "--fast"},
             {"dump"},
             {"dump", "M.PAT", "--yaml"},
         }) {
        std::string joined;
        for (const std::string& a : args) {
            joined += a + " ";
        }
        const Outcome r = run(args);
        EXPECT_EQ(r.code, 2) << joined;
        EXPECT_NE(r.err.find("usage: kestrix"), std::string::npos) << joined;
        EXPECT_FALSE(fs::exists(dir / "P.BMP")) << joined;
    }
    const Outcome help = run({"render", "--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--reference"), std::string::npos);
}

TEST_F(CommandLine, BadInputExitsWithOneAndOneLine)
{
    writeModel("M.PAT");
    // A file cut short, a settings file without the program's section, one that is missing.
    std::vector<uint8_t> cut = fileBytes(dir / "M.PAT");
    cut.resize(cut.size() / 2);
    writeBytes(dir / "CUT.PAT", cut);
    writeBytes(dir / "OTHER.INI", {'[', 'x', ']', '\n', 'a', '=', '1', '\n'});
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    for (const Case& c : {
             Case{{"render", "NONE.PAT", "-o", "P.BMP"}, "NONE.PAT"},
             Case{{"render", "CUT.PAT", "-o", "P.BMP"}, "CUT.PAT"},
             Case{{"render", "M.PAT", "-o", "P.BMP", "--settings", "NONE.INI"}, "NONE.INI"},
             Case{{"render", "M.PAT", "-o", "P.BMP", "--settings", "OTHER.INI"}, "[Kestrix]"},
             Case{{"render", "M.PAT", "-o", "no/such/dir/P.BMP"}, "no/such/dir/P.BMP"},
             Case{{"dump", "CUT.PAT"}, "CUT.PAT"},
         }) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.code, 1) << c.says;
        EXPECT_EQ(lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir / "P.BMP"));
}

// The program, render and dump read their arguments by the same rules: help ends the reading,
// an option that takes a value takes the next argument, one pattern file with a name, no
// option of another command.
TEST_F(CommandLine, EveryCommandReadsItsArgumentsByTheSameRules)
{
    writeModel("M.PAT");
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* says;  // on standard output for 0, on standard error otherwise
    };
    for (const Case& c : {
             Case{{"--help", "--bogus"}, 0, "usage: kestrix [MODEL.PAT]"},
             Case{{"M.PAT", "N.PAT"}, 2, "only one pattern file can be opened"},
             Case{{""}, 2, "the pattern file name is empty"},
             Case{{"M.PAT", "--json"}, 2, "unknown option --json"},
             Case{{"render", "M.PAT", "-h", "N.PAT"}, 0, "--reference"},
             Case{{"render", "M.PAT", "N.PAT", "-o", "P.BMP"},
                  2,
                  "only one pattern file can be rendered"},
             Case{{"render", "", "-o", "P.BMP"}, 2, "the pattern file name is empty"},
             Case{{"render", "M.PAT", "-o", "P.BMP", "--json"}, 2, "unknown option --json"},
             Case{{"render", "M.PAT", "--png", "", "-o", "P.BMP"}, 2, "--png needs a value"},
             Case{{"render", "M.PAT", "-o", "P.BMP", "--threads", "2000"},
                  2,
                  "--threads takes a number from 1 to 1024, not 2000"},
             Case{{"render", "M.PAT", "-o", "P.BMP", "--plane", "4x"},
                  2,
                  "--plane takes WxH with both from 1 to 32767, not 4x"},
             Case{{"render", "--settings", "M.PAT"}, 2, "no pattern file given"},
             Case{{"render", "M.PAT", "--trace-all"}, 2, "no picture file given"},
             Case{{"dump", "--help", "--yaml"}, 0, "usage: kestrix dump"},
             Case{{"dump", "M.PAT", "N.PAT"}, 2, "only one pattern file can be dumped"},
             Case{{"dump", ""}, 2, "the pattern file name is empty"},
             Case{{"dump", "M.PAT", "--size", "4x4"}, 2, "unknown option --size"},
             Case{{"dump", "--json"}, 2, "no pattern file given"},
         }) {
        std::string joined;
        for (const std::string& a : c.args) {
            joined += "'" + a + "' ";
        }
        const Outcome r = run(c.args);
        EXPECT_EQ(r.code, c.code) << joined << r.err;
        EXPECT_NE((c.code == 0 ? r.out : r.err).find(c.says), std::string::npos) << joined << "\n"
                                                                                 << r.out << r.err;
    }
    EXPECT_FALSE(fs::exists(dir / "P.BMP"));
}

TEST_F(CommandLine, RenderWritesThePictureAndThePlaneFiles)
{
    writeModel("M.PAT");
    // A width that is not a multiple of 4: the rows are padded.
    const Outcome r = run({"render", "m.pat", "-o", "P.BMP", "--size", "61x47", "--plane",
                           "480x414", "--default-palette"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");  // no progress when standard error is not a terminal
    const std::vector<uint8_t> bytes = fileBytes(dir / "P.BMP");
    EXPECT_EQ(bytes.size(), 14u + 40u + 1024u + 64u * 47u);
    const BitmapResult picture = readBitmap(bytes);
    ASSERT_TRUE(picture.ok) << picture.detail;
    EXPECT_EQ(picture.picture.width, 61);
    EXPECT_EQ(picture.picture.height, 47);
    EXPECT_EQ(picture.picture.bitCount, 8);
    // The fixed palette: the blue ramp first, the greys, black at the end.
    EXPECT_EQ(picture.picture.palette[31], (Rgb{0, 0, 255}));
    EXPECT_EQ(picture.picture.palette[223], (Rgb{255, 255, 255}));
    for (const char* plane : {"MAPTEST.RED", "MAPTEST.GRN", "MAPTEST.BLE"}) {
        EXPECT_EQ(fs::file_size(dir / plane), 61u * 47u) << plane;
    }
    // The sphere in the middle is lit, the corner misses everything.
    const std::vector<uint8_t> red = fileBytes(dir / "MAPTEST.RED");
    EXPECT_GT(red[23 * 61 + 30], 0);
    EXPECT_EQ(red[0], 0);
}

TEST_F(CommandLine, FastAndReferencePathsWriteTheSameBytes)
{
    writeModel("M.PAT");
    const std::vector<std::string> common = {"render", "M.PAT",   "--size",
                                             "48x36",  "--plane", "480x414"};
    std::vector<std::string> reference = common;
    reference.insert(reference.end(), {"-o", "R.BMP", "--reference"});
    ASSERT_EQ(run(reference).code, 0);
    const std::vector<uint8_t> referenceRed = fileBytes(dir / "MAPTEST.RED");
    for (const char* threads : {"1", "3"}) {
        std::vector<std::string> fast = common;
        fast.insert(fast.end(), {"-o", "F.BMP", "--threads", threads});
        ASSERT_EQ(run(fast).code, 0);
        EXPECT_EQ(fileBytes(dir / "F.BMP"), fileBytes(dir / "R.BMP")) << threads;
        EXPECT_EQ(fileBytes(dir / "MAPTEST.RED"), referenceRed) << threads;
    }
}

TEST_F(CommandLine, SettingsFileGivesTheScene)
{
    writeModel("M.PAT");
    const std::vector<std::string> args = {"render", "M.PAT",   "-o",      "P.BMP",      "--size",
                                           "64x48",  "--plane", "480x414", "--trace-all"};
    ASSERT_EQ(run(args).code, 0);
    const std::vector<uint8_t> plain = fileBytes(dir / "MAPTEST.GRN");
    // A green sphere, written with the program's own settings writer.
    model.scene = Scene{};
    model.scene.materials[0].colorR = 0;
    model.scene.materials[0].colorG = 250;
    model.scene.materials[0].colorB = 0;
    ASSERT_TRUE(writeSettingsTo((dir / "GREEN.INI").string()));
    std::vector<std::string> green = args;
    green.insert(green.end(), {"--settings", "GREEN.INI"});
    ASSERT_EQ(run(green).code, 0);
    const std::vector<uint8_t> greener = fileBytes(dir / "MAPTEST.GRN");
    const std::vector<uint8_t> red = fileBytes(dir / "MAPTEST.RED");
    const size_t centre = 24 * 64 + 32;
    EXPECT_GT(greener[centre], plain[centre]);
    EXPECT_GT(greener[centre], red[centre]);
}

// The PNG file holds the traced colours of the plane files in true colour, read back by
// Python's image library; the bitmap file, in the optimised palette of the command line's
// default, holds the picture's own colours.
TEST_F(CommandLine, PngHoldsTheTracedColours)
{
    writeModel("M.PAT");
    const Outcome r = run({"render", "M.PAT", "-o", "P.BMP", "--png", "P.PNG", "--size", "64x48",
                           "--plane", "480x414"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string script =
        "import sys\n"
        "from PIL import Image\n"
        "b = Image.open(sys.argv[1]); p = Image.open(sys.argv[2])\n"
        "assert b.size == p.size == (64, 48), (b.size, p.size)\n"
        "assert b.mode == 'P' and p.mode == 'RGB', (b.mode, p.mode)\n"
        "planes = [open(n, 'rb').read() for n in ('MAPTEST.RED', 'MAPTEST.GRN', 'MAPTEST.BLE')]\n"
        "assert list(p.getdata()) == list(zip(*planes))\n"
        "print(len(set(b.convert('RGB').getdata())))\n";
    std::ofstream(dir / "check.py") << script;
    const std::string python = pythonWithImageLibrary();
    ASSERT_FALSE(python.empty()) << "no python3 with the image library (python3-pil)";
    EXPECT_EQ(runInDirectory(dir, python + " check.py P.BMP P.PNG >colours.txt 2>&1"), 0)
        << fileText(dir / "colours.txt");
    EXPECT_GT(std::stoi("0" + fileText(dir / "colours.txt")), 5);
    // --optimise still gives the same picture; --default-palette another palette.
    const std::vector<uint8_t> optimised = fileBytes(dir / "P.BMP");
    ASSERT_EQ(run({"render", "M.PAT", "-o", "O.BMP", "--size", "64x48", "--plane", "480x414",
                   "--optimise"})
                  .code,
              0);
    EXPECT_EQ(fileBytes(dir / "O.BMP"), optimised);
    ASSERT_EQ(run({"render", "M.PAT", "-o", "D.BMP", "--size", "64x48", "--plane", "480x414",
                   "--default-palette"})
                  .code,
              0);
    EXPECT_NE(fileBytes(dir / "D.BMP"), optimised);
}

// The traced colours' PNG of the still life as other programs write PNG: compressed within a
// fifth of what a standard optimiser (Debian's optipng) makes of the same pixels, with an sRGB
// chunk a PNG decoder reads, and the pixels of the plane files.
TEST_F(CommandLine, TheStillLifesPngIsCompressedAsAnOptimiserWouldWithItsColourSpace)
{
    const fs::path examples =
        fs::path(__FILE__).parent_path().parent_path().parent_path() / "examples";
    const Outcome r = run({"render", (examples / "STILL.PAT").string(), "--settings",
                           (examples / "STILL.INI").string(), "-o", "STILL.png"});
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(std::system("command -v optipng >/dev/null 2>&1"), 0) << "no optipng (Debian's)";
    ASSERT_EQ(runInDirectory(dir, "optipng -quiet -out OPTIMISED.png STILL.png"), 0);
    const uintmax_t written = fs::file_size(dir / "STILL.png");
    const uintmax_t optimised = fs::file_size(dir / "OPTIMISED.png");
    std::cout << "the still life's PNG: " << written << " bytes, optipng's " << optimised
              << " bytes\n";
    EXPECT_LE(written * 5, optimised * 6);

    const std::string script =
        "from PIL import Image\n"
        "p = Image.open('STILL.png')\n"
        "assert p.format == 'PNG' and p.mode == 'RGB' and p.size == (480, 414), p\n"
        "assert p.info.get('srgb') == 0, p.info\n"
        "planes = [open(n, 'rb').read() for n in ('MAPTEST.RED', 'MAPTEST.GRN', 'MAPTEST.BLE')]\n"
        "assert list(p.getdata()) == list(zip(*planes))\n"
        "print('ok')\n";
    std::ofstream(dir / "check.py") << script;
    const std::string python = pythonWithImageLibrary();
    ASSERT_FALSE(python.empty()) << "no python3 with the image library (python3-pil)";
    EXPECT_EQ(runInDirectory(dir, python + " check.py >read.txt 2>&1"), 0)
        << fileText(dir / "read.txt");
    EXPECT_FALSE(fs::exists(dir / "STILL.bmp"));
}

TEST_F(CommandLine, SamplesSmoothThePicture)
{
    // --samples 1 is the picture of one ray per pixel; more rays per pixel another, the same
    // on both paths; beyond 8 is bad usage.
    writeModel("M.PAT");
    const std::vector<std::string> common = {"render", "M.PAT",   "--size",
                                             "48x36",  "--plane", "480x414"};
    auto render = [&](const std::vector<std::string>& more) {
        std::vector<std::string> args = common;
        args.insert(args.end(), more.begin(), more.end());
        const Outcome r = run(args);
        EXPECT_EQ(r.code, 0) << r.err;
        return fileBytes(dir / "MAPTEST.GRN");
    };
    const std::vector<uint8_t> plain = render({"-o", "P.BMP"});
    EXPECT_EQ(render({"-o", "S1.BMP", "--samples", "1"}), plain);
    EXPECT_EQ(fileBytes(dir / "S1.BMP"), fileBytes(dir / "P.BMP"));
    const std::vector<uint8_t> smooth = render({"-o", "S3.BMP", "--samples", "3"});
    EXPECT_NE(smooth, plain);
    EXPECT_EQ(render({"-o", "R3.BMP", "--samples", "3", "--reference"}), smooth);
    EXPECT_EQ(fileBytes(dir / "R3.BMP"), fileBytes(dir / "S3.BMP"));
    EXPECT_EQ(run({"render", "M.PAT", "-o", "X.BMP", "--samples", "9"}).code, 2);
}

TEST_F(CommandLine, DumpListsTheFigures)
{
    writeModel("M.PAT");
    const Outcome r = run({"dump", "M.PAT", "--json"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.front(), '{');
    EXPECT_NE(r.out.find("\"surface\""), std::string::npos);
    EXPECT_NE(r.out.find("\"profile\""), std::string::npos);
}

}  // namespace
}  // namespace kestrix
