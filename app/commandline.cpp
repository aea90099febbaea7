#include "commandline.h"

namespace kestrix::app {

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

std::string usageText()
{
    return "usage: kestrix [MODEL.PAT]\n";
}

}  // namespace kestrix::app
