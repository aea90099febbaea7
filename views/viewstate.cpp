#include "views/viewstate.h"

#include "views/slice.h"

namespace kestrix {

ViewState viewState;

void resetViewsState()
{
    viewState = ViewState{};
    sliceRows = 0;
}

}  // namespace kestrix
