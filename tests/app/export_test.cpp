// `kestrix export` as the user runs it: the OBJ and STL files read back by a mesh library
// (meshio, from Debian's python3-meshio) hold the renderer's triangles, their count and their
// bounding box; faulty input leaves no file.

#include "../testdirectory.h"
#include "../testfiles.h"
#include "cli/rendercommand.h"
#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/patternfile.h"
#include "model/scene.h"
#include "raytrace/tessellate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>

namespace kestrix {
namespace {

namespace fs = std::filesystem;
using testing::fileText;
using testing::shellQuoted;

const fs::path kExamples =
    fs::path(__FILE__).parent_path().parent_path().parent_path() / "examples";

// The first python3 that has meshio; empty when there is none.
std::string pythonWithMeshLibrary()
{
    for (const char* candidate : {"python3", "/usr/bin/python3"}) {
        const std::string probe = std::string(candidate) + " -c 'import meshio' >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0)
            return candidate;
    }
    return {};
}

class Export : public ::testing::Test {
protected:
    int exportModel(const fs::path& model, const std::string& output, const std::string& extra = "")
    {
        const std::string command = shellQuoted(KESTRIX_BINARY) + " export " +
                                    shellQuoted(model.string()) + " -o " + output + extra +
                                    " >out.txt 2>err.txt";
        return testing::runInDirectory(dir, command);
    }
    std::string err() const { return fileText(dir.path() / "err.txt"); }

    const testing::TestDirectory dir{"export"};
};

// The renderer's triangles of the model: their count and "minX minY minZ maxX maxY maxZ".
std::pair<int, std::string> rendererTriangles(const fs::path& pattern)
{
    std::ostringstream err;
    const auto store = std::make_unique<FigureStore>();
    EXPECT_TRUE(loadCommandLineModel(pattern.string(), *store, err)) << err.str();
    auto list = std::make_unique<TriangleList>();
    EXPECT_EQ(BuildTriangleList(*store, *list), 0);
    int count = 0;
    int low[3] = {32767, 32767, 32767};
    int high[3] = {-32768, -32768, -32768};
    for (const FigureTriangles& f : list->figures) {
        for (const Triangle& t : f.triangles) {
            ++count;
            for (int v = 0; v < 3; ++v) {
                for (int c = 0; c < 3; ++c) {
                    low[c] = std::min<int>(low[c], t.vertex[v][c]);
                    high[c] = std::max<int>(high[c], t.vertex[v][c]);
                }
            }
        }
    }
    std::ostringstream bounds;
    bounds << low[0] << " " << low[1] << " " << low[2] << " " << high[0] << " " << high[1] << " "
           << high[2];
    return {count, bounds.str()};
}

TEST_F(Export, ObjAndStlReadBackWithTheRenderersTrianglesAndBounds)
{
    const std::string python = pythonWithMeshLibrary();
    ASSERT_FALSE(python.empty()) << "no python3 with meshio (python3-meshio)";
    const fs::path model = kExamples / "STILL.PAT";
    const auto [count, bounds] = rendererTriangles(model);
    ASSERT_GT(count, 100);
    const std::string settings = " --settings " + shellQuoted((kExamples / "STILL.INI").string());
    ASSERT_EQ(exportModel(model, "STILL.obj", settings), 0) << err();
    ASSERT_EQ(exportModel(model, "STILL.stl"), 0) << err();

    // Count, bounds and, for OBJ, one unit normal per corner.
    const std::string check =
        "import sys, meshio, numpy\n"
        "for name in ('STILL.obj', 'STILL.stl'):\n"
        "    m = meshio.read(name)\n"
        "    n = sum(len(c.data) for c in m.cells if c.type == 'triangle')\n"
        "    b = list(m.points.min(axis=0)) + list(m.points.max(axis=0))\n"
        "    print(name, n, ' '.join('%d' % round(v) for v in b))\n"
        "    if name.endswith('.obj'):\n"
        "        vn = m.point_data['obj:vn']\n"
        "        lengths = numpy.linalg.norm(vn, axis=1)\n"
        "        print('normals', len(vn), bool(numpy.all(abs(lengths - 1) < 1e-6)))\n";
    testing::writeBytes(dir.path() / "check.py", std::vector<uint8_t>(check.begin(), check.end()));
    ASSERT_EQ(testing::runInDirectory(dir, python + " check.py >read.txt 2>&1"), 0)
        << fileText(dir.path() / "read.txt");
    const std::string expected = "STILL.obj " + std::to_string(count) + " " + bounds +
                                 "\nnormals " + std::to_string(3 * count) + " True\n" +
                                 "STILL.stl " + std::to_string(count) + " " + bounds + "\n";
    EXPECT_EQ(fileText(dir.path() / "read.txt"), expected);
}

TEST_F(Export, SmoothFiguresHaveCornerNormalsOfTheirOwn)
{
    const fs::path model = kExamples / "STILL.PAT";
    const std::string settings = " --settings " + shellQuoted((kExamples / "STILL.INI").string());
    ASSERT_EQ(exportModel(model, "smooth.obj", settings), 0) << err();
    ASSERT_EQ(exportModel(model, "flat.obj"), 0) << err();
    const std::string smooth = fileText(dir.path() / "smooth.obj");
    const std::string flat = fileText(dir.path() / "flat.obj");
    // The same corners; only the ball's, the cylinder's and the vase's normals differ.
    const auto lines = [](const std::string& text, const char* prefix) {
        std::istringstream in(text);
        std::string line;
        std::string kept;
        while (std::getline(in, line)) {
            if (line.rfind(prefix, 0) == 0)
                kept += line + "\n";
        }
        return kept;
    };
    EXPECT_EQ(lines(smooth, "v "), lines(flat, "v "));
    EXPECT_EQ(lines(smooth, "f "), lines(flat, "f "));
    EXPECT_NE(lines(smooth, "vn "), lines(flat, "vn "));
}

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
    line.lastIndex = 2;
    return encodePatternFile({&line});
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ExportRefuses,
    ::testing::Values(Fault{"Malformed", {1, 0, 9}, "MODEL.obj", 1, "not a sound pattern file"},
                      Fault{"Empty", {0, 0}, "MODEL.stl", 1, "has no figure with a surface"},
                      Fault{"OnlyAnOpenLine", lineModel(), "MODEL.obj", 1,
                            "has no figure with a surface"},
                      Fault{"UnknownFormat", {0, 0}, "MODEL.ply", 2, "neither .obj nor .stl"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kestrix
