/*
 * Drives the save and load file dialogs through scripted user actions and checks what they leave
 * behind. Each test prepares files on disk and the shared dialogs.fileSelection, queues a script
 * with the fake window system and opens the dialog. The script types, clicks and reads controls
 * while the dialog is up. Afterwards the test compares the dialog's result, the stored selection,
 * and the beeps and message boxes the fake recorded. Both the selection and the fake are global,
 * so they have to be put back before each test.
 */
#include "dialogs/filedialogs.h"

#include "../testdirectory.h"
#include "dialogs/dialogsstate.h"
#include "model/patternfile.h"
#include "platform/testing/testwindowsystem.h"
#include "resources/controlids.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kestrix {
namespace {

namespace fs = std::filesystem;
using ws::testing::ScriptedDialog;
using ws::testing::testWindowSystem;
using Lines = std::vector<std::string>;

// GoogleTest builds a new fixture for each test, so dir_ exists before SetUp fills it.
class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Drops scripts, queued answers and counts from an earlier test; the exact beep and box
        // counts below depend on starting from zero.
        testWindowSystem().reset();
        // Also undoes settings such as the "*.BMP" filter, which would otherwise carry over into
        // the next test.
        dialogs.fileSelection = FileSelection{};
        fs::create_directories(dir_ / "sub");
        fs::create_directories(dir_ / ".hidden");
        // The mix covers both letter cases of the extension, a file the filter must reject, a dot
        // file that matches the filter but must stay hidden, and a file one level down.
        for (const char* name : {"b.PAT", "a.pat", "notes.txt", ".secret.PAT", "sub/inner.PAT"}) {
            std::ofstream(dir_ / name) << "x";
        }
        dialogs.fileSelection.currentDirectory = dir_.string();
    }

    std::string dir() const { return dir_.string(); }

    // Runs a dialog with one script and returns its result.
    template <typename Proc>
    static int run(const char* resource, Proc& proc, ws::testing::DialogScript script)
    {
        // The script has to be queued before the dialog opens, one for each DialogBox call.
        testWindowSystem().dialogScripts.push_back(std::move(script));
        return ws::DialogBox(resource, proc);
    }

    const testing::TestDirectory dir_{"dialog"};
};

TEST_F(FileDialogTest, SaveWithATypedName)
{
    // The earlier name must not show up: the edit opens with the filter instead.
    dialogs.fileSelection.fileName = "OLD.PAT";
    DLGBOXPROC_DSAVE proc("座標ﾃﾞ-ﾀｾ-ﾌﾞ");
    const int result = run("F_DSAVE", proc, [&](ScriptedDialog& d) {
        EXPECT_EQ(d.caption(), "座標ﾃﾞ-ﾀｾ-ﾌﾞ");
        EXPECT_EQ(d.text(FILE_NAME_EDIT), "*.PAT");
        EXPECT_EQ(d.text(FILE_DIRECTORY), dir());
        // Matching files, then the parent and the subdirectories; nothing hidden.
        EXPECT_EQ(d.lines(FILE_LIST), (Lines{"a.pat", "b.PAT", "[..]", "[sub]"}));
        d.click(ID_OK);  // the edit still shows the filter: nothing happens
        EXPECT_FALSE(d.ended());
        d.type(FILE_NAME_EDIT, "model.txt");
        d.click(ID_OK);
    });
    EXPECT_EQ(result, 1);
    // The stored directory ends in a slash, unlike the text shown in FILE_DIRECTORY.
    EXPECT_EQ(dialogs.fileSelection.fileDirectory, dir() + "/");
    EXPECT_EQ(dialogs.fileSelection.fileName, "model.txt");
    // The stored name stays as typed, while the path built from it swaps the extension: model.txt
    // gives model.PAT.
    EXPECT_EQ(selectedFilePath(".PAT"), dir() + "/model.PAT");
    // lastFilePath keeps the typed extension but is upper-cased as a whole, directory included.
    std::string upper = dir() + "/MODEL.TXT";
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(dialogs.fileSelection.lastFilePath, upper);
    EXPECT_TRUE(testWindowSystem().messageBoxes.empty());
    EXPECT_EQ(testWindowSystem().beeps, 0);
}

