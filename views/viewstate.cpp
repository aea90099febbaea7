/*
 * Holds the one views object and defines its special members where ProgramRender and LivePreview
 * are complete, as unique_ptr needs.
 */
#include "views/viewstate.h"

#include "views/livepreview.h"
#include "views/programrender.h"

namespace kestrix {

ViewsState views;

ViewsState::ViewsState() = default;
ViewsState::~ViewsState() = default;
ViewsState::ViewsState(ViewsState&&) noexcept = default;
ViewsState& ViewsState::operator=(ViewsState&&) noexcept = default;

void ViewsState::reset()
{
    *this = ViewsState{};
}

}  // namespace kestrix
