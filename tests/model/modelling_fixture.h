#pragma once

// A fresh model for the modelling tests: the model state as at start-up, with a feedback that
// records what the operations report (cautions, refusals, the success tune, the beep) in
// order. How each report reaches the user is the program's part, tested in tests/ui.

#include "printers.h"
#include "storehelpers.h"

#include "model/feedback.h"
#include "model/modelstate.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace kestrix::testing {

// One report of an operation.
struct FeedbackEvent {
    enum class Kind { Caution, Refusal, Success, Beep };
    Kind kind = Kind::Success;
    int caution = 0;                  // the caution's kind (1, 2, -1)
    Refusal refusal = Refusal::None;  // why an operation was refused

    bool operator==(const FeedbackEvent&) const = default;
};

inline FeedbackEvent caution(int kind)
{
    return {FeedbackEvent::Kind::Caution, kind, Refusal::None};
}
inline FeedbackEvent refusal(Refusal why)
{
    return {FeedbackEvent::Kind::Refusal, 0, why};
}
inline FeedbackEvent successTune()
{
    return {FeedbackEvent::Kind::Success, 0, Refusal::None};
}
inline FeedbackEvent defaultBeep()
{
    return {FeedbackEvent::Kind::Beep, 0, Refusal::None};
}

inline void PrintTo(const FeedbackEvent& e, std::ostream* os)
{
    switch (e.kind) {
        case FeedbackEvent::Kind::Caution:
            *os << "caution " << e.caution;
            return;
        case FeedbackEvent::Kind::Refusal:
            *os << (e.refusal == Refusal::TooLong      ? "refusal TooLong"
                    : e.refusal == Refusal::OutOfRange ? "refusal OutOfRange"
                                                       : "refusal None");
            return;
        case FeedbackEvent::Kind::Success:
            *os << "success";
            return;
        case FeedbackEvent::Kind::Beep:
            *os << "beep";
            return;
    }
}

// Every report, in the order the operations made them.
class RecordedFeedback : public Feedback {
public:
    std::vector<FeedbackEvent> events;

    void caution(int kind) override { events.push_back(kestrix::testing::caution(kind)); }
    void refusal(Refusal why) override { events.push_back(kestrix::testing::refusal(why)); }
    void success() override { events.push_back(successTune()); }
    void beep() override { events.push_back(defaultBeep()); }
};

using Events = std::vector<FeedbackEvent>;

class ModellingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.reset();
        setFeedback(&recorded);
    }
    // The model's feedback must not outlive this test's recorder.
    void TearDown() override { setFeedback(nullptr); }

    RecordedFeedback recorded;
};

}  // namespace kestrix::testing
