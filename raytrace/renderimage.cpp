#include "raytrace/renderimage.h"

namespace kestrix {

RenderImage renderImage;

void releasePicture()
{
    renderImage.held = false;
    renderImage.pixels.clear();
    renderImage.pixels.shrink_to_fit();
}

}  // namespace kestrix
