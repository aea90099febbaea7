// Random bytes as the session script of `kestrix run`: a script that does not read stops the
// replay at the line the reader names, for its reason; one that reads is written back line by
// line, and the written script reads as the same lines and writes as the same text. Then the
// script is replayed on the headless window system, as `kestrix run` replays it, in a private
// directory that holds a model, its settings file and a picture; the store it leaves is whole.
//
// Bounds that keep one input short: the first lines only, a small screen and small views (the
// render's size), the start files taken from the directory by their last name.
#include "cli/runcommand.h"
#include "cli/script.h"
#include "model/figurestore.h"
#include "model/modelstate.h"
#include "platform/files.h"
#include "privatedirectory.h"
#include "raytrace/bmp.h"

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace kestrix;

namespace {

// Lines carried out of one input; the largest screen, the largest editing view and the
// largest of the other windows (the perspective view's size is the render's) in pixels.
constexpr size_t kMaxLinesRun = 64;
constexpr int kMaxScreenWidth = 96;
constexpr int kMaxScreenHeight = 72;
constexpr int kMaxEditingView = 640;
constexpr int kMaxOtherWindow = 32;

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "session-script fuzz check failed: %s\n", what);
        std::abort();
    }
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool sameLine(const ScriptLine& a, const ScriptLine& b)
{
    return a.kind == b.kind && a.window == b.window && a.message == b.message &&
           a.wParam == b.wParam && a.lParam == b.lParam && a.width == b.width &&
           a.height == b.height && a.mainHeight == b.mainHeight && a.text == b.text &&
           a.actions == b.actions && a.answer == b.answer && a.files == b.files;
}

// The files an input finds in the directory; everything else it leaves there is removed.
const std::set<std::string>& seeds()
{
    static const std::set<std::string> names = {"STILL.PAT", "STILL.INI", "CHECKS.BMP"};
    return names;
}

fuzzing::PrivateDirectory& directory()
{
    static fuzzing::PrivateDirectory& made = []() -> fuzzing::PrivateDirectory& {
        fuzzing::PrivateDirectory& dir = fuzzing::PrivateDirectory::make("sessionscript");
        namespace fs = std::filesystem;
        for (const char* name : {"STILL.PAT", "STILL.INI"}) {
            std::error_code ec;
            fs::copy_file(fs::path(KESTRIX_EXAMPLES_DIR) / name, fs::path(dir.path()) / name, ec);
            require(!ec, "the example files are copied into the directory");
        }
        std::vector<uint8_t> indices(16);
        std::vector<uint8_t> red(256), green(256), blue(256);
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = static_cast<uint8_t>((i + i / 4) % 2);
        red[1] = 255;
        green[1] = 255;
        const std::vector<uint8_t> bmp =
            writeBitmap8(4, 4, indices, red.data(), green.data(), blue.data());
        require(platform::writeFileSafely(dir.path() + "/CHECKS.BMP", bmp) ==
                    platform::WriteResult::Done,
                "the picture is written into the directory");
        // The session's own settings directory goes in here too.
        ::setenv("TMPDIR", dir.path().c_str(), 1);
        return dir;
    }();
    return made;
}

