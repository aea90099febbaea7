#pragma once

// The command line of `kestrix`: the program with an optional pattern file, the subcommands
// `render`, `dump`, `run` and `export`, and the exit codes they share.

#include "cli/rendercommand.h"

#include <string>
#include <vector>

namespace kestrix::app {

inline constexpr int kExitDone = 0;
inline constexpr int kExitBadInput = 1;
inline constexpr int kExitBadUsage = 2;

struct ProgramArguments {
    std::string modelPath;   // empty: start with an empty model
    std::string recordPath;  // empty: no recording
    bool version = false;
    bool help = false;
};

// The three parsers read their arguments by the same rules: -h or --help ends the reading, an
// option that takes a value takes the next argument, and at most one pattern file is named.

// Parses the arguments (without the program name) of `kestrix [MODEL.PAT]`. On bad usage
// returns false and sets `error` to a one-line message.
bool parseProgramArguments(const std::vector<std::string>& args, ProgramArguments& out,
                           std::string& error);

// `kestrix render MODEL.PAT -o PICTURE.BMP [--settings FILE] [--size WxH] [--plane WxH]
// [--png FILE] [--default-palette] [--optimise] [--trace-all] [--threads N] [--reference]`, the
// arguments after "render". The same contract; help is set for -h and --help.
bool parseRenderArguments(const std::vector<std::string>& args, RenderCommandOptions& out,
                          bool& help, std::string& error);

// `kestrix dump MODEL.PAT [--json]`, the arguments after "dump". The same contract.
struct DumpArguments {
    std::string modelPath;
    bool json = false;
    bool help = false;
};
bool parseDumpArguments(const std::vector<std::string>& args, DumpArguments& out,
                        std::string& error);

// `kestrix run SCRIPT [--screen WxH] [--settings FILE] [--dump]`, the arguments after "run".
// The same contract.
struct RunArguments {
    std::string scriptPath;
    std::string settingsPath;
    int screenWidth = 0;  // 0: the script's screen line or the default
    int screenHeight = 0;
    bool dump = false;
    std::string saveMappingPath;  // empty: the mapping table is not saved
    bool help = false;
};
bool parseRunArguments(const std::vector<std::string>& args, RunArguments& out, std::string& error);

// `kestrix export MODEL.PAT -o MODEL.obj|.stl [--settings FILE]`, the arguments after
// "export". The same contract.
struct ExportArguments {
    std::string modelPath;
    std::string outputPath;
    std::string settingsPath;
    bool help = false;
};
bool parseExportArguments(const std::vector<std::string>& args, ExportArguments& out,
                          std::string& error);

// Runs the subcommand named by the first argument ("render" or "dump") with the rest;
// returns its exit code, or -1 when the first argument names none.
int runSubcommand(const std::vector<std::string>& args);

// The usage lines printed by --help and after bad usage.
std::string usageText();
std::string renderUsageText();
std::string runUsageText();
std::string exportUsageText();

}  // namespace kestrix::app
