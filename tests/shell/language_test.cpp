// The language on the headless window system: which one a locale, the settings file and the
// command line choose; the menu's choice kept in the settings file only once made; the texts
// the program formats itself taken in the language in force; and a typed point read, placed
// or refused as the focused view's plane says.

#include "shell/language.h"

#include "../testdirectory.h"
#include "programfixture.h"

#include "dialogs/dialogs.h"
#include "model/modelstate.h"
#include "model/modes.h"
#include "platform/profile.h"
#include "resources/commands.h"
#include "resources/controlids.h"
#include "resources/texts.h"
#include "shell/commandset.h"
#include "shell/dispatcher.h"
#include "shell/settings.h"
#include "ui/hints.h"
#include "ui/uistate.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

namespace kestrix::testing {
namespace {

using ws::Language;

// One row of the table: four locale values in the order languageOfLocale takes them, and the
// language they must give. A nullptr means the variable is not set, which the table keeps apart
// from an empty string.
struct Locale {
    const char* language;
    const char* all;
    const char* messages;
    const char* lang;
    Language expected;
};

// The order of precedence is LANGUAGE, LC_ALL, LC_MESSAGES, LANG, and an empty value is passed
// over like an unset one. "C" and "POSIX" count as set and give Japanese, so POSIX in LC_ALL wins
// although LANG says en_US. The language part must be exactly "ja": "jam_JM" gives English. Of a
// colon list such as "en_GB:ja" the first entry decides.
TEST(Language, FollowsTheFirstLocaleVariableThatIsSet)
{
    const Locale cases[] = {
        {nullptr, nullptr, nullptr, nullptr, Language::Japanese},
        {"", "", "", "", Language::Japanese},
        {nullptr, nullptr, nullptr, "C", Language::Japanese},
        {nullptr, nullptr, nullptr, "C.UTF-8", Language::Japanese},
        {nullptr, "POSIX", nullptr, "en_US.UTF-8", Language::Japanese},
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", Language::Japanese},
        {nullptr, nullptr, nullptr, "ja", Language::Japanese},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", Language::English},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", Language::English},
        {nullptr, nullptr, nullptr, "jam_JM", Language::English},
        {nullptr, "en_GB.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", Language::English},
        {nullptr, nullptr, "ja_JP.UTF-8", "en_US.UTF-8", Language::Japanese},
        {"en_GB:ja", nullptr, nullptr, "ja_JP.UTF-8", Language::English},
        {"ja:en", nullptr, nullptr, "en_US.UTF-8", Language::Japanese},
    };
    for (const Locale& c : cases) {
        // An unset variable prints as "-", so a failing row can be told from one with an empty
        // string.
        EXPECT_EQ(languageOfLocale(c.language, c.all, c.messages, c.lang), c.expected)
            << (c.language ? c.language : "-") << " " << (c.all ? c.all : "-") << " "
            << (c.messages ? c.messages : "-") << " " << (c.lang ? c.lang : "-");
    }
}

TEST(Language, TheCommandLineComesBeforeTheSettingsFileBeforeTheLocale)
{
    const TestDirectory dir{"language"};
    const std::string path = (dir.path() / "VELDRA.INI").string();
    const EnvironmentVariable language{"LANGUAGE"};
    const EnvironmentVariable all{"LC_ALL"};
    // Empty rather than left alone, so that a LANGUAGE set on the machine running the test cannot
    // decide before LC_ALL does.
    language.set("");
    all.set("en_US.UTF-8");
    // The settings file is not written yet, so the locale decides.
    EXPECT_EQ(startLanguage("", path), Language::English);
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // startLanguage reads it.
    std::ofstream(path) << "[Kestrix]\nLANGUAGE=ja\n";
    EXPECT_EQ(startLanguage("", path), Language::Japanese);
    EXPECT_EQ(startLanguage("en", path), Language::English);
    // Opening the stream again truncates the file, so this replaces "ja". An unknown language is
    // passed over and the English locale decides; falling back to Japanese would fail here.
    std::ofstream(path) << "[Kestrix]\nLANGUAGE=klingon\n";
    EXPECT_EQ(startLanguage("", path), Language::English);
}

class LanguageInTheProgram : public ProgramTest {};

// A session that never chose a language writes no key; one that did writes its choice.
TEST_F(LanguageInTheProgram, TheMenusChoiceIsKeptInTheSettingsFileOnlyOnceMade)
{
    platform::ProfileDocument untouched;
    writeSettingsInto(untouched);
    EXPECT_EQ(untouched.text().find("LANGUAGE"), std::string::npos);

    dispatchCommand(commandId(Command::LanguageEnglish), 0);
    EXPECT_EQ(ws::GetLanguage(), Language::English);
    EXPECT_TRUE(ws::IsMenuItemChecked(commandId(Command::LanguageEnglish)));
    EXPECT_FALSE(ws::IsMenuItemChecked(commandId(Command::LanguageJapanese)));
    platform::ProfileDocument chosen;
    writeSettingsInto(chosen);
    EXPECT_EQ(chosen.get("Kestrix", kLanguageKey, "", 16), "en");

    dispatchCommand(commandId(Command::LanguageJapanese), 0);
    // Written into the same document on purpose: the new choice must replace the "en" already
    // stored there.
    writeSettingsInto(chosen);
    EXPECT_EQ(chosen.get("Kestrix", kLanguageKey, "", 16), "ja");
}

// The hints, the selection and the number dialogs' labels are formatted after translation.
TEST_F(LanguageInTheProgram, TheTextsTheProgramFormatsComeInTheLanguageInForce)
{
    // The keys are the untranslated texts, formats included. A finished text such as "Selected 0
    // of 0" has no entry, so the program must translate the format first and fill in the values
    // afterwards.
    tws().translations = {
        {texts::kSelectionFormat, "Selected %d of %d"},
        {texts::kHintSolidStart, "%s: base point"},
        {texts::kSolidNames[0], "Sphere"},
        {texts::kHintLinePoints, "Line: next point"},
        {texts::kStepBack, " (back)"},
        {texts::kPolygonDataCaption, "Corners"},
    };
    // Two translations meet in this hint: the format with its %s and the solid's name put into it.
    dispatchCommand(commandId(Command::Sphere), 0);
    EXPECT_EQ(ws::GetControlText(CONTROL_HINT), "Sphere: base point");
    EXPECT_EQ(ws::GetControlText(CONTROL_SELECTION), "Selected 0 of 0");

    dispatchCommand(commandId(Command::Line), 0);
    // All three coordinates are typed, so the point does not depend on the focused view. It
    // becomes the line's first point and takes the mode to MODE_LINE_POINTS, where the hint gains
    // the step-back suffix.
    ws::SetControlText(CONTROL_COORDINATES, "0 0 0");
    dispatchCommand(commandId(Command::EnterCoordinates), 0);
    ASSERT_EQ(model.AppMode, MODE_LINE_POINTS);
    writeHintLine();
    EXPECT_EQ(ws::GetControlText(CONTROL_HINT), "Line: next point (back)");

    // The number dialog shows what it asks above its field, in the language in force.
    DialogParams params;
    params.caption = texts::kPolygonDataCaption;
    DLGBOXPROC proc(params);
    std::string label;
    // Queued before DialogBox is called, because the script runs while the dialog is open: it
    // copies the label, then cancels so that the call returns.
    tws().dialogScripts.push_back([&label](ws::testing::ScriptedDialog& d) {
        label = d.text(LABEL_1);
        d.click(ID_CANCEL);
    });
    ws::DialogBox("DATA_IN1", proc);
    EXPECT_EQ(label, "Corners");
}

// ---- The typed point --------------------------------------------------------------------------

struct Typed {
    // What is typed, the view that has the focus when it is entered, and the point that must
    // result.
    const char* text;
    ws::Window focus;
    std::optional<ModelPoint> placed;  // none: refused
};

class TypedPoint : public ProgramTest, public ::testing::WithParamInterface<Typed> {};

// Two numbers fill the focused view's plane and the third coordinate comes from ui.statusCoords;
// three numbers are taken as they stand in any view tried here.
TEST_P(TypedPoint, IsPlacedInTheFocusedViewsPlaneOrRefused)
{
    const Typed& t = GetParam();
    // Three different values, so a result shows which axis was filled in: "100 50" in the front
    // view gives X 100 and Z 50 and keeps Y 8.
    ui.statusCoords = {7, 8, 9};
    // Starts an operation that waits for a point; without one even a well-formed entry is refused.
    dispatchCommand(commandId(Command::Sphere), 0);
    ws::SetFocus(t.focus);
    // Counted just before the entry, so that beeps from the setup do not matter.
    const int beeps = tws().beeps;
    ws::SetControlText(CONTROL_COORDINATES, t.text);
    dispatchCommand(commandId(Command::EnterCoordinates), 0);
    if (t.placed) {
        // An accepted point moves the operation on, becomes both anchor and pointer, and empties
        // the field for the next entry.
        EXPECT_EQ(model.EditMode, EDIT_SPHERE_READY);
        EXPECT_EQ(model.anchorPoint, *t.placed);
        EXPECT_EQ(ui.pointerPoint, *t.placed);
        EXPECT_EQ(ws::GetControlText(CONTROL_COORDINATES), "");
        EXPECT_EQ(tws().beeps, beeps);
    } else {
        // A refusal leaves the operation waiting and the typed text in place to be corrected, with
        // exactly one beep.
        EXPECT_EQ(model.EditMode, EDIT_SPHERE_WAIT);
        EXPECT_EQ(tws().beeps, beeps + 1);
        EXPECT_EQ(ws::GetControlText(CONTROL_STATUS), texts::kCoordinatesRefused);
        EXPECT_EQ(ws::GetControlText(CONTROL_COORDINATES), t.text);
    }
}

// Spaces and tabs separate numbers, also at the ends, but commas do not. The perspective view
// fills in Z as the top view does. Refused are an empty field, one or four numbers, a letter, a
// fraction, and 40000, which is above the signed 16-bit limit of 32767.
INSTANTIATE_TEST_SUITE_P(
    Entries, TypedPoint,
    ::testing::Values(Typed{"100 50 0", ws::Window::Top, ModelPoint{100, 50, 0}},
                      Typed{"  -30\t40   -5 ", ws::Window::Side, ModelPoint{-30, 40, -5}},
                      Typed{"100 50", ws::Window::Top, ModelPoint{100, 50, 9}},
                      Typed{"100 50", ws::Window::Front, ModelPoint{100, 8, 50}},
                      Typed{"100 50", ws::Window::Side, ModelPoint{7, 100, 50}},
                      Typed{"100 50", ws::Window::Perspective, ModelPoint{100, 50, 9}},
                      Typed{"", ws::Window::Top, std::nullopt},
                      Typed{"100", ws::Window::Top, std::nullopt},
                      Typed{"1 2 3 4", ws::Window::Top, std::nullopt},
                      Typed{"1,2,3", ws::Window::Top, std::nullopt},
                      Typed{"1 2 x", ws::Window::Top, std::nullopt},
                      Typed{"1.5 2 3", ws::Window::Top, std::nullopt},
                      Typed{"40000 0 0", ws::Window::Top, std::nullopt}));

// The text is well formed and no command has been started, so the refusal can only come from the
// missing operation. It has its own status text, different from the one for an unreadable entry.
TEST_F(LanguageInTheProgram, ATypedPointIsRefusedWhileNoOperationWaitsForOne)
{
    ws::SetControlText(CONTROL_COORDINATES, "1 2 3");
    dispatchCommand(commandId(Command::EnterCoordinates), 0);
    EXPECT_EQ(tws().beeps, 1);
    EXPECT_EQ(ws::GetControlText(CONTROL_STATUS), texts::kCoordinatesUnwanted);
    EXPECT_EQ(model.EditMode, 0);
}

}  // namespace
}  // namespace kestrix::testing
