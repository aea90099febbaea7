#include "exchange/png.h"

#include <png.h>

#include <cstddef>

namespace kestrix {

namespace {

// libpng's simplified writer: it chooses the filters, compresses and writes the sRGB chunk
// for 8-bit data unless told the colours are in another space. It frees its state either way.
std::vector<uint8_t> writeImage(png_image& image, const void* pixels)
{
    png_alloc_size_t size = 0;
    if (png_image_write_get_memory_size(image, size, 0, pixels, 0, nullptr) == 0) {
        png_image_free(&image);
        return {};
    }
    std::vector<uint8_t> out(size);
    if (png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, nullptr) == 0) {
        png_image_free(&image);
        return {};
    }
    out.resize(size);
    return out;
}

}  // namespace

std::vector<uint8_t> writePngRgb(int width, int height, const std::vector<uint8_t>& rgb)
{
    if (width <= 0 || height <= 0 ||
        rgb.size() < 3 * static_cast<size_t>(width) * static_cast<size_t>(height))
        return {};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    return writeImage(image, rgb.data());
}

}  // namespace kestrix
