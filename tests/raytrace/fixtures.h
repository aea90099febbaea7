#pragma once

// Figures written straight into the global store, and a fresh scene and its camera, for the
// tracer's tests.

#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/scene.h"
#include "raytrace/camera.h"

#include <cmath>
#include <vector>

namespace kestrix::testing {

// Empties the store and restores the default scene; multiple-selection mode.
inline void resetModel()
{
    model.store = FigureStore{};
    model.scene = Scene{};
}

// A plain figure (kind profile) of the given points, selected.
inline void putProfile(int f, const std::vector<ModelPoint>& points)
{
    Figure& fig = model.store.figures[f];
    int i = 0;
    for (const ModelPoint& p : points) {
        fig.setEntry(i++, p);
    }
    fig.setMarker(i, END_MARK);
    fig.lastIndex = static_cast<int16_t>(i);
    fig.kind = FIGURE_PROFILE;
    fig.selected = 1;
}

// A surface of rows of equal length, laid out as the generators lay it out, selected.
inline void putMesh(int f, const std::vector<std::vector<ModelPoint>>& rows)
{
    Figure& fig = model.store.figures[f];
    const int r = static_cast<int>(rows[0].size());
    int i = 0;
    for (size_t k = 0; k < rows.size(); ++k) {
        for (const ModelPoint& p : rows[k]) {
            fig.setEntry(i++, p);
        }
        if (k == 0) {
            fig.setMarker(i++, ROW_MARK);
        }
    }
    fig.setMarker(i, END_MARK);
    fig.lastIndex = static_cast<int16_t>(rows.size() * r + 2);
    fig.kind = FIGURE_SURFACE;
    fig.selected = 1;
}

// A sphere laid out as the sphere generator lays it out: 25 meridians of 14 points from the
// bottom pole to the top pole, each turned 15 degrees about the vertical axis from the one
// before; the last lies on the first.
inline void putSphere(int f, ModelPoint centre, int radius)
{
    const double pi = 3.1415926536;
    std::vector<std::vector<ModelPoint>> rows;
    for (int k = 0; k <= 24; ++k) {
        const double turn = 15.0 * k * 0.005555555555555556 * pi;
        std::vector<ModelPoint> row;
        for (int j = 0; j < 14; ++j) {
            const double u = (j * (180.0 / 13.0) - 90.0) * 0.005555555555555556 * pi;
            const double dx = static_cast<int>(radius * std::cos(u));
            const double dz = static_cast<int>(radius * std::sin(u));
            const double x = dx * std::cos(turn);
            const double y = dx * std::sin(turn);
            row.push_back({static_cast<int16_t>(centre.x + static_cast<int>(x)),
                           static_cast<int16_t>(centre.y + static_cast<int>(y)),
                           static_cast<int16_t>(centre.z + static_cast<int>(dz))});
        }
        rows.push_back(row);
    }
    putMesh(f, rows);
}

// A closed square profile in the plane z = height, corners (x0, y0) ... (x1, y1).
inline std::vector<ModelPoint> square(int x0, int y0, int x1, int y1, int height)
{
    auto p = [&](int x, int y) {
        return ModelPoint{static_cast<int16_t>(x), static_cast<int16_t>(y),
                          static_cast<int16_t>(height)};
    };
    return {p(x0, y0), p(x1, y0), p(x1, y1), p(x0, y1), p(x0, y0)};
}

// A closed square profile in the vertical plane y = depth, spanning x0 ... x1 and z0 ... z1.
inline std::vector<ModelPoint> wall(int depth, int x0, int x1, int z0, int z1)
{
    auto p = [&](int x, int z) {
        return ModelPoint{static_cast<int16_t>(x), static_cast<int16_t>(depth),
                          static_cast<int16_t>(z)};
    };
    return {p(x0, z0), p(x1, z0), p(x1, z1), p(x0, z1), p(x0, z0)};
}

// Places the eye and the look-at point (X, Y, Z) in the scene.
inline void lookFrom(double ex, double ey, double ez, double lx, double ly, double lz)
{
    model.scene.viewPoint.eye = {ex, ez, ey};
    model.scene.viewPoint.lookAt = {lx, lz, ly};
}

// Switches every light off but light l, at (x, y, z) with the given brightness.
inline void onlyLight(int l, int x, int y, int z, int brightness = 255)
{
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        model.scene.lights.on[i] = 0;
    }
    model.scene.lights.on[l] = 1;
    model.scene.lights.intensity[l] = static_cast<int16_t>(brightness);
    model.scene.lights.position[l] = {static_cast<int16_t>(x), static_cast<int16_t>(z),
                                      static_cast<int16_t>(y)};
}

// The camera of the scene's view point, not turned: what a render of the scene looks through.
inline CameraView sceneCamera()
{
    ViewPoint v = model.scene.viewPoint;
    CameraFrame frame;
    updateCamera(v, 0, 0, frame);
    return {toVec3(v.eye), toVec3(v.lookAt), frame.cameraUp, frame.cameraRight};
}

}  // namespace kestrix::testing
