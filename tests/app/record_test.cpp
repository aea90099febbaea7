// A session recorded through the same link-time hooks as the program (here over the headless
// window system, the test standing in for the user) and replayed from its script gives the
// same store, entry by entry.

#include "../testdirectory.h"
#include "../testfiles.h"
#include "ballscene.h"
#include "cli/recorder.h"
#include "cli/runcommand.h"
#include "cli/script.h"
#include "model/figurestore.h"
#include "model/modelstate.h"
#include "platform/testing/testwindowsystem.h"
#include "resources/commands.h"
#include "resources/controlids.h"
#include "shell/mainwindow.h"
#include "shell/programstate.h"
#include "ui/messages.h"
#include "ui/uistate.h"
#include "views/editview.h"
#include "views/perceview.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kestrix {
namespace {

using ws::testing::ScriptedDialog;
using ws::testing::testWindowSystem;

constexpr ws::Window kViews[] = {ws::Window::Top, ws::Window::Front, ws::Window::Side};

// What the user does, from outside any window procedure.
void user(ws::Window window, uint16_t message, uint16_t wParam, int32_t lParam)
{
    ws::SendMessage(window, message, wParam, lParam);
    testWindowSystem().pump();
}

void command(Command id)
{
    user(ws::Window::Main, ws::WM_COMMAND, commandId(id), 0);
}

int32_t pixelOf(int h, int v)
{
    return ws::MAKELPARAM(h + 231, 230 - v);
}

void clickAt(ModelPoint p)
{
    user(ws::Window::Front, ws::WM_MOUSEMOVE, ws::MK_LBUTTON, pixelOf(p.x, p.z));
    user(ws::Window::Top, ws::WM_MOUSEMOVE, ws::MK_LBUTTON, pixelOf(p.x, p.y));
    user(ws::Window::Top, ws::WM_RBUTTONDOWN, ws::MK_RBUTTON, pixelOf(p.x, p.y));
}

void expectSameStore(const FigureStore& expected, const FigureStore& actual)
{
    ASSERT_EQ(actual.figureCount, expected.figureCount);
    for (int f = 0; f < MAX_FIGURES; ++f) {
        const Figure& e = expected.figures[f];
        const Figure& a = actual.figures[f];
        ASSERT_EQ(a.kind, e.kind) << "figure " << f;
        if (e.kind == FIGURE_EMPTY)
            continue;
        ASSERT_EQ(a.lastIndex, e.lastIndex) << "figure " << f;
        for (int i = 0; i <= e.lastIndex && i < MAX_ENTRIES; ++i)
            ASSERT_EQ(a.entry(i), e.entry(i)) << "figure " << f << " entry " << i;
    }
}

// The program's start, as runProgram does it.
void startProgram()
{
    resetProgramState();
    ui.soundOn = 0;
    ws::SetWindowProc(ws::Window::Main, MAINWNDPROC);
    ws::SetWindowProc(ws::Window::Perspective, PERCEWNDPROC);
    installEditingViewProcs();
    ws::SendMessage(ws::Window::Main, ws::WM_CREATE, 0, 0);
    for (ws::Window view : kViews) {
        testWindowSystem().window(view).client = {460, 460};
        user(view, ws::WM_SIZE, 0, ws::MAKELPARAM(460, 460));
    }
}

// A session recorded in its own directory from the program's start; recorded() closes the
// script and keeps the store it made, replayed() replays the script and gives its text.
class Recording : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Written before the program starts: writing it goes through the model's store.
        ASSERT_TRUE(testing::writeBallOverFloor(ball()));
        testWindowSystem().reset();
        std::string error;
        ASSERT_TRUE(sessionRecorder.open(script(), (dir.path() / "none.INI").string(), "", error))
            << error;
        startProgram();
    }

    void TearDown() override { sessionRecorder.close(); }

    std::string script() const { return (dir.path() / "session.txt").string(); }
    // A model whose name holds a blank, quotes and a newline.
    std::string ball() const { return (dir.path() / "a \"b\"\nc.PAT").string(); }

    // Ends the recording; the store the session made, its text.
    std::string recorded()
    {
        sessionRecorder.close();
        store = std::make_unique<FigureStore>(model.store);
        return testing::fileText(script());
    }

    // Replays the text from a clean window system and compares the store with the recorded one.
    void expectTheReplayGivesTheSameStore(const std::string& text)
    {
        testWindowSystem().droppedFiles.clear();
        testWindowSystem().desktopFileDialog = false;
        testWindowSystem().desktopChoices.clear();
        const ReplayResult replayed = replayScript(text, {});
        ASSERT_TRUE(replayed.done) << "line " << replayed.line << ": " << replayed.reason << "\n"
                                   << text;
        expectSameStore(*store, model.store);
    }

    const testing::TestDirectory dir{"record"};
    std::unique_ptr<FigureStore> store;
};

