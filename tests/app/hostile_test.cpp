// Hostile and unlucky input through every subcommand, as a user or another user's file would
// give it: each case ends with its exit code and its one line, every file that was there stays
// byte for byte, and nothing is left behind (no temporary, no plane file made empty).

#include "../testdirectory.h"
#include "../testfiles.h"
#include "ballscene.h"
#include "raytrace/bmp.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kestrix {
namespace {

namespace fs = std::filesystem;
using testing::fileBytes;
using testing::fileText;
using testing::shellQuoted;

// Every file under the directory (not following links) with its bytes; a FIFO or a link by its
// kind alone.
std::map<std::string, std::vector<uint8_t>> snapshot(const fs::path& dir)
{
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string name = fs::relative(e.path(), dir).string();
        // Links are asked about first because is_regular_file() follows them: a link to a file
        // would otherwise be stored with its target's bytes and pass for a copy of it.
        if (e.is_symlink()) {
            files[name] = {'L'};
        } else if (e.is_regular_file() && fs::file_size(e.path()) < (1u << 24)) {
            // 1u << 24 is 16 MiB; larger files fall through to the kind marker, which keeps the 3
            // GiB picture of one case out of memory. A FIFO must not be opened here, since reading
            // it would wait for a writer.
            files[name] = fileBytes(e.path());
        } else {
            // A directory becomes {'K', 1}; a FIFO, or a file of 16 MiB or more, becomes {'K', 0}
            // and is compared by its presence and kind, not by its bytes.
            files[name] = {'K', static_cast<uint8_t>(e.is_directory())};
        }
    }
    return files;
}

void writeText(const fs::path& path, const std::string& text)
{
    // Written by the string's length, so NUL bytes inside the text reach the file. The temporary
    // stream closes at the end of the statement, so the file is complete before the caller goes
    // on.
    std::ofstream(path, std::ios::binary) << text;
}

// A small 8-bit picture.
std::vector<uint8_t> picture()
{
    uint8_t red[256] = {};
    uint8_t green[256] = {};
    uint8_t blue[256] = {};
    red[1] = 200;
    blue[2] = 200;
    return writeBitmap8(4, 4, {1, 2, 1, 2, 2, 1, 2, 1, 1, 2, 1, 2, 2, 1, 2, 1}, red, green, blue);
}

// One row of the catalogue: setUp prepares the directory, args go to the shell as they stand, and
// code, message and written are then held against the outcome. It stays an aggregate so that rows
// can be brace-initialised and leave out the last member.
struct HostileCase {
    const char* name;
    // Makes the case's own files beside the model M.PAT, the settings S.INI, the picture
    // TEX.BMP and a script of one line, ok.script.
    std::function<void(const fs::path&)> setUp;
    // The arguments after "kestrix", as a shell reads them.
    std::string args;
    int code;
    // Searched for as a substring of err.txt, so a row may leave out the start of the line, such
    // as the script's name.
    const char* message;
    // The files the command writes (made anew); every other file stays as it was.
    std::vector<std::string> written = {};
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the struct's raw bytes.
void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

// GoogleTest constructs a new fixture for each row and runs SetUp() before the body, so a row's
// own setUp can copy or link the files made here.
class Hostile : public ::testing::TestWithParam<HostileCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testing::writeBallOverFloor(dir / "M.PAT"));
        writeText(dir / "S.INI", "[Kestrix]\nAMBIENT_DATA=90\n");
        testing::writeBytes(dir / "TEX.BMP", picture());
        writeText(dir / "ok.script", "command Line\n");
    }

    const testing::TestDirectory dir{"hostile"};
};

