/*
 * Converts points between logical and device coordinates. The setters only record origins and
 * extents; the scale both axes share is worked out from them at conversion time, so window and
 * viewport may be set in either order. The mode must come first, since extents given in text mode
 * are dropped.
 */
#include "platform/devicemapping.h"

#include <cstdlib>

namespace kestrix::ws {

void DeviceMapping::setMapMode(int newMode)
{
    if (newMode != MM_TEXT && newMode != MM_ISOTROPIC) {
        return;
    }
    // A real change of mode resets the extents but keeps the origins; setting the same mode again
    // loses nothing.
    if (newMode != mode) {
        windowExtX = windowExtY = viewportExtX = viewportExtY = 1;
    }
    mode = newMode;
}

void DeviceMapping::setWindowOrg(int x, int y)
{
    windowOrgX = x;
    windowOrgY = y;
}

void DeviceMapping::setWindowExt(int x, int y)
{
    if (mode == MM_TEXT || x == 0 || y == 0) {
        return;
    }
    windowExtX = x;
    windowExtY = y;
}

void DeviceMapping::setViewportOrg(int x, int y)
{
    viewportOrgX = x;
    viewportOrgY = y;
}

void DeviceMapping::setViewportExt(int x, int y)
{
    if (mode == MM_TEXT || x == 0 || y == 0) {
        return;
    }
    viewportExtX = x;
    viewportExtY = y;
}

Point effectiveViewportExt(const DeviceMapping& m)
{
    if (m.mode == MM_TEXT) {
        return {1, 1};
    }
    int64_t vx = std::llabs(m.viewportExtX);
    int64_t vy = std::llabs(m.viewportExtY);
    int64_t wx = std::llabs(m.windowExtX);
    int64_t wy = std::llabs(m.windowExtY);
    Point ext{m.viewportExtX, m.viewportExtY};
    // Compare the two scales vx / wx and vy / wy without dividing.
    if (vx * wy > vy * wx) {
        // Window 100 by 50 with viewport 300 by 100: 15000 > 10000, so x shrinks to 100 * 100 / 50
        // = 200 and both scales are 2.
        int64_t adjusted = mulDivRound(vy, wx, wy);
        ext.x = static_cast<int32_t>(m.viewportExtX < 0 ? -adjusted : adjusted);
    } else if (vy * wx > vx * wy) {
        int64_t adjusted = mulDivRound(vx, wy, wx);
        ext.y = static_cast<int32_t>(m.viewportExtY < 0 ? -adjusted : adjusted);
    }
    return ext;
}

Point logicalToDevice(const DeviceMapping& m, int x, int y)
{
    return PreparedMapping(m).toDevice(x, y);
}

Point deviceToLogical(const DeviceMapping& m, int x, int y)
{
    if (m.mode == MM_TEXT) {
        return {x - m.viewportOrgX + m.windowOrgX, y - m.viewportOrgY + m.windowOrgY};
    }
    Point ext = effectiveViewportExt(m);
    // Shrinking can round an extent to 0 (window 1 by 1000, viewport 1 by 1), and mulDivRound must
    // not divide by it.
    if (ext.x == 0 || ext.y == 0) {
        return {m.windowOrgX, m.windowOrgY};
    }
    auto lx = mulDivRound(int64_t{x} - m.viewportOrgX, m.windowExtX, ext.x) + m.windowOrgX;
    auto ly = mulDivRound(int64_t{y} - m.viewportOrgY, m.windowExtY, ext.y) + m.windowOrgY;
    return {static_cast<int32_t>(lx), static_cast<int32_t>(ly)};
}

}  // namespace kestrix::ws
