#pragma once

// Device contexts on a retained picture (a QImage): the mapping of platform/devicemapping.h, the
// copy and XOR raster operations, pens, brushes and the primitives of the rasterizer.

#include "platform/surface.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace kestrix::ws::qt {

// What a context draws on: the picture, the widget that shows it (the context does nothing
// once that is gone), and a flag that tells the screen something new was drawn.
struct DrawTarget {
    QPointer<QWidget> owner;
    QImage* image = nullptr;
    bool* dirty = nullptr;
};

// A context on the picture; when released the widget shows what was drawn.
std::unique_ptr<DC> makeImageDC(DrawTarget target);

}  // namespace kestrix::ws::qt