TEST_P(Hostile, EndsWithItsCodeAndMessageAndLeavesEveryFileAsItWas)
{
    const HostileCase& c = GetParam();
    // A row given nullptr holds an empty std::function, which is false here; calling it would
    // throw std::bad_function_call.
    if (c.setUp)
        c.setUp(dir);
    // Taken after the row's own files are made and before the command runs, so those files too
    // have to survive it.
    const auto before = snapshot(dir);
    // A hang is a failure of its own (124), never a test that does not end.
    const int code = testing::runInDirectory(
        dir, "timeout 60 " + shellQuoted(KESTRIX_BINARY) + " " + c.args + " >out.txt 2>err.txt");
    const std::string err = fileText(dir / "err.txt");
    EXPECT_EQ(code, c.code) << err;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    // One line, whatever went wrong.
    if (c.code != 0) {
        // Counts newline characters, so a message with no newline at its end fails just as one
        // spread over two lines does.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    auto after = snapshot(dir);
    // The shell's redirections make these two after the first snapshot was taken, so they would
    // otherwise count as left behind.
    after.erase("out.txt");
    after.erase("err.txt");
    for (const std::string& name : c.written) {
        EXPECT_TRUE(after.count(name) != 0) << name << " was not written";
        // Taken out only if it is new; a listed file that was there before has its bytes compared
        // below. In OutputOfAnotherCase out.bmp and the planes are erased, while OUT.BMP must
        // still equal its first snapshot.
        if (before.count(name) == 0)
            after.erase(name);
    }
    // The count comes first because after[name] would insert an empty entry for a missing file.
    for (const auto& [name, bytes] : before)
        EXPECT_TRUE(after.count(name) != 0 && after[name] == bytes) << name << " changed";
    for (const auto& [name, bytes] : after)
        EXPECT_TRUE(before.count(name) != 0) << name << " was left behind";
}

const std::string kSmall = " --size 8x8";
const char* kPlanes[] = {"MAPTEST.RED", "MAPTEST.GRN", "MAPTEST.BLE"};

// In this table code 1 goes with input refused for what it is or holds, code 2 with an output name
// that meets an input or another output, and 0 with the one render that succeeds. The code 2 rows
// reach the same file by its own name, by a hard link, through the script's settings line, through
// the mapping table or as a plane file.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, Hostile,
    ::testing::Values(
        // Tiny scripts whose line ends before its word.
        HostileCase{"FiveByteScriptFile", [](auto& d) { writeText(d / "s.script", "file\n"); },
                    "run s.script", 1, "s.script line 1: file takes 1 word after it"},
        HostileCase{"FiveByteScriptModel", [](auto& d) { writeText(d / "s.script", "model"); },
                    "run s.script", 1, "line 1: model takes 1 word after it"},
        HostileCase{"ScriptSettingsAlone", [](auto& d) { writeText(d / "s.script", "settings\n"); },
                    "run s.script", 1, "line 1: settings takes 1 word after it"},
        HostileCase{"ScriptWithAControlByte",
                    [](auto& d) { writeText(d / "s.script", std::string("file A\0B\n", 9)); },
                    "run s.script", 1, "line 1: the line holds the control byte 0x00"},
        // Pictures a mapping table names that are no picture to read.
        HostileCase{"PictureIsADirectory",
                    [](auto& d) {
                        fs::create_directories(d / "DIR.BMP");
                        writeText(d / "MAP.TXT", "whole 1 DIR.BMP 0 0 0\n");
                    },
                    "render M.PAT -o P.BMP --mapping MAP.TXT" + kSmall, 1,
                    "DIR.BMP is not a picture file: not a regular file"},
        HostileCase{"PictureIsAFifo",
                    [](auto& d) {
                        ::mkfifo((d / "FIFO.BMP").c_str(), 0600);
                        // No process writes to this FIFO, so an ordinary blocking open for reading
                        // would hang; the time limit would then turn the result into 124 in place
                        // of 1.
                        writeText(d / "MAP.TXT", "whole 1 FIFO.BMP 0 0 0\n");
                    },
                    "render M.PAT -o P.BMP --mapping MAP.TXT" + kSmall, 1,
                    "FIFO.BMP is not a picture file: not a regular file"},
        HostileCase{"PictureIsDevZero",
                    [](auto& d) { writeText(d / "MAP.TXT", "whole 1 /dev/zero 0 0 0\n"); },
                    "render M.PAT -o P.BMP --mapping MAP.TXT" + kSmall, 1,
                    "/dev/zero is not a picture file: not a regular file"},
        HostileCase{"PictureOfThreeGigabytes",
                    [](auto& d) {
                        testing::writeBytes(d / "HUGE.BMP", picture());
                        // 3 << 30 is 3221225472 bytes, which does not fit in a 32-bit int, hence
                        // the uint64_t. The added part reads as zeros and takes no disk blocks
                        // where the file system supports sparse files.
                        fs::resize_file(d / "HUGE.BMP", uint64_t{3} << 30);
                        writeText(d / "MAP.TXT", "whole 1 HUGE.BMP 0 0 0\n");
                    },
                    "render M.PAT -o P.BMP --mapping MAP.TXT" + kSmall, 1,
                    "HUGE.BMP is not a picture file: the file is larger than 16 MiB"},
        HostileCase{
            "PictureNameWithANul",
            [](auto& d) { writeText(d / "MAP.TXT", std::string("whole 1 TEX\0.BMP 0 0 0\n", 23)); },
            "render M.PAT -o P.BMP --mapping MAP.TXT" + kSmall, 1,
            "MAP.TXT is not a mapping table: line 1: the line holds the control byte 0x00"},
        HostileCase{"ExportOfAFifoPicture",
                    [](auto& d) {
                        ::mkfifo((d / "FIFO.BMP").c_str(), 0600);
                        writeText(d / "MAP.TXT", "whole 1 FIFO.BMP 0 0 0\n");
                    },
                    "export M.PAT -o M.obj --mapping MAP.TXT --settings S.INI", 1,
                    "FIFO.BMP is not a picture file: not a regular file"},
        // Inputs that an output would replace.
        HostileCase{"ExportOverItsModel", [](auto& d) { fs::copy_file(d / "M.PAT", d / "M.obj"); },
                    "export M.obj -o M.obj", 2, "-o M.obj is the pattern file M.obj"},
        HostileCase{
            "ExportOverItsSettings", [](auto& d) { fs::copy_file(d / "S.INI", d / "S.stl"); },
            "export M.PAT --settings S.stl -o S.stl", 2, "-o S.stl is the settings file S.stl"},
        HostileCase{"ExportOverAHardLinkOfItsModel",
                    [](auto& d) { fs::create_hard_link(d / "M.PAT", d / "LINK.obj"); },
                    "export M.PAT -o LINK.obj", 2, "-o LINK.obj is the pattern file M.PAT"},
        HostileCase{"MappingSavedOverTheScript", nullptr, "run ok.script --save-mapping ok.script",
                    2, "--save-mapping ok.script is the script ok.script"},
        HostileCase{"MappingSavedOverTheScriptsSettings",
                    [](auto& d) { writeText(d / "s.script", "settings S.INI\ncommand Line\n"); },
                    "run s.script --save-mapping S.INI", 2,
                    "--save-mapping S.INI is the settings file S.INI"},
        HostileCase{"MappingSavedOverTheSettings", nullptr,
                    "run ok.script --settings S.INI --save-mapping S.INI", 2,
                    "--save-mapping S.INI is the settings file S.INI"},
        HostileCase{"RenderOverAPictureOfTheTable",
                    [](auto& d) { writeText(d / "MAP.TXT", "whole 1 TEX.BMP 0 0 0\n"); },
                    "render M.PAT --mapping MAP.TXT -o TEX.BMP" + kSmall, 2,
                    "-o TEX.BMP is the picture ./TEX.BMP"},
        HostileCase{"ModelNamedLikeAPlaneFile",
                    [](auto& d) { fs::copy_file(d / "M.PAT", d / "MAPTEST.RED"); },
                    "render MAPTEST.RED -o P.BMP" + kSmall, 2,
                    "the plane file MAPTEST.RED is the pattern file MAPTEST.RED"},
        HostileCase{"SettingsNamedLikeAPlaneFile",
                    [](auto& d) { fs::copy_file(d / "S.INI", d / "MAPTEST.GRN"); },
                    "render M.PAT --settings MAPTEST.GRN -o P.BMP" + kSmall, 2,
                    "the plane file MAPTEST.GRN is the settings file MAPTEST.GRN"},
        HostileCase{"PngOverAPlaneFile", nullptr,
                    "render M.PAT -o P.BMP --png MAPTEST.BLE" + kSmall, 2,
                    "--png and the plane file name the same file MAPTEST.BLE"},
        // Names are taken exactly: another case is another file.
        HostileCase{"OutputOfAnotherCase",
                    [](auto& d) { writeText(d / "OUT.BMP", "the user's own picture"); },
                    "render M.PAT -o out.bmp" + kSmall,
                    0,
                    "",
                    {"out.bmp", kPlanes[0], kPlanes[1], kPlanes[2]}},
        // Limits said out loud.
        HostileCase{
            "ScriptOverItsLimit",
            [](auto& d) { std::ofstream(d / "big.script") << std::string((16 << 20) + 1, '#'); },
            "run big.script", 1, "big.script is not a script: it is larger than 16 MiB"},
        HostileCase{"RunSettingsOverTheirLimit",
                    [](auto& d) {
                        // The section and its key take 14 bytes and have the right form; the
                        // 2097152 semicolons after them bring the file past 1 MiB (1048576), so
                        // its size is what gets it refused.
                        std::ofstream(d / "BIG.INI") << "[Kestrix]\nA=1\n"
                                                     << std::string(2 << 20, ';');
                    },
                    "run ok.script --settings BIG.INI", 1,
                    "BIG.INI is not a settings file: it is larger than 1 MiB"},
        HostileCase{"SettingsOfCarriageReturnsOnly",
                    [](auto& d) { writeText(d / "CR.INI", "[Kestrix]\rAMBIENT_DATA=200\r"); },
                    "render M.PAT --settings CR.INI -o P.BMP" + kSmall, 1,
                    "CR.INI is not a settings file: its [Kestrix] section has no line KEY=VALUE"},
        HostileCase{"RunSettingsOfCarriageReturnsOnly",
                    [](auto& d) { writeText(d / "CR.INI", "[Kestrix]\rAMBIENT_DATA=200\r"); },
                    "run ok.script --settings CR.INI", 1,
                    "CR.INI is not a settings file: its [Kestrix] section has no line KEY=VALUE"},
        HostileCase{"RunSettingsOfBinaryBytes",
                    [](auto& d) {
                        std::string bytes;
                        // 37 is odd, so 256 steps give every byte value once, NUL and newline
                        // included: 11, 48, 85 and so on, 16 times over. After '[' (91) comes 128
                        // and not 'K' (75), so the section's name cannot turn up by chance.
                        for (int i = 0; i < 4096; ++i)
                            bytes += static_cast<char>((i * 37 + 11) & 0xFF);
                        writeText(d / "BIN.INI", bytes);
                    },
                    "run ok.script --settings BIN.INI", 1,
                    "BIN.INI is not a settings file: it has no [Kestrix] section"},
        HostileCase{"ScriptModelThatIsNoPatternFile",
                    [](auto& d) {
                        writeText(d / "TEXT.PAT", "only some words, no figures");
                        writeText(d / "s.script", "model TEXT.PAT\ncommand Line\n");
                    },
                    "run s.script", 1, "TEXT.PAT is not a pattern file"}),
    [](const auto& param) { return std::string(param.param.name); });

