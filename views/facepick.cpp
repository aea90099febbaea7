/*
 * Turns a pick number into one polygon of a figure and shows that polygon as a fill. faceOfFigure
 * splits the number into a strip and a place, skips what cannot be picked, and returns entry
 * indices with the tessellation's face number. highlightFace copies those entries into the shared
 * sketch and records the face in the working mapping entry, with fillFace drawing before and after
 * the change.
 */
#include "views/facepick.h"

#include "model/modelstate.h"
#include "model/scene.h"
#include "raytrace/tessellate.h"
#include "ui/uistate.h"
#include "views/drawing.h"

#include <algorithm>

namespace kestrix {

namespace {

bool rowClosed(const Figure& figure, int r, int row)
{
    return figure.entry(meshEntry(r, row, 0)) == figure.entry(meshEntry(r, row, r - 1));
}

// The tessellation's number of the first polygon of strip e: every strip before it gives its
// closed caps and its r - 1 quads.
int firstPolygonOfStrip(const Figure& figure, int r, int e)
{
    // A closed row between two strips counts twice, once for each. With r = 5 and all rows closed
    // a strip gives 6 polygons, so strip 2 starts at 12.
    int number = 0;
    for (int s = 0; s < e; ++s)
        number +=
            (rowClosed(figure, r, s) ? 1 : 0) + (r - 1) + (rowClosed(figure, r, s + 1) ? 1 : 0);
    return number;
}

void appendRow(int r, int row, FigureFace& face)
{
    for (int k = 0; k < r; ++k)
        face.entries.push_back(static_cast<int16_t>(meshEntry(r, row, k)));
}

}  // namespace

FigureFace faceOfFigure(const Figure& figure, int p)
{
    // The face number stays 0 on failure too, so callers must test entries for emptiness.
    FigureFace face;
    const FigureShape shape = scanFigure(figure);
    const int r = shape.r;
    if (!shape.isMesh()) {
        const int n = shape.n;
        if (p == 0 && n >= 1 && n <= MAPPING_FACE_VERTICES &&
            figure.entry(0) == figure.entry(n - 1)) {
            for (int k = 0; k < n; ++k)
                face.entries.push_back(static_cast<int16_t>(k));
        }
        return face;
    }
    // Strip e and place f within it; face 0 belongs to strip 0.
    const int e = (p - 1) / r;
    // For r = 5, p = 5 gives e = 0, f = 5, the cap of row 1, and p = 6 gives e = 1, f = 1, a quad.
    // Only p = 0 yields f = 0, because -1 / r truncates to 0.
    const int f = p - e * r;
    if (p < 0 || e < 0 || e >= shape.strips())
        return face;
    const int first = firstPolygonOfStrip(figure, r, e);
    const bool closedBelow = rowClosed(figure, r, e);
    if (f == 0) {
        if (!closedBelow || r > MAPPING_FACE_VERTICES)
            return face;
        face.face = static_cast<int16_t>(first);
        appendRow(r, 0, face);
    } else if (f < r) {
        const int k = f - 1;
        face.face = static_cast<int16_t>(first + (closedBelow ? 1 : 0) + k);
        for (const auto& [row, column] :
             {std::pair{e, k}, std::pair{e, k + 1}, std::pair{e + 1, k + 1}, std::pair{e + 1, k},
              std::pair{e, k}})
            face.entries.push_back(static_cast<int16_t>(meshEntry(r, row, column)));
    } else {
        if (!rowClosed(figure, r, e + 1) || r > MAPPING_FACE_VERTICES)
            return face;
        face.face = static_cast<int16_t>(first + (closedBelow ? 1 : 0) + (r - 1));
        appendRow(r, e + 1, face);
    }
    return face;
}

void highlightFace(int16_t p, FaceStage stage)
{
    // The fill is drawn in XOR: drawing it again removes it.
    if (stage != FaceStage::Start)
        fillFace();
    if (stage == FaceStage::Remove)
        return;
    // The old fill must be gone before the sketch changes, since XOR erases only an identical
    // shape.
    const Figure* figure = currentFigureSlot(model.store);
    const FigureFace face = figure != nullptr ? faceOfFigure(*figure, p) : FigureFace{};
    if (!face.entries.empty()) {
        const int m = static_cast<int>(face.entries.size());
        for (int i = 0; i < m; ++i)
            model.sketch.setEntry(i, figure->entry(face.entries[static_cast<size_t>(i)]));
        views.faceVertexCount = static_cast<int16_t>(m);
        MappingEntry& entry =
            ui.workingMapping[std::clamp<int>(ui.flags.mappingIndex, 0, MAPPING_COUNT - 1)];
        entry.figure = model.store.currentFigure;
        entry.face = face.face;
        entry.faceVertexCount = static_cast<int16_t>(m);
        std::copy(face.entries.begin(), face.entries.end(), entry.faceVertices);
    }
    // If p named no face, the sketch is unchanged and a Step puts back the fill it just removed.
    fillFace();
}

}  // namespace kestrix
