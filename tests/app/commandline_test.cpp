// The command line in the forms users type: --name=value, "--", "-" for standard input and
// output, the picture's format from its name; and every subcommand saying what is wrong with
// its usage, a missing file and a file of the wrong kind in the same words.

#include "../testdirectory.h"
#include "../testfiles.h"
#include "ballscene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace kestrix {
namespace {

namespace fs = std::filesystem;
using testing::fileBytes;
using testing::fileText;
using testing::shellQuoted;

// Each test gets its own fixture object, so its directory starts empty and SetUp writes the three
// input files afresh; no test can see another's output.
class CommandForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no command runs without its
        // model.
        ASSERT_TRUE(testing::writeBallOverFloor(dir / "M.PAT"));
        std::vector<uint8_t> cut = fileBytes(dir / "M.PAT");
        // Half the length falls inside the sphere's record, which comes first and is far larger
        // than the floor's entries 0 to 5. The refusal cases count on this: they expect the fault
        // in record 1.
        cut.resize(cut.size() / 2);
        testing::writeBytes(dir / "CUT.PAT", cut);
        // A script rather than a model. The tests also pass it where a pattern or settings file is
        // expected, to get a file that opens but is of the wrong kind.
        std::ofstream(dir / "GOOD.TXT") << "command Sphere\n";
    }

    // Runs "kestrix ARGS" in the test's directory; ARGS may hold the shell's redirections of
    // standard input and output (standard error goes to err.txt).
    int run(const std::string& args)
    {
        // The line goes through a shell, so redirections in args work and args is not quoted.
        // Every run overwrites err.txt.
        return testing::runInDirectory(
            dir, "{ " + shellQuoted(KESTRIX_BINARY) + " " + args + " 2>err.txt; }");
    }
    // Holds the text of the latest run only; read it before calling run() again.
    std::string err() const { return fileText(dir / "err.txt"); }
    std::vector<uint8_t> bytes(const char* name) const { return fileBytes(dir / name); }

    const testing::TestDirectory dir{"forms"};
};

