/*
 * Shows the built-in picture in the title window and hides that window on a click or when its
 * timer fires. The picture is decoded at the first paint and kept for later ones.
 */
#include "views/titlescreen.h"

#include "platform/surface.h"
#include "raytrace/bmp.h"
#include "resources/titlebitmap.h"

#include <vector>

namespace kestrix {

namespace {

struct TitlePicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// The built-in picture as rows of RGB, top row first; read once.
const TitlePicture& titlePicture()
{
    // The static local runs the lambda once. If the bitmap can't be read, the empty picture is
    // kept as well, and WM_PAINT then draws nothing.
    static const TitlePicture picture = [] {
        TitlePicture p;
        const std::span<const uint8_t> file = resources::titleBitmap();
        const BitmapResult read = readBitmap(std::vector<uint8_t>(file.begin(), file.end()));
        if (!read.ok)
            return p;
        p.width = read.picture.width;
        p.height = read.picture.height;
        // Three bytes per pixel with no padding between rows; the casts make the product a size_t
        // before it can overflow an int.
        p.rgb.reserve(static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3);
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                const Rgb c = read.picture.pixel(x, y);
                p.rgb.insert(p.rgb.end(), {c.red, c.green, c.blue});
            }
        }
        return p;
    }();
    return picture;
}

}  // namespace

int32_t TITLEWNDPROC(ws::Window window, uint16_t message, uint16_t wParam, int32_t)
{
    switch (message) {
        case ws::WM_PAINT: {
            const std::unique_ptr<ws::DC> dc = ws::BeginPaint(window);
            const TitlePicture& picture = titlePicture();
            // The picture at its own size; the window's two extra rows and columns stay as
            // they are.
            if (dc && !picture.rgb.empty())
                dc->StretchPicture(picture.rgb.data(), picture.width, picture.height, 0, 0,
                                   picture.width, picture.height);
            return 0;
        }
        case ws::WM_TIMER:
            // Only the title timer may close the window; it then shares the path of the mouse
            // clicks.
            if (wParam != TITLE_TIMER_ID)
                return 0;
            [[fallthrough]];
        case ws::WM_LBUTTONDOWN:
        case ws::WM_RBUTTONDOWN:
            // A click can come before the timer fires, so the timer is stopped here too.
            ws::KillTimer(window, TITLE_TIMER_ID);
            ws::ShowWindow(window, false);
            return 0;
        default:
            return 0;
    }
}

}  // namespace kestrix
