// Limits of the system met on the way: a file-size limit under which the render, the export
// and the program's save fail as ordinary write errors (the earlier file kept, no temporary
// left, the program going on), and a SIGINT that stops a render with nothing written.

#include "../testdirectory.h"
#include "../testfiles.h"
#include "ballscene.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace kestrix {
namespace {

namespace fs = std::filesystem;
using testing::fileBytes;
using testing::fileText;
using testing::shellQuoted;

// The names in the directory that start with ".": the writer's temporaries.
std::vector<std::string> hidden(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name[0] == '.')
            names.push_back(name);
    }
    return names;
}

class Limits : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testing::writeBallOverFloor(dir / "M.PAT"));
        std::ofstream(dir / "S.INI") << "[Kestrix]\nAMBIENT_DATA=90\n";
    }
    // The command in the directory under a file-size limit of `kilobytes`; the shell itself
    // ignores nothing, so the program must.
    int limited(int kilobytes, const std::string& args)
    {
        return testing::runInDirectory(dir, "ulimit -f " + std::to_string(kilobytes) + "; " +
                                                shellQuoted(KESTRIX_BINARY) + " " + args +
                                                " >out.txt 2>err.txt");
    }
    std::string err() const { return fileText(dir / "err.txt"); }

    const testing::TestDirectory dir{"limits"};
};

TEST_F(Limits, ARenderPastTheFileSizeLimitFailsAndKeepsTheEarlierPicture)
{
    ASSERT_EQ(testing::runInDirectory(
                  dir, shellQuoted(KESTRIX_BINARY) + " render M.PAT -o P.BMP --size 16x16"),
              0);
    const auto picture = fileBytes(dir / "P.BMP");
    const auto plane = fileBytes(dir / "MAPTEST.RED");
    EXPECT_EQ(limited(8, "render M.PAT -o P.BMP --size 200x200"), 1);
    EXPECT_NE(err().find("cannot write"), std::string::npos) << err();
    EXPECT_EQ(fileBytes(dir / "P.BMP"), picture);
    EXPECT_EQ(fileBytes(dir / "MAPTEST.RED"), plane);
    EXPECT_TRUE(hidden(dir).empty());
}

TEST_F(Limits, AnExportPastTheFileSizeLimitFailsAndKeepsTheEarlierMesh)
{
    std::ofstream(dir / "M.obj") << "# the earlier mesh\n";
    const auto earlier = fileBytes(dir / "M.obj");
    EXPECT_EQ(limited(4, "export M.PAT -o M.obj"), 1);
    EXPECT_NE(err().find("cannot write M.obj"), std::string::npos) << err();
    EXPECT_EQ(fileBytes(dir / "M.obj"), earlier);
    EXPECT_TRUE(hidden(dir).empty());
}

// The program's save (here in a session replayed on the headless windows, which tells the user
// in its message box): the earlier file stays, and the session goes on to its end.
TEST_F(Limits, TheProgramsSavePastTheFileSizeLimitKeepsTheEarlierFileAndGoesOn)
{
    std::ofstream(dir / "OUT.PAT") << "the earlier model";
    const auto earlier = fileBytes(dir / "OUT.PAT");
    std::ofstream(dir / "save.script") << "model M.PAT\n"
                                          "file OUT\n"
                                          "answer ok\n"
                                          "command SavePattern\n"
                                          "command Line\n";
    EXPECT_EQ(limited(2, "run save.script --dump"), 0) << err();
    EXPECT_EQ(fileBytes(dir / "OUT.PAT"), earlier);
    EXPECT_TRUE(hidden(dir).empty());
    // The session went on after the failed save: the dump at its end holds the model.
    EXPECT_NE(fileText(dir / "out.txt").find("\"count\": 2"), std::string::npos);
}

// A SIGINT ends a render with its picture kept in memory only: no picture, no traced colours
// and no plane file is written, none half written, and the exit code is 130.
TEST_F(Limits, ASigintStopsARenderWithNothingWritten)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::chdir(dir.path().c_str());
        std::FILE* err = std::freopen("err.txt", "w", stderr);
        (void)err;
        ::signal(SIGINT, SIG_DFL);
        ::execl(KESTRIX_BINARY, "kestrix", "render", "M.PAT", "-o", "P.BMP", "--png", "P.png",
                "--size", "2000x2000", "--samples", "8", "--trace-all",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Once the render has begun (its scene is read at once), the signal.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ::kill(child, SIGINT);
    int status = 0;
    pid_t ended = 0;
    for (int waited = 0; waited < 600 && ended == 0; ++waited) {
        ended = ::waitpid(child, &status, WNOHANG);
        if (ended == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "the render did not stop";
    }
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_NE(err().find("stopped; no file was written"), std::string::npos) << err();
    for (const char* name : {"P.BMP", "P.png", "MAPTEST.RED", "MAPTEST.GRN", "MAPTEST.BLE"})
        EXPECT_FALSE(fs::exists(dir / name)) << name;
    EXPECT_TRUE(hidden(dir).empty());
}

}  // namespace
}  // namespace kestrix
