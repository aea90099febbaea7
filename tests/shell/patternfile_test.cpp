/*
 * Saves and loads profile figures in a temporary directory and compares the files byte for byte
 * with word lists built by hand. The fixture resets the program state, the tests put profiles
 * straight into the model store, call the save or load function, and read the outcome from the
 * file, the store and the recorded message boxes. A refused load is checked against a copy of the
 * whole store taken before it. The two tests at the end need no fixture; they cover the check of
 * file names and the building of paths.
 */
#include "model/patternfile.h"

#include "../testdirectory.h"
#include "../testfiles.h"
#include "dialogs/dialogsstate.h"
#include "dialogs/filedialogs.h"
#include "model/figurestore.h"
#include "model/modelstate.h"
#include "platform/testing/testwindowsystem.h"
#include "shell/filecommands.h"
#include "shell/programstate.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace kestrix {
namespace {

namespace fs = std::filesystem;
using ws::testing::testWindowSystem;
using Bytes = std::vector<uint8_t>;
using testing::le16Words;

// The left operand is a copy, so a chain of additions appends to a temporary and leaves the named
// parts unchanged.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One profile record of n points (x = 10 i + base, z = i, y = -i) and its end marker.
Bytes profileRecord(int n, int base = 0)
{
    // The first word is the index of the end marker, so a record holds n + 1 entries and takes 2 +
    // 6 (n + 1) + 2 bytes: 28 for three points.
    Bytes out = le16Words({n});
    for (int i = 0; i < n; ++i) {
        // The file stores a point as x, z, y, while a ModelPoint lists x, y, z; compare the order
        // in putProfile.
        out = out + le16Words({10 * i + base, i, -i});
    }
    // The end marker is a full entry of three words; the last word is the kind.
    return out + le16Words({END_MARK, END_MARK, END_MARK, 1});
}

class PatternFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testWindowSystem().reset();
        resetProgramState();
        // The trailing slash is needed because the file name is appended to the directory as it
        // stands.
        dialogs.fileSelection.fileDirectory = dir_.string() + "/";
    }

    std::string at(const std::string& name) const { return (dir_ / name).string(); }
    void writeFile(const std::string& name, const Bytes& bytes) const
    {
        testing::writeBytes(dir_ / name, bytes);
    }
    Bytes readFile(const std::string& name) const { return testing::fileBytes(dir_ / name); }

    // A profile of n points in slot, kind 1, in use.
    static void putProfile(int slot, int n, int base = 0)
    {
        Figure& f = model.store.figures[slot];
        for (int i = 0; i < n; ++i) {
            // In x, y, z order, so the values match profileRecord once the file's order swaps the
            // last two.
            f.setEntry(i, {static_cast<int16_t>(10 * i + base), static_cast<int16_t>(-i),
                           static_cast<int16_t>(i)});
        }
        // The marker sits right after the points and lastIndex points at it, so three points give
        // lastIndex 3, not 2.
        f.setMarker(n, END_MARK);
        f.lastIndex = static_cast<int16_t>(n);
        f.kind = FIGURE_PROFILE;
        // The store's count is kept by hand here, so filling the same slot twice would count one
        // figure twice.
        ++model.store.figureCount;
    }

    static std::vector<std::string> messages()
    {
        std::vector<std::string> out;
        for (const auto& box : testWindowSystem().messageBoxes) {
            out.push_back(box.text);
        }
        return out;
    }

    const testing::TestDirectory dir_{"pattern"};
};

TEST_F(PatternFileTest, ThreePointProfileIsThirtyBytesWordForWord)
{
    putProfile(4, 3);
    model.store.singleSelect = 1;
    model.store.currentFigure = 4;
    dialogs.fileSelection.fileName = "tri.pat";
    ASSERT_TRUE(savePattern());
    // One record; end marker at index 3; the points (0, 0, 0), (10, 1, -1), (20, 2, -2); the
    // marker; kind 1. That makes 15 words of two bytes.
    const Bytes expected =
        le16Words({1, 3, 0, 0, 0, 10, 1, -1, 20, 2, -2, END_MARK, END_MARK, END_MARK, 1});
    EXPECT_EQ(readFile("tri.PAT"), expected);
    EXPECT_EQ(expected.size(), 30u);
}

