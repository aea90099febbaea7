/*
 * Shows the message boxes, sets the mouse cursor and plays the sound cues. Cautions 1 and -1 call
 * soundCue first, which waits for its note before the box is opened. With soundOn at 0 the cues
 * are skipped but the boxes still appear. viewBusy is raised only around the box of showMessage;
 * cautionMessage leaves it alone.
 */
#include "model/messages.h"

#include "model/figurestore.h"
#include "model/modes.h"
#include "platform/windowsystem.h"
#include "resources/texts.h"

namespace kestrix {

int16_t viewBusy = 0;
int16_t soundOn = 0;

void showMessage(const std::string& text)
{
    viewBusy = 1;
    ws::MessageBox(ws::GetFocus(), text, texts::kMessageCaption,
                   ws::MB_ICONEXCLAMATION | ws::MB_OK);
    viewBusy = 0;
}

int cautionMessage(int kind)
{
    switch (kind) {
        case 1:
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
            // No slot to draw into: the input mode ends.
            EditMode = 0;
            AppMode = 0;
            store.currentFigure = 0;
            return 0;
        default:
            return 0;
    }
}

void setCursorKind(int kind)
{
    static constexpr struct {
        int kind;
        ws::Cursor cursor;
    } kCursors[] = {
        {0, ws::Cursor::Arrow},  {1, ws::Cursor::IBeam},  {2, ws::Cursor::Cross},
        {10, ws::Cursor::Wait},  {11, ws::Cursor::Proj1}, {12, ws::Cursor::Proj2},
        {13, ws::Cursor::Proj3}, {14, ws::Cursor::Proj4}, {15, ws::Cursor::Proj5},
    };
    // A kind that is not in the table leaves the cursor as it is.
    for (const auto& entry : kCursors) {
        if (entry.kind == kind) {
            ws::SetCursor(entry.cursor);
            return;
        }
    }
}

void soundCue(int kind)
{
    if (soundOn == 0) {
        return;
    }
    constexpr int kVoice = 1;
    ws::OpenSound();
    ws::SetVoiceAccent(kVoice, 200, 16, 0, 83);
    // Kind 0 plays three notes and -1 a single one; another kind sets no note but still opens and
    // starts the sound.
    if (kind == 0) {
        ws::SetVoiceNote(kVoice, 47, 32, 4);
        ws::SetVoiceNote(kVoice, 57, 32, 3);
        ws::SetVoiceNote(kVoice, 55, 32, 3);
    } else if (kind == -1) {
        ws::SetVoiceNote(kVoice, 15, 8, 12);
    }
    ws::StartSound();
    // The loop holds the caller until the wait reports 0; stopping and closing at once would cut
    // the notes off.
    while (ws::WaitSoundState(0) != 0) {
    }
    ws::StopSound();
    ws::CloseSound();
}

}  // namespace kestrix
