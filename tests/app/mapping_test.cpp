// Textured scenes from the command line: the mapping table's text format read and written,
// its faults with their lines, and `kestrix render --mapping` giving the bytes of the same
// render with the table set directly.

#include "../testbitmaps.h"
#include "../testdirectory.h"
#include "../testfiles.h"
#include "ballscene.h"
#include "cli/rendercommand.h"
#include "model/figurestore.h"
#include "model/patternfile.h"
#include "model/solids.h"
#include "platform/testing/testwindowsystem.h"
#include "raytrace/bmp.h"
#include "scenefile/mappingfile.h"
#include "ui/messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kestrix {
namespace {

namespace fs = std::filesystem;
using testing::fileBytes;
using testing::shellQuoted;

// The placement in the order the table stores it: x, z, y.
MappingEntry entry(int16_t figure, int16_t kind, const std::string& directory, const char* name,
                   StoredDoubles placement)
{
    // face and faceVertexCount are left as MappingEntry starts them, and expectSameEntry compares
    // both, so a partial entry needs its vertices filled in by the caller.
    MappingEntry e;
    // Counted from 0, while the text format counts from 1: "whole 1" is figure 0 here. The kind is
    // 8 for a whole entry and 4 for a partial one.
    e.figure = figure;
    e.kind = kind;
    std::strcpy(e.directory, directory.c_str());
    std::strcpy(e.fileName, name);
    e.placement = placement;
    return e;
}

// Compares field by field, the names as C strings, so bytes after a name's end do not matter. The
// placement is compared exactly, so the round trip through text may not lose a digit of it.
void expectSameEntry(const MappingEntry& a, const MappingEntry& b)
{
    EXPECT_EQ(a.figure, b.figure);
    EXPECT_EQ(a.face, b.face);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_STREQ(a.directory, b.directory);
    EXPECT_STREQ(a.fileName, b.fileName);
    EXPECT_EQ(a.placement.x, b.placement.x);
    EXPECT_EQ(a.placement.y, b.placement.y);
    EXPECT_EQ(a.placement.z, b.placement.z);
    ASSERT_EQ(a.faceVertexCount, b.faceVertexCount);
    for (int i = 0; i < a.faceVertexCount; ++i)
        EXPECT_EQ(a.faceVertices[i], b.faceVertices[i]);
}

TEST(MappingTable, ReadsWholeAndPartialEntries)
{
    const std::string text =
        "# the ball and the floor\n"
        "whole 1 BALL.BMP 0 -40.5 0\n"
        "\n"
        "partial 2 0 \"/my pictures/FLOOR.BMP\" 1 0 0 0 1 2 3   # the top face\n";
    std::vector<MappingEntry> read;
    std::string error;
    // The directory passed in goes to names that bring none: BALL.BMP gets /models, while /my
    // pictures/FLOOR.BMP is split into its own directory and name.
    ASSERT_TRUE(parseMappingTable(text, "/models", read, error)) << error;
    ASSERT_EQ(read.size(), 2u);
    // The text gives x, y, z, so its -40.5 in second place stands third here, in the stored order
    // x, z, y.
    expectSameEntry(read[0], entry(0, 8, "/models", "BALL.BMP", {0.0, 0.0, -40.5}));
    MappingEntry floor = entry(1, 4, "/my pictures", "FLOOR.BMP", {1.0, 0.0, 0.0});
    floor.faceVertexCount = 4;
    for (int16_t v = 0; v < 4; ++v)
        floor.faceVertices[v] = v;
    expectSameEntry(read[1], floor);

    // Written and read again, the same table.
    std::vector<MappingEntry> again;
    // Read without /models this time, so the directories have to come from the written text
    // itself.
    ASSERT_TRUE(parseMappingTable(formatMappingTable(read.data(), 2), "", again, error)) << error;
    ASSERT_EQ(again.size(), 2u);
    expectSameEntry(again[0], read[0]);
    expectSameEntry(again[1], read[1]);
}

// `error` is a part of the expected message. `text` is a C string and ends at its first NUL, so a
// real NUL has a test of its own; the \x00 in one row is four plain characters, an escape for the
// table's parser to decode.
struct BadTable {
    const char* text;
    const char* error;
};

class MappingTableRefuses : public ::testing::TestWithParam<BadTable> {};

TEST_P(MappingTableRefuses, WithTheLineAndTheReason)
{
    std::vector<MappingEntry> read;
    std::string error;
    EXPECT_FALSE(parseMappingTable(GetParam().text, "", read, error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    // One row has a good first line before its bad second one; even then no entry may reach the
    // caller.
    EXPECT_TRUE(read.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MappingTableRefuses,
    ::testing::Values(BadTable{"cover 1 A.BMP 0 0 0\n", "line 1: an entry starts with whole"},
                      BadTable{"\nwhole 1 A.BMP 0 0\n", "line 2: a whole entry is"},
                      BadTable{"whole 0 A.BMP 0 0 0\n", "the figure is a number from 1 to 100"},
                      BadTable{"whole 1 A.BMP 0 x 0\n", "expected a number, not x"},
                      BadTable{"partial 1 0 A.BMP 0 0 0\n", "a partial entry is"},
                      BadTable{"partial 1 0 A.BMP 0 0 0 1 -2\n", "a face vertex is an entry"},
                      BadTable{"whole 1 AVERYLONGNAME.BMP 0 0 0\n", "is not 1 to 14 bytes"},
                      BadTable{"whole 1 \"A.BMP 0 0 0\n", "no closing quote"},
                      BadTable{"whole 1 A.BMP 0 0 0\nwhole 2 \"B\\x00.BMP\" 0 0 0\n",
                               "line 2: a quoted name holds a NUL byte"},
                      BadTable{"\n\nwhole 1 \"A\x01.BMP\" 0 0 0\n",
                               "line 3: the line holds the control byte 0x01"}));

// A NUL of the file itself stops the table at its line, and is never taken as the end of the
// name (which would leave the table's directory as the picture).
TEST(MappingTable, ANulInTheFileIsAFaultOfItsLine)
{
    std::vector<MappingEntry> read;
    std::string error;
    // The length is given because a literal alone would end at the NUL. The first line takes 20
    // bytes, so the NUL stands at index 29, inside the name on the second.
    const std::string text("whole 1 A.BMP 0 0 0\nwhole 1 B\0.BMP 0 0 0\n", 40);
    EXPECT_FALSE(parseMappingTable(text, "", read, error));
    EXPECT_NE(error.find("line 2: the line holds the control byte 0x00"), std::string::npos)
        << error;
}

// Names with blanks, quotes, backslashes, newlines and bytes that are not UTF-8 are written
// as one word on one line and read back as they were.
TEST(MappingTable, AnyNameIsWrittenAsOneWordOnOneLine)
{
    const char* names[] = {"A B.BMP",  "\"Q\".BMP",     "a\\b.BMP",
                           "n\nl.BMP", "x\xff\x7f.BMP", "#.BMP"};
    std::vector<MappingEntry> table;
    // The figure is the table's size before the push, so the entries get 0 to 5 and a swapped pair
    // would show.
    for (const char* name : names)
        table.push_back(entry(static_cast<int16_t>(table.size()), 8, "/p \"q\"\n", name, {}));
    const std::string text = formatMappingTable(table.data(), static_cast<int>(table.size()));
    // The two lines of the header and one line an entry.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + static_cast<long>(table.size()))
        << text;
    std::vector<MappingEntry> read;
    std::string error;
    ASSERT_TRUE(parseMappingTable(text, "", read, error)) << error << "\n" << text;
    ASSERT_EQ(read.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i)
        expectSameEntry(read[i], table[i]);
}

// Gives each test a directory with the model M.PAT and the picture CHECKS.BMP. A test that makes
// more than one render gives each its own subdirectory, since the output names are the same from
// run to run, and compares the results through picture().
class TexturedRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A ball over a floor.
        ASSERT_TRUE(testing::writeBallOverFloor(dir.path() / "M.PAT"));
        // An 8-bit checkerboard of red and blue squares of four pixels.
        uint8_t red[256] = {};
        uint8_t green[256] = {};
        uint8_t blue[256] = {};
        red[1] = 250;
        blue[2] = 250;
        std::vector<uint8_t> pixels(32 * 32);
        // Integer division groups the pixels by four: at x = 0, y = 0 the sum is even and gives 2,
        // blue; at x = 4 it is odd and gives 1, red.
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x)
                pixels[static_cast<size_t>(y * 32 + x)] = ((x / 4 + y / 4) % 2) != 0 ? 1 : 2;
        }
        testing::writeBytes(dir.path() / "CHECKS.BMP",
                            writeBitmap8(32, 32, pixels, red, green, blue));
    }

