#include "cli/runcommand.h"

#include "resources/commands.h"
#include "resources/controlids.h"
#include "resources/texts.h"

#include "cli/commandfiles.h"
#include "cli/dumpcommand.h"
#include "cli/script.h"
#include "dialogs/filedialogs.h"
#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/patternfile.h"
#include "model/scene.h"
#include "platform/files.h"
#include "platform/testing/testwindowsystem.h"
#include "platform/windowsystem.h"
#include "scenefile/mappingfile.h"
#include "shell/filecommands.h"
#include "shell/mainwindow.h"
#include "shell/programstate.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

namespace kestrix {
namespace {

namespace fs = std::filesystem;
using ws::testing::ScriptedDialog;
using ws::testing::testWindowSystem;

// A render runs on timer ticks; a session's line is done when no timer is left, or after
// this many rounds of ticks (a timer that never stops).
constexpr int kMaxTimerRounds = 1 << 22;

// XDG_CONFIG_HOME pointed at a directory of our own while the session runs, so that the
// session reads the settings it was given and its close writes nothing of the user's.
class PrivateSettings {
public:
    explicit PrivateSettings(const std::string& settingsPath, std::string& error)
    {
        std::error_code ec;
        const fs::path base = fs::temp_directory_path(ec);
        for (int attempt = 0; attempt < 100 && directory_.empty(); ++attempt) {
            const fs::path candidate = base / ("kestrix-run-" + std::to_string(::getpid()) + "-" +
                                               std::to_string(attempt));
            if (fs::create_directory(candidate, ec))
                directory_ = candidate;
        }
        if (directory_.empty()) {
            error = "cannot make a directory for the session's settings";
            return;
        }
        fs::create_directory(directory_ / "kestrix", ec);
        if (!settingsPath.empty() &&
            !fs::copy_file(settingsPath, directory_ / "kestrix" / "VELDRA.INI", ec)) {
            error = fillText(texts::kCommandCannotOpen, {"settings file", settingsPath});
            return;
        }
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            previous_ = old;
        ::setenv("XDG_CONFIG_HOME", directory_.c_str(), 1);
    }
    ~PrivateSettings()
    {
        if (previous_)
            ::setenv("XDG_CONFIG_HOME", previous_->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        std::error_code ec;
        if (!directory_.empty())
            fs::remove_all(directory_, ec);
    }
    PrivateSettings(const PrivateSettings&) = delete;
    PrivateSettings& operator=(const PrivateSettings&) = delete;

private:
    fs::path directory_;
    std::optional<std::string> previous_;
};

struct NumberedLine {
    int number = 0;
    ScriptLine line;
};

class Replay {
public:
    explicit Replay(const ReplaySetup& setup) : setup_(setup) {}

    ReplayResult run(const std::string& script)
    {
        std::vector<NumberedLine> lines;
        if (!parse(script, lines))
            return result_;
        size_t first = 0;
        // The screen and the settings are the program's start: they come first.
        for (; first < lines.size(); ++first) {
            const ScriptLine& line = lines[first].line;
            if (line.kind == ScriptLineKind::Screen) {
                screen_ = line;
            } else if (line.kind == ScriptLineKind::Settings) {
                settings_ = besideScript(line.text);
            } else if (line.kind == ScriptLineKind::Model) {
                model_ = besideScript(line.text);
            } else {
                break;
            }
        }
        for (size_t i = first; i < lines.size(); ++i) {
            const ScriptLineKind kind = lines[i].line.kind;
            if (kind == ScriptLineKind::Screen || kind == ScriptLineKind::Settings ||
                kind == ScriptLineKind::Model)
                return stop(lines[i].number,
                            "screen, settings and model lines come before the rest");
        }
        if (!setup_.settingsPath.empty())
            settings_ = setup_.settingsPath;
        std::string error;
        PrivateSettings privateSettings(settings_, error);
        if (!error.empty())
            return stop(0, error);
        // The answers and the box watcher refer to this replay: none outlives it.
        struct Unhook {
            ~Unhook()
            {
                auto& system = testWindowSystem();
                system.whileMessageBox = nullptr;
                system.unanswered = nullptr;
                system.dialogScripts.clear();
                system.messageBoxAnswers.clear();
            }
        } unhook;
        start();
        if (!model_.empty() && !platform::fileExists(model_))
            return stop(0, fillText(texts::kCommandCannotOpen, {"pattern file", model_}));
        if (!model_.empty()) {
            loadPatternFromPath(model_);
            settle();
            testWindowSystem().messageBoxAnswers.clear();
        }
        for (size_t i = first; i < lines.size() && !stopped(); ++i)
            carryOut(lines[i]);
        if (!stopped())
            checkAnswersTaken();
        if (!stopped())
            result_.done = true;
        return result_;
    }

private:
    // A file named by the script, relative to the script's directory.
    std::string besideScript(const std::string& name) const
    {
        const fs::path path(name);
        return path.is_absolute() || setup_.scriptDirectory.empty()
                   ? path.string()
                   : (fs::path(setup_.scriptDirectory) / path).string();
    }

