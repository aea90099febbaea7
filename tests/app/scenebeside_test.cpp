// A model opened in the program takes the scene beside it, so the still life of examples/
// renders there as it does on the command line with its settings file.

#include "../testdirectory.h"
#include "../testfiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace kestrix {
namespace {

namespace fs = std::filesystem;
using testing::fileBytes;
using testing::fileText;
using testing::shellQuoted;

const fs::path kExamples =
    fs::path(__FILE__).parent_path().parent_path().parent_path() / "examples";

std::vector<uint8_t> planes(const fs::path& dir)
{
    std::vector<uint8_t> bytes;
    for (const char* plane : {"MAPTEST.RED", "MAPTEST.GRN", "MAPTEST.BLE"}) {
        const std::vector<uint8_t> b = fileBytes(dir / plane);
        EXPECT_FALSE(b.empty()) << (dir / plane);
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    return bytes;
}

TEST(SceneBesideTheModel, TheStillLifeOpensAsItRendersOnTheCommandLine)
{
    const testing::TestDirectory dir("beside");
    for (const char* name : {"STILL.PAT", "STILL.INI"})
        fs::copy_file(kExamples / name, dir / name);
    // The program opens the model and renders it in its perspective view, 160 x 138 pixels
    // beside a top view of 480 x 414 (a 640 x 480 screen's arrangement).
    std::ofstream(dir / "open.script") << "model STILL.PAT\n"
                                          "answer yes\n"
                                          "command RayTrace\n";
    const std::string binary = shellQuoted(KESTRIX_BINARY);
    const fs::path program = dir / "program";
    const fs::path commandLine = dir / "cli";
    const fs::path apart = dir / "apart";
    for (const fs::path& d : {program, commandLine, apart})
        fs::create_directories(d);
    ASSERT_EQ(testing::runInDirectory(program, binary + " run ../open.script >out.txt 2>&1"), 0)
        << fileText(program / "out.txt");
    ASSERT_EQ(testing::runInDirectory(commandLine,
                                      binary + " render ../STILL.PAT --settings ../STILL.INI "
                                               "-o P.BMP --size 160x138 --plane 480x414"),
              0);
    EXPECT_TRUE(planes(program) == planes(commandLine));

    // With the setting off the program keeps its own grey scene.
    for (const char* name : {"STILL.PAT", "STILL.INI"})
        fs::copy_file(kExamples / name, apart / name);
    std::ofstream(dir / "apart.script") << "command SceneWithModel\n"
                                           "file STILL.PAT\n"
                                           "command LoadPattern\n"
                                           "answer yes\n"
                                           "command RayTrace\n";
    ASSERT_EQ(testing::runInDirectory(apart, binary + " run ../apart.script >out.txt 2>&1"), 0)
        << fileText(apart / "out.txt");
    EXPECT_FALSE(planes(apart) == planes(commandLine));
}

}  // namespace
}  // namespace kestrix
