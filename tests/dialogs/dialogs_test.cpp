/*
 * Drives the dialog procedures through a scripted dialog instead of real windows, and checks the
 * controls, the dialog's result and the data behind it. A test first fills the data and the global
 * model, then builds a procedure over that data, and only then opens the dialog, because the
 * opening message already reads both. Scrolls, clicks and typed text then go in as a user would
 * give them, and the procedure writes into the objects the test handed it. The window system, the
 * model and the dialogs' page and file state are shared by the whole program, so the fixture
 * resets them before each test. A dialog ends with 1 for OK, 0 for cancel, or a pick code when the
 * user must first point at a position in a view.
 */
#include "dialogs/dialogs.h"
#include "dialogs/dialogsstate.h"
#include "dialogs/filedialogs.h"

#include "../testbitmaps.h"
#include "../testdirectory.h"
#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/modes.h"
#include "model/patternfile.h"
#include "model/scene.h"
#include "platform/testing/testwindowsystem.h"
#include "raytrace/bmp.h"
#include "resources/controlids.h"
#include "resources/texts.h"
#include "shell/programstate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace kestrix {
namespace {

using ws::testing::ScriptedDialog;
using ws::testing::testWindowSystem;

class DialogTest : public ::testing::Test {
protected:
    // Tests share one process and its globals, so pages, message boxes, beeps or figures left by
    // an earlier test would otherwise show up in the counts and texts checked here.
    void SetUp() override
    {
        testWindowSystem().reset();
        resetProgramState();
    }

    // Opens the dialog of `proc` as the window system would.
    static std::unique_ptr<ScriptedDialog> open(const char* resource, ws::DialogProc& proc)
    {
        // The dialog keeps working on the caller's procedure after this returns, so the procedure
        // must outlive it. The tests declare the procedure first, which makes the dialog go first
        // at the end of the scope.
        auto dialog = std::make_unique<ScriptedDialog>(resource, proc);
        dialog->send(ws::WM_INITDIALOG, 0, 0);
        return dialog;
    }

