#include "raytrace/render.h"

#include "raytrace/coverage.h"
#include "resources/texts.h"

#include <cstdio>
#include <memory>
#include <new>

namespace kestrix {

namespace {

void release(RenderImage& image)
{
    image.held = false;
    image.pixels.clear();
    image.pixels.shrink_to_fit();
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Reads a plane file back: W x H bytes, missing bytes 0.
std::vector<uint8_t> readPlane(const std::string& path, size_t size)
{
    std::vector<uint8_t> bytes(size, 0);
    File f(std::fopen(path.c_str(), "rb"));
    if (f && size > 0) {
        const size_t got = std::fread(bytes.data(), 1, size, f.get());
        (void)got;
    }
    return bytes;
}

}  // namespace

std::string planeFilePath(const std::string& directory, const char* name)
{
    if (directory.empty()) {
        return name;
    }
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

uint8_t ShowPixel(const RenderImage& image, int colour[3])
{
    clampShownColour(colour);
    return GetNearestPaletteIndex(image, colour[0], colour[1], colour[2]);
}

RenderOutcome RenderScene(const FigureStore& figures, const Scene& parameters,
                          const RenderRequest& request, RenderCallbacks& callbacks,
                          RenderImage& image, PaletteTables& tables)
{
    const int w = request.width;
    const int h = request.height;
    if (w < 0 || h < 0 || w > 32767 || h > 32767 || request.referenceWidth <= 0 ||
        request.referenceHeight <= 0) {
        return RenderOutcome::NotStarted;
    }
    const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);

    // The picture and its mask.
    std::vector<uint8_t> mask;
    try {
        mask = request.traceAll ? std::vector<uint8_t>(pixels, 1)
                                : DrawCoverageMask(figures, request.camera, w, h,
                                                   request.referenceWidth, request.referenceHeight);
    } catch (const std::bad_alloc&) {
        callbacks.showMessage(texts::kRenderMemoryError);
        return RenderOutcome::NotStarted;
    }
    BuildDefaultPalette(tables, image);
    if (image.held) {
        callbacks.showMessage(texts::kPictureStillHeld);
    }
    release(image);
    image.imageWidth = static_cast<int16_t>(w);
    image.imageHeight = static_cast<int16_t>(h);
    image.pixels.assign(pixels, 0);

    // The plane files, emptied.
    const std::string paths[3] = {planeFilePath(request.planeDirectory, kPlaneFileRed),
                                  planeFilePath(request.planeDirectory, kPlaneFileGreen),
                                  planeFilePath(request.planeDirectory, kPlaneFileBlue)};
    File planes[3];
    for (int c = 0; c < 3; ++c) {
        planes[c].reset(std::fopen(paths[c].c_str(), "wb"));
        if (!planes[c]) {
            callbacks.showMessage(texts::kPlaneFileOpenError);
            release(image);
            return RenderOutcome::NotStarted;
        }
    }
    std::vector<uint8_t> rowBuffers[3];
    for (std::vector<uint8_t>& row : rowBuffers) {
        row.assign(static_cast<size_t>(w), 0);
    }

    auto inputs = std::make_unique<RenderInputs>();
    std::string error;
    if (prepareRender(figures, parameters, request.camera, w, h, request.referenceWidth,
                      request.referenceHeight, *inputs, &error) != 0) {
        callbacks.showMessage(error);
        release(image);
        return RenderOutcome::Abandoned;
    }

    // Every pixel in row order.
    Tracer tracer(*inputs, callbacks);
    tracer.reset();
    int cursorCounter = 0;
    int previous[3] = {0, 0, 0};
    bool first = true;
    bool cancelled = false;
    for (int y = 0; y < h && !cancelled; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 3; ++c) {
                tracer.pixelColour[c] = parameters.background[c];
            }
            if (IsCovered(mask, w, x, y)) {
                callbacks.busyCursor(11 + cursorCounter / 10);
                cursorCounter = cursorCounter == 48 ? 0 : cursorCounter + 1;
                tracer.ShadePixel(x, y);
            }
            int shown[3];
            for (int c = 0; c < 3; ++c) {
                shown[c] =
                    first ? tracer.pixelColour[c] : (tracer.pixelColour[c] + previous[c]) / 2;
                previous[c] = tracer.pixelColour[c];
            }
            first = false;
            const uint8_t index = ShowPixel(image, shown);
            image.pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                index;
            for (int c = 0; c < 3; ++c) {
                rowBuffers[c][static_cast<size_t>(x)] = static_cast<uint8_t>(shown[c]);
            }
            callbacks.pixelDone(x, y);
            if (callbacks.cancelClicked() &&
                callbacks.askOkCancel(texts::kRenderCancelQuestion, texts::kRenderCancelCaption)) {
                cancelled = true;
                callbacks.beep();
                break;
            }
        }
        if (!cancelled) {
            for (int c = 0; c < 3; ++c) {
                std::fwrite(rowBuffers[c].data(), 1, rowBuffers[c].size(), planes[c].get());
            }
            callbacks.rowDone(y);
        }
    }
    inputs.reset();
    for (File& plane : planes) {
        plane.reset();
    }
    if (cancelled) {
        release(image);
        return RenderOutcome::Cancelled;
    }

    // The picture's own palette, on request.
    if (callbacks.askOkCancel(texts::kOptimiseQuestion, texts::kOptimiseCaption)) {
        const std::vector<uint8_t> red = readPlane(paths[0], pixels);
        const std::vector<uint8_t> green = readPlane(paths[1], pixels);
        const std::vector<uint8_t> blue = readPlane(paths[2], pixels);
        OptimisePalette(red, green, blue, tables);
        for (int i = 0; i < 256; ++i) {
            image.paletteRed[i] = static_cast<uint8_t>(tables.optimisedRed[i]);
            image.paletteGreen[i] = static_cast<uint8_t>(tables.optimisedGreen[i]);
            image.paletteBlue[i] = static_cast<uint8_t>(tables.optimisedBlue[i]);
        }
        for (size_t p = 0; p < pixels; ++p) {
            image.pixels[p] = GetNearestPaletteIndex(image, red[p], green[p], blue[p]);
        }
    } else {
        for (int i = 0; i < 256; ++i) {
            image.paletteRed[i] = static_cast<uint8_t>(tables.defaultRed[i]);
            image.paletteGreen[i] = static_cast<uint8_t>(tables.defaultGreen[i]);
            image.paletteBlue[i] = static_cast<uint8_t>(tables.defaultBlue[i]);
        }
    }
    image.held = true;
    return RenderOutcome::Finished;
}

RenderOutcome RenderScene(const RenderRequest& request, RenderCallbacks& callbacks)
{
    return RenderScene(store, scene, request, callbacks, renderImage, paletteTables);
}

}  // namespace kestrix
