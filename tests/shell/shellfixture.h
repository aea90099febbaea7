#pragma once

// A fresh program state for the shell tests: the headless window system with the main
// window's and the editing views' procedures installed, an empty store, default scene, modes and
// shell flags.

#include "programfixture.h"

#include "dialogs/dialogs.h"
#include "model/figurestore.h"
#include "model/modes.h"
#include "model/patternfile.h"
#include "model/scene.h"
#include "platform/testing/testwindowsystem.h"
#include "raytrace/renderimage.h"
#include "resources/commands.h"
#include "shell/dispatcher.h"
#include "shell/mainwindow.h"
#include "shell/shellstate.h"
#include "ui/controls.h"
#include "ui/menustate.h"
#include "ui/messages.h"
#include "ui/refresh.h"
#include "ui/uistate.h"
#include "views/editview.h"
#include "views/slice.h"
#include "views/viewstate.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace kestrix::testing {

using ws::testing::ScriptedDialog;
using ws::testing::testWindowSystem;

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProgram();
        ui.soundOn = 0;
        ws::SetWindowProc(ws::Window::Main, MAINWNDPROC);
        installEditingViewProcs();
        // The controls as start-up leaves them.
        for (int id : {BUTTON_OK, BUTTON_CANCEL, BUTTON_UP, BUTTON_DOWN, CONTROL_VALUE})
            ws::ShowControl(id, false);
        ws::ShowControl(CONTROL_STATUS, true);
        unlockMenus();
    }

    static void command(Command id, int32_t lParam = 0) { command(commandId(id), lParam); }
    // For tables of cases that hold their ids as numbers.
    static void command(int id, int32_t lParam = 0)
    {
        ws::SendMessage(ws::Window::Main, ws::WM_COMMAND, static_cast<uint16_t>(id), lParam);
    }

    // Queues the script that answers the next dialog.
    static void answer(ws::testing::DialogScript script)
    {
        testWindowSystem().dialogScripts.push_back(std::move(script));
    }

    static bool visible(int control) { return ws::IsControlVisible(control); }
    static int beeps() { return testWindowSystem().beeps; }
    static const std::vector<ws::testing::MessageBoxRecord>& boxes()
    {
        return testWindowSystem().messageBoxes;
    }
};

}  // namespace kestrix::testing
