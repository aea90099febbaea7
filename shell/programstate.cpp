#include "shell/programstate.h"

#include "dialogs/dialogsstate.h"
#include "model/modelstate.h"
#include "shell/shellstate.h"
#include "ui/messages.h"
#include "ui/uistate.h"
#include "views/perspectiverender.h"
#include "views/viewstate.h"

namespace kestrix {

void resetProgramState()
{
    // A running render writes into the picture: it stops before any state goes back.
    stopRender();
    model.reset();
    ui.reset();
    dialogs.reset();
    views.reset();
    shell.reset();
    installProgramFeedback();
}

}  // namespace kestrix
