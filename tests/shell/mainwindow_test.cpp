/*
 * Drives the main window through messages, menu commands and whole program runs on a simulated
 * window system, then checks the window rectangles, menu marks, control texts, files and model
 * that result. Tests either send the creation message through create, or set the screen size and
 * call runProgram, which does the start itself. Anything the start reads, such as origins or files
 * to open, has to be in place before that step. Answers to a dialog are likewise queued before the
 * command that opens it, because the dialog runs inside the command.
 */
#include "shellfixture.h"

#include "../testdirectory.h"
#include "../testfiles.h"
#include "../views/viewpixels.h"

#include "dialogs/dialogsstate.h"
#include "dialogs/filedialogs.h"
#include "model/modelstate.h"
#include "resources/controlids.h"
#include "shell/settings.h"
#include "ui/controls.h"
#include "ui/picture.h"
#include "ui/uistate.h"
#include "views/titlescreen.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kestrix::testing {
namespace {

namespace fs = std::filesystem;

// Runs the test in a fresh current directory with its own settings directory.
class MainWindowTest : public ShellTest {
protected:
    // The base fixture is set up first, then the two environment variables are pointed into the
    // test's own directory, so the settings a test writes never reach the user's. Only the config
    // directory is created here; the state path is just named.
    void SetUp() override
    {
        ShellTest::SetUp();
        fs::create_directories(directory_ / "config");
        config_.set((directory_ / "config").string());
        state_.set((directory_ / "state").string());
    }

    // Screen size and strip height are set before WM_CREATE, because the handler lays out the
    // views from them. The ASSERT leaves only this helper when it fails; the calling test goes on
    // with its own checks.
    static void create(int width, int height, int16_t mainHeight = 60)
    {
        testWindowSystem().screen = {static_cast<int16_t>(width), static_cast<int16_t>(height)};
        testWindowSystem().mainWindowHeight = mainHeight;
        ASSERT_EQ(ws::SendMessage(ws::Window::Main, ws::WM_CREATE, 0, 0), 0);
    }

    static ws::Rect rect(ws::Window w) { return ws::GetWindowRect(w); }

