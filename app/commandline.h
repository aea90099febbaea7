#pragma once

// The command line of `kestrix`: the program with an optional pattern file, the subcommands
// `render`, `dump`, `run` and `export`, and the exit codes they share. Every command reads its
// arguments through getopt_long with the same rules, and says what is wrong in the same words.

#include "cli/exportcommand.h"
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
    std::string language;    // "ja" or "en"; empty: the settings file's or the locale's
    bool version = false;
    bool help = false;
};

// The rules every parser reads by: options and operands in any order; an option that takes a
// value takes the rest of its word (--name=value, -oVALUE) or the next argument, and the
// value may not be empty; a long option may be shortened while it names only one; "--" ends
// the options; "-" is an operand (standard input or output); -h or --help ends the reading,
// and help is set. On bad usage a parser returns false and sets `error` to a one-line message.

// `kestrix [MODEL.PAT] [--record SCRIPT] [--version]`, the arguments without the program name.
bool parseProgramArguments(const std::vector<std::string>& args, ProgramArguments& out,
                           std::string& error);

// `kestrix render MODEL.PAT -o PICTURE.bmp|PICTURE.png [options]`, the arguments after
// "render".
bool parseRenderArguments(const std::vector<std::string>& args, RenderCommandOptions& out,
                          bool& help, std::string& error);

// `kestrix dump MODEL.PAT [--json]`, the arguments after "dump".
struct DumpArguments {
    std::string modelPath;
    bool json = false;
    bool help = false;
};
bool parseDumpArguments(const std::vector<std::string>& args, DumpArguments& out,
                        std::string& error);

// `kestrix run SCRIPT [--screen WxH] [--settings FILE] [--dump] [--save-mapping FILE]`, the
// arguments after "run".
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

// `kestrix export MODEL.PAT -o MODEL.obj|.stl|.glb [--settings FILE] [--mapping FILE]
// [--up y|z]`, the arguments after "export".
bool parseExportArguments(const std::vector<std::string>& args, ExportCommandOptions& out,
                          bool& help, std::string& error);

// Runs the subcommand named by the first argument with the rest; returns its exit code, or -1
// when the first argument names none.
int runSubcommand(const std::vector<std::string>& args);

// The usage lines: after bad usage, the synopsis of the command ("" for the program itself);
// for --help, the synopsis and the options.
std::string usageText();
std::string synopsisText(const std::string& command);
std::string helpText(const std::string& command);
// Where the guide and the manual are, after the help: the installed guide in the locale's
// language (the build's copy when the program runs from the build).
std::string guideText();
// The replaying executable `kestrix run` starts: beside the program (the build) or in
// ../lib/kestrix (installed).
std::string replayHelperPath();
// What `kestrix COMMAND` writes after bad usage: the message, the synopsis and where the
// options are listed.
std::string badUsageText(const std::string& command, const std::string& error);

}  // namespace kestrix::app
