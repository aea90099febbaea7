/*
 * Passes the model's cautions and tones to the installed handler, or drops them when there is
 * none.
 */
#include "model/feedback.h"

#include "model/modelstate.h"

namespace kestrix {

namespace {

class Silent : public Feedback {
public:
    void caution(int) override {}
    void refusal(Refusal) override {}
    void success() override {}
    void beep() override {}
};

}  // namespace

Feedback& feedback()
{
    // Silent has no state: one instance serves every run.
    static Silent silent;
    return model.feedback != nullptr ? *model.feedback : silent;
}

void setFeedback(Feedback* installed)
{
    // Only the pointer is kept, so the installed object must outlive its use.
    model.feedback = installed;
}

void cautionNoFreeSlot(ModelState& state)
{
    feedback().caution(-1);
    state.EditMode = 0;
    state.AppMode = 0;
    // A failed search leaves -1 here; 0 names a slot again.
    state.store.currentFigure = 0;
}

}  // namespace kestrix
