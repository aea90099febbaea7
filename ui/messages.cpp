/*
 * Carries the program's messages, cautions, cursor shapes and tunes to the user. Model operations
 * reach it through the Feedback interface once installProgramFeedback has registered
 * programFeedback; the UI calls the free functions directly. Both routes meet in showCaution and
 * soundCue, so a caution looks and sounds the same whichever side raised it.
 */
#include "ui/messages.h"

#include "model/feedback.h"
#include "model/modelstate.h"
#include "platform/windowsystem.h"
#include "resources/texts.h"
#include "ui/uistate.h"

namespace kestrix {

void showMessage(const std::string& text)
{
    // Raised before the box opens and lowered after it closes, so code that runs meanwhile can see
    // that a message is up.
    ui.viewBusy = 1;
    ws::MessageBox(ws::GetFocus(), text, texts::kMessageCaption,
                   ws::MB_ICONEXCLAMATION | ws::MB_OK);
    ui.viewBusy = 0;
}

namespace {

// The box of a caution message, with its tone; nothing else changes.
int showCaution(int kind)
{
    switch (kind) {
        case 1:
            // soundCue returns only when the tone has ended, so the box appears after it.
            soundCue(-1);
            return ws::MessageBox(ws::GetFocus(), texts::kCautionSamePoint, texts::kCautionCaption,
                                  ws::MB_ICONEXCLAMATION | ws::MB_OK);
        case 2:
            // Silent: it follows the success tune of the figure just stored.
            return ws::MessageBox(ws::GetFocus(), texts::kCautionFigureLimit,
                                  texts::kCautionCaption, ws::MB_ICONHAND | ws::MB_OK);
        case -1:
            soundCue(-1);
            ws::MessageBox(ws::GetFocus(), texts::kCautionNoFreeSlot, texts::kCautionCaption,
                           ws::MB_ICONEXCLAMATION | ws::MB_OK);
            // The box's result is dropped: this kind reports 0, like an unknown one.
            return 0;
        default:
            return 0;
    }
}

// The model's operations reach the user through the program's message boxes and sound.
class ProgramFeedback : public Feedback {
public:
    void caution(int kind) override { showCaution(kind); }
    void refusal(Refusal why) override
    {
        // None means that nothing was refused, so there is neither tone nor box. Every reason
        // other than TooLong gets the out-of-range text.
        if (why == Refusal::None)
            return;
        soundCue(-1);
        ws::MessageBox(
            ws::GetFocus(),
            why == Refusal::TooLong ? texts::kCautionFigureFull : texts::kCautionOutOfRange,
            texts::kCautionCaption, ws::MB_ICONEXCLAMATION | ws::MB_OK);
    }
    void success() override { soundCue(0); }
    void beep() override { ws::MessageBeep(0); }
};

// setFeedback receives this object's address; at namespace scope it lives until the program ends.
ProgramFeedback programFeedback;

}  // namespace

int cautionMessage(int kind)
{
    // Kind -1 goes through the model, which has more to do than show a box; the other kinds only
    // show theirs.
    if (kind == -1) {
        cautionNoFreeSlot(model);
        return 0;
    }
    return showCaution(kind);
}

void installProgramFeedback()
{
    setFeedback(&programFeedback);
}

void setCursorKind(int kind)
{
    // The codes have a gap from 2 to 10, so the table is searched rather than indexed: 12, for
    // example, finds Proj2.
    static constexpr struct {
        int kind;
        ws::Cursor cursor;
    } kCursors[] = {
        {0, ws::Cursor::Arrow},  {1, ws::Cursor::IBeam},  {2, ws::Cursor::Cross},
        {10, ws::Cursor::Wait},  {11, ws::Cursor::Proj1}, {12, ws::Cursor::Proj2},
        {13, ws::Cursor::Proj3}, {14, ws::Cursor::Proj4}, {15, ws::Cursor::Proj5},
    };
    for (const auto& entry : kCursors) {
        if (entry.kind == kind) {
            ws::SetCursor(entry.cursor);
            return;
        }
    }
}

void soundCue(int kind)
{
    if (ui.soundOn == 0) {
        return;
    }
    constexpr int kVoice = 1;
    ws::OpenSound();
    ws::SetVoiceAccent(kVoice, 200, 16, 0, 83);
    if (kind == 0) {
        ws::SetVoiceNote(kVoice, 47, 32, 4);
        ws::SetVoiceNote(kVoice, 57, 32, 3);
        ws::SetVoiceNote(kVoice, 55, 32, 3);
    } else if (kind == -1) {
        ws::SetVoiceNote(kVoice, 15, 8, 12);
    }
    ws::StartSound();
    // Holds the caller until the wait reports 0, so that stopping and closing do not cut the notes
    // short.
    while (ws::WaitSoundState(0) != 0) {
    }
    ws::StopSound();
    ws::CloseSound();
}

}  // namespace kestrix
