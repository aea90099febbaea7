#include "views/imagefile.h"

#include "dialogs/dialogsstate.h"
#include "dialogs/filedialogs.h"
#include "model/figurestore.h"
#include "model/modelstate.h"
#include "platform/files.h"
#include "platform/surface.h"
#include "raytrace/bmp.h"
#include "raytrace/palette.h"
#include "raytrace/renderimage.h"
#include "resources/texts.h"
#include "ui/messages.h"
#include "ui/picture.h"
#include "ui/uistate.h"
#include "views/viewstate.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace kestrix {

namespace {

// The name typed in the file dialog up to its first ".", with the extension always ".BMP".
std::string bitmapPath()
{
    const std::string& name = dialogs.fileSelection.fileName;
    const std::string base = name.substr(0, name.find('.'));
    return dialogs.fileSelection.fileDirectory + base + ".BMP";
}

}  // namespace

bool saveBitmapFile()
{
    setCursorKind(10);
    const int x0 = std::min(model.sketch.sketchX[0], model.sketch.sketchX[1]);
    const int x1 = std::max(model.sketch.sketchX[0], model.sketch.sketchX[1]);
    const int y0 = std::min(model.sketch.sketchY[0], model.sketch.sketchY[1]);
    const int y1 = std::max(model.sketch.sketchY[0], model.sketch.sketchY[1]);
    // The inside of the rectangle without its left and top edge, the width a multiple of 8;
    // a rectangle of no height gives an empty picture rather than a negative one.
    const int width = std::max((x1 - x0 - 1) / 8 * 8, 0);
    const int height = std::max(y1 - y0 - 1, 0);

    // The pixels as the perspective window shows them now, mapped onto the picture's palette.
    std::vector<uint8_t> indices(static_cast<size_t>(width) * static_cast<size_t>(height));
    {
        const std::unique_ptr<ws::DC> dc = ws::GetDC(ws::Window::Perspective);
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const ws::Colour c = dc->GetPixel(x0 + 1 + column, y0 + 1 + row);
                indices[static_cast<size_t>(row) * static_cast<size_t>(width) +
                        static_cast<size_t>(column)] =
                    GetNearestPaletteIndex(ui.renderImage, c.red, c.green, c.blue);
            }
        }
    }
    const std::vector<uint8_t> bytes =
        writeBitmap8(width, height, indices, ui.renderImage.paletteRed, ui.renderImage.paletteGreen,
                     ui.renderImage.paletteBlue);
    const bool written = platform::writeWholeFile(platform::resolveForWriting(bitmapPath()), bytes);
    if (!written)
        showMessage(texts::kFileCannotOpen);
    setCursorKind(0);
    return written;
}

bool loadBitmapFile(const std::string& path)
{
    const std::optional<std::string> found = platform::resolveExisting(path);
    if (!found) {
        showMessage(texts::kFileCannotOpen);
        return false;
    }
    const BitmapResult result = readBitmapFile(*found);
    if (!result.ok) {
        // The earlier picture and palette stay as they were.
        showMessage(result.message);
        return false;
    }
    loadBitmapPicture(result.picture, views.referenceWidth, views.referenceHeight, ui.renderImage,
                      ui.paletteTables);
    return true;
}

}  // namespace kestrix