TEST_F(PatternFileTest, MultipleSelectionSavesSelectedFiguresInUseInIndexOrder)
{
    // Slot 7 is filled before slot 3, so a file in order of creation would differ from one in
    // index order.
    putProfile(7, 2, 700);
    putProfile(3, 1, 300);
    model.store.figures[3].selected = 1;
    model.store.figures[7].selected = 1;
    model.store.figures[5].selected = 1;  // a deleted figure's slot: not saved
    // With singleSelect at 0 the selected flags decide what is saved, not currentFigure.
    model.store.singleSelect = 0;
    dialogs.fileSelection.fileName = "two";
    ASSERT_TRUE(savePattern());
    // The count is 2 although three slots are flagged, and the figure with base 300 comes first.
    const Bytes expected = le16Words({2}) +
                           le16Words({1, 300, 0, 0, END_MARK, END_MARK, END_MARK, 1}) +
                           le16Words({2, 700, 0, 0, 710, 1, -1, END_MARK, END_MARK, END_MARK, 1});
    EXPECT_EQ(readFile("two.PAT"), expected);
}

TEST_F(PatternFileTest, SavingAnEmptyCurrentSlotWritesNoRecord)
{
    model.store.singleSelect = 1;
    model.store.currentFigure = 0;
    dialogs.fileSelection.fileName = "none";
    // An empty slot is no error: the save succeeds and the file is just a count of zero.
    ASSERT_TRUE(savePattern());
    EXPECT_EQ(readFile("none.PAT"), le16Words({0}));
}

TEST_F(PatternFileTest, TypedExtensionIsReplacedByPat)
{
    putProfile(0, 2);
    model.store.singleSelect = 1;
    dialogs.fileSelection.fileName = "model.txt";
    ASSERT_TRUE(savePattern());
    EXPECT_TRUE(fs::exists(at("model.PAT")));
    EXPECT_FALSE(fs::exists(at("model.txt")));
}

TEST_F(PatternFileTest, SaveIntoAMissingDirectoryShowsTheOpenMessage)
{
    putProfile(0, 2);
    model.store.singleSelect = 1;
    dialogs.fileSelection.fileDirectory = at("missing") + "/";
    dialogs.fileSelection.fileName = "x";
    EXPECT_FALSE(savePattern());
    EXPECT_EQ(messages(), std::vector<std::string>{"ﾌｧｲﾙ が ｵ-ﾌﾟﾝ できません"});
}

// Past a file-size limit (whose signal the program ignores) a save is an ordinary write
// error: its message, the earlier file as it was, no temporary, and the program goes on to
// save again once there is room. Run in a process of its own, which the limit would bind.
TEST_F(PatternFileTest, ASavePastTheFileSizeLimitTellsTheUserAndKeepsTheEarlierFile)
{
    writeFile("big.PAT", le16Words({0}));
    // The file would take 2 + 2 + 6 * 2001 + 2 = 12012 bytes, well past the limit of 4096 set
    // below.
    putProfile(0, 2000);
    model.store.singleSelect = 1;
    dialogs.fileSelection.fileName = "big";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit status, since a failed expectation in it would not reach
    // the parent's test run. It leaves by _exit, which skips the exit handlers inherited from the
    // parent.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Lowering the soft limit alone keeps the hard one, so the child may raise the limit again
        // afterwards.
        const rlimit low{4096, limit.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &low);
        // The save has to run before messages(), and && guarantees that order.
        const bool failed =
            !savePattern() && messages() == std::vector<std::string>{"ﾌｧｲﾙ に 書き込めません"};
        const bool kept = readFile("big.PAT") == le16Words({0});
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Runs after the limit is restored. The status is 0 if all three checks hold; otherwise 1
        // to 4 tells which did, for example 4 when just this second save went wrong.
        const bool again = savePattern() && readFile("big.PAT").size() > 4096;
        ::_exit(failed && kept && again ? 0 : 1 + failed + 2 * kept);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // A temporary left behind would show up here as a name that begins with a dot.
    for (const auto& e : fs::directory_iterator(dir_.path()))
        EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
}

