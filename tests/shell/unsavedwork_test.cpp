// No work dropped without a question: New, Exit and the window's close button ask before a
// changed model goes, a save of fewer figures than are in use says so, and 全図形セーブ writes
// every figure whatever the selection.

#include "editviewfixture.h"

#include "../model/storehelpers.h"
#include "../testdirectory.h"
#include "../testfiles.h"

#include "model/history.h"
#include "model/modelstate.h"
#include "model/patternfile.h"
#include "platform/filelock.h"
#include "resources/controlids.h"
#include "shell/autosave.h"
#include "shell/recentfiles.h"
#include "shell/settings.h"
#include "ui/uistate.h"

#include <cstring>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kestrix::testing {
namespace {

namespace fs = std::filesystem;

class UnsavedWorkTest : public EditingViewTest {
protected:
    void SetUp() override
    {
        EditingViewTest::SetUp();
        config_.set(directory_.string());
        state_.set(directory_.string());
    }

    // Three lines, drawn as a user draws them; the model has changed.
    static void drawThreeLines()
    {
        for (int16_t y : {0, 20, 40}) {
            command(Command::Line);
            clickAt({0, y, 0});
            clickAt({40, y, 0});
            command(Command::ButtonOk);
            command(Command::ButtonCancel);
        }
        ASSERT_EQ(model.store.figureCount, 3);
    }

    static void saveAs(const std::string& name)
    {
        answer([name](ScriptedDialog& d) {
            d.type(FILE_NAME_EDIT, name);
            d.click(ID_OK);
        });
    }

    static int figuresInFile(const fs::path& name)
    {
        const std::vector<uint8_t> bytes = fileBytes(name);
        return bytes.size() < 2 ? -1 : bytes[0] | (bytes[1] << 8);
    }

    // The load dialog selects the file in its listing.
    static void loadFrom(const std::string& name)
    {
        answer([name](ScriptedDialog& d) {
            const std::vector<std::string> lines = d.lines(FILE_LIST);
            const auto line = std::find(lines.begin(), lines.end(), name);
            ASSERT_NE(line, lines.end()) << name;
            d.selectLine(FILE_LIST, static_cast<int>(line - lines.begin()));
            d.click(ID_OK);
        });
    }

    static size_t questionsAsked()
    {
        size_t asked = 0;
        for (const auto& box : boxes())
            asked += box.text == "変更を保存しますか？" ? 1 : 0;
        return asked;
    }

