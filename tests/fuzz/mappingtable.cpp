// Random text as the mapping table of `kestrix render --mapping`: a table that does not read
// is refused with its line and no entries; one that reads is written, and the text written
// reads as the same entries and writes as the same text. Then the table, its pictures taken
// from a private directory only, is rendered by the command line's own render (16 x 16, one
// thread) on a cube over a floor, in that directory with two small pictures there: it ends
// with its picture or a refusal, never a crash.
#include "cli/rendercommand.h"
#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/patternfile.h"
#include "model/scene.h"
#include "model/solids.h"
#include "platform/files.h"
#include "privatedirectory.h"
#include "raytrace/bmp.h"
#include "scenefile/mappingfile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace kestrix;

namespace {

constexpr int kSize = 16;

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "mapping-table fuzz check failed: %s\n", what);
        std::abort();
    }
}

bool sameNumber(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameEntry(const MappingEntry& a, const MappingEntry& b)
{
    bool same =
        a.figure == b.figure && a.face == b.face && a.kind == b.kind &&
        std::strcmp(a.directory, b.directory) == 0 && std::strcmp(a.fileName, b.fileName) == 0 &&
        sameNumber(a.placement.x, b.placement.x) && sameNumber(a.placement.y, b.placement.y) &&
        sameNumber(a.placement.z, b.placement.z) && a.faceVertexCount == b.faceVertexCount;
    for (int i = 0; same && i < a.faceVertexCount; ++i)
        same = a.faceVertices[i] == b.faceVertices[i];
    return same;
}

void put(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// A 3 x 2 picture of 24 bits a pixel (the mapping converts it to its 8-bit form).
std::vector<uint8_t> trueColourPicture()
{
    const int width = 3;
    const int height = 2;
    const size_t row = 12;
    std::vector<uint8_t> bytes(54 + row * height, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(bytes, 2, static_cast<uint32_t>(bytes.size()), 4);
    put(bytes, 10, 54, 4);
    put(bytes, 14, 40, 4);
    put(bytes, 18, width, 4);
    put(bytes, 22, height, 4);
    put(bytes, 26, 1, 2);
    put(bytes, 28, 24, 2);
    for (size_t i = 54; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 37);
    return bytes;
}

const std::set<std::string>& seeds()
{
    static const std::set<std::string> names = {"CUBE.PAT", "CHECKS.BMP", "COLOURS.BMP"};
    return names;
}

// The directory with the model (a cube as figure 1, a square floor under it as figure 2) and
// the two pictures.
fuzzing::PrivateDirectory& directory()
{
    static fuzzing::PrivateDirectory& made = []() -> fuzzing::PrivateDirectory& {
        fuzzing::PrivateDirectory& dir = fuzzing::PrivateDirectory::make("mappingtable");
        require(dir.path().size() < MAPPING_DIRECTORY_SIZE, "the directory fits a mapping entry");
        model.store = FigureStore{};
        model.anchorPoint = {0, 0, 0};
        model.cursorPoint = {18, 0, 0};
        require(buildHexahedron(model), "the cube is built");
        Figure& floor = model.store.figures[1];
        const ModelPoint corners[5] = {
            {-60, -60, -19}, {60, -60, -19}, {60, 60, -19}, {-60, 60, -19}, {-60, -60, -19}};
        for (int i = 0; i < 5; ++i)
            floor.setEntry(i, corners[i]);
        floor.setMarker(5, END_MARK);
        floor.lastIndex = 5;
        floor.kind = FIGURE_PROFILE;
        const auto write = [&dir](const char* name, const std::vector<uint8_t>& bytes) {
            require(platform::writeFileSafely(dir.path() + "/" + name, bytes) ==
                        platform::WriteResult::Done,
                    "a file of the directory is written");
        };
        write("CUBE.PAT", encodePatternFile({&model.store.figures[0], &model.store.figures[1]}));
        model.store = FigureStore{};
        std::vector<uint8_t> indices(16);
        std::vector<uint8_t> red(256), green(256), blue(256);
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = static_cast<uint8_t>((i + i / 4) % 2);
        red[1] = 255;
        blue[1] = 255;
        write("CHECKS.BMP", writeBitmap8(4, 4, indices, red.data(), green.data(), blue.data()));
        write("COLOURS.BMP", trueColourPicture());
        return dir;
    }();
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzing::fixArtifactPrefix(argc, argv);
    directory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzzing::PrivateDirectory& dir = directory();
    std::vector<MappingEntry> first;
    std::string error;
    if (!parseMappingTable(text, dir.path(), first, error)) {
        require(error.rfind("line ", 0) == 0 && first.empty(),
                "a refused table says its line and keeps no entry");
        return 0;
    }
    require(first.size() <= static_cast<size_t>(MAPPING_COUNT), "the table fits the scene");
    const std::string written = formatMappingTable(first.data(), static_cast<int>(first.size()));
    std::vector<MappingEntry> second;
    require(parseMappingTable(written, dir.path(), second, error), "the written table reads");
    require(second.size() == first.size(), "the written table holds every entry");
    for (size_t i = 0; i < first.size(); ++i)
        require(sameEntry(first[i], second[i]), "an entry reads back as it was");
    require(formatMappingTable(second.data(), static_cast<int>(second.size())) == written,
            "the entries read back are written as the same text");

    // The pictures by their names in the directory, whatever directory the table gave.
    for (MappingEntry& e : first)
        std::snprintf(e.directory, sizeof e.directory, "%s", dir.path().c_str());
    const std::string table = formatMappingTable(first.data(), static_cast<int>(first.size()));
    dir.run([&] {
        require(platform::writeFileSafely("MAP.TXT",
                                          std::vector<uint8_t>(table.begin(), table.end())) ==
                    platform::WriteResult::Done,
                "the table is written into the directory");
        RenderCommandOptions options;
        options.modelPath = "CUBE.PAT";
        options.mappingPath = "MAP.TXT";
        options.bitmapPath = "OUT.BMP";
        options.width = kSize;
        options.height = kSize;
        options.threads = 1;
        std::ostringstream err;
        const int code = runRenderCommand(options, err);
        require(code == 0 || code == 1 || code == 2, "the render ends with its exit code");
        require(code == 0 || !err.str().empty(), "a render that fails says why");
        if (code == 0) {
            const std::optional<std::vector<uint8_t>> bytes =
                platform::readWholeFile("OUT.BMP", size_t{1} << 20);
            require(bytes.has_value(), "a finished render wrote its picture");
            const BitmapResult picture = readBitmap(*bytes);
            require(picture.ok && picture.picture.width == kSize && picture.picture.height == kSize,
                    "the picture is a bitmap of the render's size");
        }
        dir.clearExcept(seeds());
    });
    return 0;
}
