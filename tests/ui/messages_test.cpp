/*
 * Checks the message boxes, tones and cursors that the program gives the user, using a test window
 * system that records the calls. Reports go in through showMessage, cautionMessage or the model's
 * feedback, and the tests then read back the recorded boxes, notes and sound calls. What holds
 * only while a box is open is sampled by the whileMessageBox hook, because it is gone or can no
 * longer be told apart once the call returns. Tones depend on ui.soundOn, which is off after a
 * reset of the program state, so a test that expects notes turns it on first.
 */
#include "ui/messages.h"

#include "model/feedback.h"
#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/modes.h"
#include "platform/testing/testwindowsystem.h"
#include "shell/programstate.h"
#include "ui/uistate.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kestrix {
namespace {

using ws::testing::testWindowSystem;

// Clears the recorded calls and the global program state, so that counts such as one box or one
// note belong to the running test alone.
class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testWindowSystem().reset();
        resetProgramState();
    }
};

TEST_F(MessagesTest, ShowMessageUsesTheFocusedWindowAndMarksTheViewBusy)
{
    ws::SetFocus(ws::Window::Front);
    // Starts at 0, so a hook that never ran would fail the check for 1 below.
    int16_t busyWhileOpen = 0;
    // viewBusy is back at 0 when showMessage returns; only from inside the open box can the 1 be
    // seen.
    testWindowSystem().whileMessageBox = [&](const auto&) { busyWhileOpen = ui.viewBusy; };
    showMessage("ﾌｧｲﾙ が ｵ-ﾌﾟﾝ できません");
    ASSERT_EQ(testWindowSystem().messageBoxes.size(), 1u);
    const auto& box = testWindowSystem().messageBoxes[0];
    EXPECT_EQ(box.owner, ws::Window::Front);
    EXPECT_EQ(box.caption, "ﾒｯｾ-ｼﾞ");
    EXPECT_EQ(box.style, ws::MB_ICONEXCLAMATION | ws::MB_OK);
    EXPECT_EQ(busyWhileOpen, 1);
    EXPECT_EQ(ui.viewBusy, 0);
}

TEST_F(MessagesTest, CautionMinusOneEndsTheInputModeAndResetsTheCurrentFigure)
{
    ui.soundOn = 1;
    // Both modes and the current figure start away from 0, so the zeros expected afterwards can
    // only come from the caution.
    model.AppMode = 0x1002;
    model.EditMode = 0x3501;
    model.store.currentFigure = 42;
    size_t notesWhileOpen = 0;
    testWindowSystem().whileMessageBox = [&](const auto&) {
        notesWhileOpen = testWindowSystem().notes.size();
    };
    EXPECT_EQ(cautionMessage(-1), 0);
    EXPECT_EQ(model.AppMode, 0);
    EXPECT_EQ(model.EditMode, 0);
    EXPECT_EQ(model.store.currentFigure, 0);
    ASSERT_EQ(testWindowSystem().messageBoxes.size(), 1u);
    EXPECT_EQ(testWindowSystem().messageBoxes[0].caption, "Caution_Message");
    // The error tone has played out before the box opens.
    EXPECT_EQ(notesWhileOpen, 1u);
    // The driver is closed again as the last sound call, so the caution does not leave it open.
    EXPECT_EQ(testWindowSystem().soundLog.back(), "CloseSound");
}

// Every report the model's operations make, as the program's feedback shows it: the box (its
// owner the focused window, its text, caption and style) and the tone, which plays out before
// the box opens. A caution kind gives the same through cautionMessage, which answers with the
// box's result.
struct ReportCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*report)();
    std::optional<int> cautionKind;  // the kind, for the reports that are cautions
    const char* text;                // null: no box
    // Caption and style are compared only when text is set; rows without a box fill them with ""
    // and 0.
    const char* caption;
    unsigned style;
    std::vector<int> notes;  // the notes played, in order
    int beeps;
};

