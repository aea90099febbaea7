#pragma once

// A fresh program for the tests that run it on the headless window system: every state
// object as at start-up with the program's feedback installed (the shell's one reset), but
// sound on (so the cues are recorded) and the top view focused.

#include "../model/storehelpers.h"
#include "programfixture.h"

#include "model/modelstate.h"
#include "platform/surface.h"
#include "platform/testing/testwindowsystem.h"
#include "platform/windowsystem.h"
#include "shell/programstate.h"
#include "ui/uistate.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace kestrix {
namespace ws {

// How the window system's small value types read in test names and failure messages.
inline std::ostream& operator<<(std::ostream& os, const Point& p)
{
    return os << "(" << p.x << ", " << p.y << ")";
}

inline std::ostream& operator<<(std::ostream& os, const Rect& r)
{
    return os << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}

inline const char* windowName(Window window)
{
    switch (window) {
        case Window::None:
            return "none";
        case Window::Main:
            return "main";
        case Window::Title:
            return "title";
        case Window::Top:
            return "top";
        case Window::Front:
            return "front";
        case Window::Side:
            return "side";
        case Window::Perspective:
            return "perspective";
        case Window::Mapping:
            return "mapping";
    }
    return "?";
}

inline std::ostream& operator<<(std::ostream& os, Window window)
{
    return os << windowName(window);
}

}  // namespace ws

namespace testing {

inline ws::testing::TestWindowSystem& tws()
{
    return ws::testing::testWindowSystem();
}

inline void resetProgram()
{
    tws().reset();
    resetProgramState();
    ui.soundOn = 1;
    ws::SetFocus(ws::Window::Top);
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override { resetProgram(); }
};

// The text of the last message box, or "" when none was shown.
inline std::string lastMessage()
{
    return tws().messageBoxes.empty() ? std::string() : tws().messageBoxes.back().text;
}

}  // namespace testing
}  // namespace kestrix
