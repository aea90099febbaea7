#include "commandline.h"

#include "resources/texts.h"
#include "shell/dumpcommand.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <iostream>

namespace kestrix::app {

namespace {

// A whole decimal number in minimum ... maximum.
bool parseNumber(const std::string& text, int minimum, int maximum, int& out)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end || value < minimum ||
        value > maximum) {
        return false;
    }
    out = value;
    return true;
}

// "WxH" with both in 1 ... 32767.
bool parseSize(const std::string& text, int& width, int& height)
{
    const size_t x = text.find_first_of("xX");
    return x != std::string::npos && parseNumber(text.substr(0, x), 1, 32767, width) &&
           parseNumber(text.substr(x + 1), 1, 32767, height);
}

}  // namespace

bool parseProgramArguments(const std::vector<std::string>& args, ProgramArguments& out,
                           std::string& error)
{
    out = {};
    for (const std::string& arg : args) {
        if (arg == "-h" || arg == "--help") {
            out.help = true;
            return true;
        }
        if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + arg;
            return false;
        }
        if (!out.modelPath.empty()) {
            error = "only one pattern file can be opened";
            return false;
        }
        if (arg.empty()) {
            error = "the pattern file name is empty";
            return false;
        }
        out.modelPath = arg;
    }
    return true;
}

bool parseRenderArguments(const std::vector<std::string>& args, RenderCommandOptions& out,
                          bool& help, std::string& error)
{
    out = {};
    help = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The value of an option that takes one.
        const auto value = [&](std::string& into) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = arg + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string text;
        if (arg == "-h" || arg == "--help") {
            help = true;
            return true;
        } else if (arg == "-o") {
            if (!value(out.outputPath)) {
                return false;
            }
        } else if (arg == "--png") {
            if (!value(out.pngPath)) {
                return false;
            }
        } else if (arg == "--settings") {
            if (!value(out.settingsPath)) {
                return false;
            }
        } else if (arg == "--size" || arg == "--plane") {
            if (!value(text)) {
                return false;
            }
            const bool ok = arg == "--size" ? parseSize(text, out.width, out.height)
                                            : parseSize(text, out.planeWidth, out.planeHeight);
            if (!ok) {
                error = arg + " takes WxH with both from 1 to 32767, not " + text;
                return false;
            }
        } else if (arg == "--threads") {
            if (!value(text)) {
                return false;
            }
            if (!parseNumber(text, 1, 1024, out.threads)) {
                error = "--threads takes a number from 1 to 1024, not " + text;
                return false;
            }
        } else if (arg == "--optimise") {
            out.optimise = true;
        } else if (arg == "--trace-all") {
            out.traceAll = true;
        } else if (arg == "--reference") {
            out.reference = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + arg;
            return false;
        } else if (!out.modelPath.empty()) {
            error = "only one pattern file can be rendered";
            return false;
        } else if (arg.empty()) {
            error = "the pattern file name is empty";
            return false;
        } else {
            out.modelPath = arg;
        }
    }
    if (out.modelPath.empty()) {
        error = "no pattern file given";
        return false;
    }
    if (out.outputPath.empty()) {
        error = "no picture file given (-o PICTURE.BMP)";
        return false;
    }
    return true;
}

bool parseDumpArguments(const std::vector<std::string>& args, DumpArguments& out,
                        std::string& error)
{
    out = {};
    for (const std::string& arg : args) {
        if (arg == "-h" || arg == "--help") {
            out.help = true;
            return true;
        }
        if (arg == "--json") {
            out.json = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + arg;
            return false;
        } else if (!out.modelPath.empty() || arg.empty()) {
            error = "dump takes one pattern file";
            return false;
        } else {
            out.modelPath = arg;
        }
    }
    if (out.modelPath.empty()) {
        error = "no pattern file given";
        return false;
    }
    return true;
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
    return -1;
}

std::string usageText()
{
    return "usage: kestrix [MODEL.PAT]\n"
           "       kestrix render MODEL.PAT -o PICTURE.BMP [options]  (kestrix render --help)\n"
           "       kestrix dump MODEL.PAT [--json]\n";
}

std::string renderUsageText()
{
    return "usage: kestrix render MODEL.PAT -o PICTURE.BMP [--settings FILE] [--size WxH]\n"
           "                      [--plane WxH] [--png FILE] [--optimise] [--trace-all]\n"
           "                      [--threads N] [--reference]\n"
           "  --settings FILE  the scene of this settings file (default: the built-in scene)\n"
           "  --size WxH       the picture's size in pixels (default 480x414)\n"
           "  --plane WxH      the picture plane it shows (default: the size)\n"
           "  --png FILE       also write the picture as a PNG file\n"
           "  --optimise       give the picture a palette of its own colours\n"
           "  --trace-all      trace every pixel, not only those the figures cover\n"
           "  --threads N      tracing threads (default: one per core)\n"
           "  --reference      trace with the reference path (every ray meets every triangle)\n"
           "The colour plane files MAPTEST.RED, .GRN and .BLE are written in the current "
           "directory.\n";
}

}  // namespace kestrix::app
