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
int64_t mulDivRound(int64_t a, int64_t b, int64_t c);

// The viewport extent in force: as set in the text mode (1:1), adjusted in the isotropic
// mode so that both axes have the same scale (the larger scale is reduced).
Point effectiveViewportExt(const DeviceMapping& mapping);

// Device pixel of a logical point, and the logical point of a device pixel.
Point logicalToDevice(const DeviceMapping& mapping, int x, int y);
Point deviceToLogical(const DeviceMapping& mapping, int x, int y);

}  // namespace kestrix::ws