void PrintTo(const ReportCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProgramFeedbackShows : public MessagesTest, public ::testing::WithParamInterface<ReportCase> {
protected:
    // Runs one report from a fresh window system and compares all it left behind. It takes a
    // std::function because the cautionMessage pass hands in a lambda that captures the result.
    void expectShown(const ReportCase& c, const std::function<void()>& report)
    {
        // A caution case comes through here twice in one test, and the boxes and notes of the
        // first pass must not count in the second. Program state is not reset in between.
        testWindowSystem().reset();
        ui.soundOn = 1;
        ws::SetFocus(ws::Window::Front);
        // The answer the box will give, which cautionMessage is expected to hand on.
        testWindowSystem().messageBoxAnswers = {ws::IDOK};
        size_t notesWhileOpen = 0;
        testWindowSystem().whileMessageBox = [&](const auto&) {
            notesWhileOpen = testWindowSystem().notes.size();
        };
        report();
        std::vector<int> notes;
        // Only the note numbers are compared here; voice, length and dots are checked in the test
        // of the tunes.
        for (const auto& n : testWindowSystem().notes)
            notes.push_back(n.note);
        EXPECT_EQ(notes, c.notes);
        EXPECT_EQ(testWindowSystem().beeps, c.beeps);
        if (c.text == nullptr) {
            EXPECT_TRUE(testWindowSystem().messageBoxes.empty());
            return;
        }
        // Fatal on failure, since the next line indexes the first box.
        ASSERT_EQ(testWindowSystem().messageBoxes.size(), 1u);
        const auto& box = testWindowSystem().messageBoxes[0];
        EXPECT_EQ(box.owner, ws::Window::Front);
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.caption, c.caption);
        EXPECT_EQ(box.style, c.style);
        // Every expected note was already recorded when the box opened, so a tone played after the
        // box fails here even though the full list matches.
        EXPECT_EQ(notesWhileOpen, c.notes.size());
    }
};

TEST_P(ProgramFeedbackShows, TheBoxAndToneOfTheReport)
{
    const ReportCase c = GetParam();
    {
        SCOPED_TRACE("through the model's feedback");
        expectShown(c, c.report);
    }
    // Refusals, the success tune and the beep have no caution kind, so they end after the first
    // pass.
    if (!c.cautionKind)
        return;
    SCOPED_TRACE("through cautionMessage");
    // Neither 0 nor IDOK, the two answers expected below, so a result that was never assigned
    // cannot pass.
    int result = -2;
    expectShown(c, [&] { result = cautionMessage(*c.cautionKind); });
    // The box's answer; caution -1 ends the input mode instead and answers 0.
    EXPECT_EQ(result, c.text != nullptr && *c.cautionKind != -1 ? ws::IDOK : 0);
}

constexpr unsigned kExclamation = ws::MB_ICONEXCLAMATION | ws::MB_OK;
constexpr unsigned kHand = ws::MB_ICONHAND | ws::MB_OK;
const char* const kCaution = "Caution_Message";

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryReport, ProgramFeedbackShows,
    ::testing::Values(
        ReportCase{"CautionSamePoint",
                   [] { feedback().caution(1); },
                   1,
                   "同じ座標の指定は,出来ません。",
                   kCaution,
                   kExclamation,
                   {15},
                   0},
        // Silent: it follows the success tune of the figure just stored.
        ReportCase{"CautionFigureLimit",
                   [] { feedback().caution(2); },
                   2,
                   "図形数が最大数になりました。\n図形入力は出来ません。",
                   kCaution,
                   kHand,
                   {},
                   0},
        ReportCase{"CautionNoFreeSlot",
                   [] { feedback().caution(-1); },
                   -1,
                   "図形番号の空領域がありません。",
                   kCaution,
                   kExclamation,
                   {15},
                   0},
        ReportCase{"CautionOfNoKind", [] { feedback().caution(0); }, 0, nullptr, "", 0, {}, 0},
        ReportCase{
            "CautionOfAnUnknownKind", [] { feedback().caution(3); }, 3, nullptr, "", 0, {}, 0},
        ReportCase{"RefusalTooLong",
                   [] { feedback().refusal(Refusal::TooLong); },
                   std::nullopt,
                   "図形の領域を超えます。",
                   kCaution,
                   kExclamation,
                   {15},
                   0},
        ReportCase{"RefusalOutOfRange",
                   [] { feedback().refusal(Refusal::OutOfRange); },
                   std::nullopt,
                   "座標の範囲を超えます。",
                   kCaution,
                   kExclamation,
                   {15},
                   0},
        ReportCase{"RefusalNone",
                   [] { feedback().refusal(Refusal::None); },
                   std::nullopt,
                   nullptr,
                   "",
                   0,
                   {},
                   0},
        ReportCase{
            "Success", [] { feedback().success(); }, std::nullopt, nullptr, "", 0, {47, 57, 55}, 0},
        ReportCase{"Beep", [] { feedback().beep(); }, std::nullopt, nullptr, "", 0, {}, 1}),
    [](const auto& param) { return std::string(param.param.name); });

