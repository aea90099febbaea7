// Sessions replayed from scripts: every kind of line, the faults a script can have with the
// line they stop at, and scripts that model with the mouse giving the figures of the same
// operations done through the dispatcher.

#include "../shell/editviewfixture.h"

#include "../testdirectory.h"

#include "cli/runcommand.h"
#include "cli/script.h"
#include "model/modelstate.h"
#include "model/modes.h"
#include "platform/files.h"
#include "resources/controlids.h"
#include "views/slice.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kestrix::testing {
namespace {

// ---- Lines ----------------------------------------------------------------------------------

struct LineCase {
    const char* text;
    ScriptLineKind kind;
    ws::Window window = ws::Window::None;
    uint16_t message = 0;
    uint16_t wParam = 0;
    int32_t lParam = 0;
};

class ScriptLineReads : public ::testing::TestWithParam<LineCase> {};

TEST_P(ScriptLineReads, AsItsMessageAndWritesBackTheSame)
{
    const LineCase c = GetParam();
    std::string error;
    const auto line = parseScriptLine(c.text, error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->kind, c.kind);
    if (c.kind == ScriptLineKind::Message || c.kind == ScriptLineKind::Size) {
        EXPECT_EQ(line->window, c.window);
        EXPECT_EQ(line->message, c.message);
        EXPECT_EQ(line->wParam, c.wParam);
        EXPECT_EQ(line->lParam, c.lParam);
    }
    EXPECT_EQ(formatScriptLine(*line), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, ScriptLineReads,
    ::testing::Values(
        LineCase{"command Line", ScriptLineKind::Message, ws::Window::Main, ws::WM_COMMAND,
                 commandId(Command::Line), 0},
        LineCase{"command 999 7", ScriptLineKind::Message, ws::Window::Main, ws::WM_COMMAND, 999,
                 7},
        LineCase{"mouse top rdown 10 -3 right ctrl", ScriptLineKind::Message, ws::Window::Top,
                 ws::WM_RBUTTONDOWN, ws::MK_RBUTTON | ws::MK_CONTROL, ws::MAKELPARAM(10, -3)},
        LineCase{"mouse front move 0 460 left shift", ScriptLineKind::Message, ws::Window::Front,
                 ws::WM_MOUSEMOVE, ws::MK_LBUTTON | ws::MK_SHIFT, ws::MAKELPARAM(0, 460)},
        LineCase{"mouse side ldouble 5 6", ScriptLineKind::Message, ws::Window::Side,
                 ws::WM_LBUTTONDBLCLK, 0, ws::MAKELPARAM(5, 6)},
        LineCase{"mouse top mdown 7 8 middle", ScriptLineKind::Message, ws::Window::Top,
                 ws::WM_MBUTTONDOWN, ws::MK_MBUTTON, ws::MAKELPARAM(7, 8)},
        LineCase{"mouse front wheel 100 50 -3 shift", ScriptLineKind::Message, ws::Window::Front,
                 ws::WM_MOUSEWHEEL, ws::MAKEWHEELPARAM(ws::MK_SHIFT, -3), ws::MAKELPARAM(100, 50)},
        LineCase{"key perspective 13", ScriptLineKind::Message, ws::Window::Perspective,
                 ws::WM_KEYDOWN, 13, 1},
        LineCase{"key top 88 alt", ScriptLineKind::Message, ws::Window::Top, ws::WM_SYSKEYDOWN, 88,
                 1},
        LineCase{"scroll top v thumbtrack -120", ScriptLineKind::Message, ws::Window::Top,
                 ws::WM_VSCROLL, ws::SB_THUMBTRACK, ws::MAKELPARAM(-120, 0)},
        LineCase{"scroll side h linedown", ScriptLineKind::Message, ws::Window::Side,
                 ws::WM_HSCROLL, ws::SB_LINEDOWN, 0},
        LineCase{"size front 300 200", ScriptLineKind::Size, ws::Window::Front, ws::WM_SIZE, 0,
                 ws::MAKELPARAM(300, 200)},
        LineCase{"screen 1024 768 60", ScriptLineKind::Screen},
        LineCase{"settings \"my dir/VELDRA.INI\"", ScriptLineKind::Settings},
        LineCase{"dialog COLOR type 601 \"a \\\"b\\\" \\\\\"; scroll 602 thumbposition 30 v; "
                 "select 519 2; double 519 0; focus 601; click 1",
                 ScriptLineKind::Dialog},
        LineCase{"focus side", ScriptLineKind::Message, ws::Window::Side, ws::WM_SETFOCUS},
        LineCase{"model \"/models/STILL.PAT\"", ScriptLineKind::Model},
        LineCase{"answer no", ScriptLineKind::Answer},
        LineCase{"file \"CUBE.PAT\"", ScriptLineKind::File}));

TEST(ScriptLine, DialogActionsKeepTheirValues)
{
    std::string error;
    const auto line = parseScriptLine("dialog X type 5 \"x; y\"; scroll 7 pageup 3 v", error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->text, "X");
    ASSERT_EQ(line->actions.size(), 2u);
    EXPECT_EQ(line->actions[0], (DialogAction{DialogAction::Kind::Type, 5, "x; y", 0, 0, false}));
    EXPECT_EQ(line->actions[1],
              (DialogAction{DialogAction::Kind::Scroll, 7, "", ws::SB_PAGEUP, 3, true}));
}

TEST(ScriptLine, CommentsAndBlankLinesAreNothing)
{
    std::string error;
    for (const char* text : {"", "   ", "# a comment", "\t# indented"}) {
        const auto line = parseScriptLine(text, error);
        ASSERT_TRUE(line) << text;
        EXPECT_EQ(line->kind, ScriptLineKind::Blank) << text;
    }
    const auto line = parseScriptLine("command Line # the line tool", error);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->wParam, commandId(Command::Line));
}

struct BadLine {
    const char* text;
    const char* reason;
};

class ScriptLineRefuses : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptLineRefuses, WithItsReason)
{
    std::string error;
    EXPECT_FALSE(parseScriptLine(GetParam().text, error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ScriptLineRefuses,
    ::testing::Values(BadLine{"draw a line", "no line starts with draw"},
                      BadLine{"command Lin", "no command is named Lin"},
                      BadLine{"command", "command takes 1 to 2 words"},
                      BadLine{"mouse desk move 1 2", "no window is named desk"},
                      BadLine{"mouse top drag 1 2", "no mouse action is named drag"},
                      BadLine{"mouse top move 1 40000", "expected a number from -32768"},
                      BadLine{"mouse top move 1 2 up", "left, right, middle, shift and ctrl"},
                      BadLine{"mouse top wheel 1 2", "mouse takes"},
                      BadLine{"mouse top wheel 1 2 200", "expected a number from -127"},
                      BadLine{"key top enter", "expected a number"},
                      BadLine{"scroll top x lineup", "h or v"},
                      BadLine{"scroll top h sideways", "no scroll code is named sideways"},
                      BadLine{"answer maybe", "ok, cancel, yes or no"},
                      BadLine{"dialog", "names its dialog"},
                      BadLine{"dialog COLOR click 1;", "an empty dialog action"},
                      BadLine{"dialog COLOR type 601 abc", "type ID \"TEXT\""},
                      BadLine{"dialog COLOR press 1", "no dialog action is named press"},
                      BadLine{"file \"\"", "file takes a file name"},
                      BadLine{"file \"A.PAT", "no closing quote"}));

// Every kind of line with one word too few and one too many: each is refused with its word
// count before any word past the line's end is read (the address sanitizer sees to that).
TEST(ScriptLine, EveryKindChecksItsWordCount)
{
    struct Count {
        const char* few;
        const char* many;
    };
    const Count counts[] = {
        {"command", "command Line 1 2"},
        {"mouse top move 1", "mouse top move 1 2 left right middle shift ctrl left right"},
        {"mouse top wheel 1 2", "mouse top wheel 1 2 3 left right middle shift ctrl left"},
        {"key top", "key top 13 alt alt"},
        {"scroll top h", "scroll top h lineup 1 2"},
        {"focus", "focus top side"},
        {"size top 1", "size top 1 2 3"},
        {"screen 640", "screen 640 480 60 1"},
        {"settings", "settings A.INI B.INI"},
        {"model", "model A.PAT B.PAT"},
        {"file", "file A.PAT B.PAT"},
        {"answer", "answer yes no"},
    };
    for (const Count& c : counts) {
        for (const char* text : {c.few, c.many}) {
            std::string error;
            EXPECT_FALSE(parseScriptLine(text, error)) << text;
            EXPECT_NE(error.find("takes"), std::string::npos) << text << ": " << error;
        }
    }
    std::string error;
    // A drop names one to 64 files.
    std::string many = "drop";
    for (int i = 0; i < 65; ++i)
        many += " F" + std::to_string(i) + ".PAT";
    for (const std::string& text : {std::string("drop"), many}) {
        EXPECT_FALSE(parseScriptLine(text, error)) << text;
        EXPECT_NE(error.find("drop takes 1 to 64 words after it"), std::string::npos) << error;
    }
    EXPECT_FALSE(parseScriptLine("dialog", error));
    EXPECT_FALSE(parseScriptLine("dialog COLOR click", error));
    EXPECT_FALSE(parseScriptLine("dialog COLOR click 1 2", error));
}

// Any byte of a name or a typed text goes on one line as \xHH and comes back as it was; a
// control byte in the line itself, and a NUL however it is written, stop the line.
TEST(ScriptLine, ControlBytesAreWrittenEscapedAndRefusedBare)
{
    ScriptLine named;
    named.kind = ScriptLineKind::File;
    named.text = std::string("a\nb\"c\\d\x01\x7f\xff.PAT");
    const std::string text = formatScriptLine(named);
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
    std::string error;
    const auto back = parseScriptLine(text, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->text, named.text);

    for (const std::string& bad :
         {std::string("file \"A\0.PAT\"", 12), std::string("file A\x01"),
          std::string("command Line\x1b"), std::string("file \"\\x00\"")}) {
        EXPECT_FALSE(parseScriptLine(bad, error)) << bad;
        EXPECT_TRUE(error.find("control byte") != std::string::npos ||
                    error.find("NUL") != std::string::npos)
            << error;
    }
    // A tab separates words and the CR of a CR LF line end is nothing.
    const auto tabbed = parseScriptLine("command\tLine\r", error);
    ASSERT_TRUE(tabbed) << error;
    EXPECT_EQ(tabbed->wParam, commandId(Command::Line));
}

// ---- Replays --------------------------------------------------------------------------------

// The views 460 x 460 as in the editing-view tests: a pixel is a model unit.
const std::string kViews460 = "size top 460 460\nsize front 460 460\nsize side 460 460\n";

std::string pixel(int h, int v)
{
    return std::to_string(h + 231) + " " + std::to_string(230 - v);
}

// The lines that move the cursor to p (front view X and Z, then top view Y) and click.
std::string clickLines(ModelPoint p)
{
    return "mouse front move " + pixel(p.x, p.z) + " left\n" + "mouse top move " + pixel(p.x, p.y) +
           " left\n" + "mouse top rdown " + pixel(p.x, p.y) + " right\n";
}

class RunScript : public EditingViewTest {
protected:
    ReplayResult replay(const std::string& script)
    {
        const ReplayResult r = replayScript(script, {});
        kept_ = figures();
        restart();
        return r;
    }
    void expectDone(const ReplayResult& r)
    {
        EXPECT_TRUE(r.done) << "line " << r.line << ": " << r.reason;
    }
    void expectStop(const ReplayResult& r, int line, const std::string& reason)
    {
        EXPECT_FALSE(r.done);
        EXPECT_EQ(r.line, line) << r.reason;
        EXPECT_NE(r.reason.find(reason), std::string::npos) << r.reason;
    }
    // The store the replay left, against the store now.
    void expectSameAsReplay() { expectSameFigures(kept_->store, model.store); }

    static void dispatchLine(const std::vector<ModelPoint>& points)
    {
        command(Command::Line);
        for (size_t i = 0; i < points.size(); ++i)
            model.sketch.setEntry(static_cast<int>(i), points[i]);
        model.sketch.sketchCount = static_cast<int16_t>(points.size());
        model.anchorPoint = model.cursorPoint = points.back();
        model.AppMode = MODE_LINE_POINTS;
        command(Command::Commit);
    }
    static std::string lineScript(const std::vector<ModelPoint>& points)
    {
        std::string script = kViews460 + "command Line\n";
        for (ModelPoint p : points)
            script += clickLines(p);
        return script + "command ButtonOk\n";
    }

    std::unique_ptr<Figures> kept_;
};

TEST_F(RunScript, LineGivesTheDispatchersFigure)
{
    const std::vector<ModelPoint> points = {{0, 0, 0}, {50, 0, 10}, {50, 40, 10}};
    expectDone(replay(lineScript(points)));
    ASSERT_EQ(kept_->store.figureCount, 1);
    dispatchLine(points);
    expectSameAsReplay();
}

TEST_F(RunScript, SplineAndPolygonTakeTheirDialogLines)
{
    const std::vector<ModelPoint> points = {{0, 0, 0}, {40, 10, 0}, {80, -10, 20}, {120, 0, 20}};
    std::string script = kViews460 + "dialog DATA_IN1 click 1\ncommand Spline\n";
    for (ModelPoint p : points)
        script += clickLines(p);
    script += "command ButtonOk\n";
    script += "dialog DATA_IN1 type 500 \"6\"; click 1\ncommand Polygon\n" +
              clickLines({10, 10, 4}) + clickLines({40, 30, 4});
    expectDone(replay(script));
    ASSERT_EQ(kept_->store.figureCount, 2);

    okDialog();
    command(Command::Spline);
    for (size_t i = 0; i < points.size(); ++i)
        model.sketch.setEntry(static_cast<int>(i), points[i]);
    model.sketch.sketchCount = static_cast<int16_t>(points.size());
    model.anchorPoint = model.cursorPoint = points.back();
    model.AppMode = MODE_SPLINE_POINTS;
    command(Command::Commit);
    answer([](ScriptedDialog& d) {
        d.type(EDIT_1, "6");
        d.click(ID_OK);
    });
    command(Command::Polygon);
    model.anchorPoint = {10, 10, 4};
    model.cursorPoint = {40, 30, 4};
    model.AppMode = MODE_POLYGON_CORNER;
    command(Command::Commit);
    expectSameAsReplay();
}

struct SolidCase {
    const char* name;
    Command command;
    int16_t readyMode;
    bool dialog;
};

class RunScriptSolid : public RunScript, public ::testing::WithParamInterface<SolidCase> {};

TEST_P(RunScriptSolid, GivesTheDispatchersSolid)
{
    const SolidCase c = GetParam();
    std::string script = kViews460;
    if (c.dialog)
        script += "dialog DATA_IN2 click 1\n";
    script +=
        std::string("command ") + c.name + "\n" + clickLines({10, 20, 0}) + clickLines({60, 35, 0});
    expectDone(replay(script));
    ASSERT_EQ(kept_->store.figureCount, 1);

    if (c.dialog)
        okDialog();
    command(c.command);
    model.sketch.setEntry(0, {10, 20, 0});
    model.anchorPoint = {10, 20, 0};
    model.cursorPoint = {60, 35, 0};
    model.sketch.sketchCount = 1;
    model.EditMode = c.readyMode;
    command(Command::Execute);
    expectSameAsReplay();
}

INSTANTIATE_TEST_SUITE_P(
    EachSolid, RunScriptSolid,
    ::testing::Values(
        SolidCase{"Sphere", Command::Sphere, EDIT_SPHERE_READY, false},
        SolidCase{"Cone", Command::Cone, EDIT_CONE_READY, true},
        SolidCase{"Cylinder", Command::Cylinder, EDIT_CYLINDER_READY, true},
        SolidCase{"Tetrahedron", Command::Tetrahedron, EDIT_TETRAHEDRON_READY, false},
        SolidCase{"Hexahedron", Command::Hexahedron, EDIT_HEXAHEDRON_READY, false},
        SolidCase{"Octahedron", Command::Octahedron, EDIT_OCTAHEDRON_READY, false},
        SolidCase{"Dodecahedron", Command::Dodecahedron, EDIT_DODECAHEDRON_READY, false},
        SolidCase{"Icosahedron", Command::Icosahedron, EDIT_ICOSAHEDRON_READY, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(RunScript, SweepOfALine)
{
    const std::vector<ModelPoint> profile = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
    const std::string script = lineScript(profile) + "dialog DATA_IN1 click 1\ncommand Sweep\n" +
                               "mouse front ldown " + pixel(0, 0) + " left\n" +
                               "mouse front move " + pixel(0, 50) + " left\n" +
                               "mouse front rdown " + pixel(0, 50) + " right\n";
    expectDone(replay(script));
    ASSERT_EQ(kept_->store.figures[0].kind, FIGURE_SURFACE);

    dispatchLine(profile);
    okDialog();
    command(Command::Sweep);
    for (int i = 0; i <= 3; ++i)
        model.sketch.setEntry(i, model.store.figures[0].entry(i));
    model.anchorPoint = model.sketch.entry(0);
    model.cursorPoint = {0, 0, 50};
    model.EditMode = EDIT_SWEEP_READY;
    command(Command::Execute);
    expectSameAsReplay();
}

TEST_F(RunScript, RevolveOfALine)
{
    const std::vector<ModelPoint> profile = {{10, 0, 0}, {20, 0, 10}, {10, 0, 20}, {0, 0, 30}};
    const std::string script = lineScript(profile) +
                               "dialog DATA_IN2 click 1\ncommand Revolve\nfocus front\n" +
                               "mouse front move " + pixel(5, 0) + " left\n" +
                               "mouse front rdown " + pixel(5, 0) + " right\n";
    expectDone(replay(script));
    ASSERT_EQ(kept_->store.figures[0].kind, FIGURE_SURFACE);

    dispatchLine(profile);
    okDialog();
    command(Command::Revolve);
    ws::SetFocus(ws::Window::Front);
    model.cursorPoint = {5, 0, 0};
    command(Command::Execute);
    expectSameAsReplay();
}

TEST_F(RunScript, SliceOfTwoRows)
{
    const std::vector<ModelPoint> profile = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
    const auto row = [](int16_t z) {
        return std::vector<ModelPoint>{{0, 0, z}, {10, 5, z}, {20, 0, z}};
    };
    std::string script = lineScript(profile) + "command Slice\n";
    for (int16_t z : {5, 9}) {
        for (ModelPoint p : row(z))
            script += clickLines(p);
    }
    expectDone(replay(script + "command ButtonOk\n"));
    ASSERT_EQ(kept_->store.figures[0].kind, FIGURE_SURFACE);

    dispatchLine(profile);
    command(Command::Slice);
    for (int16_t z : {5, 9}) {
        for (ModelPoint p : row(z)) {
            model.cursorPoint = p;
            slicePlacePoint();
        }
    }
    command(Command::Execute);
    expectSameAsReplay();
}

TEST_F(RunScript, KeysAndScrollsReachTheirViews)
{
    const std::string script = kViews460 + "scroll top h thumbposition 40\n" +
                               "scroll top h endscroll\nscroll front v linedown\n" +
                               "focus front\nkey perspective 13\n";
    expectDone(replayScript(script, {}));
    EXPECT_EQ(views.originX, 40);
    EXPECT_NE(views.originZ, 0);
    EXPECT_EQ(ws::GetFocus(), ws::Window::Front);
    // Enter in the perspective view with no figure renders nothing.
    EXPECT_EQ(ui.flags.perspectiveContent, CONTENT_MODEL);
}

TEST_F(RunScript, MessageBoxAnswersAreTakenInOrder)
{
    // A delete asks first.
    const std::string made = lineScript({{0, 0, 0}, {10, 0, 0}});
    expectDone(replay(made + "answer cancel\ncommand Delete\n"));
    EXPECT_EQ(kept_->store.figureCount, 1);
    expectDone(replay(made + "answer ok\ncommand Delete\n"));
    EXPECT_EQ(kept_->store.figureCount, 0);
}

TEST_F(RunScript, SavesAsTheProgramDoes)
{
    const std::vector<ModelPoint> points = {{0, 0, 0}, {50, 0, 10}};
    const std::string name = "RUNSAVE";
    std::filesystem::remove(name + ".PAT");
    expectDone(replay(lineScript(points) + "file " + name + "\ncommand SavePattern\n"));
    const auto bytes = platform::readWholeFile(name + ".PAT");
    ASSERT_TRUE(bytes);
    // And loads it back, picked from the load dialog's listing.
    expectDone(replay(kViews460 + "file " + name + ".PAT\ncommand LoadPattern\n"));
    dispatchLine(points);
    EXPECT_EQ(*bytes, encodePatternFile(patternTargets(model.store)));
    expectSameAsReplay();
    std::filesystem::remove(name + ".PAT");
}

struct StopCase {
    const char* name;
    std::string script;
    int line;
    const char* reason;
};

class RunScriptStops : public RunScript, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RunScriptStops, AtTheLineThatCannotBeCarriedOut)
{
    const StopCase c = GetParam();
    expectStop(replay(c.script), c.line, c.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RunScriptStops,
    ::testing::Values(
        StopCase{"Syntax", "command Line\n\n# comment\nmouse top move x 1\n", 4,
                 "expected a number"},
        StopCase{"ScreenLate", "command Line\nscreen 800 600\n", 2, "come before the rest"},
        StopCase{"ModelLate", "command Line\nmodel A.PAT\n", 2, "come before the rest"},
        StopCase{"DialogWithoutLine", "command Spline\n", 1, "the dialog DATA_IN1 opened"},
        StopCase{"OtherDialog", "dialog COLOR click 1\ncommand Spline\n", 1,
                 "the dialog is DATA_IN1, not COLOR"},
        StopCase{"DialogLeftOpen", "dialog DATA_IN1 type 500 \"4\"\ncommand Spline\n", 1,
                 "was left open"},
        StopCase{"NoSuchControl", "dialog DATA_IN1 type 401 \"4\"; click 1\ncommand Spline\n", 1,
                 "the dialog DATA_IN1 has no control 401"},
        StopCase{"NoSuchButton", "dialog DATA_IN2 click 516; click 1\ncommand Cone\n", 1,
                 "the dialog DATA_IN2 has no control 516"},
        StopCase{"NoSuchList", "dialog DATA_IN1 select 519 0; click 1\ncommand Spline\n", 1,
                 "the dialog DATA_IN1 has no control 519"},
        StopCase{"DialogNeverOpened", "dialog DATA_IN1 click 1\ncommand Line\n", 1,
                 "no dialog opened"},
        StopCase{"AnswerNeverAsked", "answer yes\ncommand Line\n", 1, "no message box asked"},
        StopCase{"AnswerAtTheEnd", "command Line\nanswer yes\n", 2, "no message box asked"},
        StopCase{"QuestionWithoutAnswer",
                 "command Line\n" + clickLines({0, 0, 0}) + clickLines({9, 0, 0}) +
                     "command ButtonOk\ncommand Delete\n",
                 9, "a message box asks"},
        StopCase{"LoadOfAMissingFile", "file NOSUCH.PAT\ncommand LoadPattern\n", 1,
                 "lists no file NOSUCH.PAT"},
        StopCase{"NoSuchListLine", "dialog F_DLOAD select 519 999; click 2\ncommand LoadPattern\n",
                 1, "the list 519 has no line 999"},
        StopCase{"FileLineForAnotherDialog", "file A.PAT\ncommand Spline\n", 1,
                 "not a file dialog"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(RunScript, StartsWithTheModelOfItsModelLine)
{
    ReplaySetup setup;
    setup.scriptDirectory =
        (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "examples")
            .string();
    const ReplayResult r = replayScript("model STILL.PAT\ncommand Delete\nanswer cancel\n", setup);
    EXPECT_FALSE(r.done);  // the answer comes after its question
    EXPECT_EQ(r.line, 2) << r.reason;
    EXPECT_EQ(model.store.figureCount, 6);
    expectStop(replay("model NOSUCH.PAT\n"), 0, "cannot open the pattern file NOSUCH.PAT");
}

// A recorded session ends with the program closed, which releases the store: --dump still
// prints what the session made.
TEST_F(RunScript, DumpAfterTheProgramClosedPrintsWhatTheSessionMade)
{
    const testing::TestDirectory dir("rundump");
    std::ofstream(dir.path() / "s.script")
        << lineScript({{0, 0, 0}, {50, 0, 10}}) << "command Exit\n";
    RunCommandOptions options;
    options.scriptPath = (dir.path() / "s.script").string();
    options.dump = true;
    std::ostringstream out;
    std::ostringstream err;
    const testing::CurrentDirectory here(dir);
    EXPECT_EQ(runRunCommand(options, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("\"count\": 1"), std::string::npos) << out.str();
    restart();
}

TEST_F(RunScript, StopsWithNothingRunWhenALineCannotBeRead)
{
    expectStop(replay(lineScript({{0, 0, 0}, {10, 0, 0}}) + "bogus\n"), 12, "no line starts");
    EXPECT_EQ(kept_->store.figureCount, 0);
}

}  // namespace
}  // namespace kestrix::testing
