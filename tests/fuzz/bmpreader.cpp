// Random bytes as a bitmap file and as a texture picture: the reader either refuses them with
// a message or yields a picture whose rows lie inside the file, and stretching, loading and
// texel look-ups stay inside their tables.
#include "raytrace/bmp.h"
#include "raytrace/texture.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

using namespace kestrix;

namespace {

void require(bool condition, const char* what)
{
    // Aborting is how a failed check reaches the fuzzer, which records the input on a crash.
    // Unlike assert, it also works with NDEBUG defined.
    if (!condition) {
        std::fprintf(stderr, "bitmap fuzz check failed: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);

    const BitmapResult r = readBitmap(bytes);
    if (!r.ok) {
        require(!r.message.empty() && !r.detail.empty(), "a refusal carries its message");
    } else {
        const BitmapPicture& p = r.picture;
        require(p.width > 0 && p.height > 0, "a picture has pixels");
        // 0 is allowed and stands for a picture without a colour table; the index check further
        // down lets it pass for that reason.
        require(p.colours >= 0 && p.colours <= 256, "the colour table fits the palette");
        require(p.rows.size() == p.rowSize * static_cast<size_t>(p.height), "rows are whole");
        // A header can claim any size, but the rows may not hold more bytes than the input
        // supplied.
        require(p.rows.size() <= size, "rows come from the file");
        for (const auto& [w, h] : {std::pair{7, 5}, std::pair{1, 1}, std::pair{3, 40}}) {
            require(stretchBitmap(p, w, h).size() == static_cast<size_t>(w * h),
                    "the stretch fills the plane");
        }
        RenderImage image;
        PaletteTables tables;
        BuildDefaultPalette(tables, image);
        loadBitmapPicture(p, 9, 4, image, tables);
        // The plane is 9 by 4, hence 36 indices.
        require(image.held && image.pixels.size() == 36, "the loaded picture fills the plane");
        for (uint8_t index : image.pixels) {
            // With 16 colours, for example, 15 is the highest index allowed.
            require(p.colours == 0 || index < p.colours, "indices name the picture's colours");
        }
    }

    // Runs for refused bytes too, since the texture path reads its own header and does not depend
    // on readBitmap.
    MemoryPictureSource source(bytes);
    const PictureHeader header = readPictureHeader(source);
    // The origin, a small negative column, and both ends of the int16_t range, where wrapping a
    // coordinate into the picture is most likely to overflow.
    for (const auto& [column, row] :
         {std::pair{0, 0}, std::pair{-7, 3}, std::pair{32767, -32768}, std::pair{-32768, 32767}}) {
        for (bool partial : {false, true}) {
            int16_t rgb[3] = {0, 0, 0};
            bool outside = false;
            ReadTexel(source, header, {static_cast<int16_t>(column), static_cast<int16_t>(row)},
                      partial, rgb, &outside);
            for (int16_t c : rgb) {
                require(c >= 0 && c <= 255, "a texel is a colour");
            }
        }
    }
    return 0;
}
