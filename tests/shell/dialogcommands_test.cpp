// The commands that run a numeric dialog: what they store of the values typed, within the
// dialog's range, and what a cancelled dialog leaves.

#include "shellfixture.h"

#include "model/modelstate.h"
#include "resources/controlids.h"
#include "ui/controls.h"
#include "ui/uistate.h"

#include <string>
#include <vector>

namespace kestrix::testing {
namespace {

using DialogCommandTest = ShellTest;

// A dialog value as the user types it, and the value the command stores.
struct StoredValueCase {
    // Becomes the last part of the test's name through the generator at the end of the suite, so
    // it must be unique among the cases and hold only letters, digits or underscores.
    const char* name;
    int id;
    const char* first;
    const char* second;  // nullptr for the one-value dialog
    // Pointers to members let one test body check whichever setting a command writes. A null
    // field2 marks a one-value dialog, and expected2 is then not compared.
    int16_t CreationParams::*field1;
    int16_t CreationParams::*field2;
    int expected1;
    int expected2;
};

// GoogleTest finds this by argument-dependent lookup when it describes a failing case; without it
// the struct would be printed as raw bytes.
void PrintTo(const StoredValueCase& c, std::ostream* os)
{
    *os << "command " << c.id << ", typed " << c.first;
    // Streaming a null const char* is undefined behaviour, so the second text is printed only when
    // there is one.
    if (c.second)
        *os << " and " << c.second;
    *os << ": " << c.expected1;
    if (c.field2)
        *os << " and " << c.expected2;
}

// WithParamInterface adds only the parameter, because the fixture already brings in
// ::testing::Test; TestWithParam would add a second copy of that base.
class DialogValues : public DialogCommandTest,
                     public ::testing::WithParamInterface<StoredValueCase> {};

TEST_P(DialogValues, AreStoredWithinTheDialogRange)
{
    const StoredValueCase& c = GetParam();
    writeProfile(0, {{0, 0, 0}, {10, 0, 0}});
    model.store.singleSelect = 1;
    // The script has to be in place before command() is called, as it plays the user while the
    // dialog is open. The stored values are compared straight afterwards.
    answer([&c](ScriptedDialog& d) {
        d.type(EDIT_1, c.first);
        if (c.second)
            d.type(EDIT_2, c.second);
        d.click(ID_OK);
    });
    command(c.id);
    EXPECT_EQ(model.scene.creation.*c.field1, c.expected1);
    if (c.field2) {
        EXPECT_EQ(model.scene.creation.*c.field2, c.expected2);
    }
}

// A value outside the range is stored as the nearest limit, not rejected: 60 becomes 50 and 0
// becomes 1 for the sweep. With two values each is limited on its own, so 99 and 5 become 32 and
// 10 for Revolve. The 450 of Cylinder is kept, while Cone cuts its second value to 300.
INSTANTIATE_TEST_SUITE_P(
    Dispatcher, DialogValues,
    ::testing::Values(StoredValueCase{"SweepAbove", 120, "60", nullptr, &CreationParams::sweepData,
                                      nullptr, 50, 0},
                      StoredValueCase{"SweepZero", 120, "0", nullptr, &CreationParams::sweepData,
                                      nullptr, 1, 0},
                      StoredValueCase{"SweepInRange", 120, "7", nullptr, &CreationParams::sweepData,
                                      nullptr, 7, 0},
                      StoredValueCase{"PolygonAbove", 112, "40", nullptr,
                                      &CreationParams::polygonData, nullptr, 32, 0},
                      StoredValueCase{"PolygonBelow", 112, "1", nullptr,
                                      &CreationParams::polygonData, nullptr, 3, 0},
                      StoredValueCase{"SplineAbove", 111, "99", nullptr,
                                      &CreationParams::splineData, nullptr, 10, 0},
                      StoredValueCase{"SplineInRange", 111, "4", nullptr,
                                      &CreationParams::splineData, nullptr, 4, 0},
                      StoredValueCase{"Revolve", 121, "99", "5", &CreationParams::revoleData,
                                      &CreationParams::revoleAngle, 32, 10},
                      StoredValueCase{"Cone", 191, "2", "999", &CreationParams::coneData,
                                      &CreationParams::coneRatio, 3, 300},
                      StoredValueCase{"Cylinder", 192, "12", "450", &CreationParams::cylinderData,
                                      &CreationParams::cylinderRatio, 12, 450}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(DialogCommandTest, FieldOfViewIsKeptWithinTheDialogRange)
{
    const struct {
        const char* typed;
        // 99999 does not fit in int16_t, so the limit must be applied before narrowing: cut to 16
        // bits first it would be -31073 and end up at 230 instead of 30000.
        int16_t stored;
    } cases[] = {{"1000", 1000}, {"0", 230}, {"-500", 230}, {"99999", 30000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        answer([&c](ScriptedDialog& d) {
            d.type(EDIT_1, c.typed);
            d.click(ID_OK);
        });
        command(Command::FieldOfView);
        EXPECT_EQ(views.viewHalfExtent, c.stored);
    }
}

TEST_F(DialogCommandTest, CancelledDialogLeavesValuesAndModes)
{
    writeProfile(0, {{0, 0, 0}, {10, 0, 0}});
    model.store.singleSelect = 1;
    model.AppMode = MODE_LINE_WAIT;
    for (int id : {111, 112, 120, 121, 191, 192, 156}) {
        SCOPED_TRACE(id);
        answer([](ScriptedDialog& d) {
            // 5 differs from the 10, 6, 1 and 32 expected below for spline, polygon, sweep and
            // cone, so storing it despite the cancel would show.
            d.type(EDIT_1, "5");
            d.click(ID_CANCEL);
        });
        command(id);
        EXPECT_EQ(model.AppMode, MODE_LINE_WAIT);
        EXPECT_EQ(model.EditMode, 0);
    }
    // Nothing in this test sets these values, so they are the ones in force before the first
    // dialog.
    EXPECT_EQ(model.scene.creation.splineData, 10);
    EXPECT_EQ(model.scene.creation.polygonData, 6);
    EXPECT_EQ(model.scene.creation.sweepData, 1);
    EXPECT_EQ(model.scene.creation.coneData, 32);
    EXPECT_EQ(views.viewHalfExtent, 230);
    for (ws::Window view : {ws::Window::Top, ws::Window::Perspective})
        EXPECT_TRUE(ws::IsWindowEnabled(view));  // enabled again after each dialog
}

TEST_F(DialogCommandTest, DialogsShowTheirCaptionsAndRanges)
{
    writeProfile(0, {{0, 0, 0}, {10, 0, 0}});
    model.store.singleSelect = 1;
    std::string caption;
    std::pair<int, int> range1, range2;
    bool viewsDisabled = false;
    // Runs while the dialog is open, the only time the disabled views can be observed. The results
    // go to locals captured by reference, and each command overwrites those of the one before.
    auto capture = [&](ScriptedDialog& d) {
        caption = d.caption();
        range1 = d.scrollRange(SCROLL_1);
        if (d.hasControl(SCROLL_2))  // DATA_IN2, not SC_DATA
            range2 = d.scrollRange(SCROLL_2);
        viewsDisabled =
            !ws::IsWindowEnabled(ws::Window::Top) && !ws::IsWindowEnabled(ws::Window::Perspective);
        d.click(ID_CANCEL);
    };
    answer(capture);
    command(Command::Revolve);
    // Captions are compared byte for byte, so the half-width kana and the plain hyphen must stay
    // exactly as written.
    EXPECT_EQ(caption, "回転体ﾃﾞ-ﾀ入力");
    EXPECT_EQ(range1, (std::pair<int, int>{2, 32}));
    EXPECT_EQ(range2, (std::pair<int, int>{10, 360}));
    EXPECT_TRUE(viewsDisabled);
    answer(capture);
    command(Command::Cylinder);
    EXPECT_EQ(caption, "円柱ﾃﾞ-ﾀ入力");
    EXPECT_EQ(range2, (std::pair<int, int>{100, 600}));
    answer(capture);
    command(Command::FieldOfView);
    EXPECT_EQ(caption, "描画ｽｸﾘ-ﾝ入力");
    EXPECT_EQ(range1, (std::pair<int, int>{230, 30000}));
    // The list must match in full and in order: Revolve and Cylinder share one template and differ
    // in caption and ranges.
    EXPECT_EQ(testWindowSystem().dialogsRun,
              (std::vector<std::string>{"DATA_IN2", "DATA_IN2", "SC_DATA"}));
}

}  // namespace
}  // namespace kestrix::testing