TEST_F(Recording, ReplayedGivesTheSameStore)
{
    // A line revolved about the front view's axis, a spline of five segments typed into its
    // dialog, a cone, and a delete that is cancelled.
    command(Command::Line);
    for (ModelPoint p : {ModelPoint{10, 0, 0}, ModelPoint{20, 0, 10}, ModelPoint{10, 0, 30}})
        clickAt(p);
    command(Command::ButtonOk);
    testWindowSystem().dialogScripts.push_back([](ScriptedDialog& d) { d.click(ID_OK); });
    command(Command::Revolve);
    ws::SetFocus(ws::Window::Front);  // as a click in the view gives it the focus
    user(ws::Window::Front, ws::WM_MOUSEMOVE, ws::MK_LBUTTON, pixelOf(5, 0));
    user(ws::Window::Front, ws::WM_RBUTTONDOWN, ws::MK_RBUTTON, pixelOf(5, 0));
    testWindowSystem().dialogScripts.push_back([](ScriptedDialog& d) {
        d.type(EDIT_1, "5");
        d.click(ID_OK);
    });
    command(Command::Spline);
    for (ModelPoint p : {ModelPoint{0, 0, 0}, ModelPoint{40, 10, 0}, ModelPoint{80, -10, 20}})
        clickAt(p);
    command(Command::ButtonOk);
    testWindowSystem().dialogScripts.push_back([](ScriptedDialog& d) { d.click(ID_OK); });
    command(Command::Cone);
    clickAt({-50, -50, 0});
    clickAt({-30, -40, 0});
    testWindowSystem().messageBoxAnswers.push_back(ws::IDCANCEL);
    command(Command::Delete);
    ASSERT_GE(model.store.figureCount, 3);
    const std::string text = recorded();
    for (const char* line :
         {"screen 640 480", "size top 460 460", "command Line", "mouse top rdown 241 230 right",
          "type 500 \"5\"; click 1", "focus front", "answer cancel\ncommand Delete"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    }
    expectTheReplayGivesTheSameStore(text);
}

// A model dropped on the window is recorded with its name (whatever bytes it holds) and
// replayed as the same drop, the question before the changed model goes answered as it was.
TEST_F(Recording, ADropIsReplayedAsTheSameDrop)
{
    const std::string dropped = ball();
    testWindowSystem().dialogScripts.push_back([](ScriptedDialog& d) { d.click(ID_OK); });
    command(Command::Cone);
    clickAt({-50, -50, 0});
    clickAt({-30, -40, 0});
    testWindowSystem().messageBoxAnswers.push_back(ws::IDNO);
    testWindowSystem().droppedFiles = {(dir.path() / "notes.txt").string(), dropped};
    user(ws::Window::Main, ws::WM_DROPFILES, 0, 0);
    testWindowSystem().dialogScripts.push_back([](ScriptedDialog& d) { d.click(ID_OK); });
    command(Command::Cone);
    clickAt({50, 50, 0});
    clickAt({60, 70, 0});
    ASSERT_GT(model.store.figureCount, 1);
    const std::string text = recorded();
    EXPECT_NE(text.find("answer no\ndrop "), std::string::npos) << text;
    expectTheReplayGivesTheSameStore(text);
}

// With the desktop's file dialog the recording says what it gave (a file, or nothing); the
// replay has such a dialog that gives the same, and loads the same model.
TEST_F(Recording, TheDesktopFileDialogGivesTheSameInTheReplay)
{
    const std::string chosen = ball();
    testWindowSystem().desktopFileDialog = true;
    command(Command::DesktopFileDialog);
    testWindowSystem().desktopChoices = {std::nullopt, chosen};
    command(Command::LoadPattern);  // cancelled
    command(Command::LoadPattern);
    ASSERT_GT(model.store.figureCount, 0);
    const std::string text = recorded();
    ScriptLine given;
    given.kind = ScriptLineKind::Desktop;
    given.answer = ws::IDOK;
    given.text = chosen;
    EXPECT_NE(text.find("desktop cancel\ncommand LoadPattern\n" + formatScriptLine(given) +
                        "\ncommand LoadPattern"),
              std::string::npos)
        << text;
    expectTheReplayGivesTheSameStore(text);

    // A desktop line that no dialog takes stops the run at it.
    const ReplayResult unused = replayScript("desktop cancel\ncommand Line\n", {});
    EXPECT_FALSE(unused.done);
    EXPECT_EQ(unused.line, 1);
    EXPECT_NE(unused.reason.find("no desktop file dialog"), std::string::npos) << unused.reason;
}

}  // namespace
}  // namespace kestrix
