// `kestrix export` as the user runs it: the still life and one figure of every kind, exported
// as OBJ, STL and binary glTF and read back by a mesh library (meshio, from Debian's
// python3-meshio) and a glTF reader of its own: sound closed figures, no edge run the same way
// twice, normals on their faces' side, and the renderer's triangles all accounted for; the
// still life's materials; the up axis; the pictures of whole mappings as textures; faulty
// input leaves no file.

#include "../testdirectory.h"
#include "../testfiles.h"
#include "ballscene.h"
#include "cli/commandfiles.h"
#include "model/figurestore.h"
#include "model/patternfile.h"
#include "raytrace/bmp.h"
#include "raytrace/tessellate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

namespace kestrix {
namespace {

namespace fs = std::filesystem;
using testing::fileText;
using testing::shellQuoted;

// Three steps up from tests/app/export_test.cpp: app, tests, then the root of the source tree. The
// other two paths build on it, so moving this file to another depth breaks all three.
const fs::path kSource = fs::path(__FILE__).parent_path().parent_path().parent_path();
const fs::path kExamples = kSource / "examples";
const fs::path kMeshCheck = kSource / "tests" / "app" / "meshcheck.py";

// The first python3 that has meshio and numpy; empty when there is none.
std::string pythonWithMeshLibrary()
{
    // The python3 found first on the PATH may lack the modules, so the system's own is tried after
    // it. The order matters only when both have them: then the first wins.
    for (const char* candidate : {"python3", "/usr/bin/python3"}) {
        // The probe imports both modules and hides what it prints, so only the exit status counts:
        // 0 means that each import worked.
        const std::string probe =
            std::string(candidate) + " -c 'import meshio, numpy' >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0)
            return candidate;
    }
    return {};
}

// Splits at newlines. A newline at the very end gives no empty last line, a last line without one
// is still kept, and a carriage return stays at the end of its line.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// Keeps the order of the text. The prefix has to carry its trailing space where keywords share a
// beginning: "v " takes the corners and leaves out "vn " and "vt ".
std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> kept;
    for (const std::string& line : linesOf(text)) {
        // Searching backwards from position 0 can match only at the start of the line, so a prefix
        // further along does not count.
        if (line.rfind(prefix, 0) == 0)
            kept.push_back(line);
    }
    return kept;
}

class Export : public ::testing::Test {
protected:
    int exportModel(const fs::path& model, const std::string& output, const std::string& extra = "")
    {
        // The output name and the extra options go into the command as they are, while the model's
        // path is quoted here. So extra must begin with a space, may hold several options, and any
        // path in it is for the caller to quote.
        const std::string command = shellQuoted(KESTRIX_BINARY) + " export " +
                                    shellQuoted(model.string()) + " -o " + output + extra +
                                    " >out.txt 2>err.txt";
        return testing::runInDirectory(dir, command);
    }
    std::string err() const { return fileText(dir.path() / "err.txt"); }
    std::string file(const std::string& name) const { return fileText(dir.path() / name); }

    // What the mesh check prints for the files, a line each, keyed "FILE NAME".
    std::map<std::string, std::string> meshCheck(const std::vector<std::string>& files)
    {
        // ASSERT macros need a function returning void, so the faults here are EXPECTs: without a
        // python the function goes on, and the command's failure is reported as well.
        const std::string python = pythonWithMeshLibrary();
        EXPECT_FALSE(python.empty()) << "no python3 with meshio (python3-meshio)";
        std::string command = python + " " + shellQuoted(kMeshCheck.string());
        for (const std::string& f : files)
            command += " " + f;
        EXPECT_EQ(testing::runInDirectory(dir, command + " >check.txt 2>&1"), 0)
            << file("check.txt");
        std::map<std::string, std::string> checked;
        for (const std::string& line : linesOf(file("check.txt"))) {
            // The key ends at the second space: "MESH.obj figure1 triangles=12 open=0" is kept
            // under "MESH.obj figure1" with the value "triangles=12 open=0". A line with fewer
            // than two spaces becomes both key and value, since npos + 1 wraps round to 0.
            const size_t second = line.find(' ', line.find(' ') + 1);
            checked[line.substr(0, second)] = line.substr(second + 1);
        }
        return checked;
    }

