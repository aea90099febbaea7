// Random bytes as a pattern file, through the real load path into the store (the file read
// back by name, then added to the model's store): a refused file leaves the store exactly as it
// was, for the reason its bytes give; an accepted one adds exactly its records to free slots,
// and what was loaded is tessellated and traced into a tiny picture.
#include "model/patternfile.h"
#include "model/figurestore.h"
#include "model/modelstate.h"
#include "platform/files.h"
#include "raytrace/camera.h"
#include "raytrace/palette.h"
#include "raytrace/render.h"
#include "raytrace/renderimage.h"
#include "raytrace/tessellate.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace kestrix;

namespace {

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "pattern-file fuzz check failed: %s\n", what);
        std::abort();
    }
}

// The store before the load, kept between runs (it is large).
FigureStore& before()
{
    // Built on the first call and held on the heap, so the large object takes no stack space and
    // is not allocated again for each input.
    static const auto copy = std::make_unique<FigureStore>();
    return *copy;
}

// Fills `used` slots spread over the table with small profiles, so that loads meet a store
// that is partly full.
void prepareStore(int used)
{
    createStore(model.store, model.backupFigure);
    for (int n = 0; n < used; ++n) {
        Figure& f = model.store.figures[(n * 37) % MAX_FIGURES];
        f.setEntry(0, {static_cast<int16_t>(n), 1, 2});
        f.setMarker(1, END_MARK);
        f.lastIndex = 1;
        f.kind = (n % 2 == 0) ? FIGURE_PROFILE : FIGURE_SURFACE;
        f.selected = static_cast<int16_t>(n % 3 == 0);
        ++model.store.figureCount;
    }
    model.store.currentFigure = static_cast<int16_t>(used % MAX_FIGURES);
    model.store.singleSelect = static_cast<int16_t>(used % 2);
}

// A directory of this process alone (mkdtemp, mode 700) for the file read back and the plane
// files, removed when the fuzzer ends.
const std::string& privateDirectory()
{
    static const struct Directory {
        std::string path;
        Directory()
        {
            std::string name =
                (std::filesystem::temp_directory_path() / "kestrix-fuzz.XXXXXX").string();
            require(::mkdtemp(name.data()) != nullptr, "no private directory");
            path = name;
        }
        ~Directory()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } directory;
    return directory.path;
}

// Answers the renderer's questions with no, so that a run never waits for a user.
class Unattended : public RenderCallbacks {
public:
    bool askYesNo(const std::string&, const std::string&) override { return false; }
    void beep() override {}
    void showMessage(const std::string&) override {}
    bool askOkCancel(const std::string&, const std::string&) override { return false; }
    std::string resolvePath(const std::string& path) override { return path; }
    bool answersNoToMissingPictures() const override { return true; }
};

// Every figure of the store in use, traced into an 8 x 6 picture on one thread: no walk may
// leave a figure, whatever its markers say.
void traceWhatWasLoaded()
{
    const std::string& planes = privateDirectory();
    model.store.singleSelect = 0;
    for (Figure& f : model.store.figures)
        f.selected = f.kind != FIGURE_EMPTY ? 1 : 0;
    TriangleList list;
    BuildTriangleList(model.store, list, nullptr);
    FreeTriangleList(list);

    static Scene scene0;
    ViewPoint view = scene0.viewPoint;
    CameraFrame frame;
    updateCamera(view, 0, 0, frame);
    RenderRequest request;
    request.width = 8;
    request.height = 6;
    request.referenceWidth = 480;
    request.referenceHeight = 414;
    request.camera = {toVec3(view.eye), toVec3(view.lookAt), frame.cameraUp, frame.cameraRight};
    request.planeDirectory = planes;
    request.threads = 1;
    static RenderImage image;
    static PaletteTables tables;
    Unattended callbacks;
    RenderScene(model.store, scene0, request, callbacks, image, tables);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    prepareStore(data[0] % (MAX_FIGURES + 1));
    const std::vector<uint8_t> bytes(data + 1, data + size);
    static const std::string path = privateDirectory() + "/FUZZ.PAT";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    before() = model.store;

    // Read as the program reads a pattern file: no more than the store can take.
    const std::optional<std::vector<uint8_t>> read =
        platform::readWholeFile(path, MAX_PATTERN_FILE_BYTES);
    require(read.has_value(), "the file just written can be read");
    require(read->size() == std::min(bytes.size(), MAX_PATTERN_FILE_BYTES) &&
                std::equal(read->begin(), read->end(), bytes.begin()),
            "the file reads back as written");
    const PatternLoad load = addPatternToStore(model.store, *read);
    const PatternFile parsed = parsePatternFile(bytes);
    const int freeSlots = MAX_FIGURES - before().figureCount;
    if (parsed.ok() && parsed.count > freeSlots) {
        require(load == PatternLoad::NoSpace,
                "a sound file too large for the store finds no space");
    } else if (parsed.ok()) {
        require(load == PatternLoad::Loaded, "a sound file that fits is loaded");
    } else {
        require(load != PatternLoad::Loaded, "a broken file is refused");
    }
    if (load != PatternLoad::Loaded) {
        require(std::memcmp(&before(), &model.store, sizeof(FigureStore)) == 0,
                "a refused file changed the store");
        return 0;
    }

    require(parsed.ok(), "an accepted file parses");
    require(model.store.figureCount == before().figureCount + parsed.count, "count of the store");
    require(model.store.currentFigure == before().currentFigure, "currentFigure is kept");
    require(model.store.singleSelect == before().singleSelect, "singleSelect is kept");
    size_t next = 0;
    int used = 0;
    for (int i = 0; i < MAX_FIGURES; ++i) {
        const Figure& was = before().figures[i];
        const Figure& now = model.store.figures[i];
        used += now.kind != FIGURE_EMPTY ? 1 : 0;
        if (was.kind != FIGURE_EMPTY || now.kind == FIGURE_EMPTY) {
            require(std::memcmp(&was, &now, sizeof(Figure)) == 0, "an untouched slot changed");
            continue;
        }
        require(next < parsed.records.size(), "more slots filled than records");
        const PatternRecord& rec = parsed.records[next++];
        require(now.kind == rec.kind && now.lastIndex == rec.lastIndex && now.selected == 1,
                "a loaded slot holds its record");
        for (int e = 0; e <= rec.lastIndex; ++e) {
            require(now.entry(e) == rec.entries[static_cast<size_t>(e)], "a loaded entry");
        }
    }
    require(next == parsed.records.size(), "every record was loaded");
    require(used == model.store.figureCount, "figureCount counts the slots in use");

    // The records written again are the bytes they were read from.
    std::vector<Figure> figures(parsed.records.size());
    std::vector<const Figure*> pointers;
    for (size_t r = 0; r < parsed.records.size(); ++r) {
        Figure& f = figures[r];
        const PatternRecord& rec = parsed.records[r];
        for (int e = 0; e <= rec.lastIndex; ++e) {
            f.setEntry(e, rec.entries[static_cast<size_t>(e)]);
        }
        f.lastIndex = rec.lastIndex;
        f.kind = rec.kind;
        pointers.push_back(&f);
    }
    const std::vector<uint8_t> again = encodePatternFile(pointers);
    require(
        again.size() <= bytes.size() && std::memcmp(again.data(), bytes.data(), again.size()) == 0,
        "encoding the records gives their bytes back");
    traceWhatWasLoaded();
    return 0;
}