// In a directory without pattern files the list's first line, selected when the list is
// filled, is a directory: a name typed afterwards is what OK saves under.
TEST_F(FileDialogTest, SaveUnderATypedNameWhereTheFirstLineIsADirectory)
{
    dialogs.fileSelection.currentDirectory = (dir_ / "sub").string();
    // With its one file gone, "sub" lists nothing but the parent entry.
    fs::remove(dir_ / "sub" / "inner.PAT");
    DLGBOXPROC_DSAVE proc("座標ﾃﾞ-ﾀｾ-ﾌﾞ");
    const int result = run("F_DSAVE", proc, [&](ScriptedDialog& d) {
        ASSERT_EQ(d.lines(FILE_LIST), (Lines{"[..]"}));
        d.type(FILE_NAME_EDIT, "fresh");
        d.click(ID_OK);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(selectedFilePath(".PAT"), (dir_ / "sub").string() + "/fresh.PAT");
}

TEST_F(FileDialogTest, FocusResetsTheNameAndEmptyOrStarNamesDoNothing)
{
    DLGBOXPROC_DSAVE proc("c");
    const int result = run("F_DSAVE", proc, [](ScriptedDialog& d) {
        d.type(FILE_NAME_EDIT, "abc");
        d.focus(FILE_NAME_EDIT);  // the edit gains the focus again
        EXPECT_EQ(d.text(FILE_NAME_EDIT), "*.PAT");
        // The focus has put the filter back, so this OK meets "*.PAT" and not "abc".
        d.click(ID_OK);
        d.type(FILE_NAME_EDIT, "");
        d.click(ID_OK);
        EXPECT_FALSE(d.ended());
        d.click(ID_CANCEL);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(testWindowSystem().unfinishedDialogs, 0);
}

TEST_F(FileDialogTest, RefusedNameBeepsAndKeepsTheDialogOpen)
{
    DLGBOXPROC_DSAVE proc("c");
    run("F_DSAVE", proc, [](ScriptedDialog& d) {
        // A reserved DOS device name, a base name of eleven characters where 8.3 names allow
        // eight, and a name containing a colon.
        for (const char* name : {"CON", "toolongname.PAT", "a:b"}) {
            d.type(FILE_NAME_EDIT, name);
            d.click(ID_OK);
            EXPECT_FALSE(d.ended()) << name;
        }
    });
    EXPECT_EQ(testWindowSystem().beeps, 3);
    // The script runs out with the dialog still open, which the fake counts as unfinished.
    EXPECT_EQ(testWindowSystem().unfinishedDialogs, 1);
}

TEST_F(FileDialogTest, OverwriteQuestionCancelKeepsTheDialogOpen)
{
    // "b" itself does not exist, but b.PAT, the file a save writes, does.
    DLGBOXPROC_DSAVE proc("c");
    // Answers are used in order: the first OK click is cancelled, the second confirmed.
    testWindowSystem().messageBoxAnswers = {ws::IDCANCEL, ws::IDOK};
    const int result = run("F_DSAVE", proc, [](ScriptedDialog& d) {
        d.type(FILE_NAME_EDIT, "b");
        d.click(ID_OK);
        EXPECT_FALSE(d.ended());
        // The name is still in the edit after the cancel, so a second click asks again without
        // retyping.
        d.click(ID_OK);
    });
    EXPECT_EQ(result, 1);
    const auto& boxes = testWindowSystem().messageBoxes;
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "上書きしてもよろしいでしょうか1");
    EXPECT_EQ(boxes[0].caption, "MESSAGE");
    EXPECT_EQ(boxes[0].style, ws::MB_OKCANCEL);
    EXPECT_EQ(testWindowSystem().beeps, 2);  // one before each question

    // A new name asks nothing.
    testWindowSystem().reset();
    // The same proc object opens a second dialog, so nothing from the first run may linger in it.
    run("F_DSAVE", proc, [](ScriptedDialog& d) {
        d.type(FILE_NAME_EDIT, "fresh");
        d.click(ID_OK);
        EXPECT_TRUE(d.ended());
    });
    EXPECT_TRUE(testWindowSystem().messageBoxes.empty());
}

TEST_F(FileDialogTest, SaveEntersASubdirectoryAndPicksAFileThere)
{
    DLGBOXPROC_DSAVE proc("c");
    const int result = run("F_DSAVE", proc, [&](ScriptedDialog& d) {
        // Counting from zero, the lines are a.pat, b.PAT, [..] and [sub].
        d.selectLine(FILE_LIST, 3);  // "[sub]"
        // Selecting a directory leaves the filter in the edit, and OK then enters that directory
        // instead of saving.
        EXPECT_EQ(d.text(FILE_NAME_EDIT), "*.PAT");
        d.click(ID_OK);
        EXPECT_FALSE(d.ended());
        EXPECT_EQ(d.text(FILE_DIRECTORY), dir() + "/sub");
        EXPECT_EQ(d.lines(FILE_LIST), (Lines{"inner.PAT", "[..]"}));
        d.selectLine(FILE_LIST, 0);
        EXPECT_EQ(d.text(FILE_NAME_EDIT), "inner.PAT");
        EXPECT_EQ(testWindowSystem().beeps, 1);  // picking a file beeps
        d.click(ID_OK);                          // it exists: the question, answered OK
    });
    EXPECT_EQ(result, 1);
    // No answer was queued here, so the fake's default reply lets the save go through.
    EXPECT_EQ(testWindowSystem().messageBoxes.size(), 1u);
    EXPECT_EQ(dialogs.fileSelection.fileDirectory, dir() + "/sub/");
    EXPECT_EQ(dialogs.fileSelection.fileName, "inner.PAT");
    EXPECT_EQ(dialogs.fileSelection.currentDirectory,
              dir() + "/sub");  // the next dialog opens here
}

TEST_F(FileDialogTest, LoadByDoubleClickAfterGoingUpAndDown)
{
    dialogs.fileSelection.currentDirectory = (dir_ / "sub").string();
    DLGBOXPROC_DLOAD proc("座標ﾃﾞ-ﾀﾛ-ﾄﾞ");
    const int result = run("F_DLOAD", proc, [&](ScriptedDialog& d) {
        EXPECT_EQ(d.lines(FILE_LIST), (Lines{"inner.PAT", "[..]"}));
        d.doubleClickLine(FILE_LIST, 1);
        EXPECT_EQ(d.text(FILE_DIRECTORY), dir());
        d.click(ID_OK);  // no line is selected after the change: nothing happens
        EXPECT_FALSE(d.ended());
        d.doubleClickLine(FILE_LIST, 1);  // "b.PAT"
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(dialogs.fileSelection.fileDirectory, dir() + "/");
    EXPECT_EQ(dialogs.fileSelection.fileName, "b.PAT");
    // The name already has the extension, so it is not added twice.
    EXPECT_EQ(selectedFilePath(".PAT"), dir() + "/b.PAT");
}

TEST_F(FileDialogTest, LoadCancelEndsWithZeroAndAVanishedDirectoryFallsBack)
{
    // "gone" is never created; the dialog must open in the process's working directory instead.
    dialogs.fileSelection.currentDirectory = (dir_ / "gone").string();
    DLGBOXPROC_DLOAD proc("c");
    const int result = run("F_DLOAD", proc, [](ScriptedDialog& d) {
        // Rules out the comparison below passing because both strings are empty.
        EXPECT_FALSE(d.text(FILE_DIRECTORY).empty());
        EXPECT_EQ(d.text(FILE_DIRECTORY), fs::current_path().string());
        d.click(ID_CANCEL);
    });
    EXPECT_EQ(result, 0);
}

TEST_F(FileDialogTest, BitmapFilterListsBitmapFiles)
{
    std::ofstream(dir_ / "pic.bmp") << "x";
    // The filter is read from the shared selection, so it must be set before the dialog opens; it
    // matches pic.bmp despite the different case.
    dialogs.fileSelection.fileFilter = "*.BMP";
    DLGBOXPROC_DLOAD proc("画像ﾃﾞ-ﾀﾛ-ﾄﾞ");
    run("F_DLOAD", proc, [](ScriptedDialog& d) {
        EXPECT_EQ(d.lines(FILE_LIST), (Lines{"pic.bmp", "[..]", "[sub]"}));
        d.click(ID_OK);  // the first line is selected on opening
    });
    EXPECT_EQ(dialogs.fileSelection.fileName, "pic.bmp");
}

}  // namespace
}  // namespace kestrix