    bool stopped() const { return result_.line != 0 || !result_.reason.empty(); }

    ReplayResult stop(int line, const std::string& reason)
    {
        if (!stopped()) {
            result_.line = line;
            result_.reason = reason;
        }
        return result_;
    }

    bool parse(const std::string& script, std::vector<NumberedLine>& lines)
    {
        std::istringstream in(script);
        std::string text;
        for (int number = 1; std::getline(in, text); ++number) {
            std::string error;
            const auto line = parseScriptLine(text, error);
            if (!line) {
                stop(number, error);
                return false;
            }
            if (line->kind != ScriptLineKind::Blank)
                lines.push_back({number, *line});
        }
        return true;
    }

    // The program as runProgram starts it, on the headless windows, without the title screen.
    void start()
    {
        auto& system = testWindowSystem();
        system.reset();
        if (setup_.screenWidth > 0) {
            system.screen = {static_cast<int16_t>(setup_.screenWidth),
                             static_cast<int16_t>(setup_.screenHeight)};
        } else if (screen_.width > 0) {
            system.screen = {static_cast<int16_t>(screen_.width),
                             static_cast<int16_t>(screen_.height)};
        }
        if (screen_.mainHeight > 0)
            system.mainWindowHeight = static_cast<int16_t>(screen_.mainHeight);
        // A question with no answer line is answered cancel, so that nothing is done that the
        // script did not ask for, and the run stops; but the questions the program asks before
        // it drops work get the answer that does what it did before it asked them, so that
        // scripts written before them run as they did.
        system.unanswered = [](const ws::testing::MessageBoxRecord& box) {
            if (box.caption == texts::kSaveChangesCaption)
                return ws::IDNO;
            if (box.caption == texts::kPartialSaveCaption)
                return ws::IDOK;
            return ws::IDCANCEL;
        };
        system.whileMessageBox = [this](const ws::testing::MessageBoxRecord& box) {
            if (answersQueued_ > 0) {
                --answersQueued_;
                answerLines_.erase(answerLines_.begin());
                return;
            }
            const bool keepsTheOldWay = box.caption == texts::kSaveChangesCaption ||
                                        box.caption == texts::kPartialSaveCaption;
            if ((box.style & 0x000F) != ws::MB_OK && !keepsTheOldWay)
                stop(current_, "a message box asks \"" + box.text +
                                   "\" and no answer line is before this line");
        };
        resetProgramState();
        installWindowProcs();
        ws::SendMessage(ws::Window::Main, ws::WM_CREATE, 0, 0);
        ws::ShowWindow(ws::Window::Main, true);
        ws::UpdateWindow(ws::Window::Main);
        settle();
        system.messageBoxAnswers.clear();  // what boxes of the start-up took
    }

    // Runs what the line left queued: posted messages, paints and the ticks of a render.
    void settle()
    {
        auto& system = testWindowSystem();
        system.pump();
        for (int round = 0; !system.timers.empty() && round < kMaxTimerRounds; ++round) {
            system.fireTimers();
            system.pump();
        }
    }

