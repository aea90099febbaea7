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
#include "platform/profile.h"
#include "platform/testing/testwindowsystem.h"
#include "platform/windowsystem.h"
#include "scenefile/mappingfile.h"
#include "shell/filecommands.h"
#include "shell/mainwindow.h"
#include "shell/programstate.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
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

// The longest script read: far more than any session records.
constexpr size_t kMaxScriptBytes = size_t{16} << 20;

// The private directory of the running session, removed by the signals that end the process
// as well as by its normal end: kept as a fixed string, as a signal handler can only use that.
char privateDirectory[4096] = {};
volatile sig_atomic_t privateLive = 0;
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

// Removes a directory with everything in it, a few levels deep, with calls a signal handler
// may make.
void removeTreeAt(int parent, const char* name, int depth)
{
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        alignas(8) char buffer[2048];
        for (;;) {
            const long got = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            for (long at = 0; at < got;) {
                struct Entry {
                    uint64_t inode;
                    int64_t offset;
                    unsigned short length;
                    unsigned char type;
                    char name[1];
                };
                const auto* e = reinterpret_cast<const Entry*>(buffer + at);
                const bool dot = e->name[0] == '.' &&
                                 (e->name[1] == '\0' || (e->name[1] == '.' && e->name[2] == '\0'));
                if (!dot && ::unlinkat(fd, e->name, 0) != 0 && errno == EISDIR && depth > 0)
                    removeTreeAt(fd, e->name, depth - 1);
                at += e->length;
            }
        }
        ::close(fd);
    }
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

void removePrivateDirectory()
{
    if (privateLive == 0)
        return;
    privateLive = 0;
    removeTreeAt(AT_FDCWD, privateDirectory, 4);
}

void endOnSignal(int signal)
{
    removePrivateDirectory();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// The private directories of sessions whose process is gone (killed where nothing could
// clean up): the user's own, named for a process that no longer runs.
void removeAbandonedDirectories(const fs::path& base)
{
    std::error_code ec;
    const std::string prefix = "kestrix-run-";
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0)
            continue;
        const size_t digits = name.find_first_not_of("0123456789", prefix.size());
        if (digits == prefix.size() || digits == std::string::npos || name[digits] != '-')
            continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
            st.st_uid != ::geteuid() || pid <= 0 || pid == ::getpid() ||
            ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);
    }
}