    const TestDirectory directory_{"unsaved"};

private:
    const CurrentDirectory current_{directory_};
    const EnvironmentVariable config_{"XDG_CONFIG_HOME"};
    const EnvironmentVariable state_{"XDG_STATE_HOME"};
};

struct DropCase {
    const char* name;
    bool close;  // the window closed (終了 or its close button), else 新規作成
    int answer;
    bool dropped;  // the model went
    bool saved;    // and was written first
};

void PrintTo(const DropCase& c, std::ostream* os)
{
    *os << c.name;
}

class DroppingAChangedModel : public UnsavedWorkTest,
                              public ::testing::WithParamInterface<DropCase> {};

TEST_P(DroppingAChangedModel, AsksFirst)
{
    const DropCase c = GetParam();
    drawThreeLines();
    model.store.singleSelect = 1;  // one-figure mode: the answer's save still writes all three
    testWindowSystem().messageBoxAnswers.push_back(c.answer);
    if (c.answer == ws::IDYES)
        saveAs("KEPT");
    if (c.close)
        ws::SendMessage(ws::Window::Main, ws::WM_CLOSE, 0, 0);
    else
        command(Command::NewModel);
    ASSERT_EQ(questionsAsked(), 1u);
    EXPECT_EQ(boxes().back().style & 0x000F, ws::MB_YESNOCANCEL);
    if (c.close) {
        EXPECT_EQ(testWindowSystem().quitPosted, c.dropped);
    } else {
        EXPECT_EQ(model.store.figureCount, c.dropped ? 0 : 3);
    }
    EXPECT_EQ(fs::exists("KEPT.PAT"), c.saved);
    EXPECT_EQ(figuresInFile("KEPT.PAT"), c.saved ? 3 : -1);
}

INSTANTIATE_TEST_SUITE_P(Answers, DroppingAChangedModel,
                         ::testing::Values(DropCase{"NewSave", false, ws::IDYES, true, true},
                                           DropCase{"NewDiscard", false, ws::IDNO, true, false},
                                           DropCase{"NewCancel", false, ws::IDCANCEL, false, false},
                                           DropCase{"CloseSave", true, ws::IDYES, true, true},
                                           DropCase{"CloseDiscard", true, ws::IDNO, true, false},
                                           DropCase{"CloseCancel", true, ws::IDCANCEL, false,
                                                    false}),
                         [](const auto& param) { return std::string(param.param.name); });

// Answering save and then cancelling the file dialog keeps the model, as cancel does.
TEST_F(UnsavedWorkTest, ACancelledSaveDialogKeepsTheModel)
{
    drawThreeLines();
    testWindowSystem().messageBoxAnswers.push_back(ws::IDYES);
    answer([](ScriptedDialog& d) { d.click(ID_CANCEL); });
    command(Command::NewModel);
    EXPECT_EQ(model.store.figureCount, 3);
    ws::SendMessage(ws::Window::Main, ws::WM_CLOSE, 0, 0);  // discard by default
    EXPECT_TRUE(testWindowSystem().quitPosted);
}

// Nothing is asked of a model as it was saved, loaded into an empty program, or made new; an
// undo back to the saved state needs no saving either, a step past it does.
TEST_F(UnsavedWorkTest, NoQuestionForAnUnchangedModel)
{
    command(Command::NewModel);  // a fresh program
    EXPECT_EQ(questionsAsked(), 0u);
    drawThreeLines();
    saveAs("ALL");
    command(Command::SaveAllFigures);
    EXPECT_EQ(figuresInFile("ALL.PAT"), 3);
    command(Command::NewModel);
    EXPECT_EQ(questionsAsked(), 0u);
    EXPECT_EQ(model.store.figureCount, 0);

    loadFrom("ALL.PAT");
    command(Command::LoadPattern);
    ASSERT_EQ(model.store.figureCount, 3);
    EXPECT_EQ(ui.notice, "3 個の図形を読み込みました · ALL.INI から描画設定");
    EXPECT_FALSE(model.history.changedSinceSaved(model));

    command(Command::UndoStep);  // the load undone: the empty model after New
    EXPECT_TRUE(model.history.changedSinceSaved(model));
    command(Command::RedoStep);
    EXPECT_FALSE(model.history.changedSinceSaved(model));
    ws::SendMessage(ws::Window::Main, ws::WM_CLOSE, 0, 0);
    EXPECT_EQ(questionsAsked(), 0u);
    EXPECT_TRUE(testWindowSystem().quitPosted);
}

// データセーブ in one-figure mode writes the current figure only: it says how many of how many
// first, and cancel writes nothing; 全図形セーブ writes every figure in use.
TEST_F(UnsavedWorkTest, APartialSaveSaysHowManyItWrites)
{
    drawThreeLines();
    model.store.singleSelect = 1;
    testWindowSystem().messageBoxAnswers.push_back(ws::IDCANCEL);
    command(Command::SavePattern);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "使用中の図形 3 個のうち 1 個を書き込みます。よろしいでしょうか？");
    EXPECT_TRUE(testWindowSystem().dialogsRun.empty());

    saveAs("ONE");
    command(Command::SavePattern);  // OK by default
    EXPECT_EQ(figuresInFile("ONE.PAT"), 1);
    EXPECT_TRUE(model.history.changedSinceSaved(model));  // two figures are in no file

    saveAs("ALL");
    command(Command::SaveAllFigures);
    EXPECT_EQ(figuresInFile("ALL.PAT"), 3);
    EXPECT_FALSE(model.history.changedSinceSaved(model));
    EXPECT_EQ(boxes().size(), 2u);  // 全図形セーブ asks nothing
}

// Files that are no model files are told apart from damaged ones and from a full store.
TEST_F(UnsavedWorkTest, LoadingAFileThatIsNoModelSaysSo)
{
    writeBytes(directory_.path() / "NOTES.PAT", {'h', 'e', 'l', 'l', 'o', '\n'});
    loadFrom("NOTES.PAT");
    command(Command::LoadPattern);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "ﾓﾃﾞﾙ の ﾌｧｲﾙ ではありません");
    EXPECT_EQ(model.store.figureCount, 0);
}

