/*
 * Marks the picture as gone and drops its pixels; size and palette stay.
 */
#include "raytrace/renderimage.h"

namespace kestrix {

void releasePicture(RenderImage& image)
{
    image.held = false;
    image.rowsShown = 0;
    image.pixels.clear();
    image.pixels.shrink_to_fit();
}

}  // namespace kestrix