    void carryOut(const NumberedLine& numbered)
    {
        const ScriptLine& line = numbered.line;
        auto& system = testWindowSystem();
        switch (line.kind) {
            case ScriptLineKind::Dialog:
            case ScriptLineKind::File:
                queueDialog(numbered);
                return;
            case ScriptLineKind::Answer:
                system.messageBoxAnswers.push_back(line.answer);
                ++answersQueued_;
                answerLines_.push_back(numbered.number);
                return;
            case ScriptLineKind::Size:
                system.window(line.window).client = {static_cast<int16_t>(line.width),
                                                     static_cast<int16_t>(line.height)};
                break;
            default:
                break;
        }
        // Closing the program releases the store: what the session made is kept for --dump.
        const bool closes =
            line.window == ws::Window::Main &&
            ((line.message == ws::WM_COMMAND && line.wParam == commandId(Command::Exit)) ||
             line.message == ws::WM_CLOSE);
        if (closes && !result_.closedStore) {
            result_.closedStore = std::make_shared<const FigureStore>(model.store);
        }
        current_ = numbered.number;
        const size_t opened = system.dialogsRun.size();
        const size_t queued = system.dialogScripts.size();
        if (line.message == ws::WM_SETFOCUS)
            ws::SetFocus(line.window);  // the window system tells both windows
        else
            ws::SendMessage(line.window, line.message, line.wParam, line.lParam);
        settle();
        if (stopped())
            return;
        const size_t taken = queued - system.dialogScripts.size();
        if (system.dialogsRun.size() - opened > taken) {
            stop(numbered.number, "the dialog " + system.dialogsRun[opened + taken] +
                                      " opened and no dialog line is before this line");
            return;
        }
        checkAnswersTaken();
    }

    // Answers left over after a line: lines that no dialog or message box took.
    void checkAnswersTaken()
    {
        if (!dialogLines_.empty())
            stop(dialogLines_.front(), "no dialog opened for this line");
        else if (!answerLines_.empty())
            stop(answerLines_.front(), "no message box asked for this answer");
    }

    void queueDialog(const NumberedLine& numbered)
    {
        dialogLines_.push_back(numbered.number);
        testWindowSystem().dialogScripts.push_back(
            [this, numbered](ScriptedDialog& dialog) { answerDialog(numbered, dialog); });
    }

    void answerDialog(const NumberedLine& numbered, ScriptedDialog& dialog)
    {
        dialogLines_.erase(dialogLines_.begin());
        const ScriptLine& line = numbered.line;
        const int number = numbered.number;
        if (line.kind == ScriptLineKind::File) {
            answerFileDialog(number, line.text, dialog);
        } else if (dialog.resource() != line.text) {
            stop(number, "the dialog is " + dialog.resource() + ", not " + line.text);
        } else {
            for (const DialogAction& action : line.actions) {
                if (dialog.ended()) {
                    stop(number, "the dialog has ended before all its actions were done");
                    break;
                }
                const bool known = action.kind == DialogAction::Kind::Click
                                       ? dialog.canClick(action.id)
                                       : dialog.hasControl(action.id);
                if (!known) {
                    stop(number, "the dialog " + dialog.resource() + " has no control " +
                                     std::to_string(action.id));
                    break;
                }
                const bool onALine = action.kind == DialogAction::Kind::Select ||
                                     action.kind == DialogAction::Kind::DoubleClick;
                if (onALine && action.value >= static_cast<int>(dialog.lines(action.id).size())) {
                    stop(number, "the list " + std::to_string(action.id) + " has no line " +
                                     std::to_string(action.value));
                    break;
                }
                act(dialog, action);
            }
        }
        if (!dialog.ended() && !stopped()) {
            stop(number, "the dialog " + dialog.resource() +
                             " was left open (end it with click 1 or click 2)");
        }
    }

    static void act(ScriptedDialog& dialog, const DialogAction& a)
    {
        switch (a.kind) {
            case DialogAction::Kind::Type:
                dialog.type(a.id, a.text);
                break;
            case DialogAction::Kind::Click:
                dialog.click(a.id);
                break;
            case DialogAction::Kind::Focus:
                dialog.focus(a.id);
                break;
            case DialogAction::Kind::Scroll:
                dialog.scroll(a.id, static_cast<uint16_t>(a.code), a.value, a.vertical);
                break;
            case DialogAction::Kind::Select:
                dialog.selectLine(a.id, a.value);
                break;
            case DialogAction::Kind::DoubleClick:
                dialog.doubleClickLine(a.id, a.value);
                break;
        }
    }

