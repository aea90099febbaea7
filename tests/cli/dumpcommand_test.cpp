#include "cli/dumpcommand.h"

#include "../testdirectory.h"
#include "../testfiles.h"

#include "model/figurestore.h"
#include "model/patternfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace kestrix {
namespace {

class DumpCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A profile of two points and a surface of two rows of two points.
        Figure profile;
        profile.setEntry(0, {1, 2, 3});
        profile.setEntry(1, {4, 5, 6});
        profile.setMarker(2, END_MARK);
        profile.lastIndex = 2;
        profile.kind = FIGURE_PROFILE;
        Figure surface;
        surface.setEntry(0, {0, 0, 0});
        surface.setEntry(1, {10, 0, 0});
        surface.setMarker(2, ROW_MARK);
        surface.setEntry(3, {0, 0, 5});
        surface.setEntry(4, {10, 0, 5});
        surface.setMarker(5, END_MARK);
        surface.setEntry(6, {9, 9, 9});  // the entry after the end marker travels too
        surface.lastIndex = 6;
        surface.kind = FIGURE_SURFACE;
        write("MODEL.PAT", encodePatternFile({&profile, &surface}));
    }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        testing::writeBytes(dir_ / name, bytes);
    }
    int dump(const std::string& name, bool json)
    {
        out_.str("");
        err_.str("");
        return runDumpCommand((dir_ / name).string(), json, out_, err_);
    }

    const testing::TestDirectory dir_{"dump"};
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(DumpCommandTest, TextListsKindsRowsAndPoints)
{
    ASSERT_EQ(dump("model.pat", false), 0);  // found whatever the case
    const std::string path = (dir_ / "model.pat").string();
    EXPECT_EQ(out_.str(), path +
                              ": 2 figures (points as X Y Z)\n"
                              "figure 1: profile, 2 points, lastIndex 2\n"
                              "  0: 1 2 3\n"
                              "  1: 4 5 6\n"
                              "figure 2: surface, 2 rows of 2 points, lastIndex 6\n"
                              "  row 1:  0 0 0  10 0 0\n"
                              "  row 2:  0 0 5  10 0 5\n");
    EXPECT_EQ(err_.str(), "");
}

TEST_F(DumpCommandTest, JsonHoldsTheSameFigures)
{
    ASSERT_EQ(dump("MODEL.PAT", true), 0);
    const std::string path = (dir_ / "MODEL.PAT").string();
    EXPECT_EQ(out_.str(),
              "{\n  \"file\": \"" + path +
                  "\",\n  \"count\": 2,\n  \"figures\": [\n"
                  "    {\"index\": 1, \"kind\": \"profile\", \"lastIndex\": 2, \"points\": "
                  "[[1, 2, 3], [4, 5, 6]]},\n"
                  "    {\"index\": 2, \"kind\": \"surface\", \"lastIndex\": 6, \"rowLength\": 2, "
                  "\"rowCount\": 2, \"rows\": [[[0, 0, 0], [10, 0, 0]], [[0, 0, 5], [10, 0, 5]]]}\n"
                  "  ]\n}\n");
}

TEST_F(DumpCommandTest, JsonOfANameThatIsNotUtf8IsStillJson)
{
    const std::string name = "m\xE9\xFFod\xC3\xA9l\xE2\x82.PAT";  // Latin-1, a stray byte, é, cut
    write(name, {0, 0});
    ASSERT_EQ(dump(name, true), 0);
    const std::string text = out_.str();
    EXPECT_NE(text.find("m\\ufffd\\ufffdod\xC3\xA9l\\ufffd\\ufffd.PAT"), std::string::npos) << text;
}

TEST_F(DumpCommandTest, BadInputIsOneLineOnErrorAndExitCodeOne)
{
    write("broken.PAT", {1, 0, 0x00, 0x0B});  // lastIndex 2816
    EXPECT_EQ(dump("broken.PAT", false), 1);
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(err_.str(), "kestrix dump: " + (dir_ / "broken.PAT").string() +
                              " is not a pattern file: figure record 1: lastIndex 2816 is "
                              "outside 0 ... 2559\n");
    // A count above what a model holds is named as such, not as a short record.
    write("many.PAT", {101, 0, 0, 0});
    EXPECT_EQ(dump("many.PAT", false), 1);
    EXPECT_NE(err_.str().find("figure count 101 is more than the 100"), std::string::npos)
        << err_.str();
    EXPECT_EQ(dump("absent.PAT", true), 1);
    EXPECT_EQ(err_.str(), "kestrix dump: cannot open the pattern file " +
                              (dir_ / "absent.PAT").string() + "\n");
}

}  // namespace
}  // namespace kestrix
