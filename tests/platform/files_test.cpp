#include "platform/files.h"

#include "../testdirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace kestrix::platform {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir_ / "Models" / "old");
        std::ofstream(dir_ / "Models" / "model.pat") << "x";
        std::ofstream(dir_ / "Models" / "old" / "Box.PAT") << "yy";
    }
    std::string at(const std::string& relative) const { return (dir_ / relative).string(); }

    const kestrix::testing::TestDirectory dir_{"files"};
};

TEST_F(FilesTest, NamesResolveExactlyOrIgnoringCaseComponentByComponent)
{
    struct Case {
        const char* name;
        const char* resolved;  // null: not found
    };
    const Case cases[] = {
        {"Models/model.pat", "Models/model.pat"},
        {"MODELS/MODEL.PAT", "Models/model.pat"},
        {"models/OLD/box.pat", "Models/old/Box.PAT"},
        {"Models/missing.pat", nullptr},
        {"nodir/model.pat", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto resolved = resolveExisting(at(c.name));
        if (c.resolved == nullptr) {
            EXPECT_FALSE(resolved.has_value());
            EXPECT_FALSE(fileExists(at(c.name)));
        } else {
            ASSERT_TRUE(resolved.has_value());
            EXPECT_EQ(*resolved, at(c.resolved));
            EXPECT_TRUE(fileExists(at(c.name)));
        }
    }
    EXPECT_FALSE(fileExists(at("MODELS")));  // a directory is not a file
}

TEST_F(FilesTest, WritingReusesAMatchOrKeepsTheNewNameInTheResolvedDirectory)
{
    EXPECT_EQ(resolveForWriting(at("MODELS/MODEL.PAT")), at("Models/model.pat"));
    EXPECT_EQ(resolveForWriting(at("models/NEW.PAT")), at("Models/NEW.PAT"));
    ASSERT_TRUE(writeWholeFile(at("MODELS/MODEL.PAT"), {1, 2, 3}));
    EXPECT_EQ(readWholeFile(at("Models/model.pat")), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(writeWholeFile(at("nodir/x.pat"), {1}));
    EXPECT_FALSE(readWholeFile(at("Models")).has_value());
}

TEST_F(FilesTest, DirectoryListingIsSortedAndMarksDirectories)
{
    const auto entries = listDirectory(at("models"));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "model.pat");
    EXPECT_FALSE(entries[0].isDirectory);
    EXPECT_EQ(entries[1].name, "old");
    EXPECT_TRUE(entries[1].isDirectory);
    EXPECT_TRUE(listDirectory(at("none")).empty());
}

TEST(FilePattern, StarAndQuestionMarkMatchIgnoringCase)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        {"model.pat", "*.PAT", true},
        {"MODEL.PAT", "*.pat", true},
        {"model.pat.bak", "*.PAT", false},
        {"model.bmp", "*.PAT", false},
        {"a.pat", "?.PAT", true},
        {"ab.pat", "?.PAT", false},
        {"x", "*", true},
        {"", "*", true},
        {"pat", "*.PAT", false},
        {"a.b.pat", "*.PAT", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matchesPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
    }
}

}  // namespace
}  // namespace kestrix::platform