    // Has to say the same as the two lines of MAP.TXT in the test that uses it, so a change to one
    // needs the other changed too. The directory is spelled out, as no table file is there to
    // supply it.
    std::vector<MappingEntry> tableByHand() const
    {
        MappingEntry floor = entry(1, 4, dir.path().string(), "CHECKS.BMP", {1.0, 0.0, 0.0});
        floor.faceVertexCount = 4;
        for (int16_t v = 0; v < 4; ++v)
            floor.faceVertices[v] = v;
        return {entry(0, 8, dir.path().string(), "CHECKS.BMP", {0.0, 0.0, -40.0}), floor};
    }

    // The picture and its traced colours, in a directory of their own.
    std::vector<uint8_t> picture(const fs::path& where) const
    {
        std::vector<uint8_t> bytes = fileBytes(where / "P.BMP");
        for (const char* plane : {"MAPTEST.RED", "MAPTEST.GRN", "MAPTEST.BLE"}) {
            const std::vector<uint8_t> b = fileBytes(where / plane);
            bytes.insert(bytes.end(), b.begin(), b.end());
        }
        return bytes;
    }

    const testing::TestDirectory dir{"mapping"};
};

TEST_F(TexturedRender, FromTheMappingFileAsFromTheTableSetDirectly)
{
    std::ofstream(dir.path() / "MAP.TXT") << "whole 1 CHECKS.BMP 0 -40 0\n"
                                             "partial 2 0 CHECKS.BMP 1 0 0 0 1 2 3\n";
    // The same sizes are set in RenderCommandOptions below; the bytes can be expected to match
    // only while the two agree.
    const std::string args = " render M.PAT -o P.BMP --size 64x48 --plane 480x414 --trace-all";
    const fs::path byFile = dir.path() / "file";
    const fs::path plain = dir.path() / "plain";
    fs::create_directories(byFile);
    fs::create_directories(plain);
    for (const fs::path& d : {byFile, plain})
        fs::copy_file(dir.path() / "M.PAT", d / "M.PAT");
    const std::string binary = shellQuoted(KESTRIX_BINARY);
    // The directory `file` has no CHECKS.BMP, so the bare name in the table has to be looked up
    // beside MAP.TXT and not in the current directory.
    ASSERT_EQ(
        testing::runInDirectory(byFile, binary + args + " --mapping ../MAP.TXT >out.txt 2>&1"), 0)
        << testing::fileText(byFile / "out.txt");
    ASSERT_EQ(testing::runInDirectory(plain, binary + args + " >out.txt 2>&1"), 0);

    // The same render in this process, the table given as entries.
    const fs::path direct = dir.path() / "direct";
    fs::create_directories(direct);
    {
        // P.BMP is a bare name below, and picture(direct) reads it from `direct`, so the command
        // has to run while `here` is in scope.
        const testing::CurrentDirectory here(direct);
        RenderCommandOptions options;
        options.modelPath = (dir.path() / "M.PAT").string();
        options.bitmapPath = "P.BMP";
        options.width = 64;
        options.height = 48;
        options.planeWidth = 480;
        options.planeHeight = 414;
        options.traceAll = true;
        options.mappingTable = tableByHand();
        std::ostringstream err;
        ASSERT_EQ(runRenderCommand(options, err), 0) << err.str();
    }
    EXPECT_TRUE(picture(byFile) == picture(direct));
    // The pictures are on the figures: the render differs from the one without them, on the
    // ball and on the floor.
    EXPECT_FALSE(picture(byFile) == picture(plain));
    const std::vector<uint8_t> texturedRed = fileBytes(byFile / "MAPTEST.RED");
    const std::vector<uint8_t> plainRed = fileBytes(plain / "MAPTEST.RED");
    const std::vector<uint8_t> texturedBlue = fileBytes(byFile / "MAPTEST.BLE");
    int changed = 0;
    for (size_t i = 0; i < plainRed.size(); ++i)
        changed +=
            texturedRed[i] != plainRed[i] || texturedBlue[i] != fileBytes(plain / "MAPTEST.BLE")[i];
    // 64 * 48 / 4 is 768, so a few stray pixels are not enough to pass.
    EXPECT_GT(changed, 64 * 48 / 4);
}