    const testing::TestDirectory dir{"export"};
};

// The renderer's triangles of each figure of the pattern file, by the name the files give it.
std::map<std::string, int> rendererCounts(const fs::path& pattern)
{
    // The store is filled and cut into triangles by direct calls, not through the program, which
    // gives the tests a count to hold against what the exported files claim.
    std::ostringstream err;
    const auto store = std::make_unique<FigureStore>();
    EXPECT_TRUE(loadCommandLineModel(pattern.string(), *store, err)) << err.str();
    auto list = std::make_unique<TriangleList>();
    EXPECT_EQ(BuildTriangleList(*store, *list), 0);
    std::map<std::string, int> counts;
    // Slots count from 0 and names from 1, so slot 0 is "figure1". A slot without triangles gets
    // no entry, which lets the number of entries be compared with the number of objects in the OBJ
    // file.
    for (int f = 0; f < MAX_FIGURES; ++f) {
        if (list->figures[f].count() > 0)
            counts["figure" + std::to_string(f + 1)] = list->figures[f].count();
    }
    return counts;
}

// What the OBJ file says of each object: "closed"/"open", the renderer's triangles and the
// triangles written.
struct Account {
    std::string shape;
    int renderer = 0;
    int written = 0;
};

// A comment belongs to the last "o " line above it, so the object's name has to come before its
// account. Objects without such a comment are missing from the result, and a second comment for
// one object replaces the first.
std::map<std::string, Account> accountsOf(const std::string& obj)
{
    // Static, so the expression is built once. It has to match the whole line: "# closed, 12
    // triangles of the renderer: ...; 10 written" gives closed, 12 and 10.
    static const std::regex comment(
        "# (closed|open), ([0-9]+) triangles of the renderer: .*; ([0-9]+) written");
    std::map<std::string, Account> accounts;
    std::string object;
    for (const std::string& line : linesOf(obj)) {
        std::smatch m;
        if (line.rfind("o ", 0) == 0) {
            object = line.substr(2);
        } else if (std::regex_match(line, m, comment)) {
            accounts[object] = {m[1], std::stoi(m[2]), std::stoi(m[3])};
        }
    }
    return accounts;
}

// The start of a mesh check line for a figure without faults: sound(12) is "triangles=12 open=0
// nonmanifold=0 sameway=0". What follows, the volume and the normals, is left to the caller.
std::string sound(int triangles, int open = 0)
{
    return "triangles=" + std::to_string(triangles) + " open=" + std::to_string(open) +
           " nonmanifold=0 sameway=0";
}

// One model for the sound export test. A null script means that the pattern file is taken from the
// examples, null settings that the export runs without --settings, and a figure not listed in open
// must come out closed.
struct Model {
    const char* name;
    // Made by running this script (in tests/data/figures) when the pattern file is not in
    // the examples.
    const char* pattern;
    const char* script;
    const char* settings;
    std::set<std::string> open;
};

// Found by googletest through the argument's namespace; without it a failing case would show the
// bytes of the struct instead of its name.
void PrintTo(const Model& m, std::ostream* os)
{
    *os << m.name;
}

// Adds the parameter to the plain fixture instead of changing it, so Export still serves the tests
// without parameters.
class SoundExport : public Export, public ::testing::WithParamInterface<Model> {};

// Three accounts have to agree for each figure: the renderer's count taken directly, the counts
// written in the OBJ file's comments, and what the mesh check finds on reading the files back.
TEST_P(SoundExport, EveryFormatReadsBackSoundWithTheRenderersTriangles)
{
    const Model m = GetParam();
    fs::path pattern = kExamples / m.pattern;
    if (m.script != nullptr) {
        // The script runs in the test's directory and leaves its pattern file there, so the path
        // is turned from the examples to that directory once the run has succeeded.
        ASSERT_EQ(testing::runInDirectory(
                      dir, shellQuoted(KESTRIX_BINARY) + " run " +
                               shellQuoted((kSource / "tests/data/figures" / m.script).string()) +
                               " >out.txt 2>err.txt"),
                  0)
            << err();
        pattern = dir.path() / m.pattern;
    }
    const std::string settings =
        m.settings != nullptr ? " --settings " + shellQuoted((kExamples / m.settings).string())
                              : std::string();
    for (const char* output : {"MESH.obj", "MESH.stl", "MESH.glb"})
        ASSERT_EQ(exportModel(pattern, output, settings), 0) << output << ": " << err();

    const std::map<std::string, int> renderer = rendererCounts(pattern);
    const std::map<std::string, Account> accounts = accountsOf(file("MESH.obj"));
    const std::map<std::string, std::string> checked =
        meshCheck({"MESH.obj", "MESH.stl", "MESH.glb"});
    // Equal sizes here, with each of the renderer's names found in the loop below, mean that the
    // two sets of figures are the same: no object is missing and none is extra.
    ASSERT_EQ(accounts.size(), renderer.size());
    int total = 0;
    int open = 0;
    for (const auto& [figure, count] : renderer) {
        SCOPED_TRACE(figure);
        ASSERT_EQ(accounts.count(figure), 1u);
        const Account& a = accounts.at(figure);
        // Every one of the renderer's triangles is written but those the comment accounts for.
        EXPECT_EQ(a.renderer, count);
        const bool closed = m.open.count(figure) == 0;
        EXPECT_EQ(a.shape, closed ? "closed" : "open");
        // A figure that the check did not report gets a text that can match nothing expected, so
        // the comparison fails with a readable message where at() would throw.
        const std::string obj = checked.count("MESH.obj " + figure) != 0
                                    ? checked.at("MESH.obj " + figure)
                                    : std::string("(not read)");
        const std::string glb = checked.count("MESH.glb " + figure) != 0
                                    ? checked.at("MESH.glb " + figure)
                                    : std::string("(not read)");
        if (closed) {
            EXPECT_EQ(obj, sound(a.written) + " volume=+ normals=0");
        } else {
            // How many edges an open figure has is not known beforehand. The number is read from
            // the check's own line, must be above 0, and then goes into the expected text, so that
            // the triangles and the zero faults are still compared exactly.
            std::smatch edges;
            ASSERT_TRUE(std::regex_search(obj, edges, std::regex("open=([0-9]+)"))) << obj;
            const int openEdges = std::stoi(edges[1]);
            EXPECT_GT(openEdges, 0);
            // The text is cut before the volume, whose sign is asked of closed figures only.
            EXPECT_EQ(obj.substr(0, obj.find(" volume")), sound(a.written, openEdges));
            EXPECT_NE(obj.find("normals=0"), std::string::npos) << obj;
            open += openEdges;
        }
        // The glTF file holds the same surface, whatever vertices its normals split.
        EXPECT_EQ(glb, obj);
        total += a.written;
    }
    // The STL file is checked as one mesh, under the name "all", so its triangles and open edges
    // must be the sums over the figures: two figures of 12 and 20 triangles would have to give 32.
    EXPECT_EQ(checked.at("MESH.stl all").substr(0, checked.at("MESH.stl all").find(" volume")),
              sound(total, open));
    EXPECT_NE(checked.at("MESH.stl all").find("normals=0"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Models, SoundExport,
    ::testing::Values(Model{"StillLife", "STILL.PAT", nullptr, "STILL.INI", {"figure1", "figure5"}},
                      Model{"EveryKind", "KINDS.PAT", "KINDS.script", nullptr, {"figure12"}}),
    [](const auto& param) { return std::string(param.param.name); });

// A second reader of the glTF file: the distribution's glTF optimiser reads it and counts the
// same triangles.
TEST_F(Export, AGltfToolReadsTheBinaryGltf)
{
    // A missing tool fails the test instead of skipping it, so the check cannot drop out
    // unnoticed.
    if (std::system("command -v gltfpack >/dev/null 2>&1") != 0)
        GTEST_FAIL() << "no gltfpack (Debian's gltfpack)";
    const fs::path model = kExamples / "STILL.PAT";
    const std::string settings = " --settings " + shellQuoted((kExamples / "STILL.INI").string());
    ASSERT_EQ(exportModel(model, "STILL.glb", settings), 0) << err();
    ASSERT_EQ(exportModel(model, "STILL.obj", settings), 0) << err();
    // The expected number comes from the OBJ file's accounts, so both exports must use the same
    // settings to be comparable.
    int written = 0;
    for (const auto& [figure, account] : accountsOf(file("STILL.obj")))
        written += account.written;
    ASSERT_EQ(
        testing::runInDirectory(dir, "gltfpack -v -i STILL.glb -o PACKED.glb >packed.txt 2>&1"), 0)
        << file("packed.txt");
    EXPECT_NE(file("packed.txt")
                  .find("input: 6 mesh primitives (" + std::to_string(written) + " triangles"),
              std::string::npos)
        << file("packed.txt");
    EXPECT_NE(file("packed.txt").find("6 materials"), std::string::npos) << file("packed.txt");
}

// The settings file's values of the still life, read as text.
std::map<std::string, int> settingsValues(const fs::path& path)
{
    std::map<std::string, int> values;
    for (const std::string& line : linesOf(fileText(path))) {
        // Only lines whose value is made of digits and minus signs are kept; section heads, texts
        // and lines with a full stop fall out. A carriage return is let through because stoi stops
        // at it: "COLOR_R0=150\r" gives 150.
        const size_t equals = line.find('=');
        if (equals != std::string::npos && line.find('.') == std::string::npos &&
            line.find_first_not_of("-0123456789\r", equals + 1) == std::string::npos)
            values[line.substr(0, equals)] = std::stoi(line.substr(equals + 1));
    }
    return values;
}

// Takes the first line that starts with the key and a space, and reads numbers until something
// else comes. Without such a line the result is empty, and a caller's at(0) then throws, which
// fails the test.
std::vector<double> numbersAfter(const std::string& block, const std::string& key)
{
    for (const std::string& line : linesOf(block)) {
        if (line.rfind(key + " ", 0) == 0) {
            std::istringstream in(line.substr(key.size()));
            std::vector<double> values;
            double v = 0.0;
            while (in >> v)
                values.push_back(v);
            return values;
        }
    }
    return {};
}

TEST_F(Export, TheStillLifesMaterialLibraryHasEachFiguresColours)
{
    const fs::path ini = kExamples / "STILL.INI";
    ASSERT_EQ(exportModel(kExamples / "STILL.PAT", "STILL.obj", " --settings " + ini.string()), 0)
        << err();
    const std::string obj = file("STILL.obj");
    EXPECT_EQ(linesStartingWith(obj, "mtllib "), std::vector<std::string>{"mtllib STILL.mtl"});
    const std::vector<std::string> objects = linesStartingWith(obj, "o ");
    std::vector<std::string> used;
    // "usemtl " is seven characters long. With "o " put before the rest, the list can be compared
    // with the object lines directly, which checks names, number and order at once.
    for (const std::string& line : linesStartingWith(obj, "usemtl "))
        used.push_back("o " + line.substr(7));
    EXPECT_EQ(used, objects);

    const std::string mtl = file("STILL.mtl");
    const std::map<std::string, int> s = settingsValues(ini);
    ASSERT_EQ(linesStartingWith(mtl, "newmtl ").size(), objects.size());
    for (size_t f = 0; f < objects.size(); ++f) {
        // The settings number the figures from 0 and the materials from 1: figure1 takes its
        // colour from COLOR_R0.
        const std::string k = std::to_string(f);
        SCOPED_TRACE("figure " + std::to_string(f + 1));
        // The newline ends the name, so that "figure1" does not find "figure10".
        const size_t start = mtl.find("newmtl figure" + std::to_string(f + 1) + "\n");
        ASSERT_NE(start, std::string::npos);
        // The block ends at the next material. For the last one the search gives npos, and the
        // huge length left after the subtraction is cut by substr to the end of the text.
        const std::string block = mtl.substr(start, mtl.find("newmtl", start + 1) - start);
        const double colour[3] = {s.at("COLOR_R" + k) / 255.0, s.at("COLOR_G" + k) / 255.0,
                                  s.at("COLOR_B" + k) / 255.0};
        const std::vector<double> kd = numbersAfter(block, "Kd");
        const std::vector<double> ks = numbersAfter(block, "Ks");
        ASSERT_EQ(kd.size(), 3u);
        ASSERT_EQ(ks.size(), 3u);
        for (int c = 0; c < 3; ++c) {
            // Both factors run from 0 to 255: a red of 150 with a diffuse value of 128 gives
            // 150/255 * 128/255, about 0.295.
            EXPECT_NEAR(kd[c], colour[c] * s.at("DIFFUSE_DATA" + k) / 255.0, 1e-6);
            EXPECT_NEAR(ks[c], colour[c] * s.at("SPCULAR_DATA" + k) / 255.0, 1e-6);
        }
        // The file holds opacity where the settings hold transparency: 0 becomes 1, and 255
        // becomes 0.
        EXPECT_NEAR(numbersAfter(block, "d").at(0), 1.0 - s.at("TRANS_DATA" + k) / 255.0, 1e-6);
        // The settings keep the index in hundredths, so 150 stands for 1.5.
        EXPECT_NEAR(numbersAfter(block, "Ni").at(0), s.at("REFRACT_DATA" + k) / 100.0, 1e-6);
        // The setting is an exponent of two: 5 gives a highlight exponent of 32.
        EXPECT_EQ(numbersAfter(block, "Ns").at(0), 1 << s.at("HAILIGHT_DATA" + k));
        // The illumination model says what the renderer traces: refraction, a mirror, or
        // the highlight alone.
        const int illum = s.at("TRANS_DATA" + k) > 0 ? 6 : s.at("MIRROR_DATA" + k) > 0 ? 3 : 2;
        // Transparency is asked first, so a figure that both lets light through and mirrors gets
        // 6.
        EXPECT_EQ(numbersAfter(block, "illum").at(0), illum);
    }
    // The table mirrors, the ball is glass.
    EXPECT_NE(mtl.find("newmtl figure1\n# colour 150 110 70"), std::string::npos);
    // The text runs on to the end of the library, but the first illum line in it is the figure's
    // own.
    EXPECT_EQ(numbersAfter(mtl.substr(mtl.find("newmtl figure1")), "illum").at(0), 3);
    EXPECT_EQ(numbersAfter(mtl.substr(mtl.find("newmtl figure2")), "illum").at(0), 6);
}

TEST_F(Export, SmoothFiguresHaveCornerNormalsOfTheirOwn)
{
    const fs::path model = kExamples / "STILL.PAT";
    const std::string settings = " --settings " + shellQuoted((kExamples / "STILL.INI").string());
    ASSERT_EQ(exportModel(model, "smooth.obj", settings), 0) << err();
    ASSERT_EQ(exportModel(model, "flat.obj"), 0) << err();
    const std::string smooth = file("smooth.obj");
    const std::string flat = file("flat.obj");
    // The same corners and faces; the ball's, the cylinder's and the vase's normals differ.
    EXPECT_EQ(linesStartingWith(smooth, "v "), linesStartingWith(flat, "v "));
    // A face's corners without their normals.
    const auto corners = [](const std::string& line) {
        // Turns "f 1//4 2//5 3//6" into "f 1 2 3". It fits faces without texture places only, as
        // neither export here has a mapping.
        return std::regex_replace(line, std::regex("//[0-9]+"), "");
    };
    std::string smoothFaces;
    std::string flatFaces;
    for (const std::string& line : linesStartingWith(smooth, "f "))
        smoothFaces += corners(line + "\n");
    for (const std::string& line : linesStartingWith(flat, "f "))
        flatFaces += corners(line + "\n");
    EXPECT_EQ(smoothFaces, flatFaces);
    // With corners and faces proved equal, the larger number of normals can come only from the
    // smoothing in the settings.
    EXPECT_GT(linesStartingWith(smooth, "vn ").size(), linesStartingWith(flat, "vn ").size());
}

// Z up in the model; Y up in OBJ and glTF unless asked, the turn (x, y, z) -> (x, z, -y); Z
// up in STL unless asked; each file says which.
TEST_F(Export, TheUpAxisIsTheFormatsOrTheOneAsked)
{
    const fs::path model = kExamples / "STILL.PAT";
    ASSERT_EQ(exportModel(model, "Y.obj"), 0) << err();
    ASSERT_EQ(exportModel(model, "Z.obj", " --up z"), 0) << err();
    ASSERT_EQ(exportModel(model, "Y.glb"), 0) << err();
    // The option is given in both spellings, with a space and with an equals sign, and with the
    // letter in either case.
    ASSERT_EQ(exportModel(model, "Z.glb", " --up=Z"), 0) << err();
    ASSERT_EQ(exportModel(model, "Z.stl"), 0) << err();
    ASSERT_EQ(exportModel(model, "Y.stl", " --up y"), 0) << err();
    EXPECT_NE(file("Y.obj").find("# up axis: Y"), std::string::npos);
    EXPECT_NE(file("Z.obj").find("# up axis: Z"), std::string::npos);
    // The table top's first corner, (-60, -50, 0) in the model.
    EXPECT_EQ(linesStartingWith(file("Z.obj"), "v ").at(0), "v -60 -50 0");
    // The turn applied to (-60, -50, 0): x stays -60, z gives 0, and -y gives 50.
    EXPECT_EQ(linesStartingWith(file("Y.obj"), "v ").at(0), "v -60 0 50");
    // Normals turn with the corners: up, (0, 0, 1) in the model, becomes (0, 1, 0). Text is
    // compared, so the negated zero has to be written as 0, not -0.
    EXPECT_EQ(linesStartingWith(file("Y.obj"), "vn ").at(0), "vn 0 1 0");
    EXPECT_NE(file("Y.glb").find("\"upAxis\":\"Y\""), std::string::npos);
    EXPECT_NE(file("Z.glb").find("\"upAxis\":\"Z\""), std::string::npos);
    EXPECT_EQ(file("Z.stl").rfind("kestrix STILL.PAT, Z up", 0), 0u);
    EXPECT_EQ(file("Y.stl").rfind("kestrix STILL.PAT, Y up", 0), 0u);
    // A binary STL file's size depends on the number of triangles alone, so the turn must leave it
    // unchanged while the contents differ.
    EXPECT_EQ(file("Z.stl").size(), file("Y.stl").size());
    EXPECT_NE(file("Z.stl"), file("Y.stl"));
}

// A whole mapping's picture becomes the figure's texture: beside the OBJ as a PNG file named in
// its material, inside the glTF file, with a place in the picture for every corner.
TEST_F(Export, WholeMappingsBecomeTextures)
{
    ASSERT_TRUE(testing::writeBallOverFloor(dir.path() / "M.PAT"));
    // Eight by four: a red top row over checks of black and white.
    uint8_t red[256] = {0, 255, 255};
    // The palette reads down the three tables: entry 0 is black, 1 white and 2 red; the entries
    // not named are zero.
    uint8_t green[256] = {0, 255, 0};
    uint8_t blue[256] = {0, 255, 0};
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x)
            pixels.push_back(static_cast<uint8_t>(y == 0 ? 2 : (x + y) % 2));
    }
    testing::writeBytes(dir.path() / "CHECKS.BMP", writeBitmap8(8, 4, pixels, red, green, blue));
    // Only the ball gets a picture, which leaves the floor as the case without a texture. The
    // stream is a temporary, closed at the end of the statement, so the file is complete before
    // the export reads it.
    std::ofstream(dir.path() / "MAP.TXT") << "whole 1 CHECKS.BMP 0 -40 0\n";
    std::ofstream(dir.path() / "SCENE.INI") << "[Kestrix]\nCOLOR_R1=10\n";
    const std::string options = " --settings SCENE.INI --mapping MAP.TXT";
    ASSERT_EQ(exportModel(dir.path() / "M.PAT", "M.obj", options), 0) << err();
    ASSERT_EQ(exportModel(dir.path() / "M.PAT", "M.glb", options), 0) << err();

    const std::string mtl = file("M.mtl");
    const size_t ball = mtl.find("newmtl figure1");
    const size_t floor = mtl.find("newmtl figure2");
    ASSERT_NE(ball, std::string::npos);
    ASSERT_NE(floor, std::string::npos);
    EXPECT_NE(mtl.substr(ball, floor - ball).find("map_Kd CHECKS.png"), std::string::npos) << mtl;
    EXPECT_EQ(mtl.substr(floor).find("map_Kd"), std::string::npos) << mtl;
    // The ball's faces name a place for each corner, the floor's none.
    const std::string obj = file("M.obj");
    // Everything before the second object belongs to the ball. A face with a texture place has the
    // form "f 1/2/3", one without it "f 1//3".
    const std::string ballFaces = obj.substr(0, obj.find("o figure2"));
    EXPECT_TRUE(std::regex_search(ballFaces, std::regex("\nf [0-9]+/[0-9]+/[0-9]+ ")));
    EXPECT_TRUE(std::regex_search(obj.substr(obj.find("o figure2")), std::regex("\nf [0-9]+//")));
    for (const std::string& line : linesStartingWith(obj, "vt ")) {
        const std::vector<double> uv = numbersAfter(line, "vt");
        ASSERT_EQ(uv.size(), 2u) << line;
        EXPECT_TRUE(uv[0] >= 0.0 && uv[0] <= 1.5 && uv[1] >= 0.0 && uv[1] <= 1.0) << line;
    }

    // The PNG beside the OBJ and the one in the glTF file are the bitmap's pixels.
    const std::string check =
        "import json, struct, sys, io\n"
        "from PIL import Image\n"
        "bmp = Image.open('CHECKS.BMP').convert('RGB')\n"
        "png = Image.open('CHECKS.png')\n"
        "assert png.format == 'PNG' and list(png.convert('RGB').getdata()) == "
        "list(bmp.getdata())\n"
        "data = open('M.glb', 'rb').read()\n"
        "size = struct.unpack_from('<I', data, 12)[0]\n"
        "gltf = json.loads(data[20:20 + size])\n"
        "view = gltf['bufferViews'][gltf['images'][0]['bufferView']]\n"
        "start = 20 + size + 8 + view.get('byteOffset', 0)\n"
        "inner = Image.open(io.BytesIO(data[start:start + view['byteLength']]))\n"
        "assert list(inner.convert('RGB').getdata()) == list(bmp.getdata())\n"
        "ball = [m for m in gltf['materials'] if m['name'] == 'figure1'][0]\n"
        "assert ball['pbrMetallicRoughness']['baseColorTexture']['index'] == 0\n"
        "meshes = {m['name']: m['primitives'][0]['attributes'] for m in gltf['meshes']}\n"
        "assert 'TEXCOORD_0' in meshes['figure1'] and 'TEXCOORD_0' not in meshes['figure2']\n"
        "print('ok')\n";
    // The script compares pixels, since the encoded bytes of a PNG and a bitmap differ. In the
    // glTF file the JSON's length is at byte 12 and its text at 20; the next chunk's header takes
    // 8 bytes, so a JSON of 1000 bytes puts the binary data at 1028. A failed assert ends python
    // with a non-zero status and leaves its reason in read.txt.
    testing::writeBytes(dir.path() / "check.py", std::vector<uint8_t>(check.begin(), check.end()));
    const std::string python = testing::pythonWithImageLibrary();
    ASSERT_FALSE(python.empty()) << "no python3 with the image library (python3-pil)";
    EXPECT_EQ(testing::runInDirectory(dir, python + " check.py >read.txt 2>&1"), 0)
        << file("read.txt");
}

// One refused export: the bytes of the model file, the output name, the exit code, and a part of
// the message expected on the error stream. The code is 1 for a model that cannot be exported and
// 2 for a wrong command line.
struct Fault {
    const char* name;
    std::vector<uint8_t> model;
    const char* output;
    int code;
    const char* message;
};

class ExportRefuses : public Export, public ::testing::WithParamInterface<Fault> {};

TEST_P(ExportRefuses, WithNoFileLeft)
{
    const Fault f = GetParam();
    testing::writeBytes(dir.path() / "MODEL.PAT", f.model);
    EXPECT_EQ(exportModel(dir.path() / "MODEL.PAT", f.output), f.code);
    EXPECT_NE(err().find(f.message), std::string::npos) << err();
    // The directory is new for each case, so a file of this name could only come from the export
    // just refused.
    EXPECT_FALSE(fs::exists(dir.path() / f.output));
}

// A pattern file of one open line: a figure with no surface.
std::vector<uint8_t> lineModel()
{
    Figure line;
    line.kind = FIGURE_PROFILE;
    line.setEntry(0, {0, 0, 0});
    line.setEntry(1, {10, 0, 0});
    line.setMarker(2, END_MARK);
    // The last index is that of the end mark, not of the last point: points at 0 and 1, the mark
    // at 2.
    line.lastIndex = 2;
    return encodePatternFile({&line});
}

// The unknown format is tried with the empty model, which alone would give code 1. Expecting 2
// therefore also checks that the output name is reported ahead of the model's fault.
INSTANTIATE_TEST_SUITE_P(
    Faults, ExportRefuses,
    ::testing::Values(Fault{"Malformed", {1, 0, 9}, "MODEL.obj", 1, "is not a pattern file"},
                      Fault{"Empty", {0, 0}, "MODEL.stl", 1, "has no figure with a surface"},
                      Fault{"OnlyAnOpenLine", lineModel(), "MODEL.glb", 1,
                            "has no figure with a surface"},
                      Fault{"UnknownFormat",
                            {0, 0},
                            "MODEL.ply",
                            2,
                            "-o MODEL.ply: the name must end in .obj, .stl or .glb"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kestrix
