// kestrix-run: `kestrix run`, the replay of a session on the headless window system. The
// program's own binary starts it with the arguments after "run".
#include "cli/runcommand.h"
#include "commandline.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using namespace kestrix::app;
    // A write past a file-size limit is an ordinary write error that the writer reports.
    ::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        RunArguments parsed;
        std::string error;
        if (!parseRunArguments(args, parsed, error)) {
            std::cerr << badUsageText("run", error);
            return kExitBadUsage;
        }
        if (parsed.help) {
            std::cout << helpText("run") << guideText();
            return kExitDone;
        }
        kestrix::RunCommandOptions options;
        options.scriptPath = parsed.scriptPath;
        options.setup.settingsPath = parsed.settingsPath;
        options.setup.screenWidth = parsed.screenWidth;
        options.setup.screenHeight = parsed.screenHeight;
        options.dump = parsed.dump;
        options.saveMappingPath = parsed.saveMappingPath;
        return kestrix::runRunCommand(options, std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        std::fputs("kestrix run: out of memory\n", stderr);
        return kExitBadInput;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kestrix run: %s\n", e.what());
        return kExitBadInput;
    }
}
