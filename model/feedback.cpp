/*
 * Routes the model's cautions and sounds to one installed Feedback object, with a silent one
 * standing in at the start and after setFeedback(nullptr), so feedback() has an object to return.
 */
#include "model/feedback.h"

#include "model/figurestore.h"
#include "model/modes.h"

namespace kestrix {

namespace {

class Silent : public Feedback {
public:
    void caution(int) override {}
    void refusal(Refusal) override {}
    void success() override {}
    void beep() override {}
};

Silent silent;
Feedback* current = &silent;

}  // namespace

Feedback& feedback()
{
    return *current;
}

void setFeedback(Feedback* installed)
{
    // Only the pointer is kept; the installed object must outlive its use.
    current = installed != nullptr ? installed : &silent;
}

void cautionNoFreeSlot()
{
    feedback().caution(-1);
    EditMode = 0;
    AppMode = 0;
    // A failed search in commitProfile leaves -1 here; 0 names a slot again.
    store.currentFigure = 0;
}

}  // namespace kestrix