    // The save dialog takes the name as typed; the load dialog selects it in its listing.
    void answerFileDialog(int number, const std::string& name, ScriptedDialog& dialog)
    {
        if (dialog.resource() == "F_DSAVE") {
            // OK would enter a directory selected in the listing (the first line, in a
            // directory without pattern files): the name is taken with none selected, as a
            // user clears the list's selection before typing it.
            const std::vector<std::string> listed = dialog.lines(FILE_LIST);
            const int selected = dialog.ListGetCurSel(FILE_LIST);
            if (selected >= 0 && selected < static_cast<int>(listed.size()) &&
                listed[static_cast<size_t>(selected)].starts_with("["))
                dialog.ListSetCurSel(FILE_LIST, -1);
            dialog.type(FILE_NAME_EDIT, name);
            dialog.click(ID_OK);
        } else if (dialog.resource() == "F_DLOAD") {
            const std::vector<std::string> listed = dialog.lines(FILE_LIST);
            for (size_t i = 0; i < listed.size(); ++i) {
                if (listed[i] == name) {
                    dialog.selectLine(FILE_LIST, static_cast<int>(i));
                    dialog.click(ID_OK);
                    return;
                }
            }
            stop(number, "the load dialog lists no file " + name);
            dialog.click(ID_CANCEL);
        } else {
            stop(number, "the dialog is " + dialog.resource() + ", not a file dialog");
        }
    }

    ReplaySetup setup_;
    ScriptLine screen_;
    std::string settings_;
    std::string model_;
    ReplayResult result_;
    int current_ = 0;
    int answersQueued_ = 0;
    std::vector<int> dialogLines_;
    std::vector<int> answerLines_;
};

// The store as `kestrix dump --json` prints a file that holds it, named after the script.
int dumpStore(const FigureStore& figuresOf, const std::string& scriptPath, std::ostream& out,
              std::ostream& err)
{
    std::vector<const Figure*> figures;
    for (const Figure& figure : figuresOf.figures) {
        if (figure.kind != FIGURE_EMPTY)
            figures.push_back(&figure);
    }
    std::error_code ec;
    const fs::path file =
        fs::temp_directory_path(ec) / ("kestrix-run-" + std::to_string(::getpid()) + ".PAT");
    if (!platform::writeWholeFile(file.string(), encodePatternFile(figures))) {
        err << "kestrix run: cannot write the store for --dump\n";
        return 1;
    }
    std::ostringstream dumped;
    const int code = runDumpCommand(file.string(), true, dumped, err);
    fs::remove(file, ec);
    std::string text = dumped.str();
    const std::string path = file.string();
    const size_t at = text.find(path);
    if (at != std::string::npos)
        text.replace(at, path.size(), scriptPath);
    out << text;
    return code;
}

}  // namespace

ReplayResult replayScript(const std::string& script, const ReplaySetup& setup)
{
    Replay replay(setup);
    return replay.run(script);
}

int runRunCommand(const RunCommandOptions& options, std::ostream& out, std::ostream& err)
{
    const auto bytes = platform::readWholeFile(options.scriptPath, 16 * 1024 * 1024);
    if (!bytes) {
        reportCannotOpen(err, "kestrix run", "script", options.scriptPath);
        return 1;
    }
    ReplaySetup setup = options.setup;
    setup.scriptDirectory = fs::path(options.scriptPath).parent_path().string();
    const ReplayResult result = replayScript(std::string(bytes->begin(), bytes->end()), setup);
    if (!result.done) {
        err << "kestrix run: " << options.scriptPath;
        if (result.line > 0)
            err << " line " << result.line;
        err << ": " << result.reason << "\n";
        return 1;
    }
    if (!options.saveMappingPath.empty()) {
        const std::string text = formatMappingTable(model.scene.mapping, MAPPING_COUNT);
        if (platform::writeFileSafely(options.saveMappingPath,
                                      std::vector<uint8_t>(text.begin(), text.end())) !=
            platform::WriteResult::Done) {
            reportCannotWrite(err, "kestrix run", options.saveMappingPath);
            return 1;
        }
    }
    if (!options.dump)
        return 0;
    return dumpStore(result.closedStore ? *result.closedStore : model.store, options.scriptPath,
                     out, err);
}

}  // namespace kestrix
