/*
 * Defines the single dialog parameter block and working copies the shell shares.
 */
#include "shell/shellstate.h"

namespace kestrix {

DialogParams dialogParams;
WorkingCopies working;

}  // namespace kestrix
