/*
 * Tests reading and writing keys in an INI file, using a real file in a directory of its own.
 * Reads are checked for what they find, trim and cut; writes are checked against the complete text
 * of the file, so that a lost comment or a moved line shows as well as a wrong value. The last
 * tests cover stray temporary names, a byte order mark and a file that is too large.
 */
#include "platform/profile.h"

#include "../testdirectory.h"
#include "../testfiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace kestrix::platform {
namespace {

namespace fs = std::filesystem;

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override { path_ = (dir_ / "VELDRA.INI").string(); }

    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before the next call opens it. Earlier contents are replaced.
    void writeFile(const std::string& text) const { std::ofstream(path_) << text; }
    std::string fileText() const { return kestrix::testing::fileText(path_); }
    std::string get(const std::string& section, const std::string& key,
                    const std::string& def = "dflt", int size = 128) const
    {
        return GetPrivateProfileString(section, key, def, size, path_);
    }

    const kestrix::testing::TestDirectory dir_{"profile"};
    std::string path_;
};

TEST_F(ProfileTest, MissingFileSectionOrKeyGivesTheDefault)
{
    EXPECT_EQ(get("Kestrix", "SPLINE_DATA"), "dflt");
    writeFile("[Other]\nSPLINE_DATA=3\n[Kestrix]\nPOLYGON_DATA=6\n");
    // The key exists, but in another section, and that must not count.
    EXPECT_EQ(get("Kestrix", "SPLINE_DATA"), "dflt");
    EXPECT_EQ(get("Missing", "POLYGON_DATA"), "dflt");
    EXPECT_EQ(get("Kestrix", "POLYGON_DATA"), "6");
}

TEST_F(ProfileTest, SectionsAndKeysMatchIgnoringCaseAndBlanksAndQuotesAreTrimmed)
{
    // The first section that matches in any case is the one read, so the later [Kestrix] does not
    // supply view_x100. One pair of quotes is taken off, but the blank inside stays.
    writeFile(
        "; comment=1\r\n[kestrix]\r\n  view_x100 =  -123.456000  \r\nNAME=\"a b\"\r\n"
        "EMPTY=\r\n[Kestrix]\r\nVIEW_X100=second section is not read\r\n");
    EXPECT_EQ(get("KESTRIX", "VIEW_X100"), "-123.456000");
    EXPECT_EQ(get("Kestrix", "name"), "a b");
    EXPECT_EQ(get("Kestrix", "EMPTY"), "");
    EXPECT_EQ(get("Kestrix", "; comment"), "dflt");
}

TEST_F(ProfileTest, ValueIsCutToTheBufferSize)
{
    writeFile("[S]\nK=123456789\n");
    char buffer[5] = {'x', 'x', 'x', 'x', 'x'};
    // The size includes the terminating zero and the result does not: size 5 leaves room for four
    // digits. The default is cut in the same way, so size 3 gives "ab".
    EXPECT_EQ(GetPrivateProfileString("S", "K", "", buffer, 5, path_), 4);
    EXPECT_STREQ(buffer, "1234");
    EXPECT_EQ(GetPrivateProfileString("S", "missing", "abcdef", buffer, 3, path_), 2);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(GetPrivateProfileString("S", "K", "", buffer, 0, path_), 0);
    EXPECT_EQ(buffer[0], 'a');  // a buffer of no size is not touched
}

TEST_F(ProfileTest, WritesReplaceInPlaceAppendInOrderAndKeepEverythingElse)
{
    writeFile("; my settings\n[Other]\nA=1\n\n[KESTRIX]\nB=2\nC=3\n\n[Last]\nD=4\n");
    // The line is replaced where it stands and takes the spelling of this call, so "C=3" becomes
    // "c=30".
    EXPECT_TRUE(WritePrivateProfileString("Kestrix", "c", "30", path_));
    // New keys go after the last key of their section and before the blank line that follows it. A
    // new section goes to the end of the file after a blank line.
    EXPECT_TRUE(WritePrivateProfileString("Kestrix", "E", "5", path_));
    EXPECT_TRUE(WritePrivateProfileString("Kestrix", "F", "6", path_));
    EXPECT_TRUE(WritePrivateProfileString("New", "G", "7", path_));
    EXPECT_EQ(fileText(),
              "; my settings\n[Other]\nA=1\n\n[KESTRIX]\nB=2\nc=30\nE=5\nF=6\n\n[Last]\nD=4\n"
              "\n[New]\nG=7\n");
    EXPECT_EQ(get("kestrix", "C"), "30");
}

TEST_F(ProfileTest, FirstWriteCreatesTheFileAndLeavesNoTemporaryBehind)
{
    EXPECT_TRUE(WritePrivateProfileString("Kestrix", "Txmin", "0", path_));
    EXPECT_TRUE(WritePrivateProfileString("Kestrix", "Tymin", "0", path_));
    EXPECT_EQ(fileText(), "[Kestrix]\nTxmin=0\nTymin=0\n");
    // Counts everything in the directory, so a temporary file under whatever name would be
    // noticed.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) {
        ++files;
    }
    EXPECT_EQ(files, 1);

    writeFile("[Empty]\n");
    EXPECT_TRUE(WritePrivateProfileString("Kestrix", "Txmin", "0", path_));
    EXPECT_EQ(fileText(), "[Empty]\n\n[Kestrix]\nTxmin=0\n");
}

TEST_F(ProfileTest, AStrayTemporaryNameNeitherBlocksTheWriteNorIsTouched)
{
    writeFile("[S]\nK=old\n");
    // A directory cannot be opened for writing as a file, so a write that relied on this fixed
    // name would fail.
    fs::create_directories(path_ + ".tmp");
    EXPECT_TRUE(WritePrivateProfileString("S", "K", "new", path_));
    EXPECT_EQ(get("S", "K"), "new");
    EXPECT_TRUE(fs::is_directory(path_ + ".tmp"));
    EXPECT_FALSE(WritePrivateProfileString("S", "K", "v", (dir_ / "no/such/dir.ini").string()));
}

TEST_F(ProfileTest, AByteOrderMarkIsSkippedAndAFileOverOneMebibyteIsNotReadNorReplaced)
{
    writeFile("\xEF\xBB\xBF[Kestrix]\r\nK=1\r\n");
    EXPECT_EQ(get("Kestrix", "K"), "1");
    // The rewrite also drops the mark and turns the CRLF line ends into plain line feeds.
    EXPECT_TRUE(WritePrivateProfileString("Kestrix", "L", "2", path_));
    // Still one section: the mark did not hide it.
    EXPECT_EQ(fileText(), "[Kestrix]\nK=1\nL=2\n");

    const std::string big = "[Kestrix]\nK=1\n" + std::string(2 * 1024 * 1024, '#');
    writeFile(big);
    EXPECT_TRUE(ProfileDocument::load(path_).tooLarge());
    // K stands near the start, yet the default comes back: a file over the limit is not read even
    // in part.
    EXPECT_EQ(get("Kestrix", "K"), "dflt");
    EXPECT_FALSE(WritePrivateProfileString("Kestrix", "K", "2", path_));
    // The refused write must leave all two mebibytes alone, because rewriting from an unread
    // document would lose them.
    EXPECT_EQ(fileText(), big);
}

}  // namespace
}  // namespace kestrix::platform
