// The shared temporary directory as another user may have laid it out: a link planted at every
// name the command line could use there (the store's file of --dump, the session's settings
// directories, the plane files and pictures of a render run there). Nothing outside the
// user's own outputs changes.

#include "../shell/shellfixture.h"

#include "../testdirectory.h"
#include "../testfiles.h"

#include "cli/rendercommand.h"
#include "cli/runcommand.h"
#include "model/patternfile.h"
#include "model/solids.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kestrix::testing {
namespace {

namespace fs = std::filesystem;

// Each entry of a directory, with where a link points.
std::map<std::string, std::string> listing(const fs::path& dir)
{
    std::map<std::string, std::string> entries;
    for (const auto& e : fs::directory_iterator(dir)) {
        entries[e.path().filename().string()] =
            e.is_symlink() ? fs::read_symlink(e.path()).string() : std::string("file");
    }
    return entries;
}

class SharedTemporary : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_EQ(::chmod(shared.path().c_str(), 01777), 0);
        std::ofstream(victim / "VELDRA.INI") << "[Kestrix]\nAMBIENT_DATA=7\n";
        ASSERT_EQ(::chmod((victim / "VELDRA.INI").c_str(), 0600), 0);
        fs::create_directories(victim / "config" / "kestrix");
        kept = fileBytes(victim / "VELDRA.INI");
    }
    // A link in the shared directory to a file or directory of the victim's, given to
    // another user where the test may.
    void plant(const std::string& name, const fs::path& target)
    {
        fs::create_symlink(target, shared / name);
        if (::geteuid() == 0) {
            ASSERT_EQ(::lchown((shared / name).c_str(), 65534, 65534), 0);
        }
    }
    void expectVictimUntouched()
    {
        EXPECT_EQ(fileBytes(victim / "VELDRA.INI"), kept);
        EXPECT_TRUE(fs::is_empty(victim / "config" / "kestrix"));
    }

    const TestDirectory shared{"shared"};
    const TestDirectory victim{"victim"};
    const TestDirectory user{"user"};
    std::vector<uint8_t> kept;
};

TEST_F(SharedTemporary, ARunWithItsDumpAndMappingTableWritesOnlyItsOwnOutputs)
{
    const std::string pid = std::to_string(::getpid());
    plant("kestrix-run-" + pid + ".PAT", victim / "VELDRA.INI");
    for (int n = 0; n < 100; ++n)
        plant("kestrix-run-" + pid + "-" + std::to_string(n), victim / "config");
    const auto before = listing(shared);
    std::ofstream(user / "s.script") << "command Line\n";
    std::ofstream(user / "S.INI") << "[Kestrix]\nAMBIENT_DATA=90\n";

    const EnvironmentVariable temporary("TMPDIR");
    temporary.set(shared.string());
    RunCommandOptions options;
    options.scriptPath = (user / "s.script").string();
    options.setup.settingsPath = (user / "S.INI").string();
    options.dump = true;
    options.saveMappingPath = (user / "MAP.TXT").string();
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runRunCommand(options, out, err), 0) << err.str();
    ShellTest::SetUp();

    EXPECT_NE(out.str().find("\"count\": 0"), std::string::npos) << out.str();
    EXPECT_TRUE(fs::exists(user / "MAP.TXT"));
    expectVictimUntouched();
    // The session's own directory is gone, the planted links are as they were.
    EXPECT_EQ(listing(shared), before);
}

// A render run in the shared directory: links another user planted at the plane files and at
// the picture's name are not followed, so the render fails to write them (exit 1) and the
// files they point at stay.
TEST_F(SharedTemporary, ARenderThereFollowsNoLinkAnotherUserPlanted)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a link to another user";
    const char* names[] = {"MAPTEST.RED", "MAPTEST.GRN", "MAPTEST.BLE", "out.bmp"};
    for (const char* name : names) {
        std::ofstream(victim / (std::string("own ") + name)) << name;
        plant(name, victim / (std::string("own ") + name));
    }
    const auto before = listing(shared);
    model.anchorPoint = {0, 0, 0};
    model.cursorPoint = {18, 0, 0};
    ASSERT_TRUE(buildSphere(model));
    writeBytes(user / "M.PAT", encodePatternFile({&model.store.figures[0]}));

    RenderCommandOptions options;
    options.modelPath = (user / "M.PAT").string();
    options.bitmapPath = (shared / "out.bmp").string();
    options.width = 8;
    options.height = 8;
    std::ostringstream err;
    {
        const CurrentDirectory here(shared);
        EXPECT_EQ(runRenderCommand(options, err), 1) << err.str();
        EXPECT_NE(err.str().find("cannot write MAPTEST.RED"), std::string::npos) << err.str();
    }
    expectVictimUntouched();
    for (const char* name : names)
        EXPECT_EQ(fileText(victim / (std::string("own ") + name)), name);
    EXPECT_EQ(listing(shared), before);
}

}  // namespace
}  // namespace kestrix::testing
