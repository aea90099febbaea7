#include "views/viewstate.h"

namespace kestrix {

ViewState viewState;

}  // namespace kestrix
