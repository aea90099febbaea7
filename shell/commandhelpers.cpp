/*
 * Small helpers the command handlers share: the scene's creation parameters, button visibility, a
 * narrowing clamp, menu flags and the numeric dialogs. The dialogs work through one shared block,
 * shell.dialogParams: a caller's values go in, the dialog runs on them, and the caller reads the
 * answer from the same block.
 */
#include "shell/commandset.h"

#include "dialogs/dialogs.h"
#include "model/modelstate.h"
#include "model/scene.h"
#include "platform/windowsystem.h"
#include "shell/actions.h"
#include "shell/shellstate.h"
#include "ui/controls.h"

#include <algorithm>

namespace kestrix::commands {

CreationParams& creation()
{
    return model.scene.creation;
}

void showButtons(std::initializer_list<int> ids, bool shown)
{
    for (int id : ids)
        ws::ShowControl(id, shown);
}

void hideOkCancel()
{
    showButtons({BUTTON_OK, BUTTON_CANCEL}, false);
}

// Limits first and narrows afterwards, so an int beyond 16 bits saturates instead of wrapping:
// 40000 with the limits -32768 and 32767 gives 32767. The minimum must not exceed the maximum, and
// both must fit int16_t.
int16_t clampValue(int value, int minimum, int maximum)
{
    return static_cast<int16_t>(std::clamp(value, minimum, maximum));
}

// Fills the numeric dialogs' block for one value.
void askOne(const char* caption, int value, int minimum, int maximum)
{
    shell.dialogParams.caption = caption;
    // The block outlives each dialog, so labels left by an earlier askTwo would still be in it.
    shell.dialogParams.label1.clear();
    shell.dialogParams.label2.clear();
    shell.dialogParams.value1 = static_cast<int16_t>(value);
    shell.dialogParams.min1 = static_cast<int16_t>(minimum);
    shell.dialogParams.max1 = static_cast<int16_t>(maximum);
}

// The same for two labelled values.
void askTwo(const char* caption, const char* label1, int value1, int min1, int max1,
            const char* label2, int value2, int min2, int max2)
{
    // Must run before the labels are set, because askOne clears both of them.
    askOne(caption, value1, min1, max1);
    shell.dialogParams.label1 = label1;
    shell.dialogParams.label2 = label2;
    shell.dialogParams.value2 = static_cast<int16_t>(value2);
    shell.dialogParams.min2 = static_cast<int16_t>(min2);
    shell.dialogParams.max2 = static_cast<int16_t>(max2);
}

// splineCommand and polygonCommand go on only when the result is 1, then take the number from
// shell.dialogParams.value1. Read it before another ask call refills the block.
int runOneValue(const char* caption, int value, int minimum, int maximum)
{
    askOne(caption, value, minimum, maximum);
    DLGBOXPROC proc(shell.dialogParams);
    return runDialog("DATA_IN1", proc);
}

int runTwoValues(const char* caption, const char* label1, int value1, int min1, int max1,
                 const char* label2, int value2, int min2, int max2)
{
    askTwo(caption, label1, value1, min1, max1, label2, value2, min2, max2);
    DLGBOXPROC2 proc(shell.dialogParams);
    return runDialog("DATA_IN2", proc);
}

void toggle(int16_t& flag, Command command)
{
    // Any value other than 1 turns into 1, so the flag is 0 or 1 afterwards and the check mark
    // agrees with it.
    flag = flag == 1 ? 0 : 1;
    ws::CheckMenuItem(commandId(command), flag == 1);
}

}  // namespace kestrix::commands
