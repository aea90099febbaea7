// `kestrix run` as the user runs it: through the program's binary, which starts the replay
// beside it; its usage, its exit codes and its one-line messages.

#include "../testdirectory.h"
#include "../testfiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace kestrix {
namespace {

struct Case {
    const char* name;
    // Pasted into the shell command without quoting, so the shell splits it at spaces: "good.txt
    // bad.txt" reaches the program as two arguments and an empty string as none.
    std::string args;
    int code;
    const char* err;  // a part of standard error ("" for none at all)
};

class RunCommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(RunCommandLine, ExitsWithItsCodeAndSaysWhy)
{
    const testing::TestDirectory dir("runcli");
    std::ofstream(dir.path() / "good.txt") << "# a sphere\ncommand Sphere\n";
    std::ofstream(dir.path() / "bad.txt") << "command Sphere\nmouse top jump 1 2\n";
    const Case c = GetParam();
    const int code = testing::runInDirectory(
        dir, testing::shellQuoted(KESTRIX_BINARY) + " run " + c.args + " >out.txt 2>err.txt");
    EXPECT_EQ(code, c.code);
    const std::string err = testing::fileText(dir.path() / "err.txt");
    // An empty expectation needs its own comparison: find("") succeeds on any text, so the other
    // branch would let unexpected messages pass.
    if (std::string(c.err).empty())
        EXPECT_EQ(err, "");
    else
        EXPECT_NE(err.find(c.err), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunCommandLine,
    ::testing::Values(Case{"Done", "good.txt", 0, ""},
                      Case{"DoneOnAScreenOfItsOwn", "good.txt --screen 1024x768 --dump", 0, ""},
                      Case{"Help", "--help", 0, ""},
                      Case{"NoScript", "", 2, "kestrix run: no script given"},
                      Case{"TwoScripts", "good.txt bad.txt", 2, "only one script can be replayed"},
                      Case{"UnknownOption", "good.txt --fast", 2, "unknown option --fast"},
                      Case{"BadScreen", "good.txt --screen 0x10", 2, "--screen takes WxH"},
                      Case{"MissingScript", "none.txt", 1,
                           "kestrix run: cannot open the script none.txt"},
                      Case{"MissingSettings", "good.txt --settings none.ini", 1,
                           "cannot open the settings file none.ini"},
                      Case{"BadLine", "bad.txt", 1,
                           "kestrix run: bad.txt line 2: no mouse action is named jump"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kestrix