// soundOn is left as the reset set it. Not even the driver may be opened, whereas an unknown kind
// with sound on does open it. The caution would otherwise play note 15.
TEST_F(MessagesTest, SoundCueOffCallsNoSoundFunction)
{
    soundCue(0);
    soundCue(-1);
    cautionMessage(1);
    EXPECT_EQ(testWindowSystem().soundCalls, 0);
}

TEST_F(MessagesTest, SoundCuePlaysTheTunesOfSuccessAndError)
{
    ui.soundOn = 1;
    soundCue(0);
    // The whole log is compared, so the order counts: the accent is set before the three notes are
    // queued, and the driver is stopped and closed only after the wait for the tune to end.
    const std::vector<std::string> order = {"OpenSound",      "SetVoiceAccent", "SetVoiceNote",
                                            "SetVoiceNote",   "SetVoiceNote",   "StartSound",
                                            "WaitSoundState", "StopSound",      "CloseSound"};
    EXPECT_EQ(testWindowSystem().soundLog, order);
    ASSERT_EQ(testWindowSystem().accents.size(), 1u);
    const auto& a = testWindowSystem().accents[0];
    EXPECT_EQ(std::vector<int>({a.voice, a.tempo, a.volume, a.mode, a.pitch}),
              std::vector<int>({1, 200, 16, 0, 83}));
    std::vector<std::vector<int>> notes;
    for (const auto& n : testWindowSystem().notes) {
        // The notes are compared whole and in order, each as voice, note, length and dots: the
        // first is {1, 47, 32, 4}.
        notes.push_back({n.voice, n.note, n.length, n.dots});
    }
    EXPECT_EQ(notes,
              (std::vector<std::vector<int>>{{1, 47, 32, 4}, {1, 57, 32, 3}, {1, 55, 32, 3}}));

    // Empties the log so the error tone is counted alone. soundOn belongs to the program state and
    // stays 1.
    testWindowSystem().reset();
    soundCue(-1);
    ASSERT_EQ(testWindowSystem().notes.size(), 1u);
    EXPECT_EQ(testWindowSystem().notes[0].note, 15);
    EXPECT_EQ(testWindowSystem().notes[0].length, 8);
    EXPECT_EQ(testWindowSystem().notes[0].dots, 12);

    // Another kind still opens and closes the driver, with no note queued.
    testWindowSystem().reset();
    soundCue(5);
    EXPECT_TRUE(testWindowSystem().notes.empty());
    EXPECT_EQ(testWindowSystem().soundOpens, 1);
}

TEST_F(MessagesTest, CursorKindsMapToTheirCursorsAndOthersChangeNothing)
{
    // Nine kinds that have a cursor come first, then five that have none: 3, 5, 9, 16 and -1,
    // which lie in the gap and just outside either end.
    for (int kind : {0, 1, 2, 10, 11, 12, 13, 14, 15, 3, 5, 9, 16, -1}) {
        setCursorKind(kind);
    }
    using ws::Cursor;
    // Kind 10 gives Wait and 11 to 15 give Proj1 to Proj5. Fourteen calls leave nine entries, so
    // an unknown kind that set any cursor, even the current one again, would make the list too
    // long.
    EXPECT_EQ(testWindowSystem().cursors,
              (std::vector<Cursor>{Cursor::Arrow, Cursor::IBeam, Cursor::Cross, Cursor::Wait,
                                   Cursor::Proj1, Cursor::Proj2, Cursor::Proj3, Cursor::Proj4,
                                   Cursor::Proj5}));
}

}  // namespace
}  // namespace kestrix
