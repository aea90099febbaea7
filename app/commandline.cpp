#include "commandline.h"

#include "cli/dumpcommand.h"
#include "cli/exportcommand.h"
#include "model/decimal.h"
#include "resources/texts.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>

namespace kestrix::app {

namespace {

// "WxH" with both in 1 ... 32767.
bool parseSize(const std::string& text, int& width, int& height)
{
    const size_t x = text.find_first_of("xX");
    return x != std::string::npos && wholeInteger(text.substr(0, x), 1, 32767, width) &&
           wholeInteger(text.substr(x + 1), 1, 32767, height);
}

// An option of a command: its name and what it does with the argument after it (nothing for
// a flag); it returns the error message, empty when the value was good.
struct Option {
    std::string name;
    bool takesValue = false;
    std::function<std::string(const std::string& value)> apply;
};

Option flagOption(const char* name, bool& into)
{
    return {name, false, [&into](const std::string&) {
                into = true;
                return std::string();
            }};
}

Option textOption(const char* name, std::string& into)
{
    return {name, true, [&into](const std::string& value) {
                into = value;
                return std::string();
            }};
}

Option sizeOption(const char* name, int& width, int& height)
{
    return {name, true, [name, &width, &height](const std::string& value) {
                return parseSize(value, width, height)
                           ? std::string()
                           : std::string(name) + " takes WxH with both from 1 to 32767, not " +
                                 value;
            }};
}

Option numberOption(const char* name, int minimum, int maximum, int& into)
{
    return {name, true, [=, &into](const std::string& value) {
                return wholeInteger(value, minimum, maximum, into)
                           ? std::string()
                           : std::string(name) + " takes a number from " + std::to_string(minimum) +
                                 " to " + std::to_string(maximum) + ", not " + value;
            }};
}

// What a command line may hold besides -h and --help: its options and at most one pattern
// file, which some commands need.
struct Syntax {
    // What is done with the file, for the messages ("rendered").
    const char* fileVerb;
    bool needsFile;
    std::vector<Option> options;
    // What the file is, for the messages.
    const char* fileNoun = "pattern file";
};

// Reads the arguments of one command. -h or --help ends the reading (help is set); an option
// that takes a value takes the next argument, which must not be empty; any other argument
// starting with '-' (but "-" itself) is an unknown option; the rest name the pattern file.
bool parseArguments(const std::vector<std::string>& args, const Syntax& syntax, std::string& file,
                    bool& help, std::string& error)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-h" || arg == "--help") {
            help = true;
            return true;
        }
        const auto option = std::find_if(syntax.options.begin(), syntax.options.end(),
                                         [&](const Option& o) { return o.name == arg; });
        if (option != syntax.options.end()) {
            std::string value;
            if (option->takesValue) {
                if (i + 1 >= args.size() || args[i + 1].empty()) {
                    error = arg + " needs a value";
                    return false;
                }
                value = args[++i];
            }
            error = option->apply(value);
            if (!error.empty()) {
                return false;
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + arg;
            return false;
        } else if (!file.empty()) {
            error = std::string("only one ") + syntax.fileNoun + " can be " + syntax.fileVerb;
            return false;
        } else if (arg.empty()) {
            error = std::string("the ") + syntax.fileNoun + " name is empty";
            return false;
        } else {
            file = arg;
        }
    }
    if (syntax.needsFile && file.empty()) {
        error = std::string("no ") + syntax.fileNoun + " given";
        return false;
    }
    return true;
}

// The replay runs in kestrix-run beside this binary (see app/CMakeLists.txt): it is started in
// this process's place, with the same arguments.
int startReplay(const std::vector<std::string>& args)
{
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string helper = (self.parent_path() / "kestrix-run").string();
    std::vector<char*> argv;
    std::string name = "kestrix-run";
    argv.push_back(name.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    ::execv(helper.c_str(), argv.data());
    std::fprintf(stderr, "kestrix run: cannot start %s\n", helper.c_str());
    return kExitBadInput;
}

}  // namespace

bool parseProgramArguments(const std::vector<std::string>& args, ProgramArguments& out,
                           std::string& error)
{
    out = {};
    const Syntax syntax = {
        "opened",
        false,
        {textOption("--record", out.recordPath), flagOption("--version", out.version)}};
    return parseArguments(args, syntax, out.modelPath, out.help, error);
}

bool parseRenderArguments(const std::vector<std::string>& args, RenderCommandOptions& out,
                          bool& help, std::string& error)
{
    out = {};
    help = false;
    const Syntax syntax = {"rendered",
                           true,
                           {
                               textOption("-o", out.outputPath),
                               textOption("--png", out.pngPath),
                               textOption("--settings", out.settingsPath),
                               textOption("--mapping", out.mappingPath),
                               sizeOption("--size", out.width, out.height),
                               sizeOption("--plane", out.planeWidth, out.planeHeight),
                               numberOption("--threads", 1, 1024, out.threads),
                               numberOption("--samples", 1, 8, out.samples),
                               // Kept for the scripts of before: the optimised palette is
                               // the default now.
                               flagOption("--optimise", out.optimise),
                               {"--default-palette", false,
                                [&out](const std::string&) {
                                    out.optimise = false;
                                    return std::string();
                                }},
                               flagOption("--trace-all", out.traceAll),
                               flagOption("--reference", out.reference),
                           }};
    if (!parseArguments(args, syntax, out.modelPath, help, error)) {
        return false;
    }
    if (!help && out.outputPath.empty()) {
        error = "no picture file given (-o PICTURE.BMP)";
        return false;
    }
    return true;
}