    // Declared ahead of current_, which is built from it: members are initialised in order of
    // declaration and destroyed in reverse, so current_ is gone before the directory it refers to.
    // Moving this line below current_ would hand over an unconstructed object.
    const TestDirectory directory_{"main"};

private:
    const CurrentDirectory current_{directory_};
    const EnvironmentVariable config_{"XDG_CONFIG_HOME"};
    const EnvironmentVariable state_{"XDG_STATE_HOME"};
};

// Takes a width and a height, not a right and bottom edge. The four checks are not fatal, so one
// wrong rectangle reports all its differing values at once.
void expectRect(ws::Rect actual, int x, int y, int width, int height)
{
    EXPECT_EQ(actual.x, x);
    EXPECT_EQ(actual.y, y);
    EXPECT_EQ(actual.width, width);
    EXPECT_EQ(actual.height, height);
}

// The large view takes three quarters of the width, 480 of 640, and is as high as the three small
// ones together: 3 * 138 = 414. The small views follow at 60, 198 and 336, and the arrangement
// ends at 474. The hidden title window is centred on the screen: (640 - 320) / 2 = 160 and (480 -
// 240) / 2 = 120.
TEST_F(MainWindowTest, StartOn640x480PlacesTheDefaultArrangementBelowTheStrip)
{
    create(640, 480, 60);
    expectRect(rect(ws::Window::Top), 0, 60, 480, 414);
    expectRect(rect(ws::Window::Front), 480, 60, 160, 138);
    expectRect(rect(ws::Window::Side), 480, 198, 160, 138);
    expectRect(rect(ws::Window::Perspective), 480, 336, 160, 138);
    expectRect(rect(ws::Window::Title), 160, 120, 320, 240);
    EXPECT_FALSE(ws::IsWindowVisible(ws::Window::Title));
    EXPECT_FALSE(ws::IsWindowVisible(ws::Window::Mapping));
    expectRect(rect(ws::Window::Mapping), 160, 90, 300, 300);
    // The reference size equals that of the large slot, here held by the top view.
    EXPECT_EQ(views.referenceWidth, 480);
    EXPECT_EQ(views.referenceHeight, 414);
}

// The lower two slots are expected at 160 and 272, which are not the strip height plus multiples
// of 112; that would give 162 and 274. Do not derive these numbers from the rule of the higher
// screen.
TEST_F(MainWindowTest, StartOn640x400UsesTheLowScreenSlots)
{
    create(640, 400, 50);
    expectRect(rect(ws::Window::Top), 0, 50, 480, 336);
    expectRect(rect(ws::Window::Front), 480, 50, 160, 112);
    expectRect(rect(ws::Window::Side), 480, 160, 160, 112);
    expectRect(rect(ws::Window::Perspective), 480, 272, 160, 112);
}

TEST_F(MainWindowTest, StartSetsUpControlsMenusAndScrollBars)
{
    create(640, 480);
    EXPECT_EQ(ws::GetControlText(BUTTON_OK), "OK");
    EXPECT_EQ(ws::GetControlText(BUTTON_CANCEL), "ｷｬﾝｾﾙ");
    EXPECT_EQ(ws::GetControlText(BUTTON_UP), "▲");
    // The value is padded on the left to five characters, so the spaces are part of what is
    // compared.
    EXPECT_EQ(ws::GetControlText(CONTROL_VALUE), "    1");
    EXPECT_EQ(ws::GetControlText(CONTROL_STATUS), "X = 000000 Y = 000000 Z = 000000  Objects:000");
    EXPECT_TRUE(visible(CONTROL_STATUS));
    // These controls already have their texts but stay hidden until an operation needs them; only
    // the status line is visible after the start.
    for (int id : {BUTTON_OK, BUTTON_CANCEL, BUTTON_UP, BUTTON_DOWN, CONTROL_VALUE})
        EXPECT_FALSE(visible(id)) << id;

    EXPECT_TRUE(ws::IsMenuItemChecked(commandId(Command::ScreenTop)));
    EXPECT_TRUE(ws::IsMenuItemChecked(commandId(Command::GridNone)));
    EXPECT_EQ(ws::GetMenuTitleState(TITLE_RENDER), ws::MF_GRAYED);
    EXPECT_EQ(dialogs.fileSelection.fileName, "*.PAT");
    EXPECT_EQ(ws::GetWindowText(ws::Window::Top), "平面図(X-Y)");
    // The caption carries the size of the view's slot, the small one of 160 by 138 in the default
    // arrangement.
    EXPECT_EQ(ws::GetWindowText(ws::Window::Perspective), "透視図 X=160 Y=138");

    const auto& top = testWindowSystem().window(ws::Window::Top);
    EXPECT_EQ(top.scrollMin[0], -14885);
    EXPECT_EQ(top.scrollMax[1], 14885);
    const auto& perspective = testWindowSystem().window(ws::Window::Perspective);
    EXPECT_EQ(perspective.scrollMin[1], -180);
    EXPECT_EQ(perspective.scrollMax[0], 180);
    // Fatal, because back() on an empty list in the next line would be undefined.
    ASSERT_FALSE(testWindowSystem().cursors.empty());
    EXPECT_EQ(testWindowSystem().cursors.back(), ws::Cursor::Cross);
    // The default palette is there before any render: the end of its blue ramp.
    EXPECT_EQ(ui.renderImage.paletteBlue[31], 255);
    EXPECT_FALSE(ui.renderImage.held);
}

// Horizontal bars take the origin as it is, vertical bars take it negated: Y = 7 stands at -7 in
// the top view but at 7 in the side view, where Y runs across. The three origins differ in
// magnitude, so a mixed-up axis shows.
TEST_F(MainWindowTest, ScrollBarsStartAtTheSharedOrigins)
{
    views.originX = 5;
    views.originY = 7;
    views.originZ = -9;
    create(640, 480);
    const auto pos = [](ws::Window w, int bar) { return ws::GetScrollPos(w, bar); };
    EXPECT_EQ(pos(ws::Window::Top, 0), 5);
    EXPECT_EQ(pos(ws::Window::Top, 1), -7);
    EXPECT_EQ(pos(ws::Window::Front, 1), 9);
    EXPECT_EQ(pos(ws::Window::Side, 0), 7);
    EXPECT_EQ(pos(ws::Window::Side, 1), 9);
}

TEST_F(MainWindowTest, ScreenSwitchPutsTheChosenViewInTheLargeSlot)
{
    create(640, 480, 60);
    command(Command::ScreenFront);
    expectRect(rect(ws::Window::Front), 0, 60, 480, 414);
    expectRect(rect(ws::Window::Side), 480, 60, 160, 138);
    expectRect(rect(ws::Window::Top), 480, 198, 160, 138);
    expectRect(rect(ws::Window::Perspective), 480, 336, 160, 138);
    EXPECT_TRUE(ws::IsMenuItemChecked(commandId(Command::ScreenFront)));
    EXPECT_FALSE(ws::IsMenuItemChecked(commandId(Command::ScreenTop)));
    EXPECT_EQ(ui.flags.currentScreen, 153);
    EXPECT_EQ(ws::GetFocus(), ws::Window::Front);

    // Switching goes straight from one large view to another; the side view must move from the
    // upper small slot, at 60, to the lowest, at 336.
    command(Command::ScreenPerspective);
    expectRect(rect(ws::Window::Perspective), 0, 60, 480, 414);
    expectRect(rect(ws::Window::Side), 480, 336, 160, 138);
    EXPECT_EQ(ws::GetFocus(), ws::Window::Perspective);

    // Four equal views of 320 by 207 in two rows: 60 + 207 = 267 starts the second row, and 267 +
    // 207 = 474 is the same lower edge as in the other arrangements.
    command(Command::ScreenUnify);
    expectRect(rect(ws::Window::Top), 0, 60, 320, 207);
    expectRect(rect(ws::Window::Front), 0, 267, 320, 207);
    expectRect(rect(ws::Window::Side), 320, 267, 320, 207);
    expectRect(rect(ws::Window::Perspective), 320, 60, 320, 207);
    EXPECT_TRUE(ws::IsMenuItemChecked(commandId(Command::ScreenUnify)));
    EXPECT_FALSE(ws::IsMenuItemChecked(commandId(Command::ScreenPerspective)));
}

TEST_F(MainWindowTest, DraggedStripSnapsBackAndClicksOnItBeep)
{
    create(640, 480, 60);
    ws::MoveWindow(ws::Window::Main, {30, 40, 640, 60}, false);
    // The message is sent by hand with the new position in its parameter. The strip must return to
    // the corner with its size kept, and without a beep, since the two clicks below account for
    // both beeps counted.
    ws::SendMessage(ws::Window::Main, ws::WM_MOVE, 0, ws::MAKELPARAM(30, 40));
    expectRect(rect(ws::Window::Main), 0, 0, 640, 60);
    ws::SendMessage(ws::Window::Main, ws::WM_LBUTTONDOWN, ws::MK_LBUTTON, 0);
    ws::SendMessage(ws::Window::Main, ws::WM_RBUTTONDOWN, ws::MK_RBUTTON, 0);
    EXPECT_EQ(beeps(), 2);
}

TEST_F(MainWindowTest, CloseWritesSettingsAndTraceAndRemovesThePlaneFiles)
{
    create(640, 480);
    for (const char* name : {"MAPTEST.RED", "MAPTEST.GRN"})
        std::ofstream(name) << "plane";
    // A value set in the model before closing, looked for in the settings file below to show that
    // closing writes the current state.
    model.scene.creation.sweepData = 17;
    command(Command::Exit);
    EXPECT_EQ(fileBytes("TRACE.ENV"), (std::vector<uint8_t>{0, 0}));
    EXPECT_FALSE(fs::exists("MAPTEST.RED"));
    EXPECT_FALSE(fs::exists("MAPTEST.GRN"));
    EXPECT_TRUE(testWindowSystem().quitPosted);
    EXPECT_EQ(testWindowSystem().quitCode, 0);
    EXPECT_EQ(testWindowSystem().cursors.back(), ws::Cursor::Arrow);

    // The settings came back on the next start.
    const std::string text = fileText(directory_ / "config" / "kestrix" / "VELDRA.INI");
    EXPECT_NE(text.find("SWEEP_DATA=17"), std::string::npos);
    EXPECT_NE(text.find("Tymin=0"), std::string::npos);
}

TEST_F(MainWindowTest, ProgramLoadsTheFileGivenOnTheCommandLine)
{
    // One profile of three points: count, lastIndex 3, four entries X Z Y, kind 1.
    writeBytes("model.pat",
               le16Words({1, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, END_MARK, END_MARK, END_MARK, 1}));
    testWindowSystem().screen = {640, 480};
    // The file on disk is model.pat while the command line says MODEL.PAT, so on a file system
    // that tells case apart the load has to find the name regardless of case.
    EXPECT_EQ(runProgram((directory_ / "MODEL.PAT").string()), 0);
    EXPECT_EQ(model.store.figureCount, 1);
    // The file stores X Z Y, so the third entry's words 7, 8, 9 become the point X = 7, Y = 9, Z =
    // 8.
    EXPECT_EQ(model.store.figures[0].entry(2), (ModelPoint{7, 9, 8}));
    EXPECT_EQ(ws::GetControlText(CONTROL_STATUS), "X = 000000 Y = 000000 Z = 000000  Objects:001");
}

TEST_F(MainWindowTest, TitleScreenShowsThePictureForAMomentUnlessAFileIsToBeOpened)
{
    testWindowSystem().screen = {1024, 768};
    EXPECT_EQ(runProgram(""), 0);
    EXPECT_TRUE(ws::IsWindowVisible(ws::Window::Title));
    EXPECT_EQ(ws::GetWindowRect(ws::Window::Title).x, (1024 - 320) / 2);
    ASSERT_EQ(testWindowSystem().timers.count({ws::Window::Title, TITLE_TIMER_ID}), 1u);
    // The picture is painted: its centre is not the white of an empty window.
    ws::SendMessage(ws::Window::Title, ws::WM_PAINT, 0, 0);
    // The title picture is 320 by 240, so pixel 159, 119 is at its centre. The count is asserted
    // first because at() throws for a pixel that was never drawn.
    const auto& pixels = testWindowSystem().pixels[static_cast<int>(ws::Window::Title)];
    ASSERT_EQ(pixels.count({159, 119}), 1u);
    EXPECT_NE(pixels.at({159, 119}), (ws::Colour{255, 255, 255}));
    testWindowSystem().fireTimers();
    EXPECT_FALSE(ws::IsWindowVisible(ws::Window::Title));
    EXPECT_EQ(testWindowSystem().timers.count({ws::Window::Title, TITLE_TIMER_ID}), 0u);

    // The title window was hidden by its timer above; a second run, now with a file to open, must
    // not bring it back.
    writeBytes("model.pat", le16Words({1, 1, 1, 2, 3, END_MARK, END_MARK, END_MARK, 1}));
    EXPECT_EQ(runProgram((directory_ / "MODEL.PAT").string()), 0);
    EXPECT_FALSE(ws::IsWindowVisible(ws::Window::Title));
}

TEST_F(MainWindowTest, ProgramShowsTheModelInAllFourViewsAndTakesTheMouse)
{
    const int16_t words[] = {1, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, END_MARK, END_MARK, END_MARK, 1};
    {
        // Binary mode keeps the bytes untranslated, and the enclosing block closes the stream, so
        // the file is complete before the program opens it.
        std::ofstream out("model.pat", std::ios::binary);
        for (int16_t w : words) {
            // Low byte first. The mask after the shift drops the sign bits that a negative word
            // brings along.
            const char le[2] = {static_cast<char>(w & 0xFF), static_cast<char>((w >> 8) & 0xFF)};
            out.write(le, 2);
        }
    }
    testWindowSystem().screen = {640, 480};
    // The program installs the views' procedures itself.
    for (ws::Window view : {ws::Window::Top, ws::Window::Front, ws::Window::Side})
        ws::SetWindowProc(view, nullptr);
    ASSERT_EQ(runProgram((directory_ / "MODEL.PAT").string()), 0);
    const auto linesIn = [](ws::Window view) {
        int lines = 0;
        for (const auto& r : testWindowSystem().drawingOf(view))
            lines += segmentsOf(r);
        return lines;
    };
    for (ws::Window view :
         {ws::Window::Top, ws::Window::Front, ws::Window::Side, ws::Window::Perspective})
        EXPECT_GT(linesIn(view), 0) << "the loaded profile in view " << static_cast<int>(view);

    // A sphere with two right clicks in the top view, after a drag to each point.
    command(Command::Sphere);
    for (int x : {240, 270}) {
        // The right click that follows carries position 0, so the point it sets has to come from
        // this move.
        ws::SendMessage(ws::Window::Top, ws::WM_MOUSEMOVE, ws::MK_LBUTTON, ws::MAKELPARAM(x, 200));
        ws::SendMessage(ws::Window::Top, ws::WM_RBUTTONDOWN, ws::MK_RBUTTON, 0);
    }
    EXPECT_EQ(model.store.figureCount, 2);
    EXPECT_EQ(model.store.figures[1].kind, FIGURE_SURFACE);
}

TEST_F(MainWindowTest, DataSaveWritesTheCurrentFigureUnderTheTypedName)
{
    create(640, 480);
    std::ofstream("OLD.PAT") << "";  // the list's first line is a file
    writeProfile(0, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    model.store.singleSelect = 1;
    answer([](ScriptedDialog& d) {
        EXPECT_EQ(d.caption(), "座標ﾃﾞ-ﾀｾ-ﾌﾞ");
        d.type(FILE_NAME_EDIT, "model.txt");
        d.click(ID_OK);
    });
    command(Command::SavePattern);
    // The typed extension is replaced while the case of the name is kept. The size is 15 words of
    // two bytes: count, last index, four entries of three words (three points and the end mark)
    // and the kind.
    EXPECT_EQ(fileBytes("model.PAT").size(), 30u);
    EXPECT_EQ(dialogs.fileSelection.fileFilter, "*.PAT");
}

TEST_F(MainWindowTest, ImageLoadOfABrokenFileLeavesTheViewsUsable)
{
    create(640, 480);
    // With the sound off the list of notes would be empty anyway, and the last check would prove
    // nothing.
    ui.soundOn = 1;
    std::ofstream("BROKEN.BMP") << "not a bitmap";
    answer([](ScriptedDialog& d) {
        EXPECT_EQ(d.caption(), "画像ﾃﾞ-ﾀﾛ-ﾄﾞ");
        d.selectLine(FILE_LIST, 0);
        d.click(ID_OK);
    });
    command(Command::LoadImage);
    EXPECT_EQ(testWindowSystem().dialogsRun, (std::vector<std::string>{"F_DLOAD"}));
    EXPECT_FALSE(ui.renderImage.held);
    EXPECT_EQ(ui.flags.perspectiveContent, CONTENT_MODEL);
    EXPECT_TRUE(testWindowSystem().notes.empty()) << "no success tune for a refused file";
}

TEST_F(MainWindowTest, ImageSaveThatCannotWriteShowsTheMessageAndPlaysNoTune)
{
    create(640, 480);
    ui.soundOn = 1;
    std::ofstream("OTHER.BMP") << "";               // the list's first line is a file
    std::filesystem::create_directory("SHOT.BMP");  // in the way of the file
    answer([](ScriptedDialog& d) {
        // Typed without an extension: the save adds .BMP and so runs into the directory of that
        // name, which cannot be opened as a file.
        d.type(FILE_NAME_EDIT, "SHOT");
        d.click(ID_OK);
    });
    command(Command::SaveWholeImage);
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().back().text, "ﾌｧｲﾙ が ｵ-ﾌﾟﾝ できません");
    EXPECT_TRUE(testWindowSystem().notes.empty());
}

}  // namespace
}  // namespace kestrix::testing
