// What a new user meets first: the version, the usage, the program without a display, `make
// install`, and the README's commands run as written.

#include "../testdirectory.h"
#include "../testfiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

namespace kestrix {
namespace {

namespace fs = std::filesystem;
using testing::fileText;
using testing::shellQuoted;

// Runs the built program through the shell in a scratch directory and checks its exit code, its
// two output streams and the files it leaves. The fixture sends the streams to files that the next
// run overwrites, so each check has to follow its own run. The install goes to a prefix inside the
// scratch directory, and the README's commands work on a copy of the examples there. The root of
// the source tree is found three levels above this source file, so moving the file to another
// depth breaks the paths.
const fs::path kSource = fs::path(__FILE__).parent_path().parent_path().parent_path();
const fs::path kBinary = KESTRIX_BINARY;

class FirstHour : public ::testing::Test {
protected:
    int run(const std::string& command)
    {
        // The redirections are added at the end, so command must be a single shell command; of two
        // joined by a semicolon, only the second would be captured.
        return testing::runInDirectory(dir, command + " >out.txt 2>err.txt");
    }
    std::string out() const { return fileText(dir.path() / "out.txt"); }
    std::string err() const { return fileText(dir.path() / "err.txt"); }

    const testing::TestDirectory dir{"first"};
};

TEST_F(FirstHour, VersionAndUsage)
{
    ASSERT_EQ(run(shellQuoted(kBinary.string()) + " --version"), 0) << err();
    // The whole output must match, line end included: "kestrix 1.2" and "kestrix 1.2.3" pass,
    // while "kestrix 1" or any further line fails.
    EXPECT_TRUE(std::regex_match(out(), std::regex("kestrix [0-9]+\\.[0-9]+(\\.[0-9]+)?\n")))
        << out();
    // Help that was asked for is a success: exit code 0, the usage on standard output and nothing
    // on standard error.
    for (const char* asked : {"help", "-h", "--help"}) {
        ASSERT_EQ(run(shellQuoted(kBinary.string()) + " " + asked), 0) << asked << err();
        EXPECT_EQ(out().rfind("usage: kestrix", 0), 0u) << asked;
        for (const char* command : {"render", "dump", "export", "run", "--version"})
            EXPECT_NE(out().find(command), std::string::npos) << asked << ": " << command;
        EXPECT_EQ(err(), "") << asked;
    }
}

TEST_F(FirstHour, WithoutADisplayTheProgramSaysSoInOneLine)
{
    // QT_QPA_PLATFORM is removed along with the display variables, because a value such as
    // offscreen would let Qt start without a display.
    ASSERT_EQ(run("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                  shellQuoted(kBinary.string())),
              1);
    const std::string message = err();
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    for (const char* named : {"display", "render", "dump", "export", "run"})
        EXPECT_NE(message.find(named), std::string::npos) << named << " in " << message;
}

// Installed as a Debian program is: into a staging directory (DESTDIR) for PREFIX /usr, the
// binaries stripped, the replay off the PATH, the manual page, the guide and the translation;
// from there `kestrix run` works in another directory and `kestrix help` names the guide; and
// `make uninstall` takes away every file it put there.
TEST_F(FirstHour, MakeInstallAndUninstallLikeADebianProgram)
{
    const fs::path stage = dir.path() / "stage";
    const fs::path build = kBinary.parent_path().parent_path();
    const std::string make = "make -s -C " + shellQuoted(kSource.string()) +
                             " BUILD=" + shellQuoted(build.string()) +
                             " DESTDIR=" + shellQuoted(stage.string()) + " PREFIX=/usr ";
    ASSERT_EQ(run(make + "install-files"), 0) << err();
    const fs::path usr = stage / "usr";
    const std::vector<fs::path> files = {
        usr / "bin/kestrix",
        usr / "lib/kestrix/kestrix-run",
        usr / "share/man/man1/kestrix.1.gz",
        usr / "share/doc/kestrix/guide.en.html",
        usr / "share/doc/kestrix/guide.ja.html",
        usr / "share/kestrix/translations/kestrix_en.qm",
        usr / "share/applications/kestrix.desktop",
        usr / "share/icons/hicolor/scalable/apps/kestrix.svg",
        usr / "share/mime/packages/kestrix.xml",
    };
    for (const fs::path& file : files)
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    EXPECT_FALSE(fs::exists(usr / "bin/kestrix-run"));
    const std::string entry = fileText(usr / "share/applications/kestrix.desktop");
    EXPECT_NE(entry.find("Exec=/usr/bin/kestrix %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("Icon=kestrix\n"), std::string::npos);
    EXPECT_NE(entry.find("MimeType=application/x-kestrix-model;\n"), std::string::npos);

    // The desktop's tools take the entry and the type of the model files as they are: the
    // validator says nothing, and the type's database (built aside, not in the staging
    // directory) gives *.PAT to the program's type.
    ASSERT_EQ(run("desktop-file-validate " +
                  shellQuoted((usr / "share/applications/kestrix.desktop").string())),
              0)
        << out() << err();
    EXPECT_EQ(out() + err(), "");
    const fs::path mime = dir.path() / "share/mime";
    fs::create_directories(mime / "packages");
    fs::copy_file(usr / "share/mime/packages/kestrix.xml", mime / "packages/kestrix.xml");
    ASSERT_EQ(run("XDG_DATA_DIRS=" + shellQuoted((dir.path() / "share").string()) +
                  " update-mime-database " + shellQuoted(mime.string())),
              0)
        << err();
    EXPECT_EQ(out() + err(), "");
    const std::string globs = fileText(mime / "globs2");
    for (const char* glob :
         {"application/x-kestrix-model:*.PAT:cs", "application/x-kestrix-model:*.pat"})
        EXPECT_NE(globs.find(glob), std::string::npos) << globs;
    for (const char* binary : {"bin/kestrix", "lib/kestrix/kestrix-run"}) {
        ASSERT_EQ(run("readelf -S " + shellQuoted((usr / binary).string())), 0) << err();
        EXPECT_EQ(out().find(".debug_info"), std::string::npos) << binary;
        EXPECT_EQ(out().find(".symtab"), std::string::npos) << binary;
    }

    // The manual page reads without a warning, and covers every subcommand.
    ASSERT_EQ(run("MANWIDTH=80 man --warnings -E UTF-8 -l " +
                  shellQuoted((usr / "share/man/man1/kestrix.1.gz").string())),
              0)
        << err();
    EXPECT_EQ(err(), "");
    for (const char* named : {"render", "dump", "export", "run", "help", "--lang", "VELDRA.INI"})
        EXPECT_NE(out().find(named), std::string::npos) << named;

    // From another directory, by its path: the replay is found under lib/kestrix, and the help
    // names the installed guide of the locale's language.
    const fs::path elsewhere = dir.path() / "elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "s.txt") << "command Sphere\n";
    const std::string kestrix = shellQuoted((usr / "bin/kestrix").string());
    ASSERT_EQ(
        run("(cd " + shellQuoted(elsewhere.string()) + " && " + kestrix + " run s.txt --dump)"), 0)
        << err();
    EXPECT_NE(out().find("\"count\": 0"), std::string::npos) << out();
    ASSERT_EQ(run("LANG=en_US.UTF-8 " + kestrix + " help"), 0) << err();
    EXPECT_NE(out().find("The guide: " + (usr / "share/doc/kestrix/guide.en.html").string()),
              std::string::npos)
        << out();
    ASSERT_EQ(run("env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG " + kestrix + " run --help"), 0)
        << err();
    EXPECT_NE(out().find("The guide: " + (usr / "share/doc/kestrix/guide.ja.html").string()),
              std::string::npos)
        << out();

    ASSERT_EQ(run(make + "uninstall"), 0) << err();
    for (const auto& left : fs::recursive_directory_iterator(stage))
        EXPECT_FALSE(left.is_regular_file()) << left.path();
    for (const char* own : {"lib/kestrix", "share/kestrix", "share/doc/kestrix"})
        EXPECT_FALSE(fs::exists(usr / own)) << own;
}

// The commands of the README's first example, as written, from a copy of the repository's
// examples: the files they promise, and a picture of more than a few grey bands.
TEST_F(FirstHour, TheReadmeCommandsGiveWhatTheyPromise)
{
    const std::string readme = fileText(kSource / "README.md");
    const size_t section = readme.find("## Command line");
    ASSERT_NE(section, std::string::npos);
    const size_t begin = readme.find("```sh\n", section);
    ASSERT_NE(begin, std::string::npos);
    const size_t end = readme.find("```", begin + 6);
    std::istringstream commands(readme.substr(begin + 6, end - begin - 6));
    fs::copy(kSource / "examples", dir.path() / "examples");
    const std::string path = "PATH=" + shellQuoted(kBinary.parent_path().string()) + ":$PATH ";
    std::string command;
    int count = 0;
    while (std::getline(commands, command)) {
        ASSERT_EQ(command.rfind("kestrix ", 0), 0u) << command;
        ASSERT_EQ(testing::runInDirectory(dir, path + command + " 2>err.txt"), 0)
            << command << ": " << err();
        ++count;
    }
    EXPECT_EQ(count, 3);
    for (const char* file :
         {"still.bmp", "still.png", "still.obj", "still.mtl", "still.json", "STILL.PAT"})
        EXPECT_TRUE(fs::is_regular_file(dir.path() / file)) << file;
    EXPECT_TRUE(testing::fileBytes(dir.path() / "STILL.PAT") ==
                testing::fileBytes(kSource / "examples/STILL.PAT"));
    EXPECT_NE(fileText(dir.path() / "still.json").find("\"count\": 6"), std::string::npos);

    const std::string python = testing::pythonWithImageLibrary();
    ASSERT_FALSE(python.empty()) << "no python3 with the image library (python3-pil)";
    std::ofstream(dir.path() / "colours.py")
        << "from PIL import Image\n"
           "for name in ('still.bmp', 'still.png'):\n"
           "    print(len(set(Image.open(name).convert('RGB').getdata())))\n";
    ASSERT_EQ(run(python + " colours.py"), 0) << err();
    std::istringstream counts(out());
    int bitmapColours = 0;
    int pngColours = 0;
    counts >> bitmapColours >> pngColours;
    EXPECT_GT(bitmapColours, 100);
    EXPECT_GT(pngColours, bitmapColours);
}

}  // namespace
}  // namespace kestrix
