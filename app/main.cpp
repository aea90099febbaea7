// kestrix: the program, and the subcommands of the same binary chosen by the first argument.
#include "cli/commandfiles.h"
#include "cli/recorder.h"
#include "commandline.h"
#include "platform/files.h"
#include "platform/qt/qtapplication.h"
#include "resources/texts.h"
#include "shell/language.h"
#include "shell/mainwindow.h"
#include "shell/settings.h"

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <vector>

namespace {

// A window system to show the windows on: an X or Wayland display, or a platform named for
// the toolkit (offscreen, for one).
bool displayAvailable()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return true;
    }
    return false;
}

int startProgram(int argc, char** argv, const std::vector<std::string>& args)
{
    using namespace kestrix::app;
    ProgramArguments parsed;
    std::string error;
    if (!parseProgramArguments(args, parsed, error)) {
        std::fputs(badUsageText("", error).c_str(), stderr);
        return kExitBadUsage;
    }
    if (parsed.help) {
        std::fputs((usageText() + guideText()).c_str(), stdout);
        return kExitDone;
    }
    if (parsed.version) {
        std::printf("kestrix %s\n", KESTRIX_VERSION);
        return kExitDone;
    }
    if (!parsed.modelPath.empty() && !kestrix::platform::fileExists(parsed.modelPath)) {
        const std::string message = kestrix::fillText(kestrix::texts::kCommandCannotOpen,
                                                      {"pattern file", parsed.modelPath});
        std::fprintf(stderr, "kestrix: %s\n", message.c_str());
        return kExitBadInput;
    }
    if (!displayAvailable()) {
        std::fputs(
            "kestrix: the program needs a display (DISPLAY or WAYLAND_DISPLAY is not set);"
            " kestrix render, dump, export and run work without one\n",
            stderr);
        return kExitBadInput;
    }
    QApplication app(argc, argv);
    kestrix::ws::qt::prepareApplication(app);
    kestrix::ws::qt::installLanguage(
        kestrix::startLanguage(parsed.language, kestrix::settingsFilePath()));
    if (!parsed.recordPath.empty() &&
        !kestrix::sessionRecorder.open(parsed.recordPath, kestrix::settingsFilePath(),
                                       parsed.modelPath, error)) {
        std::fprintf(stderr, "kestrix: %s\n", error.c_str());
        return kExitBadInput;
    }
    const int code = kestrix::runProgram(parsed.modelPath);
    kestrix::sessionRecorder.close();
    return code;
}

}  // namespace

int main(int argc, char** argv)
{
    // A write past a file-size limit is an ordinary write error that the writer reports, not
    // the end of the program.
    ::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        const int subcommand = kestrix::app::runSubcommand(args);
        return subcommand >= 0 ? subcommand : startProgram(argc, argv, args);
    } catch (const std::bad_alloc&) {
        // Never an abort: a line and the exit code of bad input.
        std::fputs("kestrix: out of memory\n", stderr);
        return kestrix::app::kExitBadInput;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kestrix: %s\n", e.what());
        return kestrix::app::kExitBadInput;
    }
}