TEST_F(PatternFileTest, LoadFillsFreeSlotsInOrderAndJoinsTheSelection)
{
    putProfile(0, 2);
    putProfile(1, 2);
    model.store.figures[1].selected = 1;
    model.store.currentFigure = 1;
    model.store.singleSelect = 1;
    // The bases 100 and 200 tell the two records apart once they are in the store.
    const Bytes file = le16Words({2}) + profileRecord(3, 100) + profileRecord(2, 200);
    writeFile("model.pat", file);
    dialogs.fileSelection.fileName = "MODEL.PAT";  // found whatever the case on disk
    ASSERT_TRUE(loadPattern());
    EXPECT_EQ(model.store.figureCount, 4);
    // Slots 0 and 1 are taken, so the records land in 2 and 3.
    EXPECT_EQ(model.store.figures[2].kind, FIGURE_PROFILE);
    EXPECT_EQ(model.store.figures[2].lastIndex, 3);
    EXPECT_EQ(model.store.figures[2].entry(1), (ModelPoint{110, -1, 1}));
    EXPECT_EQ(model.store.figures[3].entry(0), (ModelPoint{200, 0, 0}));
    EXPECT_EQ(model.store.figures[2].selected, 1);
    EXPECT_EQ(model.store.figures[3].selected, 1);
    EXPECT_EQ(model.store.figures[1].selected, 1);
    EXPECT_EQ(model.store.figures[0].selected, 0);
    // Loading adds to the selected flags but leaves the current figure and the single selection
    // mode alone.
    EXPECT_EQ(model.store.currentFigure, 1);
    EXPECT_EQ(model.store.singleSelect, 1);
    EXPECT_TRUE(messages().empty());

    // Loaded figures saved again give the same bytes.
    model.store.figures[1].selected = 0;
    // Now just the loaded slots 2 and 3 are flagged, so the save writes the same two records in
    // the same order.
    model.store.singleSelect = 0;
    ASSERT_TRUE(savePatternFile(at("again.PAT")));
    EXPECT_EQ(readFile("again.PAT"), file);
}

TEST_F(PatternFileTest, BytesAfterTheLastRecordAreIgnored)
{
    // The count word ends the reading, not the end of the file.
    writeFile("tail.PAT", le16Words({1}) + profileRecord(2) + le16Words({7, 7, 7}));
    EXPECT_TRUE(loadPatternFile(at("tail.PAT")));
    EXPECT_EQ(model.store.figureCount, 1);
}

// The whole store, to show that a refused file changed nothing.
std::unique_ptr<FigureStore> snapshot()
{
    return std::make_unique<FigureStore>(model.store);
}
bool unchanged(const FigureStore& before)
{
    // Compares the bytes of the whole object, so a change in a field that no test names is noticed
    // as well.
    return std::memcmp(&before, &model.store, sizeof(FigureStore)) == 0;
}

TEST_F(PatternFileTest, CountThatWouldPassOneHundredChangesNothing)
{
    // 99 figures leave one free slot. The file's first record would fit, but 99 + 2 passes 100, so
    // neither is loaded.
    for (int i = 0; i < 99; ++i) {
        putProfile(i, 1);
    }
    writeFile("two.PAT", le16Words({2}) + profileRecord(1) + profileRecord(1));
    const auto before = snapshot();
    EXPECT_FALSE(loadPatternFile(at("two.PAT")));
    EXPECT_TRUE(unchanged(*before));
    EXPECT_EQ(messages(), std::vector<std::string>{"図形の空領域が足りません！"});
}

TEST_F(PatternFileTest, MissingFileShowsTheOpenMessage)
{
    dialogs.fileSelection.fileName = "absent";
    const auto before = snapshot();
    EXPECT_FALSE(loadPattern());
    EXPECT_TRUE(unchanged(*before));
    EXPECT_EQ(messages(), std::vector<std::string>{"ﾌｧｲﾙ が ｵ-ﾌﾟﾝ できません"});
}

struct BrokenCase {
    const char* name;
    Bytes bytes;
    // What the user is told: a damaged model file unless it is no model file at all.
    const char* message = "ﾌｧｲﾙ の ﾃﾞ-ﾀ が 正しくありません";
};

constexpr const char* kNotAModel = "ﾓﾃﾞﾙ の ﾌｧｲﾙ ではありません";

Bytes textBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// GoogleTest finds this overload by the argument's type and prints it in place of the raw bytes of
// the struct.
void PrintTo(const BrokenCase& c, std::ostream* os)
{
    *os << c.name << ", " << c.bytes.size() << " bytes";
}

class BrokenPatternFileTest : public PatternFileTest,
                              public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenPatternFileTest, IsRefusedWholeAndTheStoreStaysAsItWas)
{
    // Figures in two separate slots, one of them selected, give a partial load something to
    // disturb.
    putProfile(0, 2);
    putProfile(5, 3);
    model.store.figures[5].selected = 1;
    writeFile("broken.PAT", GetParam().bytes);
    const auto before = snapshot();
    EXPECT_FALSE(loadPatternFile(at("broken.PAT")));
    EXPECT_TRUE(unchanged(*before));
    EXPECT_EQ(messages(), std::vector<std::string>{GetParam().message});
    // The parser refuses the same bytes when they are handed to it directly, without a file.
    EXPECT_FALSE(parsePatternFile(GetParam().bytes).ok());
}

