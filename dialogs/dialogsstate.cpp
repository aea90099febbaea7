/*
 * Defines the shared dialog state and resets it as one whole object.
 */
#include "dialogs/dialogsstate.h"

#include "model/reset.h"

namespace kestrix {

DialogsState dialogs;

void DialogsState::reset()
{
    resetToDefault(*this);
}

}  // namespace kestrix