// A session that sets a mapping through W_MAPPING saves its table, and the render of the saved
// table is the render of the same table written by hand.
// The checkerboard in the kinds of bitmap most tools write (1, 24 and 32 bits, run-length
// coded 8 bits) maps as the 8-bit picture does: the same picture and traced colours.
TEST_F(TexturedRender, EveryBitmapKindMapsAsItsEightBitForm)
{
    // The same values as red[1] and blue[2] in SetUp(), as the outputs are compared byte for byte.
    const testing::PaletteEntry red{250, 0, 0};
    const testing::PaletteEntry blue{0, 0, 250};
    auto isBlue = [](int x, int y) { return ((x / 4 + y / 4) % 2) == 0; };
    auto rowsOf = [&](int bytesPerPixel) {
        std::vector<std::vector<uint8_t>> rows(32);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const testing::PaletteEntry& c = isBlue(x, y) ? blue : red;
                // A BMP pixel is stored blue first; the fourth byte of a 32-bit pixel is left 0.
                rows[static_cast<size_t>(y)].insert(rows[static_cast<size_t>(y)].end(),
                                                    {c.blue, c.green, c.red});
                if (bytesPerPixel == 4)
                    rows[static_cast<size_t>(y)].push_back(0);
            }
        }
        return rows;
    };
    std::vector<std::pair<std::string, std::vector<uint8_t>>> kinds;
    for (int bits : {24, 32}) {
        testing::BitmapFile file;
        file.bits = bits;
        file.width = 32;
        file.height = 32;
        // The rows were built from the top, while a BMP of positive height starts with its bottom
        // row. bits / 8 gives 3 or 4 bytes a pixel.
        file.pixels = testing::bottomUpRows(bits, 32, rowsOf(bits / 8));
        kinds.emplace_back(std::to_string(bits) + " bits", file.bytes());
    }
    {
        testing::BitmapFile file;
        file.bits = 1;
        file.width = 32;
        file.height = 32;
        file.palette = {red, blue};
        // 32 pixels at 8 to a byte make 4 bytes a row. All bits start at 0, the palette's red, so
        // the loop sets bits for blue pixels alone.
        std::vector<std::vector<uint8_t>> rows(32, std::vector<uint8_t>(4, 0));
        for (int y = 0; y < 32; ++y) {
            // The leftmost pixel is the highest bit: x = 9 goes to byte 1 with the mask 0x80 >> 1
            // = 0x40.
            for (int x = 0; x < 32; ++x) {
                if (isBlue(x, y))
                    rows[static_cast<size_t>(y)][static_cast<size_t>(x / 8)] |=
                        static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
        file.pixels = testing::bottomUpRows(1, 32, rows);
        kinds.emplace_back("1 bit", file.bytes());
    }
    {
        // Runs of four of the palette's entries 1 (red) and 2 (blue), bottom row first.
        testing::BitmapFile file;
        file.bits = 8;
        file.width = 32;
        file.height = 32;
        file.palette.resize(256);
        file.palette[1] = red;
        file.palette[2] = blue;
        for (int y = 31; y >= 0; --y) {
            // Each pair is a count and a palette index. The colour changes only at multiples of 4,
            // so eight runs of 4 fill the 32 pixels; the first pair, for y = 31 and x = 0, is 4,
            // 1.
            for (int x = 0; x < 32; x += 4)
                file.pixels.insert(file.pixels.end(),
                                   {4, static_cast<uint8_t>(isBlue(x, y) ? 2 : 1)});
            file.pixels.insert(file.pixels.end(), {0, 0});
        }
        // In run-length coding a count of 0 is an escape: 0, 0 ended each row and 0, 1 ends the
        // bitmap.
        file.pixels.insert(file.pixels.end(), {0, 1});
        std::vector<uint8_t> bytes = file.bytes();
        // Byte 30 is the compression field: the file header has 14 bytes and the field lies 16
        // bytes into the header after it.
        bytes[30] = 1;  // run-length coded, 8 bits
        kinds.emplace_back("run-length coded", bytes);
    }

    std::ofstream(dir.path() / "MAP.TXT") << "whole 1 CHECKS.BMP 0 -40 0\n"
                                             "partial 2 0 CHECKS.BMP 1 0 0 0 1 2 3\n";
    const std::string command = shellQuoted(KESTRIX_BINARY) +
                                " render M.PAT -o P.BMP --size 64x48 --plane 480x414 --trace-all"
                                " --mapping MAP.TXT >out.txt 2>&1";
    // Puts the table and one form of the picture together in a directory, so the name CHECKS.BMP
    // means another file each time. The lambda returns a value, so it uses EXPECT; ASSERT needs a
    // function returning void.
    auto renderIn = [&](const std::string& name, const std::vector<uint8_t>& bitmap) {
        const fs::path where = dir.path() / name;
        fs::create_directories(where);
        for (const char* file : {"M.PAT", "MAP.TXT"})
            fs::copy_file(dir.path() / file, where / file);
        testing::writeBytes(where / "CHECKS.BMP", bitmap);
        EXPECT_EQ(testing::runInDirectory(where, command), 0)
            << name << ": " << testing::fileText(where / "out.txt");
        return picture(where);
    };
    // The reference is textured too: `plain` here is the 8-bit file, not a render without
    // pictures.
    const std::vector<uint8_t> plain = renderIn("plain", fileBytes(dir.path() / "CHECKS.BMP"));
    for (const auto& [name, bitmap] : kinds)
        EXPECT_EQ(renderIn(name, bitmap), plain) << name;
}

TEST_F(TexturedRender, ASessionSavesItsMappingTableForTheRender)
{
    // The script names no picture. The saved table is still expected to hold CHECKS.BMP, the one
    // bitmap in the directory.
    std::ofstream(dir.path() / "SET.SCRIPT") << "model M.PAT\n"
                                                "dialog W_MAPPING click 650; select 519 0; "
                                                "click 1; click 651\n"
                                                "command MappingSetting\n";
    const std::string binary = shellQuoted(KESTRIX_BINARY);
    ASSERT_EQ(testing::runInDirectory(
                  dir, binary + " run SET.SCRIPT --save-mapping SAVED.TXT >out.txt 2>&1"),
              0)
        << testing::fileText(dir.path() / "out.txt");
    const std::string saved = testing::fileText(dir.path() / "SAVED.TXT");
    // The search text is unquoted, so this holds while the test directory's path has no blank or
    // other character that would make the writer quote it.
    EXPECT_NE(saved.find("whole 1 " + (dir.path() / "CHECKS.BMP").string() + " 0 0 0"),
              std::string::npos)
        << saved;
    // A bare name, looked up beside the table, against the full path in the saved one: both have
    // to lead to the same picture.
    std::ofstream(dir.path() / "HAND.TXT") << "whole 1 CHECKS.BMP 0 0 0\n";
    for (const char* name : {"saved", "hand"})
        fs::create_directories(dir.path() / name);
    ASSERT_EQ(testing::runInDirectory(dir.path() / "saved",
                                      binary + " render ../M.PAT -o P.BMP "
                                               "--size 32x24 --mapping ../SAVED.TXT"),
              0);
    ASSERT_EQ(
        testing::runInDirectory(dir.path() / "hand", binary + " render ../M.PAT -o P.BMP "
                                                              "--size 32x24 --mapping ../HAND.TXT"),
        0);
    EXPECT_TRUE(picture(dir.path() / "saved") == picture(dir.path() / "hand"));
}

TEST_F(TexturedRender, ABrokenMappingFileStopsTheRenderWithItsLine)
{
    std::ofstream(dir.path() / "MAP.TXT") << "whole 1 CHECKS.BMP 0 0 -40\nwhole 1\n";
    ASSERT_EQ(testing::runInDirectory(dir, shellQuoted(KESTRIX_BINARY) +
                                               " render M.PAT -o P.BMP --mapping MAP.TXT"
                                               " >out.txt 2>err.txt"),
              1);
    EXPECT_NE(testing::fileText(dir.path() / "err.txt")
                  .find("MAP.TXT is not a mapping table: line 2: a whole entry is"),
              std::string::npos)
        << testing::fileText(dir.path() / "err.txt");
    // One good entry is not enough to begin: the table is refused as a whole before a picture is
    // written.
    EXPECT_FALSE(fs::exists(dir.path() / "P.BMP"));
}

}  // namespace
}  // namespace kestrix
