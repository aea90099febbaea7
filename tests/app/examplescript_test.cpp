// The sample model of examples/ made again by its script, which clicks in the views as a user
// does: `kestrix run` as the user runs it writes exactly the committed file.

#include "../testdirectory.h"
#include "../testfiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kestrix {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples =
    fs::path(__FILE__).parent_path().parent_path().parent_path() / "examples";

TEST(ExampleScript, RebuildsTheCommittedModelByteForByte)
{
    const testing::TestDirectory dir("script");
    const std::string script = (kExamples / "STILL.script").string();
    const std::string command = testing::shellQuoted(KESTRIX_BINARY) + " run " +
                                testing::shellQuoted(script) + " --dump >out.txt 2>err.txt";
    ASSERT_EQ(testing::runInDirectory(dir, command), 0)
        << testing::fileText(dir.path() / "out.txt");
    ASSERT_TRUE(fs::exists(dir.path() / "STILL.PAT"));
    EXPECT_TRUE(testing::fileBytes(dir.path() / "STILL.PAT") ==
                testing::fileBytes(kExamples / "STILL.PAT"))
        << "examples/STILL.script no longer makes examples/STILL.PAT";

    // --dump printed the store as kestrix dump --json prints the file, named after the script.
    ASSERT_EQ(testing::runInDirectory(
                  dir, testing::shellQuoted(KESTRIX_BINARY) + " dump --json STILL.PAT >dump.txt"),
              0);
    std::string dumped = testing::fileText(dir.path() / "dump.txt");
    const std::string named = "\"file\": \"STILL.PAT\"";
    ASSERT_NE(dumped.find(named), std::string::npos) << dumped;
    dumped.replace(dumped.find(named), named.size(), "\"file\": \"" + script + "\"");
    EXPECT_EQ(testing::fileText(dir.path() / "out.txt"), dumped);
}

}  // namespace
}  // namespace kestrix