// XDG_CONFIG_HOME pointed at a directory of the session's own while it runs (made afresh,
// only the user may enter it), so that the session reads the settings it was given and its
// close writes nothing of the user's; removed when the session ends, however it ends but by
// SIGKILL (whose directory the next session removes).
class PrivateSettings {
public:
    explicit PrivateSettings(const std::optional<std::vector<uint8_t>>& settings,
                             std::string& error)
    {
        std::error_code ec;
        const fs::path base = fs::temp_directory_path(ec);
        removeAbandonedDirectories(base);
        std::string name =
            (base / ("kestrix-run-" + std::to_string(::getpid()) + "-XXXXXX")).string();
        if (name.size() >= sizeof privateDirectory || ::mkdtemp(name.data()) == nullptr) {
            error = "cannot make a directory for the session's settings";
            return;
        }
        directory_ = name;
        const std::string settingsDirectory = (directory_ / "kestrix").string();
        std::snprintf(privateDirectory, sizeof privateDirectory, "%s", name.c_str());
        privateLive = 1;
        for (int signal : kEndingSignals) {
            struct sigaction action {};
            action.sa_handler = endOnSignal;
            sigemptyset(&action.sa_mask);
            struct sigaction old {};
            ::sigaction(signal, nullptr, &old);
            // A signal the caller ignores stays ignored.
            if (old.sa_handler != SIG_IGN)
                ::sigaction(signal, &action, nullptr);
        }
        if (::mkdir(settingsDirectory.c_str(), 0700) != 0) {
            error = "cannot make a directory for the session's settings";
            return;
        }
        if (settings) {
            const std::string file = settingsDirectory + "/VELDRA.INI";
            const int fd =
                ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            size_t done = 0;
            while (fd >= 0 && done < settings->size()) {
                const ssize_t put = ::write(fd, settings->data() + done, settings->size() - done);
                if (put < 0 && errno == EINTR)
                    continue;
                if (put <= 0)
                    break;
                done += static_cast<size_t>(put);
            }
            if (fd < 0 || ::close(fd) != 0 || done != settings->size()) {
                error = "cannot copy the settings file for the session";
                return;
            }
        }
        // What the program keeps of a session besides its settings stays in here too.
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"}) {
            const char* old = std::getenv(variable);
            previous_.emplace_back(variable,
                                   old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        }
        ::setenv("XDG_CONFIG_HOME", directory_.c_str(), 1);
        ::setenv("XDG_STATE_HOME", (directory_ / "state").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (directory_ / "cache").c_str(), 1);
    }
    ~PrivateSettings()
    {
        for (const auto& [variable, value] : previous_) {
            if (value)
                ::setenv(variable, value->c_str(), 1);
            else
                ::unsetenv(variable);
        }
        removePrivateDirectory();
        for (int signal : kEndingSignals) {
            struct sigaction old {};
            ::sigaction(signal, nullptr, &old);
            if (old.sa_handler == endOnSignal)
                ::signal(signal, SIG_DFL);
        }
    }
    PrivateSettings(const PrivateSettings&) = delete;
    PrivateSettings& operator=(const PrivateSettings&) = delete;

private:
    fs::path directory_;
    std::vector<std::pair<const char*, std::optional<std::string>>> previous_;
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
        // The files the session starts from are read before anything starts: a settings file
        // the program cannot read, or a model that is no pattern file, stops the run.
        std::optional<std::vector<uint8_t>> settingsBytes;
        if (!settings_.empty()) {
            settingsBytes = readInput(settings_, platform::ProfileDocument::kMaxFileBytes + 1);
            if (!settingsBytes)
                return stop(0, fillText(texts::kCommandCannotOpen, {"settings file", settings_}));
            if (const std::string fault = settingsFault(*settingsBytes); !fault.empty())
                return stop(0, fillText(texts::kCommandNotA, {settings_, "settings file", fault}));
        }
        if (!model_.empty()) {
            const auto bytes = platform::readWholeFile(model_, MAX_PATTERN_FILE_BYTES);
            if (!bytes)
                return stop(0, fillText(texts::kCommandCannotOpen, {"pattern file", model_}));
            if (const PatternFile file = parsePatternFile(*bytes); !file.ok())
                return stop(0, fillText(texts::kCommandNotA, {model_, "pattern file", file.error}));
        }
        std::string error;
        PrivateSettings privateSettings(settingsBytes, error);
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
                system.desktopChoices.clear();
                system.desktopFileDialog = false;
            }
        } unhook;
        start();
        // A session that used the desktop's file dialog has one in its replay.
        testWindowSystem().desktopFileDialog = std::any_of(
            lines.begin(), lines.end(),
            [](const NumberedLine& n) { return n.line.kind == ScriptLineKind::Desktop; });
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
            case ScriptLineKind::Desktop:
                system.desktopChoices.push_back(line.answer == ws::IDOK
                                                    ? std::optional(besideScript(line.text))
                                                    : std::nullopt);
                desktopLines_.push_back(numbered.number);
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
        if (line.message == ws::WM_DROPFILES) {
            system.droppedFiles.clear();
            for (const std::string& file : line.files)
                system.droppedFiles.push_back(besideScript(file));
        }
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
        // The desktop dialogs take their lines in order: those left are the last queued.
        const size_t waiting = testWindowSystem().desktopChoices.size();
        if (desktopLines_.size() > waiting)
            desktopLines_.erase(desktopLines_.begin(),
                                desktopLines_.end() - static_cast<std::ptrdiff_t>(waiting));
        if (!desktopLines_.empty())
            stop(desktopLines_.front(), "no desktop file dialog opened for this line");
        else if (!dialogLines_.empty())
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
    std::vector<int> desktopLines_;
};

