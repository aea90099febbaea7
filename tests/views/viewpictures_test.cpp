// The look of the four views, pixel for pixel: a small scene made with the mouse, with the grid,
// the eye and look-at marks, the coordinate cross and a solid being placed, compared with
// pictures kept in pictures/ beside this file. On a difference the test writes what it drew and
// a difference picture into its working directory and says how many pixels differ; a changed
// look is accepted by looking at the written picture and copying it into pictures/.

#include "../shell/editviewfixture.h"
#include "viewpixels.h"

#include "model/modelstate.h"
#include "raytrace/bmp.h"
#include "resources/controlids.h"
#include "ui/picture.h"
#include "views/perceview.h"
#include "views/viewstate.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace kestrix::testing {
namespace {

const std::filesystem::path kPictures = std::filesystem::path(__FILE__).parent_path() / "pictures";

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<ws::Colour> pixels;  // top row first
    ws::Colour at(int x, int y) const
    {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

Picture pictureOf(const ViewPixels& shown, ws::Size client)
{
    Picture p{client.width, client.height, {}};
    p.pixels.reserve(static_cast<size_t>(p.width) * static_cast<size_t>(p.height));
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x)
            p.pixels.push_back(shown.at(x, y));
    }
    return p;
}

bool writeBmp(const Picture& p, const std::filesystem::path& path)
{
    std::map<std::tuple<int, int, int>, uint8_t> index;
    uint8_t red[256] = {}, green[256] = {}, blue[256] = {};
    std::vector<uint8_t> indices;
    indices.reserve(p.pixels.size());
    for (const ws::Colour& c : p.pixels) {
        const auto key = std::make_tuple(int(c.red), int(c.green), int(c.blue));
        auto it = index.find(key);
        if (it == index.end()) {
            if (index.size() == 256)
                return false;
            const auto i = static_cast<uint8_t>(index.size());
            red[i] = c.red;
            green[i] = c.green;
            blue[i] = c.blue;
            it = index.emplace(key, i).first;
        }
        indices.push_back(it->second);
    }
    const std::vector<uint8_t> bytes = writeBitmap8(p.width, p.height, indices, red, green, blue);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return bool(out);
}

// The colours of an 8-bit picture file, top row first; empty when it cannot be read.
Picture readBmp(const std::filesystem::path& path)
{
    const BitmapResult r = readBitmapFile(path.string());
    if (!r.ok || r.picture.bitCount != 8)
        return {};
    Picture p{r.picture.width, r.picture.height, {}};
    for (int y = 0; y < p.height; ++y) {
        const size_t row = static_cast<size_t>(p.height - 1 - y) * r.picture.rowSize;
        for (int x = 0; x < p.width; ++x) {
            const Rgb c = r.picture.palette[r.picture.rows[row + static_cast<size_t>(x)]];
            p.pixels.push_back({c.red, c.green, c.blue});
        }
    }
    return p;
}

// Zero tolerance; a mismatch leaves <name>.bmp and <name>-diff.bmp (differing pixels red).
void expectLooksAsKept(const Picture& drawn, const std::string& name)
{
    const Picture kept = readBmp(kPictures / (name + ".bmp"));
    const std::filesystem::path out = std::filesystem::current_path() / (name + ".bmp");
    if (kept.width != drawn.width || kept.height != drawn.height) {
        writeBmp(drawn, out);
        ADD_FAILURE() << "no kept picture of " << drawn.width << " x " << drawn.height << " for "
                      << name << "; wrote " << out;
        return;
    }
    Picture diff = drawn;
    int differing = 0;
    for (size_t i = 0; i < drawn.pixels.size(); ++i) {
        const bool same = drawn.pixels[i] == kept.pixels[i];
        differing += same ? 0 : 1;
        diff.pixels[i] = same ? ws::Colour{224, 224, 224} : ws::Colour{255, 0, 0};
    }
    if (differing != 0) {
        const std::filesystem::path diffPath =
            std::filesystem::current_path() / (name + "-diff.bmp");
        writeBmp(drawn, out);
        writeBmp(diff, diffPath);
        ADD_FAILURE() << name << ": " << differing << " pixels differ; wrote " << out << " and "
                      << diffPath;
    }
}

class ViewPicturesTest : public EditingViewTest {
protected:
    void SetUp() override
    {
        EditingViewTest::SetUp();
        ws::SetWindowProc(ws::Window::Perspective, PERCEWNDPROC);
        updateCamera(0, 0);
    }
};

TEST_F(ViewPicturesTest, SceneWithInputInProgressLooksAsKept)
{
    // Small enough for the perspective view from the default eye (-50, -40, 60).
    command(Command::Grid10);
    command(Command::Line);
    for (ModelPoint p : {ModelPoint{-50, -35, 0}, ModelPoint{50, -35, 0}, ModelPoint{50, 35, 0},
                         ModelPoint{-50, 35, 0}})
        clickAt(p);
    command(Command::ButtonOk);
    command(Command::Sphere);
    clickAt({-25, 12, 20});
    clickAt({-10, 12, 20});
    command(Command::Hexahedron);
    clickAt({25, -12, 10});
    clickAt({35, -12, 10});
    command(Command::ViewpointDisplay);
    command(Command::CoordinateDisplay);
    // A cone being placed: its centre entered, the band to the cursor.
    answer([](ScriptedDialog& d) { d.click(ID_OK); });
    command(Command::Cone);
    clickAt({0, 0, 0});
    moveTo({20, 10, 15});
    ASSERT_EQ(model.store.figureCount, 3);

    // Smaller views than the ones the mouse drove, for small pictures, closer in.
    views.viewHalfExtent = 80;
    for (ws::Window view : kViews)
        testWindowSystem().window(view).client = {240, 200};
    testWindowSystem().window(ws::Window::Perspective).client = {240, 207};
    const size_t from = testWindowSystem().drawing.size();
    for (ws::Window view :
         {ws::Window::Top, ws::Window::Front, ws::Window::Side, ws::Window::Perspective})
        ws::InvalidateRect(view, true);
    testWindowSystem().pump();

    for (auto [view, name] :
         {std::pair{ws::Window::Top, "top"}, std::pair{ws::Window::Front, "front"},
          std::pair{ws::Window::Side, "side"}, std::pair{ws::Window::Perspective, "perspective"}}) {
        const Picture drawn = pictureOf(ViewPixels(view, from), ws::GetClientSize(view));
        expectLooksAsKept(drawn, name);
    }
}

}  // namespace
}  // namespace kestrix::testing