// Saving writes the scene and the mappings of the figures saved beside the model, numbered as
// the file holds them; opening takes them into the slots the figures went to, the lights and
// the viewpoint only into an empty model.
TEST_F(UnsavedWorkTest, TheSceneAndTheMappingsTravelWithTheModel)
{
    writeProfile(0, {{0, 0, 0}, {10, 0, 0}});
    writeProfile(2, {{0, 5, 0}, {10, 5, 0}});
    model.scene.materials[0].mirror = 11;
    model.scene.materials[2].mirror = 33;
    model.scene.viewPoint.eye = {1.0, 2.0, 3.0};
    MappingEntry& map = model.scene.mapping[0];
    map.figure = 2;
    map.kind = 8;
    std::strcpy(map.directory, directory_.path().c_str());
    std::strcpy(map.fileName, "WOOD.BMP");
    saveAs("M");
    command(Command::SaveAllFigures);
    const std::string settings = fileText("M.INI");
    for (const char* key :
         {"MIRROR_DATA0=11\n", "MIRROR_DATA1=33\n", "MIRROR_DATA2=0\n", "VIEW_X100=1.000000\n"})
        EXPECT_NE(settings.find(key), std::string::npos) << key;
    EXPECT_NE(fileText("M.MAP").find("\nwhole 2 " + (directory_.path() / "WOOD.BMP").string() +
                                     " 0 0 0\n"),
              std::string::npos)
        << fileText("M.MAP");

    // Opened in an empty model: the scene as it was saved, the figures in slots 0 and 1.
    model.scene.viewPoint.eye = {-5.0, -5.0, -5.0};  // turning the view is no change
    command(Command::NewModel);
    EXPECT_EQ(questionsAsked(), 0u);
    loadFrom("M.PAT");
    command(Command::LoadPattern);
    EXPECT_EQ(ui.notice, "2 個の図形を読み込みました · M.INI, M.MAP から描画設定");
    EXPECT_EQ(model.scene.materials[0].mirror, 11);
    EXPECT_EQ(model.scene.materials[1].mirror, 33);
    EXPECT_EQ(model.scene.viewPoint.eye.x, 1.0);
    EXPECT_EQ(model.scene.mapping[0].figure, 1);
    EXPECT_STREQ(model.scene.mapping[0].fileName, "WOOD.BMP");

    // Added to figures on screen: their materials and mappings, the scene's viewpoint kept.
    model.scene.viewPoint.eye.x = 7.0;
    loadFrom("M.PAT");
    command(Command::LoadPattern);
    EXPECT_EQ(model.scene.materials[2].mirror, 11);
    EXPECT_EQ(model.scene.materials[3].mirror, 33);
    EXPECT_EQ(model.scene.viewPoint.eye.x, 7.0);
    EXPECT_EQ(model.scene.mapping[1].figure, 3);

    // A save without mappings leaves no table of an earlier one beside it.
    for (MappingEntry& entry : model.scene.mapping)
        entry.kind = 0;
    saveAs("M");
    testWindowSystem().messageBoxAnswers.push_back(ws::IDOK);  // overwrite
    command(Command::SaveAllFigures);
    EXPECT_EQ(figuresInFile("M.PAT"), 4);
    EXPECT_FALSE(fs::exists("M.MAP"));
}

// With the setting off, nothing is written beside a model or taken from beside it.
TEST_F(UnsavedWorkTest, TheSettingKeepsTheSceneApart)
{
    command(Command::SceneWithModel);
    EXPECT_FALSE(ws::IsMenuItemChecked(commandId(Command::SceneWithModel)));
    writeProfile(0, {{0, 0, 0}, {10, 0, 0}});
    saveAs("M");
    command(Command::SaveAllFigures);
    EXPECT_TRUE(fs::exists("M.PAT"));
    EXPECT_FALSE(fs::exists("M.INI"));
    writeBytes(directory_.path() / "M.INI", {});
    std::ofstream(directory_.path() / "M.INI") << "[Kestrix]\nMIRROR_DATA0=99\n";
    loadFrom("M.PAT");
    command(Command::LoadPattern);
    EXPECT_EQ(model.scene.materials[1].mirror, 0);
    EXPECT_EQ(ui.notice, "1 個の図形を読み込みました");
}

class AutosaveTest : public UnsavedWorkTest {
protected:
    static fs::path session(int n, const char* extension)
    {
        return fs::path(autosaveDirectory()) / ("session-" + std::to_string(n) + extension);
    }
    // The program's end without closing, as a kill leaves it: the files stay, the lock goes.
    void die()
    {
        shell.autosaveLock.reset();
        restart();
    }
    static void answerNext(int answer) { testWindowSystem().messageBoxAnswers.push_back(answer); }
};

