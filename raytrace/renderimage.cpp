#include "raytrace/renderimage.h"

namespace kestrix {

RenderImage renderImage;

void releasePicture()
{
    renderImage.held = false;
    renderImage.rowsShown = 0;
    renderImage.pixels.clear();
    renderImage.pixels.shrink_to_fit();
}

}  // namespace kestrix