// The size must not exceed the length of b, as resize would then pad with zeros instead of
// cutting.
Bytes cut(Bytes b, size_t size)
{
    b.resize(size);
    return b;
}

// A missing, negative or too large count means no model file: the text's first two bytes, "a ",
// read as 0x2061 = 8289. With a plausible count the file is called damaged instead.
// LastIndexTooLarge brings all the bytes its index calls for, so it is not refused for being
// short. A full file with a three-point record has 30 bytes: cut to 27 it breaks inside the
// marker, cut to 28 it lacks the kind. SecondRecordBroken shows that a good first record is not
// kept.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenPatternFileTest,
    ::testing::Values(
        BrokenCase{"Empty", {}, kNotAModel}, BrokenCase{"HalfACount", {1}, kNotAModel},
        BrokenCase{"NegativeCount", le16Words({-1}), kNotAModel},
        BrokenCase{"CountAboveTheStore", le16Words({101}) + profileRecord(2), kNotAModel},
        BrokenCase{"Text", textBytes("a text file, renamed\n"), kNotAModel},
        BrokenCase{"Picture", textBytes("BM") + Bytes(60, 0), kNotAModel},
        BrokenCase{"NoRecord", le16Words({1})},
        BrokenCase{"LastIndexTooLarge", le16Words({1, 2560}) + Bytes(6 * 2561 + 2, 0)},
        BrokenCase{"LastIndexNegative", le16Words({1, -1, 0, 0, 0, 1})},
        BrokenCase{"EntriesCutShort", cut(le16Words({1}) + profileRecord(3), 2 + 2 + 6 * 4 - 1)},
        BrokenCase{"KindMissing", cut(le16Words({1}) + profileRecord(3), 2 + 2 + 6 * 4)},
        BrokenCase{"KindZero", le16Words({1, 0, 5, 5, 5, 0})},
        BrokenCase{"KindThree", le16Words({1, 0, 5, 5, 5, 3})},
        BrokenCase{"SecondRecordBroken", le16Words({2}) + profileRecord(2) + le16Words({0, 1, 2})}),
    [](const ::testing::TestParamInfo<BrokenCase>& p) { return p.param.name; });

TEST(FileName, ValidationExaminesOnlyTheBase)
{
    struct Case {
        const char* name;
        int result;
    };
    // 0 accepts and 3 refuses. The part before the first dot needs one to eight characters,
    // counted as characters: the Japanese name has five but takes 15 bytes in UTF-8. Reserved
    // names are caught in all capitals or all small letters, so "Con" passes. A colon after the
    // dot is not looked at.
    const Case cases[] = {
        {"model.txt", 0}, {"MODEL", 0},      {"12345678.PAT", 0}, {"123456789.PAT", 3},
        {".PAT", 3},      {"", 3},           {"CON", 3},          {"con.pat", 3},
        {"Con", 0},       {"AUX3", 0},       {"aux2", 3},         {"CLOCK.x", 3},
        {"a:b", 3},       {"a\"b", 3},       {"a*", 3},           {"a+b", 3},
        {"a,b", 3},       {"a/b", 3},        {"a;b", 3},          {"a<b", 3},
        {"a=b", 3},       {"a>b", 3},        {"a?b", 3},          {"a[b", 3},
        {"a\\b", 3},      {"a]b", 3},        {"a`b", 3},          {"a|b", 3},
        {"ok.a:b", 0},    {"模型データ", 0}, {"a b-c_d", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(validateFileName(c.name), c.result) << c.name;
    }
}

TEST(FileName, LastFilePathIsDirectoryAndNameInUpperCase)
{
    dialogs.fileSelection.fileDirectory = "/home/Ann/";
    dialogs.fileSelection.fileName = "model.pat";
    updateLastFilePath();
    EXPECT_EQ(dialogs.fileSelection.lastFilePath, "/HOME/ANN/MODEL.PAT");
    // Unlike lastFilePath, this path keeps the case as typed and swaps the extension for the one
    // asked for.
    EXPECT_EQ(selectedFilePath(".BMP"), "/home/Ann/model.BMP");
}

}  // namespace
}  // namespace kestrix
