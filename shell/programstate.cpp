#include "shell/programstate.h"

#include "model/modelstate.h"
#include "model/reset.h"
#include "shell/shellstate.h"
#include "ui/uistate.h"
#include "views/viewstate.h"

namespace kestrix {

void resetProgramState()
{
    model.reset();
    resetUiState();
    resetDialogState();
    resetViewsState();
    resetToDefault(dialogParams);
    resetToDefault(working);
}

}  // namespace kestrix