// A session killed after its autosave comes back whole on the next start: the figures in
// their slots, their materials and mappings, the selection, the viewpoint; and it is a changed
// model, so that closing asks again.
TEST_F(AutosaveTest, AKilledSessionIsOfferedAndRestoredExactly)
{
    EXPECT_FALSE(startAutosave());
    EXPECT_TRUE(boxes().empty());  // nothing left behind to offer
    model.store.singleSelect = 1;
    drawThreeLines();
    command(Command::Delete);  // the middle slot freed: slots 0 and 2 in use
    ASSERT_EQ(model.store.figureCount, 2);
    answer([](ScriptedDialog& d) {
        d.type(MATERIAL_EDIT, "77");
        d.click(ID_OK);
    });
    command(Command::MaterialSetting);
    model.scene.viewPoint.eye = {4.0, 5.0, 6.0};
    MappingEntry& map = model.scene.mapping[3];
    map.figure = model.store.currentFigure;
    map.kind = 8;
    std::strcpy(map.fileName, "WOOD.BMP");
    EXPECT_EQ(testWindowSystem().timers.count({ws::Window::Main, AUTOSAVE_TIMER_ID}), 1u);
    testWindowSystem().fireTimers();
    ASSERT_TRUE(fs::exists(session(0, ".PAT")));
    const auto before = figures();
    const Scene scene = model.scene;
    const int16_t current = model.store.currentFigure;

    die();
    EXPECT_EQ(model.store.figureCount, 0);
    answerNext(ws::IDYES);
    EXPECT_TRUE(startAutosave());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "前回の作業が保存されずに残っています。復元しますか？");
    expectSameFigures(before->store, model.store);
    for (int f = 0; f < MAX_FIGURES; ++f) {
        EXPECT_EQ(model.store.figures[f].selected, before->store.figures[f].selected) << f;
        EXPECT_EQ(model.scene.materials[f].mirror, scene.materials[f].mirror) << f;
    }
    EXPECT_EQ(model.store.currentFigure, current);
    EXPECT_EQ(model.store.singleSelect, 1);
    EXPECT_EQ(model.scene.viewPoint.eye.x, 4.0);
    EXPECT_EQ(model.scene.viewPoint.eye.z, 5.0);
    EXPECT_EQ(model.scene.viewPoint.eye.y, 6.0);
    EXPECT_EQ(model.scene.mapping[0].figure, current);
    EXPECT_STREQ(model.scene.mapping[0].fileName, "WOOD.BMP");
    EXPECT_TRUE(model.history.changedSinceSaved(model));
    // Kept again at once by this session, and asked about before it closes.
    EXPECT_TRUE(fs::exists(session(0, ".PAT")));
    answerNext(ws::IDNO);
    ws::SendMessage(ws::Window::Main, ws::WM_CLOSE, 0, 0);
    EXPECT_EQ(questionsAsked(), 1u);
    // A clean exit leaves nothing to offer.
    EXPECT_FALSE(fs::exists(session(0, ".PAT")));
    EXPECT_FALSE(fs::exists(session(0, ".INI")));
}

// Declined, the files go; a saved model needs no autosave; a running program's session is
// never offered to another.
TEST_F(AutosaveTest, DeclinedSavedAndRunningSessionsAreNotOffered)
{
    startAutosave();
    drawThreeLines();
    testWindowSystem().fireTimers();
    die();
    answerNext(ws::IDNO);
    EXPECT_FALSE(startAutosave());
    EXPECT_EQ(model.store.figureCount, 0);
    EXPECT_FALSE(fs::exists(session(0, ".PAT")));

    drawThreeLines();
    testWindowSystem().fireTimers();
    ASSERT_TRUE(fs::exists(session(0, ".PAT")));
    saveAs("M");
    command(Command::SaveAllFigures);
    testWindowSystem().fireTimers();
    EXPECT_FALSE(fs::exists(session(0, ".PAT")));  // saved: nothing to recover

    command(Command::UndoStep);  // changed again
    testWindowSystem().fireTimers();
    ASSERT_TRUE(fs::exists(session(0, ".PAT")));
    // Another program starting now: this one still runs and holds its session.
    platform::FileLock running;
    ASSERT_FALSE(running.tryLock(session(0, ".lock").string()));
    auto kept = shell.autosaveLock;
    restart();
    EXPECT_FALSE(startAutosave());
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(shell.autosaveSession, 1);
    EXPECT_TRUE(fs::exists(session(0, ".PAT")));
}

