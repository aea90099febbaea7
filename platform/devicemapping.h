#pragma once

// Logical-to-device mapping of a device context: the text mode (pixels, y down) and the
// isotropic mode, whose viewport extent is shrunk in one direction so that a logical unit is
// as long across as it is down and the whole logical window stays visible. Integer results
// are rounded half away from zero, as a device context rounds them.

#include "platform/surface.h"

#include <cstdint>

namespace kestrix::ws {

struct DeviceMapping {
    int mode = MM_TEXT;
    int windowOrgX = 0;
    int windowOrgY = 0;
    int windowExtX = 1;
    int windowExtY = 1;
    int viewportOrgX = 0;
    int viewportOrgY = 0;
    int viewportExtX = 1;
    int viewportExtY = 1;

    // The setters follow the device context: extents count only in the isotropic mode, and
    // a zero extent is refused (the previous one stays).
    void setMapMode(int newMode);
    void setWindowOrg(int x, int y);
    void setWindowExt(int x, int y);
    void setViewportOrg(int x, int y);
    void setViewportExt(int x, int y);
};

// round(a * b / c), half away from zero; c must not be 0.
inline int64_t mulDivRound(int64_t a, int64_t b, int64_t c)
{
    const int64_t product = a * b;
    const bool negative = (product < 0) != (c < 0);
    const int64_t n = product < 0 ? -product : product;
    const int64_t d = c < 0 ? -c : c;
    const int64_t q = (2 * n + d) / (2 * d);
    return negative ? -q : q;
}

// The viewport extent in force: as set in the text mode (1:1), adjusted in the isotropic
// mode so that both axes have the same scale (the larger scale is reduced).
Point effectiveViewportExt(const DeviceMapping& mapping);

// A mapping with its viewport extent in force worked out once, for the device pixels of many
// points: each the pixel logicalToDevice gives.
class PreparedMapping {
public:
    explicit PreparedMapping(const DeviceMapping& mapping)
        : m_(mapping), ext_(effectiveViewportExt(mapping))
    {
    }
    Point toDevice(int x, int y) const
    {
        if (m_.mode == MM_TEXT) {
            return {x - m_.windowOrgX + m_.viewportOrgX, y - m_.windowOrgY + m_.viewportOrgY};
        }
        const int64_t dx =
            mulDivRound(int64_t{x} - m_.windowOrgX, ext_.x, m_.windowExtX) + m_.viewportOrgX;
        const int64_t dy =
            mulDivRound(int64_t{y} - m_.windowOrgY, ext_.y, m_.windowExtY) + m_.viewportOrgY;
        return {static_cast<int32_t>(dx), static_cast<int32_t>(dy)};
    }

private:
    DeviceMapping m_;
    Point ext_;
};

// Device pixel of a logical point, and the logical point of a device pixel.
Point logicalToDevice(const DeviceMapping& mapping, int x, int y);
Point deviceToLogical(const DeviceMapping& mapping, int x, int y);

}  // namespace kestrix::ws