    // Makes a slot count as used by giving it a kind, without entering points. Call it once for a
    // slot, since the count goes up on each call. The slot is counted from 0, while the dialogs
    // show it from 1.
    static void use(int slot)
    {
        model.store.figures[slot].kind = FIGURE_PROFILE;
        ++model.store.figureCount;
    }
};

// A leading blank and one sign are accepted, and reading stops at the first character that is no
// digit, so " 7x1" gives 7. Text without a leading number gives 0 and is not reported as an error,
// which means a caller cannot tell "abc" from "0".
TEST(DialogNumber, ConvertsLikeTheProgram)
{
    EXPECT_EQ(convertDialogNumber("12"), 12);
    EXPECT_EQ(convertDialogNumber("-5"), -5);
    EXPECT_EQ(convertDialogNumber("+3"), 3);
    EXPECT_EQ(convertDialogNumber(" 7x1"), 7);
    EXPECT_EQ(convertDialogNumber("abc"), 0);
    EXPECT_EQ(convertDialogNumber(""), 0);
    EXPECT_EQ(convertDialogNumber("-"), 0);
    // Never wrapped into another 16-bit value.
    EXPECT_EQ(convertDialogNumber("999999"), 32767);
    // The negative side stops at its own limit, one further from zero than the positive one.
    EXPECT_EQ(convertDialogNumber("-999999"), -32768);
}

// One scroll action on a one-value dialog: the range and value it starts with, the message sent,
// and the value that must come out. The thumb matters for the two thumb codes and is 0 in the
// other cases.
struct ScrollCase {
    const char* name;
    bool screen;  // SC_DATA instead of DATA_IN1
    int16_t minimum;
    int16_t maximum;
    int16_t value;
    uint16_t code;
    int thumb;
    int expected;
};

// The test library finds this by the type of its argument, so it must stay in the namespace of
// ScrollCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ScrollCase& c, std::ostream* os)
{
    *os << (c.screen ? "SC_DATA " : "DATA_IN1 ") << c.minimum << " ... " << c.maximum << " at "
        << c.value << ", scroll code " << c.code << " thumb " << c.thumb << ": " << c.expected;
}

class NumericScroll : public DialogTest, public ::testing::WithParamInterface<ScrollCase> {};

// The value lives in three places, the caller's parameters, the edit and the thumb, and one scroll
// must leave all three equal.
TEST_P(NumericScroll, GivesTheClampedValueInEditAndThumb)
{
    const ScrollCase& c = GetParam();
    DialogParams params;
    params.value1 = c.value;
    params.min1 = c.minimum;
    params.max1 = c.maximum;
    DLGBOXPROC one(params);
    // Both procedures are built over the same parameters, but just the one that belongs to the
    // case's resource is opened and gets messages.
    DLGBOXPROC_SC screen(params);
    auto dialog = c.screen ? open("SC_DATA", screen) : open("DATA_IN1", one);
    dialog->scroll(SCROLL_1, c.code, c.thumb);
    EXPECT_EQ(params.value1, c.expected);
    EXPECT_EQ(dialog->text(EDIT_1), std::to_string(c.expected));
    EXPECT_EQ(dialog->scrollPos(SCROLL_1), c.expected);
}

// A page is 3 in the small dialog and 200 in the screen one. From 300 a page up gives 100, which
// is raised to the minimum 230, and a page down gives 500. In the small dialog a page up from 2
// gives -1, which as an unsigned word is 65535 and so above the maximum 10. The name of a case
// becomes part of the test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, NumericScroll,
    ::testing::Values(
        ScrollCase{"LineDownAtMaximumStays", false, 2, 10, 10, ws::SB_LINEDOWN, 0, 10},
        ScrollCase{"PageUpStepsThree", false, 2, 10, 10, ws::SB_PAGEUP, 0, 7},
        ScrollCase{"LineUpAtMinimumStays", false, 2, 10, 2, ws::SB_LINEUP, 0, 2},
        // The clamp compares unsigned words: a step below zero lands on the maximum.
        ScrollCase{"PageUpBelowZeroWrapsToMaximum", false, 2, 10, 2, ws::SB_PAGEUP, 0, 10},
        ScrollCase{"Top", false, 1, 50, 20, ws::SB_TOP, 0, 1},
        ScrollCase{"Bottom", false, 1, 50, 20, ws::SB_BOTTOM, 0, 50},
        ScrollCase{"Thumb", false, 3, 32, 6, ws::SB_THUMBTRACK, 17, 17},
        ScrollCase{"ThumbPastMaximum", false, 3, 32, 6, ws::SB_THUMBPOSITION, 40, 32},
        ScrollCase{"EndScrollKeeps", false, 3, 32, 6, ws::SB_ENDSCROLL, 0, 6},
        ScrollCase{"ScreenPageUpStopsAtMinimum", true, 230, 30000, 300, ws::SB_PAGEUP, 0, 230},
        ScrollCase{"ScreenPageDown", true, 230, 30000, 300, ws::SB_PAGEDOWN, 0, 500}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(DialogTest, OneValueDialogShowsItsInputAndReturnsTheTypedText)
{
    DialogParams params;
    params.caption = "caption";
    params.value1 = 10;
    params.min1 = 2;
    params.max1 = 10;
    DLGBOXPROC proc(params);
    auto dialog = open("DATA_IN1", proc);
    EXPECT_EQ(dialog->caption(), "caption");
    EXPECT_EQ(dialog->focusedItem(), EDIT_1);
    EXPECT_EQ(dialog->text(EDIT_1), "10");
    EXPECT_EQ(dialog->scrollRange(SCROLL_1), (std::pair<int, int>{2, 10}));

    // Typing reaches the caller's parameters and the thumb at once, before OK is pressed.
    dialog->type(EDIT_1, "7");
    EXPECT_EQ(params.value1, 7);
    EXPECT_EQ(dialog->scrollPos(SCROLL_1), 7);

    // Three characters are read, and OK does not clamp.
    dialog->type(EDIT_1, "1000");
    dialog->click(ID_OK);
    EXPECT_TRUE(dialog->ended());
    EXPECT_EQ(dialog->result(), 1);
    EXPECT_EQ(params.value1, 100);
}

// Same procedure family as the one-value dialog, but with room for five characters. 12345 lies
// inside the range of 230 to 30000, so the lost sixth character comes from the length limit and
// not from a clamp.
TEST_F(DialogTest, ScreenDialogReadsFiveCharacters)
{
    DialogParams params;
    params.value1 = 230;
    params.min1 = 230;
    params.max1 = 30000;
    DLGBOXPROC_SC proc(params);
    auto dialog = open("SC_DATA", proc);
    dialog->type(EDIT_1, "123456");
    dialog->click(ID_OK);
    EXPECT_EQ(params.value1, 12345);
}

TEST_F(DialogTest, CancelEndsWithZero)
{
    DialogParams params;
    DLGBOXPROC proc(params);
    auto dialog = open("DATA_IN1", proc);
    dialog->click(ID_CANCEL);
    // The end is checked apart from the result, since a result of 0 by itself would not show that
    // the dialog has closed.
    EXPECT_TRUE(dialog->ended());
    EXPECT_EQ(dialog->result(), 0);
}

// The page depends on each row's own range: (360 - 10) / 10 is 35, so 180 becomes 215, and (32 -
// 2) / 10 is 3 for the first row.
TEST_F(DialogTest, TwoValueDialogPagesByATenthOfItsRange)
{
    DialogParams params;
    params.caption = "revolve";
    params.label1 = "a";
    params.label2 = "b";
    params.value1 = 6;
    params.min1 = 2;
    params.max1 = 32;
    params.value2 = 180;
    params.min2 = 10;
    params.max2 = 360;
    DLGBOXPROC2 proc(params);
    auto dialog = open("DATA_IN2", proc);
    EXPECT_EQ(dialog->text(LABEL_1), "a");
    EXPECT_EQ(dialog->text(LABEL_2), "b");
    EXPECT_EQ(dialog->scrollRange(SCROLL_2), (std::pair<int, int>{10, 360}));

    dialog->scroll(SCROLL_2, ws::SB_PAGEDOWN);
    EXPECT_EQ(params.value2, 215);
    EXPECT_EQ(dialog->text(EDIT_2), "215");
    EXPECT_EQ(dialog->scrollPos(SCROLL_2), 215);
    dialog->scroll(SCROLL_1, ws::SB_PAGEUP);  // page 3: 6 - 3
    EXPECT_EQ(params.value1, 3);
    // 3 - 3 gives 0, which is below the minimum of 2 and is raised to it.
    dialog->scroll(SCROLL_1, ws::SB_PAGEUP);  // signed clamp
    EXPECT_EQ(params.value1, 2);
    EXPECT_EQ(dialog->text(EDIT_1), "2");

    // Typed values skip the range that scrolling keeps: 40 is above the maximum 32 and 9 below the
    // minimum 10, and both come back to the caller. Code that takes these values after OK cannot
    // rely on the range.
    dialog->type(EDIT_1, "40");
    EXPECT_EQ(dialog->scrollPos(SCROLL_1), 40);
    dialog->type(EDIT_2, "9");
    dialog->click(ID_OK);
    EXPECT_EQ(dialog->result(), 1);
    EXPECT_EQ(params.value1, 40);  // not clamped
    EXPECT_EQ(params.value2, 9);
}

// The points counted beside a surface's number leave out its row and end marks.
TEST_F(DialogTest, SelectionShowsASurfacesPointsWithoutItsMarks)
{
    // Entries 0 to 7 are eight, of which 3 and 7 are marks, so the button must show 6 points. Slot
    // 4 appears as number 005.
    Figure& f = model.store.figures[4];
    for (int i : {0, 1, 2, 4, 5, 6})
        f.setEntry(i, {static_cast<int16_t>(i), 0, 0});
    f.setMarker(3, ROW_MARK);
    f.setMarker(7, END_MARK);
    f.lastIndex = 7;
    f.kind = FIGURE_SURFACE;
    model.store.figureCount = 1;
    model.PickMode = PICK_SELECT_EDIT;
    SelectionWork work;
    DLGBOXPROC_PLAN proc(work, "図形選択");
    auto dialog = open("P_SELECT", proc);
    EXPECT_EQ(dialog->text(FIRST_FIGURE_BUTTON + 4), "005: 面 6");
}

TEST_F(DialogTest, SelectionForCreationOffersOnlyFreeSlotsInSingleMode)
{
    // Creation needs an empty slot, so the buttons are enabled the other way round from editing: 0
    // and 2 are used and greyed, 1 is free. Opening the dialog also switches the model from
    // multiple to single selection, as one new figure goes into one slot.
    use(0);
    use(2);
    model.store.singleSelect = 0;
    model.PickMode = PICK_SELECT_CREATE;
    SelectionWork work;
    work.workingFigure = 0;
    DLGBOXPROC_PLAN proc(work, "図形選択");
    auto dialog = open("P_SELECT", proc);
    EXPECT_EQ(model.store.singleSelect, 1);
    EXPECT_FALSE(dialog->enabled(RADIO_MULTIPLE));
    EXPECT_TRUE(dialog->checked(RADIO_SINGLE));
    // A figure in use shows its kind and its points beside its number.
    EXPECT_EQ(dialog->text(FIRST_FIGURE_BUTTON), "001: 線 1");
    EXPECT_EQ(dialog->text(FIRST_FIGURE_BUTTON + 1), "002:");
    EXPECT_EQ(dialog->text(FIRST_FIGURE_BUTTON + 9), "010:");
    EXPECT_FALSE(dialog->enabled(FIRST_FIGURE_BUTTON));
    EXPECT_TRUE(dialog->enabled(FIRST_FIGURE_BUTTON + 1));
    EXPECT_FALSE(dialog->enabled(FIRST_FIGURE_BUTTON + 2));

    // In single mode a click moves the choice, so the mark leaves the first button when the fourth
    // takes it.
    dialog->click(FIRST_FIGURE_BUTTON + 3);
    EXPECT_EQ(work.workingFigure, 3);
    EXPECT_TRUE(dialog->checked(FIRST_FIGURE_BUTTON + 3));
    EXPECT_FALSE(dialog->checked(FIRST_FIGURE_BUTTON));
    dialog->click(FIRST_FIGURE_BUTTON + 2);  // a used slot cannot be chosen
    EXPECT_EQ(work.workingFigure, 3);
    dialog->click(RADIO_MULTIPLE);  // nor the disabled multiple mode
    EXPECT_EQ(model.store.singleSelect, 1);
}

TEST_F(DialogTest, MultipleSelectionTogglesUsedFiguresAndPagesByTen)
{
    // Slot 1 is on the first page of ten and slot 12 on the second, so the test can show that
    // marks belong to figures and not to buttons.
    use(1);
    use(12);
    model.store.singleSelect = 0;
    model.PickMode = PICK_SELECT_EDIT;
    SelectionWork work;
    work.workingSelected[12] = 1;
    DLGBOXPROC_PLAN proc(work, "図形選択");
    auto dialog = open("P_SELECT", proc);
    EXPECT_TRUE(dialog->checked(RADIO_MULTIPLE));
    EXPECT_TRUE(dialog->enabled(FIRST_FIGURE_BUTTON + 1));
    EXPECT_FALSE(dialog->enabled(FIRST_FIGURE_BUTTON));
    dialog->click(FIRST_FIGURE_BUTTON + 1);
    EXPECT_EQ(work.workingSelected[1], 1);
    EXPECT_TRUE(dialog->checked(FIRST_FIGURE_BUTTON + 1));

    // After the page down the first button stands for slot 10, and slot 12 sits on button 2. A
    // click there must clear the flag of slot 12, not that of slot 2.
    dialog->scroll(SELECT_PAGE_SCROLL, ws::SB_PAGEDOWN, 0, true);
    EXPECT_EQ(dialogs.selectPages.multiPageStart, 10);
    EXPECT_EQ(dialog->scrollPos(SELECT_PAGE_SCROLL), 10);
    EXPECT_EQ(dialog->text(FIRST_FIGURE_BUTTON), "011:");
    EXPECT_TRUE(dialog->checked(FIRST_FIGURE_BUTTON + 2));  // figure 12
    dialog->click(FIRST_FIGURE_BUTTON + 2);
    EXPECT_EQ(work.workingSelected[12], 0);
    // The last page starts at slot 90, so its tenth button shows number 100.
    dialog->scroll(SELECT_PAGE_SCROLL, ws::SB_BOTTOM, 0, true);
    EXPECT_EQ(dialog->text(FIRST_FIGURE_BUTTON + 9), "100:");

    // Single mode has its own page start, and marks the chosen figure.
    work.workingFigure = 1;
    // The mode is written to the model at once, without waiting for OK or the show button. The
    // page goes back to 0 because the multiple mode's page start of 90 is kept separately.
    dialog->click(RADIO_SINGLE);
    EXPECT_EQ(model.store.singleSelect, 1);
    EXPECT_EQ(dialog->scrollPos(SELECT_PAGE_SCROLL), 0);
    EXPECT_TRUE(dialog->checked(FIRST_FIGURE_BUTTON + 1));
    EXPECT_FALSE(dialog->checked(FIRST_FIGURE_BUTTON + 2));

    // Leaving by cancel drops the working flags: slot 1 was marked in the working copy, yet the
    // figure itself stays unselected.
    dialog->click(ID_CANCEL);
    EXPECT_EQ(dialog->result(), 0);
    EXPECT_EQ(model.store.figures[1].selected, 0);  // only the working flags changed
}

// The show button applies the selection while the dialog stays open, so the user can see it in the
// views before deciding. The click on the figure sets its working flag, and the show button
// carries that flag and the working figure over to the model.
TEST_F(DialogTest, ShowCopiesTheWorkingSelectionAndRepaintsTheViews)
{
    use(4);
    model.PickMode = PICK_SELECT_EDIT;
    model.store.singleSelect = 0;
    SelectionWork work;
    work.workingFigure = 4;
    DLGBOXPROC_PLAN proc(work, "図形選択");
    auto dialog = open("P_SELECT", proc);
    dialog->click(FIRST_FIGURE_BUTTON + 4);
    dialog->click(SHOW_BUTTON);
    EXPECT_FALSE(dialog->ended());
    EXPECT_EQ(model.store.figures[4].selected, 1);
    EXPECT_EQ(model.store.currentFigure, 4);
    for (ws::Window view :
         {ws::Window::Top, ws::Window::Front, ws::Window::Side, ws::Window::Perspective})
        EXPECT_TRUE(testWindowSystem().window(view).invalid);
    dialog->click(ID_OK);
    EXPECT_EQ(dialog->result(), 1);
}

// Each row's edit and scroll bar are found by adding the row number to the first control's number,
// so the controls of a row must keep the same offset. Row 0 is the mirror value and row 5 the
// highlight.
TEST_F(DialogTest, MaterialRowsScrollAloneAndOkReadsTheEdits)
{
    Material material;
    DLGBOXPROC_DATA proc(material);
    auto dialog = open("DATA2", proc);
    EXPECT_EQ(dialog->text(MATERIAL_EDIT + 2), "100");  // REFRACT
    EXPECT_EQ(dialog->scrollRange(MATERIAL_SCROLL), (std::pair<int, int>{0, 255}));

    // A page is 10 here, and the neighbouring row must stay at 0. Row 3 already stands at 255, the
    // top of the range, so the same step leaves it there.
    dialog->scroll(MATERIAL_SCROLL, ws::SB_PAGEDOWN);
    EXPECT_EQ(dialog->text(MATERIAL_EDIT), "10");
    EXPECT_EQ(dialog->text(MATERIAL_EDIT + 1), "0");
    dialog->scroll(MATERIAL_SCROLL + 3, ws::SB_PAGEDOWN);  // DIFFUSE 255 stays
    EXPECT_EQ(dialog->text(MATERIAL_EDIT + 3), "255");

    // The check box toggles the caller's material directly on each click.
    dialog->click(SMOOTHLY_CHECK);
    EXPECT_EQ(material.smoothly, 1);
    EXPECT_TRUE(dialog->checked(SMOOTHLY_CHECK));
    dialog->click(SMOOTHLY_CHECK);
    EXPECT_EQ(material.smoothly, 0);

    dialog->type(MATERIAL_EDIT + 5, "300");
    dialog->click(ID_OK);
    EXPECT_EQ(dialog->result(), 1);
    EXPECT_EQ(material.mirror, 10);
    EXPECT_EQ(material.hilight, 300);  // not clamped
    EXPECT_EQ(material.colorR, 125);   // the colour is not this dialog's
}

// Against the colour 125, 125, 125 entry 7 differs by 5, 5 and 0, entry 9 by 75, 125 and 125, and
// the black entries by 125 in each part, so the swatch must use entry 7.
TEST_F(DialogTest, ColourScrollRedrawsTheSwatchInTheNearestEntry)
{
    int16_t colour[3] = {125, 125, 125};
    uint8_t red[256] = {}, green[256] = {}, blue[256] = {};
    red[7] = 130;
    green[7] = 120;
    blue[7] = 125;
    red[9] = 200;
    DLGBOXPROC_COLOR proc(colour, red, green, blue);
    auto dialog = open("COLOR", proc);
    EXPECT_EQ(proc.swatchIndex(), 7);
    // At red 210 entry 7 is still the nearest, so the index would not show whether the swatch was
    // redrawn. The count of repaints does.
    const int repaints = dialog->repaints;
    dialog->scroll(COLOR_SCROLL, ws::SB_THUMBTRACK, 210);
    EXPECT_EQ(colour[0], 210);
    EXPECT_EQ(dialog->text(COLOR_EDIT), "210");
    EXPECT_GT(dialog->repaints, repaints);

    // A typed negative value also reaches the caller unclamped, so the colour's user must expect
    // values outside 0 to 255.
    dialog->type(COLOR_EDIT + 2, "-4");
    dialog->click(ID_OK);
    EXPECT_EQ(colour[2], -4);
}

// The position button of a light follows its switch: a light that is off cannot be placed.
// Switching it on updates the text, the check and the button together.
TEST_F(DialogTest, LightSwitchesAndPositionButtons)
{
    Lights lights;
    int16_t pick = 0;
    DLGBOXPROC_LIGHT proc(lights, pick);
    auto dialog = open("D_LIGHT", proc);
    EXPECT_EQ(dialog->text(LIGHT_SWITCH), "ON");
    EXPECT_TRUE(dialog->enabled(LIGHT_POSITION));
    EXPECT_EQ(dialog->text(LIGHT_SWITCH + 1), "OFF");
    EXPECT_FALSE(dialog->checked(LIGHT_SWITCH + 1));
    EXPECT_FALSE(dialog->enabled(LIGHT_POSITION + 1));

    dialog->click(LIGHT_SWITCH + 1);
    EXPECT_EQ(lights.on[1], 1);
    EXPECT_EQ(dialog->text(LIGHT_SWITCH + 1), "ON");
    EXPECT_TRUE(dialog->checked(LIGHT_SWITCH + 1));
    EXPECT_TRUE(dialog->enabled(LIGHT_POSITION + 1));

    dialog->scroll(LIGHT_SCROLL + 1, ws::SB_PAGEDOWN);
    EXPECT_EQ(lights.intensity[1], 5);
    EXPECT_EQ(dialog->text(LIGHT_EDIT + 1), "5");
    // The first light is already at 255, so a line down must not push it further.
    dialog->scroll(LIGHT_SCROLL, ws::SB_LINEDOWN);
    EXPECT_EQ(lights.intensity[0], 255);

    // The dialog ends here although the user has not finished, and hands back which light is to be
    // placed. The caller sees from the result that a position in a view is wanted; pick began at
    // 0, so the 1 was written by this click.
    dialog->click(LIGHT_POSITION + 1);
    EXPECT_EQ(dialog->result(), DIALOG_PICK);
    EXPECT_EQ(pick, 1);
}

// Gives the mapping tests a real directory with two small bitmaps, one of them in a subdirectory,
// and a table of cleared entries whose first one points at that directory. The dialog works on
// this table itself, so the tests read the outcome from it.
class MappingDialogTest : public DialogTest {
protected:
    void SetUp() override
    {
        // The base must run first: it resets the program state, and what follows sets up the file
        // selection and table on top of it.
        DialogTest::SetUp();
        std::filesystem::create_directories(directory_ / "sub");
        const uint8_t colours[256] = {};
        const std::vector<uint8_t> picture =
            writeBitmap8(2, 2, {1, 2, 3, 4}, colours, colours, colours);
        testing::writeBytes(directory_ / "A.BMP", picture);
        // A file that is no bitmap, to show that the list leaves it out.
        std::ofstream(directory_ / "notes.txt") << "x";
        testing::writeBytes(directory_ / "sub" / "C.BMP", picture);
        dialogs.fileSelection = FileSelection{};
        for (MappingEntry& e : mapping_)
            e = MappingEntry{};
        // The entry holds its path in a fixed character array, so the test directory's path must
        // fit in it with its end mark.
        std::strcpy(mapping_[0].directory, directory_.path().c_str());
    }

    const testing::TestDirectory directory_{"mapping"};
    MappingEntry mapping_[MAPPING_COUNT];
    int16_t index_ = 0;
};

// Files come first, then the directories in brackets, with the parent before the subdirectory.
// Entry 0 and figure 2 are shown as 1 and 3, and kind 4 is the part button.
TEST_F(MappingDialogTest, OpensOnTheEntryAndListsItsDirectory)
{
    use(2);
    mapping_[0].figure = 2;
    mapping_[0].kind = 4;
    std::strcpy(mapping_[0].fileName, "A.BMP");
    DLGBOXPROC_MAPPING proc(mapping_, index_);
    auto dialog = open("W_MAPPING", proc);
    EXPECT_EQ(dialog->lines(MAP_FILE_LIST), (std::vector<std::string>{"A.BMP", "[..]", "[sub]"}));
    EXPECT_EQ(dialog->text(MAP_DIRECTORY_TEXT), directory_.string());
    EXPECT_EQ(dialog->text(MAP_FILE_TEXT), "A.BMP");
    EXPECT_EQ(dialog->text(MAP_ENTRY_EDIT), "1");
    EXPECT_EQ(dialog->text(MAP_FIGURE_TEXT), "3");
    EXPECT_TRUE(dialog->enabled(MAP_FIGURE_TEXT));
    EXPECT_TRUE(dialog->checked(MAP_KIND_PART));
    EXPECT_FALSE(dialog->checked(MAP_KIND_NONE));

    dialog->scroll(MAP_FIGURE_SCROLL, ws::SB_LINEDOWN);
    EXPECT_EQ(mapping_[0].figure, 3);
    EXPECT_EQ(dialog->text(MAP_FIGURE_TEXT), "4");
    EXPECT_FALSE(dialog->enabled(MAP_FIGURE_TEXT));  // figure 3 is not in use
}

TEST_F(MappingDialogTest, ChoosesADirectoryThenAFileForTheEntry)
{
    DLGBOXPROC_MAPPING proc(mapping_, index_);
    auto dialog = open("W_MAPPING", proc);
    dialog->doubleClickLine(MAP_FILE_LIST, 2);  // [sub]
    EXPECT_EQ(dialog->lines(MAP_FILE_LIST), (std::vector<std::string>{"C.BMP", "[..]"}));
    // The two paths differ on purpose: the file selection keeps the step relative to where it
    // began, while the entry gets the full path, with no slash at its end.
    EXPECT_EQ(dialogs.fileSelection.fileDirectory, "sub/");
    EXPECT_EQ(std::string(mapping_[0].directory), (directory_ / "sub").string());

    dialog->selectLine(MAP_FILE_LIST, 0);
    dialog->click(ID_OK);  // the Enter key takes the file; the dialog stays open
    EXPECT_FALSE(dialog->ended());
    EXPECT_STREQ(mapping_[0].fileName, "C.BMP");
    EXPECT_EQ(dialog->text(MAP_FILE_TEXT), "C.BMP");
    // This button, unlike the Enter key above, closes the dialog.
    dialog->click(MAP_OK);
    EXPECT_EQ(dialog->result(), 1);
}

// A picture the mapping cannot read is refused with the reader's message and the entry keeps
// what it had; a bitmap of another kind is taken, to be converted when it is mapped.
TEST_F(MappingDialogTest, APictureThatCannotBeReadIsRefusedWithAMessage)
{
    std::ofstream(directory_ / "TEXT.BMP") << "not a picture at all, only some text to refuse";
    std::filesystem::create_directories(directory_ / "DIR.BMP");
    testing::BitmapFile rgb;
    rgb.bits = 24;
    rgb.width = 1;
    rgb.height = 1;
    // One pixel of 24 bits takes three bytes, and a bitmap row is padded to a multiple of four,
    // hence the fourth byte of 0.
    rgb.pixels = {1, 2, 3, 0};
    testing::writeBytes(directory_ / "RGB.BMP", rgb.bytes());
    std::strcpy(mapping_[0].fileName, "A.BMP");
    DLGBOXPROC_MAPPING proc(mapping_, index_);
    auto dialog = open("W_MAPPING", proc);
    const std::vector<std::string> lines = dialog->lines(MAP_FILE_LIST);
    // The lines are read once before this and stay valid because no choice here changes the
    // directory. A failed assertion inside leaves just this helper, not the test.
    const auto choose = [&](const std::string& line) {
        const auto it = std::find(lines.begin(), lines.end(), line);
        ASSERT_NE(it, lines.end()) << line;
        dialog->selectLine(MAP_FILE_LIST, static_cast<int>(it - lines.begin()));
        dialog->click(ID_OK);
    };
    choose("TEXT.BMP");
    ASSERT_EQ(testWindowSystem().messageBoxes.size(), 1u);
    EXPECT_EQ(testWindowSystem().messageBoxes[0].text, texts::kBitmapBroken);
    EXPECT_STREQ(mapping_[0].fileName, "A.BMP");
    EXPECT_EQ(dialog->text(MAP_FILE_TEXT), "A.BMP");
    choose("RGB.BMP");
    // Still the one message from the text file, so the 24-bit picture was taken without a
    // complaint.
    EXPECT_EQ(testWindowSystem().messageBoxes.size(), 1u);
    EXPECT_STREQ(mapping_[0].fileName, "RGB.BMP");
    EXPECT_FALSE(dialog->ended());
}

// The typed number counts from 1, so 150 means index 149, which is cut to 99, the last entry. The
// edit keeps the typed text for now, while the other controls already show entry 99.
TEST_F(MappingDialogTest, TypedNumberSelectsAClampedEntry)
{
    mapping_[99].figure = 7;
    mapping_[99].kind = 8;
    std::strcpy(mapping_[99].fileName, "Z.BMP");
    DLGBOXPROC_MAPPING proc(mapping_, index_);
    auto dialog = open("W_MAPPING", proc);
    dialog->type(MAP_ENTRY_EDIT, "150");
    EXPECT_EQ(proc.entry(), 99);
    EXPECT_EQ(dialog->scrollPos(MAP_ENTRY_SCROLL), 99);
    EXPECT_EQ(dialog->text(MAP_ENTRY_EDIT), "150");
    EXPECT_EQ(dialog->text(MAP_FILE_TEXT), "Z.BMP");
    EXPECT_TRUE(dialog->checked(MAP_KIND_WHOLE));
    EXPECT_EQ(dialog->text(MAP_FIGURE_TEXT), "8");  // the entry's own figure

    // A page is ten entries: 99 becomes 89, and scrolling rewrites the edit to match, as 90.
    dialog->scroll(MAP_ENTRY_SCROLL, ws::SB_PAGEUP);
    EXPECT_EQ(proc.entry(), 89);
    EXPECT_EQ(dialog->text(MAP_ENTRY_EDIT), "90");
}

TEST_F(MappingDialogTest, PositionButtonAsksForAPickOnlyForAMappingKind)
{
    DLGBOXPROC_MAPPING proc(mapping_, index_);
    auto dialog = open("W_MAPPING", proc);
    // Moves away from entry 0 so that the index handed back at the end can be told from its
    // starting value.
    dialog->scroll(MAP_ENTRY_SCROLL, ws::SB_THUMBTRACK, 6);
    dialog->click(MAP_POSITION);  // kind "無し": nothing happens
    EXPECT_FALSE(dialog->ended());
    EXPECT_EQ(model.PickMode, 0);

    dialog->click(MAP_KIND_WHOLE);
    EXPECT_EQ(mapping_[6].kind, 8);
    EXPECT_TRUE(dialog->checked(MAP_KIND_WHOLE));
    EXPECT_FALSE(dialog->checked(MAP_KIND_NONE));
    // With a kind chosen the dialog ends with the pick code, sets the model's pick mode for the
    // views, and leaves the entry's index in index_ so that the picked point can go to the right
    // entry.
    dialog->click(MAP_POSITION);
    EXPECT_EQ(dialog->result(), DIALOG_PICK);
    EXPECT_EQ(model.PickMode, PICK_MAPPING_ORIGIN);
    EXPECT_EQ(index_, 6);
}

// The new path would be 81 characters longer, the separator and the name. It is refused whole
// rather than cut short, since a shortened path would name another directory; the entry keeps its
// old one and the user hears one beep.
TEST_F(MappingDialogTest, DirectoryTooLongForTheEntryIsNotStored)
{
    const std::string longName(80, 'd');
    std::filesystem::create_directories(directory_ / longName);
    DLGBOXPROC_MAPPING proc(mapping_, index_);
    auto dialog = open("W_MAPPING", proc);
    const auto lines = dialog->lines(MAP_FILE_LIST);
    const auto it = std::find(lines.begin(), lines.end(), "[" + longName + "]");
    ASSERT_NE(it, lines.end());
    dialog->doubleClickLine(MAP_FILE_LIST, static_cast<int>(it - lines.begin()));
    EXPECT_EQ(std::string(mapping_[0].directory), directory_.string());
    EXPECT_EQ(testWindowSystem().beeps, 1);
}

}  // namespace
}  // namespace kestrix