bool parseRunArguments(const std::vector<std::string>& args, RunArguments& out, std::string& error)
{
    out = {};
    const Syntax syntax = {"replayed",
                           true,
                           {
                               textOption("--settings", out.settingsPath),
                               sizeOption("--screen", out.screenWidth, out.screenHeight),
                               flagOption("--dump", out.dump),
                               textOption("--save-mapping", out.saveMappingPath),
                           },
                           "script"};
    return parseArguments(args, syntax, out.scriptPath, out.help, error);
}

bool parseExportArguments(const std::vector<std::string>& args, ExportArguments& out,
                          std::string& error)
{
    out = {};
    const Syntax syntax = {
        "exported",
        true,
        {textOption("-o", out.outputPath), textOption("--settings", out.settingsPath)}};
    if (!parseArguments(args, syntax, out.modelPath, out.help, error))
        return false;
    if (!out.help && out.outputPath.empty()) {
        error = "no mesh file given (-o MODEL.obj or MODEL.stl)";
        return false;
    }
    return true;
}

bool parseDumpArguments(const std::vector<std::string>& args, DumpArguments& out,
                        std::string& error)
{
    out = {};
    const Syntax syntax = {"dumped", true, {flagOption("--json", out.json)}};
    return parseArguments(args, syntax, out.modelPath, out.help, error);
}

int runSubcommand(const std::vector<std::string>& args)
{
    if (args.empty()) {
        return -1;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    std::string error;
    if (args[0] == "render") {
        RenderCommandOptions options;
        bool help = false;
        if (!parseRenderArguments(rest, options, help, error)) {
            std::cerr << "kestrix render: " << error << "\n" << renderUsageText();
            return kExitBadUsage;
        }
        if (help) {
            std::cout << renderUsageText();
            return kExitDone;
        }
        options.progress = ::isatty(STDERR_FILENO) != 0;
        return runRenderCommand(options, std::cerr);
    }
    if (args[0] == "dump") {
        DumpArguments dump;
        if (!parseDumpArguments(rest, dump, error)) {
            std::cerr << "kestrix dump: " << error << "\n" << texts::kDumpUsage << "\n";
            return kExitBadUsage;
        }
        if (dump.help) {
            std::cout << texts::kDumpUsage << "\n";
            return kExitDone;
        }
        return runDumpCommand(dump.modelPath, dump.json, std::cout, std::cerr);
    }
    if (args[0] == "help") {
        std::cout << usageText();
        return kExitDone;
    }
    if (args[0] == "export") {
        ExportArguments parsed;
        if (!parseExportArguments(rest, parsed, error)) {
            std::cerr << "kestrix export: " << error << "\n" << exportUsageText();
            return kExitBadUsage;
        }
        if (parsed.help) {
            std::cout << exportUsageText();
            return kExitDone;
        }
        return runExportCommand({parsed.modelPath, parsed.outputPath, parsed.settingsPath},
                                std::cerr);
    }
    if (args[0] == "run") {
        return startReplay(rest);
    }
    return -1;
}

std::string usageText()
{
    return "usage: kestrix [MODEL.PAT] [--record SCRIPT]\n"
           "       kestrix render MODEL.PAT -o PICTURE.BMP [options]  (kestrix render --help)\n"
           "       kestrix dump MODEL.PAT [--json]\n"
           "       kestrix export MODEL.PAT -o MODEL.obj|MODEL.stl [--settings FILE]\n"
           "       kestrix run SCRIPT [--screen WxH] [--settings FILE] [--dump]\n"
           "                      [--save-mapping FILE]\n"
           "       kestrix help | -h | --help\n"
           "       kestrix --version\n";
}

std::string runUsageText()
{
    return "usage: kestrix run SCRIPT [--screen WxH] [--settings FILE] [--dump]\n"
           "                   [--save-mapping FILE]\n"
           "  --screen WxH     the screen the program lays itself out in (default: the\n"
           "                   script's screen line, or 640x480)\n"
           "  --settings FILE  the settings file the session starts from (default: the\n"
           "                   script's settings line, or the built-in defaults)\n"
           "  --dump           print the figures at the end as kestrix dump --json does\n"
           "The script format is described in docs/scripts.md.\n";
}

std::string exportUsageText()
{
    return "usage: kestrix export MODEL.PAT -o MODEL.obj|MODEL.stl [--settings FILE]\n"
           "  -o FILE          the mesh file: .obj (with normals) or .stl (binary)\n"
           "  --settings FILE  the materials, for the smooth figures' vertex normals in OBJ\n";
}

std::string renderUsageText()
{
    return "usage: kestrix render MODEL.PAT -o PICTURE.BMP [--settings FILE] [--size WxH]\n"
           "                      [--plane WxH] [--png FILE] [--default-palette]\n"
           "                      [--trace-all] [--threads N] [--reference]\n"
           "                      [--mapping FILE]\n"
           "  --settings FILE  the scene of this settings file (default: the built-in scene)\n"
           "  --size WxH       the picture's size in pixels (default 480x414)\n"
           "  --plane WxH      the picture plane it shows (default: the size)\n"
           "  --png FILE       also write the traced colours as a true-colour PNG file\n"
           "  --default-palette  the fixed palette of the program (default: the picture's\n"
           "                   own colours; --optimise is accepted and means the default)\n"
           "  --trace-all      trace every pixel, not only those the figures cover\n"
           "  --threads N      tracing threads (default: one per core)\n"
           "  --reference      trace with the reference path (every ray meets every triangle)\n"
           "  --mapping FILE   the pictures on the figures, a table described in\n"
           "                   docs/mapping.md\n"
           "The colour plane files MAPTEST.RED, .GRN and .BLE are written in the current "
           "directory.\n";
}

}  // namespace kestrix::app