// The script as the replay is given it: the first lines, the start files by their last name
// in the directory, the screen and the windows no larger than the bounds, and the perspective
// view made small once the program has started.
std::string bounded(const std::vector<ScriptLine>& lines, int& screenWidth, int& screenHeight)
{
    std::string text;
    size_t run = 0;
    bool started = false;
    screenWidth = kMaxScreenWidth;
    screenHeight = kMaxScreenHeight;
    for (ScriptLine line : lines) {
        if (line.kind == ScriptLineKind::Blank)
            continue;
        if (++run > kMaxLinesRun)
            break;
        const bool start = line.kind == ScriptLineKind::Screen ||
                           line.kind == ScriptLineKind::Settings ||
                           line.kind == ScriptLineKind::Model;
        if (!start && !started) {
            text += "size perspective " + std::to_string(kMaxOtherWindow) + " " +
                    std::to_string(kMaxOtherWindow) + "\n";
            started = true;
        }
        switch (line.kind) {
            case ScriptLineKind::Settings:
            case ScriptLineKind::Model: {
                const std::string name = std::filesystem::path(line.text).filename().string();
                line.text = name.empty() || name == "." || name == ".." ? "NONE" : name;
                break;
            }
            case ScriptLineKind::Desktop:
                if (!line.text.empty()) {
                    const std::string name = std::filesystem::path(line.text).filename().string();
                    line.text = name.empty() || name == "." || name == ".." ? "NONE" : name;
                }
                break;
            case ScriptLineKind::Message:
                // Dropped files, like the start's, are the private directory's own.
                for (std::string& file : line.files) {
                    const std::string name = std::filesystem::path(file).filename().string();
                    file = name.empty() || name == "." || name == ".." ? "NONE" : name;
                }
                break;
            case ScriptLineKind::Screen:
                screenWidth = std::min(line.width, kMaxScreenWidth);
                screenHeight = std::min(line.height, kMaxScreenHeight);
                line.width = screenWidth;
                line.height = screenHeight;
                line.mainHeight = std::min(line.mainHeight, kMaxScreenHeight);
                break;
            case ScriptLineKind::Size: {
                const bool editing = line.window == ws::Window::Top ||
                                     line.window == ws::Window::Front ||
                                     line.window == ws::Window::Side;
                const int most = editing ? kMaxEditingView : kMaxOtherWindow;
                line.width = std::min(line.width, most);
                line.height = std::min(line.height, most);
                break;
            }
            default:
                break;
        }
        text += formatScriptLine(line) + "\n";
    }
    return text;
}

// The signals whose handlers the replay sets while it runs and clears after: the fuzzer's own
// are put back.
constexpr int kReplaySignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzing::fixArtifactPrefix(argc, argv);
    if (!directory().confined()) {
        std::fprintf(stderr,
                     "fuzz_sessionscript: this kernel has no Landlock to keep a session's "
                     "files inside %s: scripts are read and written, not replayed\n",
                     directory().path().c_str());
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    fuzzing::PrivateDirectory& dir = directory();
    ReplaySetup setup;
    setup.scriptDirectory = dir.path();

    std::vector<ScriptLine> parsed;
    int number = 0;
    for (const std::string& text : linesOf(input)) {
        ++number;
        std::string error;
        const std::optional<ScriptLine> line = parseScriptLine(text, error);
        if (!line) {
            require(!error.empty(), "a refused line has its reason");
            // The replay reads every line before it starts anything.
            const ReplayResult result = replayScript(input, setup);
            require(!result.done && result.line == number && result.reason == error,
                    "the replay stops at the line that does not read, for its reason");
            return 0;
        }
        parsed.push_back(*line);
    }

    std::string written;
    for (const ScriptLine& line : parsed)
        written += formatScriptLine(line) + "\n";
    const std::vector<std::string> again = linesOf(written);
    require(again.size() == parsed.size(), "every line is written as one line");
    std::string rewritten;
    for (size_t i = 0; i < again.size(); ++i) {
        std::string error;
        const std::optional<ScriptLine> line = parseScriptLine(again[i], error);
        require(line.has_value(), "a written line reads back");
        require(sameLine(*line, parsed[i]), "a written line reads back as the line it was");
        rewritten += formatScriptLine(*line) + "\n";
    }
    require(rewritten == written, "the lines read back are written as the same text");

    if (!dir.confined())
        return 0;
    const std::string script = bounded(parsed, setup.screenWidth, setup.screenHeight);
    struct sigaction saved[std::size(kReplaySignals)];
    for (size_t i = 0; i < std::size(kReplaySignals); ++i)
        ::sigaction(kReplaySignals[i], nullptr, &saved[i]);
    dir.run([&] {
        const ReplayResult result = replayScript(script, setup);
        require(result.done || !result.reason.empty(), "a stopped replay says why");
        require(result.line >= 0 && static_cast<size_t>(result.line) <= linesOf(script).size(),
                "a replay stops at one of its lines");
        int used = 0;
        for (const Figure& f : model.store.figures)
            used += f.kind != FIGURE_EMPTY ? 1 : 0;
        require(used == model.store.figureCount, "figureCount counts the figures in use");
        dir.clearExcept(seeds());
    });
    for (size_t i = 0; i < std::size(kReplaySignals); ++i)
        ::sigaction(kReplaySignals[i], &saved[i], nullptr);
    return 0;
}
