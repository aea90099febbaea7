/*
 * Turns the words after "kestrix" into filled option structs, starts the subcommand the first word
 * names, and builds the help and error texts from the same option tables. A table builder such as
 * renderSyntax ties each option to a field of the caller's struct by reference; parseArguments
 * feeds the words to getopt_long and calls the matching option's apply. The parse functions clear
 * the struct before that and afterwards check what a single option cannot, such as a missing
 * output file. runSubcommand passes the result to the command, or returns -1 so that main opens
 * the program instead. getopt_long works on global variables, so two parses must not run at the
 * same time.
 */
#include "commandline.h"

#include "cli/commandfiles.h"
#include "cli/dumpcommand.h"
#include "model/decimal.h"
#include "resources/texts.h"
#include "shell/language.h"

#include <getopt.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>

namespace kestrix::app {

namespace {

// "WxH" with both in 1 ... 32767.
bool parseSize(const std::string& text, int& width, int& height)
{
    // The test for npos has to come first: npos + 1 wraps to 0, so without it "500" would be read
    // as both the width and the height. "640x480" splits at index 3 into "640" and "480".
    const size_t x = text.find_first_of("xX");
    return x != std::string::npos && wholeInteger(text.substr(0, x), 1, 32767, width) &&
           wholeInteger(text.substr(x + 1), 1, 32767, height);
}

// The extension with its dot in lower case, so "A.PNG" gives ".png". A name without one gives "",
// and so do "-" and a name that is nothing but ".png", since a leading dot does not start an
// extension.
std::string lowerExtension(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    // tolower is undefined for negative values other than EOF, and char may be signed, so the
    // bytes of a non-ASCII name go through unsigned char.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// An option of a command: its name ("-o" or "--png"), what it does with its value (nothing
// for a flag; it returns the error message, empty when the value was good), its line in the
// help ("" keeps it out) and what the help calls its value.
struct Option {
    // The length tells the kinds apart: two characters make a short option, more make a long one.
    // parseArguments, longMatches and the lookup by code all rely on it.
    std::string name;
    bool takesValue = false;
    // Called during parsing, once for every time the option is given, so for a plain field the
    // last value wins. The functions made below hold references into the caller's struct, which
    // must outlive the Syntax.
    std::function<std::string(const std::string& value)> apply;
    std::string help;
    std::string value = "FILE";
};

// Such a flag can set its target but not clear it, so giving it twice changes nothing. An option
// that switches something off needs an apply of its own, as --default-palette has.
Option flagOption(const char* name, bool& into, const char* help)
{
    return {name, false,
            [&into](const std::string&) {
                into = true;
                return std::string();
            },
            help};
}

Option textOption(const char* name, std::string& into, const char* help)
{
    return {name, true,
            [&into](const std::string& value) {
                // The value is not empty here, because parseArguments refuses an empty one before
                // calling apply. An empty field therefore still means that the option was not
                // given.
                into = value;
                return std::string();
            },
            help};
}

Option sizeOption(const char* name, int& width, int& height, const char* help)
{
    // The lambda copies the pointer name, not the text, so the name has to be a string literal or
    // live as long as the option.
    return {name, true,
            [name, &width, &height](const std::string& value) {
                return parseSize(value, width, height)
                           ? std::string()
                           : std::string(name) + " takes WxH with both from 1 to 32767, not " +
                                 value;
            },
            help, "WxH"};
}

Option numberOption(const char* name, int minimum, int maximum, int& into, const char* help)
{
    // The limits and the name are copied into the lambda, while into stays a reference. "--threads
    // 0" with the limits 1 and 1024 gives "--threads takes a number from 1 to 1024, not 0".
    return {name, true,
            [=, &into](const std::string& value) {
                return wholeInteger(value, minimum, maximum, into)
                           ? std::string()
                           : std::string(name) + " takes a number from " + std::to_string(minimum) +
                                 " to " + std::to_string(maximum) + ", not " + value;
            },
            help, "N"};
}

// A command: its name after "kestrix" ("" for the program), its synopsis, its options and at
// most one file operand, which some commands need.
struct Syntax {
    std::string command;
    std::string synopsis;
    // What is done with the file and what it is, for the messages ("rendered", "pattern file").
    const char* fileVerb = "";
    // Joined with fileVerb in messages: "only one pattern file can be rendered", or "only one
    // script can be replayed" for run.
    const char* fileNoun = "pattern file";
    // False for the program itself, which may start without a model; a parse without an operand
    // then succeeds and leaves the file name empty.
    bool needsFile = true;
    std::vector<Option> options;
    // The lines of the help after the options.
    std::string notes;
};

// Values getopt_long returns for the long options: kLongBase + the option's index.
constexpr int kLongBase = 256;
// The code getopt_long gives a word that is no option when the short option string starts with
// "-"; the word itself is then in optarg.
constexpr int kOperand = 1;

// The long options that start with the word's name (up to "="): getopt_long's choices when it
// is shortened.
std::vector<std::string> longMatches(const Syntax& syntax, const std::string& word)
{
    // Without a "=" find returns npos and substr takes the whole word, so "--t=4" and "--t" are
    // looked up alike.
    const std::string name = word.substr(0, word.find('='));
    std::vector<std::string> matches;
    for (const Option& o : syntax.options) {
        // A prefix test: compare looks at no more of the option than the typed name is long, so a
        // typed name longer than the option cannot match. For render, "--s" finds --settings,
        // --size and --samples.
        if (o.name.size() > 2 && o.name.compare(0, name.size(), name) == 0)
            matches.push_back(o.name);
    }
    // --help stands in no command's table, since parseArguments adds it itself, so it has to be
    // added here as well.
    if (std::string("--help").compare(0, name.size(), name) == 0)
        matches.push_back("--help");
    return matches;
}

// Reads the arguments of one command by the rules of commandline.h.
bool parseArguments(const std::vector<std::string>& args, const Syntax& syntax, std::string& file,
                    bool& help, std::string& error)
{
    // "-": operands come back in order as kOperand, whatever POSIXLY_CORRECT says; ":": a
    // missing value is told apart from an unknown option.
    std::string shortOptions = "-:h";
    // Filled completely before longOptions takes pointers into its strings. Adding a name later
    // could move the strings and leave those pointers dangling.
    std::vector<std::string> longNames;
    for (const Option& o : syntax.options) {
        if (o.name.size() == 2) {
            shortOptions += o.name[1];
            if (o.takesValue)
                shortOptions += ':';
        }
        // A short option gets an empty name, which keeps the positions here equal to those in
        // syntax.options. The code kLongBase + i depends on that.
        longNames.push_back(o.name.size() > 2 ? o.name.substr(2) : std::string());
    }
    std::vector<option> longOptions;
    // The code 'h' makes --help and -h arrive as the same case in the loop.
    longOptions.push_back({"help", no_argument, nullptr, 'h'});
    for (size_t i = 0; i < syntax.options.size(); ++i) {
        if (!longNames[i].empty()) {
            // Codes from 256 up cannot meet the letter of a short option, so one int is enough to
            // tell which option was read. The option at index 1 comes back as 257.
            longOptions.push_back({longNames[i].c_str(),
                                   syntax.options[i].takesValue ? required_argument : no_argument,
                                   nullptr, kLongBase + static_cast<int>(i)});
        }
    }
    // getopt_long takes no length: it stops at this entry of zeros.
    longOptions.push_back({nullptr, 0, nullptr, 0});

    // getopt_long skips the first word as the program's name, so a word has to stand there or the
    // first argument would be lost.
    std::vector<std::string> words = {"kestrix"};
    words.insert(words.end(), args.begin(), args.end());
    // The pointers lead into words, which must not grow or change while argv is in use. The copy
    // is needed because args is const and getopt_long wants char*.
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    // Finds the option for a returned code or for optopt. A long option's code leads straight to
    // its index, a letter is searched for, and a letter no option has gives null.
    const auto optionAt = [&](int code) -> const Option* {
        if (code >= kLongBase)
            return &syntax.options[static_cast<size_t>(code - kLongBase)];
        for (const Option& o : syntax.options) {
            if (o.name.size() == 2 && o.name[1] == code)
                return &o;
        }
        return nullptr;
    };
    // Takes the one file a command may have. An empty file name stands for "none yet", so file
    // must be empty when parsing starts, which the callers ensure by clearing out, and an empty
    // operand must be refused.
    const auto operand = [&](const std::string& arg) {
        if (!file.empty()) {
            error = std::string("only one ") + syntax.fileNoun + " can be " + syntax.fileVerb;
            return false;
        }
        if (arg.empty()) {
            error = std::string("the ") + syntax.fileNoun + " name is empty";
            return false;
        }
        file = arg;
        return true;
    };

    // getopt_long keeps its place in globals: 0 starts it afresh.
    optind = 0;
    // Keeps getopt_long from printing messages of its own; what went wrong is returned in error,
    // for the caller to print.
    opterr = 0;
    int code = 0;
    while ((code = getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(),
                               nullptr)) != -1) {
        // The word just read, needed for messages about long options. In a group of short options
        // optind has not moved on yet, so there the letter in optopt is used instead.
        const std::string word = argv[optind - 1] != nullptr ? argv[optind - 1] : "";
        if (code == kOperand) {
            if (!operand(optarg))
                return false;
            continue;
        }
        // Ends the reading at once, so nothing after it is checked and no file is demanded: "dump
        // --help --bad" shows the help, while "dump --bad --help" is bad usage.
        if (code == 'h') {
            help = true;
            return true;
        }
        if (code == ':') {
            const Option* o = optionAt(optopt);
            // The name from the table is preferred to the typed word, so a shortened "--pn" at the
            // end of the line is reported as "--png needs a value".
            error = (o != nullptr ? o->name : word) + " needs a value";
            return false;
        }
        if (code == '?') {
            // One code covers several mistakes, and optopt separates them: a long option's code
            // when a flag was given a value, a letter for an unknown short option, and 0 for a
            // long name that fits no option or more than one.
            const std::vector<std::string> matches = longMatches(syntax, word);
            if (optopt >= kLongBase) {
                // "--json=1" ends here: --json is a flag, and optopt holds its code.
                error = optionAt(optopt)->name + " takes no value";
            } else if (optopt != 0) {
                error = std::string("unknown option -") + static_cast<char>(optopt);
            } else if (word.rfind("--", 0) == 0 && matches.size() > 1) {
                // "--s" for render gives "ambiguous option --s: --settings, --size, --samples".
                // Options kept out of the help are listed too when they fit.
                error = "ambiguous option " + word.substr(0, word.find('=')) + ": ";
                for (size_t i = 0; i < matches.size(); ++i)
                    error += (i > 0 ? ", " : "") + matches[i];
            } else {
                error = "unknown option " + word.substr(0, word.find('='));
            }
            return false;
        }
        // Not null here: the operand, help and error codes are dealt with above, and any other
        // code was built from syntax.options.
        const Option* o = optionAt(code);
        const std::string value = optarg != nullptr ? optarg : "";
        // getopt_long accepts "--png=" and an empty next argument as a value, so emptiness has to
        // be tested here.
        if (o->takesValue && value.empty()) {
            error = o->name + " needs a value";
            return false;
        }
        // The first refused value ends the parse. Options read before it have already been stored,
        // so the caller's struct is partly filled when false is returned.
        error = o->apply(value);
        if (!error.empty())
            return false;
    }
    // After "--" every argument is an operand.
    for (; optind < argc; ++optind) {
        // "dump -- -a.pat" reads a file named "-a.pat", which would be taken for options without
        // the "--". The rule of one file holds here too.
        if (!operand(argv[optind]))
            return false;
    }
    if (syntax.needsFile && file.empty()) {
        error = std::string("no ") + syntax.fileNoun + " given";
        return false;
    }
    return true;
}

Syntax programSyntax(ProgramArguments& out)
{
    return {
        "",
        "kestrix [MODEL.PAT] [--record SCRIPT]",
        "opened",
        "pattern file",
        false,
        {{"--record", true,
          [&out](const std::string& value) {
              out.recordPath = value;
              return std::string();
          },
          "write the session as a script that kestrix run replays", "SCRIPT"},
         {"--lang", true,
          [&out](const std::string& value) {
              // Checked while parsing, so an unknown language is bad usage with the synopsis
              // shown, and no window is opened for it.
              if (!languageNamed(value))
                  return "--lang takes ja or en, not " + value;
              out.language = value;
              return std::string();
          },
          "the language of the windows (default: the one chosen last, else the locale's)", "ja|en"},
         flagOption("--version", out.version, "print the version")},
        ""};
}

// Used from both sides, because the options come in any order: pictureOutput reports it when --png
// came first, and the apply of --png when -o came first.
constexpr const char* kTwoPngs = "-o and --png both name the PNG picture";

// -o of render: the format follows the name; "-" is the bitmap on standard output.
std::string pictureOutput(const std::string& value, RenderCommandOptions& out, bool& pngByName)
{
    const std::string extension = lowerExtension(value);
    // Standard output is tested before the extension: "-" has none and would otherwise be refused
    // as an unknown format.
    if (isStandardStream(value) || extension == ".bmp") {
        out.bitmapPath = value;
    } else if (extension == ".png") {
        if (!out.pngPath.empty() && !pngByName)
            return kTwoPngs;
        out.pngPath = value;
        pngByName = true;
    } else {
        return fillText(texts::kCommandUnknownFormat, {"-o", value, ".bmp or .png"});
    }
    return {};
}

// pngByName is needed only during parsing, so it is kept outside the options, but it must live as
// long as the returned Syntax, whose functions refer to it.
Syntax renderSyntax(RenderCommandOptions& out, bool& pngByName)
{
    return {"render",
            "kestrix render MODEL.PAT -o PICTURE.bmp|PICTURE.png [--png FILE] [--settings FILE]\n"
            "                      [--size WxH] [--plane WxH] [--default-palette] [--trace-all]\n"
            "                      [--threads N] [--samples N] [--reference] [--mapping FILE]",
            "rendered",
            "pattern file",
            true,
            {
                {"-o", true,
                 [&out, &pngByName](const std::string& value) {
                     return pictureOutput(value, out, pngByName);
                 },
                 "the picture: .bmp the 8-bit picture in its own palette,\n"
                 ".png the traced colours; - the bitmap on standard output"},
                {"--png", true,
                 [&out, &pngByName](const std::string& value) {
                     if (pngByName)
                         return std::string(kTwoPngs);
                     out.pngPath = value;
                     return std::string();
                 },
                 "the traced colours as a PNG file too (- standard output)"},
                textOption("--settings", out.settingsPath,
                           "the scene of this settings file (default: the built-in scene)"),
                sizeOption("--size", out.width, out.height,
                           "the picture's size in pixels (default 480x414)"),
                sizeOption("--plane", out.planeWidth, out.planeHeight,
                           "the picture plane it shows (default: the size)"),
                {"--default-palette", false,
                 [&out](const std::string&) {
                     // The same field as --optimise sets to true, so of these two options the one
                     // given last decides.
                     out.optimise = false;
                     return std::string();
                 },
                 "the program's fixed palette (default: the picture's own)"},
                // Kept for the scripts of before: the optimised palette is the default now.
                flagOption("--optimise", out.optimise, ""),
                flagOption("--trace-all", out.traceAll,
                           "trace every pixel, not only those the figures cover"),
                numberOption("--threads", 1, 1024, out.threads,
                             "tracing threads (default: one per core)"),
                numberOption("--samples", 1, 8, out.samples,
                             "N x N rays a pixel, averaged (default 1: one ray)"),
                flagOption("--reference", out.reference,
                           "trace by the reference path (every ray meets every triangle)"),
                textOption("--mapping", out.mappingPath,
                           "the pictures on the figures (docs/mapping.md)"),
            },
            "MODEL.PAT - reads the model from standard input. The colour plane files\n"
            "MAPTEST.RED, .GRN and .BLE are written in the current directory.\n"};
}

Syntax dumpSyntax(DumpArguments& out)
{
    return {"dump",
            "kestrix dump MODEL.PAT [--json]",
            "dumped",
            "pattern file",
            true,
            {flagOption("--json", out.json, "the figures as JSON")},
            "MODEL.PAT - reads the model from standard input.\n"};
}

// The defaults named in the help texts are not filled in here: without --screen the sizes stay 0,
// and without --settings the path stays empty.
Syntax runSyntax(RunArguments& out)
{
    return {"run",
            "kestrix run SCRIPT [--screen WxH] [--settings FILE] [--dump] [--save-mapping FILE]",
            "replayed",
            "script",
            true,
            {
                sizeOption("--screen", out.screenWidth, out.screenHeight,
                           "the screen the program lays itself out in (default: the\n"
                           "script's screen line, or 640x480)"),
                textOption("--settings", out.settingsPath,
                           "the settings file the session starts from (default: the\n"
                           "script's settings line, or the built-in defaults)"),
                flagOption("--dump", out.dump,
                           "print the figures at the end as kestrix dump --json does"),
                textOption("--save-mapping", out.saveMappingPath,
                           "write the mapping table, for kestrix render --mapping"),
            },
            "The script format is described in docs/scripts.md.\n"};
}

Syntax exportSyntax(ExportCommandOptions& out)
{
    return {"export",
            "kestrix export MODEL.PAT -o MODEL.obj|MODEL.stl|MODEL.glb [--settings FILE]\n"
            "                      [--mapping FILE] [--up y|z]",
            "exported",
            "pattern file",
            true,
            {
                {"-o", true,
                 [&out](const std::string& value) {
                     const std::string extension = lowerExtension(value);
                     // "-" has no extension, so unlike render, export refuses standard output as
                     // its target.
                     if (extension != ".obj" && extension != ".stl" && extension != ".glb")
                         return fillText(texts::kCommandUnknownFormat,
                                         {"-o", value, ".obj, .stl or .glb"});
                     out.outputPath = value;
                     return std::string();
                 },
                 "the mesh file: .obj (a .mtl beside it with --settings),\n"
                 ".stl (binary) or .glb (binary glTF)"},
                textOption("--settings", out.settingsPath,
                           "the figures' materials, and the viewpoint open surfaces face"),
                textOption("--mapping", out.mappingPath,
                           "whole mappings' pictures as textures (PNG beside an OBJ)"),
                {"--up", true,
                 [&out](const std::string& value) {
                     // out.up is assigned only when --up is given; otherwise it keeps the value it
                     // has in a fresh ExportCommandOptions.
                     if (value == "y" || value == "Y") {
                         out.up = UpAxis::Y;
                     } else if (value == "z" || value == "Z") {
                         out.up = UpAxis::Z;
                     } else {
                         return "--up takes y or z, not " + value;
                     }
                     return std::string();
                 },
                 "the file's up axis (default: Z for STL, Y for OBJ and glTF)", "y|z"},
            },
            "MODEL.PAT - reads the model from standard input. The formats are described in\n"
            "docs/export.md.\n"};
}

// The synopsis and options of a command, as --help prints them.
std::string helpOf(const Syntax& syntax)
{
    std::string text = "usage: " + syntax.synopsis + "\n";
    // The help row has to come first and keep this wording: synopsisText cuts the text where this
    // row begins.
    std::vector<std::pair<std::string, std::string>> rows = {{"-h, --help", "print this help"}};
    for (const Option& o : syntax.options) {
        if (!o.help.empty())
            rows.emplace_back(o.name + (o.takesValue ? " " + o.value : std::string()), o.help);
    }
    // The help in a column of its own; a long name puts it on the next line.
    constexpr size_t kColumn = 19;
    for (const auto& [name, help] : rows) {
        std::string line = "  " + name;
        // At least one blank must remain between name and help. "  --settings FILE" has 17
        // characters and gets two blanks; "  --default-palette" has 19 and goes on a line of its
        // own.
        if (line.size() + 1 > kColumn) {
            text += line + "\n";
            line.clear();
        }
        // The subtraction is unsigned but cannot wrap: line has at most 18 characters here, or
        // none after a long name.
        line += std::string(kColumn - line.size(), ' ');
        size_t at = 0;
        while (true) {
            // Splits the help at its line breaks and indents each further line to the same column.
            // At the last piece end is npos, and substr takes what is left.
            const size_t end = help.find('\n', at);
            text += line + help.substr(at, end - at) + "\n";
            if (end == std::string::npos)
                break;
            at = end + 1;
            line = std::string(kColumn, ' ');
        }
    }
    return text + syntax.notes;
}

// The directory of the running executable, taken from the link Linux keeps for the process, so
// neither the current directory nor the way the program was called matters. If the link cannot be
// read, the result is an empty path and no exception.
std::filesystem::path ownDirectory()
{
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
}

// The replay runs in kestrix-run (see app/CMakeLists.txt): it is started in this process's
// place, with the same arguments.
int startReplay(const std::vector<std::string>& args)
{
    const std::string helper = replayHelperPath();
    std::vector<char*> argv;
    std::string name = "kestrix-run";
    argv.push_back(name.data());
    // execv wants char* while args is const, so the words are copied, and copied completely before
    // any pointer to them is taken.
    std::vector<std::string> copies = args;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // execv replaces the process without flushing stdio, so text still in the buffer would be
    // lost.
    std::fflush(stdout);
    ::execv(helper.c_str(), argv.data());
    // Reached only when execv failed, since on success it does not return.
    std::fprintf(stderr, "kestrix run: cannot start %s\n", helper.c_str());
    return kExitBadInput;
}

// The help on standard output (exit 0) or the bad usage on standard error (exit 2), or -1 to
// go on.
int answerUsage(const std::string& command, bool parsed, bool help, const std::string& error)
{
    // Tested before help, because error holds a message only when parsing failed. The exit codes
    // are 0 or more, so -1 cannot be mistaken for one.
    if (!parsed) {
        std::cerr << badUsageText(command, error);
        return kExitBadUsage;
    }
    if (help) {
        std::cout << helpText(command) << guideText();
        return kExitDone;
    }
    return -1;
}

}  // namespace

bool parseProgramArguments(const std::vector<std::string>& args, ProgramArguments& out,
                           std::string& error)
{
    // Clears what an earlier parse left behind. It must come before parseArguments, which takes a
    // modelPath that is already filled for a first file.
    out = {};
    return parseArguments(args, programSyntax(out), out.modelPath, out.help, error);
}

bool parseRenderArguments(const std::vector<std::string>& args, RenderCommandOptions& out,
                          bool& help, std::string& error)
{
    out = {};
    help = false;
    bool pngByName = false;
    if (!parseArguments(args, renderSyntax(out, pngByName), out.modelPath, help, error))
        return false;
    // Has to come before the checks below, or "kestrix render --help" would fail for want of a
    // picture file.
    if (help)
        return true;
    if (out.bitmapPath.empty() && out.pngPath.empty()) {
        error = "no picture file given (-o PICTURE.bmp or PICTURE.png)";
        return false;
    }
    // "-o - --png -" would mix two pictures in one stream. The table cannot refuse it, since
    // either option is valid alone.
    if (isStandardStream(out.bitmapPath) && isStandardStream(out.pngPath)) {
        error = "only one picture can go to standard output";
        return false;
    }
    return true;
}

bool parseRunArguments(const std::vector<std::string>& args, RunArguments& out, std::string& error)
{
    out = {};
    return parseArguments(args, runSyntax(out), out.scriptPath, out.help, error);
}

bool parseExportArguments(const std::vector<std::string>& args, ExportCommandOptions& out,
                          bool& help, std::string& error)
{
    out = {};
    help = false;
    if (!parseArguments(args, exportSyntax(out), out.modelPath, help, error))
        return false;
    // After --help the output file may be missing, so the check is left out then.
    if (!help && out.outputPath.empty()) {
        error = "no mesh file given (-o MODEL.obj, MODEL.stl or MODEL.glb)";
        return false;
    }
    return true;
}

bool parseDumpArguments(const std::vector<std::string>& args, DumpArguments& out,
                        std::string& error)
{
    out = {};
    return parseArguments(args, dumpSyntax(out), out.modelPath, out.help, error);
}

// Only the first word is compared, and exactly. A model named "render" therefore has to be given
// as "./render", and in "kestrix --lang en render" the last word is a model file.
int runSubcommand(const std::vector<std::string>& args)
{
    if (args.empty()) {
        return -1;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    std::string error;
    bool help = false;
    if (args[0] == "render") {
        RenderCommandOptions options;
        const bool parsed = parseRenderArguments(rest, options, help, error);
        if (const int code = answerUsage("render", parsed, help, error); code >= 0)
            return code;
        // Progress is asked for only when standard error is a terminal, which keeps it out of
        // redirected output. It is set after parsing, because parsing resets the options.
        options.progress = ::isatty(STDERR_FILENO) != 0;
        return runRenderCommand(options, std::cerr);
    }
    if (args[0] == "dump") {
        DumpArguments dump;
        const bool parsed = parseDumpArguments(rest, dump, error);
        if (const int code = answerUsage("dump", parsed, dump.help, error); code >= 0)
            return code;
        return runDumpCommand(dump.modelPath, dump.json, std::cout, std::cerr);
    }
    // Words after "help" are ignored: "kestrix help render" prints the general usage.
    if (args[0] == "help") {
        std::cout << usageText() << guideText();
        return kExitDone;
    }
    if (args[0] == "export") {
        ExportCommandOptions options;
        const bool parsed = parseExportArguments(rest, options, help, error);
        if (const int code = answerUsage("export", parsed, help, error); code >= 0)
            return code;
        return runExportCommand(options, std::cerr);
    }
    if (args[0] == "run") {
        // The arguments go on unread, so --help and bad usage of run are answered by the started
        // executable, not here.
        return startReplay(rest);
    }
    return -1;
}

std::string usageText()
{
    // Written out by hand and not built from the Syntax tables, so a changed synopsis or a new
    // command has to be entered here as well.
    return "usage: kestrix [MODEL.PAT] [--record SCRIPT]\n"
           "       kestrix render MODEL.PAT -o PICTURE.bmp|PICTURE.png [options]\n"
           "       kestrix dump MODEL.PAT [--json]\n"
           "       kestrix export MODEL.PAT -o MODEL.obj|MODEL.stl|MODEL.glb [options]\n"
           "       kestrix run SCRIPT [options]\n"
           "       kestrix help | -h | --help\n"
           "       kestrix --version\n"
           "kestrix COMMAND --help lists the options of a command; MODEL.PAT - reads the model\n"
           "from standard input, and -o - writes the picture to standard output.\n";
}

std::string synopsisText(const std::string& command)
{
    if (command.empty())
        return usageText();
    const std::string help = helpText(command);
    // Keeps what stands before the help row, with the + 1 including the line break. For dump that
    // leaves "usage: kestrix dump MODEL.PAT [--json]" and its newline.
    return help.substr(0, help.find("\n  -h, --help") + 1);
}

// The structs are there only because the table builders need something to refer to: helpOf reads
// the tables and calls no apply. A name that is none of the four commands, "" included, gets the
// general usage.
std::string helpText(const std::string& command)
{
    ProgramArguments program;
    RenderCommandOptions render;
    bool pngByName = false;
    DumpArguments dump;
    RunArguments run;
    ExportCommandOptions exported;
    if (command == "render")
        return helpOf(renderSyntax(render, pngByName));
    if (command == "dump")
        return helpOf(dumpSyntax(dump));
    if (command == "run")
        return helpOf(runSyntax(run));
    if (command == "export")
        return helpOf(exportSyntax(exported));
    return usageText();
}

std::string replayHelperPath()
{
    const std::filesystem::path self = ownDirectory();
    const std::filesystem::path beside = self / "kestrix-run";
    std::error_code ec;
    // For /usr/bin/kestrix this looks for /usr/bin/kestrix-run and otherwise returns
    // /usr/lib/kestrix/kestrix-run. The second path is not tested here; if it is missing,
    // startReplay reports it when execv fails.
    if (std::filesystem::is_regular_file(beside, ec))
        return beside.string();
    return (self.parent_path() / "lib/kestrix/kestrix-run").string();
}

std::string guideText()
{
    // The program in PREFIX/bin, the replay in PREFIX/lib/kestrix; the build keeps a copy of
    // the guides in build/share.
    const std::string name =
        std::string("guide.") + nameOfLanguage(languageOfEnvironment()) + ".html";
    const std::filesystem::path self = ownDirectory();
    std::filesystem::path guide = self.parent_path() / "share/doc/kestrix" / name;
    std::error_code ec;
    // From /usr/bin the first try is /usr/share/doc/kestrix; the second starts one directory
    // higher. That one is printed without a test, so the text names a path even when no guide is
    // found.
    if (!std::filesystem::is_regular_file(guide, ec))
        guide = self.parent_path().parent_path() / "share/doc/kestrix" / name;
    guide = guide.lexically_normal();
    return "The guide: " + guide.string() + " (also in the program: F1); the manual: man kestrix\n";
}

std::string badUsageText(const std::string& command, const std::string& error)
{
    const std::string who = command.empty() ? "kestrix" : "kestrix " + command;
    std::string text = who + ": " + error + "\n" + synopsisText(command);
    // The usage of the program itself already says how to list a command's options, so the hint is
    // added for commands only. "kestrix dump" without a file begins with "kestrix dump: no pattern
    // file given".
    if (!command.empty())
        text += fillText(texts::kCommandHelpHint, {command}) + "\n";
    return text;
}

}  // namespace kestrix::app