// The size is compared first because std::equal would otherwise read past the end of a short or
// empty file. The cast matters for bytes above 127: where char is signed, 0x89 is -119 and would
// not equal the uint8_t 137.
bool startsWith(const std::vector<uint8_t>& bytes, const std::string& magic)
{
    return bytes.size() >= magic.size() &&
           std::equal(magic.begin(), magic.end(), bytes.begin(),
                      [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
}

// The eight-byte PNG signature. It has no zero byte, so building the string from a literal keeps
// all of it.
const std::string kPng = "\x89PNG\r\n\x1a\n";
// Starts with a space so that it can be appended directly to the last word of a command.
const char* kSmall = " --size 16x12 --plane 480x414";

// The same picture whichever way the command line says it.
TEST_F(CommandForms, OptionsAndPicturesInTheUsualForms)
{
    // One run makes both references, and their first bytes are checked before anything is compared
    // with them. Otherwise two equally wrong files could pass as the same picture.
    ASSERT_EQ(run(std::string("render M.PAT -o REF.bmp --png REF.png") + kSmall), 0) << err();
    ASSERT_TRUE(startsWith(bytes("REF.bmp"), "BM"));
    ASSERT_TRUE(startsWith(bytes("REF.png"), kPng));
    struct Form {
        std::string args;
        const char* written;  // the file that holds the picture
        const char* sameAs;   // the reference picture it equals
    };
    for (const Form& f : {
             Form{"render M.PAT -o A.bmp --size=16x12 --plane=480x414", "A.bmp", "REF.bmp"},
             Form{"render M.PAT -oB.bmp --size 16x12 --plane 480x414", "B.bmp", "REF.bmp"},
             Form{std::string("render --plane=480x414 -o C.BMP --size=16x12 M.PAT"), "C.BMP",
                  "REF.bmp"},
             // The format follows the name: a .png is the traced colours alone.
             Form{std::string("render M.PAT -o D.png") + kSmall, "D.png", "REF.png"},
             // Standard output, and the model from standard input.
             Form{std::string("render M.PAT -o -") + kSmall + " >E.out", "E.out", "REF.bmp"},
             Form{std::string("render M.PAT --png -") + kSmall + " >F.out", "F.out", "REF.png"},
             Form{std::string("render - -o G.bmp") + kSmall + " <M.PAT", "G.bmp", "REF.bmp"},
             // "--" ends the options: a file whose name starts with "-".
             Form{std::string("render -o H.bmp") + kSmall + " -- -M.PAT", "H.bmp", "REF.bmp"},
             // A long option shortened while it names only one.
             Form{std::string("render M.PAT -o I.bmp --si 16x12 --pla 480x414"), "I.bmp",
                  "REF.bmp"},
         }) {
        // Only this form needs the copy, and it must exist before the command runs.
        if (f.args.find("-- -M.PAT") != std::string::npos)
            fs::copy_file(dir / "M.PAT", dir / "-M.PAT", fs::copy_options::overwrite_existing);
        EXPECT_EQ(run(f.args), 0) << f.args << "\n" << err();
        EXPECT_EQ(bytes(f.written), bytes(f.sameAs)) << f.args;
        // A successful run must also be silent, so a warning with exit code 0 fails here.
        EXPECT_EQ(err(), "") << f.args;
    }
    // -o with a .png writes no bitmap.
    EXPECT_FALSE(fs::exists(dir / "D.bmp"));
}

TEST_F(CommandForms, DumpAndExportReadTheModelFromStandardInput)
{
    ASSERT_EQ(run("dump M.PAT --json >named.txt"), 0) << err();
    ASSERT_EQ(run("dump - --json <M.PAT >piped.txt"), 0) << err();
    std::string named = fileText(dir / "named.txt");
    const std::string piped = fileText(dir / "piped.txt");
    // Must stop the test when the name is absent: replace() at npos would throw.
    ASSERT_NE(named.find("M.PAT"), std::string::npos);
    // 5 is the length of "M.PAT". After this one substitution the two dumps must agree in every
    // character, so the source's name may be their only difference.
    named.replace(named.find("M.PAT"), 5, "standard input");
    EXPECT_EQ(piped, named);

    ASSERT_EQ(run("export M.PAT -o named.obj"), 0) << err();
    ASSERT_EQ(run("export - -o piped.obj <M.PAT"), 0) << err();
    const std::string fromFile = fileText(dir / "named.obj");
    const std::string fromPipe = fileText(dir / "piped.obj");
    // rfind with position 0 matches only at the very start, which makes it a prefix test.
    EXPECT_EQ(fromPipe.rfind("# standard input, exported by kestrix\n", 0), 0u) << fromPipe;
    // The first line names the source and so differs; the comparison runs from its line break to
    // the end.
    EXPECT_EQ(fromPipe.substr(fromPipe.find('\n')), fromFile.substr(fromFile.find('\n')));
}

struct Refusal {
    std::string args;
    int code;
    // The first line of standard error.
    std::string says;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Refusal.
// A failing case is then shown as its command line.
void PrintTo(const Refusal& r, std::ostream* os)
{
    *os << r.args;
}

class CommandRefuses : public CommandForms, public ::testing::WithParamInterface<Refusal> {};

// Bad usage is exit 2: the reason, the command's synopsis and where its options are listed.
// A file that cannot be used is exit 1 and one line. Nothing is written either way.
TEST_P(CommandRefuses, WithItsCodeAndItsWords)
{
    const Refusal r = GetParam();
    // The redirection is appended after args, so a case may bring its own "<GOOD.TXT" but must
    // leave standard output alone.
    EXPECT_EQ(run(r.args + " >out.txt"), r.code) << r.args;
    const std::string text = err();
    EXPECT_EQ(text.substr(0, text.find('\n')), r.says) << text;
    if (r.code == 2) {
        // The text before the first colon is the command: "kestrix render: unknown option -x"
        // gives "kestrix render", and the usage line must name the same.
        const std::string command = r.says.substr(0, r.says.find(':'));
        EXPECT_NE(text.find("\nusage: " + command), std::string::npos) << text;
        if (command != "kestrix") {
            EXPECT_NE(text.find(command + " --help lists the options\n"), std::string::npos)
                << text;
        }
    } else {
        // Exactly one line break: a single line, and properly ended.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
    EXPECT_EQ(fileText(dir / "out.txt"), "");
    // "-" is in the list to catch an output name taken literally as a file instead of as standard
    // output.
    for (const char* output : {"P.bmp", "P.png", "P.jpg", "M.obj", "-"})
        EXPECT_FALSE(fs::exists(dir / output)) << output;
}

// The same faults, worded alike by every subcommand.
std::vector<Refusal> sameFaultsOfEveryCommand()
{
    std::vector<Refusal> cases;
    // The loop variable is a std::string, not the literal's pointer, so that + joins and ==
    // compares the text.
    for (const std::string command : {"render", "dump", "export"}) {
        // Render without an output is itself bad usage with exit 2, which would hide the file
        // faults expected below. Dump prints to standard output and needs none.
        const std::string output = command == "render"   ? " -o P.bmp"
                                   : command == "export" ? " -o M.obj"
                                                         : "";
        const std::string who = "kestrix " + command + ": ";
        cases.push_back(
            {command + " NONE.PAT" + output, 1, who + "cannot open the pattern file NONE.PAT"});
        cases.push_back(
            {command + " CUT.PAT" + output, 1,
             who + "CUT.PAT is not a pattern file: figure record 1: the file ends inside its 353 "
                   "entries"});
        // The count is the script's first two bytes read as a little-endian number: "co" is 0x63
        // 0x6F, so 0x6F63 = 28515.
        cases.push_back({command + " -" + output + " <GOOD.TXT", 1,
                         who + "standard input is not a pattern file: figure count 28515 is "
                               "more than the 100 figures a model holds"});
        cases.push_back(
            {command + " M.PAT" + output + " --bogus", 2, who + "unknown option --bogus"});
        // N.PAT does not exist, yet the code is 2: usage is judged before a file is opened.
        cases.push_back({command + " M.PAT N.PAT" + output, 2,
                         who + "only one pattern file can be " +
                             (command == "render" ? "rendered"
                              : command == "dump" ? "dumped"
                                                  : "exported")});
        cases.push_back({command + output, 2, who + "no pattern file given"});
    }
    for (const std::string command : {"render", "export"}) {
        const std::string who = "kestrix " + command + ": ";
        const std::string model =
            command + " M.PAT -o " + (command == "render" ? "P.bmp" : "M.obj");
        cases.push_back({command + " M.PAT -o", 2, who + "-o needs a value"});
        // The first -o is complete, so this shows that a repeated option still needs its own
        // value.
        cases.push_back({model + " -o", 2, who + "-o needs a value"});
        // An empty value after "=" counts as no value.
        cases.push_back({model + " --settings=", 2, who + "--settings needs a value"});
        cases.push_back(
            {model + " --settings NONE.INI", 1, who + "cannot open the settings file NONE.INI"});
        cases.push_back({model + " --settings GOOD.TXT", 1,
                         who + "GOOD.TXT is not a settings file: it has no [Kestrix] section"});
        cases.push_back(
            {model + " --mapping NONE.TXT", 1, who + "cannot open the mapping table NONE.TXT"});
    }
    return cases;
}

// Faults that belong to one command, or to the program called without one. Some pin down parsing
// rules: in "-o -- --png=-" the "--" is the value of -o and does not end the options, "--p" fits
// both --png and --plane, and of two --settings the later one is used.
std::vector<Refusal> faultsOfTheirOwn()
{
    return {
        {"render M.PAT -o P.jpg", 2, "kestrix render: -o P.jpg: the name must end in .bmp or .png"},
        {"render M.PAT -o -- --png=-", 2,
         "kestrix render: -o --: the name must end in .bmp or .png"},
        {"render M.PAT -o - --png -", 2,
         "kestrix render: only one picture can go to standard output"},
        {"render M.PAT -o P.png --png Q.png", 2,
         "kestrix render: -o and --png both name the PNG picture"},
        {"render M.PAT -o P.bmp --p 4x4", 2,
         "kestrix render: ambiguous option --p: --png, --plane"},
        {"render M.PAT -o P.bmp --trace-all=yes", 2, "kestrix render: --trace-all takes no value"},
        {"render M.PAT -o P.bmp --size=4", 2,
         "kestrix render: --size takes WxH with both from 1 to 32767, not 4"},
        {"render M.PAT", 2,
         "kestrix render: no picture file given (-o PICTURE.bmp or PICTURE.png)"},
        {"render M.PAT -x", 2, "kestrix render: unknown option -x"},
        {"export M.PAT -o -", 2, "kestrix export: -o -: the name must end in .obj, .stl or .glb"},
        {"export M.PAT -o M.obj --up x", 2, "kestrix export: --up takes y or z, not x"},
        {"dump M.PAT --json=yes", 2, "kestrix dump: --json takes no value"},
        {"run NONE.TXT", 1, "kestrix run: cannot open the script NONE.TXT"},
        {"run GOOD.TXT --bogus", 2, "kestrix run: unknown option --bogus"},
        {"run GOOD.TXT --settings GOOD.TXT --settings=NONE.INI", 1,
         "kestrix run: GOOD.TXT: cannot open the settings file NONE.INI"},
        {"NONE.PAT", 1, "kestrix: cannot open the pattern file NONE.PAT"},
        {"M.PAT --bogus", 2, "kestrix: unknown option --bogus"},
    };
}

// The case lists are built when the tests are registered, before any fixture or file exists, so
// they may hold only text. Six faults for three commands and six for two make 30 cases here.
INSTANTIATE_TEST_SUITE_P(EveryCommand, CommandRefuses,
                         ::testing::ValuesIn(sameFaultsOfEveryCommand()));
// The prefix must differ from the one above, since both instantiate the same suite.
INSTANTIATE_TEST_SUITE_P(OwnFaults, CommandRefuses, ::testing::ValuesIn(faultsOfTheirOwn()));

}  // namespace
}  // namespace kestrix