// Names with a newline, a quote or bytes that are not UTF-8 stay one string on one line where
// they are written: the JSON of --dump, the OBJ header and its material library's name.
TEST(HostileNames, StayOneStringOnOneLine)
{
    const testing::TestDirectory dir("names");
    ASSERT_TRUE(testing::writeBallOverFloor(dir / "M.PAT"));
    writeText(dir / "S.INI", "[Kestrix]\nAMBIENT_DATA=90\n");
    // A double quote, a newline and the byte 0xff, which occurs nowhere in valid UTF-8: each needs
    // a different treatment in JSON.
    const std::string script = "a\"b\nc\xff.script";
    writeText(dir / script, "command Line\n");
    ASSERT_EQ(testing::runInDirectory(dir, shellQuoted(KESTRIX_BINARY) + " run " +
                                               shellQuoted(script) + " --dump >dump.json"),
              0);
    const std::string json = fileText(dir / "dump.json");
    EXPECT_NE(json.find("\"file\": \"a\\\"b\\u000ac\\ufffd.script\",\n"), std::string::npos)
        << json;

    // Copied raw into the OBJ header, the name's middle line would stand alone as an mtllib
    // statement.
    const std::string model = "x\nmtllib evil.mtl\n#.PAT";
    fs::copy_file(dir / "M.PAT", dir / model);
    ASSERT_EQ(
        testing::runInDirectory(dir, shellQuoted(KESTRIX_BINARY) + " export " + shellQuoted(model) +
                                         " --settings S.INI -o 'my model.obj'"),
        0);
    const std::string obj = fileText(dir / "my model.obj");
    // The words themselves may stay in the header comment; what must not occur is a line that
    // starts with them, hence the newline in front.
    EXPECT_EQ(obj.find("\nmtllib evil.mtl"), std::string::npos) << obj;
    EXPECT_NE(obj.find("# x\\x0Amtllib evil.mtl\\x0A#.PAT, exported by kestrix\n"),
              std::string::npos)
        << obj;
    // The blank of "my model.obj" turns into an underscore here, as a reader that splits the line
    // at blanks would take "my model.mtl" for two names.
    EXPECT_NE(obj.find("\nmtllib my_model.mtl\n"), std::string::npos) << obj;
    // The file on disk has to carry the same changed name, or the statement would point at
    // nothing.
    EXPECT_TRUE(fs::exists(dir / "my_model.mtl"));
}

}  // namespace
}  // namespace kestrix
