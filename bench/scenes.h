#pragma once

// The scenes the render benchmarks time, written into the program's global store and scene;
// the fast path's identity test renders the same ones at a small size.
//
// - Spheres over a mirroring floor: 1, 10 or 99 spheres from the sphere generator (25
//   meridians of 14 points), the first one glass, two lights; optionally smooth-shaded.
// - The largest model: 100 finely divided spheres of 51 meridians of 50 points (2552 entries
//   each, the most a figure's layout of this kind allows below MAX_ENTRIES) on a 10 x 10 grid,
//   the first one glass and every tenth a mirror, two lights.
// - Random surfaces: 100 surfaces of 50 x 50 random points, two lights.

#include "model/feedback.h"
#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/scene.h"
#include "model/solids.h"

#include <cmath>
#include <random>

namespace kestrix::benchscenes {

// A fresh store and scene; the generators report to the model's silent feedback.
inline void clearModel()
{
    setFeedback(nullptr);
    model.store = FigureStore{};
    model.scene = Scene{};
}

// Every figure in use selected, in multiple-selection mode.
inline void selectAll()
{
    model.store.singleSelect = 0;
    for (Figure& f : model.store.figures) {
        f.selected = f.kind != FIGURE_EMPTY ? 1 : 0;
    }
}

inline void colourFigure(int i)
{
    Material& m = model.scene.materials[i];
    m.colorR = static_cast<int16_t>(60 + (i * 37) % 190);
    m.colorG = static_cast<int16_t>(60 + (i * 71) % 190);
    m.colorB = static_cast<int16_t>(60 + (i * 13) % 190);
    m.hilight = 2;
}

inline void twoLights(StoredTriple first, StoredTriple second)
{
    model.scene.lights.on[0] = 1;
    model.scene.lights.position[0] = first;
    model.scene.lights.intensity[0] = 255;
    model.scene.lights.on[1] = 1;
    model.scene.lights.position[1] = second;
    model.scene.lights.intensity[1] = 160;
}

// 1, 10 or 99 spheres over a mirroring floor; smooth-shaded spheres when `smooth`.
inline void buildSpheres(int spheres, bool smooth = false)
{
    clearModel();
    const int columns = spheres == 1 ? 1 : (spheres <= 10 ? 5 : 10);
    const int radius = spheres == 1 ? 20 : (spheres <= 10 ? 10 : 6);
    const int spacing = spheres == 1 ? 0 : (spheres <= 10 ? 24 : 12);
    const int rows = (spheres + columns - 1) / columns;
    for (int i = 0; i < spheres; ++i) {
        const int x = (i % columns) * spacing - (columns - 1) * spacing / 2;
        const int y = (i / columns) * spacing - (rows - 1) * spacing / 2;
        model.store.currentFigure = static_cast<int16_t>(i);
        model.anchorPoint = {static_cast<int16_t>(x), static_cast<int16_t>(y), 0};
        model.cursorPoint = {static_cast<int16_t>(x + radius), static_cast<int16_t>(y), 0};
        buildSphere(model);
        colourFigure(i);
        model.scene.materials[i].smoothly = smooth ? 1 : 0;
    }
    model.scene.materials[0].trans = 150;
    model.scene.materials[0].refract = 140;

    // The floor, a mirror.
    Figure& floor = model.store.figures[spheres];
    const int16_t h = static_cast<int16_t>(-radius - 1);
    const ModelPoint corners[5] = {
        {-70, -70, h}, {70, -70, h}, {70, 70, h}, {-70, 70, h}, {-70, -70, h}};
    for (int i = 0; i < 5; ++i) {
        floor.setEntry(i, corners[i]);
    }
    floor.setMarker(5, END_MARK);
    floor.lastIndex = 5;
    floor.kind = FIGURE_PROFILE;
    model.scene.materials[spheres].mirror = 96;
    model.scene.materials[spheres].colorB = 200;

    selectAll();
    model.scene.viewPoint.eye = {0.0, 50.0, -75.0};
    model.scene.viewPoint.lookAt = {0.0, 0.0, 0.0};
    twoLights({60, 120, -80}, {-90, 80, -30});
}

inline constexpr int kFineMeridians = 51;
inline constexpr int kFineMeridianPoints = 50;

// A sphere in the sphere generator's layout with 51 meridians of 50 points, each meridian
// turned 7.2 degrees from the one before (the last lies on the first).
inline void putFineSphere(int f, ModelPoint centre, int radius)
{
    const double pi = 3.1415926536;
    Figure& fig = model.store.figures[f];
    int i = 0;
    for (int k = 0; k < kFineMeridians; ++k) {
        const double turn = k * (360.0 / (kFineMeridians - 1)) * pi / 180.0;
        for (int j = 0; j < kFineMeridianPoints; ++j) {
            const double u = (j * (180.0 / (kFineMeridianPoints - 1)) - 90.0) * pi / 180.0;
            const double dx = std::trunc(radius * std::cos(u));
            const double dz = std::trunc(radius * std::sin(u));
            fig.setEntry(i++, {static_cast<int16_t>(centre.x + std::trunc(dx * std::cos(turn))),
                               static_cast<int16_t>(centre.y + std::trunc(dx * std::sin(turn))),
                               static_cast<int16_t>(centre.z + dz)});
        }
        if (k == 0) {
            fig.setMarker(i++, ROW_MARK);
        }
    }
    fig.setMarker(i, END_MARK);
    fig.lastIndex = static_cast<int16_t>(i + 1);
    fig.kind = FIGURE_SURFACE;
}

// The largest model: 100 fine spheres of radius 40, 100 apart, seen from above the grid's
// front edge; `smooth` shades every other one smoothly.
inline void buildLargestModel(bool smooth = false)
{
    clearModel();
    for (int i = 0; i < MAX_FIGURES; ++i) {
        const int x = (i % 10) * 100 - 450;
        const int y = (i / 10) * 100 - 450;
        putFineSphere(i, {static_cast<int16_t>(x), static_cast<int16_t>(y), 0}, 40);
        colourFigure(i);
        model.scene.materials[i].mirror = static_cast<int16_t>(i % 10 == 3 ? 160 : 0);
        model.scene.materials[i].smoothly = static_cast<int16_t>(smooth && i % 2 == 1 ? 1 : 0);
    }
    model.store.figureCount = MAX_FIGURES;
    model.scene.materials[0].trans = 150;
    model.scene.materials[0].refract = 140;
    selectAll();
    // The look-at point 90 units from the eye, toward the grid's centre, so that the picture
    // plane's scale is that of the sphere scenes.
    const double eye[3] = {0.0, -1000.0, 700.0};
    const double length = std::sqrt(eye[1] * eye[1] + eye[2] * eye[2]);
    model.scene.viewPoint.eye = {eye[0], eye[2], eye[1]};
    model.scene.viewPoint.lookAt = {0.0, eye[2] - 90.0 * eye[2] / length,
                                    eye[1] - 90.0 * eye[1] / length};
    twoLights({400, 900, -700}, {-600, 500, -200});
}

// A surface of rows x columns points, each drawn at random within +-range on every axis: its
// triangles as large as the model and crossing each other, so that every ray's stretch meets
// the boxes of nearly all of them.
template <typename Random>
inline void putRandomSurface(int f, int rows, int columns, int range, Random& random)
{
    Figure& fig = model.store.figures[f];
    std::uniform_int_distribution<int> coordinate(-range, range);
    const auto next = [&] { return static_cast<int16_t>(coordinate(random)); };
    int i = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int16_t x = next();
            const int16_t y = next();
            fig.setEntry(i++, {x, y, next()});
        }
        if (r == 0) {
            fig.setMarker(i++, ROW_MARK);
        }
    }
    fig.setMarker(i, END_MARK);
    fig.lastIndex = static_cast<int16_t>(i + 1);
    fig.kind = FIGURE_SURFACE;
    fig.selected = 1;
    model.store.singleSelect = 0;
    ++model.store.figureCount;
}

// A hundred surfaces of 50 x 50 random points within +-1000, seen from outside them: the
// worst a model within the program's limits can be for the searches of the primary rays.
inline void buildRandomSurfaces()
{
    clearModel();
    std::mt19937 random(1);
    for (int f = 0; f < MAX_FIGURES; ++f) {
        putRandomSurface(f, 50, 50, 1000, random);
        colourFigure(f);
    }
    model.scene.viewPoint.eye = {0.0, 300.0, -3000.0};
    model.scene.viewPoint.lookAt = {0.0, 290.0, -2910.0};
    twoLights({400, 900, -2700}, {-600, 500, -2200});
}

}  // namespace kestrix::benchscenes
