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
    const std::string command = testing::shellQuoted(KESTRIX_BINARY) + " run " +
                                testing::shellQuoted((kExamples / "STILL.script").string()) +
                                " >out.txt 2>&1";
    ASSERT_EQ(testing::runInDirectory(dir, command), 0)
        << testing::fileText(dir.path() / "out.txt");
    ASSERT_TRUE(fs::exists(dir.path() / "STILL.PAT"));
    EXPECT_TRUE(testing::fileBytes(dir.path() / "STILL.PAT") ==
                testing::fileBytes(kExamples / "STILL.PAT"))
        << "examples/STILL.script no longer makes examples/STILL.PAT";
}

}  // namespace
}  // namespace kestrix
