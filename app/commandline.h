#pragma once

// The command line of `kestrix`: the program with an optional pattern file, and the exit codes
// every subcommand shares.

#include <string>
#include <vector>

namespace kestrix::app {

inline constexpr int kExitDone = 0;
inline constexpr int kExitBadInput = 1;
inline constexpr int kExitBadUsage = 2;

struct ProgramArguments {
    std::string modelPath;  // empty: start with an empty model
    bool help = false;
};

// Parses the arguments (without the program name) of `kestrix [MODEL.PAT]`. On bad usage
// returns false and sets `error` to a one-line message.
bool parseProgramArguments(const std::vector<std::string>& args, ProgramArguments& out,
                           std::string& error);

// The usage lines printed by --help and after bad usage.
std::string usageText();

}  // namespace kestrix::app
