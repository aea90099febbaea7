#pragma once

// Models whose wire frames the tests of the views' drawing draw both in bulk and segment by
// segment, to compare the pixels: solids of the generators overlapping in different pens, a
// surface reaching past every edge of the views, figures about the eye (behind it, on it and
// edge-on to the picture plane, where the projection refuses a point), and a sphere as finely
// divided as the largest figures, drawn small.

#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/solids.h"
#include "raytrace/tessellate.h"

#include <cmath>
#include <ostream>
#include <vector>

namespace kestrix::testing::wireframes {

// Writes a surface of equal rows into slot f and counts it.
inline void writeSurface(int f, const std::vector<std::vector<ModelPoint>>& rows)
{
    Figure& figure = model.store.figures[f];
    const int r = static_cast<int>(rows.front().size());
    for (size_t row = 0; row < rows.size(); ++row) {
        for (int k = 0; k < r; ++k)
            figure.setEntry(meshEntry(r, static_cast<int>(row), k), rows[row][k]);
    }
    figure.setMarker(r, ROW_MARK);
    const int end = meshEntry(r, static_cast<int>(rows.size()), 0);
    figure.setMarker(end, END_MARK);
    figure.lastIndex = static_cast<int16_t>(end + 1);
    figure.kind = FIGURE_SURFACE;
    ++model.store.figureCount;
}

inline void writeProfile(int f, const std::vector<ModelPoint>& points)
{
    Figure& figure = model.store.figures[f];
    int i = 0;
    for (ModelPoint p : points)
        figure.setEntry(i++, p);
    figure.setMarker(i, END_MARK);
    figure.lastIndex = static_cast<int16_t>(i);
    figure.kind = FIGURE_PROFILE;
    ++model.store.figureCount;
}

// A solid of the generators from anchor to cursor in slot f.
inline void placeSolid(bool (*build)(ModelState&), int f, ModelPoint anchor, ModelPoint cursor)
{
    model.store.currentFigure = static_cast<int16_t>(f);
    model.anchorPoint = anchor;
    model.cursorPoint = cursor;
    build(model);
}

// A sphere, a cylinder and a cone overlapping, and a profile through them; the first and the
// last selected, in multiple selection, so that red and blue frames cross.
inline void solids()
{
    placeSolid(buildSphere, 0, {0, 0, 0}, {60, 0, 0});
    placeSolid(buildCylinder, 1, {40, 30, -20}, {70, 30, 40});
    placeSolid(buildCone, 2, {-50, -20, 10}, {-20, -20, 70});
    writeProfile(3, {{-150, -120, -90}, {0, 0, 0}, {130, 110, 100}, {-40, 90, 20}});
    model.store.singleSelect = 0;
    for (int f = 0; f < 4; ++f)
        model.store.figures[f].selected = f == 0 || f == 3 ? 1 : 0;
}

// A 9 x 9 grid 80 units apart, past every edge of a view of the default zoom, and a profile far
// outside every view.
inline void pastTheEdges()
{
    std::vector<std::vector<ModelPoint>> rows(9);
    for (int j = 0; j < 9; ++j) {
        for (int i = 0; i < 9; ++i)
            rows[j].push_back({static_cast<int16_t>(80 * i - 320),
                               static_cast<int16_t>(80 * j - 330),
                               static_cast<int16_t>(10 * (i - j))});
    }
    writeSurface(0, rows);
    writeProfile(1, {{3000, 3000, 3000}, {3200, 2900, 3100}, {-4000, 3000, -3000}});
    model.store.singleSelect = 1;
    model.store.currentFigure = 1;
}

// About the default eye (-50, -40, 60), which looks at the origin: (-10, -90, 60) lies where the
// line from the eye is square to the line of sight, so its projection is refused and takes the
// one before; a surface reaches behind the eye and through it, and has that point inside, where
// an edge two cells share ends in it and is drawn once from another projection before it.
inline void aroundTheEye()
{
    writeProfile(0, {{0, 0, 0}, {-10, -90, 60}, {10, 10, 0}, {-10, -90, 60}, {-40, -30, 50}});
    writeSurface(1, {{{-100, -80, 120}, {-50, -40, 60}, {0, 0, 0}, {20, 30, -10}},
                     {{-110, -90, 110}, {-10, -90, 60}, {10, 10, 5}, {30, 40, 0}},
                     {{-20, -10, 20}, {5, -5, 10}, {30, 10, 0}, {40, 20, 10}}});
    writeProfile(2, {{-10, -90, 60}, {-10, -90, 60}, {30, 0, 20}});
    model.store.singleSelect = 1;
    model.store.currentFigure = 2;
}

// A sphere of 51 meridians of 50 points, as the largest figures are made, of radius 25: many of
// its segments come to a pixel or none.
inline void fineSphere()
{
    Figure& fig = model.store.figures[0];
    const double pi = 3.1415926536;
    int i = 0;
    for (int k = 0; k < 51; ++k) {
        const double turn = k * (360.0 / 50) * pi / 180.0;
        for (int j = 0; j < 50; ++j) {
            const double u = (j * (180.0 / 49) - 90.0) * pi / 180.0;
            const double dx = std::trunc(25 * std::cos(u));
            fig.setEntry(i++, {static_cast<int16_t>(10 + std::trunc(dx * std::cos(turn))),
                               static_cast<int16_t>(-5 + std::trunc(dx * std::sin(turn))),
                               static_cast<int16_t>(std::trunc(25 * std::sin(u)))});
        }
        if (k == 0)
            fig.setMarker(i++, ROW_MARK);
    }
    fig.setMarker(i, END_MARK);
    fig.lastIndex = static_cast<int16_t>(i + 1);
    fig.kind = FIGURE_SURFACE;
    model.store.figureCount = 1;
}

struct Scene {
    const char* name;
    void (*build)();
};

inline void PrintTo(const Scene& scene, std::ostream* os)
{
    *os << scene.name;
}

inline constexpr Scene kScenes[] = {
    {"Solids", solids},
    {"PastTheEdges", pastTheEdges},
    {"AroundTheEye", aroundTheEye},
    {"FineSphere", fineSphere},
};

}  // namespace kestrix::testing::wireframes