// The store as `kestrix dump --json` prints a file that holds it, named after the script;
// printed from memory, with no file in between.
int dumpStore(const FigureStore& figuresOf, const std::string& scriptPath, std::ostream& out,
              std::ostream& err)
{
    std::vector<const Figure*> figures;
    for (const Figure& figure : figuresOf.figures) {
        if (figure.kind != FIGURE_EMPTY)
            figures.push_back(&figure);
    }
    if (!dumpPattern(scriptPath, encodePatternFile(figures), true, out)) {
        err << "kestrix run: the store cannot be printed for --dump\n";
        return 1;
    }
    return 0;
}

// The files a script names in its start lines, beside it.
std::vector<NamedFile> startFilesOf(const std::string& script, const std::string& directory)
{
    std::vector<NamedFile> files;
    std::istringstream in(script);
    std::string text;
    while (std::getline(in, text)) {
        std::string error;
        const std::optional<ScriptLine> line = parseScriptLine(text, error);
        if (!line)
            break;
        if (line->kind == ScriptLineKind::Blank)
            continue;
        if (line->kind != ScriptLineKind::Settings && line->kind != ScriptLineKind::Model &&
            line->kind != ScriptLineKind::Screen)
            break;
        if (line->kind == ScriptLineKind::Screen)
            continue;
        const fs::path path(line->text);
        files.push_back(
            {path.is_absolute() || directory.empty() ? path.string()
                                                     : (fs::path(directory) / path).string(),
             line->kind == ScriptLineKind::Settings ? "the settings file" : "the model"});
    }
    return files;
}

}  // namespace

ReplayResult replayScript(const std::string& script, const ReplaySetup& setup)
{
    Replay replay(setup);
    return replay.run(script);
}

int runRunCommand(const RunCommandOptions& options, std::ostream& out, std::ostream& err)
{
    constexpr const char* kCommand = "kestrix run";
    const auto bytes = platform::readWholeFile(options.scriptPath, kMaxScriptBytes + 1);
    if (!bytes) {
        reportCannotOpen(err, kCommand, "script", options.scriptPath);
        return 1;
    }
    if (bytes->size() > kMaxScriptBytes) {
        reportNotA(err, kCommand, options.scriptPath, "script", "it is larger than 16 MiB");
        return 1;
    }
    const std::string script(bytes->begin(), bytes->end());
    ReplaySetup setup = options.setup;
    setup.scriptDirectory = fs::path(options.scriptPath).parent_path().string();
    // The mapping table may not replace a file the session reads.
    std::vector<NamedFile> inputs = {{options.scriptPath, "the script"},
                                     {options.setup.settingsPath, "the settings file"}};
    for (const NamedFile& f : startFilesOf(script, setup.scriptDirectory))
        inputs.push_back(f);
    const std::vector<NamedFile> outputs = {{options.saveMappingPath, "--save-mapping"}};
    if (const int refused = refuseOutputsThatAreInputs(kCommand, inputs, outputs, err);
        refused != 0)
        return refused;
    const ReplayResult result = replayScript(script, setup);
    if (!result.done) {
        err << kCommand << ": " << options.scriptPath;
        if (result.line > 0)
            err << " line " << result.line;
        err << ": " << result.reason << "\n";
        return 1;
    }
    if (!options.saveMappingPath.empty()) {
        const std::vector<MappingEntry> table(std::begin(model.scene.mapping),
                                              std::end(model.scene.mapping));
        for (const NamedFile& picture : picturesOf(table))
            inputs.push_back(picture);
        if (const int refused = refuseOutputsThatAreInputs(kCommand, inputs, outputs, err);
            refused != 0)
            return refused;
        const std::string text = formatMappingTable(model.scene.mapping, MAPPING_COUNT);
        if (platform::writeFileSafely(options.saveMappingPath,
                                      std::vector<uint8_t>(text.begin(), text.end()),
                                      platform::NameLookup::Exact) != platform::WriteResult::Done) {
            reportCannotWrite(err, kCommand, options.saveMappingPath);
            return 1;
        }
    }
    if (!options.dump)
        return 0;
    return dumpStore(result.closedStore ? *result.closedStore : model.store, options.scriptPath,
                     out, err);
}

}  // namespace kestrix
