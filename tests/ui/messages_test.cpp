#include "ui/messages.h"

#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/modes.h"
#include "platform/testing/testwindowsystem.h"
#include "shell/programstate.h"
#include "ui/uistate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrix {
namespace {

using ws::testing::testWindowSystem;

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
    int16_t busyWhileOpen = 0;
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
    EXPECT_EQ(testWindowSystem().soundLog.back(), "CloseSound");
}

TEST_F(MessagesTest, CautionKindsShowTheirTextIconAndTone)
{
    struct Case {
        int kind;
        const char* text;  // null: no box
        unsigned icon;
        size_t notes;
    };
    const Case cases[] = {
        {1, "同じ座標の指定は,出来ません。", ws::MB_ICONEXCLAMATION, 1},
        {2, "図形数が最大数になりました。\n図形入力は出来ません。", ws::MB_ICONHAND, 0},
        {0, nullptr, 0, 0},
        {3, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        testWindowSystem().reset();
        ui.soundOn = 1;
        testWindowSystem().messageBoxAnswers = {ws::IDOK};
        const int result = cautionMessage(c.kind);
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(testWindowSystem().notes.size(), c.notes);
        if (c.text == nullptr) {
            EXPECT_TRUE(testWindowSystem().messageBoxes.empty());
            EXPECT_EQ(result, 0);
            continue;
        }
        ASSERT_EQ(testWindowSystem().messageBoxes.size(), 1u);
        EXPECT_EQ(testWindowSystem().messageBoxes[0].text, c.text);
        EXPECT_EQ(testWindowSystem().messageBoxes[0].style, c.icon | ws::MB_OK);
        EXPECT_EQ(result, ws::IDOK);
    }
}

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
        notes.push_back({n.voice, n.note, n.length, n.dots});
    }
    EXPECT_EQ(notes,
              (std::vector<std::vector<int>>{{1, 47, 32, 4}, {1, 57, 32, 3}, {1, 55, 32, 3}}));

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
    for (int kind : {0, 1, 2, 10, 11, 12, 13, 14, 15, 3, 5, 9, 16, -1}) {
        setCursorKind(kind);
    }
    using ws::Cursor;
    EXPECT_EQ(testWindowSystem().cursors,
              (std::vector<Cursor>{Cursor::Arrow, Cursor::IBeam, Cursor::Cross, Cursor::Wait,
                                   Cursor::Proj1, Cursor::Proj2, Cursor::Proj3, Cursor::Proj4,
                                   Cursor::Proj5}));
}

}  // namespace
}  // namespace kestrix