// The models last saved or opened, newest first, in the file menu and the settings file; a
// file that has gone leaves the list, and choosing one opens it in place of the model.
TEST_F(UnsavedWorkTest, RecentFilesAreListedKeptAndOpened)
{
    auto item = [](int n) {
        return testWindowSystem().menuItems[commandId(Command::RecentFile1) + n];
    };
    updateRecentMenu();
    EXPECT_TRUE(testWindowSystem().menuItems[commandId(Command::RecentNone)].shown);
    EXPECT_FALSE(item(0).shown);

    drawThreeLines();
    saveAs("A");
    command(Command::SaveAllFigures);
    saveAs("B&C");
    command(Command::SaveAllFigures);
    const std::string a = (directory_.path() / "A.PAT").string();
    const std::string b = (directory_.path() / "B&C.PAT").string();
    EXPECT_EQ(shell.recentFiles, (std::vector<std::string>{b, a}));
    EXPECT_EQ(item(0).text, "&1 " + (directory_.path() / "B&&C.PAT").string());
    EXPECT_EQ(item(1).text, "&2 " + a);
    EXPECT_FALSE(item(2).shown);
    EXPECT_FALSE(testWindowSystem().menuItems[commandId(Command::RecentNone)].shown);

    // Kept in the settings file, and read back at the next start.
    ASSERT_TRUE(writeSettings());
    const std::string settings = fileText(settingsFilePath());
    EXPECT_NE(settings.find("RECENT_FILE1=" + b + "\n"), std::string::npos) << settings;
    restart();
    readSettings();
    EXPECT_EQ(shell.recentFiles, (std::vector<std::string>{b, a}));

    // A file removed since leaves the list; the other opens in place of the model.
    fs::remove(b);
    updateRecentMenu();
    EXPECT_EQ(shell.recentFiles, (std::vector<std::string>{a}));
    writeProfile(9, {{0, 0, 0}, {1, 1, 1}});
    command(Command::RecentFile1);
    EXPECT_EQ(model.store.figureCount, 3);
    EXPECT_EQ(model.store.figures[9].kind, FIGURE_EMPTY);
    EXPECT_FALSE(model.history.changedSinceSaved(model));
}

// A model dropped on the window opens as a recent file does, after the question for a changed
// one; a picture loads into the perspective view; anything else is refused with a beep.
TEST_F(UnsavedWorkTest, DroppedFilesOpen)
{
    drawThreeLines();
    saveAs("M");
    command(Command::SaveAllFigures);
    command(Command::NewModel);
    writeProfile(0, {{0, 0, 0}, {1, 1, 1}});
    command(Command::SelectAll);  // a command after the change: the history has it
    testWindowSystem().droppedFiles = {(directory_.path() / "notes.txt").string(),
                                       (directory_.path() / "M.PAT").string()};
    testWindowSystem().messageBoxAnswers.push_back(ws::IDCANCEL);
    ws::SendMessage(ws::Window::Main, ws::WM_DROPFILES, 0, 0);
    EXPECT_EQ(questionsAsked(), 1u);
    EXPECT_EQ(model.store.figureCount, 1);  // cancelled: the model stays
    testWindowSystem().messageBoxAnswers.push_back(ws::IDNO);
    ws::SendMessage(ws::Window::Main, ws::WM_DROPFILES, 0, 0);
    EXPECT_EQ(model.store.figureCount, 3);
    EXPECT_EQ(model.store.figures[0].entry(0), (ModelPoint{0, 0, 0}));

    const int beeps = testWindowSystem().beeps;
    testWindowSystem().droppedFiles = {(directory_.path() / "notes.txt").string()};
    ws::SendMessage(ws::Window::Main, ws::WM_DROPFILES, 0, 0);
    EXPECT_EQ(testWindowSystem().beeps, beeps + 1);
    EXPECT_EQ(model.store.figureCount, 3);
}

// With the setting on, the file commands ask with the desktop's dialog: its path is the file,
// and cancel writes nothing.
TEST_F(UnsavedWorkTest, TheDesktopsFileDialogChoosesTheFile)
{
    drawThreeLines();
    command(Command::DesktopFileDialog);
    EXPECT_TRUE(ws::IsMenuItemChecked(commandId(Command::DesktopFileDialog)));
    testWindowSystem().desktopFileDialog = true;
    const std::string chosen = (directory_.path() / "sub dir" / "Chosen.pat").string();
    fs::create_directories(directory_.path() / "sub dir");
    testWindowSystem().desktopChoices.push_back(std::nullopt);
    command(Command::SaveAllFigures);
    EXPECT_TRUE(testWindowSystem().dialogsRun.empty());
    testWindowSystem().desktopChoices.push_back(chosen);
    command(Command::SaveAllFigures);
    ASSERT_EQ(testWindowSystem().desktopDialogs.size(), 2u);
    EXPECT_TRUE(testWindowSystem().desktopDialogs[0].save);
    EXPECT_EQ(testWindowSystem().desktopDialogs[0].filter, "*.PAT");
    EXPECT_EQ(figuresInFile(directory_.path() / "sub dir" / "Chosen.PAT"), 3);
    EXPECT_TRUE(testWindowSystem().dialogsRun.empty());  // the program's own never opened
}

}  // namespace
}  // namespace kestrix::testing
